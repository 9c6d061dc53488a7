// How reply bodies become text: the game's files are windows-1251, pages as they declare.
#include "game/text1251.h"
#include "net/reply_text.h"

#include <QTest>

using namespace trevonia;

class ReplyText : public QObject {
    Q_OBJECT
private slots:
    void decoding_data();
    void decoding();
};

// Each row pairs a server path, the raw body bytes and a Content-Type header with the text
// reply_text must return. The state, account and records rows expect windows-1251 whatever the
// header says, while the page rows follow the charset the page declares.
void ReplyText::decoding_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("text");

    // The sample mixes Cyrillic letters, a typographic apostrophe and guillemets, so decoding with
    // the wrong charset would change the text.
    const QString words = QStringLiteral("Ґанна, Мар’яна: їжак і ще «все»");
    const QByteArray in1251 = to1251(words);
    const QByteArray inUtf8 = words.toUtf8();
    // page wraps a head fragment and body bytes in a minimal HTML document. The head fragment is
    // where the meta declarations of the rows below go.
    auto page = [](const QByteArray& head, const QByteArray& text) {
        return "<!DOCTYPE html>\n<html><head>" + head + "<title>t</title></head><body>" + text +
               "</body></html>";
    };
    // What every page row should read: the page with its words.
    auto text = [&](const QByteArray& head) { return QString::fromUtf8(page(head, inUtf8)); };

    // The state file's bytes are windows-1251 and no charset is declared, so a plain decode must
    // give the sample back.
    QTest::newRow("state file") << "internet/two/AB12CD34.inf" << in1251 << QByteArray("text/plain") << words;
    QTest::newRow("state file whatever the server claims")
        << "vembo/three/AB12CD34.inf" << in1251 << QByteArray("text/plain; charset=utf-8") << words;
    QTest::newRow("account file") << "vembo/accounts/AB12CD34.account" << in1251 << QByteArray() << words;
    QTest::newRow("records table") << "internet/one/records.dat" << in1251
                                   << QByteArray("text/plain; charset=UTF-8") << words;

    const QString chat = QStringLiteral("internet/two/AB12CD34KEY.html");
    QTest::newRow("page, charset in Content-Type")
        << chat << page("", inUtf8) << QByteArray("text/html; charset=utf-8") << text("");
    QTest::newRow("page, quoted charset in Content-Type")
        << chat << page("", inUtf8) << QByteArray("text/html; Charset=\"UTF-8\"") << text("");
    QTest::newRow("page, <meta charset>") << chat << page("<meta charset=\"utf-8\">", inUtf8)
                                          << QByteArray("text/html") << text("<meta charset=\"utf-8\">");
    const QByteArray httpEquiv = "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">";
    QTest::newRow("page, http-equiv meta")
        << chat << page(httpEquiv, inUtf8) << QByteArray() << text(httpEquiv);
    QTest::newRow("page, windows-1251 declared")
        << chat << page("", in1251) << QByteArray("text/html; charset=windows-1251") << text("");
    // The body bytes here are windows-1251 while the meta says utf-8, so the expected text only
    // comes out if the header's charset is preferred.
    QTest::newRow("Content-Type wins over meta")
        << chat << page("<meta charset=\"utf-8\">", in1251) << QByteArray("text/html; charset=windows-1251")
        << text("<meta charset=\"utf-8\">");
    // With no charset in the header and none in the page, the row expects windows-1251.
    QTest::newRow("page declaring nothing is windows-1251")
        << chat << page("", in1251) << QByteArray("text/html") << text("");
    // A charset name that no codec knows is expected to fall back to windows-1251 rather than
    // fail.
    QTest::newRow("unknown charset is windows-1251")
        << chat << page("", in1251) << QByteArray("text/html; charset=no-such-thing") << text("");
    // The meta follows 4000 spaces and is expected to be ignored, so the windows-1251 bytes after
    // it still decode as windows-1251. The path is neither a state file nor an account file.
    QTest::newRow("a meta far down the page does not count")
        << "none.html" << QByteArray(4000, ' ') + "<meta charset=\"utf-8\">" + in1251 << QByteArray()
        << QString(4000, ' ') + "<meta charset=\"utf-8\">" + words;
}

void ReplyText::decoding()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, text);
    QCOMPARE(reply_text(path, body, contentType), text);
}

QTEST_GUILESS_MAIN(ReplyText)
#include "test_reply_text.moc"

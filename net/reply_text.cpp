/*
 * Turns a server reply's bytes into text. The game's own files always go through from1251; any
 * other reply is decoded with the charset it declares, looked for first in the Content-Type header
 * and then in the meta tags of the first 2048 bytes of the body. A reply that declares nothing, or
 * names a charset QStringDecoder does not know, falls back to from1251.
 */
#include "net/reply_text.h"

#include "game/text1251.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace trevonia {

namespace {

// A page declares its charset in its head; no need to search a whole long chat page.
constexpr qsizetype MetaSearchBytes = 2048;

bool is_game_file(const QString& relativePath)
{
    // The query is cut off first, so "x.inf?t=5" still counts as a game file.
    const QString path = relativePath.section(QLatin1Char('?'), 0, 0);
    return path.endsWith(QLatin1String(".inf")) || path.endsWith(QLatin1String(".account")) ||
           path.endsWith(QLatin1String("records.dat"));
}

QByteArray charset_in(const QByteArray& text)
{
    // Takes the name after "charset=", past an optional quote: 'text/html; charset="utf-8"' gives
    // "utf-8".
    static const QRegularExpression charset(QStringLiteral(R"(charset\s*=\s*["']?([A-Za-z0-9._:-]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so toLatin1 gives the captured bytes back
    // unchanged.
    const QRegularExpressionMatch match = charset.match(QString::fromLatin1(text));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

} // namespace

QByteArray declared_charset(const QByteArray& body, const QByteArray& contentType)
{
    QByteArray name = charset_in(contentType);
    if (name.isEmpty()) {
        static const QRegularExpression meta(QStringLiteral(R"(<meta\b[^>]*>)"),
                                             QRegularExpression::CaseInsensitiveOption);
        auto it = meta.globalMatch(QString::fromLatin1(body.left(MetaSearchBytes)));
        // Meta tags are tried in order; one without a charset gives an empty name and the search
        // goes on to the next.
        while (name.isEmpty() && it.hasNext())
            name = charset_in(it.next().captured(0).toLatin1());
    }
    return name;
}

QString reply_text(const QString& relativePath, const QByteArray& body, const QByteArray& contentType)
{
    if (is_game_file(relativePath)) return from1251(body);
    const QByteArray name = declared_charset(body, contentType);
    if (!name.isEmpty()) {
        QStringDecoder decoder(name.constData());
        // An unknown name makes the decoder invalid, and the reply then falls through to from1251.
        if (decoder.isValid()) return decoder.decode(body);
    }
    return from1251(body);
}

} // namespace trevonia

// Text in request addresses: Encode_Url as the game documents it, and the wire form of query values.
#include "game/text1251.h"
#include "net/url_encoding.h"

#include <QTest>

using namespace trevonia;

namespace {

// Builds the expected escape for one byte as a percent sign and two uppercase hex digits with a
// leading zero, so 0xA8 gives "%A8" and 5 gives "%05"; toUpper runs after arg and changes only the
// hex letters.
QString escape(int byte)
{
    return QStringLiteral("%%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

// Only ASCII letters and digits count here, because every_1251_character_comes_back expects
// exactly these bytes to pass through wire_encoded unchanged and every other byte, even "-._~", to
// be escaped.
bool letter_or_digit(int byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

} // namespace

// Two encoders are compared: Encode_Url escapes the listed Cyrillic letters and copies everything
// else, while wire_encoded escapes every byte except ASCII letters and digits and returns nullopt
// for text windows-1251 cannot hold.
class UrlEncoding : public QObject {
    Q_OBJECT
private slots:
    void encode_url_data();
    void encode_url();
    void encode_url_letters_data();
    void encode_url_letters();
    void wire_form_data();
    void wire_form();
    void every_1251_character_comes_back_data();
    void every_1251_character_comes_back();
    void text_1251_cannot_hold_is_refused_data();
    void text_1251_cannot_hold_is_refused();
};

void UrlEncoding::encode_url_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("Привіт") << "Привіт"
                            << "%CF%F0%E8%E2%B3%F2";
    QTest::newRow("invitation, spaces and ! kept") << "Чекаю на цікаву гру!"
                                                   << "%D7%E5%EA%E0%FE %ED%E0 %F6%B3%EA%E0%E2%F3 %E3%F0%F3!";
    QTest::newRow("ч") << "ч"
                       << "%F7";
    QTest::newRow("Ч") << "Ч"
                       << "%D7";
    // Encode_Url copies Ґ and ґ unescaped, while wire_encoded escapes Ґ as "%A5" (see
    // wire_form_data), so the two forms differ on these letters.
    QTest::newRow("Ґ ґ copied") << "Ґґ"
                                << "Ґґ";
    // Encode_Url copies '%', '&', '#' and '+' as they are, unlike the wire form, which escapes
    // each of them.
    QTest::newRow("Latin, digits, punctuation copied") << "Abc 019 *!?=%&#+"
                                                       << "Abc 019 *!?=%&#+";
    // Digits and the '*' separators stay as they are and only the name's letters are escaped.
    QTest::newRow("state text fields") << "5012*1*Тарас*2*"
                                       << "5012*1*%D2%E0%F0%E0%F1*2*";
}

void UrlEncoding::encode_url()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(Encode_Url(text), encoded);
}

void UrlEncoding::encode_url_letters_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("encoded");
    // The 32 basic letters form two runs: capitals U+0410 to U+042F map to bytes 0xC0 to 0xDF and
    // small letters U+0430 to U+044F to 0xE0 to 0xFF, so i = 0 gives U+0410 with "%C0" and U+0430
    // with "%E0".
    for (int i = 0; i < 32; ++i) {
        const QString capital(QChar(0x0410 + i));
        const QString small(QChar(0x0430 + i));
        QTest::addRow("%s", qPrintable(capital)) << capital << escape(0xC0 + i);
        QTest::addRow("%s", qPrintable(small)) << small << escape(0xE0 + i);
    }
    // Letters outside the two runs, each paired with its own byte.
    const QList<std::pair<QString, int>> further = {{"Ё", 0xA8}, {"ё", 0xB8}, {"Є", 0xAA}, {"є", 0xBA},
                                                    {"Ї", 0xAF}, {"ї", 0xBF}, {"І", 0xB2}, {"і", 0xB3}};
    for (const auto& [letter, byte] : further)
        QTest::addRow("%s", qPrintable(letter)) << letter << escape(byte);
}

void UrlEncoding::encode_url_letters()
{
    QFETCH(QString, letter);
    QFETCH(QString, encoded);
    QCOMPARE(Encode_Url(letter), encoded);
    // The wire form escapes the same letters the same way.
    QCOMPARE(wire_encoded(letter), encoded);
}

void UrlEncoding::wire_form_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("wire");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("letters and digits as they are") << "AZaz09"
                                                    << "AZaz09";
    QTest::newRow("«Ґанна»") << "Ґанна"
                             << "%A5%E0%ED%ED%E0";
    QTest::newRow("«Мар’яна»") << "Мар’яна"
                               << "%CC%E0%F0%92%FF%ED%E0";
    // Query delimiters, '%' and the space are all escaped, the space as "%20" rather than '+'.
    QTest::newRow("query characters") << "a&b#c+d%e f"
                                      << "a%26b%23c%2Bd%25e%20f";
    QTest::newRow("chat markers") << "*1*Привіт*2*"
                                  << "%2A1%2A%CF%F0%E8%E2%B3%F2%2A2%2A";
    // The unreserved characters "-._~" are escaped as well, so only letters and digits ever appear
    // bare.
    QTest::newRow("unreserved punctuation too") << "-._~"
                                                << "%2D%2E%5F%7E";
}

void UrlEncoding::wire_form()
{
    QFETCH(QString, text);
    QFETCH(QString, wire);
    QCOMPARE(wire_encoded(text), wire);
}

void UrlEncoding::every_1251_character_comes_back_data()
{
    QTest::addColumn<int>("byte");
    // Covers every byte value, so each defined windows-1251 character is round-tripped once.
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == 0x98) continue; // the one byte windows-1251 leaves undefined
        QTest::addRow("0x%02X", byte) << byte;
    }
}

void UrlEncoding::every_1251_character_comes_back()
{
    QFETCH(int, byte);
    // Starts from the byte and decodes it to one character; wire_encoded must accept that
    // character and give either the character itself or its single escape, and percent-decoding
    // must return the same byte and character. Example: 0x41 stays "A", while 0xC0 becomes "%C0".
    const QByteArray bytes(1, char(byte));
    const QString character = from1251(bytes);
    QVERIFY(fits1251(character));
    const std::optional<QString> wire = wire_encoded(character);
    QVERIFY(wire);
    QCOMPARE(*wire, letter_or_digit(byte) ? character : escape(byte));
    // toLatin1 loses nothing here because the wire form holds only ASCII.
    const QByteArray decoded = QByteArray::fromPercentEncoding(wire->toLatin1());
    QCOMPARE(decoded, bytes);
    QCOMPARE(from1251(decoded), character);
}

void UrlEncoding::text_1251_cannot_hold_is_refused_data()
{
    QTest::addColumn<QString>("text");
    // Each row holds at least one character outside windows-1251, and both fits1251 and
    // wire_encoded must refuse the whole text, wire_encoded by returning nullopt and not a partial
    // string.
    QTest::newRow("modifier-letter apostrophe") << "Мар\u02BCяна";
    QTest::newRow("Greek") << "Ωmega";
    QTest::newRow("CJK") << "名前";
    QTest::newRow("emoji") << "привіт 😀";
    // A lone high surrogate, which is not a whole character, must be refused too.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800));
}

void UrlEncoding::text_1251_cannot_hold_is_refused()
{
    QFETCH(QString, text);
    QVERIFY(!fits1251(text));
    QCOMPARE(wire_encoded(text), std::nullopt);
}

QTEST_GUILESS_MAIN(UrlEncoding)
#include "test_url_encoding.moc"

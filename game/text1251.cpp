#include "game/text1251.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace trevonia {

QByteArray to1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

namespace {

// The upper half of the code page, as the converter reads it: every upload the game server takes is
// decoded, and a table does it many times faster than a converter made for each call.
const std::array<char16_t, 128>& upper_half()
{
    static const std::array<char16_t, 128> table = [] {
        std::array<char16_t, 128> made{};
        for (int b = 0x80; b <= 0xFF; ++b) {
            QStringDecoder decoder("windows-1251");
            const QString one = decoder.decode(QByteArray(1, char(b)));
            made[size_t(b - 0x80)] =
                one.size() == 1 ? one[0].unicode() : char16_t(QChar::ReplacementCharacter);
        }
        return made;
    }();
    return table;
}

} // namespace

QString from1251(const QByteArray& bytes)
{
    const std::array<char16_t, 128>& upper = upper_half();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = b < 0x80 ? char16_t(b) : upper[b - 0x80];
    }
    return text;
}

bool fits1251(const QString& text)
{
    QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    return !encoder.hasError() && from1251(bytes) == text;
}

} // namespace trevonia

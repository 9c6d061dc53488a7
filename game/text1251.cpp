#include "game/text1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace trevonia {

QByteArray to1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

QString from1251(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(bytes);
}

bool fits1251(const QString& text)
{
    QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    return !encoder.hasError() && from1251(bytes) == text;
}

} // namespace trevonia

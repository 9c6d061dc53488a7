#pragma once
// Text made safe for a request address.
#include <QString>
#include <optional>

namespace trevonia {

// The 72 Cyrillic letters of the Russian and Ukrainian alphabets (except Ґ ґ) become their windows-1251
// escapes ("Ч" -> "%D7"); everything else, spaces included, is copied as it is.
QString Encode_Url(const QString& text);

// A query value as it travels: its windows-1251 bytes with every byte but ASCII letters and digits
// percent-encoded, so the server reads back exactly the text the game meant. Empty when windows-1251
// cannot hold the text (fits1251 tells windows so before they send).
std::optional<QString> wire_encoded(const QString& text);

} // namespace trevonia

#pragma once
// The `Code` value of a request, exactly as the game meant it: windows-1251 bytes, percent-encoded.
#include <QString>
#include <optional>
#include <string>

namespace trevonia::server {

enum class CodeError { Missing, BadEscape, TooLong, NotText };

struct CodeValue {
    std::optional<QString> text;
    QByteArray bytes; // the decoded windows-1251 bytes behind `text`
    CodeError error = CodeError::Missing;
};

// Finds `Code=` in the raw request target, undoes the escapes ("+" is a blank) and decodes the bytes.
// Refuses control characters and the one byte windows-1251 leaves undefined, and values longer than
// `maxBytes` once decoded.
CodeValue code_from_target(const std::string& target, int maxBytes);

} // namespace trevonia::server

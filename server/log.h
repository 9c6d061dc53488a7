#pragma once
// One line per event on stderr. Callers never pass a password or a whole account request.
#include <QString>

namespace trevonia::server {

void log_line(const QString& text);

} // namespace trevonia::server

#pragma once
#include <QString>

namespace trevonia::server {

// A plain address local@domain.tld in ASCII: nothing that could add a header, a second recipient or
// a command to a mail.
bool is_valid_email(const QString& address);

} // namespace trevonia::server

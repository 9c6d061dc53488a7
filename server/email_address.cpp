/*
 * Accepts an address only up to 254 characters, with dot-separated atoms before the @ and
 * hyphen-bounded labels before a letters-only top level of 2 to 63.
 */
#include "server/email_address.h"

#include <QRegularExpression>

namespace trevonia::server {

bool is_valid_email(const QString& address)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*)"
                       R"(@([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?\.)+[A-Za-z]{2,63}$)"));
    return address.size() <= 254 && pattern.match(address).hasMatch();
}

} // namespace trevonia::server

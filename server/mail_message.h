#pragma once
// A mail to one recipient, and its wire form (UTF-8 text, encoded subject).
#include <QByteArray>
#include <QString>

namespace trevonia::server {

struct MailMessage {
    QString from; // address only
    QString to;   // a checked address
    QString subject;
    QString body;
};

QByteArray mail_bytes(const MailMessage& message);

} // namespace trevonia::server

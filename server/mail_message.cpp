/*
 * Turns a message into mail bytes: headers with the sender name and subject as base64 UTF-8
 * encoded words, then the body as base64.
 */
#include "server/mail_message.h"

#include <QDateTime>
#include <QUuid>

namespace trevonia::server {

QByteArray mail_bytes(const MailMessage& message)
{
    QString body = message.body;
    // Line ends are first made plain \n so that an existing \r\n does not become \r\r\n when each
    // \n is turned into \r\n.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray domain = message.from.section(QLatin1Char('@'), 1).toLatin1();
    QByteArray bytes;
    bytes += "From: =?UTF-8?B?" + QStringLiteral("Тревонія").toUtf8().toBase64() + "?= <" +
             message.from.toLatin1() + ">\r\n";
    bytes += "To: <" + message.to.toLatin1() + ">\r\n";
    bytes += "Subject: =?UTF-8?B?" + message.subject.toUtf8().toBase64() + "?=\r\n";
    bytes += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    bytes += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' + domain + ">\r\n";
    bytes += "MIME-Version: 1.0\r\n";
    bytes += "Content-Type: text/plain; charset=UTF-8\r\n";
    bytes += "Content-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray encoded = body.toUtf8().toBase64();
    // Base64 lines are cut at 76 characters, the most MIME allows.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        bytes += encoded.mid(i, 76) + "\r\n";
    return bytes;
}

} // namespace trevonia::server

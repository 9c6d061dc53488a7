/*
 * Serves HTTP on a loopback port the system picks, records the target of each request, and replies
 * only when the test calls answer(). Each accepted socket's bytes collect in input_ until a blank
 * line ends a request head. The target is then taken from the request line, that socket becomes
 * the one answer() writes to, and onRequest runs. Only heads are looked at. A socket's buffer is
 * dropped, and the socket deleted, when its peer disconnects.
 */
#include "stub_http_server.h"

#include <QHostAddress>

namespace trevonia::test {

StubHttpServer::StubHttpServer()
{
    // The loop drains every pending connection, since one newConnection signal can stand for
    // several.
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Each connection uses the socket as its context object, so it goes away when the
            // socket is deleted.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                // Removing the buffer here keeps input_ from holding a pointer to a socket that
                // deleteLater will destroy.
                input_.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

bool StubHttpServer::listen()
{
    // Port 0 lets the system choose a free port, which port() and base() read back once listening.
    return server_.listen(QHostAddress::LocalHost, 0);
}

QString StubHttpServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port());
}

void StubHttpServer::read(QTcpSocket* socket)
{
    // On a socket's first bytes, operator[] creates an empty buffer for it.
    QByteArray& input = input_[socket];
    input += socket->readAll();
    // A head can arrive in pieces, so nothing is recorded until its closing blank line is in the
    // buffer.
    const qsizetype end = input.indexOf("\r\n\r\n");
    if (end < 0) return;
    // The target is the second space-separated word of the first line: "GET /a?b HTTP/1.1" gives
    // "/a?b". A line with no space gives an empty target.
    const QByteArray target = input.left(input.indexOf("\r\n")).split(' ').value(1);
    // Only the head and its four-byte blank line are removed: a blank line found at offset 40
    // removes 44 bytes.
    input.remove(0, end + 4);
    targets.append(target);
    // Because latest_ is a QPointer, it reads null once that socket is destroyed.
    latest_ = socket;
    if (onRequest) onRequest(target);
}

void StubHttpServer::answer(const QByteArray& response)
{
    // If no request has come yet, or its socket is gone, nothing is written.
    if (!latest_) return;
    latest_->write(response);
    latest_->flush();
}

QByteArray StubHttpServer::response(const QByteArray& body, const QByteArray& headers)
{
    // Content-Length counts the body's bytes. Any extra headers must end with their own CRLF,
    // because only one CRLF is added before the body.
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=windows-1251\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n" + headers + "\r\n" + body;
}

} // namespace trevonia::test

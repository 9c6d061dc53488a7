#pragma once
// A loopback HTTP server that answers only when the test says so, or never.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

namespace trevonia::test {

class StubHttpServer {
public:
    StubHttpServer();
    bool listen();
    quint16 port() const { return server_.serverPort(); }
    QString base() const;

    // The request target of every request head that arrived, in order.
    QList<QByteArray> targets;
    // Runs when a request head has arrived, inside whatever event loop is running.
    std::function<void(const QByteArray& target)> onRequest;
    // Answers the latest request.
    void answer(const QByteArray& response);

    static QByteArray response(const QByteArray& body, const QByteArray& headers = {});

private:
    void read(QTcpSocket* socket);

    // Before the server: its sockets still report their end while it goes.
    QHash<QTcpSocket*, QByteArray> input_;
    QPointer<QTcpSocket> latest_;
    QTcpServer server_;
};

} // namespace trevonia::test

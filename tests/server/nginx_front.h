#pragma once
// nginx set up by deploy/nginx.conf, run in the foreground on loopback for one test: the file is read as
// shipped, and only the places an operator changes (ports, certificate, data folder) are swapped for the
// test's own.
#include <QByteArray>
#include <QProcess>
#include <QString>

namespace trevonia::test {

// The nginx and openssl programs, empty when one is not installed.
QString nginx_program();
QString openssl_program();

// A self-signed certificate for 127.0.0.1 and localhost, made in `dir`: false when openssl failed.
bool make_certificate(const QString& dir, QString& cert, QString& key, QByteArray& error);

class NginxFront {
public:
    struct Setup {
        QString dir; // nginx's own files: configuration, logs, pid, temporary folders
        QString dataDir;
        QString cert;
        QString key;
        quint16 upstreamPort = 0;
    };
    ~NginxFront(); // stops nginx if it still runs

    // Writes the configuration and starts nginx on free ports; false with `error()` telling why.
    bool start(const Setup& setup);
    quint16 https_port() const { return httpsPort_; }
    quint16 http_port() const { return httpPort_; }
    QByteArray error() const { return error_; }

private:
    bool write_config(const Setup& setup);

    QProcess process_;
    quint16 httpsPort_ = 0;
    quint16 httpPort_ = 0;
    QByteArray error_;
};

} // namespace trevonia::test

/*
 * Runs nginx with the shipped site configuration against a test's own ports, certificate and
 * folders. A test first calls make_certificate, then fills a Setup with that certificate, the
 * folders and the upstream port, and calls start. start picks a pair of loopback ports and writes
 * both configuration files for them through write_config, which reads the two port fields. It then
 * runs nginx in the foreground and polls until both ports take connections, trying a fresh pair
 * when nginx loses a port to another process. The destructor stops nginx; error() holds nginx's
 * own output after a failed start.
 */
#include "nginx_front.h"

#include "server_harness.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace trevonia::test {

namespace {
// Used for process start, process exit and the wait for nginx to listen.
constexpr int TimeoutMs = 60000;

// Looks in PATH first, then in the two sbin folders; an empty result means neither has the
// program.
QString find_program(const QString& name)
{
    // nginx lives in /usr/sbin, which an ordinary user's PATH may not name.
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return found;
}

// A connect that succeeds means some process listens on the port; nothing is sent, and the socket
// is closed at once.
bool accepts_connections(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

QString nginx_program()
{
    return find_program(QStringLiteral("nginx"));
}

QString openssl_program()
{
    return find_program(QStringLiteral("openssl"));
}

// cert and key are filled with their paths even when openssl fails, so a caller can still name the
// files it asked for.
bool make_certificate(const QString& dir, QString& cert, QString& key, QByteArray& error)
{
    cert = dir + QStringLiteral("/cert.pem");
    key = dir + QStringLiteral("/key.pem");
    QProcess openssl;
    openssl.start(openssl_program(),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"), QStringLiteral("-keyout"),
                   key, QStringLiteral("-out"), cert});
    // waitForFinished also returns false when openssl could not be started, for example when
    // openssl_program() came back empty.
    const bool done = openssl.waitForFinished(TimeoutMs) && openssl.exitStatus() == QProcess::NormalExit &&
                      openssl.exitCode() == 0;
    // openssl's standard error is kept even on success, for the test to show when a later step
    // fails.
    error = openssl.readAllStandardError();
    return done;
}

// Asks nginx to stop with terminate; only when it is still running after the timeout is it killed.
NginxFront::~NginxFront()
{
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(TimeoutMs)) {
        process_.kill();
        process_.waitForFinished(TimeoutMs);
    }
}

// httpPort_ and httpsPort_ must already be set, since the listen lines are built from them.
bool NginxFront::write_config(const Setup& setup)
{
    QFile shipped(QStringLiteral(TREVONIA_SOURCE_DIR "/deploy/nginx.conf"));
    if (!shipped.open(QIODevice::ReadOnly)) {
        error_ = "cannot read deploy/nginx.conf";
        return false;
    }
    QByteArray site = shipped.readAll();
    // Each of these must be in the shipped file: when one is gone, the test says which instead of
    // quietly testing something else. IPv6 may be missing in a container, so its listeners go.
    const QList<std::pair<QByteArray, QByteArray>> swaps = {
        {"server 127.0.0.1:8470;", "server 127.0.0.1:" + QByteArray::number(setup.upstreamPort) + ";"},
        {"listen 80;", "listen 127.0.0.1:" + QByteArray::number(httpPort_) + ";"},
        {"listen [::]:80;", ""},
        {"listen 443 ssl http2;", "listen 127.0.0.1:" + QByteArray::number(httpsPort_) + " ssl http2;"},
        {"listen [::]:443 ssl http2;", ""},
        {"/etc/letsencrypt/live/game.example.org/fullchain.pem", QFile::encodeName(setup.cert)},
        {"/etc/letsencrypt/live/game.example.org/privkey.pem", QFile::encodeName(setup.key)},
        {"root /var/lib/trevonia-server;", "root " + QFile::encodeName(setup.dataDir) + ";"},
        {"/var/log/nginx/trevonia.log", QFile::encodeName(setup.dir) + "/trevonia.log"},
    };
    // Stops at the first missing text and writes nothing, so an edited shipped file fails with the
    // text it lacks.
    for (const auto& [from, to] : swaps) {
        if (!site.contains(from)) {
            error_ = "deploy/nginx.conf no longer holds \"" + from + "\"";
            return false;
        }
        // replace changes every occurrence of the text, not only the first.
        site.replace(from, to);
    }
    const QByteArray dir = QFile::encodeName(setup.dir);
    // What the system's nginx.conf gives a site on Debian, with every path in the test's folder. As root,
    // the workers stay root: whatever keeps private files unserved must be the site's own rules.
    QByteArray main = ::geteuid() == 0 ? "user root;\n" : "";
    // Every path nginx writes (pid, logs, temporary folders) goes under setup.dir, so nginx needs
    // no system folder to be writable.
    main += "worker_processes 1;\n"
            "pid " +
            dir +
            "/nginx.pid;\n"
            "error_log " +
            dir +
            "/error.log warn;\n"
            "events { worker_connections 256; }\n"
            "http {\n"
            "  access_log " +
            dir +
            "/access.log;\n"
            "  client_body_temp_path " +
            dir +
            "/body;\n"
            "  proxy_temp_path " +
            dir +
            "/proxy;\n"
            "  fastcgi_temp_path " +
            dir +
            "/fastcgi;\n"
            "  uwsgi_temp_path " +
            dir +
            "/uwsgi;\n"
            "  scgi_temp_path " +
            dir +
            "/scgi;\n"
            "  include " +
            dir +
            "/site.conf;\n"
            "}\n";
    QFile siteFile(setup.dir + QStringLiteral("/site.conf"));
    QFile mainFile(setup.dir + QStringLiteral("/nginx.conf"));
    // A short write counts as a failure, as does a file that cannot be opened; siteFile is opened
    // and written before mainFile.
    if (!siteFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || siteFile.write(site) != site.size() ||
        !mainFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || mainFile.write(main) != main.size()) {
        error_ = "cannot write the configuration";
        return false;
    }
    return true;
}

// error_ keeps whatever the last attempt left; when all five attempts are skipped for lack of
// ports, no new text is put there.
bool NginxFront::start(const Setup& setup)
{
    // A port found free may be taken before nginx binds it: then nginx ends at once, and another pair is
    // tried.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Both ports come from below the kernel's outgoing range, so outgoing connections do not
        // take them between the check and nginx's bind.
        httpsPort_ = unused_fixed_port();
        httpPort_ = unused_fixed_port();
        // A zero port means none was free; two equal ports would make nginx listen twice on one
        // port. Either case uses up one of the five attempts.
        if (httpsPort_ == 0 || httpPort_ == 0 || httpsPort_ == httpPort_) continue;
        if (!write_config(setup)) return false;
        const QString dir = setup.dir;
        process_.setProgram(nginx_program());
        // -p and -e point nginx's prefix and early error log into the test folder, before the
        // configuration is read; "daemon off;" keeps nginx as the process that QProcess watches.
        process_.setArguments({QStringLiteral("-p"), dir, QStringLiteral("-c"),
                               dir + QStringLiteral("/nginx.conf"), QStringLiteral("-e"),
                               dir + QStringLiteral("/error.log"), QStringLiteral("-g"),
                               QStringLiteral("daemon off;")});
        // Merged channels let readAll below return everything nginx printed.
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start();
        if (!process_.waitForStarted(TimeoutMs)) {
            error_ = "nginx did not start";
            return false;
        }
        const QDeadlineTimer deadline(TimeoutMs);
        // waitForFinished(50) acts as a 50 ms pause that ends early when nginx exits, so a failed
        // bind is seen at once.
        while (process_.state() == QProcess::Running && !deadline.hasExpired() &&
               !(accepts_connections(httpsPort_) && accepts_connections(httpPort_)))
            process_.waitForFinished(50);
        // Ready only when nginx is still running and both ports accepted a connection before the
        // deadline.
        if (process_.state() == QProcess::Running && !deadline.hasExpired()) return true;
        QFile log(dir + QStringLiteral("/error.log"));
        log.open(QIODevice::ReadOnly);
        error_ = process_.readAll() + log.readAll();
        // Still running but not listening in time: the attempt is not retried.
        if (process_.state() == QProcess::Running) {
            process_.kill();
            process_.waitForFinished(TimeoutMs);
            return false;
        }
        // Only a port clash is worth another pair; any other error from nginx ends start.
        if (!error_.contains("Address already in use")) return false;
    }
    return false;
}

} // namespace trevonia::test

#include "server/mailer.h"

#include "server/atomic_file.h"
#include "server/log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace trevonia::server {

MaildirMailer::MaildirMailer(const QString& dir) : dir_(QDir(dir).absolutePath()) {}

bool MaildirMailer::prepare() const
{
    QDir dir(dir_);
    // Join codes are secrets of the invited: keep the mail away from a web server serving the data folder.
    return dir.mkpath(QStringLiteral("tmp")) && dir.mkpath(QStringLiteral("new")) &&
           dir.mkpath(QStringLiteral("cur")) &&
           QFile::setPermissions(dir_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool MaildirMailer::send(const MailMessage& message)
{
    static std::atomic<unsigned> counter{0};
    char host[256] = "localhost";
    ::gethostname(host, sizeof host - 1);
    const QString name = QStringLiteral("%1.P%2Q%3.%4")
                             .arg(QDateTime::currentSecsSinceEpoch())
                             .arg(::getpid())
                             .arg(counter.fetch_add(1))
                             .arg(QString::fromLatin1(host).remove(QLatin1Char('/')));
    const QString temp = dir_ + QStringLiteral("/tmp/") + name;
    // Maildir readers only look into new/, so the file appears there complete.
    if (write_atomically(temp, mail_bytes(message)) &&
        QFile::rename(temp, dir_ + QStringLiteral("/new/") + name))
        return true;
    remove_file(temp);
    log_line(QStringLiteral("mail: could not store a mail in %1").arg(dir_));
    return false;
}

namespace {

// Unsent mail kept at most: past it an invitation is refused rather than fill the disk while the relay
// is away.
constexpr int MaxSpooled = 5000;
// A relay that failed is tried again after this, then after twice as long each time, up to the most.
constexpr std::chrono::seconds FirstRetry{5};
constexpr std::chrono::seconds LastRetry{600};
// A join code nobody could deliver in this time is of no use any more.
constexpr qint64 MaxAgeSecs = 5 * 24 * 3600;

struct Upload {
    QByteArray bytes;
    qsizetype sent = 0;
};

size_t read_upload(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const size_t n = std::min(size * count, size_t(upload->bytes.size() - upload->sent));
    memcpy(buffer, upload->bytes.constData() + upload->sent, n);
    upload->sent += qsizetype(n);
    return n;
}

// libcurl waits for the relay's goodbye without its event loop; this is where a stop gets in there.
int check_stop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// The socket of the transfer, known to the worker so that a stop can cut it: libcurl would otherwise
// say goodbye to a hanging relay and wait for its answer.
curl_socket_t open_socket(void* user, curlsocktype, curl_sockaddr* address)
{
    const curl_socket_t fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    *static_cast<curl_socket_t*>(user) = fd;
    return fd;
}

int close_socket(void* user, curl_socket_t fd)
{
    auto* open = static_cast<curl_socket_t*>(user);
    if (*open == fd) *open = CURL_SOCKET_BAD;
    return ::close(fd);
}

// The address in angle brackets of a header line of our own mail, e.g. "To: <a@b.org>".
std::string header_address(const QByteArray& bytes, const QByteArray& name)
{
    const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
    for (const QByteArray& line : bytes.left(headEnd < 0 ? 0 : headEnd).split('\n')) {
        if (!line.startsWith(name + ": ")) continue;
        const qsizetype open = line.lastIndexOf('<');
        const qsizetype close = line.lastIndexOf('>');
        if (open < 0 || close <= open + 1) return {};
        return ("<" + line.mid(open + 1, close - open - 1) + ">").toStdString();
    }
    return {};
}

} // namespace

SmtpMailer::SmtpMailer(const QString& url, const QString& mailDir)
    : url_(url.toStdString()), mailDir_(QDir(mailDir).absolutePath()),
      spoolDir_(mailDir_ + QStringLiteral("/unsent")), spool_(spoolDir_), backoff_(FirstRetry)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

SmtpMailer::~SmtpMailer()
{
    stop();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    curl_global_cleanup();
}

bool SmtpMailer::start()
{
    // Join codes are secrets of the invited: the mail folder is the server's alone.
    if (!multi_ || !QDir().mkpath(mailDir_) ||
        !QFile::setPermissions(mailDir_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
        !spool_.prepare())
        return false;
    // Only this server writes the spool (the data folder is locked): what is left in tmp/ was cut off.
    QDir tmp(spoolDir_ + QStringLiteral("/tmp"));
    for (const QString& name : tmp.entryList(QDir::Files | QDir::Hidden))
        remove_file(tmp.filePath(name));
    spooled_ = int(QDir(spoolDir_ + QStringLiteral("/new")).entryList(QDir::Files | QDir::Hidden).size());
    if (spooled_ > 0) log_line(QStringLiteral("mail: %1 unsent mails waiting for the relay").arg(spooled_));
    worker_ = std::thread([this] { run(); });
    return true;
}

void SmtpMailer::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (worker_.joinable()) worker_.join();
}

bool SmtpMailer::send(const MailMessage& message)
{
    {
        std::lock_guard lock(mutex_);
        if (spooled_ >= MaxSpooled) {
            log_line(QStringLiteral("mail: %1 unsent mails already, an invitation refused").arg(spooled_));
            return false;
        }
        // Counted before it is written: two senders cannot both take the last place.
        ++spooled_;
    }
    const bool stored = spool_.send(message);
    {
        std::lock_guard lock(mutex_);
        if (!stored) --spooled_;
        pending_ = pending_ || stored;
    }
    if (stored) wake_.notify_all();
    return stored;
}

void SmtpMailer::run()
{
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            for (;;) {
                if (stopping_) return;
                if (pending_ && std::chrono::steady_clock::now() >= retryAt_) break;
                if (pending_)
                    wake_.wait_until(lock, retryAt_);
                else
                    wake_.wait(lock);
            }
            pending_ = false;
        }
        const bool delivered = deliver_spool();
        std::lock_guard lock(mutex_);
        if (delivered) {
            backoff_ = FirstRetry;
            continue;
        }
        pending_ = true;
        retryAt_ = std::chrono::steady_clock::now() + backoff_;
        backoff_ = std::min(backoff_ * 2, LastRetry);
    }
}

bool SmtpMailer::deliver_spool()
{
    const QDir dir(spoolDir_ + QStringLiteral("/new"));
    // Names begin with the second the mail was written.
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (stopping_) return false;
        const std::optional<FileContent> content = read_whole_file(file.filePath());
        if (!content) continue; // taken away meanwhile
        Outcome outcome = Outcome::Refused;
        if (QDateTime::currentSecsSinceEpoch() - qint64(content->modified) > MaxAgeSecs)
            log_line(QStringLiteral("mail: an invitation too old to deliver dropped"));
        else
            outcome = deliver(content->bytes);
        if (outcome == Outcome::Failed) return false;
        if (remove_file(file.filePath())) {
            std::lock_guard lock(mutex_);
            --spooled_;
        }
    }
    return true;
}

SmtpMailer::Outcome SmtpMailer::deliver(const QByteArray& bytes)
{
    const std::string from = header_address(bytes, "From");
    const std::string to = header_address(bytes, "To");
    if (from.empty() || to.empty()) {
        log_line(QStringLiteral("mail: an unsent mail without its addresses dropped"));
        return Outcome::Refused;
    }
    CURL* curl = curl_easy_init();
    if (!curl) return Outcome::Failed;
    auto* multi = static_cast<CURLM*>(multi_);
    Upload upload{bytes, 0};
    curl_slist* recipients = curl_slist_append(nullptr, to.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, read_upload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    // A relay that is slow or silent gives up its turn; the mail waits in the spool for the next try.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, check_stop);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
    curl_socket_t socket = CURL_SOCKET_BAD;
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, open_socket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &socket);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, close_socket);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &socket);
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    if (curl_multi_add_handle(multi, curl) == CURLM_OK) {
        // The event loop of the transfer, so that a stop wakes it at once (curl_multi_wakeup).
        int running = 1;
        while (!stopping_ && curl_multi_perform(multi, &running) == CURLM_OK && running > 0)
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        if (stopping_ && socket != CURL_SOCKET_BAD) ::shutdown(socket, SHUT_RDWR);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE) result = message->data.result;
        curl_multi_remove_handle(multi, curl);
    }
    long reply = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (result == CURLE_OK) return Outcome::Sent;
    // The relay URL may carry credentials: only the outcome is logged.
    const QString why = QString::fromUtf8(curl_easy_strerror(result));
    // A 5xx reply refuses this mail for good; anything else is the relay's trouble and passes.
    if (reply >= 500 && reply < 600) {
        log_line(QStringLiteral("mail: relay refused an invitation (%1): %2").arg(reply).arg(why));
        return Outcome::Refused;
    }
    log_line(QStringLiteral("mail: relay failed, unsent mail kept for a later try: %1").arg(why));
    return Outcome::Failed;
}

} // namespace trevonia::server

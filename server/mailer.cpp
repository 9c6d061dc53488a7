#include "server/mailer.h"

#include "server/atomic_file.h"
#include "server/log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <atomic>
#include <curl/curl.h>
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

SmtpMailer::SmtpMailer(const QString& url) : url_(url.toStdString())
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    worker_ = std::thread([this] { run(); });
}

SmtpMailer::~SmtpMailer()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    curl_global_cleanup();
}

bool SmtpMailer::send(const MailMessage& message)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(message);
    }
    wake_.notify_all();
    return true;
}

void SmtpMailer::run()
{
    for (;;) {
        MailMessage message;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            message = queue_.front();
            queue_.pop_front();
        }
        deliver(message);
    }
}

namespace {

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

} // namespace

void SmtpMailer::deliver(const MailMessage& message)
{
    CURL* curl = curl_easy_init();
    if (!curl) return;
    Upload upload{mail_bytes(message), 0};
    const std::string from = "<" + message.from.toStdString() + ">";
    const std::string to = "<" + message.to.toStdString() + ">";
    curl_slist* recipients = curl_slist_append(nullptr, to.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, read_upload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    const CURLcode result = curl_easy_perform(curl);
    // The relay URL may carry credentials: only the outcome is logged.
    if (result != CURLE_OK)
        log_line(QStringLiteral("mail: relay refused an invitation: %1")
                     .arg(QString::fromUtf8(curl_easy_strerror(result))));
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
}

} // namespace trevonia::server

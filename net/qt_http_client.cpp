#include "net/qt_http_client.h"

#include "net/reply_text.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>
#include <memory>

namespace trevonia {

namespace {
// Far above any state file, account file, records table or chat page: more is not the game's server.
constexpr qint64 MaxReplyBytes = 4 * 1024 * 1024;
} // namespace

QtHttpClient::QtHttpClient(WaitGuard& guard, const QString& serverBase) : HttpClient(guard), base_(serverBase)
{
}

void QtHttpClient::cancel()
{
    if (!reply_ || reply_->isFinished()) return;
    cancelled_ = true;
    reply_->abort();
}

FetchReply QtHttpClient::transfer(const QString& relativePath, FetchMode mode)
{
    FetchReply result;
    result.status = FetchStatus::Failed;
    // Query values come escaped byte by byte and strict parsing keeps the escapes (QUrl only writes an
    // escaped - . _ ~ as itself, which a server reads as the same byte).
    const QUrl url(base_ + relativePath, QUrl::StrictMode);
    if (!url.isValid()) return result;

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    const std::unique_ptr<QNetworkReply> reply(manager_.get(request));
    reply_ = reply.get();
    cancelled_ = false;
    bool timedOut = false;
    bool tooLarge = false;

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] {
        if (reply->isFinished()) return;
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        if (reply->bytesAvailable() <= MaxReplyBytes) return;
        tooLarge = true;
        reply->abort();
    });
    deadline.start(timeout_);
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();
    reply_ = nullptr;

    if (timedOut) {
        result.status = FetchStatus::TimedOut;
        return result;
    }
    if (cancelled_) {
        result.status = FetchStatus::Cancelled;
        return result;
    }
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An HTTP error status is still a reply: a missing file comes back as a page the callers recognise.
    if (tooLarge || result.httpStatus == 0) return result;
    result.status = FetchStatus::Done;
    result.lastModified = QString::fromLatin1(reply->rawHeader("Last-Modified"));
    const QByteArray body = reply->readAll();
    if (mode == FetchMode::Text)
        result.body = reply_text(relativePath, body, reply->rawHeader("Content-Type"));
    return result;
}

} // namespace trevonia

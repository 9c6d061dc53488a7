#pragma once
// The game window's HTTP client, Inet1: QNetworkAccessManager, waited for in a local event loop that
// lets timers and painting run but no clicks or keys.
#include "game/settings.h"
#include "net/http_client.h"

#include <QNetworkAccessManager>
#include <chrono>

class QNetworkReply;

namespace trevonia {

class QtHttpClient final : public HttpClient {
public:
    explicit QtHttpClient(WaitGuard& guard, const QString& serverBase = ServerBase());

    void set_timeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    bool executing() const override { return reply_ != nullptr; }
    void cancel() override;

protected:
    FetchReply transfer(const QString& relativePath, FetchMode mode) override;

private:
    QNetworkAccessManager manager_;
    QString base_;
    std::chrono::milliseconds timeout_ = TransferTimeout;
    QNetworkReply* reply_ = nullptr;
    bool cancelled_ = false;
};

} // namespace trevonia

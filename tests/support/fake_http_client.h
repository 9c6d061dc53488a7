#pragma once
// An HTTP client that answers from a table and records what it was asked.
#include "net/http_client.h"

#include <QList>
#include <QMap>
#include <functional>
#include <utility>

namespace trevonia {

class FakeHttpClient : public HttpClient {
public:
    struct Request {
        QString path;
        FetchMode mode;
    };

    explicit FakeHttpClient(WaitGuard& guard) : HttpClient(guard) {}

    // Replies by relative path; a path not in the table fails as an unreachable server would.
    QMap<QString, FetchReply> replies;
    QList<Request> requests;
    int cancels = 0;
    bool running = false; // a transfer left running from before
    // Runs once inside the next wait, as a timer tick would.
    std::function<void()> duringWait;

    bool executing() const override { return running; }
    void cancel() override
    {
        ++cancels;
        running = false;
    }

    void reply_text(const QString& path, const QString& body, const QString& lastModified = {})
    {
        replies.insert(path, FetchReply{FetchStatus::Done, 200, body, lastModified});
    }

protected:
    FetchReply transfer(const QString& path, FetchMode mode) override
    {
        requests.append({path, mode});
        if (auto tick = std::exchange(duringWait, nullptr)) tick();
        FetchReply reply = replies.value(path, FetchReply{FetchStatus::Failed, 0, {}, {}});
        if (mode == FetchMode::Ignore) reply.body.clear();
        return reply;
    }
};

} // namespace trevonia

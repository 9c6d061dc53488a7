#pragma once
// The game's one HTTP client (the window's Inet1): GET requests of ServerBase + a relative path, each
// waited for until its reply, a time-out or a cancel.
#include "net/wait_guard.h"

#include <QString>

namespace trevonia {

enum class FetchMode {
    Text,   // the body comes back as text
    Ignore, // the body is received and thrown away
};

enum class FetchStatus {
    Done,      // the whole reply arrived, whatever its HTTP status
    Refused,   // another wait or transfer was running: nothing was sent
    Failed,    // no reply: no connection, a broken one, a reply too large to be the game's
    TimedOut,  // the server did not finish in time
    Cancelled, // cancel() ended the wait
};

struct FetchReply {
    FetchStatus status = FetchStatus::Refused;
    int httpStatus = 0;
    QString body;         // text mode only, empty unless Done
    QString lastModified; // the "Last-modified" header, empty when there was none

    bool issued() const { return status != FetchStatus::Refused; }
    bool done() const { return status == FetchStatus::Done; }
};

class HttpClient {
public:
    explicit HttpClient(WaitGuard& guard) : guard_(guard) {}
    virtual ~HttpClient() = default;

    // Server_Fetch: cancels a transfer left running, then fetches and waits. Refused during a wait: a
    // request started from a timer tick inside another request's wait would nest one wait in another.
    FetchReply fetch(const QString& relativePath, FetchMode mode);
    // The chat timer's fetch: a transfer still running is left alone and the fetch is refused.
    FetchReply fetch_without_cancel(const QString& relativePath, FetchMode mode);

    virtual bool executing() const = 0;
    virtual void cancel() = 0;
    WaitGuard& guard() const { return guard_; }

protected:
    // Sends the request and waits for its end; runs with the guard held.
    virtual FetchReply transfer(const QString& relativePath, FetchMode mode) = 0;

private:
    FetchReply start(const QString& relativePath, FetchMode mode, bool cancelFirst);
    WaitGuard& guard_;
};

} // namespace trevonia

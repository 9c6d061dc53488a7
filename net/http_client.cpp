#include "net/http_client.h"

namespace trevonia {

FetchReply HttpClient::fetch(const QString& relativePath, FetchMode mode)
{
    return start(relativePath, mode, true);
}

FetchReply HttpClient::fetch_without_cancel(const QString& relativePath, FetchMode mode)
{
    return start(relativePath, mode, false);
}

FetchReply HttpClient::start(const QString& relativePath, FetchMode mode, bool cancelFirst)
{
    // Cancelling here would end the very transfer whose wait we are inside.
    if (guard_.busy()) return {};
    if (cancelFirst) cancel();
    if (executing()) return {};
    const WaitGuard::Hold hold(guard_);
    return transfer(relativePath, mode);
}

} // namespace trevonia

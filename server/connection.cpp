#include "server/connection.h"

#include "server/reply.h"

#include <cerrno>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace trevonia::server {

namespace {
constexpr size_t ReadChunk = 16 * 1024;
// Pipelined bytes held while an answer is owed, and answers held for a client that does not read them:
// beyond these the connection stops reading until the client catches up.
constexpr size_t MaxHeldInput = 64 * 1024;
constexpr size_t MaxHeldOutput = 1024 * 1024;
// A client that neither sends nor takes anything for this long is dropped; the game polls more often.
constexpr time_t IdleSeconds = 5;
// How long a closing connection waits for the client to close its side.
constexpr time_t LingerSeconds = 2;
} // namespace

Connection::Connection(int fd, EventLoop& loop, Owner& owner, DateHeader& date)
    : fd_(fd), loop_(loop), owner_(owner), date_(date), lastActive_(::time(nullptr))
{
}

Connection::~Connection()
{
    if (fd_ >= 0) ::close(fd_);
}

bool Connection::start()
{
    events_ = EPOLLIN;
    if (loop_.add(fd_, events_, this)) return true;
    ::close(fd_);
    fd_ = -1;
    return false;
}

bool Connection::idle_too_long(time_t now) const
{
    return !awaiting_ && now - lastActive_ > (lingering_ ? LingerSeconds : IdleSeconds);
}

void Connection::on_event(uint32_t events)
{
    if (fd_ < 0) return; // closed earlier in this batch of events
    if (events & (EPOLLERR | EPOLLHUP)) {
        close();
        return;
    }
    if (events & EPOLLOUT) {
        flush();
        if (fd_ < 0) return;
        if (!awaiting_ && inStart_ < in_.size()) serve();
        if (fd_ < 0) return;
    }
    if (events & EPOLLIN) read_input();
}

void Connection::read_input()
{
    char buffer[ReadChunk];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) close();
        return;
    }
    lastActive_ = ::time(nullptr);
    if (n == 0) {
        peerDone_ = true;
        if (lingering_ || (!awaiting_ && outSent_ == out_.size())) {
            // Nothing is owed: whatever request is left half-sent will never be finished.
            close();
            return;
        }
        update_events();
        return;
    }
    if (lingering_) return; // the rest of a request already refused
    in_.append(buffer, size_t(n));
    serve();
}

void Connection::serve()
{
    serving_ = true;
    while (!awaiting_ && !closing_ && inStart_ < in_.size() && out_.size() - outSent_ < MaxHeldOutput) {
        HttpRequest request;
        const ParseResult parsed = parse_request(std::string_view(in_).substr(inStart_), request);
        if (parsed.status == ParseStatus::Incomplete) break;
        if (parsed.status == ParseStatus::Error) {
            // Where the next request would start is unknown: answer and close.
            const Reply page = error_page(parsed.errorStatus, "Помилка запиту.");
            append_response(out_, view_of(page), false, false, date_.now());
            closing_ = true;
            inStart_ = in_.size();
            break;
        }
        inStart_ += parsed.consumed;
        head_ = request.head();
        keepAlive_ = request.keepAlive;
        awaiting_ = true;
        owner_.handle(*this, request);
    }
    serving_ = false;
    if (inStart_ == in_.size()) {
        in_.clear();
        inStart_ = 0;
    } else if (inStart_ > 0) {
        in_.erase(0, inStart_);
        inStart_ = 0;
    }
    if (peerDone_ && !awaiting_ && out_.size() - outSent_ < MaxHeldOutput) closing_ = true;
    flush();
}

void Connection::answer(const ResponseView& response)
{
    awaiting_ = false;
    if (fd_ < 0) return;
    append_response(out_, response, head_, keepAlive_, date_.now());
    if (!keepAlive_) closing_ = true;
    // An answer from another thread arrives outside serve(): go on with requests that came meanwhile.
    if (!serving_) serve();
}

void Connection::flush()
{
    while (outSent_ < out_.size()) {
        const ssize_t n = ::send(fd_, out_.data() + outSent_, out_.size() - outSent_, MSG_NOSIGNAL);
        if (n > 0) {
            outSent_ += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        close();
        return;
    }
    if (outSent_ == out_.size()) {
        if (outSent_ > 0) lastActive_ = ::time(nullptr);
        out_.clear();
        outSent_ = 0;
        // One large answer must not pin its memory for the connection's life.
        if (out_.capacity() > 256 * 1024) std::string().swap(out_);
        if (closing_ && !awaiting_) {
            finish();
            return;
        }
    }
    update_events();
}

void Connection::finish()
{
    if (peerDone_) {
        close();
        return;
    }
    // Closing with unread input would reset the connection and could destroy the answer before the
    // client reads it; so only our side is shut, and the rest is read and dropped.
    ::shutdown(fd_, SHUT_WR);
    lingering_ = true;
    in_.clear();
    inStart_ = 0;
    lastActive_ = ::time(nullptr);
    update_events();
}

void Connection::close()
{
    if (fd_ < 0) return;
    ::close(fd_); // epoll forgets the socket with its last descriptor
    fd_ = -1;
    owner_.closed(*this);
}

void Connection::update_events()
{
    uint32_t want = 0;
    const bool heldInput = awaiting_ && in_.size() - inStart_ > MaxHeldInput;
    const bool heldOutput = out_.size() - outSent_ >= MaxHeldOutput;
    if (!peerDone_ && !heldInput && !heldOutput) want |= EPOLLIN;
    if (outSent_ < out_.size()) want |= EPOLLOUT;
    if (want != events_ && loop_.modify(fd_, want, this)) events_ = want;
}

} // namespace trevonia::server

#include "server/http_session.h"

#include "server/front_end.h"
#include "server/reply.h"
#include "server/services.h"

#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>

#include <algorithm>
#include <array>

namespace trevonia::server {

namespace net = boost::asio;
namespace beast = boost::beast;
using boost::system::error_code;

namespace {
// Answers made but not yet taken by the client: beyond these the connection reads no further request
// until the client catches up, so a client that never reads holds a few answers, not its whole input's.
constexpr size_t MaxQueued = 8;
// A kept-alive connection with nothing to say is dropped after this; the game polls more often.
constexpr auto IdleTime = std::chrono::seconds(5);
// From the first byte of a request to its last: a client trickling a byte now and then, or sending
// endless empty lines, is cut off however busy it looks.
constexpr auto RequestTime = std::chrono::seconds(10);
// For every piece of an answer a slow reader takes; refreshed whenever it takes some.
constexpr auto WriteTime = std::chrono::seconds(10);
// How long a closing connection reads and drops what is left, so that closing with unread input does
// not reset the connection and destroy the answer before the client reads it.
constexpr auto LingerTime = std::chrono::seconds(2);
constexpr int SendBuffer = 64 * 1024;
// The header fits, with room for one read beyond it.
constexpr size_t MaxBuffered = HeaderLimit + 8192;
} // namespace

struct Session::Outgoing {
    Response response;
    size_t sent = 0; // of the head and the body together
    bool last = false;
};

Session::Session(net::ip::tcp::socket&& socket, FrontEnd& front, std::shared_ptr<ConnectionCount> count)
    : stream_(std::move(socket)), buffer_(MaxBuffered), idle_(front.loop().get_executor()), front_(front),
      count_(std::move(count))
{
    ++count_->open;
    error_code error;
    const auto remote = stream_.socket().remote_endpoint(error);
    if (!error) peer_ = remote.address().to_string();
}

Session::~Session()
{
    --count_->open;
}

void Session::start()
{
    // Answers go out whole; waiting to merge them would only add latency.
    error_code ignored;
    stream_.socket().set_option(net::ip::tcp::no_delay(true), ignored);
    // The kernel would otherwise grow a client's send buffer to megabytes: a client that never reads
    // would hold them all, only outside the server's own memory.
    stream_.socket().set_option(net::socket_base::send_buffer_size(SendBuffer), ignored);
    // A request is read only once the socket says it has one, and must never block the loop if it lied.
    stream_.socket().non_blocking(true, ignored);
    // A new client has most likely sent its request already: it is read at once, not a round of the loop
    // later, when a crowd of newcomers may have made it the oldest connection and the first to go.
    request_arrives({});
}

void Session::close()
{
    if (closed_) return;
    closed_ = true;
    // The idle wait would keep the session, and its place among the connections, until it ran out.
    idle_.cancel();
    error_code ignored;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    stream_.close();
}

std::optional<std::chrono::steady_clock::time_point> Session::waiting_since() const
{
    if (closed_ || !reading_ || working_ || writing_ || !queue_.empty()) return std::nullopt;
    return readSince_;
}

bool Session::may_read() const
{
    return !closed_ && !reading_ && !working_ && !done_ && queue_.size() < MaxQueued;
}

void Session::read_request()
{
    if (!may_read()) return;
    readSince_ = std::chrono::steady_clock::now();
    if (buffer_.size() > 0) {
        // Pipelined: read through the loop, so that a buffer full of requests is not answered by ever
        // deeper calls.
        read_header(false);
        return;
    }
    // Nothing of the next request yet: the idle time runs until its first byte. Meanwhile the connection
    // holds no buffer and no parsed request, only the wait itself. Starting the wait asks the loop to
    // look at the socket afresh, so what came while the answer went out is reported too.
    reading_ = true;
    parser_.reset();
    pending_ = Answer{};
    buffer_.shrink_to_fit();
    idleWaiting_ = true;
    watch_idle();
    stream_.socket().async_wait(net::socket_base::wait_read, [self = shared_from_this()](error_code error) {
        self->request_arrives(error);
    });
}

void Session::watch_idle()
{
    // One wait at a time, begun again only when it ends: a busy connection sets no timer per request.
    if (idleWatched_) return;
    idleWatched_ = true;
    idle_.expires_at(readSince_ + IdleTime);
    idle_.async_wait([self = shared_from_this()](error_code error) {
        self->idleWatched_ = false;
        if (error || self->closed_ || !self->idleWaiting_) return;
        if (std::chrono::steady_clock::now() - self->readSince_ >= IdleTime) {
            self->close();
            return;
        }
        self->watch_idle();
    });
}

void Session::request_arrives(error_code error)
{
    idleWaiting_ = false;
    reading_ = false;
    if (closed_) return;
    size_t n = 0;
    // Read into the loop's own buffer, then kept at the size that came: a buffer of the largest size for
    // every request would cost each one a large allocation, the kind that makes the allocator tidy up.
    thread_local std::array<char, MaxBuffered> arrived;
    if (!error) n = stream_.socket().read_some(net::buffer(arrived), error);
    if (error == net::error::would_block) {
        read_request();
        return;
    }
    if (error) {
        // Gone: the answers already made still go out.
        done_ = true;
        if (!writing_) close();
        return;
    }
    buffer_.commit(net::buffer_copy(buffer_.prepare(n), net::buffer(arrived.data(), n)));
    read_header(true);
}

void Session::read_header(bool atOnce)
{
    reading_ = true;
    parser_ = std::make_unique<http::request_parser<DiscardedBody>>();
    set_limits(*parser_);
    requestDeadline_ = std::chrono::steady_clock::now() + RequestTime;
    // A header that came whole is read at once; only one still on its way is waited for.
    if (atOnce) {
        parser_->eager(false);
        error_code error;
        buffer_.consume(parser_->put(buffer_.data(), error));
        if (error != http::error::need_more) {
            header_read(error);
            return;
        }
    }
    stream_.expires_at(requestDeadline_);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](error_code error, size_t) { self->header_read(error); });
}

void Session::header_read(error_code error)
{
    reading_ = false;
    if (closed_) return;
    if (error) {
        if (error == http::error::end_of_stream || error == beast::error::timeout ||
            error == http::error::partial_message || error == net::error::operation_aborted ||
            error == net::error::connection_reset || error == net::error::eof) {
            done_ = true;
            if (!writing_) close();
            return;
        }
        const auto data = static_cast<const char*>(buffer_.data().data());
        pending_ = refusal(error, std::string_view(data, buffer_.size()), !parser_->get().target().empty());
        version_ = 11;
        keepAlive_ = false;
        head_ = false;
        act();
        return;
    }
    const auto& request = parser_->get();
    version_ = request.version();
    head_ = request.method() == http::verb::head;
    pending_ = answer_request(request.base(), front_.files(), ::time(nullptr));
    client_ = client_address(request.base(), peer_);
    keepAlive_ = request.keep_alive() && !pending_.close;
    if (pending_.close || parser_->is_done()) {
        act();
        return;
    }
    reading_ = true;
    auto readBody = [self = shared_from_this()] {
        self->stream_.expires_at(self->requestDeadline_);
        http::async_read(self->stream_, self->buffer_, *self->parser_,
                         [self](error_code error, size_t) { self->body_read(error); });
    };
    const auto expect = request.find(http::field::expect);
    if (expect == request.end() || writing_ || !queue_.empty()) {
        readBody();
        return;
    }
    // The client waits for leave to send its body; an answer in the way would be taken for the final one.
    static const std::string_view goOn = "HTTP/1.1 100 Continue\r\n\r\n";
    writing_ = true;
    stream_.expires_after(WriteTime);
    net::async_write(stream_, net::buffer(goOn.data(), goOn.size()),
                     [self = shared_from_this(), readBody](error_code error, size_t) {
                         self->writing_ = false;
                         if (error) {
                             self->reading_ = false;
                             self->close();
                             return;
                         }
                         readBody();
                     });
}

void Session::body_read(error_code error)
{
    reading_ = false;
    if (closed_) return;
    if (error == http::error::body_limit) {
        pending_ = refusal(error, {}, true);
        keepAlive_ = false;
    } else if (error) {
        done_ = true;
        if (!writing_) close();
        return;
    }
    act();
}

void Session::act()
{
    if (pending_.service == Service::StateUpload) {
        serve_upload(std::move(pending_.target), std::move(client_));
        return;
    }
    if (pending_.service != Service::None) {
        serve_from_worker(pending_.service, std::move(pending_.target), std::move(client_));
        return;
    }
    queue(pending_);
}

void Session::serve_from_worker(Service service, std::string target, std::string client)
{
    // Answers come in order, and a later request may read what this one writes: nothing more is read
    // until this answer is made.
    working_ = true;
    WorkerPool& pool = service == Service::Account ? front_.accounts() : front_.writers();
    Services& services = front_.services();
    // The account threads' queue is bounded, for each client too: a flood is refused at once rather
    // than queued ahead of an honest password check.
    const std::string key = client;
    const WorkerPool::Offer taken = pool.offer(
        [self = shared_from_this(), &services, service, target = std::move(target),
         client = QString::fromStdString(client)] {
            handle_service(services, service, target, client,
                           [self](const Reply& reply) { self->front_.answer(self, reply); });
        },
        key);
    if (taken != WorkerPool::Offer::Queued) {
        static const Answer stopping = error_answer(503, "Сервер зупиняється.");
        static const Answer busy = error_answer(503, "Сервер перевантажено, спробуйте пізніше.");
        working_ = false;
        queue(taken == WorkerPool::Offer::Full ? busy : stopping);
    }
}

void Session::serve_upload(std::string target, std::string client)
{
    // An upload only waits for the journal, which answers it later: it needs no thread of its own
    // unless it mails or enters records.
    working_ = true;
    auto self = shared_from_this();
    handle_service(
        front_.services(), Service::StateUpload, target, QString::fromStdString(client),
        [self](const Reply& reply) { self->front_.answer(self, reply); },
        [&pool = front_.writers()](std::function<void()> job) { return pool.submit(std::move(job)); });
}

void Session::answered(const Reply& reply)
{
    working_ = false;
    if (closed_) return;
    Answer answer;
    answer.status = reply.status;
    // Most answers are the same word: that one is made once, not for every upload.
    static const SharedText ok = std::make_shared<const std::string>(done_reply().body);
    answer.body = reply.body == *ok ? ok : std::make_shared<const std::string>(reply.body);
    answer.contentType = reply.contentType;
    answer.lastModified = reply.lastModified;
    queue(answer);
}

void Session::queue(const Answer& answer)
{
    auto out = std::make_unique<Outgoing>();
    out->response = make_response(answer, version_, keepAlive_, head_, ::time(nullptr));
    out->last = !keepAlive_ || answer.close;
    if (out->last) done_ = true;
    queue_.push_back(std::move(out));
    if (!writing_) write_next();
    read_request();
}

void Session::write_next()
{
    if (closed_ || queue_.empty()) return;
    // What the client has not yet taken, straight from the head and the shared body.
    const Outgoing& out = *queue_.front();
    const std::string& head = out.response.head;
    const size_t headSent = std::min(out.sent, head.size());
    const size_t bodySent = out.sent - headSent;
    const std::array<net::const_buffer, 2> buffers{
        net::buffer(head.data() + headSent, head.size() - headSent),
        out.response.bodyBytes > 0
            ? net::buffer(out.response.body->data() + bodySent, out.response.bodyBytes - bodySent)
            : net::const_buffer()};
    // Nearly every answer fits the socket's buffer and goes at once: only one that does not waits for
    // the client, under a deadline.
    error_code error;
    const size_t n = stream_.socket().write_some(buffers, error);
    if (error != net::error::would_block) {
        written(error, n);
        return;
    }
    writing_ = true;
    stream_.expires_after(WriteTime);
    stream_.async_write_some(
        buffers, [self = shared_from_this()](error_code error, size_t n) { self->written(error, n); });
}

void Session::written(error_code error, size_t n)
{
    writing_ = false;
    if (closed_) return;
    if (error) {
        close();
        return;
    }
    Outgoing& out = *queue_.front();
    out.sent += n;
    if (out.sent < out.response.head.size() + out.response.bodyBytes) {
        write_next();
        return;
    }
    const bool last = queue_.front()->last;
    queue_.erase(queue_.begin());
    if (last) {
        linger();
        return;
    }
    if (!queue_.empty()) {
        write_next();
    } else if (done_ && !reading_ && !working_) {
        // The client left, or was cut off, and everything it asked for went out.
        close();
        return;
    }
    read_request();
}

void Session::linger()
{
    if (!lingering_) {
        lingering_ = true;
        error_code ignored;
        stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
        // Once: a client sending on and on is still cut off.
        stream_.expires_after(LingerTime);
    }
    if (reading_) return; // the read on its way ends the connection
    reading_ = true;
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](error_code error, size_t) {
        self->reading_ = false;
        if (error) {
            self->close();
            return;
        }
        self->buffer_.clear();
        self->linger();
    });
}

} // namespace trevonia::server

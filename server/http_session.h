#pragma once
// One client's connection: reads requests with Beast's parser under a header limit, a body limit and a
// deadline for each whole request, answers them in order (pipelined ones too, a few at a time), keeps the
// connection open between requests for a while, and closes it gently.
#include "server/request_handling.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace trevonia::server {

class FrontEnd;
struct ConnectionCount;
struct Reply;

// A request body is read and dropped: no handler looks at one.
struct DiscardedBody {
    struct value_type {};
    class reader {
    public:
        template <bool isRequest, class Fields> explicit reader(http::header<isRequest, Fields>&, value_type&)
        {
        }
        void init(const boost::optional<std::uint64_t>&, boost::system::error_code& error) { error = {}; }
        template <class Buffers> std::size_t put(const Buffers& buffers, boost::system::error_code& error)
        {
            error = {};
            return boost::asio::buffer_size(buffers);
        }
        void finish(boost::system::error_code& error) { error = {}; }
    };
};

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(boost::asio::ip::tcp::socket&& socket, FrontEnd& front, std::shared_ptr<ConnectionCount> count);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void start();
    // Loop thread: closes at once, when the server stops or needs the place for a newcomer.
    void close();
    // Since when it waits for a request, or for the rest of one: the longest waiting goes first when the
    // connections are full. Empty while it owes the client something.
    std::optional<std::chrono::steady_clock::time_point> waiting_since() const;
    // Loop thread: the answer a worker or the journal made for the request in hand.
    void answered(const Reply& reply);

private:
    struct Outgoing;

    void read_request();
    void watch_idle();
    void request_arrives(boost::system::error_code error);
    void read_header(bool atOnce);
    void header_read(boost::system::error_code error);
    void body_read(boost::system::error_code error);
    void act();
    void serve_from_worker(Service service, std::string target, std::string client);
    void serve_upload(std::string target, std::string client);
    void queue(const Answer& answer);
    void write_next();
    void written(boost::system::error_code error, size_t n);
    void linger();
    bool may_read() const;

    boost::beast::tcp_stream stream_;
    // Holds nothing while the connection is idle: thousands of idle players cost no buffer each.
    boost::beast::flat_buffer buffer_;
    // Ends the wait for the next request; that wait holds no buffer, so the stream's own deadline cannot.
    // Tied to the loop's own executor, smaller than a type-erased one, as is every wait it starts.
    boost::asio::basic_waitable_timer<std::chrono::steady_clock,
                                      boost::asio::wait_traits<std::chrono::steady_clock>,
                                      boost::asio::io_context::executor_type>
        idle_;
    bool idleWaiting_ = false;
    bool idleWatched_ = false; // a wait of the idle timer is on its way
    // Only while a request is read: an idle connection holds none.
    std::unique_ptr<http::request_parser<DiscardedBody>> parser_;
    FrontEnd& front_;
    std::shared_ptr<ConnectionCount> count_;
    Answer pending_;     // for the request whose body is being read
    std::string client_; // of the request whose body is being read
    std::string peer_;
    unsigned version_ = 11;
    bool keepAlive_ = true;
    bool head_ = false;
    // Never more than a few; an empty vector, unlike a deque, holds no memory.
    std::vector<std::unique_ptr<Outgoing>> queue_;
    bool reading_ = false;
    bool writing_ = false;
    bool working_ = false; // a worker owes the answer to the last request
    bool done_ = false;    // no further request is read: the last answer ends the connection
    std::chrono::steady_clock::time_point readSince_;
    // From the first byte of the request in hand to its last.
    std::chrono::steady_clock::time_point requestDeadline_;
    bool lingering_ = false;
    bool closed_ = false;
};

} // namespace trevonia::server

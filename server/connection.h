#pragma once
// One client's socket on an event loop: reads requests (pipelined ones in order), writes the answers,
// keeps the connection open between requests and closes it gently.
#include "server/event_loop.h"
#include "server/http_request.h"
#include "server/http_response.h"

#include <string>

namespace trevonia::server {

class Connection final : public EventLoop::Watcher {
public:
    class Owner {
    public:
        // Answers with conn.answer(), at once or later on the loop thread; the connection reads no
        // further request until then.
        virtual void handle(Connection& conn, const HttpRequest& request) = 0;
        // The socket is closed. The owner frees the connection once no answer is owed to it.
        virtual void closed(Connection& conn) = 0;

    protected:
        ~Owner() = default;
    };

    Connection(int fd, EventLoop& loop, Owner& owner, DateHeader& date);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Joins the loop; false (and closed) when epoll refused the socket.
    bool start();
    void on_event(uint32_t events) override;
    // The answer to the request being handled.
    void answer(const ResponseView& response);
    // Closes the socket at once (idle too long, or the server stops).
    void close();

    bool open() const { return fd_ >= 0; }
    bool awaiting() const { return awaiting_; }
    // Seconds since the client last sent or took anything, and whether that is too long.
    bool idle_too_long(time_t now) const;

private:
    void read_input();
    void serve();
    void flush();
    void finish();
    void update_events();

    int fd_;
    EventLoop& loop_;
    Owner& owner_;
    DateHeader& date_;
    std::string in_;
    size_t inStart_ = 0; // requests before this offset are done
    std::string out_;
    size_t outSent_ = 0;
    uint32_t events_ = 0;    // what epoll watches for now
    bool awaiting_ = false;  // a handler owes an answer
    bool serving_ = false;   // inside serve(): answers are flushed once it ends
    bool head_ = false;      // of the request being handled
    bool keepAlive_ = true;  // of the request being handled
    bool closing_ = false;   // no further requests: close once the output is out
    bool peerDone_ = false;  // the client sends nothing more
    bool lingering_ = false; // our side is shut; reading what is left until the client closes
    time_t lastActive_ = 0;
};

} // namespace trevonia::server

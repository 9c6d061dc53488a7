#pragma once
// One thread's epoll loop. Sockets are watched here; other threads hand work to the loop with post().
#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <vector>

namespace trevonia::server {

class EventLoop {
public:
    // Something with a file descriptor in the loop; told about its epoll events on the loop thread.
    class Watcher {
    public:
        virtual void on_event(uint32_t events) = 0;

    protected:
        ~Watcher() = default;
    };
    using Task = std::function<void()>;

    EventLoop();
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;
    bool valid() const { return epoll_ >= 0 && wake_ >= 0; }

    bool add(int fd, uint32_t events, Watcher* watcher);
    bool modify(int fd, uint32_t events, Watcher* watcher);
    void remove(int fd);

    // Any thread: runs `task` on the loop thread after the events it is handling.
    void post(Task task);
    // Loop thread: runs `task` once the current batch of events is handled, so that a watcher can end
    // itself while later events of the same batch still name it.
    void after_events(Task task) { later_.push_back(std::move(task)); }
    // Runs on the loop thread about once a second, with the current time.
    void on_tick(std::function<void(time_t)> tick) { tick_ = std::move(tick); }

    // Until quit(); false when epoll failed.
    bool run();
    // Any thread.
    void quit();

private:
    void run_posted();

    int epoll_ = -1;
    int wake_ = -1; // eventfd: posted tasks are waiting
    bool running_ = true;
    std::vector<Task> later_;
    std::function<void(time_t)> tick_;
    std::mutex mutex_;
    std::vector<Task> posted_;
    std::vector<Task> batch_;        // posted tasks being run; kept to reuse its memory
    std::atomic<bool> woken_{false}; // an eventfd write is on its way; later posts need none
};

} // namespace trevonia::server

/*
 * Runs a single epoll loop and forwards each event to the watcher stored with its descriptor. An
 * eventfd wakes the loop when other threads post tasks; those tasks, then the tasks queued for
 * after the events, then the once-a-second tick run after each batch of events.
 */
#include "server/event_loop.h"

#include <cerrno>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace trevonia::server {

EventLoop::EventLoop()
    : epoll_(::epoll_create1(EPOLL_CLOEXEC)), wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (!valid()) return;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.ptr = nullptr; // the wake-up eventfd is the one watcher without an object
    // When the eventfd cannot be watched it is closed and marked -1, so valid() reports the loop
    // as unusable.
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event) != 0) {
        ::close(wake_);
        wake_ = -1;
    }
}

EventLoop::~EventLoop()
{
    if (wake_ >= 0) ::close(wake_);
    if (epoll_ >= 0) ::close(epoll_);
}

bool EventLoop::add(int fd, uint32_t events, Watcher* watcher)
{
    epoll_event event{};
    event.events = events;
    event.data.ptr = watcher;
    return ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) == 0;
}

bool EventLoop::modify(int fd, uint32_t events, Watcher* watcher)
{
    epoll_event event{};
    event.events = events;
    event.data.ptr = watcher;
    return ::epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event) == 0;
}

void EventLoop::remove(int fd)
{
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
}

void EventLoop::post(Task task)
{
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
    }
    // Replies finishing together wake the loop once.
    if (!woken_.exchange(true)) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
    }
}

void EventLoop::quit()
{
    post([this] { running_ = false; });
}

void EventLoop::run_posted()
{
    uint64_t count = 0;
    // One read returns the whole counter and resets it to zero, however many writes came before.
    [[maybe_unused]] const ssize_t n = ::read(wake_, &count, sizeof count);
    // Cleared before taking the queue: a task posted from now on writes the eventfd again.
    woken_ = false;
    {
        std::lock_guard lock(mutex_);
        // Swapping lets tasks run without the mutex held, so they can post more tasks without
        // deadlock.
        batch_.swap(posted_);
    }
    for (Task& task : batch_)
        task();
    batch_.clear();
}

bool EventLoop::run()
{
    constexpr int MaxEvents = 256;
    epoll_event events[MaxEvents];
    time_t lastTick = ::time(nullptr);
    while (running_) {
        // The one-second timeout keeps the tick running while no socket is active.
        const int n = ::epoll_wait(epoll_, events, MaxEvents, 1000);
        // An interrupted wait gives a negative count, so the loop below runs no event and the loop
        // goes on.
        if (n < 0 && errno != EINTR) return false;
        bool wake = false;
        for (int i = 0; i < n; ++i) {
            if (events[i].data.ptr == nullptr)
                wake = true;
            else
                static_cast<Watcher*>(events[i].data.ptr)->on_event(events[i].events);
        }
        if (wake) run_posted();
        // Tasks may add tasks of their own.
        while (!later_.empty()) {
            std::vector<Task> tasks;
            tasks.swap(later_);
            for (Task& task : tasks)
                task();
        }
        const time_t now = ::time(nullptr);
        // The tick runs only when the second has changed and a tick function is set.
        if (now != lastTick && tick_) {
            lastTick = now;
            tick_(now);
        }
    }
    return true;
}

} // namespace trevonia::server

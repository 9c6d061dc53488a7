#pragma once
// Threads for the requests that write files, hash passwords or send mail, so that no event loop ever
// waits for them.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace trevonia::server {

class WorkerPool {
public:
    using Job = std::function<void()>;
    enum class Offer { Queued, Full, Stopping };
    // How many jobs may wait for a thread now.
    using Bound = std::function<size_t()>;

    // At most `maxWaiting()` jobs wait for a thread, `maxWaitingPerKey` of them with one key; an empty
    // bound or 0: no bound.
    explicit WorkerPool(int threads, Bound maxWaiting = {}, size_t maxWaitingPerKey = 0);
    ~WorkerPool(); // stop()

    // False once the pool is stopping or full; the job is not run then.
    bool submit(Job job) { return offer(std::move(job)) == Offer::Queued; }
    // As submit(), saying why a job was not taken; `key` names who asked (the client's address).
    Offer offer(Job job, const std::string& key = {});
    // Runs every job already submitted, then ends the threads.
    void stop();

private:
    struct Waiting {
        Job job;
        std::string key;
    };
    void run();

    const Bound maxWaiting_;
    const size_t maxWaitingPerKey_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Waiting> jobs_;
    std::unordered_map<std::string, size_t> waitingPerKey_; // only keys with a job waiting
    int idle_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace trevonia::server

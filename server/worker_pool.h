#pragma once
// Threads for the requests that write files, hash passwords or send mail, so that no event loop ever
// waits for them.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace trevonia::server {

class WorkerPool {
public:
    using Job = std::function<void()>;

    explicit WorkerPool(int threads);
    ~WorkerPool(); // stop()

    // False once the pool is stopping; the job is not run then.
    bool submit(Job job);
    // Runs every job already submitted, then ends the threads.
    void stop();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    int idle_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace trevonia::server

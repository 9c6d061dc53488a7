/*
 * Runs queued jobs on a fixed set of threads that share one mutex-guarded queue. offer() bounds
 * the queue overall and per key, counting waiting jobs per key in a map. run() takes jobs in
 * arrival order, lowers that count and runs each job with the lock released. stop() lets the
 * threads drain the queue before joining them.
 */
#include "server/worker_pool.h"

namespace trevonia::server {

WorkerPool::WorkerPool(int threads, Bound maxWaiting, size_t maxWaitingPerKey)
    : maxWaiting_(std::move(maxWaiting)), maxWaitingPerKey_(maxWaitingPerKey)
{
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool()
{
    stop();
}

WorkerPool::Offer WorkerPool::offer(Job job, const std::string& key)
{
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return Offer::Stopping;
        // The bound is asked anew on every offer, so it can change while the pool runs. With a
        // bound returning 4, a fifth waiting job is refused.
        if (maxWaiting_ && jobs_.size() >= maxWaiting_()) return Offer::Full;
        if (maxWaitingPerKey_ > 0) {
            // operator[] starts a new key at 0. A job refused at the limit leaves the count as it
            // was.
            size_t& mine = waitingPerKey_[key];
            if (mine >= maxWaitingPerKey_) return Offer::Full;
            ++mine;
        }
        jobs_.push_back({std::move(job), key});
        // A busy thread takes the job on its next turn anyway: waking another would only cost a switch.
        wake = idle_ > 0;
    }
    if (wake) wake_.notify_one();
    return Offer::Queued;
}

void WorkerPool::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
    threads_.clear();
}

void WorkerPool::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (jobs_.empty()) {
            // A thread returns only once the queue is empty, so jobs queued before stop() still
            // run.
            if (stopping_) return;
            ++idle_;
            wake_.wait(lock);
            --idle_;
            continue;
        }
        Waiting next = std::move(jobs_.front());
        jobs_.pop_front();
        if (maxWaitingPerKey_ > 0) {
            const auto mine = waitingPerKey_.find(next.key);
            // The entry is erased when its count drops to zero, so the map holds only keys with a
            // job still waiting.
            if (mine != waitingPerKey_.end() && --mine->second == 0) waitingPerKey_.erase(mine);
        }
        // The job runs unlocked, so other threads can take jobs and offer() can queue new ones
        // meanwhile.
        lock.unlock();
        next.job();
        lock.lock();
    }
}

} // namespace trevonia::server

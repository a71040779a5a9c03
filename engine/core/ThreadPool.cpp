/*
 * Runs queued work on a fixed set of threads. QueueUserWorkItem appends under the mutex and wakes
 * one worker; Run takes items from the front and executes them outside the lock, so a slow item
 * does not block queueing. The destructor raises stopping_ and joins the workers.
 */
#include "engine/core/ThreadPool.h"

namespace Engine {

ThreadPool::ThreadPool(unsigned workers)
{
    // With no worker at all, queued items would never run.
    if (workers == 0)
        workers = 1;
    threads_.reserve(workers);
    for (unsigned i = 0; i < workers; ++i)
        threads_.emplace_back([this] { Run(); });
}

ThreadPool::~ThreadPool()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

ThreadPool& ThreadPool::Shared()
{
    static ThreadPool pool(4);
    return pool;
}

void ThreadPool::QueueUserWorkItem(std::function<void()> work)
{
    {
        std::lock_guard lock(mutex_);
        // Work handed in once shutdown has begun is dropped silently.
        if (stopping_)
            return;
        queue_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void ThreadPool::Run()
{
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            // The predicate covers spurious wake-ups and items queued before this worker began to
            // wait.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            work();
        } catch (...) {
            // Work items report their own failures; a stray one must not end the worker.
        }
    }
}

} // namespace Engine

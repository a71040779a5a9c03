#pragma once
// A small pool of worker threads for blocking work (the thread-pool HTTP client).
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

class ThreadPool
{
public:
    explicit ThreadPool(unsigned workers);
    // Lets the running items finish; items not started yet are dropped.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The process-wide pool, made on first use.
    static ThreadPool& Shared();

    void QueueUserWorkItem(std::function<void()> work);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace Engine

#pragma once
// Serves a Server over HTTP on a loopback address.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Devserver {

class Server;

class HttpListener
{
public:
    // The clock gives ms since 1970-01-01 UTC; the system clock when empty.
    explicit HttpListener(Server& server, std::function<int64_t()> clock = {});
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Binds 127.0.0.1 (port 0 picks a free one) and returns the port; throws std::runtime_error.
    int Bind(int port);
    // Serves until Stop(); call after Bind().
    void Run();
    // Safe from any thread once IsRunning(); Run() returns soon after.
    void Stop();
    bool IsRunning() const;

    static int64_t SystemNowMs();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Devserver

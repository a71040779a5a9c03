#include "devserver/core/HttpListener.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devserver/core/Server.h"

namespace Devserver {

namespace {

struct Refusal
{
    const char* code;
    const char* message;
};

// What the HTTP library refuses before the core sees the request.
Refusal LibraryRefusal(int status)
{
    switch (status) {
    case 400:
        return {"bad_request", "The request could not be read"};
    case 411:
        return {"length_required", "A request with a body needs a Content-Length"};
    case 413:
        return {"body_too_large", "The body is larger than 1 MB"};
    case 414:
        return {"uri_too_long", "The request target is too long"};
    case 415:
        return {"unsupported_media_type", "Multipart bodies are not accepted"};
    case 431:
        return {"headers_too_large", "The request headers are too large"};
    default:
        return {"http_error", "The request was refused"};
    }
}

std::string RefusalBody(const Refusal& refusal)
{
    return nlohmann::json{{"error", refusal.code}, {"message", refusal.message}}.dump();
}

// What one connection may hold and how long it may keep a worker waiting. The header limits hold while the
// request is read: the library's own limits are built into its shared library (a line's length alone), so
// these are kept by the stream it reads through (LimitedServer below).
constexpr std::size_t kMaxHeaderCount = 100;
constexpr std::size_t kMaxHeaderBytes = 32 * 1024;
constexpr int kReadTimeoutSeconds = 3;
constexpr int kKeepAliveTimeoutSeconds = 3;
// Open connections served at once; each has a worker of its own, so idle or slow ones never hold up another
// (the game's own client among them).
constexpr std::size_t kMaxWorkers = 2048;
// A worker left without a connection this long ends.
constexpr auto kIdleWorkerLife = std::chrono::seconds(10);

// Calls act on every socket of this process whose local port is the listener's: the listening one, or the
// accepted connections.
template <typename Act> void ForEachSocketOfPort(int port, bool listening, Act act)
{
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const int fd = std::atoi(entry->d_name);
        if (fd <= 2 || fd == ::dirfd(dir))
            continue;
        sockaddr_in local{};
        socklen_t size = sizeof local;
        int accepting = 0;
        socklen_t flagSize = sizeof accepting;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0 || local.sin_family != AF_INET ||
            ntohs(local.sin_port) != port)
            continue;
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &flagSize) != 0 || (accepting != 0) != listening)
            continue;
        act(fd);
    }
    ::closedir(dir);
}

// Shuts down every accepted connection of the port (the listening socket is already closed), so that workers
// waiting on a read return at once. The file descriptors stay open: their workers close them.
void ShutDownConnections(int port)
{
    ForEachSocketOfPort(port, false, [](int fd) { ::shutdown(fd, SHUT_RDWR); });
}

// The listener's workers: one per open connection (made when none is free, up to kMaxWorkers), kept a while
// for the next connection. Its shutdown closes the open connections before it waits for the workers.
class ConnectionWorkers : public httplib::TaskQueue
{
public:
    explicit ConnectionWorkers(const std::atomic<int>& port) : port_(port) {}
    ~ConnectionWorkers() override { shutdown(); }

    void enqueue(std::function<void()> fn) override
    {
        std::unique_lock lock(mutex_);
        JoinEnded();
        jobs_.push_back(std::move(fn));
        if (idle_ < jobs_.size() && workers_.size() < kMaxWorkers) {
            workers_.emplace_back();
            auto at = std::prev(workers_.end());
            *at = std::thread([this, at] { Work(at); });
        }
        wake_.notify_one();
    }

    void shutdown() override
    {
        {
            std::unique_lock lock(mutex_);
            if (stopping_ && workers_.empty())
                return;
            stopping_ = true;
        }
        ShutDownConnections(port_);
        wake_.notify_all();
        std::unique_lock lock(mutex_);
        while (!workers_.empty() || !ended_.empty()) {
            // Joined without the lock, so that the other workers can end meanwhile.
            Workers ending;
            ending.swap(ended_);
            lock.unlock();
            for (std::thread& t : ending)
                t.join();
            lock.lock();
            if (!workers_.empty() && ended_.empty())
                done_.wait_for(lock, std::chrono::milliseconds(10));
        }
    }

private:
    using Workers = std::list<std::thread>;

    void Work(Workers::iterator self)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            const bool woken = wake_.wait_for(lock, kIdleWorkerLife, [this] { return !jobs_.empty() || stopping_; });
            --idle_;
            if (jobs_.empty() && (stopping_ || !woken))
                break;
            if (jobs_.empty())
                continue;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
        // Joined by the next enqueue or by the shutdown.
        ended_.splice(ended_.end(), workers_, self);
        done_.notify_all();
    }

    void JoinEnded()
    {
        for (std::thread& t : ended_)
            if (t.get_id() != std::this_thread::get_id())
                t.join();
        ended_.clear();
    }

    const std::atomic<int>& port_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::function<void()>> jobs_;
    Workers workers_;
    Workers ended_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

// Set on the worker's thread when the request it reads went over the header limits; the error handler answers 431.
thread_local bool headersOverLimit = false;

int WaitFor(int fd, short events, int milliseconds)
{
    pollfd p{fd, events, 0};
    int n;
    do
        n = ::poll(&p, 1, milliseconds);
    while (n < 0 && errno == EINTR);
    return n;
}

// A connection's socket as the library reads it, buffered, with the request line and the headers bounded as
// they arrive: past kMaxHeaderBytes, or kMaxHeaderCount header lines, before the blank line, reads fail and the
// connection ends; nothing more of the block is read or kept.
class HeaderLimitedStream : public httplib::Stream
{
public:
    HeaderLimitedStream(int fd, int readTimeoutMs, int writeTimeoutMs)
        : fd_(fd), readTimeoutMs_(readTimeoutMs), writeTimeoutMs_(writeTimeoutMs)
    {}

    // The next bytes start a request.
    void StartRequest()
    {
        inHeaders_ = true;
        headerBytes_ = 0;
        lines_ = 0;
        lineLength_ = 0;
        last_ = 0;
        over_ = false;
    }
    bool Over() const { return over_; }
    bool Buffered() const { return at_ < end_; }

    bool is_readable() const override { return Buffered() || WaitFor(fd_, POLLIN, readTimeoutMs_) > 0; }
    bool is_writable() const override { return WaitFor(fd_, POLLOUT, writeTimeoutMs_) > 0; }

    ssize_t read(char* ptr, std::size_t size) override
    {
        if (over_)
            return -1;
        if (!Buffered()) {
            if (!is_readable())
                return -1;
            ssize_t n;
            do
                n = ::recv(fd_, buffer_, sizeof buffer_, 0);
            while (n < 0 && errno == EINTR);
            if (n <= 0)
                return n;
            at_ = 0;
            end_ = static_cast<std::size_t>(n);
        }
        std::size_t n = std::min(size, end_ - at_);
        if (inHeaders_)
            n = CountHeaderBytes(n);
        if (n == 0)
            return -1;
        std::memcpy(ptr, buffer_ + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, std::size_t size) override
    {
        if (!is_writable())
            return -1;
        return ::send(fd_, ptr, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
    socket_t socket() const override { return fd_; }

private:
    // How many of the next n buffered bytes belong to a header block within the limits; marks the stream over
    // the limits when none does.
    std::size_t CountHeaderBytes(std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) {
            const char c = buffer_[at_ + i];
            if (++headerBytes_ > kMaxHeaderBytes) {
                over_ = headersOverLimit = true;
                return i;
            }
            if (c == '\n') {
                // A blank line ends the block: the body is the library's to bound.
                if (last_ == '\r' && lineLength_ == 1) {
                    inHeaders_ = false;
                    return i + 1;
                }
                // The request line and kMaxHeaderCount headers.
                if (++lines_ > kMaxHeaderCount + 1) {
                    over_ = headersOverLimit = true;
                    return i;
                }
                lineLength_ = 0;
            } else {
                ++lineLength_;
            }
            last_ = c;
        }
        return n;
    }

    void Address(bool remote, std::string& ip, int& port) const
    {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        const int got = remote ? ::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &size)
                               : ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        if (got != 0 || address.sin_family != AF_INET)
            return;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
        ip = text;
        port = ntohs(address.sin_port);
    }

    int fd_;
    int readTimeoutMs_, writeTimeoutMs_;
    char buffer_[4096];
    std::size_t at_ = 0, end_ = 0;
    bool inHeaders_ = true, over_ = false;
    std::size_t headerBytes_ = 0, lines_ = 0, lineLength_ = 0;
    char last_ = 0;
};

// The library's server with each connection read through a HeaderLimitedStream: the requests one after
// another while the connection is kept alive, each waited for up to the keep-alive time.
class LimitedServer : public httplib::Server
{
private:
    bool process_and_close_socket(socket_t sock) override
    {
        HeaderLimitedStream stream(sock, static_cast<int>(read_timeout_sec_ * 1000 + read_timeout_usec_ / 1000),
                                   static_cast<int>(write_timeout_sec_ * 1000 + write_timeout_usec_ / 1000));
        bool served = false;
        for (std::size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
            if (!stream.Buffered() && WaitFor(sock, POLLIN, static_cast<int>(keep_alive_timeout_sec_ * 1000)) <= 0)
                break;
            stream.StartRequest();
            headersOverLimit = false;
            bool closed = false;
            served = process_request(stream, left == 1, closed, nullptr);
            if (!served || closed || stream.Over())
                break;
        }
        headersOverLimit = false;
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return served;
    }
};

} // namespace

struct HttpListener::Impl
{
    Server& server;
    std::function<int64_t()> clock;
    LimitedServer http;
    std::atomic<int> port{0};
};

int64_t HttpListener::SystemNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

HttpListener::HttpListener(Server& server, std::function<int64_t()> clock)
    : impl_(new Impl{server, clock ? std::move(clock) : &HttpListener::SystemNowMs, {}, {}})
{
    Impl* impl = impl_.get();
    // Connection limits: a worker per connection, reads that time out, headers of a bounded count and size.
    impl->http.new_task_queue = [impl] { return new ConnectionWorkers(impl->port); };
    impl->http.set_read_timeout(kReadTimeoutSeconds, 0);
    impl->http.set_keep_alive_timeout(kKeepAliveTimeoutSeconds);
    // Bodies over the limit, of any content type and chunked or not, never reach the core.
    impl->http.set_payload_max_length(Server::kMaxBodyBytes);
    impl->http.set_keep_alive_max_count(1000);
    // Headers and body go out as separate writes; without this each answer waits for a delayed ACK.
    impl->http.set_tcp_nodelay(true);
    auto handler = [impl](const httplib::Request& in, httplib::Response& out) {
        // The library takes multipart bodies apart and hands on none of their bytes; nothing here sends them.
        if (in.is_multipart_form_data()) {
            out.status = 415;
            return;
        }
        Headers headers;
        for (const auto& [name, value] : in.headers)
            headers.emplace(name, value);
        Request request = Request::FromTarget(in.method, in.target, std::move(headers), in.body);
        Response response = impl->server.Handle(request, impl->clock());
        out.status = response.status;
        std::string contentType = response.Header("Content-Type");
        for (const auto& [name, value] : response.headers)
            if (name != "Content-Type")
                out.set_header(name, value);
        // As set_content does, without copying the body.
        out.body = std::move(response.body);
        out.set_header("Content-Type", contentType.empty() ? "application/json" : contentType);
    };
    // Every path goes to the core, which does its own routing; httplib reads the body first.
    const std::string any = ".*";
    impl->http.Get(any, handler);
    impl->http.Post(any, handler);
    impl->http.Put(any, handler);
    impl->http.Patch(any, handler);
    impl->http.Delete(any, handler);
    impl->http.Options(any, handler);
    // Refusals by the library (every answer of the core has a body) get a JSON body and a line in the log.
    impl->http.set_error_handler([impl](const httplib::Request& in, httplib::Response& out) {
        // The library answers 400 to a block it could not read; this one went over the limits.
        if (headersOverLimit)
            out.status = 431;
        if (out.body.empty()) {
            out.set_content(RefusalBody(LibraryRefusal(out.status)), "application/json");
            impl->server.LogRequest(in.method.empty() ? "-" : in.method, in.path.empty() ? "-" : in.path, out.status);
        }
        if (!out.has_header("Melko-Server-Time"))
            out.set_header("Melko-Server-Time", std::to_string(impl->clock() + impl->server.ClockOffset()));
    });
}

HttpListener::~HttpListener()
{
    Stop();
}

int HttpListener::Bind(int port)
{
    bool ok = false;
    int bound = port;
    if (port == 0) {
        bound = impl_->http.bind_to_any_port("127.0.0.1");
        ok = bound > 0;
    } else {
        ok = impl_->http.bind_to_port("127.0.0.1", port);
    }
    if (!ok)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    impl_->port = bound;
    // The library listens with a backlog of 5; many clients connecting at once would wait for their SYNs to be
    // sent again. A second listen() only changes the backlog.
    ForEachSocketOfPort(bound, true, [](int fd) { ::listen(fd, SOMAXCONN); });
    return bound;
}

void HttpListener::Run()
{
    impl_->http.listen_after_bind();
}

bool HttpListener::IsRunning() const
{
    return impl_->http.is_running();
}

void HttpListener::Stop()
{
    if (impl_)
        impl_->http.stop();
}

} // namespace Devserver

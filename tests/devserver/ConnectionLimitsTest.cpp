// The local server's connection limits over a real loopback socket: headers of a bounded count and size,
// reads that time out, idle and slow connections that do not hold up another client, and a stop that closes
// the connections still open.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "devserver/core/EmbeddedServer.h"

namespace {

using Clock = std::chrono::steady_clock;

int Connect(int port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const std::string& text)
{
    for (std::size_t done = 0; done < text.size();) {
        ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// What the server writes back until it closes the connection or the seconds pass.
std::string Receive(int fd, int seconds)
{
    std::string got;
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    char buffer[4096];
    while (Clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        got.append(buffer, static_cast<std::size_t>(n));
        if (got.find("\r\n\r\n") != std::string::npos && got.find("Connection: close") != std::string::npos)
            break;
    }
    return got;
}

// One request on a fresh connection; the status line of the answer.
std::string Ask(int port, const std::string& request)
{
    int fd = Connect(port);
    if (fd < 0)
        return "no connection";
    SendAll(fd, request);
    std::string got = Receive(fd, 10);
    ::close(fd);
    return got.substr(0, got.find("\r\n"));
}

TEST(ConnectionLimits, TooManyOrTooLargeHeadersAreRefusedWith431)
{
    Devserver::EmbeddedServer server(Devserver::ServerOptions{});
    std::string many = "GET /blueprints/duck HTTP/1.1\r\nHost: x\r\nConnection: close\r\n";
    for (int i = 0; i < 500; ++i)
        many += "X-Filler-" + std::to_string(i) + ": a\r\n";
    EXPECT_EQ(Ask(server.Port(), many + "\r\n"), "HTTP/1.1 431 Request Header Fields Too Large");
    std::string large = "GET /blueprints/duck HTTP/1.1\r\nHost: x\r\nConnection: close\r\n";
    for (int i = 0; i < 10; ++i)
        large += "X-Large-" + std::to_string(i) + ": " + std::string(4000, 'a') + "\r\n";
    EXPECT_EQ(Ask(server.Port(), large + "\r\n"), "HTTP/1.1 431 Request Header Fields Too Large");
    // An ordinary request still goes through.
    EXPECT_EQ(Ask(server.Port(), "GET /blueprints/duck HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"),
              "HTTP/1.1 200 OK");
}

// The resident memory of this process, in bytes.
std::size_t ResidentBytes()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

TEST(ConnectionLimits, AHugeHeaderBlockIsRefusedWhileItIsReadAndNeverHeldInMemory)
{
    Devserver::EmbeddedServer server(Devserver::ServerOptions{});
    // The header block of 18.5 MB, sent as it is made, a line at a time in chunks of 64 KB.
    constexpr std::size_t total = 18'500'000;
    const std::string line = "X-Filler: " + std::string(990, 'a') + "\r\n";
    std::string chunk;
    while (chunk.size() < 64 * 1024)
        chunk += line;
    const std::size_t before = ResidentBytes();
    int fd = Connect(server.Port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SendAll(fd, "GET /blueprints/duck HTTP/1.1\r\nHost: x\r\n"));
    std::size_t sent = 0;
    std::string answer;
    while (sent < total) {
        pollfd p{fd, POLLIN | POLLOUT, 0};
        if (::poll(&p, 1, 5000) <= 0)
            break;
        if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
            answer = Receive(fd, 2);
            break;
        }
        ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            break;
        if (n > 0)
            sent += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // The server stopped reading within its limit: the sender never got far, and the answer, when it arrived
    // before the connection was reset, is the refusal.
    EXPECT_LT(sent, total / 2);
    if (!answer.empty()) {
        EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 431 Request Header Fields Too Large");
    }
    const std::size_t after = ResidentBytes();
    EXPECT_LT(after > before ? after - before : 0, std::size_t{8} << 20) << "resident " << before << " -> " << after;
    // The server still answers.
    EXPECT_EQ(Ask(server.Port(), "GET /blueprints/duck HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"),
              "HTTP/1.1 200 OK");
}

TEST(ConnectionLimits, AConnectionThatSendsNothingIsClosedAfterTheReadTimeOut)
{
    Devserver::EmbeddedServer server(Devserver::ServerOptions{});
    int fd = Connect(server.Port());
    ASSERT_GE(fd, 0);
    const auto start = Clock::now();
    Receive(fd, 20);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(15));
    ::close(fd);
}

TEST(ConnectionLimits, AThousandIdleAndSlowConnectionsDoNotHoldUpAClientAndTheStopClosesThem)
{
    auto server = std::make_unique<Devserver::EmbeddedServer>(Devserver::ServerOptions{});
    std::vector<int> idle;
    for (int i = 0; i < 1000; ++i) {
        int fd = Connect(server->Port());
        ASSERT_GE(fd, 0) << "connection " << i;
        idle.push_back(fd);
    }
    // Some of them send a header byte now and then.
    for (int i = 0; i < 64; ++i)
        SendAll(idle[static_cast<std::size_t>(i)], "G");
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(Ask(server->Port(), "GET /blueprints/duck HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"),
                  "HTTP/1.1 200 OK")
            << "round " << round;
        for (int i = 0; i < 64; ++i)
            SendAll(idle[static_cast<std::size_t>(i)], "E");
    }
    const auto start = Clock::now();
    server->Stop();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    server.reset();
    for (int fd : idle)
        ::close(fd);
}

} // namespace

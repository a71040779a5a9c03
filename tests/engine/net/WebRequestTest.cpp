/*
 * Exercises web requests from creation to result, first with answers produced by a handler inside
 * the process and then with the curl transport talking to sockets on the loopback address. A test
 * makes a transport current, creates and sends a request, and steps frames until the operation is
 * done, since completion is delivered while frames run. Status, result class, headers, body and
 * error text are then read back from the request. The current transport, the reachability override
 * and the size limit are static state, so they have to be put back between tests.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/InProcessTransport.h"
#include "engine/net/NetworkReachability.h"
#include "engine/net/WebRequest.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Engine::InProcessTransport;
using Engine::WebRequest;
using Engine::WebRequestData;
using Engine::WebResponseData;
using Engine::WebTransport;

class WebRequestTest : public Engine::Testing::HeadlessTest
{
protected:
    void TearDown() override
    {
        // The transport and the override are reached through static calls and would outlive the
        // fixture, so a test that left them set would change the one after it.
        WebTransport::SetCurrent(nullptr);
        Engine::Reachability::ClearOverride();
        HeadlessTest::TearDown();
    }
    // Makes the transport current and also hands it back, so that a test can look at sent() and
    // activeCount() afterwards.
    std::shared_ptr<InProcessTransport> Install(InProcessTransport::Handler handler)
    {
        auto t = std::make_shared<InProcessTransport>(std::move(handler));
        WebTransport::SetCurrent(t);
        return t;
    }
};

// Each row is run in both directions, so the table may hold only pairs that can be reversed. The
// two-byte UTF-8 character shows that escaping works byte by byte and writes upper-case hex
// digits.
TEST(WebRequestEscape, EscapesAllButUnreserved)
{
    struct Case
    {
        std::string in, out;
    };
    const Case cases[] = {
        {"abc-XYZ_0.9~", "abc-XYZ_0.9~"}, {"a b", "a%20b"}, {"a/b?c=d&e", "a%2Fb%3Fc%3Dd%26e"}, {"%", "%25"},
        {"\xC3\xA9", "%C3%A9"},           {"", ""},
    };
    for (auto& c : cases) {
        EXPECT_EQ(WebRequest::EscapeURL(c.in), c.out) << c.in;
        EXPECT_EQ(WebRequest::UnEscapeURL(c.out), c.in) << c.out;
    }
    // Broken escapes stay as they are.
    EXPECT_EQ(WebRequest::UnEscapeURL("%"), "%");
    // One hex digit is too few for an escape, so the text passes through unchanged.
    EXPECT_EQ(WebRequest::UnEscapeURL("%4"), "%4");
    EXPECT_EQ(WebRequest::UnEscapeURL("%zz1"), "%zz1");
    // Decoding also takes lower-case digits, though escaping writes upper-case ones: 41 is 'A' and
    // 4a is 'J'.
    EXPECT_EQ(WebRequest::UnEscapeURL("%41%4a"), "AJ");
}

TEST_F(WebRequestTest, InProcessAnswerCompletesInALaterFrame)
{
    // Echoes method, URL and body into the answer, so the checks on the response also prove what
    // reached the transport.
    auto transport = Install([](const WebRequestData& d) -> std::optional<WebResponseData> {
        WebResponseData r;
        r.status = 201;
        r.headers["X-Answer"] = d.method + " " + d.url;
        r.body = d.body.value_or("<none>");
        return r;
    });
    auto request = WebRequest::Create("http://h/x", "PUT");
    request->SetRequestHeader("A", "1");
    request->SetRequestHeader("a", "2"); // replaces, names ignore case
    request->SetUploadData(std::string("payload"));
    auto op = request->SendWebRequest();
    // Sending twice returns the same operation; the single entry in sent() below shows that no
    // second exchange was started.
    EXPECT_EQ(op, request->SendWebRequest());
    // The handler can answer at once, yet the request stays open until a frame has run.
    EXPECT_FALSE(request->isDone());
    EXPECT_FALSE(op->isDone());
    Step();
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    EXPECT_EQ(request->responseCode(), 201);
    // The handler stored this header as X-Answer, so the lookup ignores case too.
    EXPECT_EQ(request->GetResponseHeader("x-answer").value_or(""), "PUT http://h/x");
    EXPECT_FALSE(request->GetResponseHeader("missing").has_value());
    EXPECT_EQ(request->downloadText(), "payload");
    EXPECT_TRUE(request->error().empty());
    ASSERT_EQ(transport->sent().size(), 1u);
    // The two spellings of the name were merged into one header. The size is asserted because the
    // next line indexes the first entry.
    ASSERT_EQ(transport->sent()[0].headers.size(), 1u);
    EXPECT_EQ(transport->sent()[0].headers[0].second, "2");
    EXPECT_EQ(transport->activeCount(), 0);
}

TEST_F(WebRequestTest, StatusClassesOfTheResult)
{
    long status = 0;
    // The handler captures status by reference, so one installed transport serves all the rows;
    // the value has to be set before each request is sent.
    Install([&](const WebRequestData&) -> std::optional<WebResponseData> {
        WebResponseData r;
        r.status = status;
        // Status 0 stands for an exchange without an HTTP answer, so an error text goes with it.
        if (status == 0)
            r.error = "refused";
        return r;
    });
    struct Case
    {
        long status;
        WebRequest::Result result;
    };
    // 399 sits just under the 4xx range and still counts as success, while 404 and 503 are
    // protocol errors. Status 0 is a connection error, not a protocol one.
    for (auto c : {Case{200, WebRequest::Result::Success}, Case{399, WebRequest::Result::Success},
                   Case{404, WebRequest::Result::ProtocolError}, Case{503, WebRequest::Result::ProtocolError},
                   Case{0, WebRequest::Result::ConnectionError}}) {
        status = c.status;
        auto request = WebRequest::Create("http://h/", "GET");
        request->SendWebRequest();
        Step();
        EXPECT_EQ(request->result(), c.result) << c.status;
    }
}

TEST_F(WebRequestTest, UnansweredRequestTimesOutOnTheRealClock)
{
    // An empty optional means no answer yet: the request stays active in the transport until
    // something else ends it.
    auto transport = Install([](const WebRequestData&) { return std::optional<WebResponseData>(); });
    auto request = WebRequest::Create("http://h/slow", "GET");
    request->SetTimeout(2);
    auto op = request->SendWebRequest();
    // 1.9 s stays below the limit of 2 s and the following 0.3 s brings the total to 2.2 s. The
    // margin on both sides keeps rounding in the summed steps from deciding the outcome.
    StepSeconds(1.9f, 0.1f);
    EXPECT_FALSE(request->isDone());
    StepSeconds(0.3f, 0.1f);
    ASSERT_TRUE(request->isDone());
    // A timeout looks like a failed connection to the caller: no status, an error text, and
    // nothing left active in the transport.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_FALSE(request->error().empty());
    EXPECT_EQ(transport->activeCount(), 0);
}

TEST_F(WebRequestTest, AbortEndsAtOnceAndTheLateAnswerIsDropped)
{
    auto transport = Install([](const WebRequestData&) { return std::optional<WebResponseData>(); });
    auto request = WebRequest::Create("http://h/", "GET");
    auto op = request->SendWebRequest();
    Step();
    // Takes effect inside the call: the checks below run before another frame is stepped, and the
    // transport has already let go of the request.
    request->Abort();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "Request aborted");
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_EQ(transport->activeCount(), 0);
    Step();
    EXPECT_TRUE(op->isDone());
    // Completing again changes nothing.
    request->Complete({200, {}, "late", ""});
    // The first completion wins, so the body of the late answer is not taken over.
    EXPECT_EQ(request->downloadText(), "");
}

TEST_F(WebRequestTest, HandlerExceptionIsATransportFailure)
{
    // The exception must not escape from the frame that runs the handler. It ends the request with
    // status 0 and its message becomes part of the error, which is why the test searches for
    // "boom" and does not compare the whole text.
    Install([](const WebRequestData&) -> std::optional<WebResponseData> { throw std::runtime_error("boom"); });
    auto request = WebRequest::Create("http://h/", "GET");
    request->SendWebRequest();
    Step();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_NE(request->error().find("boom"), std::string::npos);
}

TEST_F(WebRequestTest, ReachabilityFollowsTheApplicationUnlessSet)
{
    using Engine::NetworkReachability;
    Engine::Application::SetInternetReachable(false);
    EXPECT_EQ(Engine::Reachability::internetReachability(), NetworkReachability::NotReachable);
    Engine::Application::SetInternetReachable(true);
    EXPECT_NE(Engine::Reachability::internetReachability(), NetworkReachability::NotReachable);
    // An explicitly set value wins over the application's flag, which still says reachable here;
    // TearDown removes the override again.
    Engine::Reachability::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Engine::Reachability::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

// A one-shot HTTP server on a loopback port: records the raw request, sends a fixed answer.
class OneShotServer
{
public:
    // Binds and listens before the thread starts, so port() is valid as soon as the constructor
    // returns, and a client that connects before accept runs simply waits in the backlog.
    explicit OneShotServer(std::string answer) : answer_(std::move(answer))
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free one, which getsockname reads back below. Tests
        // running side by side thus do not compete for a fixed number.
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 1);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, because Serve uses the listening socket and the members, all of which are
        // set up by now.
        thread_ = std::thread([this] { Serve(); });
    }
    // On Linux, shutting down the listening socket wakes a blocked accept, so the join ends even
    // if no client ever connected.
    ~OneShotServer()
    {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        // received() may have joined the thread already, and joining twice would throw.
        if (thread_.joinable())
            thread_.join();
    }
    int port() const { return port_; }
    // Joins the thread before reading, so the text is complete and there is no data race with
    // Serve. Call it after a client has connected; without one it would wait in accept.
    std::string received()
    {
        if (thread_.joinable())
            thread_.join();
        return received_;
    }

private:
    void Serve()
    {
        int client = ::accept(fd_, nullptr, nullptr);
        // The way out when the destructor shuts the socket before a client has come.
        if (client < 0)
            return;
        char buf[4096];
        std::string data;
        // Read the head, then as many body bytes as Content-Length says.
        while (true) {
            // TCP may split a request at any point, so the pieces are collected and the whole text
            // is searched again after each read.
            auto n = ::recv(client, buf, sizeof buf, 0);
            // Zero means the client closed its side and a negative value is an error. What has
            // arrived so far is still recorded.
            if (n <= 0)
                break;
            data.append(buf, static_cast<std::size_t>(n));
            auto end = data.find("\r\n\r\n");
            if (end == std::string::npos)
                continue;
            std::size_t length = 0;
            auto cl = data.find("Content-Length: ");
            // The position check keeps the same words inside a body from being taken for a header.
            // 16 is the length of "Content-Length: ", and stoul stops at the line end. Without the
            // header the length stays 0.
            if (cl != std::string::npos && cl < end)
                length = std::stoul(data.substr(cl + 16));
            // The 4 covers the blank line that ends the head. For a body of "3" the length is 1,
            // so reading stops once end + 5 bytes are there.
            if (data.size() >= end + 4 + length)
                break;
        }
        received_ = data;
        ::send(client, answer_.data(), answer_.size(), 0);
        ::shutdown(client, SHUT_RDWR);
        ::close(client);
    }
    std::string answer_;
    // The listening socket, owned by this object; Serve closes the accepted one itself.
    int fd_ = -1;
    // In host byte order, ready to be put into a URL.
    int port_ = 0;
    std::thread thread_;
    // Written by the server thread and read after it has been joined.
    std::string received_;
};

TEST_F(WebRequestTest, CurlExchangeOverLoopback)
{
    WebTransport::SetCurrent(std::make_shared<Engine::CurlTransport>());
    // An error status with a body and an extra header shows that a protocol error still delivers
    // the full answer. Content-Length has to match the five bytes of "nope!".
    OneShotServer server("HTTP/1.1 409 Conflict\r\nContent-Length: 5\r\nX-Server-Time: 123\r\n"
                         "Connection: close\r\n\r\nnope!");
    auto request = WebRequest::Create("http://127.0.0.1:" + std::to_string(server.port()) + "/a/b?x=1", "PUT");
    request->SetRequestHeader("X-Id", "r-1");
    request->SetUploadData(std::string("3"));
    auto op = request->SendWebRequest();
    // Stepping alone would run through its rounds before the sockets had time to work, so each
    // round sleeps a millisecond. The bound of 2000 turns a hang into a failed assertion.
    for (int i = 0; i < 2000 && !op->isDone(); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->isDone()) << request->error();
    EXPECT_EQ(request->responseCode(), 409);
    EXPECT_EQ(request->result(), WebRequest::Result::ProtocolError);
    EXPECT_EQ(request->downloadText(), "nope!");
    EXPECT_EQ(request->GetResponseHeader("x-server-time").value_or(""), "123");
    std::string raw = server.received();
    // rfind with position 0 can match at the very start only, which makes it a prefix test of the
    // request line.
    EXPECT_EQ(raw.rfind("PUT /a/b?x=1 HTTP/1.1\r\n", 0), 0u) << raw;
    EXPECT_NE(raw.find("X-Id: r-1\r\n"), std::string::npos) << raw;
    // A plain body goes out without a content type.
    EXPECT_EQ(raw.find("Content-Type"), std::string::npos) << raw;
    EXPECT_EQ(raw.substr(raw.size() - 1), "3");
}

TEST_F(WebRequestTest, CurlEndlessAnswerFailsAtTheLargestAnswerWithItsOwnError)
{
    WebTransport::SetCurrent(std::make_shared<Engine::CurlTransport>());
    // Kept so that the old limit can be put back at the end of the test.
    const std::size_t before = WebTransport::MaxResponseBytes();
    // 64 * 1024 is 65536, the number expected in the error text below.
    WebTransport::SetMaxResponseBytes(64 * 1024);
    // A server that answers 200 and never stops sending.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener, 1);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    // Counts the body bytes the system accepted for sending, not those the client has read. Socket
    // buffers can hold far more than the limit, so the final check allows 16 MiB.
    std::atomic<std::size_t> sent{0};
    std::thread endless([listener, &sent] {
        int client = ::accept(listener, nullptr, nullptr);
        if (client < 0)
            return;
        // There is no Content-Length, so the client cannot tell the size in advance and has to
        // notice the limit while data arrives.
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n[";
        ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
        const std::string chunk(16 * 1024, ' ');
        // A ceiling of 64 MiB lets the thread end even if the client never stops reading.
        while (sent < (std::size_t{64} << 20)) {
            // Once the client drops the connection, MSG_NOSIGNAL makes send return an error;
            // without it SIGPIPE would end the whole test process.
            ssize_t n = ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        ::close(client);
    });
    auto request = WebRequest::Create("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/", "GET");
    auto op = request->SendWebRequest();
    for (int i = 0; i < 5000 && !op->isDone(); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->isDone());
    // The 200 that was received is not reported: an answer over the limit counts as a failed
    // connection, and the part already read is dropped.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(request->error(), "the answer is larger than 65536 bytes");
    EXPECT_TRUE(request->downloadText().empty());
    ::shutdown(listener, SHUT_RDWR);
    ::close(listener);
    // The thread holds a reference to sent, so it has to finish before that variable goes out of
    // scope and before the total is judged.
    endless.join();
    // The transfer stopped near the limit, not at the end of what the server would send.
    EXPECT_LT(sent.load(), std::size_t{16} << 20);
    WebTransport::SetMaxResponseBytes(before);
}

TEST_F(WebRequestTest, CurlRefusedConnectionHasNoStatusAndAnError)
{
    WebTransport::SetCurrent(std::make_shared<Engine::CurlTransport>());
    int port;
    {
        // A server is created merely to learn a port that was free a moment ago. Leaving the block
        // closes it, so nothing listens there and the connection is refused.
        OneShotServer closed("");
        port = closed.port();
    }
    auto request = WebRequest::Create("http://127.0.0.1:" + std::to_string(port) + "/", "GET");
    auto op = request->SendWebRequest();
    for (int i = 0; i < 2000 && !op->isDone(); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
    EXPECT_FALSE(request->error().empty());
}

} // namespace

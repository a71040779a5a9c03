// The thread-pool HTTP client against the local game server over a loopback socket, and its proxy look-up.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

#include "devserver/core/EmbeddedServer.h"
#include "engine/net/NetworkReachability.h"
#include "foundation/collections/Properties.h"
#include "foundation/core/JavaBridge.h"
#include "player/settings/LocalProperties.h"
#include "server/http/threaded/ThreadedHttpRequest.h"
#include "server/http/threaded/ThreadedHttpUtils.h"
#include "tests/support/HeadlessTest.h"

namespace ServerTests {
namespace {

using Engine::HttpProxy;
using Engine::HttpProxyMode;
using Engine::NetworkReachability;
using Engine::Reachability;
using Game::Settings::LocalProperties;
using Game::Utils::Http::Threaded::ThreadedHttpRequest;
using Game::Utils::Http::Threaded::ThreadedHttpUtils;

// Starts each test on the carrier network, where the proxy look-up yields None, so requests to the
// loopback servers go out directly. A test that needs a proxy switches to the local area network
// itself.
class ThreadedHttpTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Reachability::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    }
    void TearDown() override
    {
        // Reachability, local properties and the Java bridge are static, so each is put back here
        // or the next test would inherit a proxy or a bridge.
        Reachability::ClearOverride();
        LocalProperties::Clear();
        Corvane::Utils::JavaBridge::SetInstance(nullptr);
        HeadlessTest::TearDown();
    }
    // Sends and waits as a routine would, frame by frame (at most 10 s).
    static bool SendAndWait(ThreadedHttpRequest& request)
    {
        // Nothing is stepped here: the exchange has to finish on its worker while this thread
        // sleeps. False means it was still running after the last poll, so tests assert the result
        // before they read a response or an error.
        auto wait = request.Send();
        for (int i = 0; i < 10000 && wait->keepWaiting(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return !wait->keepWaiting();
    }
    static void Properties(const Game::Utils::Collections::Properties::Map& map)
    {
        LocalProperties::SetProperties(Game::Utils::Collections::Properties(map));
    }
};

TEST_F(ThreadedHttpTest, ExchangesRunOnAWorkerAndAnswerOnceDone)
{
    Devserver::ServerOptions options;
    // Port 0 leaves the choice of a free port to the system, so the address is taken from Url()
    // and parallel runs do not collide.
    Devserver::EmbeddedServer server(options, 0);
    // The body is the two bytes "{}", which the Content-Length of 2 below has to match.
    ThreadedHttpRequest request(server.Url() + "signup/guest", "POST", std::vector<std::uint8_t>{'{', '}'});
    request.SetHeader("Content-Type", "text/plain");
    request.SetHeader("Content-Type", "application/json"); // replaces the first
    request.SetHeader("Content-Length", "2");
    request.SetHeader("User-Agent", "islands-test");
    request.Timeout(5000);
    EXPECT_EQ(request.GetResponse(), nullptr) << "nothing before it is sent";
    ASSERT_TRUE(SendAndWait(request));
    auto response = request.GetResponse();
    ASSERT_NE(response, nullptr) << request.Error().value_or("");
    EXPECT_EQ(response->StatusCode(), 200) << response->ToString();
    EXPECT_FALSE(request.Error());
    EXPECT_NE(response->Text().value_or("").find("accessToken"), std::string::npos);
    EXPECT_TRUE(response->GetHeader("melko-server-time")) << "header names match in any case";
    EXPECT_EQ(request.ToString(), "POST " + server.Url() + "signup/guest");
}

TEST_F(ThreadedHttpTest, AnErrorStatusWithABodyIsAnsweredAndReported)
{
    Devserver::ServerOptions options;
    Devserver::EmbeddedServer server(options, 0);
    ThreadedHttpRequest request(server.Url() + "users/nobody/state?access_token=secret", "GET", std::nullopt);
    ASSERT_TRUE(SendAndWait(request));
    // An HTTP error status sets both a response and an error, whereas the transport failures in
    // the next test leave the response null.
    auto response = request.GetResponse();
    ASSERT_NE(response, nullptr);
    EXPECT_GE(response->StatusCode(), 400);
    ASSERT_TRUE(request.Error());
    EXPECT_NE(request.Error()->find("(ProtocolError)"), std::string::npos) << *request.Error();
}

TEST_F(ThreadedHttpTest, TransportFailuresAreValues)
{
    // A port nobody listens on: refused.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing leaves the port at 0, so bind picks a free one and getsockname reads it back.
    // Closing the socket without ever listening leaves a port number that refuses connections.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // getsockname takes the buffer size from length and writes the used size back, so it is set
    // again before the second call.
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    ::close(probe);

    ThreadedHttpRequest refused("http://127.0.0.1:" + std::to_string(port) + "/", "GET", std::nullopt);
    ASSERT_TRUE(SendAndWait(refused));
    EXPECT_EQ(refused.GetResponse(), nullptr);
    ASSERT_TRUE(refused.Error());
    EXPECT_NE(refused.Error()->find("(ConnectFailure)"), std::string::npos) << *refused.Error();
    // The failure must also reach the log as an error, not only the request's own Error().
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Threaded request failed"));

    // A server that takes the connection and never answers: the time-out ends the exchange.
    int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    // The address still holds the first port after getsockname; 0 makes bind choose a new one.
    address.sin_port = 0;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The system completes connections into the backlog without any accept call, so the client
    // connects and sends, then waits for an answer that never comes.
    ASSERT_EQ(::listen(silent, 4), 0);
    length = sizeof address;
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    ThreadedHttpRequest slow("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/", "POST",
                             std::vector<std::uint8_t>{'{', '}'});
    // Far below the limit in SendAndWait, so the request's own time-out is what ends the wait.
    slow.Timeout(200);
    ASSERT_TRUE(SendAndWait(slow));
    ::close(silent);
    EXPECT_EQ(slow.GetResponse(), nullptr);
    ASSERT_TRUE(slow.Error());
    EXPECT_NE(slow.Error()->find("(Timeout)"), std::string::npos) << *slow.Error();

    // This is the port that refused before. Getting (Exception) and not (ConnectFailure) shows
    // that the bad header stops the request before it connects.
    ThreadedHttpRequest badLength("http://127.0.0.1:" + std::to_string(port) + "/", "GET", std::nullopt);
    badLength.SetHeader("Content-Length", "many");
    ASSERT_TRUE(SendAndWait(badLength));
    ASSERT_TRUE(badLength.Error());
    EXPECT_NE(badLength.Error()->find("(Exception)"), std::string::npos) << *badLength.Error();
}

// A bridge whose virtual machine answers from a table.
class TableBridge : public Corvane::Utils::IJavaBridge
{
public:
    // False plays a thread that cannot attach to the virtual machine.
    bool AttachCurrentThread() override { return attach; }
    Corvane::Utils::JavaValue CallStatic(const std::string& className, const std::string& method,
                                         const std::vector<Corvane::Utils::JavaValue>& args) override
    {
        // The key is class and method, plus the first argument if there is one:
        // "java.lang.System.getProperty(http.proxyHost)", but "android.net.Proxy.getDefaultHost"
        // for a call without arguments. The first argument must hold a string, or std::get throws.
        std::string key = className + "." + method;
        if (!args.empty())
            key += "(" + std::get<std::string>(args[0]) + ")";
        // Tested before the table, so a failing call throws even if it has an answer.
        if (key == failing)
            throw std::runtime_error("no such method");
        auto it = answers.find(key);
        // A call missing from the table yields a default-constructed value, not an exception.
        return it == answers.end() ? Corvane::Utils::JavaValue{} : it->second;
    }
    Corvane::Utils::JavaValue CallOnInstance(const std::string&, const std::string&, const std::string&,
                                             const std::vector<Corvane::Utils::JavaValue>&) override
    {
        return {};
    }
    bool attach = true;
    std::string failing;
    std::map<std::string, Corvane::Utils::JavaValue> answers;
};

// The sources come in this order: local properties, the java.lang.System properties, then
// android.net.Proxy, and the system's own setting when none can be used. The bridge is installed
// halfway, so the first checks rest on the local properties alone.
TEST_F(ThreadedHttpTest, ProxyLookUpTakesTheFirstSourceWithAValidHost)
{
    HttpProxy proxy;
    Properties({{"proxy.host", "proxy.dev"}, {"proxy.port", "3128"}});
    EXPECT_EQ(ThreadedHttpUtils::GetSystemProxy(proxy), HttpProxyMode::None) << "no proxy over the carrier";

    Reachability::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_EQ(ThreadedHttpUtils::GetSystemProxy(proxy), HttpProxyMode::Explicit);
    EXPECT_EQ(proxy.host, "proxy.dev");
    EXPECT_EQ(proxy.port, 3128);
    EXPECT_FALSE(proxy.user);

    // The new map replaces the old one whole, so port 3128 does not carry over and the look-up
    // falls back to 80.
    Properties({{"proxy.host", "10.0.0.2"}, {"proxy.user", "dev"}});
    ASSERT_EQ(ThreadedHttpUtils::GetSystemProxy(proxy), HttpProxyMode::Explicit);
    EXPECT_EQ(proxy.port, 80) << "the default port";
    EXPECT_EQ(proxy.user, "dev");
    EXPECT_EQ(proxy.password, "") << "an absent password is empty";

    // Not a host: the Java sources in order, a failing one passing to the next.
    auto bridge = std::make_shared<TableBridge>();
    Corvane::Utils::JavaBridge::SetInstance(bridge);
    Properties({{"proxy.host", "not a host"}});
    bridge->failing = "java.lang.System.getProperty(http.proxyHost)";
    bridge->answers["android.net.Proxy.getDefaultHost"] = std::string("gateway.lan");
    // An integer here, while the system property below gives its port as text; the look-up has to
    // take both forms.
    bridge->answers["android.net.Proxy.getDefaultPort"] = 8080;
    ASSERT_EQ(ThreadedHttpUtils::GetSystemProxy(proxy), HttpProxyMode::Explicit);
    EXPECT_EQ(proxy.host, "gateway.lan");
    EXPECT_EQ(proxy.port, 8080);

    // The system property now answers with host "sys.lan", but its port "x" rules out the whole
    // source. The host is not paired with a port from elsewhere, so the result stays gateway.lan
    // with 8080.
    bridge->failing.clear();
    bridge->answers["java.lang.System.getProperty(http.proxyHost)"] = std::string("sys.lan");
    bridge->answers["java.lang.System.getProperty(http.proxyPort)"] = std::string("x");
    ASSERT_EQ(ThreadedHttpUtils::GetSystemProxy(proxy), HttpProxyMode::Explicit);
    EXPECT_EQ(proxy.host, "gateway.lan") << "a port that is no integer passes to the next source";

    // The local host is still "not a host", so the look-up goes on to the bridge and stops there,
    // although the table could answer.
    bridge->attach = false;
    EXPECT_EQ(ThreadedHttpUtils::GetSystemProxy(proxy), HttpProxyMode::System) << "no thread attached: the system's";
    LocalProperties::Clear();
    EXPECT_EQ(ThreadedHttpUtils::GetSystemProxy(proxy), HttpProxyMode::System);
}

TEST_F(ThreadedHttpTest, TheProxyPasswordIsNeverLogged)
{
    // Over the carrier that SetUp chose, the look-up would yield None and the proxy would never be
    // used.
    Reachability::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Properties({{"proxy.host", "127.0.0.1"},
                {"proxy.port", "9"},
                {"proxy.user", "dev"},
                {"proxy.password", "hunter2-secret"}});
    // Names under .invalid never resolve, so the request cannot reach a real host. The token in
    // the query is the second secret the log must not show.
    ThreadedHttpRequest request("http://example.invalid/users?access_token=tok", "GET", std::nullopt);
    ASSERT_TRUE(SendAndWait(request));
    EXPECT_EQ(request.ProxyMode(), HttpProxyMode::Explicit);
    // The request still holds the password, so its absence from the log comes from the logging and
    // not from a look-up that lost it.
    EXPECT_EQ(request.Proxy().password, "hunter2-secret");
    EXPECT_TRUE(request.Error());
    EXPECT_TRUE(log().Contains("through proxy 127.0.0.1:9 (user dev)")) << Engine::Testing::Dump(log());
    // Counts over the whole log, so a leak in any line fails, not just in the one that names the
    // proxy.
    EXPECT_EQ(log().CountContaining("hunter2-secret"), 0) << Engine::Testing::Dump(log());
    EXPECT_EQ(log().CountContaining("access_token=tok"), 0) << Engine::Testing::Dump(log());
}

TEST(ThreadedHttpUtilsTest, ValidHosts)
{
    // Covers a single label, a dotted name, IPv4, an inner hyphen, and IPv6 with and without
    // brackets.
    for (const char* good : {"localhost", "proxy.example.com", "10.0.0.1", "a-b.c", "::1", "[fe80::1]"})
        EXPECT_TRUE(ThreadedHttpUtils::IsValidHost(good)) << good;
    // Refused are an empty text, spaces, a leading hyphen, an empty label, an underscore, empty
    // brackets and a slash.
    for (const char* bad : {"", "not a host", "-a.b", "a..b", "a_b", "[]", "x/y"})
        EXPECT_FALSE(ThreadedHttpUtils::IsValidHost(bad)) << bad;
}

} // namespace
} // namespace ServerTests

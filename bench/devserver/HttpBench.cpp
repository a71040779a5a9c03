// The local server over loopback beside a cpp-httplib hello-world server on the same machine, both keeping a
// connection open for 1,000 requests: each of 8 client threads keeps one connection and sends one request after
// another. The state is read by 8 connections of one player and of 8 players; the writes are a player's commands
// (a preference set, a stage completed), each under a request id of its own. Reported per benchmark: requests
// per second (items_per_second), the clients' mean p99 latency and their mean slowest request in ms.
//
//   devserver_http_bench [benchmark flags]
//   devserver_http_bench --serve    starts both servers and signs up 8 players for an outside load generator:
//                                   prints "hello URL" and "player URL-PREFIX QUERY" lines, then serves until its
//                                   standard input closes.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devserver/core/EmbeddedServer.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kClients = 8;
// As the local server's listener keeps them.
constexpr size_t kKeepAliveRequests = 1000;

std::string g_helloUrl;
std::string g_serverUrl;

size_t Collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// One keep-alive connection.
class Connection
{
public:
    Connection() : curl_(curl_easy_init()) {}
    ~Connection() { curl_easy_cleanup(curl_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The status, or 0 on a transport error; the body in text.
    long Send(const char* method, const std::string& url, const std::string& body, const std::string& requestId,
              std::string& text)
    {
        text.clear();
        curl_slist* headers = nullptr;
        std::string idHeader = "Melko-Request-Id: " + requestId;
        if (!requestId.empty())
            headers = curl_slist_append(headers, idHeader.c_str());
        headers = curl_slist_append(headers, "Content-Type: application/json");
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, method);
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
        bool get = std::string(method) == "GET";
        curl_easy_setopt(curl_, CURLOPT_HTTPGET, get ? 1L : 0L);
        if (!get) {
            curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.c_str());
            curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, (long)body.size());
        }
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &text);
        CURLcode code = curl_easy_perform(curl_);
        curl_slist_free_all(headers);
        long status = 0;
        if (code == CURLE_OK)
            curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

private:
    CURL* curl_;
};

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    size_t index = std::min(values.size() - 1, (size_t)(p * (double)values.size()));
    std::nth_element(values.begin(), values.begin() + (long)index, values.end());
    return values[index];
}

// Runs the request the step makes until the benchmark stops; failures end the benchmark.
template <typename Step> void Drive(benchmark::State& state, Step step)
{
    Connection connection;
    std::vector<double> latencies;
    latencies.reserve(1 << 16);
    std::string text;
    for (auto _ : state) {
        auto start = Clock::now();
        long status = step(connection, text);
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (status / 100 != 2) {
            state.SkipWithError(("status " + std::to_string(status)).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["p99_ms"] = benchmark::Counter(Percentile(latencies, 0.99), benchmark::Counter::kAvgThreads);
    double slowest = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
    state.counters["max_ms"] = benchmark::Counter(slowest, benchmark::Counter::kAvgThreads);
}

struct Player
{
    std::string path; // users/{id}/
    std::string query;
};

// On a connection of its own, closed at once: each client thread signs up, and a connection left open would hold
// one of the server's worker threads until its keep-alive timeout (seconds), stalling another client meanwhile.
Player SignUp()
{
    Connection connection;
    std::string text;
    connection.Send("POST", g_serverUrl + "signup/guest", "{}", "", text);
    json answer = json::parse(text, nullptr, false);
    if (!answer.is_object() || !answer.contains("id"))
        return {};
    return {"users/" + answer["id"].get<std::string>() + "/",
            "?access_token=" + answer["accessToken"].get<std::string>() + "&language=en"};
}

Player g_onePlayer;

void BM_HelloWorld(benchmark::State& state)
{
    Drive(state, [](Connection& c, std::string& text) { return c.Send("GET", g_helloUrl, "", "", text); });
}

void GetState(benchmark::State& state, const Player& player)
{
    std::string url = g_serverUrl + player.path + "state" + player.query;
    Drive(state, [&](Connection& c, std::string& text) { return c.Send("GET", url, "", "", text); });
}

// Every connection reads the state of one player.
void BM_GetStateOnePlayer(benchmark::State& state)
{
    GetState(state, g_onePlayer);
}

// Each connection reads the state of a player of its own.
void BM_GetStateEightPlayers(benchmark::State& state)
{
    GetState(state, SignUp());
}

// A player's command on a connection of its own: read, changed, stored with its answer for a repeat.
void Command(benchmark::State& state, const std::string& path, const std::string& body)
{
    Player player = SignUp();
    std::string url = g_serverUrl + player.path + path + player.query;
    int64_t sequence = 0;
    std::string prefix = player.path + "-";
    Drive(state, [&](Connection& c, std::string& text) {
        return c.Send("PUT", url, body, prefix + std::to_string(++sequence), text);
    });
}

void BM_SetPreference(benchmark::State& state)
{
    Command(state, "preferences/music", "1");
}

// The first stage is open from the start; completed again it gives nothing more, but it is stored all the same.
void BM_CompleteStage(benchmark::State& state)
{
    Command(state, "stages/island1-stage1/complete", "{}");
}

void StartHello(httplib::Server& hello, std::thread& thread)
{
    // As the local server's listener does; without it every answer waits for a delayed ACK.
    hello.set_tcp_nodelay(true);
    hello.set_keep_alive_max_count(kKeepAliveRequests);
    hello.Get("/hi",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("Hello World!", "text/plain"); });
    int helloPort = hello.bind_to_any_port("127.0.0.1");
    thread = std::thread([&hello] { hello.listen_after_bind(); });
    while (!hello.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    g_helloUrl = "http://127.0.0.1:" + std::to_string(helloPort) + "/hi";
}

} // namespace

int main(int argc, char** argv)
{
    const bool serve = argc > 1 && std::string(argv[1]) == "--serve";
    if (!serve)
        benchmark::Initialize(&argc, argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);

    // The anchor: cpp-httplib's hello world.
    httplib::Server hello;
    std::thread helloThread;
    StartHello(hello, helloThread);

    auto folder = std::filesystem::temp_directory_path() / ("devserver-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        Devserver::ServerOptions options;
        options.testMode = true;
        options.databasePath = (folder / "bench.db").string();
        Devserver::EmbeddedServer server(options);
        g_serverUrl = server.Url();
        if (serve) {
            std::cout << "hello " << g_helloUrl << "\n";
            for (int i = 0; i < kClients; ++i) {
                Player player = SignUp();
                std::cout << "player " << g_serverUrl << player.path << " " << player.query << "\n";
            }
            std::cout.flush();
            std::string line;
            while (std::getline(std::cin, line)) {
            }
        } else {
            g_onePlayer = SignUp();
            for (auto* bench : {benchmark::RegisterBenchmark("Http/HelloWorld", BM_HelloWorld),
                                benchmark::RegisterBenchmark("Http/GetStateOnePlayer", BM_GetStateOnePlayer),
                                benchmark::RegisterBenchmark("Http/GetStateEightPlayers", BM_GetStateEightPlayers),
                                benchmark::RegisterBenchmark("Http/SetPreference", BM_SetPreference),
                                benchmark::RegisterBenchmark("Http/CompleteStage", BM_CompleteStage)})
                bench->Threads(kClients)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }
    hello.stop();
    helloThread.join();
    std::filesystem::remove_all(folder);
    curl_global_cleanup();
    return 0;
}

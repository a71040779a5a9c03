// Load test of the local game server over loopback: several clients sign up, then read their state and buy
// coin packs in a loop; every answer is checked, each state read must match the balances the answers granted,
// and at the end the server's purchase count must match the claims it granted. Some claims are sent twice
// under one request id; the repeat must get the first answer and change nothing (no doubled write).
//
//   devserver_loadtest [--url http://127.0.0.1:PORT/] [--clients 8] [--seconds 10] [benchmark flags]
//
// Without --url it starts an embedded server in test mode. The server must run in test mode (it funds gems
// through the cheat endpoint).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/core/EmbeddedServer.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Empty until main has read the arguments; by the time the client threads start it holds the
// server's base address with a slash at the end, and from then on it is only read.
std::string g_url;
int g_clients = 8;
double g_seconds = 10;

// Guards g_latenciesMs and g_errors, which the client threads append to. The counters below are
// atomic and need no lock; main reads the vectors without it once the benchmark threads are done.
std::mutex g_mutex;
std::vector<double> g_latenciesMs;
std::vector<std::string> g_errors;
std::atomic<int64_t> g_requests{0};
// Counts failed checks rather than single writes: one for each state read whose balances differ,
// and one more if the final purchase count differs.
std::atomic<int64_t> g_lostWrites{0};
std::atomic<int64_t> g_doubledWrites{0};
double g_elapsed = 0;

// libcurl may call this several times for one answer, so it appends. Returning fewer bytes than
// were given would make libcurl abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// One simulated player with a curl handle of its own, which keeps its connection open between
// requests. Each benchmark thread makes its own client, so neither the handle nor the sequence
// number needs a lock.
class Client
{
public:
    Client() : curl_(curl_easy_init()) {}
    ~Client() { curl_easy_cleanup(curl_); }

    // Sends one request; false (and an error noted) unless the answer is 2xx JSON.
    // With repeat set, the request goes out again under the previous request id, as a client's retry does.
    bool Send(const std::string& method, const std::string& path, const std::string& body, json& out,
              bool repeat = false)
    {
        std::string url = g_url + path;
        std::string text;
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        // Only a new request moves the number on. If a claim went out as USER-7, a repeat goes out
        // as USER-7 too, so a repeat must directly follow the request it repeats, with no other
        // Send between them.
        if (!repeat)
            ++sequence_;
        std::string requestId = "Melko-Request-Id: " + userId + "-" + std::to_string(sequence_);
        headers = curl_slist_append(headers, requestId.c_str());
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, method.c_str());
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
        // Options stay on the handle from one request to the next. Setting HTTPGET turns a handle
        // that last sent a body back to a plain GET; the custom method alone would only change the
        // verb.
        curl_easy_setopt(curl_, CURLOPT_HTTPGET, method == "GET" ? 1L : 0L);
        if (method != "GET") {
            // libcurl keeps this pointer without copying the bytes, so body has to outlive the
            // perform call below.
            curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.c_str());
            curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, (long)body.size());
        }
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &text);
        // A server that stops answering becomes a noted error after 10 seconds instead of a hung
        // client.
        curl_easy_setopt(curl_, CURLOPT_TIMEOUT, 10L);
        auto start = Clock::now();
        CURLcode code = curl_easy_perform(curl_);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // The list may be freed only after the transfer, since libcurl reads it without copying.
        // The next Send sets a new one before the handle is used again.
        curl_slist_free_all(headers);
        // Failed requests are recorded too, so a timeout shows up in the percentiles.
        latencies.push_back(ms);
        ++g_requests;
        long status = 0;
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
        if (code != CURLE_OK || status / 100 != 2) {
            // The path is cut at the question mark to keep the access token out of the error text.
            Error(method + " " + path.substr(0, path.find('?')) + ": " +
                  (code != CURLE_OK ? curl_easy_strerror(code) : "status " + std::to_string(status)));
            return false;
        }
        // With exceptions turned off, a body that doesn't parse gives a discarded value, tested
        // next.
        out = json::parse(text, nullptr, false);
        if (out.is_discarded()) {
            Error(method + " " + path.substr(0, path.find('?')) + ": not JSON");
            return false;
        }
        return true;
    }

    void Error(const std::string& what)
    {
        std::lock_guard lock(g_mutex);
        // The list stops at 20 entries. The 21st error overwrites the last one with the marker,
        // leaving 19 real messages, and the error count printed at the end stays at 20.
        if (g_errors.size() < 20)
            g_errors.push_back(what);
        else
            g_errors.back() = "... and more";
    }

    // Returns -1 for a currency that isn't listed, which keeps it apart from a balance of 0.
    static int64_t Fund(const json& state, const char* currency)
    {
        for (const json& fund : state["vault"]["funds"])
            if (fund["currency"] == currency)
                return fund["quantity"];
        return -1;
    }

    // Adds up every effect with this id: quantities of 10 and 5 give 15. An answer without effects
    // gives 0, so the caller's balance stays as it was.
    static int64_t Effect(const json& answer, const char* id)
    {
        int64_t total = 0;
        for (const json& effect : answer.value("effects", json::array()))
            if (effect["id"] == id)
                total += effect["properties"]["quantity"].get<int64_t>();
        return total;
    }

    std::string UserPath(const std::string& rest) const
    {
        return "users/" + userId + "/" + rest + "?access_token=" + token + "&language=en";
    }

    std::string userId;
    std::string token;
    std::vector<double> latencies;

private:
    CURL* curl_;
    int64_t sequence_ = 0;
};

// Keeps its own ledger of what the player should have, built only from the effects in successful
// answers, and compares it with the server's state after each round of funding and buying.
void PlayerLoop(benchmark::State& state)
{
    Client client;
    json answer;
    if (!client.Send("POST", "signup/guest", "{}", answer)) {
        state.SkipWithError("sign-up failed");
        return;
    }
    client.userId = answer["id"];
    client.token = answer["accessToken"];
    if (!client.Send("GET", client.UserPath("state"), "", answer)) {
        state.SkipWithError("state failed");
        return;
    }
    // The ledger starts from the balances the server reports, so whatever a new guest is given
    // needs no constant here.
    int64_t coins = Client::Fund(answer, "COIN"), gems = Client::Fund(answer, "GEM");
    int64_t purchase = 0, granted = 0;
    auto deadline = Clock::now() + std::chrono::duration<double>(g_seconds);

    for (auto _ : state) {
        // The benchmark is registered with one iteration, so the outer loop runs once and this one
        // repeats the rounds until the deadline.
        while (Clock::now() < deadline) {
            const std::string funds = R"({"funds":[{"type":"gems","quantity":"10"}]})";
            if (client.Send("POST", client.UserPath("cheats/addFunds"), funds, answer))
                gems += Client::Effect(answer, "INCREMENT_GEMS");
            // The purchase number grows with every attempt, even a refused one, so a transaction
            // id isn't used twice by a player; granted counts only the claims that succeeded.
            json receipt = {{"transactionId", "T-" + client.userId + "-" + std::to_string(++purchase)},
                            {"purchaseTime", "0"}};
            // The receipt is dumped to text first, so the claim carries it as a JSON string and
            // not as a nested object.
            json claim = {{"productId", "coins_small"}, {"data", receipt.dump()}};
            if (client.Send("POST", client.UserPath("shop/tessary/reclaim"), claim.dump(), answer)) {
                gems -= Client::Effect(answer, "DECREMENT_GEMS");
                coins += Client::Effect(answer, "INCREMENT_COINS");
                ++granted;
                // Now and then a retry of the same claim: it must replay the answer and grant nothing more.
                json again;
                // Every tenth purchase is repeated. The order of the conditions matters: the
                // repeat is sent only when due, and compared only if it succeeded. It is read into
                // a separate value so that the first answer is still there to compare with.
                if (purchase % 10 == 0 &&
                    client.Send("POST", client.UserPath("shop/tessary/reclaim"), claim.dump(), again, true) &&
                    again != answer) {
                    ++g_doubledWrites;
                    client.Error("a repeated claim was not answered as the first");
                }
            }
            if (client.Send("GET", client.UserPath("state"), "", answer)) {
                if (Client::Fund(answer, "COIN") != coins || Client::Fund(answer, "GEM") != gems) {
                    ++g_lostWrites;
                    client.Error("state disagrees with the granted effects");
                    // Taking over the server's balances makes one difference count once; otherwise
                    // each later round would report it again.
                    coins = Client::Fund(answer, "COIN");
                    gems = Client::Fund(answer, "GEM");
                }
            }
        }
    }
    // Every granted claim must have been counted by the server as well.
    if (client.Send("GET", client.UserPath("state"), "", answer) &&
        answer["stats"].value("purchasesCount", int64_t{-1}) != granted) {
        // A missing count reads as -1, which granted can't equal, so it is reported as well.
        ++g_lostWrites;
        client.Error("the purchase count disagrees with the granted claims");
    }
    // Latencies are merged once at the end, so the clients don't wait for each other while
    // measuring. Error takes the same non-recursive mutex, so it must not be called after this
    // line.
    std::lock_guard lock(g_mutex);
    g_latenciesMs.insert(g_latenciesMs.end(), client.latencies.begin(), client.latencies.end());
}

// Reorders the caller's vector, which does no harm to a second call. The index is capped at the
// last element: for 200 values, 0.50 picks index 100, and a p of 1 would pick 199 instead of
// running past the end.
double Percentile(std::vector<double>& values, double p)
{
    if (values.empty())
        return 0;
    size_t index = std::min(values.size() - 1, (size_t)(p * (double)values.size()));
    std::nth_element(values.begin(), values.begin() + (long)index, values.end());
    return values[index];
}

} // namespace

int main(int argc, char** argv)
{
    // Arguments not recognised here are passed on to the benchmark library, as is an option of
    // ours that comes last without its value.
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--url" && i + 1 < argc)
            g_url = argv[++i];
        else if (arg == "--clients" && i + 1 < argc)
            g_clients = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--seconds" && i + 1 < argc)
            g_seconds = std::max(0.1, std::atof(argv[++i]));
        else
            rest.push_back(argv[i]);
    }
    int restCount = (int)rest.size();
    benchmark::Initialize(&restCount, rest.data());

    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::unique_ptr<Devserver::EmbeddedServer> embedded;
    if (g_url.empty()) {
        Devserver::ServerOptions options;
        options.testMode = true;
        embedded = std::make_unique<Devserver::EmbeddedServer>(options);
        g_url = embedded->Url();
    }
    // back() needs a non-empty string, which the block above ensures. Paths are appended without a
    // leading slash, so the address has to end in one.
    if (g_url.back() != '/')
        g_url += '/';

    // Registered at run time because the number of threads comes from the command line.
    benchmark::RegisterBenchmark("DevserverLoad/PlayerLoop", PlayerLoop)
        ->Threads(g_clients)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kSecond);
    // The elapsed time includes the sign-ups and final checks, whose requests are counted too.
    auto start = Clock::now();
    benchmark::RunSpecifiedBenchmarks();
    g_elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::Shutdown();

    std::printf("clients %d, %.1f s: %lld requests, %.0f requests/s, p50 %.2f ms, p99 %.2f ms, %zu errors, "
                "%lld lost writes, %lld doubled writes\n",
                g_clients, g_elapsed, (long long)g_requests.load(), (double)g_requests.load() / g_elapsed,
                Percentile(g_latenciesMs, 0.50), Percentile(g_latenciesMs, 0.99), g_errors.size(),
                (long long)g_lostWrites.load(), (long long)g_doubledWrites.load());
    for (const std::string& error : g_errors)
        std::printf("  error: %s\n", error.c_str());
    embedded.reset();
    curl_global_cleanup();
    // At least one request is required, so a run in which a filter selected no benchmark doesn't
    // pass as a success.
    return g_errors.empty() && g_lostWrites == 0 && g_doubledWrites == 0 && g_requests > 0 ? 0 : 1;
}

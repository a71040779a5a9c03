// The server core in process, without sockets: a state read and a command.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/core/Server.h"

namespace {

using nlohmann::json;

// A server with one guest signed up, ready for requests as that player. The sign-up runs in the
// constructor, so a benchmark that builds a Session before its loop doesn't time it.
struct Session
{
    explicit Session(std::string db = ":memory:") : server(Options(std::move(db)))
    {
        json credentials =
            json::parse(server.Handle(Devserver::Request::FromTarget("POST", "/signup/guest", {}, "{}"), now).body);
        // The two strings wrap a route: user + "state" + query gives
        // /users/ID/state?access_token=TOKEN&language=en.
        query = "?access_token=" + credentials["accessToken"].get<std::string>() + "&language=en";
        user = "/users/" + credentials["id"].get<std::string>() + "/";
    }
    // Static because it runs in the initializer of server, before the rest of the session exists.
    static Devserver::ServerOptions Options(std::string db)
    {
        Devserver::ServerOptions options;
        options.databasePath = std::move(db);
        options.testMode = true;
        options.seed = 1;
        return options;
    }
    Devserver::Server server;
    // Handed to Handle with each request, so the server is told the same time throughout a run.
    int64_t now = 1709294400000;
    std::string user, query;
};

void BM_GetState(benchmark::State& state)
{
    Session session;
    for (auto _ : state) {
        auto response = session.server.Handle(
            Devserver::Request::FromTarget("GET", session.user + "state" + session.query), session.now);
        benchmark::DoNotOptimize(response);
    }
}
BENCHMARK(BM_GetState);

void BM_SetPreference(benchmark::State& state)
{
    // The process id in the name keeps two runs at the same time from sharing a database file.
    std::string db = state.range(0) ? "/tmp/devserver-core-bench-" + std::to_string(::getpid()) + ".db" : ":memory:";
    auto removeFiles = [&] {
        // The empty suffix is the database itself, the others are the files SQLite keeps beside it
        // in write-ahead mode. Results are ignored, as a file may not exist.
        for (const char* suffix : {"", "-wal", "-shm"})
            std::remove((db + suffix).c_str());
    };
    if (state.range(0))
        removeFiles();
    {
        // The session lives in a block of its own, so the server is destroyed before the files are
        // removed below.
        Session session(db);
        int64_t sequence = 0;
        for (auto _ : state) {
            // Id and body both change on each pass (r-1 with body 1, r-2 with body 2), so no
            // request is a repeat of an earlier one and each sets a new value.
            Devserver::Headers headers = {{"Melko-Request-Id", "r-" + std::to_string(++sequence)}};
            auto response = session.server.Handle(
                Devserver::Request::FromTarget("PUT", session.user + "preferences/taskTrigger-intro" + session.query,
                                               headers, std::to_string(sequence)),
                session.now);
            benchmark::DoNotOptimize(response);
        }
    }
    if (state.range(0))
        removeFiles();
}
// 0: in memory; 1: a database file (write-ahead log).
BENCHMARK(BM_SetPreference)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();

// Requests from several threads at once are each handled whole.
#include "ServerFixture.h"

#include <atomic>
#include <filesystem>
#include <thread>

#include <unistd.h>

namespace DevserverTests {
namespace {

// In memory the players take one connection in turn; with a file each worker has its own.
class Concurrency : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("devserver-concurrency-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Database() const { return GetParam() ? (folder / "players.db").string() : ":memory:"; }
    std::filesystem::path folder;
};

TEST_P(Concurrency, ParallelPlayersLoseNoWrite)
{
    Devserver::Server server(Options(true, Database()));
    int64_t now = kStart;
    constexpr int kPlayers = 4, kRounds = 25;
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < kPlayers; ++i) {
        players.push_back(std::make_unique<Player>(server, now));
        players.back()->SignUp();
    }
    // Every thread also writes to the first player, so that they contend for the same row.
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int i = 0; i < kPlayers; ++i) {
        threads.emplace_back([&, i] {
            Player& player = *players[i];
            for (int round = 0; round < kRounds; ++round) {
                json funds = {{"funds", json::array({{{"type", "coins"}, {"quantity", "3"}}})}};
                if (player.Call("POST", "cheats/addFunds", funds.dump()).status != 200)
                    ++failures;
                // Refusals among the writes: each is undone alone, the others in its batch are kept.
                if (player.Call("PUT", "stages/nowhere/activate").status != 404)
                    ++failures;
                Player shared(server, now);
                shared.userId = players[0]->userId;
                shared.token = players[0]->token;
                std::string key = "p" + std::to_string(i) + "-" + std::to_string(round);
                if (shared.CallAs("PUT", "preferences/" + key, key, now, "x").status != 200)
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    for (int i = 0; i < kPlayers; ++i)
        EXPECT_EQ(players[i]->Coins(), 300 + 3 * kRounds) << i;
    EXPECT_EQ(players[0]->State()["preferences"].size(), size_t(kPlayers * kRounds));
}

// Reads of one player run beside its commands. Each read here moves the player to another login day (the zone
// flips by a day), so it stores the player too; it must never put back a player older than a command's.
TEST_P(Concurrency, ReadsThatStoreThePlayerKeepItsCommands)
{
    Devserver::Server server(Options(true, Database()));
    int64_t now = kStart;
    Player player(server, now);
    player.SignUp();
    constexpr int kReaders = 3, kRounds = 30;
    std::atomic<int> failures{0};
    std::atomic<int> logins{0};
    std::vector<std::thread> threads;
    // A client of its own per thread, on the same player.
    auto client = [&] {
        auto own = std::make_unique<Player>(server, now);
        own->userId = player.userId;
        own->token = player.token;
        return own;
    };
    threads.emplace_back([&, buyer = client()] {
        for (int round = 0; round < kRounds; ++round) {
            json funds = {{"funds", json::array({{{"type", "coins"}, {"quantity", "3"}}})}};
            if (buyer->CallAs("POST", "cheats/addFunds", "funds-" + std::to_string(round), now, funds.dump()).status !=
                200)
                ++failures;
        }
    });
    for (int i = 0; i < kReaders; ++i) {
        threads.emplace_back([&, i, reader = client()] {
            for (int round = 0; round < kRounds; ++round) {
                Devserver::Headers zone{{"Melko-Client-Zone", (round + i) % 2 ? "12" : "-12"}};
                auto answer = reader->Call("GET", "state", "", zone);
                if (answer.status != 200)
                    ++failures;
                else
                    ++logins;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(logins, kReaders * kRounds);
    EXPECT_EQ(player.Coins(), 300 + 3 * kRounds);
}

INSTANTIATE_TEST_SUITE_P(Stores, Concurrency, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

} // namespace
} // namespace DevserverTests

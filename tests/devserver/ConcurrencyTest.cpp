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

// Several clients of one player at once: every command reads what the one before it stored, so none is lost; a
// refusal among them keeps the others, and every answer replays as given.
TEST_P(Concurrency, CommandsOfOnePlayerAtOnceEachBuildOnTheOneBefore)
{
    Devserver::Server server(Options(true, Database()));
    int64_t now = kStart;
    Player player(server, now);
    player.SignUp();
    constexpr int kClients = 6, kRounds = 20;
    const json funds = {{"funds", json::array({{{"type", "coins"}, {"quantity", "3"}}})}};
    std::atomic<int> failures{0};
    std::vector<std::vector<Devserver::Response>> answers(kClients);
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back([&, i] {
            Player own(server, now);
            own.userId = player.userId;
            own.token = player.token;
            for (int round = 0; round < kRounds; ++round) {
                std::string id = std::to_string(i) + "-" + std::to_string(round);
                auto paid = own.CallAs("POST", "cheats/addFunds", "funds-" + id, now, funds.dump());
                auto refused = own.CallAs("PUT", "stages/nowhere/activate", "refused-" + id, now);
                auto kept = own.CallAs("PUT", "preferences/k" + id, "pref-" + id, now, id);
                if (paid.status != 200 || refused.status != 404 || kept.status != 200)
                    ++failures;
                answers[i].push_back(paid);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    const int64_t coins = 300 + 3 * kClients * kRounds;
    EXPECT_EQ(player.Coins(), coins);
    EXPECT_EQ(player.State()["preferences"].size(), size_t(kClients * kRounds));

    // Repeats answer what was stored and change nothing.
    for (int i = 0; i < kClients; ++i) {
        std::string id = std::to_string(i) + "-" + std::to_string(kRounds - 1);
        auto paid = player.CallAs("POST", "cheats/addFunds", "funds-" + id, now, funds.dump());
        EXPECT_EQ(paid.status, 200);
        EXPECT_EQ(paid.body, answers[i].back().body);
        EXPECT_EQ(player.CallAs("PUT", "stages/nowhere/activate", "refused-" + id, now).status, 404);
    }
    EXPECT_EQ(player.Coins(), coins);
}

// What must hold across players is checked in the write: a transaction or a social account raced for by several
// players goes to one of them, and the others' commands beside it still land.
TEST_P(Concurrency, ARacedClaimOrSocialLinkGoesToOnePlayer)
{
    Devserver::Server server(Options(true, Database()));
    int64_t now = kStart;
    constexpr int kPlayers = 6;
    std::vector<std::unique_ptr<Player>> players;
    std::vector<int64_t> gems;
    for (int i = 0; i < kPlayers; ++i) {
        players.push_back(std::make_unique<Player>(server, now));
        players.back()->SignUp();
        gems.push_back(players.back()->Gems());
    }
    const std::string claim = R"({"productId":"gems_small","data":{"json":"{}","signature":"TEST-1"}})";
    const std::string link = R"({"network":"PLAY_GAMES","socialId":"raced","payload":"t"})";
    std::vector<int> claimed(kPlayers), linked(kPlayers), other(kPlayers);
    std::vector<std::thread> threads;
    for (int i = 0; i < kPlayers; ++i) {
        threads.emplace_back([&, i] {
            Player& player = *players[i];
            std::string id = std::to_string(i);
            // The transaction is what comes before the request id's last dash: the same for every player.
            claimed[i] = player.CallAs("POST", "shop/android/reclaim", "GPA.raced-" + id, now, claim).status;
            linked[i] = player.CallAs("PUT", "social/link", "link-" + id, now, link).status;
            other[i] = player.CallAs("PUT", "preferences/mine", "pref-" + id, now, id).status;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    int claims = 0, links = 0;
    for (int i = 0; i < kPlayers; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(claimed[i] == 200 || claimed[i] == 409) << claimed[i];
        EXPECT_TRUE(linked[i] == 200 || linked[i] == 409) << linked[i];
        EXPECT_EQ(other[i], 200);
        EXPECT_EQ(players[i]->Gems() > gems[i], claimed[i] == 200);
        claims += claimed[i] == 200;
        links += linked[i] == 200;
        EXPECT_EQ(players[i]->State()["preferences"]["mine"], std::to_string(i));
    }
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(links, 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, Concurrency, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

} // namespace
} // namespace DevserverTests

// Players survive a restart of the server on a file database.
#include "ServerFixture.h"

#include "devserver/core/EmbeddedServer.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace DevserverTests {
namespace {

namespace fs = std::filesystem;

class Persistence : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("devserver-db-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(::getpid()));
        fs::create_directories(folder);
        db = (folder / "players.db").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string ReadAll(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The size of the write-ahead log's file (0 when there is none).
    uintmax_t WalSize() const
    {
        std::error_code error;
        uintmax_t size = fs::file_size(db + "-wal", error);
        return error ? 0 : size;
    }
    // What the log's file is cut back to with walResetFrames 64: twice that many frames of a 4 KB page.
    static constexpr uintmax_t kCutBackLimit = 32 + 2 * 64 * (4096 + 24);

    fs::path folder;
    std::string db;
    int64_t now = kStart;
};

TEST_F(Persistence, PlayerSurvivesARestart)
{
    std::string userId, token;
    json before;
    {
        Devserver::Server server(Options(true, db));
        Player player(server, now);
        player.SignUp();
        ASSERT_EQ(player.Call("PUT", "spots/island1-spot1/activate").status, 200);
        ASSERT_EQ(player.Call("PUT", "stages/island1-stage1/complete").status, 200);
        ASSERT_EQ(player.CallAs("PUT", "capsules/c1/activate", "r-1", now).status, 200);
        ASSERT_EQ(player.Call("PUT", "preferences/taskTrigger-intro", "2").status, 200);
        ASSERT_EQ(player.Call("POST", "shop/tessary/reclaim", CoinClaim("coins_small", "T-x-1")).status, 200);
        before = player.State();
        userId = player.userId;
        token = player.token;
    }
    Devserver::Server server(Options(true, db));
    Player player(server, now);
    player.userId = userId;
    player.token = token;
    json after = player.State();
    EXPECT_EQ(after["world"], before["world"]);
    EXPECT_EQ(after["vault"], before["vault"]);
    EXPECT_EQ(after["capsuleHolder"], before["capsuleHolder"]);
    EXPECT_EQ(after["preferences"], before["preferences"]);
    EXPECT_EQ(after["challenge"], before["challenge"]);
    EXPECT_EQ(after["stats"], before["stats"]);

    // Replies and claims are kept too.
    Devserver::Response replay = player.CallAs("PUT", "capsules/c1/activate", "r-1", now);
    EXPECT_EQ(replay.status, 200) << "replayed, not refused as already opening";
    Devserver::Response claim = player.Call("POST", "shop/tessary/reclaim", CoinClaim("coins_small", "T-x-1"));
    EXPECT_EQ(Body(claim), json::object());
    EXPECT_EQ(player.State()["vault"], before["vault"]);
}

TEST_F(Persistence, TokensAreNotStoredInTheClear)
{
    std::string token;
    {
        Devserver::Server server(Options(false, db));
        Player player(server, now);
        player.SignUp();
        token = player.token;
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find(token), std::string::npos) << entry.path();
    }
}

TEST_F(Persistence, UnreadableStoredPlayerIsNotOverwritten)
{
    Devserver::Server server(Options(false, db));
    Player player(server, now);
    player.SignUp();
    ASSERT_EQ(player.Call("GET", "state").status, 200);

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE users SET state = '{broken'", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(player.Call("GET", "state").status, 500);
    EXPECT_EQ(player.Call("PUT", "spots/island1-spot1/activate").status, 500);
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT state FROM users", -1, &read, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)), "{broken");
    sqlite3_finalize(read);
    sqlite3_close(raw);
}

// A player changed in the file by someone else while the server runs: its next commands and reads build on that
// change, and a repeat still answers as before.
TEST_F(Persistence, APlayerChangedFromOutsideIsReadAgain)
{
    Devserver::Server server(Options(true, db));
    Player player(server, now);
    player.SignUp();
    json funds = {{"funds", json::array({{{"type", "coins"}, {"quantity", "5"}}})}};
    Devserver::Response first = player.CallAs("POST", "cheats/addFunds", "funds-1", now, funds.dump());
    ASSERT_EQ(first.status, 200);
    ASSERT_EQ(player.Coins(), 305);

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    sqlite3_busy_timeout(raw, 5000);
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE users SET state = json_set(state, '$.coins', 1000)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    EXPECT_EQ(player.CallAs("POST", "cheats/addFunds", "funds-2", now, funds.dump()).status, 200);
    EXPECT_EQ(player.CallAs("POST", "cheats/addFunds", "funds-1", now, funds.dump()).body, first.body);
    EXPECT_EQ(player.Coins(), 1005);
}

// Old replies are dropped in steps: the newest 500 of a user always stay findable, the oldest go, other users
// keep theirs, and the count stays bounded.
TEST_F(Persistence, StoredRepliesKeepTheNewestFiveHundredPerUser)
{
    Devserver::Store store(db);
    const Devserver::StoredReply reply{"PUT", "/users/a/preferences/x", 200, "{}"};
    store.CreateUser("a", now, "{}");
    store.CreateUser("b", now, "{}");
    store.SaveReply("b", "b-1", reply);
    for (int i = 1; i <= 600; ++i)
        store.SaveReply("a", "a-" + std::to_string(i), reply);
    EXPECT_FALSE(store.FindReply("a", "a-1"));
    for (int i = 101; i <= 600; ++i)
        ASSERT_TRUE(store.FindReply("a", "a-" + std::to_string(i))) << i;
    EXPECT_TRUE(store.FindReply("b", "b-1"));

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT COUNT(*) FROM replies WHERE user_id = 'a'", -1, &count, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_GE(sqlite3_column_int(count, 0), 500);
    EXPECT_LT(sqlite3_column_int(count, 0), 540);
    sqlite3_finalize(count);
    sqlite3_close(raw);
}

// A store written before replies were numbered: its replies are numbered in the order they were stored, so a
// repeat is still answered and the oldest are still the ones that go.
TEST_F(Persistence, RepliesOfAnOlderStoreAreKeptInTheirOrder)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    std::string sql =
        "CREATE TABLE users (id TEXT PRIMARY KEY, created INTEGER NOT NULL, network TEXT, social_id TEXT, "
        "state TEXT NOT NULL);"
        "CREATE TABLE replies (user_id TEXT NOT NULL, request_id TEXT NOT NULL, method TEXT NOT NULL, "
        "path TEXT NOT NULL, status INTEGER NOT NULL, body TEXT NOT NULL, PRIMARY KEY(user_id, "
        "request_id));"
        "CREATE INDEX replies_age ON replies(user_id);"
        "INSERT INTO users(id, created, state) VALUES('a', 0, '{}'), ('b', 0, '{}');"
        "INSERT INTO replies VALUES('b', 'b-1', 'PUT', '/p', 200, '{\"b\":1}');";
    // Stored in an order of their own, not that of their ids.
    for (int i = 1; i <= 40; ++i)
        sql += "INSERT INTO replies VALUES('a', 'z-" + std::to_string(41 - i) +
               "', 'PUT', '/p', 200, '{\"n\":" + std::to_string(i) + "}');";
    ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);

    Devserver::Store store(db);
    auto first = store.FindReply("a", "z-40");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->body, R"({"n":1})");
    EXPECT_TRUE(store.FindReply("b", "b-1"));
    // 40 old and 472 new: the prune at the 512th keeps the newest 500, so the twelve stored first go.
    const Devserver::StoredReply reply{"PUT", "/p", 200, "{}"};
    for (int i = 1; i <= 472; ++i)
        store.SaveReply("a", "a-" + std::to_string(i), reply);
    for (int i = 29; i <= 40; ++i)
        EXPECT_FALSE(store.FindReply("a", "z-" + std::to_string(i))) << i;
    for (int i = 1; i <= 28; ++i)
        EXPECT_TRUE(store.FindReply("a", "z-" + std::to_string(i))) << i;
    EXPECT_TRUE(store.FindReply("b", "b-1"));
}

// Under a steady stream of writes the log's file stays small: once it holds more frames than the setting allows,
// the checkpointer starts it over and the writer cuts the file back. Every write is kept meanwhile.
TEST_F(Persistence, TheWriteAheadLogStaysBoundedUnderSteadyWrites)
{
    Devserver::ServerOptions options = Options(true, db);
    options.walResetFrames = 64;
    Devserver::Server server(options);
    Player player(server, now);
    player.SignUp();
    const int64_t start = player.Coins();
    // Each command writes at least two pages (the player, its stored reply): over 16 MB of log in all.
    constexpr int kWrites = 2000;
    uintmax_t largest = 0;
    for (int i = 0; i < kWrites; ++i) {
        player.Fund("coins", 1);
        largest = std::max(largest, WalSize());
    }
    EXPECT_LT(largest, uintmax_t(4) << 20) << "the log grew with the writes";
    // Once the checkpointer has caught up, the next writes find the log cut back.
    int extra = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (WalSize() > kCutBackLimit && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        player.Fund("coins", 1);
        ++extra;
    }
    EXPECT_LE(WalSize(), kCutBackLimit);
    EXPECT_EQ(player.Coins(), start + kWrites + extra);
}

// Several writers keep the log long, so that it is started over with the writes held again and again, while
// readers hold snapshots of it: every write is kept, no one waits for good, and the log is cut back in the end.
TEST_F(Persistence, TheWriteAheadLogStartsOverBesideWritersAndReaders)
{
    Devserver::ServerOptions options = Options(true, db);
    options.walResetFrames = 64;
    Devserver::Server server(options);
    constexpr int kWriters = 4, kReaders = 2, kWrites = 300;
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < kWriters; ++i) {
        players.push_back(std::make_unique<Player>(server, now));
        players.back()->SignUp();
    }
    const int64_t start = players[0]->Coins();
    std::atomic<bool> writing{true};
    std::atomic<int> failures{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i) {
        readers.emplace_back([&, i] {
            Player reader(server, now);
            reader.userId = players[i]->userId;
            reader.token = players[i]->token;
            while (writing)
                if (reader.Call("GET", "state").status != 200)
                    ++failures;
        });
    }
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i) {
        writers.emplace_back([&, i] {
            for (int n = 0; n < kWrites; ++n)
                players[i]->Fund("coins", 1);
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    // With the readers still at it, a few more writes find the log started over and cut back.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int extra = 0;
    while (WalSize() > kCutBackLimit && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        players[0]->Fund("coins", 1);
        ++extra;
    }
    writing = false;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_LE(WalSize(), kCutBackLimit);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(players[0]->Coins(), start + kWrites + extra);
    for (int i = 1; i < kWriters; ++i)
        EXPECT_EQ(players[i]->Coins(), start + kWrites) << i;
}

TEST_F(Persistence, UnusableDatabaseIsAClearError)
{
    EXPECT_THROW(Devserver::Server(Options(false, (folder / "missing" / "x.db").string())), Devserver::StoreError);
    const std::string junk(4096, 'j');
    {
        std::ofstream(folder / "junk.db") << junk;
    }
    try {
        Devserver::Server server(Options(false, (folder / "junk.db").string()));
        ADD_FAILURE() << "a file that is no database was opened";
    } catch (const Devserver::StoreError& error) {
        EXPECT_TRUE(error.Corrupt());
        EXPECT_NE(std::string(error.what()).find((folder / "junk.db").string()), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadAll(folder / "junk.db"), junk);
}

TEST_F(Persistence, TheProgramRefusesACorruptDatabaseNamingItAndLeavesItAlone)
{
    const std::string junk(4096, 'j');
    std::ofstream(folder / "junk.db") << junk;
    std::string out = (folder / "out.txt").string();
    std::string command =
        std::string(DEVSERVER_PROGRAM) + " --port 0 --db '" + (folder / "junk.db").string() + "' > '" + out + "' 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string said = ReadAll(out);
    EXPECT_NE(said.find("devserver: the database " + (folder / "junk.db").string() + " cannot be used"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("left as it is"), std::string::npos) << said;
    EXPECT_EQ(ReadAll(folder / "junk.db"), junk);
}

TEST_F(Persistence, TheEmbeddedServerSetsACorruptDatabaseAsideNumberedAndStartsFresh)
{
    std::vector<std::string> lines;
    Devserver::ServerOptions options = Options(false, db);
    options.log = [&](const std::string& line) { lines.push_back(line); };
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        const std::string junk(4096, static_cast<char>('a' + n));
        {
            std::ofstream(db, std::ios::trunc) << junk;
        }
        Devserver::EmbeddedServer embedded(options, 0);
        EXPECT_EQ(embedded.SetAside(), db + ".corrupt." + std::to_string(n));
        EXPECT_EQ(ReadAll(embedded.SetAside()), junk);
        // The earlier copy is still there, untouched.
        if (n == 2) {
            EXPECT_EQ(ReadAll(db + ".corrupt.1"), std::string(4096, 'b'));
        }
        auto answer = embedded.Core().Handle(Devserver::Request::FromTarget("POST", "/signup/guest", {}, "{}"), now);
        EXPECT_EQ(answer.status, 200);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().find("kept as " + embedded.SetAside()), std::string::npos) << lines.front();
        lines.clear();
        embedded.Stop();
    }
    // A readable database is opened as it is.
    Devserver::EmbeddedServer again(options, 0);
    EXPECT_TRUE(again.SetAside().empty());
}

} // namespace
} // namespace DevserverTests

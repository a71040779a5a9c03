// Players survive a restart of the server on a file database.
#include "ServerFixture.h"

#include <filesystem>
#include <fstream>

#include <sqlite3.h>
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

TEST_F(Persistence, UnusableDatabaseIsAClearError)
{
    EXPECT_THROW(Devserver::Server(Options(false, (folder / "missing" / "x.db").string())), Devserver::StoreError);
    {
        std::ofstream(folder / "junk.db") << std::string(4096, 'j');
    }
    EXPECT_THROW(Devserver::Server(Options(false, (folder / "junk.db").string())), Devserver::StoreError);
}

} // namespace
} // namespace DevserverTests

// The player model: credentials, filling from a player-state document, refills, XP and restart.
#include <cmath>
#include <filesystem>

#include "engine/prefs/PlayerPrefs.h"
#include "foundation/core/SessionFlags.h"
#include "player/challenges/RandomChallengeDefinition.h"
#include "player/facades/PlayerFacade.h"
#include "tests/player/PlayerTestSupport.h"

namespace PlayerTests {
namespace {

using Engine::PlayerPrefs;
using Game::PlayerData::Player;

using PlayerModelTest = PlayerTest;

// Missing credentials read as empty strings, not null, and the profile stays null until the first
// fill.
TEST_F(PlayerModelTest, FirstStartWithEmptyStoreHasNoCredentials)
{
    Player& player = Player::Instance();
    EXPECT_EQ(player.UserId(), "");
    EXPECT_EQ(player.UserToken(), "");
    EXPECT_TRUE(player.IsFirstLogin());
    EXPECT_FALSE(player.IsSignedUp());
    EXPECT_EQ(player.SocialNetwork(), nullptr);
    EXPECT_FALSE(player.IsInitialized());
    EXPECT_EQ(player.UserProfile(), nullptr);
}

// Id and token count as a sign-up together: with either one empty the player is still on its first
// login. A stored network name that is not recognised gives a null network but does not undo the
// sign-up.
TEST_F(PlayerModelTest, StoredCredentialsAreReadAtCreation)
{
    struct Case
    {
        const char* id;
        const char* token;
        const char* network;
        bool firstLogin;
        bool signedUp;
        bool hasNetwork;
    };
    const Case cases[] = {
        {"u1", "", nullptr, true, false, false},
        {"", "t1", nullptr, true, false, false},
        {"u1", "t1", "PLAY_GAMES", false, true, true},
        {"u1", "t1", "SOMETHING_ELSE", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.token);
        // Clears what the case before stored; otherwise a case without a network could pick up an
        // earlier one.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString("PLAYER_USERID", c.id);
        PlayerPrefs::SetString("PLAYER_USERTOKEN", c.token);
        if (c.network)
            PlayerPrefs::SetString("PLAYER_SOCIALNETWORK", c.network);
        // The stored values are read when the player is created, so the old instance has to go
        // before the new ones can show.
        Player::DestroyInstance();
        Player& player = Player::Instance();
        EXPECT_EQ(player.UserId(), c.id);
        EXPECT_EQ(player.IsFirstLogin(), c.firstLogin);
        EXPECT_EQ(player.IsSignedUp(), c.signedUp);
        EXPECT_EQ(player.SocialNetwork() != nullptr, c.hasNetwork);
    }
}

TEST_F(PlayerModelTest, SignUpStoresCredentialsAndKeepsFirstLogin)
{
    Player& player = Player::Instance();
    player.SignUp("user-7", "secret-token", &Game::Social::SocialNetwork::PLAY_GAMES);
    // SignUp does not touch the first-login answer of the running instance. An instance created
    // later with the stored id and token reports false, as the "u1"/"t1" cases above show.
    EXPECT_TRUE(player.IsFirstLogin());
    EXPECT_TRUE(player.IsSignedUp());
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_USERID"), "user-7");
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_USERTOKEN"), "secret-token");
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_SOCIALNETWORK"), "PLAY_GAMES");
    EXPECT_TRUE(log().Contains("Player SignedUp with id: user-7"));
    EXPECT_FALSE(log().Contains("secret-token")) << "the access token must never be logged";

    // A guest sign-up afterwards: no network in the model, the stored one stays and is read back.
    player.SignUp("user-8", "t8", nullptr);
    EXPECT_EQ(player.SocialNetwork(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_SOCIALNETWORK"), "PLAY_GAMES");
    // Reloading the preferences and creating a new player makes the checks below read stored
    // values, not those still held by the object that signed up.
    PlayerPrefs::Reload();
    Player::DestroyInstance();
    // Networks are compared by address: the stored name has to resolve to the shared PLAY_GAMES
    // object itself.
    EXPECT_EQ(Player::Instance().SocialNetwork(), &Game::Social::SocialNetwork::PLAY_GAMES);
    EXPECT_EQ(Player::Instance().UserId(), "user-8");
}

TEST_F(PlayerModelTest, StoredCredentialsAreReadableByTheUserOnly)
{
    Player::Instance().SignUp("user-7", "secret-token", nullptr);
    int files = 0;
    // Walks the whole data directory, so a preference file in a subfolder is checked too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataPath())) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        auto perms = entry.status().permissions();
        // Keeps just the group and other bits, which must all be clear. Mode 0600 leaves 0; mode
        // 0644 would leave 0044 and fail.
        EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                  std::filesystem::perms::none)
            << entry.path();
    }
    // With no files the loop would check nothing and the test would pass empty.
    EXPECT_GE(files, 1) << "sign-up saves the preferences";
}

TEST_F(PlayerModelTest, FullDocumentFillsEveryPart)
{
    Fill(SampleDocument());
    Player& player = Player::Instance();
    // Stops here on failure, because the lines below dereference parts that are null before a
    // fill.
    ASSERT_TRUE(player.IsInitialized());
    EXPECT_EQ(player.UserProfile()->Name(), "Ann");
    EXPECT_EQ(player.UserProfile()->Gender(), Game::PlayerData::UserGender::FEMALE);
    EXPECT_EQ(player.wallet()->Coins(), 500);
    EXPECT_EQ(player.wallet()->Gems(), 20);
    // Counts quantities, not entries: the document lists a single model with quantity 2.
    EXPECT_EQ(player.Inventory()->ModelsInInventory(), 2);
    // The holder's size of 4 decides the number of slots. The document lists one capsule, so the
    // empty slots are counted too.
    EXPECT_EQ(player.Capsules()->Capsules().size(), 4u);
    EXPECT_EQ(player.Map()->Islands().size(), 2u);
    EXPECT_EQ(player.Stats()->PurchasesCount(), 1);
    EXPECT_EQ(player.Preferences()->GetInt("taskTrigger-intro"), 1);
    EXPECT_EQ(player.UserLevel(), 3);
    EXPECT_EQ(player.UserXP(), 40);
    EXPECT_EQ(player.LevelMaxXp(), 300);
    ASSERT_NE(player.NextRandomChallenge, nullptr);
    EXPECT_EQ(player.NextRandomChallenge->BlueprintId(), "robot");
    // After the fill: analytics, then the preload of the held challenge, then PlayerInitialized.
    EXPECT_EQ(services->calls, (std::vector<std::string>{"SetInitialUserProperties", "PreloadBlueprint robot 3"}));
}

// A refill must keep the part objects, because other code holds pointers to them and subscribes to
// their events, while their contents follow the new document.
TEST_F(PlayerModelTest, SecondFillKeepsPartsRefreshesDataAndRaisesRightEvents)
{
    Fill(SampleDocument());
    Player& player = Player::Instance();
    const auto profile = player.UserProfile();
    const auto wallet = player.wallet();
    const auto inventory = player.Inventory();
    const auto capsules = player.Capsules();
    const auto map = player.Map();
    const auto stats = player.Stats();
    const auto preferences = player.Preferences();
    // The slot and the item are expected to be replaced, unlike the parts. Holding the old item
    // also keeps its address from being reused, so the inequality check below cannot fail by
    // chance.
    const auto oldSlot = capsules->Capsules().at(0);
    const auto oldItem = inventory->Items().at(0);

    int walletChanged = 0, inventoryChanged = 0, profileChanged = 0, unseenCapsules = 0, initialized = 0, xpChanged = 0,
        mapChanged = 0;
    // Subscribed after the first fill, so the counters see the refill alone.
    Engine::Subscription s1(wallet->Changed, [&] { ++walletChanged; });
    Engine::Subscription s2(inventory->Changed, [&] { ++inventoryChanged; });
    Engine::Subscription s3(profile->Changed, [&] { ++profileChanged; });
    Engine::Subscription s4(capsules->UnseenCapsulesChanged, [&] { ++unseenCapsules; });
    Engine::Subscription s5(player.PlayerInitialized, [&](Player* sender, const Game::EventArgs&) {
        EXPECT_EQ(sender, &player);
        ++initialized;
    });
    Engine::Subscription s6(player.XPChanged, [&] { ++xpChanged; });
    Engine::Subscription s7(map->Changed, [&] { ++mapChanged; });

    // Changes one value in most sections, each checked below, so a part that was skipped in the
    // refill would show its old value.
    Json second = SampleDocument();
    second["profile"]["name"] = "Bea";
    second["vault"]["funds"][0]["quantity"] = 900;
    second["inventory"]["models"][0]["quantity"] = 5;
    second["world"]["islands"][0]["stages"][1]["state"]["id"] = "Completed";
    second["level"]["value"] = 4;
    // Assigns a whole new object, so the document no longer has "taskTrigger-intro"; a refill that
    // merged the maps would still find it.
    second["preferences"] = Json{{"other", "x"}};
    Fill(second);

    // The same part objects ...
    EXPECT_EQ(player.UserProfile(), profile);
    EXPECT_EQ(player.wallet(), wallet);
    EXPECT_EQ(player.Inventory(), inventory);
    EXPECT_EQ(player.Capsules(), capsules);
    EXPECT_EQ(player.Map(), map);
    EXPECT_EQ(player.Stats(), stats);
    EXPECT_EQ(player.Preferences(), preferences);
    // ... with the new contents; slots and items are taken over from the new document.
    EXPECT_EQ(profile->Name(), "Bea");
    EXPECT_EQ(wallet->Coins(), 900);
    EXPECT_EQ(inventory->ModelsInInventory(), 5);
    EXPECT_NE(capsules->Capsules().at(0), oldSlot);
    EXPECT_NE(inventory->Items().at(0), oldItem);
    // island1-stage1 is already completed in the sample, and the edit above completes the second
    // stage: 1 + 1 = 2.
    EXPECT_EQ(map->StagesCompleted(), 2);
    // After the refill an island's World must still lead to the map object the player kept.
    EXPECT_EQ(map->GetIsland("island1")->World, map.get());
    EXPECT_EQ(player.UserLevel(), 4);
    EXPECT_FALSE(preferences->GetString("taskTrigger-intro").has_value()) << "a refill replaces the whole map";
    EXPECT_EQ(preferences->GetString("other"), "x");

    // Copying raises no part events except the capsules' unseen counter; no XP event.
    EXPECT_EQ(walletChanged, 0);
    EXPECT_EQ(inventoryChanged, 0);
    EXPECT_EQ(profileChanged, 0);
    EXPECT_EQ(xpChanged, 0);
    EXPECT_EQ(mapChanged, 0);
    // Only the fact that the event came matters here, so the number of raises is left open.
    EXPECT_GE(unseenCapsules, 1);
    EXPECT_EQ(initialized, 1);

    // Subscribers made before the refill still hear changes afterwards.
    wallet->UpdateCoins(1);
    EXPECT_EQ(walletChanged, 1);
    // Spots[1] is island1-spot2, which the document lists as deactivated. Its activation has to
    // travel up to the map's Changed event, so the refilled stages and spots must be connected to
    // the kept map.
    map->GetStage("island1-stage1")->Spots[1]->Activate();
    EXPECT_EQ(mapChanged, 1);
}

TEST_F(PlayerModelTest, UnreadableDocumentChangesNothingHeld)
{
    Fill(SampleDocument());
    Player& player = Player::Instance();
    Json bad = SampleDocument();
    // Valid by itself, so it would be taken over if the document were applied section by section.
    // Coins staying at 500 and not becoming 1 shows that the bad rarity rejects the document as a
    // whole.
    bad["vault"]["funds"][0]["quantity"] = 1;
    bad["inventory"]["models"][0]["rarity"] = "LEGENDARY";
    EXPECT_THROW(Fill(bad), Game::PlayerData::DataFormatException);
    EXPECT_EQ(player.wallet()->Coins(), 500);
    EXPECT_EQ(player.Inventory()->ModelsInInventory(), 2);
}

TEST_F(PlayerModelTest, DocumentWithoutLevelOrChallenge)
{
    Json doc = SampleDocument();
    doc.erase("level");
    doc.erase("challenge");
    // The returned record is checked as well as the player, since the defaults for the missing
    // sections are already set in it.
    auto state = Fill(doc);
    EXPECT_EQ(state.XP, 0);
    EXPECT_EQ(state.UserLevel, 0);
    EXPECT_EQ(state.LevelMaxXP, 0);
    // A missing challenge section gives an object with an empty blueprint id, not a null pointer,
    // so readers of the record must test the id.
    ASSERT_NE(state.Challenge, nullptr);
    EXPECT_EQ(state.Challenge->BlueprintId(), "");
    EXPECT_FLOAT_EQ(Player::Instance().UserLevelPercent(), 0.0f) << "a maximum of 0 gives 0, not NaN";
}

TEST_F(PlayerModelTest, NonObjectDocumentIsRejected)
{
    // Calls the parser directly; the top level has to be a JSON object, and even an empty array is
    // refused.
    EXPECT_THROW(Game::Api::States::PlayerState::FromDocument(Json::array()), Game::PlayerData::DataFormatException);
}

// On a level rise the level-up steps run first, then the new values are stored, then XPChanged is
// raised. Handlers of OnLevelUp therefore see the old level and handlers of XPChanged the new one.
TEST_F(PlayerModelTest, UpdateXPRunsLevelUpOnceBeforeStoring)
{
    Fill(SampleDocument());
    Player& player = Player::Instance();
    // The fill has recorded its own service calls; they are dropped so the checks see those of
    // UpdateXP alone.
    services->calls.clear();
    std::vector<std::string> order;
    // No real level is -1, so a handler that did not run would be noticed.
    int levelSeenInLevelUp = -1;
    Engine::Subscription a(player.OnLevelUp, [&] {
        order.push_back("OnLevelUp");
        levelSeenInLevelUp = player.UserLevel();
    });
    Engine::Subscription b(player.XPChanged,
                           [&] { order.push_back("XPChanged " + std::to_string(player.UserLevel())); });

    // The sample player is already at level 3, so this is a change of XP without a level-up. 50 of
    // 200 gives 0.25.
    player.UpdateXP(3, 50, 200);
    EXPECT_EQ(order, (std::vector<std::string>{"XPChanged 3"}));
    EXPECT_TRUE(services->calls.empty());
    EXPECT_FALSE(Corvane::Utils::SessionFlags::GetFlag("levelUp"));
    EXPECT_FLOAT_EQ(player.UserLevelPercent(), 0.25f);

    order.clear();
    // Goes from 3 to 5, two levels at once, yet raises a single OnLevelUp.
    player.UpdateXP(5, 10, 500);
    EXPECT_EQ(order, (std::vector<std::string>{"OnLevelUp", "XPChanged 5"}));
    EXPECT_EQ(levelSeenInLevelUp, 3);
    EXPECT_EQ(services->calls, (std::vector<std::string>{"CheckTriggers"}));
    EXPECT_TRUE(Corvane::Utils::SessionFlags::GetFlag("levelUp"));

    order.clear();
    // A lower level is stored and announced but is not a level-up. The maximum of 0 also covers
    // the division: the share must be 0, not NaN.
    player.UpdateXP(2, 0, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"XPChanged 2"}));
    EXPECT_EQ(player.UserLevelPercent(), 0.0f);
    EXPECT_FALSE(std::isnan(player.UserLevelPercent()));
}

TEST_F(PlayerModelTest, MissingChallengeIsFetchedAndStored)
{
    Fill(SampleDocument());
    Player& player = Player::Instance();
    int received = 0;
    Engine::Subscription s(player.RandomChallengeReceived, [&](Player*, const Game::EventArgs&) { ++received; });
    // The sample brings the "robot" challenge, and CheckPlayerState fetches a new one when none is
    // held, so it has to be removed first.
    Game::Facades::PlayerFacade().RemoveNextRandomChallenge();
    services->calls.clear();
    player.CheckPlayerState();
    EXPECT_TRUE(log().Contains("There's no next challenge, download it in background, just in case"));
    ASSERT_EQ(services->calls, (std::vector<std::string>{"GetRandomChallenge"}));
    // The recording service keeps the callback without answering, which leaves the request open
    // until the test replies.
    ASSERT_TRUE(services->pending);

    Json challenge{{"displayName", "Boat"}, {"blueprintId", "boat"}, {"blueprintVersion", 2}};
    // Plays the part of the server's answer. The player then has to store the challenge, preload
    // its blueprint with id and version, and raise RandomChallengeReceived.
    services->pending(std::make_shared<Game::GameData::RandomChallengeDefinition>(&challenge));
    EXPECT_TRUE(log().Contains("Receive random challenge blueprint: boat"));
    EXPECT_EQ(player.NextRandomChallenge->BlueprintId(), "boat");
    EXPECT_EQ(services->calls.back(), "PreloadBlueprint boat 2");
    EXPECT_EQ(received, 1);
}

TEST_F(PlayerModelTest, RestartEmptiesPartsAndRereadsCredentials)
{
    Player& player = Player::Instance();
    player.SignUp("u1", "t1", nullptr);
    Fill(SampleDocument());
    const auto wallet = player.wallet();
    // Restart clears the contents but keeps the part objects, so pointers such as wallet stay
    // usable. The player counts as uninitialized until the next fill.
    player.Restart();
    EXPECT_FALSE(player.IsInitialized());
    EXPECT_EQ(player.wallet(), wallet);
    EXPECT_EQ(wallet->Coins(), 0);
    EXPECT_EQ(wallet->Gems(), 0);
    EXPECT_EQ(player.UserLevel(), 0);
    EXPECT_EQ(player.NextRandomChallenge, nullptr);
    EXPECT_TRUE(player.Map()->Islands().empty());
    EXPECT_EQ(player.Capsules()->UnseenCapsules(), 0);
    // The credentials come back because SignUp stored them in the preferences; the restart does
    // not sign the player out.
    EXPECT_EQ(player.UserId(), "u1");
    EXPECT_EQ(player.UserToken(), "t1");

    int initialized = 0;
    Engine::Subscription s(player.PlayerInitialized, [&](Player*, const Game::EventArgs&) { ++initialized; });
    // The fill after a restart has to reach the same wallet object and announce itself once more
    // through PlayerInitialized.
    Fill(SampleDocument());
    EXPECT_TRUE(player.IsInitialized());
    EXPECT_EQ(wallet->Coins(), 500);
    EXPECT_EQ(initialized, 1);
}

} // namespace
} // namespace PlayerTests

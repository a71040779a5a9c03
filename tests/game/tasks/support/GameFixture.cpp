/*
 * Puts the player model and the game's services into a known state for a test and clears them
 * afterwards. SetUp fills the global service slots with fakes; FillPlayer then loads a player
 * document, and StartGameplay and EndGameplay switch between a construction game and the main
 * state. The gameplay facade gets the attempt record from a host defined here, and the fixture
 * shares that record, so a test can change it while the game runs.
 */
#include "tests/game/tasks/support/GameFixture.h"

#include "foundation/core/SessionFlags.h"
#include "player/facades/GameplayFacade.h"
#include "player/facades/TriggersFacade.h"
#include "player/model/IPlayerServices.h"
#include "player/model/Player.h"
#include "player/model/PlayerState.h"

namespace Game::Tasks::Testing {

// Joins the entries with single blanks, so ResumeGame followed by AddTime reads "ResumeGame
// AddTime". No calls give an empty string. Entries with arguments contain blanks too, so the text
// does not show where one ends.
std::string GameJournal::Text() const
{
    std::string out;
    for (const auto& c : calls) {
        out += (out.empty() ? "" : " ") + c;
    }
    return out;
}

// The duration is cut to the first three characters of its text: 0.5 prints as "0.500000" and is
// noted as "0.5". Island 1 and stage 2 then give "ScrollToStage 1 2 0.5". A longer number loses
// its fraction: 12.5 would be noted as "12.".
void FakeMapScroll::ScrollToStage(int island, int stage, float duration)
{
    journal.calls.push_back("ScrollToStage " + std::to_string(island) + " " + std::to_string(stage) + " " +
                            std::to_string(duration).substr(0, 3));
}

void FakeGameLogic::PlayTutorialLevel(const std::string& t, const std::string& b, const std::string& v)
{
    journal.calls.push_back("PlayTutorialLevel " + t + " " + b + " " + v);
}

namespace {

// Ignores the requests of the player model. GetRandomChallenge never invokes its callback, so code
// that waits for a challenge gets no answer in these tests.
class QuietServices : public PlayerData::IPlayerServices
{
public:
    void SetInitialUserProperties() override {}
    void CheckTriggers() override {}
    void PreloadBlueprint(const std::string&, int) override {}
    void GetRandomChallenge(ChallengeCallback) override {}
};

// Hands out the attempt record; the state and constructor are only tokens to it.
class FakeGameplayHost : public Facades::IGameplayHost
{
public:
    explicit FakeGameplayHost(std::shared_ptr<Logic::Gameplay::GameplayData> d) : data(std::move(d)) {}
    Logic::GameStateGamePlay* GameStateGamePlay() override
    {
        // The address of an int passes for a game state. Callers may test it for null and hand it
        // back to this host, but must not access it as the type it claims to be.
        return reinterpret_cast<Logic::GameStateGamePlay*>(&token);
    }
    Logic::Gameplay::Constructor::BaseVoxelConstructor* Constructor(Logic::GameStateGamePlay&) override
    {
        return reinterpret_cast<Logic::Gameplay::Constructor::BaseVoxelConstructor*>(&token);
    }
    Logic::Gameplay::GameplayData* GameStateData(Logic::Gameplay::Constructor::BaseVoxelConstructor&) override
    {
        // The argument is ignored, as there is one record per host. The shared pointer keeps it
        // alive as long as the host.
        return data.get();
    }
    // There is no menu, gameplay screen or lose popup behind this host, so tests that use it only
    // see how callers behave when these are null.
    Logic::Gameplay::Menu::VoxelColorsMenu* Menu(Logic::GameStateGamePlay&) override { return nullptr; }
    UI::GameplayScreen* ActiveGameplayScreen() override { return nullptr; }
    void ShowWinPopup(std::string_view, std::shared_ptr<UI::WinPopupParameters>) override {}
    UI::LosePopup* ShowLosePopup(std::shared_ptr<UI::LosePopupParameters>) override { return nullptr; }
    void SetScreenAlertVisible(UI::GameplayScreen&, bool) override {}
    void SetCameraAlertVisible(Logic::GameStateGamePlay&, bool) override {}

private:
    std::shared_ptr<Logic::Gameplay::GameplayData> data;
    // Only its address is used, never its value.
    int token = 0;
};

} // namespace

void GameFixture::SetUp()
{
    LibraryTest::SetUp();
    // The player is a singleton and may survive from an earlier test. It has to go before the
    // services are set, or they would be lost with the old instance.
    PlayerData::Player::DestroyInstance();
    // The session flags are global as well and would otherwise leak from test to test.
    Corvane::Utils::SessionFlags::Flags().clear();
    PlayerData::Player::Instance().SetServices(std::make_shared<QuietServices>());
    logic = std::make_shared<FakeGameLogic>(journal);
    cheat = std::make_shared<FakeCheatTool>();
    notifications = std::make_shared<FakeNotifications>();
    // The slots and the fixture members share the same objects: when a test changes logic->state,
    // the code that asks GameServices sees it at once.
    GameServices::gameLogic = logic;
    GameServices::cheatTool = cheat;
    GameServices::notifications = notifications;
}

void GameFixture::TearDown()
{
    // The global slots and the host are emptied first and the scene goes last, so no global keeps
    // pointing to this test's fakes.
    GameServices::Clear();
    Facades::GameplayFacade::SetHost(nullptr);
    PlayerData::Player::DestroyInstance();
    LibraryTest::TearDown();
}

// Needs SetUp to have run, since SetUp discards the player instance.
void GameFixture::FillPlayer(const PlayerData::Json& document)
{
    auto state = Api::States::PlayerState::FromDocument(document);
    PlayerData::Player::Instance().InitializePlayerState(state);
}

// Parsed anew on each call, so a test may alter its copy before filling the player. The stages
// cover different lock outcomes: stage3 asks for level 0 and the completed stage1, while stage4
// asks for level 9, with the player at 3, and for stage3, which is not completed. The preference
// "taskTrigger-broken" holds text that is not a number.
PlayerData::Json GameFixture::SampleWorld()
{
    return PlayerData::Json::parse(R"({
      "profile": {"name": "Ann", "age": 30, "gender": "F", "avatar": "AVATAR_C"},
      "vault": {"funds": [{"currency": "COIN", "quantity": 500}, {"currency": "GEM", "quantity": 20}]},
      "capsuleHolder": {"size": 4, "capsules": [
        {"id": "c1", "rarity": "COMMON", "activationTime": 3600000,
         "accelerationCost": {"gemsFactor": 2, "timeUnit": 600000},
         "contents": {"coins": {"minValue": 10, "maxValue": 50}},
         "state": {"id": "DEACTIVATED"}}]},
      "world": {"islands": [
        {"id": "island1", "state": {"id": "Activated", "requiredLevel": 0, "requiredStages": []},
         "stages": [
           {"id": "island1-stage1", "displayName": "Duck", "blueprintId": "duck", "blueprintVersion": 1,
            "state": {"id": "Completed", "activationCost": 0, "requiredLevel": 0, "requiredStages": []},
            "spots": []},
           {"id": "island1-stage2", "displayName": "Frog", "blueprintId": "frog", "blueprintVersion": 1,
            "state": {"id": "Activated", "activationCost": 100, "requiredLevel": 0,
                      "requiredStages": ["island1-stage1"]},
            "spots": []},
           {"id": "island1-stage3", "displayName": "Owl", "blueprintId": "owl", "blueprintVersion": 1,
            "state": {"id": "Deactivated", "activationCost": 300, "requiredLevel": 0,
                      "requiredStages": ["island1-stage1"]},
            "spots": []},
           {"id": "island1-stage4", "displayName": "Bat", "blueprintId": "bat", "blueprintVersion": 1,
            "state": {"id": "Deactivated", "activationCost": 50, "requiredLevel": 9,
                      "requiredStages": ["island1-stage3"]},
            "spots": []}]}]},
      "inventory": {"models": [], "sellPrices": {"COMMON": 10, "RARE": 30, "EXCEPTIONAL": 100}},
      "level": {"value": 3, "experience": {"current": 40, "max": 300}},
      "stats": {"creationDate": 1600000000000, "profitablePurchasesCount": 0, "purchasesCount": 1,
                "playedRandomCount": 4, "soldModelsCount": 2, "cumulativeLoginDays": 9},
      "preferences": {"taskTrigger-intro": "1", "taskTrigger-broken": "x"}
    })");
}

// Makes a new record each time, so nothing carries over from the previous game. A pointer to the
// earlier record that a test has kept no longer affects the facade.
void GameFixture::StartGameplay(Logic::Gameplay::GameplayState state, int bombs, int wrongVoxels)
{
    gameplay = std::make_shared<Logic::Gameplay::GameplayData>();
    gameplay->State = state;
    gameplay->CurrentBombsUsed = bombs;
    gameplay->CurrentIncorrectVoxels = wrongVoxels;
    Facades::GameplayFacade::SetHost(std::make_shared<FakeGameplayHost>(gameplay));
    // From here on the fake logic hands out the gameplay state and returns null for the main one.
    logic->state = GameState::GamePlay;
}

// Removes the host but keeps the record in the fixture, so its final values can still be read.
void GameFixture::EndGameplay()
{
    Facades::GameplayFacade::SetHost(nullptr);
    logic->state = GameState::Main;
}

} // namespace Game::Tasks::Testing

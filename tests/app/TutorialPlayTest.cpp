// A new player goes through the tutorial of the packaged data, in this process against the local server
// core: the triggers start each step, and the test plays the player's part through the game's own paths
// (popups, buttons, the palette and the voxel nodes, the map's stages and spots, the capsule taps). The
// server's state at the end is the client's model.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BuildingLookups.h"
#include "app/GameProgram.h"
#include "app/ModelComparison.h"
#include "devserver/core/Server.h"
#include "engine/net/InProcessTransport.h"
#include "engine/net/WebTransport.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/constructor/GameVoxelConstructor.h"
#include "game/constructor/menu/Scrolleable3DList.h"
#include "game/constructor/menu/VoxelColorItem.h"
#include "game/constructor/menu/VoxelColorsMenu.h"
#include "game/constructor/voxels/FloorVoxelController.h"
#include "game/constructor/voxels/VoxelController.h"
#include "game/constructor/voxels/VoxelNodeController.h"
#include "game/flow/states/GameLogic.h"
#include "game/flow/states/GameStateGamePlay.h"
#include "game/flow/states/GameStateMain.h"
#include "game/map/IslandController.h"
#include "game/map/MapScroll.h"
#include "game/map/ModelPlacing.h"
#include "game/map/SpotController.h"
#include "game/map/StageController.h"
#include "game/screens/dialogue/DialoguePopup.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/popups/ConfirmationPopup.h"
#include "game/screens/popups/MessagePopup.h"
#include "game/screens/profile/AgeSelectorScroller.h"
#include "game/screens/profile/AvatarPictures.h"
#include "game/screens/profile/FillUserProfilePopup.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/blueprints/Voxel.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/Island.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/PlayerInventory.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerPreferences.h"
#include "player/model/PlayerProfile.h"
#include "player/model/Spot.h"
#include "player/model/Stage.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIPopup.h"
#include "server/endpoints/CapsuleTapFlows.h"
#include "tests/support/HeadlessTest.h"
#include "tests/support/InProcessServer.h"

namespace {

using Corvane::UI::UIManager;
using Corvane::UI::UIPopup;
using Game::Logic::GameLogic;
using Game::Logic::Gameplay::Constructor::GameVoxelConstructor;
using Game::PlayerData::Player;
using Json = nlohmann::json;

// Each request is handled at this one time, in the transport and in ServerState alike, so the
// server is never told that time has passed while the test plays.
constexpr std::int64_t kNow = 1798400000000;

// Holds both ends of the game: the server core and the program that talks to it through the
// in-process transport. A test starts the program, then calls PlayUntil with what it waits for;
// that runs a frame, lets Act make the player's next move and looks again. Steps that belong to
// one point of the story, such as a tap on a stage, are made by the test itself between two waits.
class TutorialPlayTest : public Engine::Testing::HeadlessTest
{
protected:
    // The base class comes first because the server's database lies in the data folder it gives.
    // The transport is made current here, before a test creates the program, so that the first
    // request already finds it.
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Devserver::ServerOptions options;
        options.databasePath = dataPath() + "/devserver.db";
        server = std::make_unique<Devserver::Server>(options);
        // The handler looks through the fixture at the server on each request, so the server has
        // to stay alive as long as requests can come.
        transport = std::make_shared<Engine::InProcessTransport>(
            [this](const Engine::WebRequestData& data) -> std::optional<Engine::WebResponseData> {
                return Engine::Testing::HandleInProcess(*server, data, kNow);
            });
        Engine::WebTransport::SetCurrent(transport);
    }
    void TearDown() override
    {
        // The program goes first, while the transport and the server it may still use are there.
        // The player's model is a process-wide instance and is dropped last, so that the next test
        // does not begin with this player.
        program.reset();
        Engine::WebTransport::SetCurrent(nullptr);
        HeadlessTest::TearDown();
        Player::DestroyInstance();
    }

    void Tick(int frames = 1)
    {
        // The program is handed a fixed 1/60 s per frame, so the length of a step is counted in
        // frames and not by the wall clock.
        for (int i = 0; i < frames; ++i)
            program->Tick(1.0f / 60.0f);
    }
    // The cast drops any fraction and the added frame makes up for it: 3.0 seconds become 180 + 1
    // = 181 frames, 0.6 seconds become 36 + 1 = 37.
    void TickSeconds(float seconds) { Tick(static_cast<int>(seconds * 60.0f) + 1); }

    // A tap as the world input sees it: press, a frame, release, a frame.
    void Tap(Game::Utils::ClickeableSceneObject* target)
    {
        target->OnMouseDown();
        Tick();
        // The target is used again after a whole frame has run, so it must be one that the press
        // alone does not destroy.
        target->OnMouseUp();
        Tick();
    }

    // The player's part for one frame: reads dialogues to their end, fills the profile, confirms, builds.
    void Act()
    {
        if (!UIManager::IsReady())
            return;
        // Handles at most one popup per call and returns at once: a button press may change the
        // list of active popups, and the next one gets its turn in a later frame.
        for (UIPopup* popup : UIManager::Instance()->ActivePopups()) {
            // A popup that is still appearing or closing is left alone. The check after the loop
            // then keeps the player from building behind it.
            if (popup->State() != Corvane::UI::UIState::Open)
                continue;
            // Taken before a button is pressed, so that the record does not depend on the popup
            // still being there afterwards.
            const std::string name = popup->gameObject().name();
            if (auto* dialogue = dynamic_cast<Game::UI::DialoguePopup*>(popup)) {
                dialogue->OnSkipButtonClicked();
                // Counts the skips and not the different dialogues: one that is still open in the
                // next frame is skipped and counted again.
                ++dialoguesRead;
                return;
            }
            if (auto* profile = dynamic_cast<Game::UI::FillUserProfilePopup*>(popup)) {
                FillProfile(*profile);
                return;
            }
            // A message is noted but confirmed like other popups, so the play goes on and the test
            // can report it at the end.
            if (dynamic_cast<Game::UI::MessagePopup*>(popup))
                messages.push_back(name);
            popup->OnOkButtonClicked();
            popupsConfirmed.push_back(name);
            return;
        }
        if (UIManager::Instance()->AnyPopupActive())
            return;
        if (GameLogic::GetGameStateGamePlay())
            BuildOneVoxel();
    }

    // Runs frames of its own inside a single call of Act: 181 to begin with, 1 after the check and
    // 3 times 37 for the age, 293 in all.
    void FillProfile(Game::UI::FillUserProfilePopup& popup)
    {
        // Its parts appear one after another.
        TickSeconds(3.0f);
        popup.NameInput->ProcessText("Tester");
        popup.FemaleCheck->SetIsOn(true);
        Tick();
        // Takes the third avatar by its index, so the selector must hold at least three.
        popup.avatarIdSelector->AvatarIdsToggles[2]->SetIsOn(true);
        for (int i = 0; i < 3; ++i) {
            popup.ageContainer->RightBtn->Press();
            // The pause gives the age scroller time to move on before the next press.
            TickSeconds(0.6f);
        }
        popup.ConfirmButton->Press();
        ++profilesFilled;
    }

    // Places the lowest missing voxel of the model: its colour on the palette, then the node toward it.
    void BuildOneVoxel()
    {
        auto* gameplay = GameLogic::GetGameStateGamePlay();
        auto* constructor = dynamic_cast<GameVoxelConstructor*>(gameplay->Constructor());
        auto* menu = dynamic_cast<Game::Logic::Gameplay::Menu::VoxelColorsMenu*>(gameplay->Menu());
        // Both casts also give null for a null pointer, so frames in which the build is not ready,
        // or has no blueprint yet, pass without a move.
        if (!constructor || !menu || !constructor->IsPlaying() || !constructor->BluePrintDefinition())
            return;
        // Gathered anew on each call, because the voxel placed by the last call is visible now and
        // must drop out.
        std::vector<const Game::GameData::VoxelDefinition*> missing;
        for (const auto& v : constructor->BluePrintDefinition()->VoxelsDef()) {
            auto* c = constructor->ControllerAt(v.Position());
            if (c && !c->IsVisible())
                missing.push_back(&v);
        }
        // Sorts by height first, then x, then z: a voxel at x 5, y 0, z 2 comes before one at x 0,
        // y 1, z 0.
        std::sort(missing.begin(), missing.end(), [](auto* a, auto* b) {
            return std::tuple(a->Position().y, a->Position().x, a->Position().z) <
                   std::tuple(b->Position().y, b->Position().x, b->Position().z);
        });
        // A voxel with no palette item or no node to tap is passed over for the next one, so the
        // voxel placed is the lowest that can be reached now, even when that costs another tap on
        // the palette.
        for (const auto* v : missing) {
            // The nodes show for the colour in hand.
            if (v->Color() != colorInHand) {
                auto* item = menu->List->ItemOfColor(v->Color());
                auto* hit =
                    item
                        ? item->gameObject().GetComponentInChildren<Game::Logic::Gameplay::Menu::VoxelColorItemHitArea>(
                              true)
                        : nullptr;
                if (!hit)
                    continue;
                Tap(hit);
                // This is the test's own record of its last palette tap, not read from the menu.
                // It saves a tap for each voxel of the same colour.
                colorInHand = v->Color();
            }
            if (Game::Utils::ClickeableSceneObject* node =
                    Game::Program::Building::NodeToward(*constructor, v->Position())) {
                Tap(node);
                ++voxelsPlaced;
                return;
            }
        }
        // Nothing could be placed. Forgetting the colour makes the next call tap the palette
        // again, which helps when the record no longer fits the menu, for instance when a new
        // build starts with the colour that ended the last one.
        colorInHand.clear();
    }

    // The map's views of a stage and of a spot, as the player sees them.
    static Game::Map::MapScroll* Map()
    {
        // Null outside the main state, so the views below are found only while the map is there.
        auto* main = GameLogic::GetGameStateMain();
        return main ? dynamic_cast<Game::Map::MapScroll*>(main->MapScroll()) : nullptr;
    }
    static Game::Map::StageController* StageView(const std::string& id)
    {
        if (auto* map = Map())
            for (auto& [n, island] : map->Islands())
                if (auto* i = island.get())
                    if (auto* c = i->GetStageController(id))
                        return c;
        return nullptr;
    }
    static Game::Map::SpotController* SpotView(const std::string& id)
    {
        auto spot = Game::Facades::PlayerFacade::Instance().GetMapSpot(id);
        if (auto* map = Map(); map && spot)
            for (auto& [n, island] : map->Islands())
                if (auto* i = island.get())
                    if (auto* c = i->GetSpotController(*spot); c && c->spot() == spot)
                        return c;
        return nullptr;
    }

    // Frames with the player acting until the condition holds.
    bool PlayUntil(const std::function<bool()>& done, int limit)
    {
        // The limit counts rounds, not frames: a round with a palette tap and a node tap takes 1 +
        // 2 + 2 = 5 frames, and the one that fills the profile far more. So 60 * 30 means at least
        // 1800 frames, or 30 seconds of game time.
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Tick();
            Act();
        }
        // Looks once more, since the last round may have been the one that fulfilled the
        // condition.
        return done();
    }
    // The map takes taps as a player would make them only in this state: actions after a challenge
    // are over, no popup is in front and the main screen is active.
    bool InMainAndSettled()
    {
        auto* main = GameLogic::GetGameStateMain();
        return main && main->PostChallengeActionsFinished() && UIManager::IsReady() &&
               !UIManager::Instance()->AnyPopupActive() && UIManager::Instance()->GetActiveScreen("MainScreen");
    }
    // The count is read from the client's preferences. A trigger that has not been stored yet, or
    // a player without preferences, counts as 0 runs.
    static int Runs(const std::string& trigger)
    {
        auto preferences = Game::Facades::PlayerFacade::Instance().GetPreferences();
        return preferences ? preferences->GetInt("taskTrigger-" + trigger).value_or(0) : 0;
    }
    static std::string StageState(const std::string& id)
    {
        auto stage = Game::Facades::PlayerFacade::Instance().GetMapStage(id);
        // An unknown stage gives a text that equals no state, so a comparison fails with a
        // readable value instead of following a null pointer.
        return stage ? std::string(Game::PlayerData::EnumName(Game::PlayerData::StageStateNames, stage->State))
                     : "<none>";
    }

    // Asks the server object directly with the player's own id and token, past the transport, so
    // that looking at the state adds no request of the client's.
    Json ServerState()
    {
        auto& player = Player::Instance();
        auto request = Devserver::Request::FromTarget(
            "GET", "/users/" + player.UserId() + "/state?access_token=" + player.UserToken() + "&language=en");
        return Json::parse(server->Handle(request, kNow).body);
    }

    // Members are destroyed in reverse order, which here means the program, then the transport,
    // then the server: none outlives what it depends on.
    std::unique_ptr<Devserver::Server> server;
    std::shared_ptr<Engine::InProcessTransport> transport;
    std::unique_ptr<Game::Program::GameProgram> program;
    int dialoguesRead = 0;
    int profilesFilled = 0;
    int voxelsPlaced = 0;
    std::string colorInHand;
    std::vector<std::string> popupsConfirmed;
    std::vector<std::string> messages;
};

// Plays one story from start to end, each part building on the state left by the one before. The
// waits are therefore ASSERTs, which stop the test, while EXPECT is kept for findings the rest can
// go on without.
TEST_F(TutorialPlayTest, ANewPlayerGoesThroughTheTutorialAndTheServerAgreesWithTheModel)
{
    Game::Program::ProgramOptions options;
    // Requests to this address are answered by the transport set in SetUp.
    options.server = "http://game.test/";
    options.dataDir = dataPath();
    program = std::make_unique<Game::Program::GameProgram>(options);
    std::ostringstream err;
    ASSERT_TRUE(program->Start(err)) << err.str();
    auto& facade = Game::Facades::PlayerFacade::Instance();

    // The map: the guide says hello and asks for the profile.
    ASSERT_TRUE(PlayUntil([] { return Runs("TutorialProfile") >= 1; }, 60 * 60)) << Engine::Testing::Dump(log());
    EXPECT_EQ(profilesFilled, 1);
    EXPECT_TRUE(facade.HasSetProfile());
    EXPECT_EQ(facade.GetProfile()->Name(), "Tester");

    // The guide's own model, built with guidance, then back on the map.
    ASSERT_TRUE(PlayUntil([] { return Runs("TutorialChallenge") == 1; }, 60 * 120))
        << voxelsPlaced << " voxels placed\n"
        << Engine::Testing::Dump(log());
    EXPECT_TRUE(log().Contains("Start controlled task: TutorialChallenge"));
    // Shows that the player's own taps took part in building the model.
    EXPECT_GE(voxelsPlaced, 4);
    EXPECT_EQ(StageState("island1-stage1"), "Activated") << "the tutorial model is no stage";
    ASSERT_TRUE(PlayUntil([] { return Runs("TutorialFirstStage") == 1; }, 60 * 30)) << Engine::Testing::Dump(log());
    // The trigger's run can be counted while a popup is still closing; the stage is tapped only
    // once nothing covers the map.
    ASSERT_TRUE(PlayUntil([this] { return InMainAndSettled(); }, 60 * 30));

    // The first stage, tapped on the map.
    Game::Map::StageController* stageView = StageView("island1-stage1");
    ASSERT_NE(stageView, nullptr) << "the map shows the first stage";
    Tap(stageView);
    ASSERT_TRUE(PlayUntil([] { return StageState("island1-stage1") == "Completed"; }, 60 * 180))
        << Engine::Testing::Dump(log());
    ASSERT_TRUE(PlayUntil([this] { return GameLogic::GetGameStateMain() && InMainAndSettled(); }, 60 * 60));

    // The capsule it won: the tutorial explains it; the player starts it and opens it with gems.
    ASSERT_TRUE(PlayUntil([] { return Runs("TutorialCapsule") == 1; }, 60 * 30)) << Engine::Testing::Dump(log());
    auto capsules = facade.GetPlayer().Capsules();
    ASSERT_TRUE(capsules);
    // Stays -1 when no capsule waits to be started. With several, the last one in the map's order
    // is taken.
    int slot = -1;
    for (const auto& [id, s] : capsules->Capsules())
        if (s->Status() == Game::PlayerData::CapsuleSlotStatus::INACTIVE)
            slot = id;
    ASSERT_GE(slot, 0) << "the first stage gives a capsule";
    // Read before the capsule is touched, so that the payment shows as a rise.
    const int coinsBefore = facade.GetSoftCoins();
    Game::PlayerData::CapsuleTapFlows::TryActivate(*capsules, slot);
    // The capsule has to be seen as active in the model before it can be sped up.
    ASSERT_TRUE(PlayUntil(
        [&] { return capsules->Capsules().at(slot)->Status() == Game::PlayerData::CapsuleSlotStatus::ACTIVE; }, 600));
    Game::PlayerData::CapsuleTapFlows::TryAccelerate(*capsules, slot);
    using Game::PlayerData::CapsuleSlotStatus;
    // Looks the slot up again on each call, so a status that arrives with a later answer is seen.
    auto status = [&] { return capsules->Capsules().at(slot)->Status(); };
    // Opened at once for gems; a capsule that only finished opening is collected with a tap.
    ASSERT_TRUE(PlayUntil(
        [&] { return status() == CapsuleSlotStatus::COMPLETED || status() == CapsuleSlotStatus::EMPTY; }, 600));
    if (status() == CapsuleSlotStatus::COMPLETED)
        Game::PlayerData::CapsuleTapFlows::TryOpen(*capsules, slot);
    ASSERT_TRUE(PlayUntil([&] { return status() == CapsuleSlotStatus::EMPTY; }, 600));
    // Polled as well, since the coins may reach the model later than the emptied slot.
    EXPECT_TRUE(PlayUntil([&] { return facade.GetSoftCoins() > coinsBefore; }, 600)) << "the capsule pays coins";

    // The first random challenge, from its button; its model goes on a spot of the island.
    auto* mainScreen = dynamic_cast<Game::UI::MainScreen*>(UIManager::Instance()->GetActiveScreen("MainScreen"));
    ASSERT_NE(mainScreen, nullptr);
    // The challenge must be on offer and the map free at the same moment, so both are asked in one
    // condition.
    ASSERT_TRUE(PlayUntil([&] { return facade.RandomChallengeAvailable() && InMainAndSettled(); }, 60 * 30));
    mainScreen->onRandomChallengeButtonClick();
    ASSERT_TRUE(PlayUntil([] { return Runs("TutorialRandom") == 1; }, 60 * 240)) << Engine::Testing::Dump(log());
    ASSERT_TRUE(PlayUntil([this] { return InMainAndSettled(); }, 60 * 30));
    auto inventory = facade.GetPlayer().Inventory();
    ASSERT_TRUE(inventory && !inventory->Items().empty()) << "the random challenge gives its model";
    // A copy of the id, so it still holds after the item has left the inventory.
    const std::string model = inventory->Items().front()->BlueprintId();
    // The spot is bought with a tap, a second tap chooses it, and the model is picked from the inventory.
    Game::Map::SpotController* spotView = SpotView("island1-spot1");
    ASSERT_NE(spotView, nullptr) << "the map shows the first spot";
    Tap(spotView);
    // The spot can be followed without a null check, since SpotView has just found the same id in
    // the model.
    ASSERT_TRUE(PlayUntil([&] { return facade.GetMapSpot("island1-spot1")->IsActivated(); }, 600));
    TickSeconds(1.0f);
    Tap(spotView);
    Game::Map::ModelPlacing::Instance().OnInventoryItemSelected(model);
    // A spot without a model reads as an empty text, which differs from the id that is awaited.
    ASSERT_TRUE(PlayUntil([&] { return facade.GetMapSpot("island1-spot1")->ModelId.value_or("") == model; }, 600));
    ASSERT_TRUE(PlayUntil([] { return Runs("TutorialNextStage") == 1; }, 60 * 30)) << Engine::Testing::Dump(log());
    ASSERT_TRUE(PlayUntil([this] { return InMainAndSettled(); }, 60 * 10));

    // The text after << is evaluated only when the check fails, and then the list has a first
    // entry.
    EXPECT_TRUE(messages.empty()) << "no error was shown: " << messages.front();
    // Joined into one text so that a failure shows every such line at once.
    std::string errors;
    for (const auto& line : log().Lines())
        if (line.type == Engine::LogType::Error || line.type == Engine::LogType::Exception)
            errors += line.message + "\n";
    EXPECT_EQ(errors, "");
    EXPECT_GE(dialoguesRead, 7);

    // The server holds what the client shows, once the last requests are through.
    ASSERT_TRUE(
        PlayUntil([this] { return ServerState()["preferences"].contains("taskTrigger-TutorialNextStage"); }, 600));
    // Taken once, so that the checks below all look at the same state.
    Json state = ServerState();
    EXPECT_EQ(state["profile"]["name"], "Tester");
    // Each entry is a difference between the two sides; comparing with an empty list makes a
    // failure print them.
    EXPECT_EQ(Game::Program::CompareModelWithServer(state), std::vector<std::string>{});
    for (const char* step : {"TutorialProfile", "TutorialChallenge", "TutorialFirstStage", "TutorialCapsule",
                             "TutorialRandom", "TutorialNextStage"}) {
        SCOPED_TRACE(step);
        const std::string key = std::string("taskTrigger-") + step;
        ASSERT_TRUE(state["preferences"].contains(key));
        // The server holds preferences as text and the client reads them as numbers, so a count of
        // 1 is compared as "1".
        EXPECT_EQ(state["preferences"][key].get<std::string>(), std::to_string(Runs(step)));
    }
}

} // namespace

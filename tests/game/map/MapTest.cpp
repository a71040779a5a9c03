// The island map built for a player state from the local game server.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/flow/states/GameStateMain.h"
#include "game/map/IslandController.h"
#include "game/map/MapScroll.h"
#include "game/map/ModelPlacing.h"
#include "game/map/SpotController.h"
#include "game/map/StageController.h"
#include "player/model/InventoryItem.h"
#include "player/model/Island.h"
#include "player/model/JsonReader.h"
#include "player/model/Player.h"
#include "player/model/PlayerInventory.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerWallet.h"
#include "player/model/Spot.h"
#include "player/model/Stage.h"
#include "presentation/sound/MusicManager.h"
#include "tests/game/map/MapRig.h"

namespace MapTests {
namespace {

using Game::Map::IslandController;
using Game::Map::MapScroll;

// Gives these tests a suite of their own and a base for the scroll tests. They use templates built
// in code, with round numbers, so positions can be worked out by hand. Player progress comes
// first, then RegisterTemplates, then BuildMap.
class MapTest : public MapFixture
{};

// The text of the newest message, or an empty string when none was shown, so a test can compare
// without checking for an empty list.
std::string Last(const std::vector<std::pair<std::string, std::string>>& messages)
{
    return messages.empty() ? std::string() : messages.back().second;
}

// The name of the channel added last among those playing. During a change of island the old
// channel may still be in the list, so the last one is taken. Without a manager or a channel the
// result is empty.
std::string Music()
{
    auto* music = Game::Sound::MusicManager::Instance();
    if (!music || music->playingSoundChannels().empty())
        return "";
    return music->playingSoundChannels().back().first;
}

// The starting map: one open island, its first stage ready to build and the other three locked,
// above it a locked island that is placed but has no stages.
TEST_F(MapTest, NewPlayerHasOneIslandWithItsStagesAndSpotsInTheirLockStates)
{
    SignUpAndLoad();
    RegisterTemplates();
    BuildMap();

    ASSERT_EQ(scroll->Islands().size(), 2u); // island 1 and the first locked island
    IslandController* first = scroll->GetIsland(1);
    IslandController* locked = scroll->GetIsland(2);
    ASSERT_TRUE(first && locked);
    EXPECT_TRUE(first->IsActivated());
    EXPECT_FALSE(locked->IsActivated());
    EXPECT_EQ(locked->LockedOverlay(), nullptr) << "no overlay while only one island is unlocked";
    EXPECT_FALSE(first->SpotsHolder()->activeSelf()) << "spots hidden while one island is unlocked";
    EXPECT_EQ(locked->transform().localPosition().y, float(kMapHeight));

    EXPECT_EQ(StageOf("island1-stage1")->Animation()->CurrentState(), "StagesBuild");
    for (const char* id : {"island1-stage2", "island1-stage3", "island1-stage4"})
        EXPECT_EQ(StageOf(id)->Animation()->CurrentState(), "StagesLocked") << id;
    EXPECT_EQ(StageOf("island2-stage1"), nullptr) << "a locked island builds no stages";

    auto* spot1 = SpotOf("island1-spot1");
    ASSERT_TRUE(spot1);
    // This is the spot's own flag. It is set although the holder checked above is off, so the spot
    // appears as soon as the holder is switched on.
    EXPECT_TRUE(spot1->gameObject().activeSelf());
    EXPECT_EQ(spot1->CurrentState(), "Deactivated");
    EXPECT_FALSE(SpotOf("island1-spot3")->gameObject().activeSelf()) << "a spot of an unbought stage is hidden";

    // Lower objects draw over higher ones: the lowest marker gets the highest layer.
    EXPECT_GT(SpotOf("island1-spot1")->Layer(), StageOf("island1-stage4")->Layer());

    // With one open island the top limit equals the lowest camera position, 0, so there is no
    // range to scroll through.
    EXPECT_EQ(scroll->scrollTopLimit, 0.0f);
    ASSERT_EQ(scroll->Limits().size(), 2u);
    // Each pair is the camera height from which an island counts as in view, and its number.
    // Island 2 starts at 20 and takes over half a height earlier, at 10; the -1000 makes island 1
    // cover everything below.
    EXPECT_EQ(scroll->Limits()[0], std::make_pair(-1000.0f, 1));
    EXPECT_EQ(scroll->Limits()[1], std::make_pair(10.0f, 2));
    EXPECT_EQ(cam->localPosition().y, 0.0f);
    EXPECT_EQ(scroll->IslandInView(), 1);
    EXPECT_EQ(Music(), "island1");
}

// With island 1 completed, the build itself asks the server to activate island 2. The camera, the
// music and the limits must then all point to the new island.
TEST_F(MapTest, CompletedIslandUnlocksTheNextOneWhichIsActivatedOnTheServer)
{
    SignUpAndLoad();
    CompleteStages({"island1-stage1", "island1-stage2", "island1-stage3", "island1-stage4"});
    RegisterTemplates();
    BuildMap();
    Settle(10);

    ASSERT_EQ(scroll->Islands().size(), 3u);
    EXPECT_TRUE(scroll->GetIsland(2)->IsActivated());
    EXPECT_EQ(ServerState()["world"]["islands"][1]["state"]["id"], "Activated");
    IslandController* locked = scroll->GetIsland(3);
    ASSERT_TRUE(locked->LockedOverlay());
    EXPECT_EQ(locked->LockedOverlay()->transform().parent(), &locked->hintContainer->transform());
    EXPECT_TRUE(scroll->GetIsland(1)->SpotsHolder()->activeSelf());
    // Completed stages wait for their completion animation.
    for (const char* id : {"island1-stage1", "island1-stage4"})
        EXPECT_EQ(StageOf(id)->Animation()->CurrentState(), "") << id;
    // Starts the animations held back by the build and clears each stage's AnimateCompleted flag,
    // so that a second call has nothing to replay for it.
    scroll->AnimateCompletedStages();
    EXPECT_EQ(StageOf("island1-stage4")->Animation()->CurrentState(), "StagesCompleted");
    EXPECT_FALSE(StageOf("island1-stage4")->stage()->AnimateCompleted);
    EXPECT_EQ(StageOf("island2-stage1")->Animation()->CurrentState(), "StagesBuy");
    EXPECT_EQ(StageOf("island2-stage2")->Animation()->CurrentState(), "StagesLocked");

    // Top limit: island 2 at 20, half its height, less 8; the camera goes to its first stage (20 + 2).
    EXPECT_EQ(scroll->scrollTopLimit, 22.0f);
    EXPECT_EQ(cam->localPosition().y, 22.0f);
    EXPECT_EQ(scroll->IslandInView(), 2);
    EXPECT_EQ(Music(), "island2");
    // Island 3 starts at 40, so it comes into view at 40 - 10 = 30. The camera at 22 lies between
    // 10 and 30, which gives island 2.
    EXPECT_EQ(scroll->Limits().back(), std::make_pair(30.0f, 3));
}

// Starts each test with two open islands and the camera resting exactly on the top limit of 22, so
// a drag one way scrolls freely and a drag the other way stretches the band at once.
class MapScrollTest : public MapTest
{
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        SignUpAndLoad();
        CompleteStages({"island1-stage1", "island1-stage2", "island1-stage3", "island1-stage4"});
        RegisterTemplates();
        BuildMap();
        Settle(10);
    }
    // A finger held at the start point, moved by dy pixels per step for the given steps.
    void Drag(float dy, int steps)
    {
        Engine::Input::InjectTouchBegin(1, pos);
        // The touch needs a step of its own before it moves, so that the first move has an earlier
        // position to be measured against.
        Fixed(1);
        for (int i = 0; i < steps; ++i) {
            // The position is kept in the fixture, so a later touch begins where this one ended
            // and causes no jump.
            pos.y += dy;
            Engine::Input::InjectTouchMove(1, pos);
            Fixed(1);
        }
    }
    // The ended touch is still counted in its last frame; the next step has no touch.
    void Release()
    {
        Engine::Input::InjectTouchEnd(1);
        Fixed(2);
    }
    // In pixels; a growing y is the finger going up, which moves the camera down.
    glm::vec2 pos{540.0f, 1000.0f};
};

// Five moves of 30 pixels give a short drag that leaves the camera with speed to glide on.
TEST_F(MapScrollTest, DragMovesTheCameraAgainstTheFingerAndGlidesAfterRelease)
{
    float start = cam->localPosition().y;
    Drag(30.0f, 5); // finger up: camera down
    float afterDrag = cam->localPosition().y;
    EXPECT_LT(afterDrag, start);
    EXPECT_TRUE(screen.scrolling);
    // Read while the finger is still down, as the value from which the glide starts; negative
    // means downwards.
    float inertia = scroll->Inertia();
    EXPECT_LT(inertia, 0.0f);
    Release();
    EXPECT_FALSE(screen.scrolling);
    EXPECT_LT(cam->localPosition().y, afterDrag) << "glides on after the finger lifts";
    // Release runs two steps, and the first still counts the touch. Only the second is a glide
    // step, so the inertia has been multiplied by 0.95 exactly once.
    EXPECT_NEAR(scroll->Inertia(), inertia * 0.95f, 1e-4f);
    Fixed(400);
    // 400 steps of 0.95 alone would leave about a billionth of the speed, so an exact 0 shows that
    // the glide is really ended and does not just fade.
    EXPECT_EQ(scroll->Inertia(), 0.0f);
    EXPECT_GE(cam->localPosition().y, 0.0f) << "never below 0";
}

// A new touch during a glide could be the start of another drag, so it stops the glide only after
// it has rested for a moment.
TEST_F(MapScrollTest, RestingFingerStopsTheGlideAndATapDoesNotScroll)
{
    Drag(30.0f, 5);
    Release();
    ASSERT_NE(scroll->Inertia(), 0.0f);
    Engine::Input::InjectTouchBegin(1, pos);
    // Three steps stay within the first 0.1 s; the four that follow go past it.
    Fixed(3);
    EXPECT_NE(scroll->Inertia(), 0.0f) << "the glide goes on during the first 0.1 s";
    Fixed(4);
    EXPECT_EQ(scroll->Inertia(), 0.0f);
    // The finger never moved, so lifting it must leave the camera where it stopped, with no new
    // glide.
    float y = cam->localPosition().y;
    Release();
    Fixed(5);
    EXPECT_EQ(cam->localPosition().y, y);
}

TEST_F(MapScrollTest, ElasticBandAboveTheTopAndSpringBack)
{
    // Finger down: camera up, past the top limit of 22.
    Drag(-60.0f, 60);
    float y = cam->localPosition().y;
    EXPECT_GT(y, scroll->scrollTopLimit + 1.0f);
    EXPECT_LE(y, scroll->scrollElasticTopLimit());
    EXPECT_LE(y, scroll->scrollTopLimit + 8.0f + 0.5f) << "the elastic factor turns negative above top + 8";
    EXPECT_LT(scroll->ElasticFactor(), 0.7f);
    Release();
    // Sinks 0.3 per step while out of bounds.
    float before = cam->localPosition().y;
    Fixed(1);
    // Guards the next check: from above 23.3 a full step of 0.3 still ends above 23, so it is not
    // cut short near the limit.
    ASSERT_GT(before, scroll->scrollTopLimit + 1.3f);
    EXPECT_NEAR(cam->localPosition().y, before - 0.3f, 1e-4f);
    // 100 steps could sink 30 units, while the camera is at most 8.5 above the limit.
    Fixed(100);
    EXPECT_FALSE(scroll->IsOutOfBounds());
    // One line for the whole stretch and return, not one for each step out of bounds.
    EXPECT_EQ(log().CountContaining("Map island out of bounds!!!!"), 1);
}

// The drag and the glide take the camera below 10, the height at which island 2 gives way to
// island 1, and the music has to change with it.
TEST_F(MapScrollTest, MusicFollowsTheIslandInView)
{
    EXPECT_EQ(Music(), "island2");
    auto* music = Game::Sound::MusicManager::Instance();
    Drag(30.0f, 30);
    Release();
    Fixed(400);
    EXPECT_LT(cam->localPosition().y, 10.0f);
    EXPECT_EQ(scroll->IslandInView(), 1);
    EXPECT_EQ(Music(), "island1");
    EXPECT_TRUE(music->ChannelOf("island1"));
}

// Stage 1 of island 1 has its marker at 2 on an island that starts at 0, so the camera ends at 2.
// The music shows that the island in view is checked again at the end, without a finger.
TEST_F(MapScrollTest, AutomaticScrollToAStageEndsWithACheckOfTheIslandInView)
{
    scroll->ScrollToStage(1, 1, 1.0f);
    EXPECT_TRUE(scroll->IsMovingAutomatically());
    StepSeconds(1.2f);
    EXPECT_FALSE(scroll->IsMovingAutomatically());
    EXPECT_FLOAT_EQ(cam->localPosition().y, 2.0f);
    EXPECT_EQ(scroll->IslandInView(), 1);
    EXPECT_EQ(Music(), "island1");
    scroll->ScrollToIsland(9, 1.0f);
    EXPECT_FALSE(scroll->IsMovingAutomatically()) << "an island not on the map does nothing";
}

// Follows one stage from purchase to play. The taps call the controller directly, so two of them
// can come without a frame in between, as in a fast double tap.
TEST_F(MapTest, BuyingAStageRevealsItsSpotsAndADoubleTapDoesNotPlayIt)
{
    SignUpAndLoad();
    CompleteStages({"island1-stage1"});
    RegisterTemplates();
    BuildMap();
    auto* stage = StageOf("island1-stage2");
    auto* spot = SpotOf("island1-spot3");
    EXPECT_EQ(stage->Animation()->CurrentState(), "StagesBuy");
    EXPECT_FALSE(spot->gameObject().activeSelf());
    int coins = Game::PlayerData::Player::Instance().wallet()->Coins();

    stage->OnTap();
    EXPECT_EQ(stage->Animation()->CurrentState(), "StagesBought");
    // The stage already shows its bought animation, and this tap must neither buy again nor start
    // it.
    stage->OnTap(); // the second tap of a double tap
    EXPECT_TRUE(plays.empty());
    Settle(5);
    // Island 1 and its stage 2, both counted from 0.
    EXPECT_EQ(ServerState()["world"]["islands"][0]["stages"][1]["state"]["id"], "Activated");
    EXPECT_EQ(Game::PlayerData::Player::Instance().wallet()->Coins(), coins - 50);
    // The spot is revealed with a delay after the purchase, not together with the server's answer.
    StepSeconds(0.6f);
    EXPECT_TRUE(spot->gameObject().activeSelf());
    EXPECT_EQ(spot->CurrentState(), "Unlock");

    stage->OnTap();
    // The first tap has started the stage, and further ones are ignored until OnStartFailed opens
    // it again; hence one entry in plays here and two at the end.
    stage->OnTap();
    EXPECT_EQ(plays, std::vector<std::string>{"island1-stage2"});
    stage->OnStartFailed();
    stage->OnTap();
    EXPECT_EQ(plays.size(), 2u) << "a failed start can be played again";
}

// A new player has coins but no models, so the first spot can be bought, yet a later tap on it has
// nothing to place.
TEST_F(MapTest, BuyingASpotAndTappingItWithAndWithoutModels)
{
    SignUpAndLoad();
    RegisterTemplates();
    BuildMap();
    auto* spot = SpotOf("island1-spot1");
    spot->OnTap();
    EXPECT_EQ(spot->CurrentState(), "Buy");
    spot->OnTap();
    EXPECT_TRUE(messages.empty()) << "taps right after buying are ignored";
    Settle(5);
    EXPECT_EQ(ServerState()["world"]["islands"][0]["stages"][0]["spots"][0]["state"]["id"], "Activated");
    // Lets the time pass in which taps are ignored after buying; without it the next tap would
    // give no message.
    StepSeconds(0.6f);
    spot->OnTap();
    EXPECT_EQ(Last(messages), "NO_MODELS");
    // The tap ends with the message and is not handed on to the code that places models.
    EXPECT_TRUE(spotTaps.empty());

    // Not enough coins.
    Game::PlayerData::Player::Instance().wallet()->Coins(0);
    SpotOf("island1-spot2")->OnTap();
    EXPECT_EQ(Last(messages), "NO_COINS");
    // A purchase refused for lack of coins leaves the spot's look as it was.
    EXPECT_EQ(SpotOf("island1-spot2")->CurrentState(), "Deactivated");
}

// While a model is being placed, a stage tap would leave the placing half done, so it shows a
// message and does not play.
TEST_F(MapTest, TappingAStageWhilePlacingAModelOnlyWarns)
{
    SignUpAndLoad();
    RegisterTemplates();
    BuildMap();
    screen.editing = true;
    StageOf("island1-stage1")->OnTap();
    EXPECT_EQ(Last(messages), "CANT_PLACE_MODEL");
    EXPECT_TRUE(plays.empty());
}

} // namespace
} // namespace MapTests

namespace MapTests {
namespace {

using Game::Map::ModelPlacing;

// Tests of placing models on spots. ModelPlacing is one shared instance, so SetUp connects its
// callbacks to this fixture and TearDown replaces it by a fresh one. The screen flag, the confirm
// question and the previews are recorded here in place of real popups.
class PlacingTest : public MapFixture
{
protected:
    void SetUp() override
    {
        MapFixture::SetUp();
        SignUpAndLoad();
        bool done = false;
        // Winning a challenge puts a model into the inventory. The answer sets a local variable
        // through a reference, so SetUp steps until it has arrived, and the map is built after
        // that.
        Commands().CompleteChallenge(true, 30, [&](const auto&) { done = true; });
        EXPECT_TRUE(StepUntil([&] { return done; }));
        Settle(5);
        RegisterTemplates();
        BuildMap();
        auto& placing = ModelPlacing::Instance();
        placing.Clear();
        placing.mapScroll = [this] { return scroll; };
        placing.setEditing = [this](bool e) { screen.editing = e; };
        placing.openInventory = [this] { ++inventoryOpened; };
        placing.confirm = [this](const std::string&, const std::string& m, ModelPlacing::ConfirmCallback cb) {
            messages.emplace_back("confirm", m);
            // The question is not answered here; the test calls the kept callback with true or
            // false when it chooses.
            pendingConfirm = std::move(cb);
        };
        placing.showPreview = [this](const std::string& id, const std::string& popup, const auto&) {
            // The preview is only noted and stays open until the test calls PreviewDone, which
            // lets a test hold one in its loading state.
            previews.push_back(id + "@" + popup);
        };
        Game::Map::MapHooks::Current().onFreeSpotTap = [](const auto& spot) {
            ModelPlacing::Instance().OnFreeSpotTap(spot);
        };
    }
    void TearDown() override
    {
        // The callbacks hold a pointer to this fixture. They must be dropped before it is
        // destroyed, and no chosen model or spot may reach the next test.
        ModelPlacing::Instance() = ModelPlacing();
        MapFixture::TearDown();
    }
    void BuySpot(const std::string& id)
    {
        SpotOf(id)->OnTap();
        Settle(5);
        // A bought spot ignores taps for a short time; after this wait the next tap in a test
        // counts.
        StepSeconds(0.6f);
    }
    std::string FirstModel()
    {
        for (const auto& item : Game::PlayerData::Player::Instance().Inventory()->Items())
            if (item->Quantity() > 0)
                return item->BlueprintId();
        return "";
    }
    int inventoryOpened = 0;
    ModelPlacing::ConfirmCallback pendingConfirm;
    std::vector<std::string> previews;
};

// The order model first, then spot. The player's map is changed at once and the server follows, so
// the two are checked apart, before and after settling.
TEST_F(PlacingTest, ModelInHandThenEmptySpotPlacesItAndTheServerKeepsIt)
{
    std::string model = FirstModel();
    ASSERT_FALSE(model.empty()) << "a won random challenge gives a model";
    BuySpot("island1-spot1");
    ModelPlacing::Instance().OnInventoryItemSelected(model);
    EXPECT_TRUE(screen.editing);
    EXPECT_EQ(SpotOf("island1-spot1")->CurrentState(), "Selection");
    SpotOf("island1-spot1")->OnTap();
    EXPECT_FALSE(screen.editing) << "idle at once, before the server answers";
    EXPECT_FALSE(ModelPlacing::Instance().ItemToPlace());
    auto spot = Game::PlayerData::Player::Instance().Map()->GetSpot("island1-spot1");
    EXPECT_EQ(spot->BlueprintId.value_or(""), model);
    Settle(10);
    EXPECT_EQ(ServerState()["world"]["islands"][0]["stages"][0]["spots"][0]["model"]["blueprintId"], model)
        << ServerState()["world"]["islands"][0]["stages"][0]["spots"][0].dump();
}

// The order spot first, then model, followed by the three ways a tap on an occupied spot can go:
// preview with nothing in hand, a refused replace and a confirmed one.
TEST_F(PlacingTest, OccupiedSpotAsksBeforeReplacingAndKeepsTheSelectionOnCancel)
{
    std::string model = FirstModel();
    ASSERT_FALSE(model.empty());
    BuySpot("island1-spot1");
    auto& placing = ModelPlacing::Instance();
    // Spot first, then the model: placed without confirmation.
    SpotOf("island1-spot1")->OnTap();
    EXPECT_EQ(inventoryOpened, 1);
    // LOCATE remembers that a spot is waiting, so the next model picked goes straight to it.
    EXPECT_EQ(placing.modelSelection, ModelPlacing::ModelSelection::LOCATE);
    placing.OnInventoryItemSelected(model);
    Settle(10);
    ASSERT_FALSE(Game::PlayerData::Player::Instance().Map()->GetSpot("island1-spot1")->IsEmpty());

    // Nothing in hand: the occupied spot shows its model.
    SpotOf("island1-spot1")->OnTap();
    EXPECT_EQ(previews, std::vector<std::string>{model + "@SpotModelPreviewPopup"});
    // Ends the loading state, so that a later preview is not refused; closing the popup then
    // forgets the spot.
    placing.PreviewDone();
    placing.OnSpotPreviewClosed();
    EXPECT_FALSE(placing.SpotToPlace());

    // A second model in hand on the occupied spot asks first.
    bool done = false;
    Commands().CompleteChallenge(true, 30, [&](const auto&) { done = true; });
    ASSERT_TRUE(StepUntil([&] { return done; }));
    Settle(5);
    std::string second = FirstModel();
    ASSERT_FALSE(second.empty());
    placing.OnInventoryItemSelected(second);
    SpotOf("island1-spot1")->OnTap();
    ASSERT_TRUE(pendingConfirm);
    EXPECT_EQ(messages.back().second, "REPLACE_MODEL");
    pendingConfirm(false);
    EXPECT_TRUE(screen.editing) << "a cancelled replace keeps the model in hand";
    EXPECT_EQ(placing.ItemToPlace(), second);
    // Cancelling used up the first question, so the spot has to be tapped again to get a new one.
    SpotOf("island1-spot1")->OnTap();
    pendingConfirm(true);
    Settle(10);
    EXPECT_EQ(Game::PlayerData::Player::Instance().Map()->GetSpot("island1-spot1")->BlueprintId.value_or(""), second);
    EXPECT_EQ(ServerState()["world"]["islands"][0]["stages"][0]["spots"][0]["model"]["blueprintId"], second);
    EXPECT_FALSE(screen.editing);
}

// Covers cancelling from both sides, with a model in hand and with a spot chosen. After either
// one, nothing may be left that a later choice could combine with.
TEST_F(PlacingTest, CancellingTheEditionInTheMainStateForgetsModelAndSpotAndRestoresTheSpots)
{
    std::string model = FirstModel();
    ASSERT_FALSE(model.empty());
    BuySpot("island1-spot1");
    auto& placing = ModelPlacing::Instance();
    placing.OnInventoryItemSelected(model);
    ASSERT_TRUE(screen.editing);
    ASSERT_EQ(SpotOf("island1-spot1")->CurrentState(), "Selection");

    // The state is used on its own, without entering it; the cancel works through the shared
    // ModelPlacing and the callbacks set above.
    Game::Logic::GameStateMain main;
    main.OnEditionCanceled();
    EXPECT_FALSE(screen.editing);
    EXPECT_FALSE(placing.ItemToPlace());
    EXPECT_FALSE(placing.SpotToPlace());
    EXPECT_EQ(SpotOf("island1-spot1")->CurrentState(), "Activated") << "a bought spot's own look";

    // A spot chosen first is forgotten too: the next model in hand does not land on it.
    SpotOf("island1-spot1")->OnTap();
    ASSERT_TRUE(placing.SpotToPlace());
    main.OnEditionCanceled();
    EXPECT_FALSE(placing.SpotToPlace());
    EXPECT_EQ(placing.modelSelection, ModelPlacing::ModelSelection::NONE);
    placing.OnInventoryItemSelected(model);
    Settle(5);
    // The model is in hand again, but the spot chosen before the cancel stays empty because no tap
    // followed.
    EXPECT_TRUE(Game::PlayerData::Player::Instance().Map()->GetSpot("island1-spot1")->IsEmpty());
}

TEST_F(PlacingTest, PlacingWhenTheItemOrSpotIsGoneOnlyLogs)
{
    BuySpot("island1-spot1");
    auto& placing = ModelPlacing::Instance();
    auto spot = Game::PlayerData::Player::Instance().Map()->GetSpot("island1-spot1");
    // The number of "place" requests so far. If it is unchanged later, the refusal was made
    // locally and the server was never asked.
    std::size_t sent = SentTo("place").size();
    placing.OnInventoryItemSelected("no-such-model");
    placing.OnFreeSpotTap(spot);
    EXPECT_TRUE(log().Contains("the model is no longer in the inventory"));
    EXPECT_EQ(SentTo("place").size(), sent);

    // A spot not bought is refused locally with a log line.
    placing.Clear();
    placing.OnInventoryItemSelected(FirstModel());
    placing.OnFreeSpotTap(Game::PlayerData::Player::Instance().Map()->GetSpot("island1-spot2"));
    EXPECT_TRUE(log().Contains("the spot is not bought"));
    EXPECT_EQ(SentTo("place").size(), sent);
}

// Both orders of choosing can find their first half gone by the time the second arrives. The
// editing must then end and the spots return to their own look, or the screen would stay in the
// placing mode.
TEST_F(PlacingTest, AModelGoneOrASpotReplacedMeanwhileEndsTheEditing)
{
    BuySpot("island1-spot1");
    auto& placing = ModelPlacing::Instance();
    auto spot = Game::PlayerData::Player::Instance().Map()->GetSpot("island1-spot1");

    // The model in hand was sold before the spot was tapped.
    placing.OnInventoryItemSelected("no-such-model");
    ASSERT_TRUE(screen.editing);
    ASSERT_EQ(SpotOf("island1-spot1")->CurrentState(), "Selection");
    placing.OnFreeSpotTap(spot);
    EXPECT_FALSE(screen.editing);
    EXPECT_FALSE(placing.ItemToPlace());
    EXPECT_EQ(SpotOf("island1-spot1")->CurrentState(), "Activated");

    // The spot chosen first was replaced by a refill of the map before the model was picked.
    Game::PlayerData::Json data = ServerState()["world"]["islands"][0]["stages"][0]["spots"][0];
    // Built from the server's data for the same spot, so its content matches and only the object
    // differs from the one on the map, as after a refill.
    auto stale = std::make_shared<Game::PlayerData::Spot>(spot->Number, &data);
    placing.OnFreeSpotTap(stale);
    // Choosing a spot first also turns the editing on, so the failure below has something to end.
    ASSERT_TRUE(screen.editing);
    placing.OnInventoryItemSelected(FirstModel());
    EXPECT_TRUE(log().Contains("the spot is no longer on the map"));
    EXPECT_FALSE(screen.editing);
    EXPECT_FALSE(placing.SpotToPlace());
    EXPECT_EQ(SpotOf("island1-spot1")->CurrentState(), "Activated");
}

// PreviewModel returns true when it starts a preview and false while one is loading. The refused
// "apple" adds nothing to the list, and works once PreviewDone has been called.
TEST_F(PlacingTest, ASecondPreviewWhileOneIsLoadingIsIgnored)
{
    auto& placing = ModelPlacing::Instance();
    EXPECT_TRUE(placing.PreviewModel("duck", "StageModelPreviewPopup", std::nullopt));
    EXPECT_FALSE(placing.PreviewModel("apple", "StageModelPreviewPopup", std::nullopt));
    EXPECT_EQ(previews.size(), 1u);
    placing.PreviewDone();
    EXPECT_TRUE(placing.PreviewModel("apple", "StageModelPreviewPopup", std::nullopt));
}

} // namespace
} // namespace MapTests

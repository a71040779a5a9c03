// The "Map" scene and the map templates as the game ships them (assets/), built for a player state
// from the local game server: every component resolved, scrolling, the island in view, taps on stages
// and spots through the map camera, and the analytics events of purchases.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RichText.h"
#include "game/map/BGFader.h"
#include "game/map/IslandController.h"
#include "game/map/MapMetrics.h"
#include "game/map/MapScroll.h"
#include "game/map/MapStateLooks.h"
#include "game/map/SpotController.h"
#include "game/map/StageController.h"
#include "player/challenges/ChallengeResult.h"
#include "player/model/Player.h"
#include "player/model/PlayerWallet.h"
#include "presentation/localization/GameLocalizationManager.h"
#include "presentation/localization/LocalizationConfig.h"
#include "presentation/localization/LocalizationManager.h"
#include "presentation/sound/MusicManager.h"
#include "server/commands/ClientServices.h"
#include "tests/game/map/MapRig.h"

namespace MapTests {
namespace {

using Engine::SceneObject;
using Game::Map::IslandController;
using Game::Map::MapScroll;

// One analytics event as the test sink records it, with each property turned into text so that a
// test compares plain strings.
struct Event
{
    std::string name;
    std::map<std::string, std::string> data;
};

// Every test follows one order: sign up, complete stages if it needs more progress, then LoadMap,
// because the map is built from the player state at that moment. Taps go in as injected touches,
// and the events they cause are collected in the fixture from SetUp to TearDown.
class MapSceneTest : public MapFixture
{
protected:
    void SetUp() override
    {
        MapFixture::SetUp();
        Engine::Application::SetSystemLanguage("English");
        SceneObject* texts = SceneObject::Create("Localization");
        // The object is off while the config is filled and both managers are added, and on only
        // afterwards, so the texts are configured before the object becomes active.
        texts->SetActive(false);
        auto* config = texts->AddComponent<Corvane::Localization::LocalizationConfig>();
        Game::Localization::GameLocalizationManager::SetupConfig(*config);
        texts->AddComponent<Corvane::Localization::LocalizationManager>();
        texts->AddComponent<Game::Localization::GameLocalizationManager>();
        texts->SetActive(true);
        // The sink holds a pointer to this fixture, which is why TearDown has to remove it again.
        Game::Api::Commands::ClientServices::SetAnalytics(
            [this](const std::string& name, const Game::Metrics::PropertyBag* data) {
                std::map<std::string, std::string> texts;
                // An event may come without properties (null data); it is then stored with an
                // empty map. The loop runs over a copy that lives until the loop ends.
                for (const auto& [key, value] : data ? *data : Game::Metrics::PropertyBag{})
                    texts[key] = Game::Metrics::ToText(value);
                events.push_back({name, texts});
            });
    }
    void TearDown() override
    {
        // Removed first, so nothing reported during the base teardown lands in the events of a
        // fixture that is going away.
        Game::Api::Commands::ClientServices::SetAnalytics(nullptr);
        MapFixture::TearDown();
    }

    // Loads "Scenes/Map.json" and builds the map from the packaged island, stage and spot templates.
    MapScroll* LoadMap()
    {
        // A failed load is only recorded here; the missing MapScroll then makes this return null,
        // and the callers assert on that.
        Engine::Scene* scene = Engine::SceneManager::LoadScene("Map", Engine::LoadSceneMode::Additive);
        EXPECT_TRUE(scene);
        scroll = Engine::FindObjectOfType<MapScroll>();
        if (!scroll)
            return nullptr;
        // TapOn and the camera checks read this member, so they work only after a successful
        // LoadMap.
        cam = scroll->cam.get();
        scroll->InitMapScroll(Game::GameData::EmptyChallengeResult::Create(nullptr));
        Step(2);
        return scroll;
    }
    std::string LookOf(Engine::Component* controller)
    {
        // A missing controller or looks component gives "(none)", so a comparison fails with a
        // readable value instead of a crash.
        auto* looks = controller ? controller->gameObject().GetComponent<Game::Map::MapStateLooks>() : nullptr;
        return looks ? looks->Current() : "(none)";
    }
    // The text shown by the label object at path under the controller's object.
    std::string TextOf(Engine::Component* controller, const std::string& path)
    {
        // A null controller, a path that finds nothing and an object without a RichText all end in
        // "(none)".
        Engine::Transform* t = controller ? controller->transform().Find(path) : nullptr;
        auto* text = t ? t->gameObject().GetComponent<Engine::UI::RichText>() : nullptr;
        return text ? text->text() : "(none)";
    }
    // A finger put down and lifted over the object, through the map camera.
    void TapOn(Engine::Component* target)
    {
        auto* camera = cam->gameObject().GetComponent<Engine::Camera>();
        // The point lies 0.3 units above the object's origin and is projected through the map
        // camera, so the touch takes the way of a real finger: screen position first, then
        // whatever the map finds there.
        glm::vec3 p = camera->WorldToScreenPoint(target->transform().position() + glm::vec3(0.0f, 0.3f, 0.0f));
        Engine::Input::InjectTouchBegin(7, glm::vec2(p));
        // The finger stays down for one frame so that press and lift are seen in different frames;
        // two more frames let the tap be handled.
        Step(1);
        Engine::Input::InjectTouchEnd(7);
        Step(2);
    }
    std::map<std::string, std::string> Last(const std::string& name) const
    {
        // Searches from the newest event back. With no match the map is empty and at() on it would
        // throw, so the tests assert the count of a name before they first read its properties.
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name)
                return it->data;
        return {};
    }
    // Errors of the build; the rig has no blueprints manager, so the stages' fetches are left out.
    int BuildErrors()
    {
        int n = 0;
        // Adds 1 for a line that is an error and does not mention BlueprintsManager; other errors
        // all count.
        for (const auto& line : log().Lines())
            n += line.type == Engine::LogType::Error && line.message.find("BlueprintsManager") == std::string::npos;
        return n;
    }
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e.name == name ? 1 : 0;
        return n;
    }

    std::vector<Event> events;
};

// A new player gives the smallest map, island 1 open and island 2 locked, on which the references,
// markers and labels of the packaged files are checked one by one.
TEST_F(MapSceneTest, PackagedSceneResolvesEveryComponentAndBuildsTheIslands)
{
    SignUpAndLoad();
    ASSERT_TRUE(LoadMap());
    // Checked right after the build, and once more at the end so that errors logged in between are
    // caught too. The log is printed on failure.
    EXPECT_EQ(BuildErrors(), 0) << Engine::Testing::Dump(log());

    // The scene's own objects.
    ASSERT_TRUE(cam);
    EXPECT_TRUE(cam->gameObject().GetComponent<Engine::Camera>());
    for (auto* layer : {scroll->paral1.get(), scroll->paral2.get(), scroll->paral3.get()})
        EXPECT_TRUE(layer);
    auto* fader = Engine::FindObjectOfType<Game::Map::BGFader>();
    ASSERT_TRUE(fader);
    ASSERT_TRUE(fader->Cam.get() && fader->Background.get());
    EXPECT_TRUE(fader->Background->sprite());
    ASSERT_TRUE(fader->GradientProxy());
    EXPECT_TRUE(fader->GradientProxy()->HasProperty("_Color2"));
    EXPECT_EQ(SceneObject::FindGameObjectsWithTag("Colorfade").size(), 5u);
    auto clouds = Engine::FindObjectsOfType<Game::Map::MapClouds>();
    EXPECT_GE(clouds.size(), 6u);
    for (auto* cloud : clouds)
        EXPECT_TRUE(cloud->gameObject().GetComponent<Engine::SpriteRenderer>()->sprite());

    // Island 1 and the first locked island, from their templates.
    ASSERT_EQ(scroll->Islands().size(), 2u);
    IslandController* first = scroll->GetIsland(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->MapHeight, 20);
    EXPECT_EQ(first->stagesPositions.size(), 4u);
    EXPECT_EQ(first->spotsPositions.size(), 6u);
    EXPECT_TRUE(first->hintContainer.get());
    // Islands are stacked: island 2 starts where island 1, 20 high, ends.
    EXPECT_EQ(scroll->GetIsland(2)->transform().localPosition().y, 20.0f);
    // The decorations moved under the map's parallax layers.
    EXPECT_EQ(first->transform().Find("paral1"), nullptr);
    // The island no longer has its own "paral1" while the map's layer has children, which shows
    // that the decorations were moved and not just dropped.
    EXPECT_GT(scroll->paral1->childCount(), 0);

    // Stages with their animator, looks and texts; the first can be played, the others are locked.
    auto* stage1 = StageOf("island1-stage1");
    ASSERT_TRUE(stage1);
    EXPECT_EQ(stage1->Animation()->CurrentState(), "StagesBuild");
    EXPECT_EQ(LookOf(stage1), "Build");
    EXPECT_EQ(TextOf(stage1, "Number/Text"), "Stage 1");
    EXPECT_EQ(TextOf(stage1, "Looks/Build/State/Text"), "Play");
    auto* stage2 = StageOf("island1-stage2");
    EXPECT_EQ(LookOf(stage2), "Locked");
    EXPECT_TRUE(stage1->transform().Find("modelParent/model")->gameObject().GetComponent<Engine::SpriteRenderer>());
    // The marker list counts from 0, so stage 1 hangs under marker 0.
    EXPECT_EQ(stage1->transform().parent(), first->stagesPositions[0].get());

    // The spots wait for a second island; the first one's price is on its label already.
    auto* spot1 = SpotOf("island1-spot1");
    ASSERT_TRUE(spot1);
    // The holder hides all spots at once, while the spots below it keep their own active flags and
    // texts. That is why the price can be read here and spot 3 is still checked by itself.
    EXPECT_FALSE(first->SpotsHolder()->activeSelf());
    EXPECT_EQ(TextOf(spot1, "Looks/Deactivated/Cost/Text"), "20");
    EXPECT_FALSE(SpotOf("island1-spot3")->gameObject().activeSelf());
    EXPECT_EQ(BuildErrors(), 0) << Engine::Testing::Dump(log());
}

// Completing the four stages of island 1 opens island 2, so the map holds two open islands and a
// locked third one with its overlay.
TEST_F(MapSceneTest, SecondIslandShowsTheLockedOverlayWithItsLevelAndScrollsWithMusic)
{
    SignUpAndLoad();
    CompleteStages({"island1-stage1", "island1-stage2", "island1-stage3", "island1-stage4"});
    ASSERT_TRUE(LoadMap());
    // Island 2 is activated through the server, so the answers need some frames before the state
    // is checked.
    Settle(10);

    ASSERT_EQ(scroll->Islands().size(), 3u);
    EXPECT_TRUE(scroll->GetIsland(2)->IsActivated());
    IslandController* locked = scroll->GetIsland(3);
    ASSERT_TRUE(locked->LockedOverlay());
    EXPECT_EQ(locked->LockedOverlay()->transform().parent(), &locked->hintContainer->transform());
    EXPECT_EQ(TextOf(locked, "Hint/map_locked(Clone)/Level/Text"), "Reach level 5 to unlock");
    // Island 2 starts at 20; half its height of 20 is added and 8 taken off: 20 + 10 - 8 = 22.
    EXPECT_EQ(scroll->scrollTopLimit, 22.0f);
    // The height comes from the packaged stage marker, hence 19.1 here and not the 22 of the
    // templates built in code; the tolerance covers float rounding.
    EXPECT_NEAR(cam->localPosition().y, 19.1f, 1e-4f) << "on the first stage of island 2";
    EXPECT_EQ(scroll->IslandInView(), 2);

    // A drag down the map (finger up) moves the camera to island 1, and the glide ends there.
    glm::vec2 pos{540.0f, 600.0f};
    Engine::Input::InjectTouchBegin(1, pos);
    Fixed(1);
    // 40 moves of 30 pixels take the finger from 600 to 1800. Each move gets its own fixed step,
    // so none is merged with the next.
    for (int i = 0; i < 40; ++i) {
        pos.y += 30.0f;
        Engine::Input::InjectTouchMove(1, pos);
        Fixed(1);
    }
    Engine::Input::InjectTouchEnd(1);
    // Long enough for the glide to run out; the camera must then be in island 1's range, below 10,
    // without having sunk under 0.
    Fixed(400);
    EXPECT_LT(cam->localPosition().y, 10.0f);
    EXPECT_GE(cam->localPosition().y, 0.0f);
    EXPECT_EQ(scroll->IslandInView(), 1);
    EXPECT_TRUE(Game::Sound::MusicManager::Instance()->ChannelOf("island1"));

    // An automatic scroll back to the second island's second stage.
    scroll->ScrollToStage(2, 2, 1.0f);
    // The scroll lasts 1 second; the extra 0.2 leaves room for its last frame and the check of the
    // island in view.
    StepSeconds(1.2f);
    EXPECT_FALSE(scroll->IsMovingAutomatically());
    EXPECT_EQ(scroll->IslandInView(), 2);
}

// Walks through one purchase chain with real touches: buy a stage, play it, buy one of its spots,
// then fail to buy the next for lack of coins.
TEST_F(MapSceneTest, TapsOnStagesAndSpotsReachTheirControllersThroughTheMapCamera)
{
    SignUpAndLoad();
    CompleteStages({"island1-stage1", "island1-stage2", "island1-stage3", "island1-stage4"});
    ASSERT_TRUE(LoadMap());
    Settle(10);
    auto* stage = StageOf("island2-stage1");
    ASSERT_EQ(LookOf(stage), "Buy");
    EXPECT_EQ(TextOf(stage, "Looks/Buy/State/Text"), "Unlock for 150");
    // The balance is read before the tap, so the check is on the difference of 150 and does not
    // depend on what the earlier stages cost or earned.
    int coins = Game::PlayerData::Player::Instance().wallet()->Coins();
    // Completing stages and building the map may have reported events; from here the counts cover
    // only the taps below.
    events.clear();

    TapOn(stage);
    // Animation and look change with the tap itself; the coins are checked only after the server
    // has had time to answer.
    EXPECT_EQ(stage->Animation()->CurrentState(), "StagesBought");
    EXPECT_EQ(LookOf(stage), "Build");
    Settle(5);
    EXPECT_EQ(Game::PlayerData::Player::Instance().wallet()->Coins(), coins - 150);
    ASSERT_EQ(Count(Game::Map::MapMetrics::EVENT_GP_BUY_LEVEL), 1);
    EXPECT_EQ(Last(Game::Map::MapMetrics::EVENT_GP_BUY_LEVEL).at("model_id"), "car");
    EXPECT_EQ(Last(Game::Map::MapMetrics::EVENT_GP_BUY_LEVEL).at("succesfully"), "True");
    ASSERT_EQ(Count(Game::Map::MapMetrics::EVENT_MONT_COIN_SPENT), 1);
    EXPECT_EQ(Last(Game::Map::MapMetrics::EVENT_MONT_COIN_SPENT).at("type"), "stage");
    EXPECT_EQ(Last(Game::Map::MapMetrics::EVENT_MONT_COIN_SPENT).at("coins_spent"), "150");

    // A tap right after buying does not start the stage, so the wait has to pass before the second
    // tap can play it.
    StepSeconds(1.2f);
    TapOn(stage);
    EXPECT_EQ(plays, std::vector<std::string>{"island2-stage1"});

    // The bought stage revealed its spots: one is bought, the next cannot be paid for.
    auto* spot1 = SpotOf("island2-spot1");
    auto* spot2 = SpotOf("island2-spot2");
    ASSERT_TRUE(spot1->gameObject().activeInHierarchy() && spot2->gameObject().activeInHierarchy());
    EXPECT_EQ(LookOf(spot1), "Deactivated");
    TapOn(spot1);
    Settle(5);
    EXPECT_EQ(LookOf(spot1), "Activated");
    ASSERT_EQ(Count(Game::Map::MapMetrics::EVENT_GP_BUY_SPOT), 1);
    // Two coin events exist by now, the stage's and the spot's; the newest one is read.
    EXPECT_EQ(Last(Game::Map::MapMetrics::EVENT_MONT_COIN_SPENT).at("type"), "spot");
    // Emptying the wallet makes the next purchase fail without depending on the spot's price.
    Game::PlayerData::Player::Instance().wallet()->Coins(0);
    TapOn(spot2);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().second, "NO_COINS");
    // A refused purchase is reported as well, so the count goes from 1 to 2 and only the
    // "succesfully" value tells them apart.
    ASSERT_EQ(Count(Game::Map::MapMetrics::EVENT_GP_BUY_SPOT), 2);
    EXPECT_EQ(Last(Game::Map::MapMetrics::EVENT_GP_BUY_SPOT).at("spot_id"), "island2-spot2");
    EXPECT_EQ(Last(Game::Map::MapMetrics::EVENT_GP_BUY_SPOT).at("succesfully"), "False");
}

// Seven of the eight stages of islands 1 and 2 are done before the map is built, so the last one
// crosses the unlock of island 3 while the map is on screen.
TEST_F(MapSceneTest, AnIslandUnlockedByExperienceWhileTheMapIsShownIsBuiltAndReported)
{
    SignUpAndLoad();
    CompleteStages({"island1-stage1", "island1-stage2", "island1-stage3", "island1-stage4", "island2-stage1",
                    "island2-stage2", "island2-stage3"});
    ASSERT_TRUE(LoadMap());
    Settle(10);
    // The pointer is kept over the unlock: the same controller must change from locked to
    // activated, not be replaced by a new one.
    IslandController* third = scroll->GetIsland(3);
    ASSERT_TRUE(third && third->LockedOverlay());
    events.clear();

    CompleteStages({"island2-stage4"});
    Settle(10);
    ASSERT_EQ(Count(Game::Map::MapMetrics::EVENT_GP_ISLAND_COMPLETED), 1);
    EXPECT_EQ(Last(Game::Map::MapMetrics::EVENT_GP_ISLAND_COMPLETED).at("current_island"), "2");
    // Compared with the balance after settling, so the event must carry the coins as they are once
    // the stage's result is booked.
    EXPECT_EQ(Last(Game::Map::MapMetrics::EVENT_GP_ISLAND_COMPLETED).at("coins_balance"),
              std::to_string(Game::PlayerData::Player::Instance().wallet()->Coins()));
    EXPECT_TRUE(third->IsActivated());
    EXPECT_EQ(third->LockedOverlay(), nullptr);
    EXPECT_TRUE(StageOf("island3-stage1")) << "built from the packaged stage template";
    // The server's list counts from 0, so index 2 is island 3.
    EXPECT_EQ(ServerState()["world"]["islands"][2]["state"]["id"], "Activated");
}

} // namespace
} // namespace MapTests

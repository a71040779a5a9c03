// The world model: numbering, lock rules, counters and events.
#include "foundation/collections/Properties.h"
#include "player/facades/PlayerFacade.h"
#include "player/settings/LocalProperties.h"
#include "tests/player/PlayerTestSupport.h"

namespace PlayerTests {
namespace {

using namespace Game::PlayerData;

// The helpers build the world as JSON and load it through the shared Player, so the tests cover
// reading and linking as well as the model's own rules.
class WorldTest : public PlayerTest
{
protected:
    // Without a model the key is left out altogether, which is how an empty spot looks in the
    // document. A given model name serves as id, display name and blueprint id alike.
    static Json Spot(const std::string& id, const char* state = "Deactivated", const char* model = nullptr)
    {
        Json spot{{"id", id}, {"state", {{"id", state}, {"activationCost", 10}}}};
        if (model)
            spot["model"] =
                Json{{"id", model}, {"displayName", model}, {"blueprintId", model}, {"blueprintVersion", 1}};
        return spot;
    }
    // With the last two arguments left out, a stage has no requirements, so being deactivated does
    // not lock it.
    static Json Stage(const std::string& id, const char* state, std::vector<Json> spots, int requiredLevel = 0,
                      std::vector<std::string> requiredStages = {})
    {
        return Json{{"id", id},
                    {"displayName", id},
                    {"blueprintId", id},
                    {"blueprintVersion", 1},
                    {"state",
                     {{"id", state},
                      {"activationCost", 100},
                      {"requiredLevel", requiredLevel},
                      {"requiredStages", requiredStages}}},
                    {"spots", spots}};
    }
    static Json Island(const std::string& id, const char* state, std::vector<Json> stages, int requiredLevel = 0,
                       std::vector<std::string> requiredStages = {})
    {
        return Json{{"id", id},
                    {"state", {{"id", state}, {"requiredLevel", requiredLevel}, {"requiredStages", requiredStages}}},
                    {"stages", stages}};
    }
    // Fills the player with a document whose world is given.
    std::shared_ptr<PlayerMap> FillWorld(const Json& world, int level)
    {
        // The other sections come from the sample so that the document loads as a whole; the world
        // and the level are what a test varies. The level matters because lock rules compare it
        // with requiredLevel.
        Json doc = SampleDocument();
        doc["world"] = world;
        doc["level"]["value"] = level;
        Fill(doc);
        return Player::Instance().Map();
    }
    // The value stays a text, so a test can also pass one that is no boolean.
    static void IgnoreLocks(const char* value)
    {
        Game::Utils::Collections::Properties props;
        props.Set("ignoreLocks", value);
        Game::Settings::LocalProperties::SetProperties(props);
    }
};

TEST_F(WorldTest, NumbersRunPerIslandAndSpotsAcrossStages)
{
    // Islands are numbered across the map, and stages start again at 1 in each island. Spots run
    // on through the stages of one island: s1 takes 1 to 3, so p4 in s2 is 4, and p6 in the next
    // island starts again at 1.
    Json world{{"islands",
                {Island("i1", "Activated",
                        {Stage("s1", "Activated", {Spot("p1"), Spot("p2"), Spot("p3")}),
                         Stage("s2", "Deactivated", {Spot("p4"), Spot("p5")})}),
                 Island("i2", "Deactivated", {Stage("s3", "Deactivated", {Spot("p6")})})}}};
    auto map = FillWorld(world, 1);
    EXPECT_EQ(map->GetIsland("i2")->Number, 2);
    EXPECT_EQ(map->GetStage("s2")->Number, 2);
    EXPECT_EQ(map->GetStage("s3")->Number, 1);
    const char* ids[] = {"p1", "p2", "p3", "p4", "p5", "p6"};
    const int numbers[] = {1, 2, 3, 4, 5, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(map->GetSpot(ids[i])->Number, numbers[i]) << ids[i];
    // The same call takes a number or an id, and both lead to the same object.
    EXPECT_EQ(map->GetStage(2), map->GetStage("s2"));
    // Links also run upwards, from stage to island and from spot to stage, and give the very
    // objects the map hands out.
    EXPECT_EQ(map->GetStage("s3")->Island(), map->GetIsland("i2"));
    EXPECT_EQ(map->GetSpot("p5")->Stage(), map->GetStage("s2"));
    EXPECT_EQ(map->GetIsland(2), map->GetIsland("i2"));
    // An unknown number or id gives a null pointer and does not throw, so callers must check
    // before they use the result.
    EXPECT_EQ(map->GetIsland(3), nullptr);
    EXPECT_EQ(map->GetStage("nope"), nullptr);
    EXPECT_EQ(map->GetSpot("nope"), nullptr);
}

TEST_F(WorldTest, StageFieldsAndEmptySpots)
{
    Json stage = Stage("s1", "Activated", {Spot("p1"), Spot("p2", "Activated", "cat")});
    // The JSON key is fixedRows while the field is startingY. A stage without the key gets 0.
    stage["fixedRows"] = 2;
    Json world{{"islands", {Island("i1", "Activated", {stage, Stage("s2", "Deactivated", {Spot("p3")})})}}};
    auto map = FillWorld(world, 1);
    EXPECT_EQ(map->GetStage("s1")->startingY, 2);
    EXPECT_EQ(map->GetStage("s2")->startingY, 0);
    auto empty = map->GetSpot("p1");
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_FALSE(empty->ModelId.has_value());
    EXPECT_EQ(map->GetSpot("p2")->ModelId, "cat");
    // p1 is empty in an unlocked stage; p3 stands in a deactivated stage.
    EXPECT_EQ(map->SpotsEmpty(), 1);
    // A spot counts as completed because it holds a model: p2 does.
    EXPECT_EQ(map->SpotsCompleted(), 1);
    // This counts spots that are not yet bought in a stage that is open, so it is p1 and not p3.
    // One spot can be in two counts: p1 is empty and locked here.
    EXPECT_EQ(map->SpotsLocked(), 1);
    EXPECT_TRUE(map->GetIsland("i1")->IsCompleted() == false);
}

TEST_F(WorldTest, LockRules)
{
    struct Case
    {
        const char* what;
        const char* state;
        int requiredLevel;
        std::vector<std::string> requiredStages;
        int playerLevel;
        const char* ignoreLocks;
        bool locked;
    };
    // A deactivated island or stage opens when the level is reached and the required stages are
    // completed. The level is inclusive: 4 of 5 is locked, 5 of 5 is open. A required stage that
    // is merely activated is not enough, and an id that no stage has counts as unmet. Once
    // activated, the island no longer looks at its requirements.
    const Case cases[] = {
        {"deactivated, nothing required", "Deactivated", 0, {}, 1, nullptr, false},
        {"level missing", "Deactivated", 5, {}, 4, nullptr, true},
        {"level reached", "Deactivated", 5, {}, 5, nullptr, false},
        {"required stage only activated", "Deactivated", 0, {"activated"}, 9, nullptr, true},
        {"required stage completed", "Deactivated", 0, {"completed"}, 9, nullptr, false},
        {"required stage unknown", "Deactivated", 0, {"ghost"}, 9, nullptr, true},
        {"activated ignores requirements", "Activated", 9, {"activated"}, 1, nullptr, false},
        {"locks ignored", "Deactivated", 9, {"activated"}, 1, "TRUE", false},
        {"ignoreLocks not a boolean", "Deactivated", 9, {}, 1, "yes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the ignoreLocks of the row before, which would otherwise open the islands of this
        // one.
        Game::Settings::LocalProperties::Clear();
        if (c.ignoreLocks)
            IgnoreLocks(c.ignoreLocks);
        // The base island supplies one completed and one activated stage to refer to; "ghost"
        // matches neither. The target island and its stage get the same requirements, so one
        // expected value serves both.
        Json world{
            {"islands",
             {Island("base", "Activated", {Stage("completed", "Completed", {}), Stage("activated", "Activated", {})}),
              Island("target", c.state, {Stage("stage", c.state, {Spot("spot")}, c.requiredLevel, c.requiredStages)},
                     c.requiredLevel, c.requiredStages)}}};
        auto map = FillWorld(world, c.playerLevel);
        EXPECT_EQ(map->GetIsland("target")->IsLocked(), c.locked);
        if (std::string(c.state) == "Deactivated") {
            EXPECT_EQ(map->GetStage("stage")->IsLocked(), c.locked);
        }
        // A spot is locked exactly when its stage is deactivated and locks are not ignored.
        bool spotLocked =
            std::string(c.state) == "Deactivated" && !(c.ignoreLocks && std::string(c.ignoreLocks) == "TRUE");
        // Spot and stage can differ. With the level reached, the stage is no longer locked, but it
        // is still deactivated, so its spot stays locked.
        EXPECT_EQ(map->GetSpot("spot")->IsLocked(), spotLocked);
        // The number is that of the furthest island that is not locked, so an island that could be
        // activated but has not been counts as well.
        EXPECT_EQ(map->MaxIslandReached(), c.locked ? 1 : 2);
    }
}

TEST_F(WorldTest, TutorialIsCompletedOnceItsStageIsUnlocked)
{
    struct Case
    {
        const char* state;
        int level;
        bool present;
        bool completed;
    };
    // The stage asks for level 3. At level 1 it is locked and the tutorial is open; at level 3 it
    // counts as completed although the stage is still deactivated. A stage that is already
    // activated or completed passes even at level 1, and a world without the stage does not pass.
    const Case cases[] = {
        {"Deactivated", 1, false, false}, {"Deactivated", 1, true, false}, {"Deactivated", 3, true, true},
        {"Activated", 1, true, true},     {"Completed", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " level " + std::to_string(c.level));
        std::vector<Json> stages{Stage("island1-stage1", "Completed", {})};
        if (c.present)
            stages.push_back(Stage("island1-stage4", c.state, {}, 3));
        // The returned map is not needed, because the facade reads the shared Player that was just
        // filled.
        FillWorld(Json{{"islands", {Island("island1", "Activated", stages)}}}, c.level);
        EXPECT_EQ(Game::Facades::PlayerFacade().HasCompletedTutorial(), c.completed);
    }
}

TEST_F(WorldTest, StageActivationAndCompletionUpdateCountersAndEvents)
{
    // The second stage holds two empty spots, one not bought and one bought, so activating it
    // moves the empty and the locked count by different amounts.
    Json world{{"islands",
                {Island("i1", "Activated",
                        {Stage("s1", "Completed", {Spot("p1", "Activated", "cat")}),
                         Stage("s2", "Deactivated", {Spot("p2"), Spot("p3", "Activated")})})}}};
    auto map = FillWorld(world, 1);
    // p1 holds a model, and the spots of a deactivated stage are not counted, so the result is 0
    // although p2 and p3 are empty.
    EXPECT_EQ(map->SpotsEmpty(), 0);
    auto stage = map->GetStage("s2");
    std::vector<std::string> order;
    Engine::Subscription a(map->Changed, [&] { order.push_back("Changed"); });
    Engine::Subscription b(map->stageActivated, [&](PlayerMap* sender, const PlayerMap::ActivateStageEventArgs& e) {
        EXPECT_EQ(sender, map.get());
        EXPECT_EQ(e.Stage, stage.get());
        order.push_back("map.stageActivated");
    });
    // The handler finds the stage already completed: the state changes before the event is raised.
    Engine::Subscription c(map->stageCompleted, [&](PlayerMap* sender, const PlayerMap::CompleteStageEventArgs& e) {
        EXPECT_EQ(sender, map.get());
        EXPECT_EQ(e.Stage->State, StageState::Completed);
        order.push_back("map.stageCompleted");
    });
    Engine::Subscription d(stage->stageActivated,
                           [&](Game::PlayerData::Stage*, const auto&) { order.push_back("stage.stageActivated"); });
    // Checks made while the world was filled must not count towards the numbers below.
    triggers->checks = 0;

    // One call brings the spots of the stage into the map's counts, raises the events and checks
    // the triggers once.
    stage->Activate();
    EXPECT_EQ(stage->State, StageState::Activated);
    EXPECT_EQ(map->SpotsEmpty(), 2);
    EXPECT_EQ(map->SpotsLocked(), 1); // p2 unlocked but not bought
    EXPECT_EQ(triggers->checks, 1);
    // The map subscribed when it was built, so it hears the stage first.
    EXPECT_EQ(order, (std::vector<std::string>{"Changed", "map.stageActivated", "stage.stageActivated"}));

    order.clear();
    stage->Complete();
    EXPECT_TRUE(stage->AnimateCompleted);
    // s1 was loaded as completed and s2 is now the second. That leaves no open stage in the
    // island, so the island is completed too.
    EXPECT_EQ(map->StagesCompleted(), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"Changed", "map.stageCompleted"}));
    EXPECT_EQ(triggers->checks, 1) << "completing a stage checks no triggers";
    EXPECT_TRUE(map->GetIsland("i1")->IsCompleted());

    order.clear();
    // Buying p2 takes the locked count from 1 to 0. The map raises just its general event, and
    // triggers are checked again, which makes 2 in total.
    map->GetSpot("p2")->Activate();
    EXPECT_EQ(map->SpotsLocked(), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"Changed"}));
    EXPECT_EQ(triggers->checks, 2);
}

TEST_F(WorldTest, IslandActivationRaisesItsEventAndChecksTriggers)
{
    Json world{
        {"islands",
         {Island("i1", "Activated", {Stage("s1", "Completed", {})}), Island("i2", "Deactivated", {}, 0, {"s1"})}}};
    auto map = FillWorld(world, 1);
    // The facade finds an island by its number and hands out the map's own object, so activating
    // it acts on the live world.
    auto island = Game::Facades::PlayerFacade().GetMapIsland(2);
    ASSERT_EQ(island, map->GetIsland("i2"));
    // i2 requires s1 of the other island, which is completed, so being deactivated does not lock
    // it.
    EXPECT_FALSE(island->IsLocked());
    EXPECT_TRUE(island->IsCompleted()) << "an island without stages is completed";
    int raised = 0;
    // The handler finds the island already activated, so it can rely on the new state.
    Engine::Subscription s(island->islandActivated, [&](Game::PlayerData::Island* sender,
                                                        const Game::PlayerData::Island::ActivateIslandEventArgs& e) {
        EXPECT_EQ(sender, island.get());
        EXPECT_EQ(e.Island, island.get());
        EXPECT_TRUE(sender->IsActivated());
        ++raised;
    });
    triggers->checks = 0;
    island->Activate();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(triggers->checks, 1);
    // i1 was loaded as activated and i2 came later, so the count stays 1. Code that needs the
    // present state has to ask the islands themselves.
    EXPECT_EQ(map->IslandsActivated(), 1) << "counted at build only";
}

TEST_F(WorldTest, PlacingOnAnOccupiedSpotDoesNotMoveCountsAgain)
{
    Json world{
        {"islands", {Island("i1", "Activated", {Stage("s1", "Activated", {Spot("p1", "Activated"), Spot("p2")})})}}};
    auto map = FillWorld(world, 1);
    // The fourth argument is the version that the spot takes over: 2 for the cat.
    auto cat = std::make_shared<InventoryItem>("cat", "Cat", "cat", 2, ModelRarity::RARE, 1);
    auto dog = std::make_shared<InventoryItem>("dog", "Dog", "dog", 1, ModelRarity::COMMON, 1);
    auto spot = map->GetSpot("p1");
    int placed = 0;
    // The model id is already on the spot when the event is raised, so a handler may read it from
    // the spot or from the item.
    Engine::Subscription s(spot->placedItem, [&](Game::PlayerData::Spot* sender, const Spot::PlaceItemEventArgs& e) {
        EXPECT_EQ(sender, spot.get());
        EXPECT_EQ(e.Item->ModelId(), spot->ModelId.value_or(""));
        ++placed;
    });
    EXPECT_EQ(map->SpotsEmpty(), 2);
    // The first item turns an empty spot into a completed one: empty goes from 2 to 1 and
    // completed from 0 to 1.
    spot->PlaceItem(cat);
    EXPECT_EQ(spot->BlueprintVersion, 2);
    EXPECT_EQ(map->SpotsEmpty(), 1);
    EXPECT_EQ(map->SpotsCompleted(), 1);
    // The dog replaces the cat, but the spot was not empty, so both counts stay. Counting again
    // would leave 0 empty spots although p2 still has no model. The event is raised all the same.
    spot->PlaceItem(dog);
    EXPECT_EQ(spot->ModelId, "dog");
    EXPECT_EQ(map->SpotsEmpty(), 1);
    EXPECT_EQ(map->SpotsCompleted(), 1);
    EXPECT_EQ(placed, 2);
    EXPECT_EQ(spot->State, SpotState::Activated) << "placing leaves the spot's state alone";
}

TEST_F(WorldTest, RefillRecountsAndKeepsMapSubscribers)
{
    Json world{{"islands",
                {Island("i1", "Activated",
                        {Stage("s1", "Activated", {Spot("p1")}), Stage("s2", "Deactivated", {Spot("p2")})})}}};
    auto map = FillWorld(world, 1);
    int changed = 0;
    Engine::Subscription s(map->Changed, [&] { ++changed; });
    // Holding this pointer keeps the old stage alive after the refill, so the test can see what it
    // is still linked to.
    auto oldStage = map->GetStage("s1");

    world["islands"][0]["stages"][0]["state"]["id"] = "Completed";
    world["islands"][0]["stages"][1]["state"]["id"] = "Completed";
    // A model with nothing but an id is enough to make the spot occupied.
    world["islands"][0]["stages"][1]["spots"][0]["model"] = Json{{"id", "cat"}};
    auto same = FillWorld(world, 1);
    // A refill keeps the map object and rebuilds what is in it. Subscribers of the map can stay,
    // while pointers to stages and spots must be fetched again.
    EXPECT_EQ(same, map);
    EXPECT_NE(map->GetStage("s1"), oldStage);
    EXPECT_EQ(map->StagesCompleted(), 2);
    EXPECT_EQ(map->SpotsCompleted(), 1);
    EXPECT_EQ(map->SpotsEmpty(), 1);
    // Neither spot has been bought and both stages are now open. p2 counts as locked and as
    // completed, since holding a model and being bought are separate matters.
    EXPECT_EQ(map->SpotsLocked(), 2);

    // The old element no longer reaches the live map; the new ones do.
    EXPECT_EQ(oldStage->Island(), nullptr) << "the old island is gone, and the stage knows it";
    // The old stage still holds its spots, so their link to the stage works even though the link
    // to the island is gone.
    EXPECT_TRUE(oldStage->Spots[0]->Stage() != nullptr);
    oldStage->Complete();
    // Zero covers two things: the refill itself raised no Changed, and the map no longer listens
    // to the stage it dropped.
    EXPECT_EQ(changed, 0);
    // The spot is looked up afresh, so its change reaches the map. The handler added before the
    // refill hears it, which shows that the subscription survived.
    map->GetSpot("p1")->Activate();
    EXPECT_EQ(changed, 1);
}

} // namespace
} // namespace PlayerTests

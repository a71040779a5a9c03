// The constructor's analytics events where they are sent (start, finish, failed and extend building), with the
// typed values of their bags, and its debug checks of the stock at a win and of the time after extra time.
#include <gtest/gtest.h>

#include <variant>

#include "engine/core/Find.h"

#include "game/constructor/ui/LosePopup.h"
#include "game/constructor/ui/WinRandomPopup.h"
#include "player/challenges/ChallengeServices.h"
#include "player/facades/PlayerFacade.h"
#include "server/commands/ClientServices.h"
#include "tests/game/constructor/ConstructorServerFixture.h"

using namespace ConstructorTests;

namespace {

using Game::Api::Commands::ClientServices;
using Game::Metrics::PropertyBag;
using Game::Metrics::PropertyValue;

// A copy of one event, name and values, so it can be examined long after the sending call has
// returned.
struct SentEvent
{
    std::string name;
    PropertyBag data;
};

// Puts a recorder in place of the analytics service: every event sent during a test lands in sent,
// in order. The tests play a challenge through the rig, then pick out events with Named and debug
// messages with LogLines.
class ConstructorAnalyticsTest : public ConstructorServerFixture
{
protected:
    // The tests expect the "Check Stock result" and "Check Time result" lines, which come from
    // debug checks.
    bool DebugBuild() const override { return true; }
    void SetUp() override
    {
        ConstructorServerFixture::SetUp();
        ClientServices::SetAnalytics([this](const std::string& name, const PropertyBag* data) {
            // An event may come without a bag; it is recorded with an empty one.
            sent.push_back({name, data ? *data : PropertyBag{}});
        });
    }
    void TearDown() override
    {
        // The callback holds this fixture's address, so it is removed before the fixture goes
        // away.
        ClientServices::SetAnalytics(nullptr);
        ConstructorServerFixture::TearDown();
    }
    // The pointers lead into sent and may dangle once another event is recorded, so call this
    // again after any step that can send one.
    std::vector<const SentEvent*> Named(const std::string& name) const
    {
        std::vector<const SentEvent*> found;
        for (const auto& s : sent)
            if (s.name == name)
                found.push_back(&s);
        return found;
    }
    // Searches by part but returns whole messages, so a caller can compare the exact text and the
    // number of lines.
    std::vector<std::string> LogLines(const std::string& part)
    {
        std::vector<std::string> found;
        for (const auto& line : log().Lines())
            if (line.message.find(part) != std::string::npos)
                found.push_back(line.message);
        return found;
    }

    std::vector<SentEvent> sent;
};

// The keys in order, each with the kind of its value.
enum class Kind
{
    Int,
    Bool,
    Float,
    Text,
};
// Text is the remainder: whatever is not an int, a bool or a float.
Kind KindOf(const PropertyValue& v)
{
    if (std::holds_alternative<int>(v))
        return Kind::Int;
    if (std::holds_alternative<bool>(v))
        return Kind::Bool;
    if (std::holds_alternative<float>(v))
        return Kind::Float;
    return Kind::Text;
}
// Checks order as well as content, since entry i of the bag is compared with entry i of the shape.
// The size check comes first and leaves this helper on a mismatch, which keeps the indexing in
// range; the calling test still goes on.
void ExpectShape(const PropertyBag& bag, const std::vector<std::pair<std::string, Kind>>& shape)
{
    ASSERT_EQ(bag.size(), shape.size());
    for (std::size_t i = 0; i < shape.size(); ++i) {
        EXPECT_EQ(bag[i].first, shape[i].first);
        EXPECT_EQ(KindOf(bag[i].second), shape[i].second) << shape[i].first;
    }
}
// Checks the type along with the value: std::get throws when the key holds another alternative. A
// missing key records a failure and gives a default value, so the test can continue.
template <typename T> T ValueOf(const PropertyBag& bag, const std::string& key)
{
    for (const auto& [k, v] : bag)
        if (k == key)
            return std::get<T>(v);
    ADD_FAILURE() << "no " << key;
    return T{};
}

// Skips popups that exist but are closed, so a result means that one is really showing; null means
// not yet, which lets the tests poll it.
Game::UI::WinRandomPopup* OpenWinPopup()
{
    for (auto* popup : Engine::FindObjectsOfType<Game::UI::WinRandomPopup>())
        if (popup->state != Corvane::UI::UIState::Closed)
            return popup;
    return nullptr;
}

TEST_F(ConstructorAnalyticsTest, AWonRandomChallengeSendsOneFinishWithTypedValuesAndChecksTheStock)
{
    SignUpAndLoad();
    auto challenge = TakeRandomChallenge();
    // Two cubes of a single colour, side by side: the PlaceAt calls at x 0 and x 1 complete the
    // model, hence 0 missing cubes in the event.
    auto blueprint = MakeBlueprint("tiny", 2, 1, 1, {"00FF00"}, {{0, 0, 0, 0}, {1, 0, 0, 0}});
    GameVoxelConstructor* c = rig.Build(blueprint, challenge);
    ASSERT_TRUE(StepUntil([&] { return c->ReadyToStartPlaying(); }));
    rig.StartGame();
    ASSERT_TRUE(rig.PlaceAt({0, 0, 0}));
    ASSERT_TRUE(rig.PlaceAt({1, 0, 0}));
    // The win is not examined right after the last cube; the game is stepped until the popup
    // shows.
    ASSERT_TRUE(StepUntil([&] { return OpenWinPopup() != nullptr; }));

    auto finish = Named("Gameplay - Finish Building");
    // Asserted rather than expected, because finish[0] is read below.
    ASSERT_EQ(finish.size(), 1u);
    ExpectShape(finish[0]->data, {{"model_id", Kind::Text},
                                  {"model_type", Kind::Text},
                                  {"end_reason", Kind::Text},
                                  {"elapsed_time", Kind::Float},
                                  {"number_of_errors", Kind::Int},
                                  {"number_of_added_time", Kind::Int},
                                  {"number_of_resets", Kind::Int},
                                  {"number_of_missing_cubes", Kind::Int},
                                  {"user_zoomed_camera", Kind::Bool},
                                  {"user_panned_camera", Kind::Bool},
                                  {"rebuild", Kind::Bool}});
    EXPECT_EQ(ValueOf<std::string>(finish[0]->data, "model_type"), "random");
    EXPECT_EQ(ValueOf<std::string>(finish[0]->data, "end_reason"), "completed");
    EXPECT_EQ(ValueOf<int>(finish[0]->data, "number_of_missing_cubes"), 0);
    EXPECT_FALSE(ValueOf<bool>(finish[0]->data, "rebuild"));
    EXPECT_GT(ValueOf<float>(finish[0]->data, "elapsed_time"), 0.0f);
    EXPECT_TRUE(Named("Gameplay - Failed Building").empty());
    // The debug check of the palette: nothing left at the win.
    EXPECT_EQ(LogLines("Check Stock result"), std::vector<std::string>{"Check Stock result OK"});
}

TEST_F(ConstructorAnalyticsTest, ALossOnTimeSendsFailedBuildingAndExtraTimeForGemsExtendTime)
{
    SignUpAndLoad();
    auto challenge = TakeRandomChallenge();
    auto blueprint = MakeBlueprint("tiny", 2, 1, 1, {"00FF00"}, {{0, 0, 0, 0}, {1, 0, 0, 0}});
    GameVoxelConstructor* c = rig.Build(blueprint, challenge);
    ASSERT_TRUE(StepUntil([&] { return c->ReadyToStartPlaying(); }));
    rig.StartGame();
    // The challenge comes from the server, and without an extension there is no extra time to buy.
    if (!c->GameStateData()->Extension)
        GTEST_SKIP() << "the server's challenge has no extension";
    // Steps half a second beyond the limit, for example 60.5 seconds for a limit of 60, so the
    // time has surely run out.
    rig.StepSeconds(c->GameStateData()->TimeLimit + 0.5f);
    Game::UI::LosePopup* lose = c->LosePopup.get();
    ASSERT_NE(lose, nullptr);

    auto failed = Named("Gameplay - Failed Building");
    ASSERT_EQ(failed.size(), 1u);
    ExpectShape(failed[0]->data, {{"model_id", Kind::Text},
                                  {"model_type", Kind::Text},
                                  {"fail_reason", Kind::Text},
                                  {"offered_video_reward", Kind::Bool}});
    EXPECT_EQ(ValueOf<std::string>(failed[0]->data, "fail_reason"), "time_limit");
    // A challenge without a blueprint id is expected to send an empty text, not to drop the key.
    EXPECT_EQ(ValueOf<std::string>(failed[0]->data, "model_id"), challenge->BlueprintId().value_or(""));

    // Read before buying, so the price in the event is compared with what the popup asked at that
    // moment.
    const int cost = lose->Cost();
    lose->OnAddTimeWithGems();
    // Gives the game some steps to return from the popup to Playing before the state is checked.
    rig.StepSeconds(0.5f);
    ASSERT_EQ(rig.State(), GameplayState::Playing);
    // Looked up afresh, as the pointers in failed may no longer hold after the new event.
    auto extend = Named("Gameplay - Extend Time");
    ASSERT_EQ(extend.size(), 1u);
    ExpectShape(extend[0]->data, {{"model_id", Kind::Text},
                                  {"extend_method", Kind::Text},
                                  {"offered_video_reward", Kind::Bool},
                                  {"price", Kind::Int},
                                  {"repeated_model", Kind::Bool}});
    EXPECT_EQ(ValueOf<std::string>(extend[0]->data, "extend_method"), "gems");
    EXPECT_EQ(ValueOf<int>(extend[0]->data, "price"), cost);
    // The debug check of the time left after the extension.
    EXPECT_EQ(LogLines("Check Time result"), std::vector<std::string>{"Check Time result OK"});
    // No finish yet: the attempt goes on.
    EXPECT_TRUE(Named("Gameplay - Finish Building").empty());
}

} // namespace

// The spot's animations show its idle effect through their "activatedFx" event.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/scene/AnimationEventListener.h"
#include "game/map/SpotController.h"
#include "player/model/Player.h"
#include "player/model/PlayerMap.h"
#include "player/model/Spot.h"
#include "tests/game/map/MapRig.h"

namespace MapTests {
namespace {

class SpotEventsTest : public MapFixture
{};

// The test has two halves. The packaged controller is searched for the event first, so a missing
// event fails there and not later as a missing effect; then a live spot plays the animation and
// has to react to it.
TEST_F(SpotEventsTest, TheBuyAnimationShowsTheIdleEffectThroughItsEvent)
{
    SignUpAndLoad();
    Templates t;
    t.effects = true;
    RegisterTemplates(t);
    BuildMap();

    // The packaged spot animator: its buy animation ends in the event.
    auto controller = Engine::Resources::Load<Engine::AnimatorController>("Animators/Map/Spot");
    ASSERT_NE(controller, nullptr);
    const auto* buy = controller->FindState("Buy");
    ASSERT_NE(buy, nullptr);
    bool hasEvent = false;
    for (const auto& e : buy->events)
        hasEvent = hasEvent || (e.functionName == "ActionEventString" && e.stringParameter == "activatedFx");
    EXPECT_TRUE(hasEvent);

    // A spot object with that animator and the relay.
    Engine::SceneObject* object = Engine::SceneObject::Create("Spot");
    object->AddComponent<Engine::Animator>()->SetRuntimeAnimatorController(controller);
    object->AddComponent<Game::Utils::AnimationEventListener>();
    auto* spot = object->AddComponent<Game::Map::SpotController>();
    // The spot is initialized once the animator and the relay are on the object. The checks below
    // require AnimEvents to be that same relay component and not another one.
    spot->Initialize(Game::PlayerData::Player::Instance().Map()->GetSpot("island1-spot1"));
    ASSERT_NE(spot->AnimEvents(), nullptr);
    EXPECT_EQ(spot->AnimEvents(), object->GetComponent<Game::Utils::AnimationEventListener>());

    spot->OnTap();
    Step();
    ASSERT_EQ(spot->CurrentState(), "Buy");
    // The effect present just after the tap is kept as the reference. CurrentFX must later be a
    // different object, because a null check alone would also pass if the event had done nothing.
    Engine::SceneObject* atBuy = spot->CurrentFX();
    ASSERT_NE(atBuy, nullptr);
    StepSeconds(0.6f);
    ASSERT_NE(spot->CurrentFX(), nullptr);
    EXPECT_NE(spot->CurrentFX(), atBuy) << "the event spawned the idle effect again";
    // A substring search, so extra text around the effect's name does not fail the check.
    EXPECT_NE(spot->CurrentFX()->name().find("FXBaseSpotIdle"), std::string::npos) << spot->CurrentFX()->name();
}

} // namespace
} // namespace MapTests

/*
 * Checks how an Animator moves through the states of a controller, fires timed events and drives
 * transforms from curves. Most tests share one fixture: it builds an object with an animator and
 * an event recorder, loads a small controller from JSON, and then advances the engine by fixed
 * steps. The recorder notes the frame on which each event arrived, so the tests can check the
 * exact timing of steps, transitions and loops. Further tests feed the parser bad data, animate an
 * object with a child, and load controllers through the resource system.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;

namespace {

// An eighth of a second has an exact binary form, so repeated steps add up without rounding. Event
// times such as 0.25 and 0.5 are reached exactly on steps 2 and 4, and the frame numbers expected
// below rely on that.
constexpr float kDt = 0.125f;

// States: Idle loops (1 s, events at 0 and 0.5); Hit plays once (0.5 s, events at 0.25 and at its end)
// and goes back to Idle when it has run; Selected follows a bool.
const char* kController = R"({
  "defaultState": "Idle",
  "parameters": [{"name": "hit", "type": "Trigger"}, {"name": "isSelected", "type": "Bool"}],
  "states": [
    {"name": "Idle", "length": 1.0, "loop": true,
     "events": [{"time": 0, "function": "idleStart"}, {"time": 0.5, "function": "idleHalf"}]},
    {"name": "Hit", "length": 0.5,
     "events": [{"time": 0.25, "function": "firstStep", "string": "a"}, {"time": 0.5, "function": "finalStep"}]},
    {"name": "Selected", "length": 0.25, "loop": true}
  ],
  "transitions": [
    {"from": "Any", "to": "Hit", "conditions": [{"parameter": "hit"}]},
    {"from": "Hit", "to": "Idle", "hasExitTime": true, "exitTime": 1},
    {"from": "Idle", "to": "Selected", "conditions": [{"parameter": "isSelected", "mode": "If"}]},
    {"from": "Selected", "to": "Idle", "conditions": [{"parameter": "isSelected", "mode": "IfNot"}]}
  ]
})";

// Records each event as function name, string parameter, "@" and frame number, so firstStep with
// the parameter "a" on frame 4 becomes "firstStepa@4". One comparison of the list then checks the
// events, their order and their timing.
struct EventLog : public Behaviour, public AnimationEventReceiver
{
    std::vector<std::string> seen;
    AnimationEventTable table;
    EventLog()
    {
        // These are the names used in the controller above. An event added there needs its name
        // here too, or it will not be recorded.
        for (const char* n : {"idleStart", "idleHalf", "firstStep", "finalStep"})
            table.Bind(n, [this](const AnimationEvent& e) {
                seen.push_back(e.functionName + e.stringParameter + "@" + std::to_string(Time::frameCount()));
            });
    }
    bool OnAnimationEvent(const AnimationEvent& e) override { return table.Dispatch(e); }
};

// Gives each test an object with an animator in its default state and an empty event log. Nothing
// has been stepped yet, so the first Step of a test is frame 1.
class AnimatorTest : public Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        SceneObject* o = SceneObject::Create("item");
        animator = o->AddComponent<Animator>();
        events = o->AddComponent<EventLog>();
        // Set after the recorder has been added, so the receiver is in place before the first
        // event can fire.
        animator->SetRuntimeAnimatorController(AnimatorController::Parse("item", kController));
    }
    std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
    Animator* animator = nullptr;
    EventLog* events = nullptr;
};

TEST_F(AnimatorTest, LoopingStateFiresItsEventsEveryLoopAtTheRightFrames)
{
    // Twelve steps of 0.125 s make 1.5 s. The event at time 0 fires on the first step, the one at
    // 0.5 s on step 4, the second loop's start on step 8 (1.0 s) and its half on step 12. An event
    // whose time is reached exactly fires on that step, not on the next.
    Step(12, kDt); // 1.5 s of Idle
    EXPECT_EQ(events->seen, (std::vector<std::string>{"idleStart@1", "idleHalf@4", "idleStart@8", "idleHalf@12"}));
    // The normalized time keeps the number of finished loops in its whole part: one full loop and
    // a half give 1.5, not 0.5.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));
}

TEST_F(AnimatorTest, ATriggerPlaysAOnceStateWhoseEndEventFiresAndThenGoesBack)
{
    Step(1, kDt);
    // Drops the idleStart of frame 1, so the list below holds just what Hit fires.
    events->seen.clear();
    animator->SetTrigger("hit");
    Step(1, kDt); // frame 2: the transition is taken after the step
    EXPECT_EQ(State(), "Hit");
    // Hit was entered at the end of frame 2 with its time at 0, so it reaches 0.25 s on frame 4
    // and 0.5 s on frame 6. The end event must fire before the exit transition leaves the state on
    // that same frame. Idle's own event at time 0 is not in the list, because Idle has not been
    // stepped yet.
    Step(4, kDt); // frames 3..6: 0.5 s of Hit
    EXPECT_EQ(events->seen, (std::vector<std::string>{"firstStepa@4", "finalStep@6"}));
    EXPECT_EQ(State(), "Idle");             // exit time reached on frame 6
    EXPECT_FALSE(animator->GetBool("hit")); // the trigger was used up
}

TEST_F(AnimatorTest, BoolsSwitchStatesBothWays)
{
    animator->SetBool("isSelected", true);
    Step(1, kDt);
    EXPECT_EQ(State(), "Selected");
    // Three more steps run past the end of Selected, which lasts 0.25 s. It loops and its one way
    // out needs the bool to be false, so it stays.
    Step(3, kDt);
    EXPECT_EQ(State(), "Selected");
    animator->SetBool("isSelected", false);
    Step(1, kDt);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, PlayTakesEffectAtTheNextStepAndUnknownStatesAreRefused)
{
    animator->Play("Hit");
    // Play only asks for the state. Code that reads the state straight after the call still sees
    // the old one, until the next step applies the request.
    EXPECT_EQ(State(), "Idle");
    Step(1, kDt);
    EXPECT_EQ(State(), "Hit");
    animator->Play("Nope");
    EXPECT_TRUE(log().Contains(LogType::Warning, "Nope"));
    // The start is given as a share of the state: 0.6 of 0.5 s is 0.3 s. The two steps lead to
    // 0.425 s and 0.55 s, so finalStep at 0.5 s fires on frame 3, while firstStep at 0.25 s lies
    // before the start and must not be made up for.
    animator->Play("Hit", -1, 0.6f); // past firstStep at 0.25 s
    events->seen.clear();
    Step(2, kDt);
    EXPECT_EQ(events->seen, (std::vector<std::string>{"finalStep@3"}));
}

TEST_F(AnimatorTest, CrossFadeBlendsOverAShareOfTheCurrentState)
{
    // The duration is relative to the state being left, not to Hit: 0.25 of 1 s is 0.25 s, or two
    // steps. Half way through, Idle is still reported as the current state and Hit as the next
    // one; after the second step the change is complete.
    animator->CrossFade("Hit", 0.25f); // a quarter of Idle's 1 s
    Step(1, kDt);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Hit");
    Step(1, kDt);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(State(), "Hit");
}

TEST_F(AnimatorTest, AnEventWithoutAReceiverIsLoggedAndInactiveAnimatorsDoNotStep)
{
    // Removes the recorder and leaves the animator, so Idle's event at time 0 finds nobody to take
    // it on the first step. The error must name the event.
    Object::DestroyImmediate(events);
    Step(1, kDt);
    EXPECT_TRUE(log().Contains(LogType::Error, "AnimationEvent 'idleStart'"));
    animator->gameObject().SetActive(false);
    // Taken after switching the object off, so any change during the four steps below would come
    // from an animator that should be standing still.
    float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Step(4, kDt);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhenTheGameIsPaused)
{
    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    // With a time scale of 0 an animator on scaled time would not move. On unscaled time the four
    // steps still add up to 0.5 s, half of Idle's length.
    Time::SetTimeScale(0);
    Step(4, kDt);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    // The time scale is static and not part of this test's object, so it is set back before the
    // test ends.
    Time::SetTimeScale(1);
}

TEST(AnimatorControllerParse, BadDataIsRefusedWithAClearMessage)
{
    // Each text is paired with a part of the message it must cause. The transition to the unknown
    // state B has an exit time so that the missing condition is not what gets it refused. The key
    // value 1e300 is valid JSON and fits a double, but is far beyond the range of a float.
    struct Case
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"[]", "not a JSON object"},
        {R"({"states": [{"length": 1}]})", "\"name\" is missing"},
        {R"({"states": [{"name": "A", "length": -1}]})", "must not be negative"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "defined twice"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})",
         "no such state"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "needs a condition"},
        {R"({"states": [{"name": "A"}], "parameters": [{"name": "p", "type": "Colour"}]})", "unknown type"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "default state B"},
        {R"({"states": [{"name": "A", "events": [{"time": "soon", "function": "f"}]}]})", "must be a number"},
        {R"({"states": [{"name": "A", "curves": [{"property": "colour", "keys": [[0, 1]]}]}]})",
         "unknown curve property \"colour\""},
        {R"({"states": [{"name": "A", "curves": [{"property": "localScale", "keys": []}]}]})", "has no keys"},
        {R"({"states": [{"name": "A", "curves": [{"property": "localScale", "keys": [[0, 1], [0, 2]]}]}]})",
         "two keys at the same time"},
        {R"({"states": [{"name": "A", "curves": [{"property": "localScale", "keys": [[0, "big"]]}]}]})",
         "must be [time, value]"},
        {R"({"states": [{"name": "A", "curves": [{"property": "localScale", "keys": [[0, 1e300]]}]}]})",
         "not a finite number"},
    };
    for (auto& c : cases) {
        try {
            AnimatorController::Parse("test", c.text);
            // Reached only when Parse returned normally, which means that bad data was accepted.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            // The search is for a part of the message, so its wording around that part can change
            // without breaking the test.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A pulse on the object itself and a nudge on a child: the values follow the curves while the state plays, come
// to rest at their last keys, and a cross-fade mixes the next state in.
TEST_F(AnimatorTest, AStatesCurvesMoveItsObjectAndChildrenWhileItPlays)
{
    SceneObject* o = SceneObject::Create("counter");
    SceneObject* icon = SceneObject::Create("Icon");
    // The second curve of "add" finds its target by the path "Icon", relative to the animated
    // object, so the child needs this name and this parent.
    icon->transform().SetParent(&o->transform(), false);
    auto* a = o->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(AnimatorController::Parse("counter", R"({
      "defaultState": "idle",
      "states": [
        {"name": "idle", "length": 0.1, "loop": true},
        {"name": "add", "length": 0.5,
         "curves": [{"property": "localScale", "keys": [[0, 1], [0.25, 1.5], [0.5, 1]]},
                    {"path": "Icon", "property": "localPosition.y", "keys": [{"time": 0, "value": 0},
                                                                             {"time": 0.5, "value": 8}]}]},
        {"name": "shrink", "length": 1, "curves": [{"property": "localScale.x", "keys": [[0, 0.5], [1, 0.5]]}]}
      ],
      "transitions": [{"from": "add", "to": "idle", "hasExitTime": true, "exitTime": 1}]
    })"));
    Step(1, kDt);
    EXPECT_EQ(o->transform().localScale(), glm::vec3(1.0f)); // idle moves nothing

    a->Play("add");
    // Two steps land on the key at 0.25 s. "localScale" without an axis drives every axis, hence
    // the checks on x and z, while "localPosition.y" drives one. The icon is just checked to be on
    // its way, since its exact height here depends on how the curve eases between 0 and 8.
    Step(2, kDt); // 0.25 s in: the top of the pulse
    EXPECT_NEAR(o->transform().localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(o->transform().localScale().z, 1.5f, 1e-4f);
    EXPECT_GT(icon->transform().localPosition().y, 0.0f);
    // Five steps in all make 0.625 s, more than the 0.5 s that "add" lasts. The values must stop
    // at the last keys, 1 and 8, and not run on. Idle has no curves, so it leaves them there.
    Step(3, kDt); // past the end: back at rest, then idle keeps what the pulse left
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "idle");
    EXPECT_NEAR(o->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(icon->transform().localPosition().y, 8.0f, 1e-4f);

    // The fade lasts 1.0 times idle's 0.1 s. After 0.05 s both states weigh half, so x is 0.5 * 1
    // + 0.5 * 0.5 = 0.75. The curve of "shrink" names x alone, so y must stay at 1.
    a->CrossFade("shrink", 1.0f); // over idle's 0.1 s: halfway after one step of 0.05 s
    Step(1, 0.05f);
    EXPECT_NEAR(o->transform().localScale().x, 0.75f, 1e-3f);
    EXPECT_NEAR(o->transform().localScale().y, 1.0f, 1e-4f);
    // The fade is over by now, and both keys of "shrink" hold 0.5, so x rests there however far
    // the state has run.
    Step(2, 0.05f);
    EXPECT_NEAR(o->transform().localScale().x, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, ControllersLoadThroughResources)
{
    // One good controller and one with cut-off JSON. Parse throws on bad data, but loading through
    // Resources must instead give null and log an error with the path.
    SetResourceText("Animations/Item", kController);
    SetResourceText("Animations/Broken", "{");
    auto c = Resources::Load<AnimatorController>("Animations/Item");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->defaultState, "Idle");
    EXPECT_FALSE(Resources::Load<AnimatorController>("Animations/Broken"));
    EXPECT_TRUE(log().Contains(LogType::Error, "Animations/Broken"));
}

} // namespace

/*
 * Plays tweener components on scene objects and checks the transform or the value passed to a
 * setter after a number of fixed frames. A tweener that is enabled plays by itself, while a
 * disabled one waits for PlayForward or PlayReverse and is disabled again when it finishes.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/UITweener.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;

namespace {

constexpr float kDt = 0.125f;

class UITweenerTest : public Testing::HeadlessTest
{
protected:
    PositionTweener* Panel()
    {
        auto* t = SceneObject::Create("panel")->AddComponent<PositionTweener>();
        // Without this the component would start on the first step, as the ScaleTweener further
        // down does.
        t->SetEnabled(false); // set up like a template: played on demand
        t->from = {0, -1400, 0};
        t->to = {0, -700, 0};
        t->duration = 0.5f;
        return t;
    }
};

TEST_F(UITweenerTest, ResetThenPlayForwardRunsOnceToTheEndAndSwitchesOff)
{
    PositionTweener* t = Panel();
    int finished = 0;
    t->onFinished.Add([&] { ++finished; });
    t->ResetToBeginning();
    EXPECT_EQ(t->transform().localPosition(), glm::vec3(0, -1400, 0));
    t->PlayForward();
    Step(2, kDt);
    // Half of 0.5 s with no easing set: -1400 + 0.5 * 700 = -1050.
    EXPECT_EQ(t->transform().localPosition(), glm::vec3(0, -1050, 0));
    Step(2, kDt);
    EXPECT_EQ(t->transform().localPosition(), glm::vec3(0, -700, 0));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t->enabled());
    Step(2, kDt);
    EXPECT_EQ(finished, 1);
}

TEST_F(UITweenerTest, PlayingBackwardRunsToTheFromEnd)
{
    PositionTweener* t = Panel();
    // Moves the tweener to its "to" end first, so the backward play has the whole way to go and
    // needs the full four frames.
    t->Sample(1);
    t->PlayReverse();
    Step(4, kDt);
    EXPECT_EQ(t->transform().localPosition(), glm::vec3(0, -1400, 0));
    EXPECT_FALSE(t->enabled());
    t->ResetToBeginning(); // the beginning of a backward play is the "to" end
    EXPECT_EQ(t->transform().localPosition(), glm::vec3(0, -700, 0));
}

TEST_F(UITweenerTest, PingPongScaleRepeatsBackAndForthWithoutEnd)
{
    auto* s = SceneObject::Create("stage")->AddComponent<ScaleTweener>();
    s->to = {1.1f, 1.1f, 1.1f};
    s->duration = 0.5f;
    s->style = TweenStyle::PingPong;
    Step(4, kDt);
    EXPECT_NEAR(s->transform().localScale().x, 1.1f, 1e-5f);
    Step(4, kDt);
    EXPECT_NEAR(s->transform().localScale().x, 1.0f, 1e-5f);
    // Half of a third pass, going up again: 1 + 0.5 * 0.1 = 1.05.
    Step(2, kDt);
    EXPECT_NEAR(s->transform().localScale().x, 1.05f, 1e-5f);
    EXPECT_TRUE(s->enabled());
}

TEST_F(UITweenerTest, DelayEaseAndUnscaledTime)
{
    auto* v = SceneObject::Create("alpha")->AddComponent<ValueTweener>();
    // Starts outside the range of 0 to 1, so reading 0 later proves that the setter was called.
    float seen = -1;
    v->setter = [&](float x) { seen = x; };
    v->SetEnabled(false);
    v->duration = 0.5f;
    v->delay = 0.25f;
    v->ease = Ease::QuadIn;
    v->ignoreTimeScale = true;
    Time::SetTimeScale(0);
    v->PlayForward();
    Step(2, kDt);
    EXPECT_EQ(seen, 0.0f); // the delay has just run out: at the start
    Step(2, kDt);
    // QuadIn at half time is 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(seen, 0.25f, 1e-5f); // half way, eased
    Step(2, kDt);
    EXPECT_NEAR(seen, 1.0f, 1e-5f);
    Time::SetTimeScale(1);
}

TEST_F(UITweenerTest, IntroAndOutroAreLabelsForGroups)
{
    auto* r = SceneObject::Create("badge")->AddComponent<RotationTweener>();
    // The label does not hold the tweener back: it still plays by itself and forward.
    r->playType = TweenPlayType::Outro;
    r->to = {0, 0, 90};
    r->duration = 0.25f;
    Step(2, kDt);
    EXPECT_NEAR(r->transform().localEulerAngles().z, 90, 1e-3f);
    EXPECT_EQ(r->playType, TweenPlayType::Outro);
}

} // namespace

/*
 * Runs position, scale, alpha and rotation tweens through a fixed number of equal frames and
 * compares the animated value with one worked out by hand. A test sets up the tween, starts it,
 * steps, and reads the result from the transform or canvas group.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweener.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// An eighth of a second is exact in binary, so four steps add up to exactly 0.5 s and end
// positions can be compared without tolerance.
constexpr float kDt = 0.125f;

class UITweenerTest : public Testing::HeadlessTest
{
protected:
    // A panel sliding in from below, played on demand like a template's.
    TweenPosition* Panel()
    {
        auto* t = RectTransform::CreateObject("panel")->AddComponent<TweenPosition>();
        t->from = {0, -1400};
        t->to = {0, -700};
        t->duration = 0.5f;
        return t;
    }
    // The cast holds for objects made by RectTransform::CreateObject, as Panel's are.
    static glm::vec2 At(TweenPosition* t) { return static_cast<RectTransform&>(t->transform()).anchoredPosition(); }
};

TEST_F(UITweenerTest, ResetThenPlayForwardRunsOnceToTheEndAndStops)
{
    TweenPosition* t = Panel();
    int finished = 0;
    t->onFinished.Add([&] { ++finished; });
    t->ResetToBeginning();
    // The reset moves the panel at once, before a frame has run.
    EXPECT_EQ(At(t), glm::vec2(0, -1400));
    t->PlayForward();
    Step(2, kDt);
    // 0.25 s of 0.5 s is half way from -1400 to -700, which is -1050.
    EXPECT_NEAR(At(t).y, -1050, 1e-3f);
    Step(2, kDt);
    EXPECT_EQ(At(t), glm::vec2(0, -700));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t->isPlaying());
    // Further frames after the end must not report it again.
    Step(2, kDt);
    EXPECT_EQ(finished, 1);
}

TEST_F(UITweenerTest, PlayingBackwardRunsToTheFromEnd)
{
    TweenPosition* t = Panel();
    // Puts the panel at its "to" end, so the backward play has the full way to go.
    t->Sample(1);
    t->PlayReverse();
    Step(4, kDt);
    EXPECT_EQ(At(t), glm::vec2(0, -1400));
    EXPECT_FALSE(t->isPlaying());
    t->ResetToBeginning(); // the beginning of a backward play is the "to" end
    EXPECT_EQ(At(t), glm::vec2(0, -700));
}

TEST_F(UITweenerTest, PingPongScaleRepeatsBackAndForthWithoutEnd)
{
    auto* s = SceneObject::Create("stage")->AddComponent<TweenScale>();
    s->to = {1.1f, 1.1f, 1.1f};
    s->duration = 0.5f;
    s->style = UITweenStyle::PingPong;
    s->Play(true);
    // Four steps reach 1.1, four more return to 1.0, and two after that are half way up again at
    // 1.05.
    Step(4, kDt);
    EXPECT_NEAR(s->transform().localScale().x, 1.1f, 1e-5f);
    Step(4, kDt);
    EXPECT_NEAR(s->transform().localScale().x, 1.0f, 1e-5f);
    Step(2, kDt);
    EXPECT_NEAR(s->transform().localScale().x, 1.05f, 1e-5f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(UITweenerTest, DelayEaseAndUnscaledTime)
{
    SceneObject* o = RectTransform::CreateObject("alpha");
    auto* group = o->AddComponent<CanvasGroup>();
    auto* v = o->AddComponent<TweenAlpha>();
    v->from = 0.0f;
    v->to = 1.0f;
    v->duration = 0.5f;
    v->delay = 0.25f;
    v->ease = Ease::QuadIn;
    v->ignoreTimeScale = true;
    // With game time stopped, the tween can advance because of ignoreTimeScale alone.
    Time::SetTimeScale(0);
    v->PlayForward();
    Step(2, kDt);
    EXPECT_EQ(group->alpha(), 0.0f); // the delay has just run out: at the start
    // 0.25 s past the delay is half of the duration, and QuadIn squares it: 0.5 * 0.5 = 0.25.
    Step(2, kDt);
    EXPECT_NEAR(group->alpha(), 0.25f, 1e-5f); // half way, eased
    Step(2, kDt);
    EXPECT_NEAR(group->alpha(), 1.0f, 1e-5f);
    // The time scale is global, so it is put back for the tests that follow.
    Time::SetTimeScale(1);
}

TEST_F(UITweenerTest, IntroAndOutroAreLabelsForGroups)
{
    auto* r = SceneObject::Create("badge")->AddComponent<TweenRotation>();
    // An outro still plays forward from "from" to "to"; the label does not turn the direction
    // round.
    r->playType = UITweenPlayType::Outro;
    r->to = 90;
    r->duration = 0.25f;
    r->playOnStart = true;
    Step(3, kDt); // starts on its first frame, moves from the next

    EXPECT_NEAR(r->transform().localEulerAngles().z, 90, 1e-3f);
    EXPECT_EQ(r->playType, UITweenPlayType::Outro);
}

} // namespace

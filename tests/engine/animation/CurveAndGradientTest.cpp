/*
 * Checks how curves and colour gradients are evaluated between, at and beyond their keys, and how
 * a gradient colours a UI mesh. The curve and gradient tests work on plain values, while the mesh
 * test needs the headless engine for its scene objects. Small inputs are used throughout, so each
 * expected value can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Gradient.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGradient.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;

namespace {

TEST(AnimationCurveTest, EvaluatesKeysTangentsAndWrapModes)
{
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    // The eased curve is flat at both ends and follows 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125
    // = 0.15625. A straight line would give 0.25, so this value shows that the tangents are used.
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    struct Case
    {
        const AnimationCurve* curve;
        float time, expected;
    };
    // Times outside the keys, -5 and 9, give the first and last values, which is what a curve does
    // until a wrap mode is set.
    const Case cases[] = {
        {&linear, 0, 0}, {&linear, 1, 2},     {&linear, 2, 4},          {&linear, -5, 0},
        {&linear, 9, 4}, {&ease, 0.5f, 0.5f}, {&ease, 0.25f, 0.15625f}, {&ease, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 1e-5f) << "at " << c.time;

    AnimationCurve loop = linear;
    // The two ends wrap independently. The keys span 0 to 2, so time 3 loops to 1, where the line
    // has the value 2, and time -0.5 is mirrored to 0.5, with the value 1.
    loop.postWrapMode = WrapMode::Loop;
    loop.preWrapMode = WrapMode::PingPong;
    EXPECT_NEAR(loop.Evaluate(3), 2, 1e-5f);     // 3 wraps to 1
    EXPECT_NEAR(loop.Evaluate(-0.5f), 1, 1e-5f); // bounces back to 0.5

    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(1), 0);
    // AddKey returns the index at which the key was placed, or -1 when it was refused. The key at
    // time 0 goes in front and pushes the first one to index 1, where its value is still 5, so the
    // refused key did not overwrite it.
    EXPECT_EQ(empty.AddKey(1, 5), 0);
    EXPECT_EQ(empty.AddKey(1, 6), -1); // same time refused
    EXPECT_EQ(empty.AddKey(0, 1), 0);  // kept in time order
    EXPECT_EQ(empty.keys()[1].value, 5);
}

TEST(GradientTest, BlendsAndStepsColourAndAlphaKeys)
{
    Gradient g;
    EXPECT_EQ(g.Evaluate(0.3f), Color::white());
    // Colour and alpha have separate keys. Colour runs from black to white while alpha falls from
    // 1 to 0, so the end values used beyond 0 and 1 differ in both.
    g.SetKeys({{Color::black(), 0}, {Color::white(), 1}}, {{1, 0}, {0, 1}});
    Color mid = g.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-5f);
    EXPECT_EQ(g.Evaluate(-1), (Color{0, 0, 0, 1}));
    EXPECT_EQ(g.Evaluate(2), (Color{1, 1, 1, 0}));
    // In this mode nothing is blended: the earlier key holds until the next is reached, so at 0.9
    // the colour is still black.
    g.mode = GradientMode::Fixed;
    EXPECT_EQ(g.Evaluate(0.9f).r, 0);
    // Keys out of order or outside 0..1 are sorted and clamped.
    g.SetKeys({{Color::red(), 3}, {Color::blue(), -1}}, {});
    EXPECT_EQ(g.colorKeys().front().color, Color::blue());
    EXPECT_EQ(g.colorKeys().back().time, 1);
}

class UIGradientTest : public Testing::HeadlessTest
{};

TEST_F(UIGradientTest, ColoursTheMeshFromBottomToTopAndRedrawsWhenSwitched)
{
    SceneObject* o = UI::RectTransform::CreateObject("Box");
    static_cast<UI::RectTransform&>(o->transform()).SetSizeDelta({100, 50});
    auto* image = o->AddComponent<UI::Image>();
    auto* effect = o->AddComponent<UI::UIGradient>();
    Gradient g;
    g.SetKeys({{Color::red(), 0}, {Color::blue(), 1}}, {});
    effect->SetGradient(g);
    const auto& vh = image->mesh();
    ASSERT_EQ(vh.currentVertCount(), 4);
    EXPECT_EQ(vh.vertices()[0].color, Color::red());  // bottom left
    EXPECT_EQ(vh.vertices()[1].color, Color::blue()); // top left
    // Switching the effect off must make the image build its mesh again, without the gradient. The
    // mesh is asked for anew, and the corner that was blue is back to the image's own white.
    effect->SetEnabled(false);
    EXPECT_EQ(image->mesh().vertices()[1].color, Color::white());
}

} // namespace

/*
 * Checks the easing equations against hand-worked values, then their exact ends, their branch
 * points, the Tween overloads and the vector versions. One table, kRows, drives two tests: the
 * first looks rows up by name, while the enumeration test uses a row's position as its EaseType
 * number. The rows must therefore stay in enumeration order. The vector test takes the float
 * equations as its reference, so when both fail, start with the float ones.
 */
#include "foundation/collections/EasingUtils.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

using Game::Utils::EasingUtils;
using F = EasingUtils::Float;
using V = EasingUtils::Vector3;

namespace {

// Equations take (t, b, c): the fraction of time passed, the start value and the change. The third
// argument is not the end value, so b = 2 and c = 3 finish at 5.
struct EaseRow
{
    const char* name;
    // With b = 0 and c = 1 the result is the bare curve: EaseInQuad gives 0.5 * 0.5 = 0.25.
    float atHalf; // with b = 0, c = 1
    float atEnd;  // with b = 2, c = 3
};

// Values worked out from the equations by hand.
const EaseRow kRows[] = {
    {"EaseNone", 0.5f, 5.0f},
    {"EaseInQuad", 0.25f, 5.0f},
    {"EaseOutQuad", 0.75f, 5.0f},
    {"EaseInOutQuad", 0.5f, 5.0f},
    {"EaseOutInQuad", 0.5f, 5.0f},
    {"EaseInCubic", 0.125f, 5.0f},
    {"EaseOutCubic", 0.875f, 5.0f},
    {"EaseInOutCubic", 0.5f, 5.0f},
    {"EaseOutInCubic", 0.5f, 5.0f},
    {"EaseInQuart", 0.0625f, 5.0f},
    {"EaseOutQuart", 0.9375f, 5.0f},
    {"EaseInOutQuart", 0.5f, 5.0f},
    {"EaseOutInQuart", 0.5f, 5.0f},
    {"EaseInQuint", 0.03125f, 5.0f},
    {"EaseOutQuint", 0.96875f, 5.0f},
    {"EaseInOutQuint", 0.5f, 5.0f},
    {"EaseOutInQuint", 0.5f, 5.0f},
    {"EaseInSine", 0.29289322f, 5.0f},
    {"EaseOutSine", 0.70710677f, 5.0f},
    {"EaseInOutSine", 0.5f, 5.0f},
    {"EaseOutInSine", 0.5f, 5.0f},
    // In ends a thousandth short of the target, as its equation gives; OutIn inherits half of that.
    {"EaseInExpo", 0.03025f, 2.0f + 0.999f * 3.0f},
    {"EaseOutExpo", 0.96971875f, 5.0f},
    {"EaseInOutExpo", 0.50025f, 5.0f},
    {"EaseOutInExpo", 0.5f, 2.0f + 0.9995f * 3.0f},
    {"EaseInCirc", 0.1339746f, 5.0f},
    {"EaseOutCirc", 0.8660254f, 5.0f},
    {"EaseInOutCirc", 0.5f, 5.0f},
    {"EaseOutInCirc", 0.5f, 5.0f},
    {"EaseInElastic", -0.015625f, 5.0f},
    {"EaseOutElastic", 1.015625f, 5.0f},
    {"EaseInOutElastic", 0.5f, 5.0f},
    {"EaseOutInElastic", 0.5f, 5.0f},
    {"EaseInBack", -0.0876975f, 5.0f},
    {"EaseOutBack", 1.0876975f, 5.0f},
    {"EaseInOutBack", 0.5f, 5.0f},
    {"EaseOutInBack", 0.5f, 5.0f},
    {"EaseInBounce", 0.234375f, 5.0f},
    {"EaseOutBounce", 0.765625f, 5.0f},
    {"EaseInOutBounce", 0.5f, 5.0f},
    {"EaseOutInBounce", 0.5f, 5.0f},
};

} // namespace

TEST(EasingUtils, EveryEquationAtStartMiddleAndEnd)
{
    const auto& table = F::EaseByType();
    for (const EaseRow& row : kRows) {
        SCOPED_TRACE(row.name);
        // Stops the test on a missing name, so at() below does not throw.
        ASSERT_TRUE(table.count(row.name));
        F::EaseFunction f = table.at(row.name);
        EXPECT_NEAR(f(0.0f, 2.0f, 3.0f), 2.0f, 1e-5f);
        EXPECT_NEAR(f(0.5f, 0.0f, 1.0f), row.atHalf, 1e-5f);
        EXPECT_NEAR(f(1.0f, 2.0f, 3.0f), row.atEnd, 1e-5f);
    }
    // The loop proves that each row has an equation; equal sizes prove that no equation lacks a
    // row.
    EXPECT_EQ(table.size(), std::size(kRows));
}

TEST(EasingUtils, EnumerationNumbersAndNames)
{
    EXPECT_EQ(static_cast<int>(EasingUtils::EaseType::EaseOutQuad), 2);
    EXPECT_EQ(static_cast<int>(EasingUtils::EaseType::EaseOutInBounce), 40);
    for (int i = 0; i <= 40; ++i)
        EXPECT_STREQ(EasingUtils::Name(static_cast<EasingUtils::EaseType>(i)), kRows[i].name) << i;
}

TEST(EasingUtils, ExactEndCases)
{
    // Exact comparison on purpose. The In curve is 2^(10(t - 1)) - 0.001, which gives 0.03025 at
    // one half but about -0.00002 at t = 0, so the start has to be returned as it is.
    EXPECT_EQ(F::EaseInExpo(0.0f, 7.0f, 3.0f), 7.0f);
    EXPECT_EQ(F::EaseOutExpo(1.0f, 7.0f, 3.0f), 10.0f);
    EXPECT_EQ(F::EaseInOutExpo(1.0f, 7.0f, 3.0f), 10.0f);
    EXPECT_EQ(F::EaseInOutElastic(1.0f, 7.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(F::EaseInExpo(1.0f, 0.0f, 1.0f), 0.999f);
    EXPECT_EQ(F::EaseOutExpo(0.0f, 0.0f, 1.0f), 0.0f);
}

TEST(EasingUtils, OvershootAndBounceBranches)
{
    // The curve dips to about -0.1 near t = 0.42, and steps of a hundredth come close enough for
    // the tolerance.
    float least = 0.0f;
    for (int i = 0; i <= 100; ++i)
        least = std::min(least, F::EaseInBack(i / 100.0f, 0.0f, 1.0f));
    EXPECT_NEAR(least, -0.1f, 0.01f);
    EXPECT_GT(F::EaseOutBack(0.8f, 0.0f, 1.0f), 1.0f);
    // The strict comparison puts 1/2.75 in the second branch, which also gives b + c there.
    EXPECT_NEAR(F::EaseOutBounce(1.0f / 2.75f, 1.0f, 2.0f), 3.0f, 1e-5f);
    // The largest float below 1/2.75 takes the first branch, 7.5625 * t * t. Since 7.5625 is 2.75
    // squared, this reaches 1 there, and both sides of the boundary meet at 1 + 2 = 3.
    EXPECT_NEAR(F::EaseOutBounce(std::nextafter(1.0f / 2.75f, 0.0f), 1.0f, 2.0f), 3.0f, 1e-5f);
    // The first half of an OutIn curve is the Out curve at double speed over half the change: t
    // 0.25 becomes 0.5, c 10 becomes 5, and 5 * 0.75 = 3.75.
    EXPECT_FLOAT_EQ(F::EaseOutInQuad(0.25f, 0.0f, 10.0f), F::EaseOutQuad(0.5f, 0.0f, 5.0f));
    EXPECT_FLOAT_EQ(F::EaseOutInQuad(0.25f, 0.0f, 10.0f), 3.75f);
}

TEST(EasingUtils, TweenOverloads)
{
    EXPECT_FLOAT_EQ(F::EaseOutQuad(0.5f, 0.0f, 10.0f), 7.5f);
    EXPECT_FLOAT_EQ(EasingUtils::Tween(0.0f, 10.0f, 1.0f, &F::EaseOutQuad), 10.0f);
    // Tween takes the end value where the equations take the change: from 2 to 4 the change is 2,
    // so halfway is 3.
    EXPECT_FLOAT_EQ(EasingUtils::Tween(2.0f, 4.0f, 0.5f, &F::EaseNone), 3.0f);
    // With four values the last two are elapsed time and duration. 3 of 2 seconds is held at 1;
    // unclamped, the curve would have fallen back to 7.5.
    EXPECT_FLOAT_EQ(EasingUtils::Tween(0.0f, 10.0f, 3.0f, 2.0f, &F::EaseOutQuad), 10.0f);
    EXPECT_FLOAT_EQ(EasingUtils::Tween(0.0f, 10.0f, 1.0f, 2.0f, &F::EaseNone), 5.0f);
    // Negative elapsed time is not clamped.
    EXPECT_FLOAT_EQ(EasingUtils::Tween(0.0f, 10.0f, -1.0f, 2.0f, &F::EaseNone), -5.0f);
}

TEST(EasingUtils, VectorEquationsMatchTheFloatOnesPerComponent)
{
    const glm::vec3 b(1.0f, -2.0f, 3.0f);
    // The zero in y checks that a component without change stays exactly at its start.
    const glm::vec3 c(1.0f, 0.0f, 2.0f);
    const auto& vectors = V::EaseByType();
    // Four of the 41 float equations have no vector version, EaseInElastic among them.
    EXPECT_EQ(vectors.size(), 37u);
    EXPECT_THROW(vectors.at("EaseInElastic"), std::out_of_range);
    for (const auto& [name, vf] : vectors) {
        F::EaseFunction ff = F::EaseByType().at(name);
        for (float t : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f}) {
            glm::vec3 r = vf(t, b, c);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(r[k], ff(t, b[k], c[k]), 1e-5f) << name << " t=" << t << " k=" << k;
        }
        EXPECT_EQ(vf(0.7f, b, c).y, b.y) << name;
    }
    glm::vec3 mid = EasingUtils::Tween(glm::vec3(0.0f), glm::vec3(10.0f, 20.0f, 0.0f), 1.0f, 2.0f, &V::EaseNone);
    EXPECT_EQ(mid, glm::vec3(5.0f, 10.0f, 0.0f));
}

// Labels that shrink to fit their rectangle, and the overflow a content check looks for.
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestCanvas.h"

namespace UIEngineTest {
namespace {

using Engine::UI::RectTransform;

// 5 px a character at size 10 with the default font.
TEST_F(CanvasTest, ABestFitLabelShrinksUntilItsTextFitsAndNoFurther)
{
    RectTransform* rt = Box("Label", {0, 0}, {100, 40}, nullptr, false);
    auto* text = rt->gameObject().AddComponent<Engine::UI::Text>();
    text->SetWrap(false);
    text->SetFontSize(20);
    text->SetText("Completed"); // 90 px at size 20
    EXPECT_FALSE(text->Overflows());
    EXPECT_EQ(text->layoutFontSize(), 20);

    text->SetText("Abgeschlossen"); // 130 px at size 20
    EXPECT_TRUE(text->Overflows()) << "a label that does not fit says so";
    text->SetBestFit(true);
    EXPECT_FALSE(text->Overflows());
    EXPECT_EQ(text->layoutFontSize(), 15) << "the largest size at which 13 characters fit 100 px";
    EXPECT_FLOAT_EQ(text->characters().front().size, 15.0f);
    // Centred lines stay inside the rectangle, where the cut label began left of it.
    text->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    EXPECT_GE(text->characters().front().origin.x, rt->rect().xMin());

    text->SetMinFontSize(18);
    EXPECT_EQ(text->layoutFontSize(), 18) << "never below the smallest size";
    EXPECT_TRUE(text->Overflows());
}

TEST_F(CanvasTest, AWrappingBestFitLabelShrinksUntilItsLinesFitTheHeightAndLongWordsTheWidth)
{
    RectTransform* rt = Box("Label", {0, 0}, {100, 30}, nullptr, false);
    auto* text = rt->gameObject().AddComponent<Engine::UI::RichText>();
    text->SetFontSize(20);
    text->SetText("aaaa bbbb cccc dddd");
    ASSERT_GT(text->lineCount(), 1);
    EXPECT_TRUE(text->Overflows());
    text->SetBestFit(true);
    EXPECT_FALSE(text->Overflows());
    EXPECT_LT(text->layoutFontSize(), 20);

    // One word wider than the rectangle is not cut across lines: it shrinks.
    text->SetMinFontSize(6);
    text->SetText("Geschicklichkeitsspiel");
    EXPECT_FALSE(text->Overflows());
    EXPECT_EQ(text->layoutFontSize(), 9) << "22 characters fit 100 px at size 9";
    EXPECT_EQ(text->lineCount(), 1);
}

} // namespace
} // namespace UIEngineTest

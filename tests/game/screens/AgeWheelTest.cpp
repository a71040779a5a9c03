/*
 * Drives an age selector wheel with injected touches, direct drag calls and button presses, then
 * reads back its row position, chosen age and label texts. The fixture builds the wheel by hand,
 * and RollIntro has to run before the wheel takes input. Drag keeps its last event in lastDrag,
 * and Release hands that event to the wheel as the fling. Positions and ages are tied by 115 units
 * an age with age 0 at 1725, so x 1150 is age 5.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/screens/profile/AgeSelectorScroller.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Engine::UI::RectTransform;
using Game::UI::AgeSelectorScroller;

// A wheel of seven labels with its two buttons, rolled by its intro to age 0.
class AgeWheelTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::SceneObject* root = RectTransform::CreateObject("Wheel");
        // The root stays inactive until the container, labels and buttons are assigned, so the
        // wheel is first activated with its references in place.
        root->SetActive(false);
        Engine::SceneObject* row = RectTransform::CreateObject("Row", root);
        wheel = root->AddComponent<AgeSelectorScroller>();
        wheel->Container = &row->transform();
        for (int i = 0; i < 7; ++i) {
            auto* label =
                RectTransform::CreateObject("Age" + std::to_string(i), row)->AddComponent<Engine::UI::RichText>();
            wheel->GoAgeTexts.emplace_back(label);
        }
        for (auto* name : {"Left", "Right"}) {
            auto* b = RectTransform::CreateObject(name, root)->AddComponent<Engine::UI::Button>();
            // Starting disabled lets the intro test tell that it is the wheel that enables the
            // buttons.
            b->SetInteractable(false);
            (std::string(name) == "Left" ? wheel->LeftBtn : wheel->RightBtn) = b;
        }
        root->SetActive(true);
        Step();
    }
    void TearDown() override
    {
        Engine::Input::Reset();
        HeadlessTest::TearDown();
    }
    void RollIntro()
    {
        wheel->StartScrollAnimation();
        StepSeconds(0.6f);
        ASSERT_TRUE(wheel->HasDoneAnimation());
    }
    // A finger moved by dx pixels a frame for the given frames, each frame a drag event.
    void Drag(float dx, int frames)
    {
        glm::vec2 at(500.0f, 500.0f);
        Engine::Input::InjectTouchBegin(0, at);
        Step();
        Engine::UI::PointerEventData e;
        // The touch is moved and a frame stepped before OnDrag, so the injected finger is already
        // at its new place when the wheel handles the event.
        for (int i = 0; i < frames; ++i) {
            at.x += dx;
            Engine::Input::InjectTouchMove(0, at);
            Step();
            e.delta = glm::vec2(dx, 0.0f);
            wheel->OnDrag(e);
        }
        lastDrag = e;
    }
    void Release()
    {
        wheel->OnEndDrag(lastDrag);
        Engine::Input::InjectTouchEnd(0);
        // Long enough for the fling to run out, so the callers read a resting position.
        StepSeconds(1.2f);
    }
    std::string CentreText() const
    {
        for (const auto& l : wheel->GoAgeTexts) {
            auto* rt = static_cast<RectTransform*>(&l->gameObject().transform());
            // Ages are 115 apart, so a limit of 57, just under half, lets at most one label count
            // as centred. With the row at 1725, a label at -1725 gives 0 and is chosen, while its
            // neighbour at -1610 gives 115 and is not.
            if (std::abs(rt->anchoredPosition().x + wheel->RowPosition()) < 57)
                return l->text();
        }
        return "<none>";
    }
    void ExpectFontsAtLeastOne() const
    {
        for (const auto& l : wheel->GoAgeTexts)
            EXPECT_GE(l->fontSize(), 1);
    }

    AgeSelectorScroller* wheel = nullptr;
    Engine::UI::PointerEventData lastDrag;
};

TEST_F(AgeWheelTest, RoundNumRoundsToWholeAgesWith57AwayFromZero)
{
    // The switch lies 57 units past a whole age: 171 is 115 + 56 and stays at 115, 172 is 115 + 57
    // and goes on to 230. Negative input mirrors this.
    const std::pair<float, float> cases[] = {{0, 0},     {56, 0},    {57, 115},    {-57, -115},
                                             {171, 115}, {172, 230}, {-171, -115}, {1725, 1725}};
    for (auto [in, out] : cases)
        EXPECT_EQ(AgeSelectorScroller::RoundNum(in), out) << in;
}

TEST_F(AgeWheelTest, TheIntroRollsFrom15To0AndOnlyThenTakesInput)
{
    EXPECT_EQ(wheel->CurrentSelectedAge(), 15);
    EXPECT_EQ(CentreText(), "15");
    Engine::UI::PointerEventData e;
    e.delta = glm::vec2(-50.0f, 0.0f);
    // Taken as a fling, this delta would carry the wheel 0.2 x -50 = -10 ages, far enough to be
    // noticed.
    wheel->OnEndDrag(e);
    EXPECT_FALSE(wheel->Moving()) << "input is ignored before the intro";
    EXPECT_FALSE(wheel->LeftBtn->interactable());
    RollIntro();
    EXPECT_EQ(wheel->CurrentSelectedAge(), 0);
    EXPECT_EQ(wheel->RowPosition(), AgeSelectorScroller::MAX_POS);
    EXPECT_EQ(CentreText(), "0");
    EXPECT_TRUE(wheel->LeftBtn->interactable());
    EXPECT_TRUE(wheel->RightBtn->interactable());
    ExpectFontsAtLeastOne();
}

TEST_F(AgeWheelTest, ADragMovesTheRowAndAFlingCarriesItOnToAWholeAge)
{
    RollIntro();
    Drag(-20.0f, 20);
    EXPECT_FLOAT_EQ(wheel->RowPosition(), 1725.0f - 20 * 7.0f) << "each drag event moves at most 7 units";
    EXPECT_EQ(wheel->CurrentSelectedAge(), 1);
    Release();
    // Inertia: 0.2 x -20 = -4 ages from x 1585, rounded to the nearest age: x 1150, age 5.
    EXPECT_FLOAT_EQ(wheel->RowPosition(), 1150.0f);
    EXPECT_EQ(wheel->CurrentSelectedAge(), 5);
    EXPECT_EQ(CentreText(), "5");
    ExpectFontsAtLeastOne();
}

TEST_F(AgeWheelTest, AVeryFastFlingMovesAtMostTwentyAges)
{
    RollIntro();
    Drag(-20.0f, 20);
    // By the factor 0.2 this delta would mean 1000 ages. The cap makes it 20, or 2300 units: from
    // about 1580 to about -720, rounded to -690, and (1725 + 690) / 115 = 21.
    lastDrag.delta = glm::vec2(-5000.0f, 0.0f);
    wheel->OnDrag(lastDrag);
    Release();
    EXPECT_EQ(wheel->CurrentSelectedAge(), 21);
    EXPECT_EQ(CentreText(), "21");
}

TEST_F(AgeWheelTest, DraggingPastZeroStopsWithZeroCentred)
{
    RollIntro();
    // There is no Release here, so the limit has to hold during the drag itself. Ten events of 7
    // units would otherwise take the row 70 past age 0.
    Drag(+20.0f, 10);
    EXPECT_EQ(wheel->RowPosition(), AgeSelectorScroller::MAX_POS);
    EXPECT_EQ(wheel->CurrentSelectedAge(), 0);
}

TEST_F(AgeWheelTest, ButtonsStepOneAgeAndStopAtTheEnds)
{
    RollIntro();
    wheel->LeftBtn->Press();
    StepSeconds(0.6f);
    EXPECT_EQ(wheel->CurrentSelectedAge(), 0) << "no age below 0";
    wheel->RightBtn->Press();
    StepSeconds(0.6f);
    EXPECT_EQ(wheel->CurrentSelectedAge(), 1);
    wheel->RightBtn->Press();
    StepSeconds(0.6f);
    EXPECT_EQ(wheel->CurrentSelectedAge(), 2);
    wheel->LeftBtn->Press();
    StepSeconds(0.6f);
    EXPECT_EQ(wheel->CurrentSelectedAge(), 1);
    EXPECT_EQ(CentreText(), "1");
}

TEST_F(AgeWheelTest, LabelsBeyondTheEndsAreBlankAndFontsNeverDropBelowOne)
{
    RollIntro();
    // Seven labels with age 0 on the middle one leave the places of -3, -2 and -1 without an age,
    // and those have to be empty.
    int blanks = 0;
    for (const auto& l : wheel->GoAgeTexts)
        blanks += l->text().empty() ? 1 : 0;
    EXPECT_EQ(blanks, 3) << "three labels stand left of age 0";
    ExpectFontsAtLeastOne();
}

} // namespace

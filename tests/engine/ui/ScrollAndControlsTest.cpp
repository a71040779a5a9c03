/*
 * Plays touches, typed text and direct calls into scroll views, input fields, toggles and a
 * slider, then checks their state and the change events they report. The tests place their objects
 * with Box on the canvas that CanvasTest builds, and Down, Move, Up and Tap each inject input and
 * run the frames that deliver it. Expected numbers follow from the box sizes, so resizing a box
 * means working out its expectations again. Event order is checked by having listeners append to a
 * local vector.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UITestCanvas.h"

namespace UIEngineTest {
namespace {

using Engine::UI::RectTransform;
using Engine::UI::ScrollRect;

// A 400 x 400 view over content 2000 high, which leaves 2000 - 400 = 1600 units of vertical
// travel. The content's y is 0 at the top and grows to 1600 at the bottom.
class ScrollTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        RectTransform* view = Box("View", {0, 0}, {400, 400});
        view->gameObject().AddComponent<Engine::UI::RectMask2D>();
        scroll = view->gameObject().AddComponent<ScrollRect>();
        // Made without an image, so the view's own image is there to take the touch.
        content = Box("Content", {0, 0}, {400, 2000}, &view->gameObject(), false);
        // Hanging from the view's top.
        content->SetAnchorMin({0.5f, 1.0f});
        content->SetAnchorMax({0.5f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        // Placed again after the anchors and pivot change, because the position is measured
        // between them: 0 now means the content's top edge lies on the view's top edge.
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        // Vertical travel alone, so the tests can reason about y.
        scroll->horizontal = false;
        Step();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollTest, DragMovesTheContentAndItGlidesAfterRelease)
{
    // Normalized position runs from 1 at the top to 0 at the bottom.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    Down({0, -100});
    Move({0, -60});
    Move({0, 0});
    Move({0, 60});
    Move({0, 120});
    // The finger travelled from -100 to 120, 220 units. The check asks for just over 150, which
    // leaves room for what the drag threshold takes up.
    float atRelease = content->anchoredPosition().y;
    EXPECT_GT(atRelease, 150.0f) << "the content follows the finger past the threshold";
    EXPECT_TRUE(scroll->dragging());
    Up();
    EXPECT_FALSE(scroll->dragging());
    float speed = scroll->velocity().y;
    EXPECT_GT(speed, 0.0f);
    Step(10);
    float glided = content->anchoredPosition().y;
    EXPECT_GT(glided, atRelease + 10.0f) << "inertia keeps it moving";
    EXPECT_LT(scroll->velocity().y, speed) << "and slows it down";
    // Long enough for the glide to die out completely: the speed must be exactly 0, and the
    // content may rest no further than the end of its 1600 units of travel.
    StepSeconds(5.0f);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    EXPECT_LE(content->anchoredPosition().y, 1600.0f + 0.5f);
}

// The content starts at its top edge, so dragging down at once pulls it past the limit. The finger
// goes 250 units down while the content must follow by less than 200, and after release it has to
// return to 0.
TEST_F(ScrollTest, PullingPastTheEdgeSpringsBack)
{
    Down({0, 0});
    Move({0, -50});
    Move({0, -250});
    float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -200.0f) << "elastic movement resists past the edge";
    Up();
    StepSeconds(2.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(ScrollTest, NormalizedPositionMovesTheContent)
{
    // 0 is the bottom, the full 1600 units of travel; 0.5 below gives 800, and reading the value
    // back must return the same 0.5.
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 1600.0f, 0.01f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 800.0f, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 0.001f);
}

// Counts drag callbacks and passes them on to ScrollRect; without the base calls the view would
// not start or end its own drag.
class DragWatcher : public ScrollRect
{
public:
    int begins = 0, ends = 0;
    void OnBeginDrag(Engine::UI::PointerEventData& e) override
    {
        ++begins;
        ScrollRect::OnBeginDrag(e);
    }
    void OnEndDrag(Engine::UI::PointerEventData& e) override
    {
        ++ends;
        ScrollRect::OnEndDrag(e);
    }
};

// The content is 2000 wide and 400 high, so this drag runs sideways. The view is disabled while
// the finger is still down, which has to end the drag at once, without waiting for a frame or a
// release.
TEST_F(CanvasTest, DerivedScrollViewsSeeTheDragAndDisablingEndsIt)
{
    RectTransform* view = Box("View", {0, 0}, {400, 400});
    auto* watcher = view->gameObject().AddComponent<DragWatcher>();
    watcher->SetContent(Box("Content", {0, 0}, {2000, 400}, &view->gameObject(), false));
    Step();
    Down({0, 0});
    Move({-100, 0});
    EXPECT_EQ(watcher->begins, 1);
    EXPECT_TRUE(watcher->dragging());
    watcher->SetEnabled(false);
    EXPECT_FALSE(watcher->dragging());
    // Taken after disabling, so that the next move is compared with where the content was left.
    glm::vec2 at = watcher->content()->anchoredPosition();
    Move({-200, 0});
    EXPECT_EQ(watcher->content()->anchoredPosition(), at) << "a disabled view does not move";
    Up();
}

TEST_F(CanvasTest, InputFieldValidatesEveryCharacter)
{
    RectTransform* rt = Box("Name", {0, 0}, {600, 100});
    auto* field = rt->gameObject().AddComponent<Engine::UI::InputField>();
    auto* label =
        Box("Text", {0, 0}, {600, 100}, &rt->gameObject(), false)->gameObject().AddComponent<Engine::UI::Text>();
    auto* placeholder =
        Box("Hint", {0, 0}, {600, 100}, &rt->gameObject(), false)->gameObject().AddComponent<Engine::UI::Text>();
    field->SetTextComponent(label);
    field->SetPlaceholder(placeholder);
    field->SetCharacterLimit(8);
    std::vector<std::pair<std::string, int>> asked;
    // Returning 0 drops the character; anything else is inserted in place of the one typed. Here
    // digits are dropped and 'a' becomes 'A'.
    field->onValidateInput = [&](const std::string& text, int index, char32_t c) -> char32_t {
        asked.emplace_back(text, index);
        if (c >= U'0' && c <= U'9')
            return 0;
        return c == U'a' ? U'A' : c;
    };
    std::vector<std::string> changes;
    field->onValueChanged.Add([&](const std::string& t) { changes.push_back(t); });
    EXPECT_TRUE(placeholder->enabled());

    Step();
    Tap({0, 0});
    EXPECT_TRUE(field->isFocused());
    // 'b' is kept, '4' dropped and 'a' turned into 'A', so two characters were taken. The
    // validator sees the text as built so far, which is why "b" at index 1 is asked twice: the
    // dropped '4' did not advance it.
    EXPECT_EQ(field->ProcessText("b4a"), 2);
    EXPECT_EQ(field->text(), "bA");
    EXPECT_EQ(label->text(), "bA");
    EXPECT_FALSE(placeholder->enabled());
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, int>>{{"", 0}, {"b", 1}, {"b", 1}}));
    EXPECT_EQ(field->ProcessText("123"), 0);
    // One event for the whole "b4a" call, not one per character.
    EXPECT_EQ(changes, std::vector<std::string>{"bA"}) << "nothing taken, no change";
    // Two characters are in and the limit is 8, so six more fit: "ñé xyz". The result takes 10
    // bytes in UTF-8, which a byte count would have cut earlier.
    field->ProcessText("ñé xyzzy");
    EXPECT_EQ(field->text(), "bAñé xyz") << "cut at 8 characters, not bytes";
    field->Backspace();
    EXPECT_EQ(field->text(), "bAñé xy");
    field->SetText("");
    EXPECT_TRUE(placeholder->enabled());
}

TEST_F(CanvasTest, InputFieldBuiltInValidation)
{
    auto* field = Box("Number", {0, 0}, {600, 100})->gameObject().AddComponent<Engine::UI::InputField>();
    field->characterValidation = Engine::UI::InputField::CharacterValidation::Integer;
    field->ActivateInputField();
    // A minus is kept in front and dropped after the 1, and the letter is dropped, leaving "-123".
    field->ProcessText("-1-2a3");
    EXPECT_EQ(field->text(), "-123");
    field->readOnly = true;
    EXPECT_EQ(field->ProcessText("4"), 0);
}

TEST_F(CanvasTest, TypedTextReachesOnlyTheFocusedInputField)
{
    auto* focused = Box("Name", {0, 200}, {600, 100})->gameObject().AddComponent<Engine::UI::InputField>();
    auto* other = Box("Other", {0, -200}, {600, 100})->gameObject().AddComponent<Engine::UI::InputField>();
    focused->ActivateInputField();
    Engine::Input::InjectText("Zoë");
    Step();
    EXPECT_EQ(focused->text(), "Zoë");
    EXPECT_EQ(other->text(), "");
    // Text is shown for one frame only.
    Step();
    // A second copy of the text here would mean the field had read the same input twice.
    EXPECT_EQ(focused->text(), "Zoë");
    EXPECT_TRUE(Engine::Input::inputString().empty());
}

TEST_F(CanvasTest, ToggleGroupKeepsOneOnAndReportsCodeChanges)
{
    auto* group = canvasObject->AddComponent<Engine::UI::ToggleGroup>();
    std::vector<Engine::UI::Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        auto* t = Box("T" + std::to_string(i), {i * 200.0f - 200.0f, 0}, {150, 150})
                      ->gameObject()
                      .AddComponent<Engine::UI::Toggle>();
        t->SetGroup(group);
        // The index is captured by value because the listener runs after the loop variable is
        // gone.
        t->onValueChanged.Add([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    // Turning on toggle 2 first switches toggle 0 off, so "0-" is reported before "2+".
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "2+"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Engine::UI::Toggle*>{toggles[2]});
    toggles[2]->SetIsOn(false);
    EXPECT_TRUE(toggles[2]->isOn()) << "the last one on stays on";
    Step();
    // The toggles stand at x = -200, 0 and 200, so this tap lands on toggle 1.
    Tap({0, 0});
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[2]->isOn());
    toggles[0]->SetIsOnWithoutNotify(true);
    // Had the silent call notified, "0+" or "1-" would now be last.
    EXPECT_EQ(changes.back(), "1+");
    // Clears the group even though switching off the last toggle by SetIsOn(false) was refused
    // above.
    group->SetAllTogglesOff(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(CanvasTest, SliderClampsAndFollowsThePointer)
{
    RectTransform* rt = Box("Slider", {0, 0}, {1000, 50});
    auto* slider = rt->gameObject().AddComponent<Engine::UI::Slider>();
    RectTransform* fill = Box("Fill", {0, 0}, {0, 0}, &rt->gameObject(), false);
    slider->SetFillRect(fill);
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    std::vector<float> values;
    // Added after the range is set, so the list holds value changes from here on.
    slider->onValueChanged.Add([&](float v) { values.push_back(v); });
    slider->SetValue(25);
    EXPECT_EQ(slider->value(), 10);
    // NaN is ignored: the value stays 10 and no event is sent.
    slider->SetValue(std::nanf(""));
    EXPECT_EQ(slider->value(), 10);
    slider->SetWholeNumbers(true);
    Step();
    // The slider spans x from -500 to 500, so -250 is 0.25 of the way: 2.5 on a range of 10,
    // rounded up to 3. Below, 250 gives 7.5 and so 8.
    Down({-250, 0});
    EXPECT_EQ(slider->value(), 3) << "a quarter of the way, rounded";
    Move({250, 0});
    EXPECT_EQ(slider->value(), 8);
    Up();
    // The fill is sized by its anchor: 8 of 10 puts the right anchor at 0.8.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.8f);
    EXPECT_EQ(values, (std::vector<float>{10, 3, 8}));
}

} // namespace
} // namespace UIEngineTest

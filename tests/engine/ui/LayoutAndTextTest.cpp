/*
 * Exercises UI rectangles, layout groups, text, a recycling list and UI tweeners on the CanvasTest
 * fixture, whose Box helper creates the rectangles. Positions are checked through world corners,
 * with numbers that follow from sizes, padding and spacing. Layout is either forced with
 * ForceRebuildLayoutImmediate or left to the next Step. Tests that change the global screen size
 * or time scale put it back themselves.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RecyclingVerticalList.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITweener.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UITestCanvas.h"

namespace UIEngineTest {
namespace {

using Engine::UI::RectTransform;

TEST_F(CanvasTest, CanvasCoversTheScreenInReferenceUnits)
{
    // Half of the 1080 x 1920 reference size, so the scale factor is 0.5 while the canvas
    // rectangle keeps its reference units.
    Engine::Screen::SetResolution(540, 960);
    Step();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(canvas->rectTransform()->rect().size(), glm::vec2(1080, 1920));
    RectTransform* corner = Box("Corner", {0, 0}, {100, 100});
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetPivot({1, 1});
    // The corners run from lower left (0) through upper left (1) to upper right (2), an order that
    // the layout tests below rely on as well.
    auto corners = corner->GetWorldCorners();
    EXPECT_EQ(glm::vec2(corners[2]), glm::vec2(540, 960));
    EXPECT_EQ(canvas->WorldToScreen(corners[2]), glm::vec2(540, 960)) << "the top right corner of the screen";
    Engine::Screen::Reset();
}

TEST_F(CanvasTest, RectTransformKeepsAnchoredValuesWhenTheParentChanges)
{
    RectTransform* parent = Box("Parent", {0, 0}, {400, 200}, nullptr, false);
    RectTransform* child = Box("Child", {10, 20}, {0, 0}, &parent->gameObject(), false);
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    child->SetSizeDelta({-20, -20});
    // With anchors stretched over the parent, the size is the parent's size plus the size delta:
    // 400 - 20 by 200 - 20. The delta stays the same when the parent grows or is exchanged.
    EXPECT_EQ(child->rect().size(), glm::vec2(380, 180));
    parent->SetSizeDelta({800, 400});
    EXPECT_EQ(child->rect().size(), glm::vec2(780, 380));
    EXPECT_EQ(child->anchoredPosition(), glm::vec2(10, 20));

    RectTransform* other = Box("Other", {300, 300}, {100, 100}, nullptr, false);
    // Passing false keeps the anchored values instead of the world position, so the size is now
    // 100 - 20 = 80 each way.
    child->SetParent(other, false);
    EXPECT_EQ(child->anchoredPosition(), glm::vec2(10, 20));
    EXPECT_EQ(child->rect().size(), glm::vec2(80, 80));
    // A move of the local position by other code is taken in.
    child->SetLocalPosition(child->localPosition() + glm::vec3(5, 0, 0));
    EXPECT_EQ(child->anchoredPosition(), glm::vec2(15, 20));
    // The lower-left corner moves onto its anchor; the upper-right one stays.
    child->SetOffsetMin({0, 0});
    // Before the call the child is 80 wide at anchored x = 15, with its left edge 25 inside the
    // parent and its right edge 5 outside. Moving the left edge to 0 gives 80 + 25 = 105. In
    // height it is 80 + 30 = 110.
    EXPECT_EQ(child->rect().size(), glm::vec2(105, 110));
}

TEST_F(CanvasTest, VerticalLayoutStacksChildrenWithPaddingAndSpacing)
{
    RectTransform* column = Box("Column", {0, 0}, {300, 1000}, nullptr, false);
    auto* layout = column->gameObject().AddComponent<Engine::UI::VerticalLayoutGroup>();
    // The third value is the top padding, which is why 20 appears in the row positions and in the
    // preferred height.
    layout->padding = {10, 10, 20, 0};
    layout->spacing = 5;
    // Rows keep their own height of 100, while the width is still set by the layout.
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(Box("Row" + std::to_string(i), {0, 0}, {50, 100}, &column->gameObject(), false));
    Engine::SceneObject& hidden = Box("Hidden", {0, 0}, {50, 100}, &column->gameObject(), false)->gameObject();
    // An inactive child must take no space. If it counted, the preferred height would be 435
    // instead of 330.
    hidden.SetActive(false);
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    for (int i = 0; i < 3; ++i) {
        auto corners = rows[i]->GetWorldCorners();
        // The column is centred on 0, so its top is at 500. Rows follow at a pitch of 100 + 5,
        // which puts the last one at 500 - 20 - 210 = 270.
        EXPECT_FLOAT_EQ(corners[1].y, 500 - 20 - i * 105.0f) << "row " << i;
        EXPECT_FLOAT_EQ(corners[1].x, -150 + 10);
        EXPECT_EQ(rows[i]->rect().size(), glm::vec2(280, 100)) << "the width is controlled and expanded";
    }
    EXPECT_FLOAT_EQ(layout->preferredHeight(), 20 + 3 * 100 + 2 * 5);
}

TEST_F(CanvasTest, HorizontalAndGridLayouts)
{
    RectTransform* row = Box("Row", {0, 0}, {600, 100}, nullptr, false);
    auto* h = row->gameObject().AddComponent<Engine::UI::HorizontalLayoutGroup>();
    h->childAlignment = Engine::UI::TextAnchor::MiddleCenter;
    h->childForceExpandWidth = false;
    h->childControlWidth = false;
    h->spacing = 10;
    RectTransform* a = Box("A", {0, 0}, {100, 50}, &row->gameObject(), false);
    RectTransform* b = Box("B", {0, 0}, {100, 50}, &row->gameObject(), false);
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // The content is 100 + 10 + 100 = 210 wide, so it starts at -105 and the second child at -105
    // + 110 = 5.
    EXPECT_FLOAT_EQ(a->GetWorldCorners()[0].x, -105.0f) << "the two children are centred";
    EXPECT_FLOAT_EQ(b->GetWorldCorners()[0].x, 5.0f);

    RectTransform* grid = Box("Grid", {0, 0}, {350, 1000}, nullptr, false);
    auto* g = grid->gameObject().AddComponent<Engine::UI::GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->spacing = {10, 10};
    std::vector<RectTransform*> cells;
    // The children are made 1 x 1 on purpose, so a size of 100 x 100 can come only from cellSize.
    for (int i = 0; i < 5; ++i)
        cells.push_back(Box("C" + std::to_string(i), {0, 0}, {1, 1}, &grid->gameObject(), false));
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    // Three columns fit in 350.
    EXPECT_FLOAT_EQ(cells[2]->GetWorldCorners()[1].x, -175 + 220.0f);
    // Three cells with two gaps take 320 of the 350 units and a fourth would need 430, so the
    // fourth cell opens the second row at the left edge, 110 lower.
    EXPECT_FLOAT_EQ(cells[3]->GetWorldCorners()[1].x, -175.0f);
    EXPECT_FLOAT_EQ(cells[3]->GetWorldCorners()[1].y, 500 - 110.0f);
    EXPECT_EQ(cells[4]->rect().size(), glm::vec2(100, 100));
}

// No rebuild is forced here. Adding the group and a child must be enough for the next frame to lay
// them out, and the default settings stretch the row to the column's 300.
TEST_F(CanvasTest, LayoutRunsWithTheFrame)
{
    RectTransform* column = Box("Column", {0, 0}, {300, 1000}, nullptr, false);
    column->gameObject().AddComponent<Engine::UI::VerticalLayoutGroup>();
    RectTransform* row = Box("Row", {0, 0}, {50, 100}, &column->gameObject(), false);
    Step();
    EXPECT_EQ(row->rect().width, 300.0f);
}

TEST_F(CanvasTest, RichTextCountsCharactersWithoutMarkup)
{
    RectTransform* rt = Box("Label", {0, 0}, {1000, 200}, nullptr, false);
    auto* text = rt->gameObject().AddComponent<Engine::UI::RichText>();
    int changes = 0;
    text->textChanged.Add([&](Engine::UI::Text*) { ++changes; });
    text->SetText("<b>Hi</b> <color=#FF0000>there</color> <unknown>");
    EXPECT_EQ(changes, 1);
    text->SetText(text->text());
    EXPECT_EQ(changes, 1) << "the same text is no change";
    // Known tags vanish from the text and unknown ones stay as plain characters: 2 + 1 + 5 + 1 + 9
    // = 18.
    EXPECT_EQ(text->GetParsedText(), "Hi there <unknown>");
    EXPECT_EQ(text->characterCount(), 18);
    const auto& chars = text->characters();
    EXPECT_TRUE(chars[0].bold);
    // Indices count parsed characters, so 2 is the space after "Hi" and 3 is the "t" of "there".
    EXPECT_FALSE(chars[2].bold);
    EXPECT_TRUE(chars[3].customColor);
    EXPECT_EQ(chars[3].color, Engine::Color(1, 0, 0, 1));

    text->SetText("ab<size=200%>c</size>\u00e9");
    EXPECT_EQ(text->characterCount(), 4) << "code points, not bytes";
    // The percentage applies to the font size in force, which is 14 by default here.
    EXPECT_FLOAT_EQ(text->characters()[2].size, 28.0f);

    text->SetText("abcdef");
    text->SetMaxVisibleCharacters(3);
    text->ForceMeshUpdate();
    EXPECT_EQ(text->mesh().vertices().size(), 12u) << "three visible characters, a quad each";
    // A negative limit is clamped to 0, so it hides the text and does not mean "no limit".
    text->SetMaxVisibleCharacters(-5);
    EXPECT_EQ(text->maxVisibleCharacters(), 0);
}

TEST_F(CanvasTest, TextWrapsAtTheRectangleWidth)
{
    RectTransform* rt = Box("Label", {0, 0}, {40, 200}, nullptr, false);
    auto* text = rt->gameObject().AddComponent<Engine::UI::Text>();
    text->SetFontSize(10);
    text->SetText("aaaa bbbb cc\ndd");
    // 5 px a character: "aaaa bbbb" is 45 px, so the line breaks after "aaaa "; "bbbb cc" fits.
    EXPECT_EQ(text->lineCount(), 3);
    // "aaaa " fills indices 0 to 4, so index 5 is the first "b" and opens the second line.
    EXPECT_EQ(text->characters()[5].line, 1);
    EXPECT_EQ(text->characters().back().line, 2);
    text->SetWrap(false);
    // Without wrapping the newline alone breaks the text.
    EXPECT_EQ(text->lineCount(), 2);
}

// A cell that records the index given to it by the list. The value -1 means that none has been
// given yet.
class CellIndex : public Engine::Behaviour, public Engine::UI::IScrollCell
{
public:
    int index = -1;
    void ScrollCellIndex(int i) override { index = i; }
};

TEST_F(CanvasTest, RecyclingListKeepsOnlyTheCellsInSight)
{
    Engine::Resources::RegisterTemplate("Test/Cell", [](Engine::SceneObject& root) {
        Engine::UI::RectTransform::Ensure(root);
        root.AddComponent<Engine::UI::Image>();
        root.AddComponent<CellIndex>();
    });
    RectTransform* view = Box("List", {0, 0}, {400, 500});
    auto* scroll = view->gameObject().AddComponent<Engine::UI::ScrollRect>();
    scroll->horizontal = false;
    scroll->SetContent(Box("Content", {0, 0}, {400, 0}, &view->gameObject(), false));
    auto* list = view->gameObject().AddComponent<Engine::UI::RecyclingVerticalList>();
    list->cellTemplate = Engine::Resources::LoadTemplate("Test/Cell");
    list->cellHeight = 100;
    std::vector<int> reported;
    list->cellIndexChanged.Add([&](Engine::SceneObject* cell, int i) {
        // Runs inside the event, so it checks the order of the calls: ScrollCellIndex must come
        // before cellIndexChanged.
        EXPECT_EQ(cell->GetComponent<CellIndex>()->index, i) << "the cell knows its index first";
        reported.push_back(i);
    });
    list->SetTotalCount(100);
    // The content is sized for the full count, 100 cells of 100 units, although few of them exist.
    // This is what gives the scroll position its range.
    EXPECT_FLOAT_EQ(scroll->content()->rect().height, 10000.0f);
    auto visible = list->VisibleCells();
    ASSERT_EQ(visible.size(), 7u) << "five in sight and one below, none above the top";
    EXPECT_EQ(visible.front().first, 0);
    EXPECT_EQ(visible.back().first, 6);

    // Position 0 is the bottom of the content. The six cells there are 94 to 99: five fill the
    // view and one lies above it.
    scroll->SetVerticalNormalizedPosition(0.0f);
    Step();
    visible = list->VisibleCells();
    EXPECT_EQ(visible.back().first, 99);
    EXPECT_EQ(visible.size(), 6u);
    // Passing true counts inactive cells as well, so spare cells kept by the list are included in
    // the limit.
    EXPECT_LE(view->gameObject().GetComponentsInChildren<CellIndex>(true).size(), 8u) << "cells are reused";

    // Goes back to the first index, although the view was scrolled to the end.
    list->RefillCells();
    EXPECT_EQ(list->VisibleCells().front().first, 0);
    // The smaller count takes effect inside the call, with no Step before the check.
    list->SetTotalCount(2);
    EXPECT_EQ(list->VisibleCells().size(), 2u);
    list->ClearCells();
    Step();
    EXPECT_TRUE(list->VisibleCells().empty());
    EXPECT_EQ(list->totalCount(), 0);
    // A negative count is treated as 0.
    list->SetTotalCount(-3);
    EXPECT_EQ(list->totalCount(), 0);
}

TEST_F(CanvasTest, RecyclingListGivenItsCountBeforeItWokeSizesItsContentWhenItWakes)
{
    Engine::Resources::RegisterTemplate("Test/Cell", [](Engine::SceneObject& root) {
        Engine::UI::RectTransform::Ensure(root);
        root.AddComponent<CellIndex>();
    });
    RectTransform* view = Box("List", {0, 0}, {400, 500});
    // The view is switched off before the components are added, so they have not woken when the
    // count is set. Doing this later would test the ordinary path instead.
    view->gameObject().SetActive(false);
    auto* scroll = view->gameObject().AddComponent<Engine::UI::ScrollRect>();
    scroll->horizontal = false;
    scroll->SetContent(Box("Content", {0, 0}, {400, 0}, &view->gameObject(), false));
    auto* list = view->gameObject().AddComponent<Engine::UI::RecyclingVerticalList>();
    list->cellTemplate = Engine::Resources::LoadTemplate("Test/Cell");
    list->cellHeight = 100;
    list->SetTotalCount(30);
    view->gameObject().SetActive(true);
    Step();
    // The count given while asleep must be remembered and applied on waking: 30 * 100 = 3000.
    EXPECT_FLOAT_EQ(scroll->content()->rect().height, 3000.0f);
    // Scrolling to the end works only if the content has its height, so reaching cell 29 checks
    // the size in use.
    scroll->SetVerticalNormalizedPosition(0.0f);
    Step();
    EXPECT_EQ(list->VisibleCells().back().first, 29) << "the list scrolls to its end";
}

TEST_F(CanvasTest, TweenerPlaysForwardBackwardAndResets)
{
    RectTransform* rt = Box("Badge", {0, 0}, {100, 100});
    auto* tween = rt->gameObject().AddComponent<Engine::UI::TweenPosition>();
    tween->from = {0, 0};
    tween->to = {100, 0};
    tween->duration = 0.5f;
    int finished = 0;
    tween->onFinished.Add([&] { ++finished; });
    tween->Play(true);
    StepSeconds(0.25f);
    // The limits are wide, so the test does not depend on the exact ease or frame length.
    EXPECT_GT(rt->anchoredPosition().x, 20.0f);
    EXPECT_LT(rt->anchoredPosition().x, 80.0f);
    // Together 0.75 s for a play of 0.5 s, so the value must stop at exactly 100 and onFinished
    // must not come twice.
    StepSeconds(0.5f);
    EXPECT_EQ(rt->anchoredPosition().x, 100.0f);
    EXPECT_EQ(finished, 1);
    tween->Play(false);
    StepSeconds(0.75f);
    EXPECT_EQ(rt->anchoredPosition().x, 0.0f);
    EXPECT_EQ(finished, 2);
    // The last play ran backward, so resetting returns to the "to" end.
    tween->ResetToBeginning();
    EXPECT_EQ(rt->anchoredPosition().x, 100.0f) << "the start of a backward play is its 1 end";
    tween->Play(true);
    // The same call after a forward Play goes to the "from" end and also stops the play that had
    // just begun.
    tween->ResetToBeginning();
    EXPECT_EQ(rt->anchoredPosition().x, 0.0f);
    EXPECT_FALSE(tween->isPlaying());
}

TEST_F(CanvasTest, PingPongTweenerRunsOnUnscaledTime)
{
    RectTransform* rt = Box("Pulse", {0, 0}, {100, 100});
    auto* tween = rt->gameObject().AddComponent<Engine::UI::TweenScale>();
    tween->from = glm::vec3(1.0f);
    tween->to = glm::vec3(2.0f);
    tween->duration = 0.5f;
    tween->style = Engine::UI::UITweenStyle::PingPong;
    // Scaled time stands still, so the scale can change only if the tweener uses unscaled time,
    // which it does here without being told to.
    Engine::Time::SetTimeScale(0.0f);
    tween->Play(true);
    StepSeconds(0.5f);
    float high = rt->localScale().x;
    StepSeconds(0.5f);
    float low = rt->localScale().x;
    Engine::Time::SetTimeScale(1.0f);
    // The first 0.5 s runs up to 2 and the second back to 1. The margins of 0.2 allow for frames
    // that do not land exactly on the turning points.
    EXPECT_GT(high, 1.8f);
    EXPECT_LT(low, 1.2f);
    EXPECT_TRUE(tween->isPlaying());
    // A ping-pong play does not end by itself, so the object is destroyed and two frames are
    // stepped to carry that out.
    Engine::Object::Destroy(&rt->gameObject());
    Step(2);
}

} // namespace
} // namespace UIEngineTest

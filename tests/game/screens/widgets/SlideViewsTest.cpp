/*
 * Checks two paging widgets on small view trees built by hand: a tab pager that works in
 * normalized scroll ratios, and a slide view that works in content positions. A fixture for each
 * builds a view of known size, so expected ratios and positions can be worked out on paper. No
 * real input is used: the helpers call the drag handlers themselves, move the content and step the
 * frames between. Releasing a drag picks a page, and the content then glides there over the
 * following frames, so tests check the chosen page first and the position after stepping time.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/widgets/HorizontalSlideViewScrollRect.h"
#include "game/screens/widgets/SlideView.h"
#include "game/screens/widgets/SlideViewScrollRect.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Engine::UI::RectTransform;
using Game::UI::HorizontalSlideViewScrollRect;
using Game::UI::SlideView;
using Game::UI::SlideViewScrollRect;

// A 1000 x 500 view over a content stretched to it and widened by the pager to one view per tab.
class TabPagerTest : public Engine::Testing::HeadlessTest
{
protected:
    // Builds the pager in the order it needs: the scroll view and its content first, then the
    // pager with its Scroll reference, then the tab list, and the sizes last, since the content's
    // width depends on the number of tabs. With 3 tabs the content is 3000 wide.
    void Build(int tabs)
    {
        auto* view = RectTransform::CreateObject("Tabs");
        viewRect = static_cast<RectTransform*>(&view->transform());
        viewRect->SetSizeDelta({1000, 500});
        scroll = view->AddComponent<SlideViewScrollRect>();
        scroll->vertical = false;
        auto* content = RectTransform::CreateObject("Content", view);
        auto* contentRect = static_cast<RectTransform*>(&content->transform());
        contentRect->SetAnchorMin({0, 0});
        contentRect->SetAnchorMax({1, 1});
        // With the pivot on the left edge the content grows to the right when it is widened, and
        // the first tab stays in view.
        contentRect->SetPivot({0, 0.5f});
        contentRect->SetSizeDelta({0, 0});
        scroll->SetContent(contentRect);
        pager = content->AddComponent<HorizontalSlideViewScrollRect>();
        pager->Scroll = Engine::Ref<SlideViewScrollRect>(scroll);
        pager->scrollEasing = Engine::Ease::Linear;
        // Scroll must be set by now, as it is the view whose drags are listened to.
        pager->ListenForDragEvents();
        std::vector<int> ids;
        for (int i = 0; i < tabs; ++i)
            ids.push_back(i);
        pager->SetTabsIndexs(ids);
        pager->UpdateTabScreensSize(viewRect);
        pager->changingSubScreen.Add([this](int idx) { told.push_back(idx); });
        pager->ForceScrollToStartingTab(0);
        // The first frame settles on the nearest tab.
        Step();
        // Whatever the pager reported while starting up is dropped, so told holds just what the
        // test itself causes.
        told.clear();
    }
    // Plays a whole drag: begin, one frame, then position and velocity put in by hand right before
    // the release. Ratio 0 is the first tab and 1 the last. A positive velocity throws the content
    // right, toward the previous tab, and a negative one toward the next.
    void Swipe(float toRatio, float velocityX)
    {
        Engine::UI::PointerEventData e;
        scroll->OnBeginDrag(e);
        Step();
        scroll->SetHorizontalNormalizedPosition(toRatio);
        scroll->SetVelocity({velocityX, 0});
        scroll->OnEndDrag(e);
    }
    float Position() { return scroll->horizontalNormalizedPosition(); }

    RectTransform* viewRect = nullptr;
    SlideViewScrollRect* scroll = nullptr;
    HorizontalSlideViewScrollRect* pager = nullptr;
    std::vector<int> told;
};

TEST_F(TabPagerTest, PageIndexRoundsHalvesToEvenAndTheTargetRatioIsClamped)
{
    Build(3);
    EXPECT_EQ(viewRect->rect().width, 1000);
    struct Case
    {
        int tabs;
        float ratio;
        int idx;
    };
    // The index is the ratio times (tabs - 1), rounded with halves to even and kept in range. With
    // 3 tabs 0.25 gives 0.5 and so 0, while 0.75 gives 1.5 and so 2; 1.3 gives 2.6, which would
    // round to 3 but is held at 2.
    for (const Case& c : {Case{2, 0.5f, 0}, Case{2, 0.51f, 1}, Case{3, 0.25f, 0}, Case{3, 0.75f, 2}, Case{3, 0.5f, 1},
                          Case{3, -0.2f, 0}, Case{3, 1.3f, 2}}) {
        pager->totalScreenTabs = c.tabs;
        EXPECT_EQ(pager->GetItemIdx(c.ratio), c.idx) << c.tabs << " tabs at " << c.ratio;
    }
    pager->totalScreenTabs = 3;
    // The target ratio is index / (tabs - 1), so tab 1 of 3 sits at 0.5. Indexes outside the list
    // end at 0 or 1.
    EXPECT_FLOAT_EQ(pager->GetScrollTargetRatio(1), 0.5f);
    EXPECT_FLOAT_EQ(pager->GetScrollTargetRatio(-1), 0.0f);
    EXPECT_FLOAT_EQ(pager->GetScrollTargetRatio(3), 1.0f);

    // Build has already set 0, 1 and 2, so the new ids go behind them and the tab count is taken
    // anew from the whole list of five.
    pager->SetTabsIndexs({7, 8});
    EXPECT_EQ(pager->tabsIndexes, (std::vector<int>{0, 1, 2, 7, 8})) << "a second list is appended";
    EXPECT_EQ(pager->totalScreenTabs, 5);
}

TEST_F(TabPagerTest, ReleasingSnapsToTheNearestTabOverTheSnapTime)
{
    Build(3);
    Swipe(0.4f, 0);
    // Released at 0.4 of 3 tabs, which is 0.8 and rounds to tab 1. The owner hears this at the
    // release, before the content has begun to move.
    EXPECT_EQ(told, (std::vector<int>{1}));
    Step();
    EXPECT_TRUE(pager->Snapping());
    StepSeconds(0.5f);
    // Half a second in, the snap is still between its start at 0.4 and its target at 0.5; after
    // 1.1 seconds it must be exactly on the target.
    EXPECT_GT(Position(), 0.4f);
    EXPECT_LT(Position(), 0.5f);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(Position(), 0.5f);
    EXPECT_EQ(pager->currentTabIndex, 1);
    EXPECT_TRUE(pager->IsCurrentTab(1));
}

TEST_F(TabPagerTest, FastSwipesMoveOnePageFromTheDragStartAndPastTheEndsSnapBack)
{
    Build(3);
    // Thrown right on the first tab: the owner hears -1, the view stays on the first tab.
    Swipe(0.05f, 800);
    // A fast swipe counts from the tab where the drag began: 0 - 1 = -1. The owner gets this raw
    // number, while the scroll target and currentTabIndex are clamped to 0.
    EXPECT_EQ(told, (std::vector<int>{-1}));
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(Position(), 0.0f);
    EXPECT_EQ(pager->currentTabIndex, 0);

    // Thrown left: the next tab, though the finger barely moved.
    told.clear();
    // At 0.1 the nearest tab is still 0, so tab 1 can come only from the speed.
    Swipe(0.1f, -800);
    EXPECT_EQ(told, (std::vector<int>{1}));
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(Position(), 0.5f);

    // Exactly the threshold is no fast swipe; just above it is.
    told.clear();
    // Both swipes start on tab 1 and end at 0.55, whose nearest tab is 1 as well. A speed of 100
    // stays there, 100.5 moves on to tab 2.
    Swipe(0.55f, -100);
    EXPECT_EQ(told, (std::vector<int>{1}));
    StepSeconds(1.2f);
    told.clear();
    Swipe(0.55f, -100.5f);
    EXPECT_EQ(told, (std::vector<int>{2}));
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(Position(), 1.0f);

    told.clear();
    Swipe(0.95f, -900);
    EXPECT_EQ(told, (std::vector<int>{3})) << "past the last tab, unclamped";
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(Position(), 1.0f);
}

TEST_F(TabPagerTest, ScrollingToTheStoredTargetOnlyTellsTheOwner)
{
    Build(3);
    pager->GoToScreen(2);
    // Twenty frames bring the snap part of the way, so the second call below meets one that is
    // still running.
    Step(20);
    ASSERT_TRUE(pager->Snapping());
    const float midway = Position();
    pager->GoToScreen(2);
    // The owner is told again for the repeated call, though the target is the same.
    EXPECT_EQ(told, (std::vector<int>{2, 2}));
    Step();
    EXPECT_GT(Position(), midway) << "the running snap goes on";
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Position(), 1.0f);
}

TEST_F(TabPagerTest, ADisabledScrollViewEndsTheDragAndTimeScaleStretchesTheSnap)
{
    Build(2);
    Engine::UI::PointerEventData e;
    scroll->OnBeginDrag(e);
    EXPECT_TRUE(scroll->Dragging);
    // Switching the scroll state off in the middle of a drag must not leave the view dragging; the
    // check comes one frame later.
    pager->OnUpdateScrollState(false);
    Step();
    EXPECT_FALSE(scroll->Dragging);
    pager->OnUpdateScrollState(true);
    Step();

    Engine::Time::SetTimeScale(0.5f);
    pager->GoToScreen(1);
    // At half speed 1.5 seconds count as 0.75, too little for the snap to finish. The further 0.6
    // bring it to 1.05, which is enough.
    StepSeconds(1.5f);
    EXPECT_LT(Position(), 1.0f);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(Position(), 1.0f);
    // The time scale is global, so it is set back for the tests that follow.
    Engine::Time::SetTimeScale(1.0f);
}

// A 400 wide horizontal view over three pages.
class SlideViewTest : public Engine::Testing::HeadlessTest
{
protected:
    // The view stays inactive until the content, pages, buttons and icons are in place, so the
    // slide view starts up with everything assigned. The scroll and content_ members always point
    // to the latest build, which matters to tests that call this more than once.
    SlideView* Build(int pages, bool withIcons = false, int icons = 0)
    {
        auto* view = RectTransform::CreateObject("Slides");
        static_cast<RectTransform*>(&view->transform())->SetSizeDelta({400, 300});
        view->SetActive(false);
        scroll = view->AddComponent<SlideViewScrollRect>();
        scroll->vertical = false;
        // Without inertia the content stays where the drag leaves it, so what moves it afterwards
        // is the slide view's own glide.
        scroll->inertia = false;
        auto* content = RectTransform::CreateObject("Content", view);
        content_ = static_cast<RectTransform*>(&content->transform());
        content_->SetSizeDelta({400 * static_cast<float>(pages), 300});
        scroll->SetContent(content_);
        for (int i = 0; i < pages; ++i)
            static_cast<RectTransform*>(&RectTransform::CreateObject("Page" + std::to_string(i), content)->transform())
                ->SetSizeDelta({400, 300});
        auto* slide = view->AddComponent<SlideView>();
        slide->AutoStartComponent = true;
        slide->PrevButton = RectTransform::CreateObject("Prev", view)->AddComponent<Engine::UI::Button>();
        slide->NextButton = RectTransform::CreateObject("Next", view)->AddComponent<Engine::UI::Button>();
        if (withIcons) {
            auto texture = std::make_shared<Engine::Texture2D>(8, 8);
            slide->SelectedPage = Engine::Sprite::Create(texture, Engine::Rect(0, 0, 8, 8));
            slide->UnselectedPage = Engine::Sprite::Create(texture, Engine::Rect(0, 0, 4, 4));
            auto* holder = RectTransform::CreateObject("Icons", view);
            for (int i = 0; i < icons; ++i)
                RectTransform::CreateObject("Icon", holder)->AddComponent<Engine::UI::Image>();
            slide->PageSelectionIcons = holder;
        }
        view->SetActive(true);
        Step();
        return slide;
    }
    // A drag of the content by dx that lasts the given seconds.
    void Drag(SlideView* slide, float dx, float seconds)
    {
        // The two OnDrag calls enclose both the waiting time and the move, so the slide view sees
        // a drag of exactly that length and duration. dx is added to the content's present
        // position.
        slide->OnBeginDrag();
        slide->OnDrag();
        StepSeconds(seconds);
        content_->SetAnchoredPosition(content_->anchoredPosition() + glm::vec2(dx, 0));
        slide->OnDrag();
        slide->OnEndDrag();
    }
    SlideViewScrollRect* scroll = nullptr;
    RectTransform* content_ = nullptr;
};

TEST_F(SlideViewTest, PagesStandSideBySideCentredAndTheButtonsFollowThePage)
{
    SlideView* slide = Build(3);
    ASSERT_TRUE(slide->Initialized());
    // Three 400 wide pages around the centre of a 1200 wide content: page i needs the content at
    // 400 - 400 * i, which gives 400, 0 and -400. The start is therefore at 400, on page 0.
    EXPECT_EQ(slide->PagePositions(), (std::vector<glm::vec2>{{400, 0}, {0, 0}, {-400, 0}}));
    EXPECT_EQ(content_->anchoredPosition(), glm::vec2(400, 0));
    EXPECT_FALSE(slide->PrevButton->gameObject().activeSelf());
    EXPECT_TRUE(slide->NextButton->gameObject().activeSelf());
    slide->NextButton->onClick.Invoke();
    StepSeconds(1.0f);
    EXPECT_EQ(content_->anchoredPosition(), glm::vec2(0, 0)) << "the glide ends exactly on the page";
    EXPECT_FALSE(slide->Lerping());
    // A page past the end is clamped to the last one, here 2. The page and the buttons change
    // within the call, without waiting for the glide.
    slide->GoToPage(9);
    EXPECT_EQ(slide->CurrentPage(), 2);
    EXPECT_FALSE(slide->NextButton->gameObject().activeSelf());
    EXPECT_TRUE(slide->PrevButton->gameObject().activeSelf());
}

TEST_F(SlideViewTest, ASinglePageHidesBothButtonsAndStaysPut)
{
    SlideView* slide = Build(1);
    EXPECT_FALSE(slide->PrevButton->gameObject().activeSelf());
    EXPECT_FALSE(slide->NextButton->gameObject().activeSelf());
    // With one page, numbers too high and too low both end on page 0.
    slide->LerpToPage(3);
    EXPECT_EQ(slide->CurrentPage(), 0);
    slide->LerpToPage(-2);
    EXPECT_EQ(slide->CurrentPage(), 0);
}

TEST_F(SlideViewTest, FastSwipesNeedMoreThanTheDistanceLessThanAPageAndLittleTime)
{
    // A swipe turns the page when it is longer than 100, shorter than the page width of 400 and
    // quick enough; anything else goes to the nearest page. At -150 the nearest page is still the
    // middle one, as half a page is 200, so there the time decides: 0.1 s turns the page and 0.4 s
    // does not.
    struct Case
    {
        float dx, seconds;
        int page;
    };
    // From the middle page; a negative dx moves toward the next page.
    const Case cases[] = {
        {-150, 0.1f, 2}, // fast and far enough
        {150, 0.1f, 0},  // the other way
        {-100, 0.1f, 1}, // exactly the distance is not enough
        {-150, 0.4f, 1}, // too slow: the nearest page
        {-400, 0.1f, 2}, // a whole page: the nearest page, which is the next
        {-390, 0.1f, 2}, // just under a page: the neighbour
        {-120, 0.1f, 2},
    };
    for (const auto& c : cases) {
        // A fresh view is built for each case so that no drag starts from where the last one
        // ended. SetPage comes right before the drag, with no frames left for a glide to page 1.
        SlideView* slide = Build(3);
        slide->SetPage(1);
        Drag(slide, c.dx, c.seconds);
        EXPECT_EQ(slide->CurrentPage(), c.page) << c.dx << " in " << c.seconds << " s";
        // The used view is switched off so that it does not keep running beside the next one.
        slide->gameObject().SetActive(false);
    }
}

TEST_F(SlideViewTest, IndicatorsNeedOneIconPerPage)
{
    // Two icons for three pages: the page marks are turned off with a single log entry, and the
    // slide view itself still starts.
    SlideView* slide = Build(3, true, 2);
    EXPECT_FALSE(slide->ShowsPageSelection());
    EXPECT_EQ(log().CountContaining("Different count of pages and selection icons - will not show page selection"), 1);

    slide = Build(3, true, 3);
    ASSERT_TRUE(slide->ShowsPageSelection());
    auto icon = [&](int i) {
        return slide->PageSelectionIcons->transform().GetChild(i)->gameObject().GetComponent<Engine::UI::Image>();
    };
    EXPECT_EQ(icon(0)->sprite(), slide->SelectedPage);
    // The marks are checked after the glide has had a full second: the new page has the selected
    // sprite and the first one is back to the unselected sprite.
    slide->GoToPage(2);
    StepSeconds(1.0f);
    EXPECT_EQ(icon(2)->sprite(), slide->SelectedPage);
    EXPECT_EQ(icon(0)->sprite(), slide->UnselectedPage);
}

TEST_F(SlideViewTest, ConfusingDirectionsFallBackToHorizontal)
{
    auto* view = RectTransform::CreateObject("Both");
    view->SetActive(false);
    // Unlike in Build, neither direction is switched off here, which is the unclear setting the
    // test is after. No buttons are assigned either, so the slide view also has to start without
    // them.
    auto* s = view->AddComponent<SlideViewScrollRect>();
    auto* content = RectTransform::CreateObject("Content", view);
    RectTransform::CreateObject("Page", content);
    s->SetContent(static_cast<RectTransform*>(&content->transform()));
    view->AddComponent<SlideView>()->AutoStartComponent = true;
    view->SetActive(true);
    Step();
    EXPECT_TRUE(log().Contains("Confusing setting of horizontal/vertical direction. Default set to horizontal."));
}

} // namespace

/*
 * Keeps a horizontal scroll view resting on whole tabs. The end of a drag picks a tab,
 * ScrollToTarget turns it into a normalized position in scrollTarget, and Update starts
 * SnapRoutine when the view is elsewhere. The scrolling handle ties these together: while it is
 * valid no new easing starts, so a new drag or target has to clear it through StopScrolling.
 * Scroll is looked up again at each use, and without it the movement code does nothing.
 */
#include "game/screens/widgets/HorizontalSlideViewScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/widgets/SlideViewScrollRect.h"

namespace Game::UI {

// Appends to the tabs already there, so a second call makes the pager longer rather than replacing
// its list.
void HorizontalSlideViewScrollRect::SetTabsIndexs(const std::vector<int>& names)
{
    tabsIndexes.insert(tabsIndexes.end(), names.begin(), names.end());
    totalScreenTabs = static_cast<int>(tabsIndexes.size());
}

void HorizontalSlideViewScrollRect::UpdateTabScreensSize(Engine::UI::RectTransform* panel)
{
    auto* own = dynamic_cast<Engine::UI::RectTransform*>(&gameObject().transform());
    if (!own || !panel)
        return;
    // One panel less than the tab count: 3 tabs on a panel 400 wide give 800.
    own->SetSizeDelta({panel->rect().width * static_cast<float>(totalScreenTabs - 1), 0.0f});
}

void HorizontalSlideViewScrollRect::ListenForDragEvents()
{
    auto* scroll = Scroll.get();
    if (!scroll)
        return;
    // Dropping the earlier registrations first keeps a repeated call from handling each drag
    // twice.
    StopListeningForDragEvents();
    Engine::Ref<HorizontalSlideViewScrollRect> self(this);
    beginToken = scroll->BeginDrag.Add([self] {
        if (auto* s = self.get())
            s->ScrollStartDrag();
    });
    endToken = scroll->EndDrag.Add([self] {
        if (auto* s = self.get())
            s->ScrollEndDrag();
    });
}

void HorizontalSlideViewScrollRect::StopListeningForDragEvents()
{
    if (auto* scroll = Scroll.get()) {
        if (beginToken)
            scroll->BeginDrag.Remove(beginToken);
        if (endToken)
            scroll->EndDrag.Remove(endToken);
    }
    beginToken = endToken = 0;
}

void HorizontalSlideViewScrollRect::StopScrolling()
{
    if (scrolling.IsValid())
        StopRoutine(scrolling);
    scrolling = {};
}

void HorizontalSlideViewScrollRect::ScrollStartDrag()
{
    dragEndListened = false;
    dragStartTabIdx = currentTabIndex;
    StopScrolling();
}

// Reached from the EndDrag event and from each idle Update; dragEndListened lets only the first of
// them act until the next drag starts.
void HorizontalSlideViewScrollRect::ScrollEndDrag()
{
    if (dragEndListened)
        return;
    dragEndListened = true;
    auto* scroll = Scroll.get();
    if (!scroll)
        return;
    int target = GetCurrentScrollItemIdx();
    // The velocity is read before StopMovement below ends the movement.
    const float vx = scroll->velocity().x;
    if (useFastSwipe && std::abs(vx) > fastSwipeThreshold)
        target = vx > 0 ? dragStartTabIdx - 1 : dragStartTabIdx + 1;
    scroll->StopMovement();
    ScrollToTarget(target);
}

void HorizontalSlideViewScrollRect::ScrollToTarget(int targetIdx)
{
    // Listeners are told even when the target is unchanged and the function returns early below.
    changingSubScreen.Invoke(targetIdx);
    const float ratio = GetScrollTargetRatio(targetIdx);
    if (ratio == scrollTarget)
        return;
    StopScrolling();
    scrollTarget = ratio;
}

// Jumps without easing: the position is put on the target just computed, which leaves Update no
// distance to cover.
void HorizontalSlideViewScrollRect::ForceScrollToStartingTab(int startingTab)
{
    ScrollToTarget(startingTab);
    if (auto* scroll = Scroll.get())
        scroll->SetHorizontalNormalizedPosition(scrollTarget);
    currentTabIndex = startingTab;
}

// The argument is compared with the value stored in tabsIndexes, not with the page position: with
// {4, 2, 7} and page 1 current, only 2 matches.
bool HorizontalSlideViewScrollRect::IsCurrentTab(int index) const
{
    return currentTabIndex >= 0 && currentTabIndex < static_cast<int>(tabsIndexes.size()) &&
           index == tabsIndexes[static_cast<std::size_t>(currentTabIndex)];
}

void HorizontalSlideViewScrollRect::OnUpdateScrollState(bool state)
{
    if (auto* scroll = Scroll.get())
        scroll->SetEnabled(state);
}

void HorizontalSlideViewScrollRect::UpdateSelectedTab()
{
    currentTabIndex = GetCurrentScrollItemIdx();
}

float HorizontalSlideViewScrollRect::GetScrollTargetRatio(int targetIdx) const
{
    // A single page has nowhere to go: it stays at the start.
    if (totalScreenTabs <= 1)
        return 0.0f;
    // With 4 tabs, index 2 lies at 2/3; indexes beyond either end give 0 or 1.
    return std::clamp(static_cast<float>(targetIdx) / static_cast<float>(totalScreenTabs - 1), 0.0f, 1.0f);
}

// The reverse of GetScrollTargetRatio: with 4 tabs a ratio of 0.6 gives 1.8, so page 2. Overscroll
// outside 0 to 1 stays on the end pages.
int HorizontalSlideViewScrollRect::GetItemIdx(float scrollRatio) const
{
    const int last = std::max(totalScreenTabs - 1, 0);
    const int idx = static_cast<int>(std::nearbyint(static_cast<float>(last) * scrollRatio));
    return std::clamp(idx, 0, last);
}

int HorizontalSlideViewScrollRect::GetCurrentScrollItemIdx() const
{
    auto* scroll = Scroll.get();
    return scroll ? GetItemIdx(scroll->horizontalNormalizedPosition()) : currentTabIndex;
}

void HorizontalSlideViewScrollRect::Update()
{
    auto* scroll = Scroll.get();
    if (!scroll)
        return;
    if (scroll->Dragging) {
        currentTabIndex = GetCurrentScrollItemIdx();
    } else {
        ScrollEndDrag();
        if (!scrolling.IsValid() && scroll->horizontalNormalizedPosition() != scrollTarget)
            scrolling = StartRoutine(SnapRoutine());
    }
    // A disabled scroll view gets no end of its drag.
    if (!scroll->isActiveAndEnabled())
        scroll->Dragging = false;
}

Engine::Routine HorizontalSlideViewScrollRect::SnapRoutine()
{
    auto* scroll = Scroll.get();
    if (!scroll)
        co_return;
    // The start stays fixed for the whole run, so each frame eases over the full distance: from
    // 0.2 to 0.7, an eased fraction of 0.9 gives 0.65.
    const float start = scroll->horizontalNormalizedPosition();
    float elapsed = 0;
    while (elapsed < totalScrollTime) {
        elapsed += Engine::Time::deltaTime();
        // Fetched anew after each yield, since the scroll view may have gone between frames.
        auto* s = Scroll.get();
        if (!s)
            co_return;
        const float t = totalScrollTime > 0 ? elapsed / totalScrollTime : 1.0f;
        s->SetHorizontalNormalizedPosition(start + (scrollTarget - start) * Engine::Easing::Evaluate(scrollEasing, t));
        currentTabIndex = GetCurrentScrollItemIdx();
        co_yield nullptr;
    }
    if (auto* s = Scroll.get()) {
        // The last step can run past the end time, so the exact target is written here. A
        // totalScrollTime of 0 skips the loop and lands here at once.
        s->SetHorizontalNormalizedPosition(scrollTarget);
        currentTabIndex = GetCurrentScrollItemIdx();
    }
}

} // namespace Game::UI

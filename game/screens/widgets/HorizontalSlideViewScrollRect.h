#pragma once
// The tab pager: eases its scroll view to the nearest tab (or the next after a fast swipe) once the
// finger lifts, and tells its owner the page index about to be shown. Sits on the scroll view's content.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Ease.h"

namespace Engine::UI {
class RectTransform;
} // namespace Engine::UI

namespace Game::UI {

class SlideViewScrollRect;

class HorizontalSlideViewScrollRect : public Engine::Behaviour
{
public:
    using ChangingSubScreen = Engine::Event<int>;
    std::string TypeName() const override { return "HorizontalSlideViewScrollRect"; }

    std::vector<int> tabsIndexes;
    ChangingSubScreen changingSubScreen;
    int currentTabIndex = 0;
    int totalScreenTabs = 0;
    Engine::Ref<SlideViewScrollRect> Scroll;
    float totalScrollTime = 1.0f;
    Engine::Ease scrollEasing = Engine::Ease::QuartOut;
    bool useFastSwipe = true;
    float fastSwipeThreshold = 100.0f;

    void SetTabsIndexs(const std::vector<int>& names);
    void UpdateTabScreensSize(Engine::UI::RectTransform* panel);
    void ListenForDragEvents();
    void StopListeningForDragEvents();
    void ScrollStartDrag();
    void ScrollEndDrag();
    void ScrollToTarget(int targetIdx);
    void GoToScreen(int index) { ScrollToTarget(index); }
    void ForceScrollToStartingTab(int startingTab);
    bool IsCurrentTab(int index) const;
    void OnUpdateScrollState(bool state);
    void UpdateSelectedTab();
    void UpdateSelectedTab(int selectedIdx) { currentTabIndex = selectedIdx; }
    float GetScrollTargetRatio(int targetIdx) const;
    int GetItemIdx(float scrollRatio) const;
    int GetCurrentScrollItemIdx() const;
    void StopScrolling();

    float ScrollTarget() const { return scrollTarget; }
    bool Snapping() const { return scrolling.IsValid() && !scrolling.IsDone(); }
    int DragStartTabIdx() const { return dragStartTabIdx; }

    void Update() override;
    void OnDestroy() override { StopListeningForDragEvents(); }

private:
    Engine::Routine SnapRoutine();

    int dragStartTabIdx = 0;
    float scrollTarget = 0;
    Engine::RoutineHandle scrolling;
    bool dragEndListened = false;
    Engine::EventToken beginToken = 0, endToken = 0;
};

} // namespace Game::UI

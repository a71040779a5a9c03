/*
 * Pages a scroll view by moving its content so that one child at a time is centred. MyStart lays
 * the pages out and stores in _pagePositions the content position that shows each one; the other
 * methods work from that list. A drag ends in LerpToPage, which sets a goal that Update approaches
 * frame by frame, while SetPage jumps there at once. Both update _currentPage and the buttons
 * immediately, whereas the selection icons follow the page nearest to the actual position.
 */
#include "game/screens/widgets/SlideView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/widgets/SlideViewScrollRect.h"

namespace Game::UI {

using Engine::UI::RectTransform;

void SlideView::Start()
{
    if (AutoStartComponent)
        MyStart();
}

// When AutoStartComponent is off, the owner has to call this itself. It should run once, as each
// call adds the handlers again.
void SlideView::MyStart()
{
    if (!ScrollRectComponent)
        ScrollRectComponent = gameObject().GetComponent<SlideViewScrollRect>();
    auto* scroll = ScrollRectComponent.get();
    if (!scroll)
        return;
    Engine::Ref<SlideView> self(this);
    // Wraps a member function as a handler that does nothing once the view can no longer be
    // reached.
    auto call = [self](void (SlideView::*member)()) {
        return [self, member] {
            if (auto* s = self.get())
                (s->*member)();
        };
    };
    dragToken = scroll->Drag.Add(call(&SlideView::OnDrag));
    beginToken = scroll->BeginDrag.Add(call(&SlideView::OnBeginDrag));
    endToken = scroll->EndDrag.Add(call(&SlideView::OnEndDrag));
    _scrollRectRect = dynamic_cast<RectTransform*>(&gameObject().transform());
    _container = scroll->content();
    _pageCount = _container ? _container->childCount() : 0;
    // The direction is clear only when exactly one axis is enabled.
    if (scroll->horizontal && !scroll->vertical) {
        _horizontal = true;
    } else if (scroll->vertical && !scroll->horizontal) {
        _horizontal = false;
    } else {
        Engine::Debug::LogWarning("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
        _horizontal = true;
    }
    _lerp = false;
    // The order matters: the layout needs the page count and direction, SetPage needs the stored
    // positions, and the icons must be collected before one is selected.
    SetPagePositions();
    SetPage(StartingPage);
    InitPageSelection();
    SetPageSelection(StartingPage);
    if (auto* next = NextButton.get())
        next->onClick.Add(call(&SlideView::NextScreen));
    if (auto* prev = PrevButton.get())
        prev->onClick.Add(call(&SlideView::PreviousScreen));
    initialized = true;
}

void SlideView::OnDestroy()
{
    if (auto* scroll = ScrollRectComponent.get()) {
        scroll->Drag.Remove(dragToken);
        scroll->BeginDrag.Remove(beginToken);
        scroll->EndDrag.Remove(endToken);
    }
}

void SlideView::SetPagePositions()
{
    _pagePositions.clear();
    auto* view = _scrollRectRect.get();
    auto* container = _container.get();
    if (!view || !container)
        return;
    // Cut to whole pixels, and used as the size of a page along the scroll direction.
    const int s = static_cast<int>(_horizontal ? view->rect().width : view->rect().height);
    _fastSwipeThresholdMaxLimit = s;
    for (int i = 0; i < _pageCount; ++i) {
        auto* page = dynamic_cast<RectTransform*>(container->GetChild(i));
        // Pages are laid out around the centre: 3 pages 400 wide sit at -400, 0 and 400.
        // Vertically the first one is at the top.
        glm::vec2 position = _horizontal ? glm::vec2(static_cast<float>(s / 2 - (_pageCount * s) / 2 + i * s), 0.0f)
                                         : glm::vec2(0.0f, static_cast<float>((_pageCount * s) / 2 - s / 2 - i * s));
        if (page)
            page->SetAnchoredPosition(position);
        // The content moves opposite to the page it shows: the page at -400 needs the content at
        // 400. A child without a RectTransform still gets an entry, so indexes match.
        _pagePositions.push_back(-position);
    }
}

int SlideView::ClampPage(int index) const
{
    // A view without pages stays on page 0.
    return std::clamp(index, 0, std::max(_pageCount - 1, 0));
}

glm::vec2 SlideView::ContentPosition() const
{
    auto* container = _container.get();
    return container ? container->anchoredPosition() : glm::vec2(0.0f);
}

void SlideView::SetPage(int aPageIndex)
{
    aPageIndex = ClampPage(aPageIndex);
    if (auto* container = _container.get(); container && aPageIndex < static_cast<int>(_pagePositions.size()))
        container->SetAnchoredPosition(_pagePositions[static_cast<std::size_t>(aPageIndex)]);
    _currentPage = aPageIndex;
    CheckButtonsVisibility();
}

void SlideView::LerpToPage(int aPageIndex)
{
    aPageIndex = ClampPage(aPageIndex);
    if (aPageIndex < static_cast<int>(_pagePositions.size())) {
        _lerpTo = _pagePositions[static_cast<std::size_t>(aPageIndex)];
        _lerp = true;
    }
    // Set before the content arrives, so the page counts as current during the whole glide.
    _currentPage = aPageIndex;
    CheckButtonsVisibility();
}

void SlideView::CheckButtonsVisibility()
{
    if (auto* prev = PrevButton.get())
        prev->gameObject().SetActive(_currentPage > 0);
    // The size is made signed before subtracting, so a view without positions compares with -1 and
    // hides the button.
    if (auto* next = NextButton.get())
        next->gameObject().SetActive(_currentPage < static_cast<int>(_pagePositions.size()) - 1);
}

void SlideView::ScrollEnabled(bool value)
{
    auto* scroll = ScrollRectComponent.get();
    if (!scroll)
        return;
    if (scroll->enabled() != value)
        scroll->SetEnabled(value);
    // A drag cut off by disabling is forgotten, so the next one records a fresh start.
    if (!value)
        _dragging = false;
}

// Compares squared distances, which order the same as real ones. On a tie the lower page wins, and
// without positions the current page is returned.
int SlideView::GetNearestPage() const
{
    if (_pagePositions.empty())
        return _currentPage;
    const glm::vec2 current = ContentPosition();
    int nearest = 0;
    float best = 0;
    for (std::size_t i = 0; i < _pagePositions.size(); ++i) {
        const glm::vec2 d = _pagePositions[i] - current;
        const float distance = glm::dot(d, d);
        if (i == 0 || distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void SlideView::InitPageSelection()
{
    _showPageSelection = UnselectedPage != nullptr && SelectedPage != nullptr;
    _pageSelectionImages.clear();
    if (!_showPageSelection)
        return;
    auto* icons = PageSelectionIcons.get();
    // Icons are matched to pages by child order, so their counts must be equal.
    if (icons && icons->transform().childCount() == _pageCount) {
        // With -1 the first selection passes the unchanged check and has no old icon to reset.
        _previousPageSelectionIndex = -1;
        for (int i = 0; i < _pageCount; ++i) {
            auto& child = icons->transform().GetChild(i)->gameObject();
            auto* image = child.GetComponent<Engine::UI::Image>();
            if (!image)
                Engine::Debug::LogWarning("Page selection icon at position " + std::to_string(i) +
                                          " is missing Image component");
            _pageSelectionImages.emplace_back(image);
        }
    } else {
        Engine::Debug::LogWarning("Different count of pages and selection icons - will not show page selection");
        _showPageSelection = false;
    }
}

void SlideView::SetPageSelection(int aPageIndex)
{
    // Update asks for this on every frame of a glide, so an unchanged page returns early.
    if (aPageIndex == _previousPageSelectionIndex)
        return;
    if (!_pageSelectionImages.empty()) {
        auto show = [this](int index, const std::shared_ptr<Engine::Sprite>& sprite) {
            if (index < 0 || index >= static_cast<int>(_pageSelectionImages.size()))
                return;
            if (auto* image = _pageSelectionImages[static_cast<std::size_t>(index)].get()) {
                image->SetSprite(sprite);
                image->SetNativeSize();
            }
        };
        show(_previousPageSelectionIndex, UnselectedPage);
        show(aPageIndex, SelectedPage);
    }
    _previousPageSelectionIndex = aPageIndex;
}

void SlideView::OnBeginDrag()
{
    // A glide still running would pull the content against the finger.
    _lerp = false;
    _dragging = false;
}

void SlideView::OnDrag()
{
    // The first drag event after OnBeginDrag records the time and position that OnEndDrag measures
    // the swipe from.
    if (!_dragging) {
        _dragging = true;
        _timeStamp = Engine::Time::unscaledTime();
        _startPosition = ContentPosition();
    } else if (_showPageSelection) {
        SetPageSelection(GetNearestPage());
    }
}

void SlideView::OnEndDrag()
{
    const glm::vec2 now = ContentPosition();
    // Positive means towards the next page on either axis: content moves left horizontally and up
    // vertically.
    const float d = _horizontal ? _startPosition.x - now.x : now.y - _startPosition.y;
    int target = GetNearestPage();
    // A short, quick swipe turns the page even if the old one is still nearest. A drag of a full
    // page size or more goes to the nearest page instead.
    if (Engine::Time::unscaledTime() - _timeStamp < FastSwipeThresholdTime &&
        std::abs(d) > static_cast<float>(FastSwipeThresholdDistance) &&
        std::abs(d) < static_cast<float>(_fastSwipeThresholdMaxLimit))
        target = d > 0 ? _currentPage + 1 : _currentPage - 1;
    // Clamps the target, so a swipe past the first or last page glides back to it.
    LerpToPage(target);
    _dragging = false;
}

void SlideView::Update()
{
    if (!initialized || !_lerp)
        return;
    auto* container = _container.get();
    if (!container)
        return;
    // The share of the remaining distance covered this frame: a rate of 10 over 0.02 s gives 0.2.
    // The cap at 1 keeps a long frame from overshooting.
    const float t = std::min(DecelerationRate * Engine::Time::deltaTime(), 1.0f);
    glm::vec2 position = container->anchoredPosition();
    position += (_lerpTo - position) * t;
    container->SetAnchoredPosition(position);
    const glm::vec2 d = position - _lerpTo;
    // Each step covers only a share of the rest, so the glide is ended within half a unit (0.25 is
    // the square) and set exactly on its goal.
    if (glm::dot(d, d) < 0.25f) {
        container->SetAnchoredPosition(_lerpTo);
        _lerp = false;
        if (auto* scroll = ScrollRectComponent.get())
            scroll->StopMovement();
    }
    if (_showPageSelection)
        SetPageSelection(GetNearestPage());
}

} // namespace Game::UI

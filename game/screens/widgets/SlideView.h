/*
 * Navigation is by page index: GoToPage, NextScreen and PreviousScreen all end in LerpToPage, the
 * last two counting from the current page. Dragging, lerping and initialisation are separate flags
 * that other code can read through const getters but not set directly. The public fields are the
 * configuration that scene data fills in, while page positions, indicator images and event tokens
 * stay private.
 */
#pragma once
// A page-snapping view, horizontal or vertical, with optional page indicators and previous and next
// buttons. Placed and configured in scenes.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Engine {
class SceneObject;
class Sprite;
} // namespace Engine
namespace Engine::UI {
class Button;
class Image;
class RectTransform;
} // namespace Engine::UI

namespace Game::UI {

class SlideViewScrollRect;

class SlideView : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "SlideView"; }

    int StartingPage = 0;
    float FastSwipeThresholdTime = 0.3f;
    int FastSwipeThresholdDistance = 100;
    float DecelerationRate = 10.0f;
    Engine::Ref<Engine::UI::Button> PrevButton, NextButton;
    std::shared_ptr<Engine::Sprite> UnselectedPage, SelectedPage;
    Engine::Ref<Engine::SceneObject> PageSelectionIcons;
    bool AutoStartComponent = false;
    Engine::Ref<SlideViewScrollRect> ScrollRectComponent;

    void MyStart();
    bool IsDragging() const { return _dragging; }
    // Reads 0 until a page has been set, whatever StartingPage holds, so check Initialized()
    // first.
    int CurrentPage() const { return _currentPage; }
    bool Initialized() const { return initialized; }
    bool Lerping() const { return _lerp; }
    void ScrollEnabled(bool value);
    void GoToPage(int aPageIndex) { LerpToPage(aPageIndex); }
    void NextScreen() { LerpToPage(_currentPage + 1); }
    // No clamping happens at this point: on page 0 this asks LerpToPage for page -1, just as
    // NextScreen on the last page asks for one past the end.
    void PreviousScreen() { LerpToPage(_currentPage - 1); }
    void SetPage(int aPageIndex);
    void LerpToPage(int aPageIndex);
    void CheckButtonsVisibility();
    int GetNearestPage() const;
    // Hands out the view's own vector, not a copy, so the reference must not outlive the view.
    const std::vector<glm::vec2>& PagePositions() const { return _pagePositions; }
    bool ShowsPageSelection() const { return _showPageSelection; }

    void OnBeginDrag();
    void OnDrag();
    void OnEndDrag();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetPagePositions();
    void InitPageSelection();
    void SetPageSelection(int aPageIndex);
    int ClampPage(int index) const;
    glm::vec2 ContentPosition() const;

    Engine::Ref<Engine::UI::RectTransform> _scrollRectRect, _container;
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    glm::vec2 _lerpTo{0.0f};
    std::vector<glm::vec2> _pagePositions;
    bool _dragging = false;
    float _timeStamp = 0;
    glm::vec2 _startPosition{0.0f};
    bool _showPageSelection = false;
    // -1 matches no page, whereas 0 would name the first one.
    int _previousPageSelectionIndex = -1;
    std::vector<Engine::Ref<Engine::UI::Image>> _pageSelectionImages;
    int _fastSwipeThresholdMaxLimit = 0;
    bool initialized = false;
    Engine::EventToken dragToken = 0, beginToken = 0, endToken = 0;
};

} // namespace Game::UI

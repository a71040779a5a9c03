#pragma once
// Touches, mouse and keys as the frame sees them, and the injection API that feeds them.
//
// Injected events are taken in at the start of the next frame (the input phase), in order. A finger
// changes phase at most once a frame: a begin and an end injected for the same frame show as Began
// on one frame and Ended on the next; moves within a frame add up. Ended and Canceled touches are
// listed for one frame and then removed.
//
// The first touch also drives the mouse (button 0 and position); with no touches, a held left mouse
// button shows as a touch with finger id 0 (the mouse as a touch), unless switched off.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace Engine {

class Input
{
public:
    static int touchCount();
    // Throws std::out_of_range for an index not below touchCount().
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }
    static bool mouseAsTouch();
    static void SetMouseAsTouch(bool enabled);

    static glm::vec3 mousePosition();
    static glm::vec2 mouseScrollDelta();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // The device's acceleration in g.
    static glm::vec3 acceleration();

    // Whether the pointer (or the touch with that finger id, -1 the mouse) is over a UI element,
    // as the UI event system tells through the provider; false without one.
    static bool IsPointerOverUI(int pointerId = -1);
    static void SetPointerOverUIProvider(std::function<bool(int pointerId)> provider);
    // Whether an interface element that blocks raycasts is at a screen point, as the UI event
    // system tells through its hit test (installed once); false without one. A press that starts
    // there reaches no world object: no mouse handler gets its down, drag or up.
    static bool IsScreenPointOverUI(const glm::vec2& position);
    static void SetUIHitTest(std::function<bool(const glm::vec2& position)> hitTest);
    // Whether the touch with that finger id (-1: the held left button) began over the interface.
    static bool TouchBeganOverUI(int fingerId);

    // Injection.
    static void InjectTouchBegin(int fingerId, const glm::vec2& position);
    static void InjectTouchMove(int fingerId, const glm::vec2& position);
    static void InjectTouchEnd(int fingerId);
    static void InjectTouchCancel(int fingerId);
    static void InjectMouseMove(const glm::vec2& position);
    static void InjectMouseButton(int button, bool down);
    static void InjectScroll(const glm::vec2& delta);
    static void InjectKey(KeyCode key, bool down);
    // Text typed on the keyboard (UTF-8); the next frame shows it as inputString().
    static void InjectText(const std::string& text);
    static const std::string& inputString();
    static void SetAcceleration(const glm::vec3& g);
    // Forgets every touch, button, key and queued event.
    static void Reset();
};

} // namespace Engine

/*
 * Fixture that builds a canvas and an event system before a test, places rectangles on it and
 * turns canvas points into injected touches. Down, Move and Up inject one touch event and then run
 * a frame, so the interface has seen it when they return. A gesture is a Down, then Moves, then an
 * Up with the same finger number.
 */
#pragma once
// A 1080 x 1920 canvas (scale 1, its centre at the screen's centre) with an event system.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessTest.h"

namespace UIEngineTest {

// A derived fixture must call this SetUp before it uses Box, which hangs new objects on
// canvasObject.
class CanvasTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        canvasObject = Engine::UI::RectTransform::CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
        auto* scaler = canvasObject->AddComponent<Engine::UI::CanvasScaler>();
        scaler->uiScaleMode = Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        // Equal to the screen size, which keeps one canvas unit at one pixel; ScreenPoint relies
        // on that.
        scaler->referenceResolution = glm::vec2(1080.0f, 1920.0f);
        eventSystem = Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    }
    void TearDown() override
    {
        // Input is shared static state, so a touch or text left over must not reach the next test.
        Engine::Input::Reset();
        HeadlessTest::TearDown();
    }

    // A rectangle of the given size centred at a canvas point, optionally with an image to hit.
    Engine::UI::RectTransform* Box(const std::string& name, glm::vec2 center, glm::vec2 size,
                                   Engine::SceneObject* parent = nullptr, bool image = true)
    {
        Engine::SceneObject* o = Engine::UI::RectTransform::CreateObject(name, parent ? parent : canvasObject);
        auto* rt = static_cast<Engine::UI::RectTransform*>(&o->transform());
        rt->SetSizeDelta(size);
        // Relative to the parent: for a nested box, center is a point in that parent and not on
        // the canvas.
        rt->SetAnchoredPosition(center);
        if (image)
            o->AddComponent<Engine::UI::Image>();
        return rt;
    }
    // Moves the origin from the canvas centre by half of 1080 x 1920, so (-250, 0) becomes (290,
    // 960).
    static glm::vec2 ScreenPoint(glm::vec2 canvasPoint) { return canvasPoint + glm::vec2(540.0f, 960.0f); }

    void Down(glm::vec2 canvasPoint, int finger = 0)
    {
        Engine::Input::InjectTouchBegin(finger, ScreenPoint(canvasPoint));
        Step();
    }
    void Move(glm::vec2 canvasPoint, int finger = 0)
    {
        Engine::Input::InjectTouchMove(finger, ScreenPoint(canvasPoint));
        Step();
    }
    void Up(int finger = 0)
    {
        Engine::Input::InjectTouchEnd(finger);
        Step();
    }
    // Takes two frames, one for the press and one for the release, with finger 0.
    void Tap(glm::vec2 canvasPoint)
    {
        Down(canvasPoint);
        Up();
    }

    Engine::SceneObject* canvasObject = nullptr;
    Engine::UI::Canvas* canvas = nullptr;
    Engine::UI::EventSystem* eventSystem = nullptr;
};

} // namespace UIEngineTest

/*
 * Injects touch, mouse and key events and checks what the engine reports on the frames after. An
 * injected event only waits in line; Step runs the frames that take it in, so the tests inject,
 * step and then ask. Later tests follow a touch further, through the camera onto a collider and
 * into the MouseHandler callbacks. Input and Screen are static, so settings changed by a test
 * outlive it unless they are put back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/MouseHandler.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;

namespace {

class InputTest : public Testing::HeadlessTest
{};

// Walks one finger through Began, Stationary, Moved and Ended, with a quarter second per frame so
// that the times are exact in binary.
TEST_F(InputTest, ATouchGoesThroughItsPhasesOneFrameAtATime)
{
    Input::InjectTouchBegin(3, {100, 200});
    EXPECT_EQ(Input::touchCount(), 0); // taken in at the next frame
    Step(1, 0.25f);
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.deltaTime, 0.0f);

    Step(1, 0.25f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::InjectTouchMove(3, {105, 190});
    Input::InjectTouchMove(3, {110, 180}); // moves within a frame add up
    Step(1, 0.25f);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, glm::vec2(110, 180));
    // Measured from the last frame's position, not the last event: (110, 180) minus (100, 200) is
    // (10, -20), and the stop at (105, 190) never shows.
    EXPECT_EQ(t.deltaPosition, glm::vec2(10, -20));
    // The Stationary frame did not restart the clock, so two frames of 0.25 add up to 0.5.
    EXPECT_FLOAT_EQ(t.deltaTime, 0.5f); // since it began

    Input::InjectTouchEnd(3);
    Step(1, 0.25f);
    // An ended touch is still listed for one frame, so that the game can see it end; on the next
    // it is gone and index 0 is out of range.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step(1, 0.25f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

// A finger shows one phase per frame, so a quick tap is spread out: finger 0 is Began on the first
// frame and its end waits for the second. Finger 1 is not held up by this and goes on to
// Stationary.
TEST_F(InputTest, ABeginAndEndInOneFrameShowOnTwoFrames)
{
    Input::InjectTouchBegin(0, {1, 1});
    Input::InjectTouchEnd(0);
    Input::InjectTouchBegin(1, {2, 2});
    Step(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Step(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Step(1);
    ASSERT_EQ(Input::touchCount(), 1);
    // The argument of GetTouch is an index, not a finger id: with finger 0 gone, finger 1 moves up
    // to index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, EventsForUnknownFingersAreIgnored)
{
    Input::InjectTouchMove(9, {1, 1});
    Input::InjectTouchEnd(9);
    // Two frames, so that an event held back by one frame would show as well.
    Step(2);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TheFirstTouchDrivesTheMouseAndTheMouseShowsAsATouch)
{
    Input::InjectTouchBegin(0, {10, 20});
    Step(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(10, 20, 0));
    Input::InjectTouchEnd(0);
    Step(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step(1);
    EXPECT_FALSE(Input::GetMouseButton(0));

    // Moved before the press, so the touch begins at (50, 60) and the later move to (55, 60) gives
    // a delta of (5, 0).
    Input::InjectMouseMove({50, 60});
    Input::InjectMouseButton(0, true);
    Step(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::InjectMouseMove({55, 60});
    Step(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 0));
    Input::InjectMouseButton(0, false);
    Step(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step(1);
    EXPECT_EQ(Input::touchCount(), 0);

    // This stops only the mouse from appearing as a touch; the button itself still reads as held.
    Input::SetMouseAsTouch(false);
    Input::InjectMouseButton(0, true);
    Step(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, KeysAreDownForOneFrameAndHeldUntilReleased)
{
    Input::InjectKey(KeyCode::W, true);
    Step(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    Step(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    Input::InjectKey(KeyCode::W, false);
    Input::InjectKey(KeyCode::W, true); // a tap within one frame still shows both
    Step(1);
    // The key was held, so the release shows on this frame and the new press waits for the next
    // one.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    Step(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
}

TEST_F(InputTest, ScreenSizeAndDensityAreSettable)
{
    Screen::SetResolution(720, 1280);
    Screen::SetDpi(480);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    EXPECT_EQ(Screen::dpi(), 480);
    // A width of 0 is refused and the old width stays, while a negative density is taken as 0.
    Screen::SetResolution(0, 10);
    EXPECT_EQ(Screen::width(), 720);
    Screen::SetDpi(-5);
    EXPECT_EQ(Screen::dpi(), 0);
    Screen::Reset();
}

// Pointer callbacks on collider objects, through the camera.
struct Recorder : public Behaviour, public MouseHandler
{
    // Must be set before any pointer event arrives, as every callback writes through it unchecked.
    // It points at the fixture's list, so calls to different objects land in one order.
    std::vector<std::string>* calls = nullptr;
    // Only the press records its frame, which lets tests pin down when it arrived.
    void OnMouseDown() override { calls->push_back(name() + ":down@" + std::to_string(Time::frameCount())); }
    void OnMouseDrag() override { calls->push_back(name() + ":drag"); }
    void OnMouseUp() override { calls->push_back(name() + ":up"); }
    void OnMouseUpAsButton() override { calls->push_back(name() + ":click"); }
};

// A camera at z -10 with two box targets: a at the origin, in the middle of the 1000 by 1000
// screen, and b three units to its side.
class PointerTest : public InputTest
{
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        Screen::SetResolution(1000, 1000);
        SceneObject* cam = SceneObject::Create("cam");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        a = Target("a", {0, 0, 0});
        b = Target("b", {3, 0, 0});
    }
    void TearDown() override
    {
        Screen::Reset();
        InputTest::TearDown();
    }
    SceneObject* Target(const std::string& n, const glm::vec3& p)
    {
        SceneObject* o = SceneObject::Create(n);
        o->transform().SetPosition(p);
        o->AddComponent<BoxCollider>();
        o->AddComponent<Recorder>()->calls = &calls;
        return o;
    }
    // Uses the fixture's camera, so the point is right only for what that camera sees.
    glm::vec2 ScreenOf(SceneObject* o) { return glm::vec2(camera->WorldToScreenPoint(o->transform().position())); }
    Camera* camera = nullptr;
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    std::vector<std::string> calls;
};

TEST_F(PointerTest, APressAndReleaseOnAnObjectIsAClick)
{
    Input::InjectTouchBegin(0, ScreenOf(a));
    Step(1);
    Step(1);
    Input::InjectTouchEnd(0);
    Step(1);
    // One call for each frame until the release: down, then a single drag, then up and click
    // together. Neither the press frame nor the release frame adds a drag.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:down@1", "a:drag", "a:up", "a:click"}));
}

// The object pressed first keeps the pointer: a gets the drag and the release though the finger is
// over b, and b hears nothing.
TEST_F(PointerTest, AReleaseElsewhereGoesToThePressedObjectWithoutAClick)
{
    Input::InjectTouchBegin(0, ScreenOf(a));
    Step(1);
    Input::InjectTouchMove(0, ScreenOf(b));
    Step(1);
    Input::InjectTouchEnd(0);
    Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:down@1", "a:drag", "a:up"}));
}

// The two ways to be left out: a has a handler but no collider to hit, b can be hit but its
// handler is off. Four frames leave room for both taps to play out.
TEST_F(PointerTest, SwitchedOffCollidersAndDisabledHandlersGetNothing)
{
    a->GetComponent<BoxCollider>()->SetEnabled(false);
    b->GetComponent<Recorder>()->SetEnabled(false);
    Input::InjectTouchBegin(0, ScreenOf(a));
    Input::InjectTouchEnd(0);
    Input::InjectTouchBegin(1, ScreenOf(b));
    Input::InjectTouchEnd(1);
    Step(4);
    EXPECT_TRUE(calls.empty());
}

TEST_F(PointerTest, TheHighestCameraThatHitsDecidesAndTargetCamerasDoNotTakePointers)
{
    // A second camera looking at b from the same place, drawn above the first.
    SceneObject* top = SceneObject::Create("top");
    // Straight in front of b, so the screen centre (500, 500) means b to this camera and a to the
    // fixture's.
    top->transform().SetPosition({3, 0, -10});
    Camera* topCam = top->AddComponent<Camera>();
    topCam->SetDepth(1);
    Input::InjectTouchBegin(0, {500, 500});
    Input::InjectTouchEnd(0);
    Step(2);
    EXPECT_EQ(calls.front(), "b:down@1");

    calls.clear();
    topCam->SetCullingMask(0); // sees nothing: the lower camera's hit counts
    Input::InjectTouchBegin(0, {500, 500});
    Input::InjectTouchEnd(0);
    Step(2);
    // The first tap took frames 1 and 2, so this press falls on frame 3.
    EXPECT_EQ(calls.front(), "a:down@3");
}

// Destroyed between press and release, so the release must find the pressed object gone and call
// neither up nor click.
TEST_F(PointerTest, AnObjectDestroyedWhilePressedGetsNoMoreCalls)
{
    Input::InjectTouchBegin(0, ScreenOf(a));
    Step(1);
    Object::DestroyImmediate(a);
    Input::InjectTouchEnd(0);
    Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:down@1"}));
}

TEST_F(PointerTest, PointerOverUIComesFromTheProvider)
{
    EXPECT_FALSE(Input::IsPointerOverUI());
    Input::SetPointerOverUIProvider([](int id) { return id == 2; });
    EXPECT_TRUE(Input::IsPointerOverUI(2));
    EXPECT_FALSE(Input::IsPointerOverUI(-1));
    // The provider is static state, so it is removed here rather than left to answer in later
    // tests.
    Input::SetPointerOverUIProvider(nullptr);
}

} // namespace

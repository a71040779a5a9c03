/*
 * Plays injected touches over simulated frames and checks whether InputManager makes a tap, a
 * hold, a drag or nothing of them. A touch is queued first and takes effect in the frame that the
 * next Step runs, so Press and Release each do both and return the frame number. The boxes in the
 * scene log each call with its frame, which lets tests pin down when it came as well as that it
 * came. Frames and fixed steps have the same length, so one frame at normal time scale advances
 * the fixed clock by one step. The last tests check touch scaling, drag thresholds and the
 * question whether the interface is touched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "foundation/scene/ClickeableSceneObject.h"
#include "foundation/scene/Draggable.h"
#include "foundation/scene/InputManager.h"
#include "foundation/scene/TouchUtils.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;
using Game::Inputs::InputManager;
using Game::Utils::ClickeableSceneObject;

namespace {

// Frames and fixed steps of 1/16 s: sums are exact, so the limits fall on known frames.
constexpr float kDt = 0.0625f;

// Logs each call as its kind and frame number, such as "tap@7", so that one comparison checks
// kind, count and time.
struct Voxel : public ClickeableSceneObject
{
    std::vector<std::string> calls;
    // Whether the press was still in progress when each call came.
    std::vector<bool> pressOpen;
    void OnTap() override { Called("tap@"); }
    void OnHold() override { Called("hold@"); }
    void Called(const std::string& what)
    {
        calls.push_back(what + std::to_string(Time::frameCount()));
        // Read inside the callback, because once the frame is over the press has ended and this
        // could no longer be told.
        pressOpen.push_back(InputManager::Instance()->currentTarget() == this);
    }
};

class InputManagerTest : public Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // Has to equal the frame length used with Step; otherwise the frame counts in the hold
        // tests would not match the steps of the fixed clock.
        Time::SetFixedDeltaTime(kDt);
        Screen::SetResolution(1000, 1000);
        manager = SceneObject::Create("InputManager")->AddComponent<InputManager>();
        SceneObject* cam = SceneObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        voxel = MakeVoxel("voxel", {0, 0, 0});
        other = MakeVoxel("other", {3, 0, 0});
        Step(2, kDt); // the fixed clock is past 0, so presses can become holds
    }
    void TearDown() override
    {
        // Resolution and density are static, so values set by one test would reach the next.
        Screen::Reset();
        HeadlessTest::TearDown();
    }
    Voxel* MakeVoxel(const std::string& name, const glm::vec3& p)
    {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(p);
        o->AddComponent<BoxCollider>();
        return o->AddComponent<Voxel>();
    }
    // Projects the object's centre to pixels, so tests need no fixed screen positions. The
    // conversion to vec2 drops the depth.
    glm::vec2 On(Voxel* v) { return glm::vec2(camera->WorldToScreenPoint(v->transform().position())); }
    // Presses at the start of the next frame; returns that frame's number.
    int Press(Voxel* v, int finger = 0)
    {
        Input::InjectTouchBegin(finger, On(v));
        Step(1, kDt);
        return Time::frameCount();
    }
    // The release is handled within the frame that Step runs, so the number returned is the one
    // expected in a "tap@" entry.
    int Release(int finger = 0)
    {
        Input::InjectTouchEnd(finger);
        Step(1, kDt);
        return Time::frameCount();
    }

    InputManager* manager = nullptr;
    Camera* camera = nullptr;
    Voxel* voxel = nullptr;
    Voxel* other = nullptr;
};

TEST_F(InputManagerTest, AShortStillPressIsOneTap)
{
    Press(voxel);
    Step(3, kDt); // 4 frames = 0.25 s pressed
    int at = Release();
    EXPECT_EQ(voxel->calls, (std::vector<std::string>{"tap@" + std::to_string(at)}));
    EXPECT_TRUE(other->calls.empty());
    EXPECT_FALSE(manager->currentTarget());
}

TEST_F(InputManagerTest, APressHeldStillBecomesAHoldOnceTheFixedClockPassesTheLimitAndItsReleaseIsNoTap)
{
    int down = Press(voxel);
    // timeDown is the fixed time before the press frame; the hold comes when more than 0.5 s have
    // passed on the fixed clock: nine steps of 1/16 s, on the ninth frame of the press.
    Step(7, kDt);
    // The press has lasted eight frames, 8 x 0.0625 = 0.5 s. The limit must be exceeded, not just
    // reached, so there is no hold yet; the ninth frame brings 0.5625 s.
    EXPECT_TRUE(voxel->calls.empty());
    Step(1, kDt);
    EXPECT_EQ(voxel->calls, (std::vector<std::string>{"hold@" + std::to_string(down + 8)}));
    Step(2, kDt);
    // The hold has used up the press, so lifting the finger adds no tap and the list keeps its
    // single entry.
    Release();
    EXPECT_EQ(voxel->calls.size(), 1u);
}

TEST_F(InputManagerTest, TapAndHoldAreCalledBeforeThePressEnds)
{
    Press(voxel);
    Release();
    Press(voxel);
    // The finger is never lifted in this second press, so it is the hold itself that ends it, with
    // the touch still down.
    Step(10, kDt);
    ASSERT_EQ(voxel->calls.size(), 2u);
    // The target is cleared after the callback, so OnTap and OnHold can still ask the manager
    // which press they belong to.
    EXPECT_EQ(voxel->pressOpen, (std::vector<bool>{true, true}));
    EXPECT_FALSE(manager->currentTarget()) << "then the press ends";
}

TEST_F(InputManagerTest, ALongPressThatCouldNotHoldLogsTooLongAndDoesNotTap)
{
    Press(voxel);
    // The second finger rules out a hold for the rest of the press, even after it is lifted. By
    // the release the press has lasted 0.75 s, too long for a tap, so what remains is the log
    // line.
    Input::InjectTouchBegin(1, {10, 10}); // a second finger: no hold any more
    Step(1, kDt);
    Input::InjectTouchEnd(1);
    Step(10, kDt);
    Release();
    EXPECT_TRUE(voxel->calls.empty());
    EXPECT_TRUE(log().Contains("To LONG tap"));
}

TEST_F(InputManagerTest, ReleasingWithASecondFingerDownGivesNoTap)
{
    Press(voxel);
    Input::InjectTouchBegin(1, {10, 10});
    Step(1, kDt);
    // The press is short enough for a tap at two frames, but finger 1 is still down. The press
    // ends all the same, and the target is cleared.
    Release(0);
    EXPECT_TRUE(voxel->calls.empty());
    EXPECT_FALSE(manager->currentTarget());
}

TEST_F(InputManagerTest, OneFrameMovingMoreThanTenPixelsIsADragAndSmallMovesAreNot)
{
    // The limit applies to the movement in one frame, in either direction, and not to the distance
    // covered. Twelve moves of 9 pixels add up to 108 and are still no drag; exactly 10 is not
    // enough either.
    struct Case
    {
        float stepPixels;
        int frames;
        bool drag;
    } cases[] = {{11, 1, true}, {-11, 1, true}, {9, 12, false}, {10, 12, false}};
    for (auto& c : cases) {
        // All cases share one scene, so calls and log lines left from the case before would
        // satisfy or spoil these checks.
        voxel->calls.clear();
        log().Clear();
        glm::vec2 p = On(voxel);
        Input::InjectTouchBegin(0, p);
        Step(1, kDt);
        for (int i = 0; i < c.frames; ++i) {
            p.y += c.stepPixels;
            Input::InjectTouchMove(0, p);
            Step(1, kDt);
        }
        EXPECT_EQ(manager->isDragging(), c.drag) << c.stepPixels;
        // Long enough for a hold in each case, which shows the difference: a drag suppresses the
        // hold, small moves do not.
        Step(10, kDt);
        Release();
        if (c.drag) {
            EXPECT_TRUE(voxel->calls.empty()) << c.stepPixels;
            EXPECT_TRUE(log().Contains("Dragging"));
        } else {
            ASSERT_EQ(voxel->calls.size(), 1u) << c.stepPixels;
            // Searching backwards from position 0 can match just at the start, so this tests the
            // prefix and ignores the frame number.
            EXPECT_EQ(voxel->calls[0].rfind("hold@", 0), 0u);
        }
        Step(1, kDt);
    }
}

TEST_F(InputManagerTest, AReleaseReportedByAnotherObjectEndsThePressWithoutATap)
{
    Press(voxel);
    // The release comes from an object that is not the target. The press is dropped without a tap
    // for either one, and neither the real release nor the 12 frames after it may bring a late
    // call.
    manager->MouseUp(other);
    EXPECT_FALSE(manager->currentTarget());
    Release();
    Step(12, kDt);
    EXPECT_TRUE(voxel->calls.empty());
    EXPECT_TRUE(other->calls.empty());
}

TEST_F(InputManagerTest, WithInputOffPressesDoNothing)
{
    // Switched off before the press, so no target is taken at all; a press already under way is
    // frozen instead, as the next test shows.
    manager->SetInputEnabled(false);
    Press(voxel);
    Step(12, kDt);
    Release();
    Press(other);
    Release();
    EXPECT_TRUE(voxel->calls.empty());
    EXPECT_TRUE(other->calls.empty());
    EXPECT_FALSE(manager->currentTarget());
}

TEST_F(InputManagerTest, InputSwitchedOffMidPressFreezesThePressUntilItIsSwitchedOn)
{
    Press(voxel);
    manager->SetInputEnabled(false);
    // 20 frames are 1.25 s, more than twice the hold limit.
    Step(20, kDt); // no hold while off, and the time does not count
    Release();     // ignored: the press stays in progress
    EXPECT_TRUE(voxel->calls.empty());
    EXPECT_EQ(manager->currentTarget(), voxel);
    manager->SetInputEnabled(true);
    // The new press starts with its own timing, so a short one taps at once. The press it replaces
    // gets neither a tap nor a hold.
    Press(other); // a new press replaces the frozen one
    int at = Release();
    EXPECT_EQ(other->calls, (std::vector<std::string>{"tap@" + std::to_string(at)}));
    EXPECT_TRUE(voxel->calls.empty());
}

TEST_F(InputManagerTest, AFrozenPressWhoseObjectDiedIsDroppedWhenInputComesBack)
{
    Press(voxel);
    manager->SetInputEnabled(false);
    // The object goes while the manager still has it as target. The voxel pointer must not be used
    // after the following frames.
    Object::Destroy(&voxel->gameObject());
    Step(2, kDt);
    manager->SetInputEnabled(true);
    Step(12, kDt); // would be a hold on a dead object
    EXPECT_FALSE(manager->currentTarget());
    // The press time is cleared along with the target, so the release below finds nothing to
    // finish.
    EXPECT_FLOAT_EQ(manager->timeDown(), 0);
    Release();
    EXPECT_TRUE(other->calls.empty());
}

TEST_F(InputManagerTest, TapLimitRunsOnGameTime)
{
    Time::SetTimeScale(0.5f); // game time runs at half the frame rate
    Press(voxel);
    Step(11, kDt); // 0.75 s of frames, 0.375 s of game time
    // The press lasts 12 frames. Measured in frame time, 0.75 s would be too long for a tap; 0.375
    // s of game time is within the limit.
    int at = Release();
    EXPECT_EQ(voxel->calls, (std::vector<std::string>{"tap@" + std::to_string(at)}));
    Time::SetTimeScale(1);
}

TEST_F(InputManagerTest, NormalizePositionScalesToOneFrame)
{
    // The movement is scaled by frame time over touch time, 0.02 / 0.04 = 0.5, which turns (8, -4)
    // into (4, -2).
    Step(1, 0.02f);
    Touch t;
    t.deltaPosition = {8, -4};
    t.deltaTime = 0.04f; // reported at half the frame rate
    glm::vec2 n = InputManager::NormalizePosition(t);
    EXPECT_NEAR(n.x, 4, 1e-4f);
    EXPECT_NEAR(n.y, -2, 1e-4f);
    // A touch time of zero would be a division by zero, so the movement is returned unscaled, and
    // the exact comparison holds.
    t.deltaTime = 0; // no time since the last change: the raw movement
    EXPECT_EQ(InputManager::NormalizePosition(t), glm::vec2(8, -4));
    EXPECT_EQ(Game::Utils::Draggable::NormalizePosition(t), glm::vec2(8, -4));
}

TEST_F(InputManagerTest, DragThresholdsFollowTheScreenDensity)
{
    // The initial thresholds fit dpi x 150 / 2540, cut to a whole number and never below 17. 480
    // gives 28.3 and so 28, while 200 would give 11.8 and stays at 17. A density of 0 gets 17 as
    // well.
    struct Case
    {
        float dpi;
        float drag, initial;
    } cases[] = {{0, 0, 17}, {200, 0, 17}, {300, 0, 17}, {480, 0, 28}, {2540, 0, 150}};
    auto* d = SceneObject::Create("scroll")->AddComponent<Game::Utils::Draggable>();
    for (auto& c : cases) {
        Screen::SetDpi(c.dpi);
        // A change of density does not reach the thresholds by itself; they are worked out in this
        // call.
        d->InitializeScrollParameters();
        EXPECT_EQ(d->DragThreshold, c.drag) << c.dpi;
        EXPECT_EQ(d->InitialDragThreshold, c.initial) << c.dpi;
    }
    EXPECT_TRUE(log().Contains("Device DPI 480 - res 1000-1000"));
}

TEST_F(InputManagerTest, TouchingUiAsksTheUiAboutTheFirstFingerOrThePointer)
{
    std::vector<int> asked;
    // Says yes to finger 4 alone and notes each id. With no touch down the question is asked for
    // id -1, the pointer. The exact list also proves that each IsTouchingUI call asks once.
    Input::SetPointerOverUIProvider([&](int id) {
        asked.push_back(id);
        return id == 4;
    });
    EXPECT_FALSE(Game::Utils::TouchUtils::IsTouchingUI());
    Input::InjectTouchBegin(4, {1, 1});
    Step(1, kDt);
    EXPECT_TRUE(Game::Utils::TouchUtils::IsTouchingUI());
    EXPECT_EQ(asked, (std::vector<int>{-1, 4}));
    // The lambda refers to a local list, so it has to be removed before the test returns.
    Input::SetPointerOverUIProvider(nullptr);
}

} // namespace

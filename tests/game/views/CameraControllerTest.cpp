// The orbit rigs: start pose, tilt and zoom limits, the one-finger drag and the pinch, the usage flags,
// and the gameplay camera's won animation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "game/views/GameCameraController.h"
#include "game/views/ModelPreviewCameraController.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Game::Logic::Gameplay::CameraController;
using Game::Logic::Gameplay::GameCameraController;
using Game::Logic::Gameplay::Constructor::ModelPreviewCameraController;

// The rows fit pitch = -10 + tilt / 9, held at 0 from 90 degrees on: a tilt of 20 gives -10 +
// 2.222 = -7.778, and 120 gives 0 rather than 3.333.
TEST(CameraMathTest, PitchFollowsTheTiltBetweenMinusTenAndZero)
{
    struct Row
    {
        float tilt, pitch;
    } rows[] = {{0, -10}, {1, -9.889f}, {20, -7.778f}, {45, -5}, {90, 0}, {120, 0}};
    for (const Row& r : rows)
        EXPECT_NEAR(CameraController::PitchForTilt(r.tilt), r.pitch, 0.001f) << r.tilt;
}

// The sum must be limited as a plain number, before anything reads it as an angle. 45 + 400 is
// 445, which wrapped round would be 85 and pass as a valid tilt; the right answer is the limit,
// 90. In the same way 5 - 200 is -195, which wrapped would be 165 and end at 90 instead of 1.
TEST(CameraMathTest, TiltStaysBetweenOneAndNinetyForAnyTurn)
{
    struct Row
    {
        float before, turn, after;
    } rows[] = {
        {20, 5, 25},
        {20, -30, 1},
        {89, 5, 90},
        {1, -0.5f, 1},
        {90, 0.1f, 90},
        // A turn past 180 degrees still ends at the nearer limit, not wrapped round to the other one.
        {20, 200, 90},
        {5, -200, 1},
        {45, 400, 90},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(CameraController::ClampedTilt(r.before, r.turn), r.after) << r.before << " " << r.turn;
}

// The limits are arguments, and 30 and 65 are also the ones the preview rig stops at in the pinch
// test. The rows take one value inside, one just past each limit and one far past each.
TEST(CameraMathTest, FieldOfViewStaysBetweenItsLimits)
{
    struct Row
    {
        float fov, after;
    } rows[] = {{50, 50}, {29, 30}, {66, 65}, {-100, 30}, {1000, 65}};
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(CameraController::ClampedFieldOfView(r.fov, 30, 65), r.after) << r.fov;
}

// The rows fit 13 degrees more for each unit of width above one, and a shift of -5 for each extra
// unit, with the width moving x and the depth moving y. A 3 by 2 platform gives 65 + 26 = 91 and
// (-10, -5, 0). Swapping width and depth in the code would show in the last two rows.
TEST(CameraMathTest, WonAnimationTargetsFollowThePlatformLayout)
{
    struct Row
    {
        int w, d;
        float fov;
        glm::vec3 position;
    } rows[] = {{1, 1, 65, {0, 0, 0}}, {3, 2, 91, {-10, -5, 0}}, {2, 3, 78, {-5, -10, 0}}};
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(GameCameraController::WonFieldOfView(65, r.w), r.fov) << r.w;
        EXPECT_EQ(GameCameraController::WonPosition(r.w, r.d), r.position) << r.w << "x" << r.d;
    }
}

// Builds a small orbit rig and drives it with injected touches, frame by frame. Screen and input
// are static state, so they are set before each test and the input is cleared after it.
class CameraRigTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // The pixel figures in the tests depend on this screen: a tenth of 1920 is the 192 pixel
        // band at the bottom, and the drag threshold of 17 pixels belongs to 300 dpi.
        Engine::Screen::SetResolution(1080, 1920);
        Engine::Screen::SetDpi(300);
        Engine::Input::Reset();
        Engine::Input::SetPointerOverUIProvider(nullptr);
    }
    void TearDown() override
    {
        Engine::Input::Reset();
        // A provider left behind would make the next test's touches count as touches on the
        // interface.
        Engine::Input::SetPointerOverUIProvider(nullptr);
        HeadlessTest::TearDown();
    }
    // Builds three nested objects: the outer one carries the controller and turns sideways, the
    // sub-sphere sits inside it and the camera inside that. The camera is 30 units off the centre,
    // so turning a parent swings it round the centre at the same distance.
    template <typename T> T* MakeRig()
    {
        Engine::SceneObject* sphere = Engine::SceneObject::Create("Rig");
        // Inactive while it is put together, so that the controller wakes only at SetActive(true),
        // when its camera and sub-sphere are already set.
        sphere->SetActive(false);
        Engine::SceneObject* sub = Engine::SceneObject::Create("SubSphere", sphere);
        Engine::SceneObject* camObject = Engine::SceneObject::Create("Camera", sub);
        camObject->transform().SetLocalPosition({30, 0, 0});
        auto* rig = sphere->AddComponent<T>();
        rig->cam = Engine::Ref<Engine::Camera>(camObject->AddComponent<Engine::Camera>());
        rig->subSphere = Engine::Ref<Engine::Transform>(&sub->transform());
        sphere->SetActive(true);
        return rig;
    }
    // One frame with exactly one physics step.
    void Frame() { Step(1, Engine::Time::fixedDeltaTime()); }
    static float Yaw(CameraController* rig) { return rig->transform().localEulerAngles().y; }
    // Euler angles may read back between 0 and 360. A pitch of -7.778 comes as 352.222 and is
    // turned back here; 180 itself stays 180.
    static float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }
};

TEST_F(CameraRigTest, StartPoseLooksAtTheModelTiltedTwentyDegrees)
{
    auto* rig = MakeRig<ModelPreviewCameraController>();
    EXPECT_NEAR(Yaw(rig), 60.0f, 0.01f);
    EXPECT_NEAR(rig->Tilt(), 20.0f, 0.01f);
    EXPECT_FLOAT_EQ(rig->cam->fieldOfView(), 50.0f);
    glm::vec3 camEuler = rig->cam->transform().localEulerAngles();
    // The pitch that the tilt of 20 gives in the maths test above, so the start pose goes by the
    // same rule as a later drag.
    EXPECT_NEAR(Signed(camEuler.x), -7.778f, 0.01f);
    EXPECT_NEAR(camEuler.y, 270.0f, 0.01f);
    EXPECT_FALSE(rig->IsTouching());
    // Setting the start pose must not count as the player using the camera.
    EXPECT_FALSE(rig->UserUsedCameraPan);
}

TEST_F(CameraRigTest, ADragStartsOnlyAfterTheThresholdAndNeverTurnsInTheBottomTenth)
{
    auto* rig = MakeRig<ModelPreviewCameraController>();
    Engine::Input::InjectTouchBegin(0, {540, 960});
    Frame();
    EXPECT_TRUE(rig->IsTouching());
    Engine::Input::InjectTouchMove(0, {550, 960});
    Frame();
    // Within the threshold (17 pixels at 300 dpi): no drag, no turn.
    EXPECT_FALSE(rig->IsDragging());
    EXPECT_NEAR(Yaw(rig), 60.0f, 0.01f);
    Engine::Input::InjectTouchMove(0, {580, 960});
    Frame();
    // The step that passes the threshold starts the drag and turns by the whole way from the first touch.
    EXPECT_TRUE(rig->IsDragging());
    EXPECT_NEAR(Yaw(rig), 60.0f + 0.15f * 40.0f, 0.05f);
    Engine::Input::InjectTouchMove(0, {620, 960});
    Frame();
    // 80 pixels from the first touch make 12 degrees in all. The 6 degrees already turned are part
    // of them and not added again.
    EXPECT_NEAR(Yaw(rig), 60.0f + 0.15f * 80.0f, 0.05f);
    EXPECT_TRUE(rig->UserUsedCameraPan);
    // Into the bottom tenth (below 192 pixels): no turn, not even the vertical one.
    const float tilt = rig->Tilt(), yaw = Yaw(rig);
    // 150 lies below 192. The finger also moves from 620 to 700 sideways on this stretch, which
    // would be 12 degrees if it counted.
    Engine::Input::InjectTouchMove(0, {660, 150});
    Frame();
    Engine::Input::InjectTouchMove(0, {700, 150});
    Frame();
    EXPECT_NEAR(Yaw(rig), yaw, 0.01f);
    EXPECT_NEAR(rig->Tilt(), tilt, 0.01f);
    // Back above it the drag goes on.
    Engine::Input::InjectTouchMove(0, {700, 400});
    Frame();
    Engine::Input::InjectTouchMove(0, {740, 400});
    Frame();
    // The last 40 pixels alone would make 6 degrees. Only a lower bound is checked, so the test
    // leaves open how the way covered inside the band is counted.
    EXPECT_GT(Yaw(rig), yaw + 1.0f);
    Engine::Input::InjectTouchEnd(0);
    Frame();
    Frame();
    EXPECT_FALSE(rig->IsTouching());
    EXPECT_FALSE(rig->IsDragging());
}

TEST_F(CameraRigTest, AQuickSwipeTurnsTheViewByItsWholeLength)
{
    // Frames of 1/60 s against physics steps of 1/50 s: some frames have no step, and a swipe is over in
    // four frames. Every pixel of it turns the view, once.
    struct Row
    {
        const char* label;
        std::vector<float> xs; // finger positions, one a frame, from 540
        float turn;            // degrees
    } rows[] = {
        {"one long move, then the release", {540, 840}, 0.15f * 300.0f},
        {"three moves within a tenth of a second", {540, 640, 760, 900}, 0.15f * 360.0f},
        {"to the left", {540, 420, 240}, -0.15f * 300.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        auto* rig = MakeRig<ModelPreviewCameraController>();
        // A tap on the interface just before: the view ignores it, and the swipe does not start from it.
        Engine::Input::SetPointerOverUIProvider([](int) { return true; });
        // The tap lies 440 pixels to the left of the swipe's start. A swipe measured from it would
        // turn 66 degrees too far, and the difference in height would show in the tilt.
        Engine::Input::InjectTouchBegin(0, {100, 1500});
        Step(1, 1.0f / 60.0f);
        Engine::Input::InjectTouchEnd(0);
        // Three frames last 0.05 s and so hold at least two physics steps of 0.02 s, enough for
        // the end of the touch to be seen before the next one begins.
        Step(3, 1.0f / 60.0f);
        Engine::Input::SetPointerOverUIProvider(nullptr);
        Engine::Input::InjectTouchBegin(0, {r.xs[0], 960});
        Step(1, 1.0f / 60.0f);
        for (std::size_t i = 1; i < r.xs.size(); ++i) {
            Engine::Input::InjectTouchMove(0, {r.xs[i], 960});
            Step(1, 1.0f / 60.0f);
        }
        Engine::Input::InjectTouchEnd(0);
        Step(3, 1.0f / 60.0f);
        EXPECT_NEAR(Signed(Yaw(rig)) - 60.0f, r.turn, 0.1f);
        EXPECT_NEAR(rig->Tilt(), 20.0f, 0.01f);
        EXPECT_FALSE(rig->IsDragging());
        EXPECT_TRUE(rig->UserUsedCameraPan);
        // Each row has its own rig at the start pose. The old one is switched off so that it no
        // longer takes part in the next row's swipe.
        rig->gameObject().SetActive(false);
    }
}

TEST_F(CameraRigTest, DraggingUpAndDownKeepsTheTiltWithinItsLimits)
{
    auto* rig = MakeRig<ModelPreviewCameraController>();
    Engine::Input::InjectTouchBegin(0, {540, 1000});
    Frame();
    float y = 1000;
    for (int i = 0; i < 40; ++i) {
        y -= 40; // finger down: the view tilts up
        // Held at 300 to stay above the bottom tenth, where the drag would stop turning the view.
        Engine::Input::InjectTouchMove(0, {540, y < 300 ? 300 : y});
        Frame();
        EXPECT_GE(rig->Tilt(), 1.0f - 0.01f);
        EXPECT_LE(rig->Tilt(), 90.0f + 0.01f);
    }
    EXPECT_NEAR(rig->Tilt(), 90.0f, 0.01f);
    EXPECT_NEAR(Signed(rig->cam->transform().localEulerAngles().x), 0.0f, 0.01f);
    // y itself ran on down to -600 while the finger was held at 300. The first 19 moves, from -560
    // to 160, therefore lie in the bottom tenth and turn nothing; the other 61, from 200 to 2600,
    // bring the tilt down to its lower limit.
    for (int i = 0; i < 80; ++i) {
        y += 40;
        Engine::Input::InjectTouchMove(0, {540, y});
        Frame();
        EXPECT_GE(rig->Tilt(), 1.0f - 0.01f);
        EXPECT_LE(rig->Tilt(), 90.0f + 0.01f);
    }
    EXPECT_NEAR(rig->Tilt(), 1.0f, 0.01f);
    EXPECT_NEAR(Signed(rig->cam->transform().localEulerAngles().x), -9.889f, 0.01f);
}

TEST_F(CameraRigTest, APinchZoomsWithinItsLimitsUnlessBothFingersAreInTheBottomTenth)
{
    auto* rig = MakeRig<ModelPreviewCameraController>();
    struct Row
    {
        float fromY, toGap, fov;
    } rows[] = {
        {1000, 600, 30}, // fingers apart by 400 pixels: 50 - 120, held at the limit
        {1000, 0, 65},   // together by 200: 30 + 60, held at the limit
    };
    // The rows share one rig and their order matters: the second starts from the 30 degrees the
    // first one ended at. The fingers begin 200 pixels apart and each pixel of change is worth 0.3
    // degrees, so closing the gap gives 30 + 60 = 90, held at 65.
    for (const Row& r : rows) {
        Engine::Input::InjectTouchBegin(0, {540, r.fromY});
        Engine::Input::InjectTouchBegin(1, {740, r.fromY});
        Frame();
        Engine::Input::InjectTouchMove(1, {540 + r.toGap, r.fromY});
        Frame();
        EXPECT_FLOAT_EQ(rig->cam->fieldOfView(), r.fov);
        Engine::Input::InjectTouchEnd(0);
        Engine::Input::InjectTouchEnd(1);
        Frame();
        Frame();
    }
    EXPECT_TRUE(rig->UserUsedCameraZoom);
    // One finger in the bottom tenth and one above still zooms; both there do not.
    rig->cam->SetFieldOfView(50);
    Engine::Input::InjectTouchBegin(0, {540, 100});
    Engine::Input::InjectTouchBegin(1, {740, 100});
    Frame();
    // 100 pixels further apart would be 30 degrees, enough to reach the lower limit, so an
    // unchanged 50 shows that the move was ignored.
    Engine::Input::InjectTouchMove(1, {840, 100});
    Frame();
    EXPECT_FLOAT_EQ(rig->cam->fieldOfView(), 50.0f);
    Engine::Input::InjectTouchMove(1, {940, 500});
    Frame();
    EXPECT_LT(rig->cam->fieldOfView(), 50.0f);
}

TEST_F(CameraRigTest, ATouchOverTheInterfaceNeitherTurnsNorZoomsNorChangesTheGesture)
{
    auto* rig = MakeRig<ModelPreviewCameraController>();
    Engine::Input::SetPointerOverUIProvider([](int) { return true; });
    Engine::Input::InjectTouchBegin(0, {540, 960});
    Frame();
    for (int i = 1; i <= 5; ++i) {
        // The five moves make 200 pixels, far past the threshold, and would turn the view by 30
        // degrees if the touch were not over the interface.
        Engine::Input::InjectTouchMove(0, {540.0f + 40.0f * float(i), 960});
        Frame();
    }
    EXPECT_FALSE(rig->IsTouching());
    EXPECT_FALSE(rig->IsDragging());
    EXPECT_NEAR(Yaw(rig), 60.0f, 0.01f);
    EXPECT_FALSE(rig->UserUsedCameraPan);
}

TEST_F(CameraRigTest, GameCameraWithoutAGamePlayStateLogsAndKeepsWorking)
{
    auto* rig = MakeRig<GameCameraController>();
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "Camera Controller woke outside the GamePlay state"));
    EXPECT_TRUE(log().Contains("Awake Camera Controller"));
    // Called directly, without any touch: zooming sets its own usage flag and leaves the one for
    // turning alone.
    rig->Zoom(-10);
    EXPECT_TRUE(rig->UserUsedCameraZoom);
    EXPECT_FALSE(rig->UserUsedCameraPan);
}

TEST_F(CameraRigTest, TheWonAnimationEndsAtItsTargetsCallsBackAfterSevenSecondsAndIgnoresTouches)
{
    auto* rig = MakeRig<GameCameraController>();
    // Takes the rig away from its start pose first, so that the yaw of 60 and tilt of 20 checked
    // below must come from the animation bringing it back.
    rig->RotateHorizontal(100);
    rig->RotateVertical(100);
    int called = 0;
    rig->AnimateGameWon([&called] { ++called; }, 3, 2);
    Engine::Input::InjectTouchBegin(0, {540, 960});
    StepSeconds(1.0f);
    for (int i = 1; i <= 5; ++i) {
        // 300 pixels of movement, which would be 45 degrees in a normal drag, made while the
        // animation is still running.
        Engine::Input::InjectTouchMove(0, {540.0f + 60.0f * float(i), 960});
        Frame();
    }
    StepSeconds(1.2f);
    EXPECT_NEAR(rig->cam->fieldOfView(), 91.0f, 0.01f);
    EXPECT_NEAR(glm::distance(rig->transform().localPosition(), glm::vec3(-10, -5, 0)), 0.0f, 0.01f);
    EXPECT_NEAR(Yaw(rig), 60.0f, 0.05f);
    EXPECT_NEAR(rig->Tilt(), 20.0f, 0.05f);
    // Adds up to 6.9 s since the start: 1.0, then five frames of 0.02, then 1.2 and 4.6. The next
    // 0.4 s pass the seven second mark, so the callback must come there and only once.
    StepSeconds(4.6f);
    EXPECT_EQ(called, 0);
    StepSeconds(0.4f);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(log().Contains("Finish camera animate won"));
}

} // namespace

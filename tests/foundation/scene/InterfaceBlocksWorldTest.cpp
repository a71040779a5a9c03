// A press that starts on the interface belongs to it: the world object behind gets no tap, hold or drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/scene/ClickeableSceneObject.h"
#include "foundation/scene/InputManager.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;

namespace {

// One sixteenth is exact in binary, so summed frame times carry no rounding error.
constexpr float kDt = 0.0625f;

// Logs the kind of call without a frame number, because these tests ask whether a press arrives
// and not when.
struct Target : public Game::Utils::ClickeableSceneObject
{
    std::vector<std::string> calls;
    void OnTap() override { calls.push_back("tap"); }
    void OnHold() override { calls.push_back("hold"); }
};

class InterfaceBlocksWorldTest : public Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Time::SetFixedDeltaTime(kDt);
        // The same size as the canvas's reference resolution, so one canvas unit is one pixel. The
        // 600 x 600 panel around the screen's centre thus covers x 240 to 840 and y 660 to 1260.
        Screen::SetResolution(1080, 1920);
        SceneObject::Create("InputManager")->AddComponent<Game::Inputs::InputManager>();
        SceneObject* cam = SceneObject::Create("Main Camera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        SceneObject* o = SceneObject::Create("stage");
        o->AddComponent<BoxCollider>();
        target = o->AddComponent<Target>();

        SceneObject* canvasObject = UI::RectTransform::CreateObject("Canvas");
        canvasObject->AddComponent<UI::Canvas>();
        canvasObject->AddComponent<UI::CanvasScaler>()->referenceResolution = glm::vec2(1080.0f, 1920.0f);
        SceneObject::Create("EventSystem")->AddComponent<UI::EventSystem>();
        // A panel over the middle of the screen, where the stage is.
        panel = UI::RectTransform::CreateObject("Panel", canvasObject);
        // The cast is unchecked. It holds because RectTransform::CreateObject made the panel; an
        // object from SceneObject::Create must not be cast this way.
        static_cast<UI::RectTransform&>(panel->transform()).SetSizeDelta({600, 600});
        image = panel->AddComponent<UI::Image>();
        // Moves the fixed clock past 0, without which a press could not become a hold.
        Step(2, kDt);
    }
    void TearDown() override
    {
        // Injected touches are static state; a finger left down by one test would still be
        // pressing in the next.
        Input::Reset();
        Screen::Reset();
        HeadlessTest::TearDown();
    }
    // The stage stands at the world origin, so this is the pixel over its centre, which the panel
    // covers too.
    glm::vec2 OnTarget() const { return glm::vec2(camera->WorldToScreenPoint(glm::vec3(0.0f))); }
    // The comma operator keeps the order: the touch is queued first, then the frame that handles
    // it runs.
    void Press(glm::vec2 at) { Input::InjectTouchBegin(0, at), Step(1, kDt); }
    // Runs a second frame so that the release is over before a following Press queues its touch.
    void Release() { Input::InjectTouchEnd(0), Step(2, kDt); }

    Camera* camera = nullptr;
    Target* target = nullptr;
    SceneObject* panel = nullptr;
    UI::Image* image = nullptr;
};

TEST_F(InterfaceBlocksWorldTest, TapHoldAndDragOnAPanelNeverReachTheObjectBehindIt)
{
    // Without this the test could pass for the wrong reason, with the panel not lying over the
    // stage at all.
    ASSERT_TRUE(Input::IsScreenPointOverUI(OnTarget()));
    Press(OnTarget());
    Release();
    Press(OnTarget());
    // With the press frame this makes 13 frames, or 0.8125 s, well past the 0.5 s a hold needs.
    Step(12, kDt);
    Release();
    Press(OnTarget());
    // 40 pixels in one frame is enough for a drag, and at x = 580 the finger is still over the
    // panel.
    Input::InjectTouchMove(0, OnTarget() + glm::vec2(40.0f, 0.0f));
    Step(1, kDt);
    Release();
    EXPECT_TRUE(target->calls.empty());
    EXPECT_TRUE(Input::TouchBeganOverUI(0) == false) << "no finger is down any more";

    // With the panel gone the same tap and hold reach it.
    panel->SetActive(false);
    // Gives the interface a frame without the panel before the next press is judged.
    Step(1, kDt);
    // The counter-check: the same gestures now arrive, so the silence before was due to the panel
    // and not to a scene that cannot be hit.
    Press(OnTarget());
    EXPECT_FALSE(Input::TouchBeganOverUI(0));
    Release();
    Press(OnTarget());
    Step(12, kDt);
    Release();
    EXPECT_EQ(target->calls, (std::vector<std::string>{"tap", "hold"}));
}

TEST_F(InterfaceBlocksWorldTest, OnlyAnElementThatBlocksRaycastsTakesThePress)
{
    // The interface takes the press when the image accepts raycasts and its group blocks them. If
    // either is off, the press passes through although the panel is still drawn there.
    struct Case
    {
        const char* label;
        bool raycastTarget;
        bool groupBlocks;
        bool reachesWorld;
    };
    UI::CanvasGroup* group = panel->AddComponent<UI::CanvasGroup>();
    for (const Case& c : {Case{"blocking image", true, true, false}, Case{"image without raycasts", false, true, true},
                          Case{"group that lets raycasts through", true, false, true}}) {
        SCOPED_TRACE(c.label);
        target->calls.clear();
        // Both switches are written for each case, so none inherits a setting from the one before.
        image->raycastTarget = c.raycastTarget;
        group->blocksRaycasts = c.groupBlocks;
        Step(1, kDt);
        Press(OnTarget());
        // Asked while the finger is down, since the answer is false again once it has been lifted.
        EXPECT_EQ(Input::TouchBeganOverUI(0), !c.reachesWorld);
        Release();
        EXPECT_EQ(target->calls.size(), c.reachesWorld ? 1u : 0u);
    }
}

TEST_F(InterfaceBlocksWorldTest, APressBesideThePanelStillReachesTheWorld)
{
    // A stage beside the panel.
    SceneObject* o = SceneObject::Create("beside");
    o->transform().SetPosition({2.5f, 0, 0});
    o->AddComponent<BoxCollider>();
    auto* beside = o->AddComponent<Target>();
    glm::vec2 at(camera->WorldToScreenPoint(glm::vec3(2.5f, 0, 0)));
    // How far 2.5 units lie from the centre in pixels depends on the camera, so the test first
    // makes sure that the point really is beside the panel.
    ASSERT_FALSE(Input::IsScreenPointOverUI(at));
    Press(at);
    Release();
    EXPECT_EQ(beside->calls, (std::vector<std::string>{"tap"}));
}

} // namespace

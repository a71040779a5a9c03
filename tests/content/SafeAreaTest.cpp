// Buttons and labels near the screen's edges stay inside it at the phone shapes the game runs on and in a
// landscape window: they are anchored to their corner, not placed from the centre.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessTest.h"

namespace {

namespace fs = std::filesystem;
using Engine::UI::RectTransform;

class SafeAreaTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::Resources::SetRoot((fs::path(SourceDir()) / "assets").string());
    }
    void TearDown() override
    {
        Engine::Screen::Reset();
        HeadlessTest::TearDown();
    }
};

TEST_F(SafeAreaTest, EdgeControlsStayOnScreenAt9x16And9x19AndALandscapeWindow)
{
    struct Element
    {
        const char* screen;
        const char* path;
        // A panel that waits below the screen until it opens: measured where it opens ("" the root).
        const char* openPanel = nullptr;
    };
    const Element elements[] = {
        {"UI/Screens/GameplayScreen", "BombButton"},
        {"UI/Screens/GameplayScreen", "BackButton"},
        {"UI/Screens/GameSplashScreen", "Version"},
        // The panels' close controls, below the heads-up display that covers the panels' top.
        {"Templates/Screens/Main/MainsScreenTabMap", "Chests/CloseChests", "Chests"},
        {"Templates/Screens/Main/Inventory", "CloseInventory", ""},
        {"Templates/Screens/Main/MainScreenTabShop", "Close"},
    };
    struct Shape
    {
        const char* label;
        int width, height;
    };
    for (const Shape& shape : {Shape{"9:16", 1080, 1920}, Shape{"9:19.5", 1080, 2340}, Shape{"16:9", 1920, 1080}}) {
        Engine::Screen::SetResolution(shape.width, shape.height);
        for (const Element& e : elements) {
            SCOPED_TRACE(std::string(shape.label) + " " + e.screen + " " + e.path);
            // The game's canvas: 1080 x 1920 matched half by width, half by height.
            Engine::SceneObject* canvasObject = RectTransform::CreateObject("Canvas");
            auto* canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
            auto* scaler = canvasObject->AddComponent<Engine::UI::CanvasScaler>();
            scaler->uiScaleMode = Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
            scaler->referenceResolution = glm::vec2(1080.0f, 1920.0f);
            scaler->matchWidthOrHeight = 0.5f;
            auto tmpl = Engine::Resources::LoadTemplate(e.screen);
            ASSERT_TRUE(tmpl);
            Engine::SceneObject* screen = Engine::Instantiate(tmpl, canvasObject);
            ASSERT_NE(screen, nullptr);
            Step(2);
            // The frame it must stay in: the screen, or the full-screen panel it belongs to (its page of
            // the main screen's slide view shows as the screen).
            Engine::Transform* frame = &canvasObject->transform();
            Engine::Rect area = canvas->rectTransform()->rect();
            if (e.openPanel) {
                Engine::SceneObject* panel = *e.openPanel ? screen->FindChild(e.openPanel) : screen;
                ASSERT_NE(panel, nullptr);
                panel->transform().SetLocalPosition(glm::vec3(0.0f));
                auto* panelRect = dynamic_cast<RectTransform*>(&panel->transform());
                ASSERT_NE(panelRect, nullptr);
                EXPECT_EQ(panelRect->rect().height, area.height) << "the panel covers the screen";
                frame = panelRect;
                area = panelRect->rect();
            }
            Engine::SceneObject* o = screen->FindChild(e.path);
            ASSERT_NE(o, nullptr);
            auto* rt = dynamic_cast<RectTransform*>(&o->transform());
            ASSERT_NE(rt, nullptr);
            for (const glm::vec3& corner : rt->GetWorldCorners()) {
                glm::vec3 p = frame->InverseTransformPoint(corner);
                EXPECT_GE(p.x, area.xMin());
                EXPECT_LE(p.x, area.xMax());
                EXPECT_GE(p.y, area.yMin());
                EXPECT_LE(p.y, area.yMax());
            }
            Engine::Object::DestroyImmediate(canvasObject);
        }
    }
}

} // namespace

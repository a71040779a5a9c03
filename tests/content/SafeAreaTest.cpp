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
    };
    const Element elements[] = {
        {"UI/Screens/GameplayScreen", "BombButton"},
        {"UI/Screens/GameplayScreen", "BackButton"},
        {"UI/Screens/GameSplashScreen", "Version"},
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
            Engine::SceneObject* o = screen->FindChild(e.path);
            ASSERT_NE(o, nullptr);
            auto* rt = dynamic_cast<RectTransform*>(&o->transform());
            ASSERT_NE(rt, nullptr);
            const Engine::Rect area = canvas->rectTransform()->rect();
            for (const glm::vec3& corner : rt->GetWorldCorners()) {
                glm::vec3 p = canvasObject->transform().InverseTransformPoint(corner);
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

// Popups and panels that a player must reach stay whole inside the window at the phone shapes and in a
// landscape window, and the building screen's info panel rests above the palette there as upright.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/constructor/ui/GameInfo.h"
#include "game/constructor/ui/GameplayScreen.h"
#include "tests/support/HeadlessTest.h"

namespace {

namespace fs = std::filesystem;
using Engine::UI::RectTransform;

struct Shape
{
    const char* label;
    int width, height;
};
const Shape shapes[] = {{"9:16", 1080, 1920}, {"9:19.5", 1080, 2340}, {"16:9", 1920, 1080}};

class LandscapeLayoutTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::Resources::SetRoot((fs::path(SourceDir()) / "assets").string());
    }
    void TearDown() override
    {
        if (canvasObject)
            Engine::Object::DestroyImmediate(canvasObject);
        Engine::Screen::Reset();
        HeadlessTest::TearDown();
    }
    // The game's canvas at that shape with the template in it.
    Engine::SceneObject* Open(const Shape& shape, const char* path)
    {
        if (canvasObject)
            Engine::Object::DestroyImmediate(canvasObject);
        Engine::Screen::SetResolution(shape.width, shape.height);
        canvasObject = RectTransform::CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
        auto* scaler = canvasObject->AddComponent<Engine::UI::CanvasScaler>();
        scaler->uiScaleMode = Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = glm::vec2(1080.0f, 1920.0f);
        scaler->matchWidthOrHeight = 0.5f;
        auto tmpl = Engine::Resources::LoadTemplate(path);
        EXPECT_TRUE(tmpl) << path;
        Engine::SceneObject* screen = tmpl ? Engine::Instantiate(tmpl, canvasObject) : nullptr;
        Step(2);
        return screen;
    }
    // The object's rectangle in the canvas's units, from its lower-left corner.
    Engine::Rect OnCanvas(Engine::SceneObject* o) const
    {
        auto* rt = o ? dynamic_cast<RectTransform*>(&o->transform()) : nullptr;
        if (!rt)
            return {};
        glm::vec2 lo(1e9f), hi(-1e9f);
        const Engine::Rect area = canvas->rectTransform()->rect();
        for (const glm::vec3& corner : rt->GetWorldCorners()) {
            glm::vec3 p = canvasObject->transform().InverseTransformPoint(corner);
            lo = glm::min(lo, glm::vec2(p) - glm::vec2(area.xMin(), area.yMin()));
            hi = glm::max(hi, glm::vec2(p) - glm::vec2(area.xMin(), area.yMin()));
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // Inside the window; a full-width panel (sideways = false) only between its top and bottom.
    void ExpectInside(Engine::SceneObject* o, const std::string& what, bool sideways = true) const
    {
        ASSERT_NE(o, nullptr) << what;
        const Engine::Rect area = canvas->rectTransform()->rect();
        const Engine::Rect r = OnCanvas(o);
        if (sideways) {
            EXPECT_GE(r.xMin(), -0.5f) << what;
            EXPECT_LE(r.xMin() + r.width, area.width + 0.5f) << what;
        }
        EXPECT_GE(r.yMin(), -0.5f) << what;
        EXPECT_LE(r.yMin() + r.height, area.height + 0.5f) << what;
    }
    Engine::SceneObject* canvasObject = nullptr;
    Engine::UI::Canvas* canvas = nullptr;
};

TEST_F(LandscapeLayoutTest, TheSignUpPopupKeepsEveryControlInsideTheWindow)
{
    const std::vector<std::string> controls = {
        "Box/Title",           "Box/Name/Input", "Box/Genders/Male", "Box/Genders/Female", "Box/Avatars/Avatar0",
        "Box/Avatars/Avatar5", "Box/AgeWheel",   "Box/AgeLeft",      "Box/AgeRight",       "Box/Confirm"};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.label);
        Engine::SceneObject* popup = Open(shape, "UI/Popups/FillUserProfilePopup");
        ASSERT_NE(popup, nullptr);
        Engine::SceneObject* box = popup->FindChild("Box");
        ASSERT_NE(box, nullptr);
        ExpectInside(box, "Box");
        for (const std::string& path : controls)
            ExpectInside(popup->FindChild(path), path);
        // At 9:16 it keeps the size it was laid out at.
        if (shape.width * 16 == shape.height * 9)
            EXPECT_FLOAT_EQ(box->transform().localScale().x, 1.0f);
        else
            EXPECT_LT(box->transform().localScale().x, 1.0f);
    }
}

TEST_F(LandscapeLayoutTest, TheGuidesDialogueAndItsSkipButtonStayInsideTheWindow)
{
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.label);
        Engine::SceneObject* popup = Open(shape, "UI/Popups/DialoguePopup");
        ASSERT_NE(popup, nullptr);
        ExpectInside(popup->FindChild("Box/Skip"), "Box/Skip");
        // The box's rim and the guide's side reach 20 units past a 9:19.5 screen's sides, as laid out.
        for (const char* path : {"Box", "CharacterHolder"})
            ExpectInside(popup->FindChild(path), path, shape.height != 2340);
        // On the bottom edge as laid out for a phone: the box 100 units above it.
        EXPECT_NEAR(OnCanvas(popup->FindChild("Box")).yMin(), 100.0f, 0.5f);
    }
}

TEST_F(LandscapeLayoutTest, TheInfoPanelRestsAboveThePaletteWholeInsideTheWindow)
{
    // The palette's camera keeps its height at every shape, so the palette takes the same share of the
    // screen's height at its bottom; upright the panel rests on it.
    float portraitShare = -1;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.label);
        Engine::SceneObject* screen = Open(shape, "UI/Screens/GameplayScreen");
        ASSERT_NE(screen, nullptr);
        auto* gameplay = screen->GetComponent<Game::UI::GameplayScreen>();
        ASSERT_NE(gameplay, nullptr);
        ASSERT_NE(gameplay->GameInfoUI(), nullptr);
        Engine::SceneObject* panel = &gameplay->GameInfoUI()->gameObject();
        gameplay->HideGameInfoUI(false);
        Step(1);
        const float height = canvas->rectTransform()->rect().height;
        EXPECT_LE(OnCanvas(panel).yMin() + OnCanvas(panel).height, 0.5f) << "hidden below the screen";
        gameplay->ShowGameInfoUI(false);
        Step(1);
        ExpectInside(panel, "GameInfo", false);
        for (const char* path : {"Face", "Info"})
            ExpectInside(panel->FindChild(path), path);
        const float share = OnCanvas(panel).yMin() / height;
        if (portraitShare < 0)
            portraitShare = share;
        EXPECT_NEAR(share, portraitShare, 1e-3f);
        EXPECT_GT(share, 0.1f);
    }
}

} // namespace

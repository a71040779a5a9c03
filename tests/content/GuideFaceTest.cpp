// The guide's face in the building screen's info panel is the guide's own picture: a packaged sprite
// with a drawn face (an outline with rounded corners, eyes on a screen), not a plain coloured square.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessTest.h"

namespace {

namespace fs = std::filesystem;

class GuideFaceTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::Resources::SetRoot((fs::path(SourceDir()) / "assets").string());
    }
};

TEST_F(GuideFaceTest, TheInfoPanelShowsTheGuidesDrawnFace)
{
    auto tmpl = Engine::Resources::LoadTemplate("UI/Screens/GameplayScreen");
    ASSERT_TRUE(tmpl);
    Engine::SceneObject* screen = Engine::Instantiate(tmpl, Engine::UI::RectTransform::CreateObject("Canvas"));
    ASSERT_NE(screen, nullptr);
    Engine::SceneObject* face = screen->FindChild("GameInfo/Face");
    ASSERT_NE(face, nullptr);
    auto* image = face->GetComponent<Engine::UI::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite(), nullptr) << "the face has no picture";
    const auto& texture = image->sprite()->texture();
    ASSERT_NE(texture, nullptr);
    // Shown in its own colours (the panel tints it only while paused).
    EXPECT_EQ(image->color(), Engine::Color::white());

    const int w = texture->width(), h = texture->height();
    ASSERT_GT(w, 32);
    ASSERT_GT(h, 32);
    // Rounded: the corners are see-through while the middle is not.
    EXPECT_LT(texture->GetPixel32(0, 0).a, 32);
    EXPECT_LT(texture->GetPixel32(w - 1, h - 1).a, 32);
    EXPECT_EQ(texture->GetPixel32(w / 2, h / 2).a, 255);
    // Drawn: a good many colours, among them light eyes and a dark screen on the face.
    std::set<std::uint32_t> colours;
    int light = 0, dark = 0;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            Engine::Color32 c = texture->GetPixel32(x, y);
            if (c.a < 250)
                continue;
            colours.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
            const int sum = c.r + c.g + c.b;
            light += sum > 700;
            dark += sum < 200;
        }
    EXPECT_GE(colours.size(), 4u);
    EXPECT_GT(light, 0);
    EXPECT_GT(dark, 0);
}

} // namespace

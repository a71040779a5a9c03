// Canvases drawn by the OpenGL backend offscreen, compared with checked-in PNGs (tests/golden/).
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/support/OffscreenTest.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

class OffscreenCanvasTest : public Testing::OffscreenTest
{
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        if (IsSkipped())
            return;
        Screen::SetResolution(320, 240);
        root = RectTransform::CreateObject("Canvas");
        canvas = root->AddComponent<Canvas>();
    }

    RectTransform* Box(const std::string& name, glm::vec2 center, glm::vec2 size, SceneObject* parent = nullptr)
    {
        SceneObject* o = RectTransform::CreateObject(name, parent ? parent : root);
        auto* rt = static_cast<RectTransform*>(&o->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        return rt;
    }

    Image* ColourBox(const std::string& name, glm::vec2 center, glm::vec2 size, const Color& c,
                     SceneObject* parent = nullptr)
    {
        auto* image = Box(name, center, size, parent)->gameObject().AddComponent<Image>();
        image->SetColor(c);
        return image;
    }

    // A 16 x 16 frame: a 4-pixel dark border around a light centre.
    static std::shared_ptr<Sprite> FrameSprite()
    {
        auto t = std::make_shared<Texture2D>(16, 16);
        t->SetFilterMode(FilterMode::Point);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                bool edge = x < 4 || y < 4 || x >= 12 || y >= 12;
                t->SetPixel32(x, y, edge ? Color32{40, 60, 120, 255} : Color32{230, 230, 210, 255});
            }
        auto s = Sprite::Create(t, Rect(0, 0, 16, 16));
        s->SetBorder(glm::vec4(4));
        return s;
    }

    SceneObject* root = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(OffscreenCanvasTest, ImageSlicedSpriteMaskedScrollViewAndTextInTwoSizes)
{
    UseDefaultFontFile();
    ColourBox("Background", {0, 0}, {320, 240}, Color(0.12f, 0.14f, 0.18f, 1));
    ColourBox("Plain", {-110, 80}, {60, 40}, Color(0.9f, 0.4f, 0.1f, 1));
    auto* sliced = ColourBox("Sliced", {20, 80}, {140, 50}, Color::white());
    sliced->SetSprite(FrameSprite());
    sliced->SetType(Image::Type::Sliced);
    // Half see-through through its canvas group.
    auto* faded = ColourBox("Faded", {125, 80}, {50, 50}, Color(0.3f, 0.9f, 0.3f, 1));
    faded->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);

    // A scroll view whose content reaches past the viewport's bottom and right edges.
    RectTransform* viewport = Box("Viewport", {-80, -50}, {120, 100});
    viewport->gameObject().AddComponent<Image>()->SetColor(Color(0.3f, 0.3f, 0.35f, 1));
    viewport->gameObject().AddComponent<RectMask2D>();
    RectTransform* content = Box("Content", {20, -30}, {160, 160}, &viewport->gameObject());
    for (int i = 0; i < 4; ++i)
        ColourBox("Item" + std::to_string(i), {-30.0f + 40.0f * static_cast<float>(i % 2), 50.0f - 45.0f * i}, {70, 35},
                  Color(0.2f + 0.2f * i, 0.5f, 0.9f - 0.2f * i, 1), &content->gameObject());
    auto* scroll = viewport->gameObject().AddComponent<ScrollRect>();
    scroll->SetViewport(viewport);
    scroll->SetContent(content);

    auto* small = Box("Small", {75, -20}, {150, 30})->gameObject().AddComponent<Text>();
    small->SetText("Voxel Islands 14");
    small->SetFontSize(14);
    auto* large = Box("Large", {75, -70}, {150, 50})->gameObject().AddComponent<Text>();
    large->SetText("Big 28");
    large->SetFontSize(28);
    large->SetColor(Color(1, 0.85f, 0.3f, 1));
    large->SetAlignment(TextAnchor::MiddleCenter);
    Step();

    auto picture = Read(nullptr, 320, 240);
    EXPECT_TRUE(Testing::MatchesGolden(*picture, "canvas_widgets"));
    // The mask cuts the content at the viewport's edges: left of the viewport is the background.
    Color32 outside = picture->GetPixel32(160 - 80 + 70, 120 - 50 - 60);
    EXPECT_EQ(outside, Color32::FromColor(Color(0.12f, 0.14f, 0.18f, 1)));
    // The sliced frame keeps its 4-pixel border at the rectangle's edge and stretches the centre.
    Color32 edge = picture->GetPixel32(160 + 20 - 70 + 1, 120 + 80), centre = picture->GetPixel32(160 + 20, 120 + 80);
    EXPECT_EQ(edge, (Color32{40, 60, 120, 255}));
    EXPECT_EQ(centre, (Color32{230, 230, 210, 255}));
    // The whole canvas is one batch per texture change, not one draw per widget.
    EXPECT_LE(RenderSystem::Get().backend()->drawCalls(), 8);
}

TEST_F(OffscreenCanvasTest, TextIsLaidOutWithTheFontFilesAdvances)
{
    auto* label = Box("Label", {0, 0}, {300, 40})->gameObject().AddComponent<Text>();
    label->SetText("iiii WWWW");
    label->SetFontSize(20);
    label->ForceMeshUpdate();
    // Boxes: every character has the same width.
    EXPECT_FLOAT_EQ(label->characters()[0].width, label->characters()[5].width);
    UseDefaultFontFile();
    label->SetFontSize(21);
    label->ForceMeshUpdate();
    EXPECT_LT(label->characters()[0].width * 2, label->characters()[5].width);
    EXPECT_TRUE(label->mainTexture());

    std::string error;
    EXPECT_FALSE(Font::Load("Missing", "/nonexistent/font.ttf", &error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
}

TEST_F(OffscreenCanvasTest, OverlapsKeepTheirOrderWhileAlikeGraphicsShareDraws)
{
    // Three rows, each of an opaque plain box, a sprite over its right half and a half-transparent
    // plain box over the sprite's right half; the rows do not touch one another.
    const auto frame = FrameSprite();
    for (int row = 0; row < 3; ++row) {
        const float y = -80.0f + 80.0f * static_cast<float>(row);
        ColourBox("Under", {-40, y}, {80, 40}, Color(1, 0, 0, 1));
        Box("Sprite", {0, y}, {80, 40})->gameObject().AddComponent<Image>()->SetSprite(frame);
        ColourBox("Over", {40, y}, {80, 40}, Color(0, 0, 1, 0.5f));
    }
    Step();
    // Plain opaque boxes, sprites, half-transparent boxes: one draw each for all three rows.
    EXPECT_EQ(RenderSystem::Get().backend()->drawCalls(), 3);
    auto picture = Read(nullptr, 320, 240);
    for (int row = 0; row < 3; ++row) {
        const int y = 120 - 80 + 80 * row;
        SCOPED_TRACE(row);
        EXPECT_EQ(picture->GetPixel32(160 - 70, y), (Color32{255, 0, 0, 255})); // the box alone
        Color32 sprite = picture->GetPixel32(160 - 10, y);                      // the sprite over the box
        EXPECT_EQ(sprite, (Color32{230, 230, 210, 255}));
        Color32 both = picture->GetPixel32(160 + 10, y); // the blue half over the sprite's centre
        EXPECT_NEAR(both.r, 115, 2);
        EXPECT_NEAR(both.b, 233, 2);
        Color32 blue = picture->GetPixel32(160 + 70, y); // the blue half over the black screen
        EXPECT_NEAR(blue.r, 0, 2);
        EXPECT_NEAR(blue.b, 128, 2);
    }
}

TEST_F(OffscreenCanvasTest, WorldSpaceAndCameraCanvasesAreDrawnByTheirCameras)
{
    auto target = std::make_shared<RenderTexture>(64, 64);
    SceneObject* camObject = SceneObject::Create("Camera");
    camObject->transform().SetPosition(glm::vec3(0, 0, -10));
    auto* cam = camObject->AddComponent<Camera>();
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor(Color::black());
    cam->SetTargetTexture(target);
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(1);
    // A world-space canvas: a 1 x 1 red square at the origin.
    canvas->renderMode = RenderMode::WorldSpace;
    ColourBox("Square", {0, 0}, {1, 1}, Color::red());
    // A canvas on the camera: a green bar along the bottom of its picture.
    SceneObject* second = RectTransform::CreateObject("CameraCanvas");
    auto* onCamera = second->AddComponent<Canvas>();
    onCamera->renderMode = RenderMode::ScreenSpaceCamera;
    onCamera->worldCamera = cam;
    ColourBox("Bar", {0, -28}, {64, 8}, Color::green(), second);
    Step();
    auto picture = Read(target, 64, 64);
    EXPECT_EQ(picture->GetPixel32(32, 32), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(picture->GetPixel32(5, 32), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(picture->GetPixel32(32, 3), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(picture->GetPixel32(32, 12), (Color32{0, 0, 0, 255}));
}

} // namespace

TEST_F(OffscreenCanvasTest, GraphicsOfNoAlphaAreNotDrawn)
{
    ColourBox("Box", {0, 0}, {100, 100}, Color(0.2f, 0.4f, 0.6f, 1));
    ColourBox("HitArea", {0, 0}, {320, 240}, Color(1, 1, 1, 0));
    auto* hidden = Box("Hidden", {0, 0}, {320, 240})->gameObject().AddComponent<Image>();
    hidden->SetSprite(FrameSprite());
    auto hiding = std::make_shared<Material>(Shader::Find("UI/Default"));
    hiding->SetColor(Color(1, 1, 1, 0));
    hidden->SetMaterial(hiding);
    Step();
    EXPECT_EQ(RenderSystem::Get().backend()->drawCalls(), 1);
    auto picture = Read(nullptr, 320, 240);
    EXPECT_EQ(picture->GetPixel32(160, 120), Color32::FromColor(Color(0.2f, 0.4f, 0.6f, 1)));
    EXPECT_EQ(picture->GetPixel32(10, 10), (Color32{0, 0, 0, 255}));
}

// A canvas whose graphics stay as they are is drawn again from what the last frame built; every kind
// of change since shows on the next frame.
TEST_F(OffscreenCanvasTest, ACanvasDrawnAgainShowsWhatChangedSinceTheLastFrame)
{
    const Color32 grey{51, 51, 51, 255};
    ColourBox("Background", {0, 0}, {320, 240}, Color(0.2f, 0.2f, 0.2f, 1));
    Image* moved = ColourBox("Moved", {-100, 60}, {40, 40}, Color::red());
    RectTransform* group = Box("Group", {-40, 60}, {40, 40});
    auto* fade = group->gameObject().AddComponent<CanvasGroup>();
    ColourBox("Faded", {0, 0}, {40, 40}, Color::white(), &group->gameObject());
    auto tint = std::make_shared<Material>(Shader::Find("UI/Default"));
    tint->SetColor(Color::green());
    ColourBox("Tinted", {20, 60}, {40, 40}, Color::white())->SetMaterial(tint);
    RectTransform* viewport = Box("Viewport", {100, 60}, {40, 40});
    viewport->gameObject().AddComponent<RectMask2D>();
    ColourBox("Clipped", {20, 0}, {80, 40}, Color::blue(), &viewport->gameObject());
    Image* low = ColourBox("Low", {-20, -60}, {40, 40}, Color::green());
    ColourBox("High", {0, -60}, {40, 40}, Color(1, 1, 0, 1));

    std::shared_ptr<Texture2D> picture;
    auto frame = [&] {
        Step();
        picture = Read(nullptr, 320, 240);
    };
    auto at = [&](int x, int y) { return picture->GetPixel32(160 + x, 120 + y); };
    frame();
    EXPECT_EQ(at(-100, 60), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(at(-40, 60), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(at(20, 60), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(at(110, 60), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(at(130, 60), grey); // past the mask
    EXPECT_EQ(at(-10, -60), (Color32{255, 255, 0, 255}));
    const auto first = picture->GetPixels32();
    const int draws = RenderSystem::Get().backend()->drawCalls();

    frame(); // nothing changed
    EXPECT_EQ(picture->GetPixels32(), first);
    EXPECT_EQ(RenderSystem::Get().backend()->drawCalls(), draws);

    moved->SetColor(Color::blue());
    frame();
    EXPECT_EQ(at(-100, 60), (Color32{0, 0, 255, 255}));

    static_cast<RectTransform*>(&moved->transform())->SetAnchoredPosition({-100, 0});
    frame();
    EXPECT_EQ(at(-100, 60), grey);
    EXPECT_EQ(at(-100, 0), (Color32{0, 0, 255, 255}));

    fade->SetAlpha(0.5f);
    frame();
    EXPECT_NEAR(at(-40, 60).r, 153, 2);

    tint->SetColor(Color::red());
    frame();
    EXPECT_EQ(at(20, 60), (Color32{255, 0, 0, 255}));

    viewport->SetSizeDelta({80, 40}); // the mask now reaches 140
    frame();
    EXPECT_EQ(at(130, 60), (Color32{0, 0, 255, 255}));

    moved->gameObject().SetActive(false);
    frame();
    EXPECT_EQ(at(-100, 0), grey);

    low->transform().SetAsLastSibling();
    frame();
    EXPECT_EQ(at(-10, -60), (Color32{0, 255, 0, 255}));

    // Back to the first picture's state, the moved box gone.
    moved->gameObject().SetActive(true);
    frame();
    EXPECT_EQ(at(-100, 0), (Color32{0, 0, 255, 255}));
}

namespace {

// A frame that would draw the picture of the last one drawn is left as it is; each kind of change is drawn.
TEST_F(OffscreenCanvasTest, AnUnchangedFrameIsNotDrawnAgainAndEachChangeIs)
{
    SceneObject* eye = SceneObject::Create("Camera");
    eye->transform().SetPosition(glm::vec3(0, 0, -3));
    auto* cam = eye->AddComponent<Camera>();
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor(Color(0, 0, 0, 1));
    SceneObject* cube = Primitives::Create(PrimitiveType::Cube);
    auto material = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    material->SetColor(Color(1, 0, 0, 1));
    cube->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    Image* box = ColourBox("box", glm::vec2(-120, 0), glm::vec2(40, 40), Color(0, 0, 1, 1));
    RenderSystem& system = RenderSystem::Get();
    auto pixel = [](int x, int y) { return Read(nullptr, 320, 240)->GetPixel32(x, y); };

    Step();
    int drawn = system.framesDrawn();
    EXPECT_EQ(pixel(160, 120), (Color32{255, 0, 0, 255}));
    Step(3);
    EXPECT_EQ(system.framesDrawn(), drawn);
    EXPECT_EQ(pixel(160, 120), (Color32{255, 0, 0, 255})); // the picture stays

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a material's colour", [&] { material->SetColor(Color(0, 1, 0, 1)); }},
        {"a renderer's placement", [&] { cube->transform().SetPosition(glm::vec3(0.1f, 0, 0)); }},
        {"an image's colour", [&] { box->SetColor(Color(1, 1, 0, 1)); }},
        {"an object switched off", [&] { cube->SetActive(false); }},
        {"the camera's background", [&] { cam->SetBackgroundColor(Color(0, 0, 1, 1)); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        Step();
        EXPECT_EQ(system.framesDrawn(), ++drawn) << what;
        Step();
        EXPECT_EQ(system.framesDrawn(), drawn) << what;
    }
    // The last picture: no cube on the blue background, the box yellow.
    EXPECT_EQ(pixel(160, 120), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(pixel(40, 120), (Color32{255, 255, 0, 255}));

    // A placement set again to what it was changes nothing, and what no camera sees moves unseen.
    eye->transform().SetPosition(eye->transform().position());
    box->transform().SetLocalPosition(box->transform().localPosition());
    SceneObject* behind = Primitives::Create(PrimitiveType::Cube);
    behind->transform().SetPosition(glm::vec3(0, 0, -10));
    Step();
    behind->transform().SetPosition(glm::vec3(0, 0, -9));
    Step();
    EXPECT_EQ(system.framesDrawn(), drawn);
    behind->transform().SetPosition(glm::vec3(0, 0, 0));
    Step();
    EXPECT_EQ(system.framesDrawn(), drawn + 1);
    EXPECT_NE(pixel(160, 120), (Color32{0, 0, 255, 255}));
}

} // namespace

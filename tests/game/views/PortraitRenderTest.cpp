// A model portrait drawn for real (OpenGL offscreen): its thumbnail and its view show the model.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "foundation/core/AssetsManager.h"
#include "foundation/core/AsyncResult.h"
#include "game/constructor/ui/WinPopupUIParameters.h"
#include "game/constructor/ui/WinRandomPopup.h"
#include "game/constructor/ui/WinStagePopup.h"
#include "game/views/ModelPortraitManager.h"
#include "game/views/ScreenshotUtils.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/blueprints/BlueprintsManager.h"
#include "player/model/JsonReader.h"
#include "tests/support/OffscreenTest.h"

namespace {

using Game::Views::ModelPortraitManager;

// Renders small voxel models through the real portrait code and judges the pixels that come back.
// The blueprint built here goes either straight to ModelPortraitManager or, inside win popup
// parameters, to a popup opened from its template; the picture is then read back from the render
// texture or decoded from the cached PNG, and Measure turns it into a drawn share and a corner
// count. A model that is missing gives too small a share, and one that is badly framed reaches the
// corners. The fixture supplies the screen size and the blueprints manager whose cache folder the
// thumbnail checks read.
std::shared_ptr<Game::GameData::BlueprintDefinition> Cube5()
{
    std::string voxels;
    // Gives 125 voxels, 75 of colour 0 (y = 0, 2, 4) and 50 of colour 1 (y = 1, 3). The separator
    // is empty only while the string is, so the JSON list has no leading comma.
    for (int y = 0; y < 5; ++y)
        for (int z = 0; z < 5; ++z)
            for (int x = 0; x < 5; ++x)
                voxels += std::string(voxels.empty() ? "" : ",") + "{\"position\": \"" + std::to_string(x) + "|" +
                          std::to_string(y) + "|" + std::to_string(z) + "\", \"color\": " + std::to_string(y % 2) + "}";
    return std::make_shared<Game::GameData::BlueprintDefinition>(Game::PlayerData::Json::parse(
        R"({"id": "cube5", "version": 4, "size": {"x": 5, "y": 5, "z": 5}, "palette": ["D04030", "30A0E0"],
            "voxels": [)" +
        voxels + "]}"));
}

// Shares of the picture's pixels that are drawn (not transparent), overall and in its four corners.
struct Coverage
{
    // From 0 to 1: drawn pixels divided by all pixels.
    double drawn = 0;
    // A count from 0 to 4, not a share.
    int cornersDrawn = 0;
};

// Any alpha above 0 counts as drawn, so half-transparent edge pixels are included. The picture
// must not be empty, since the share divides by width times height.
Coverage Measure(const Engine::Texture2D& picture)
{
    Coverage c;
    const int w = picture.width(), h = picture.height();
    int drawn = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (picture.GetPixel32(x, y).a > 0)
                ++drawn;
    c.drawn = double(drawn) / double(w * h);
    // The corners are sampled two pixels in from each edge: in a 512 square picture at 2 and 509.
    for (auto [x, y] : {std::pair{2, 2}, std::pair{w - 3, 2}, std::pair{2, h - 3}, std::pair{w - 3, h - 3}})
        if (picture.GetPixel32(x, y).a > 0)
            ++c.cornersDrawn;
    return c;
}

// Opens a win popup from its template, as the popup manager would.
template <typename Popup> Popup* OpenWinPopup(const char* name)
{
    auto popupTemplate = Corvane::Utils::Assets::AssetsManager::LoadTemplate(std::string("UI/Popups/") + name);
    // A template that fails to load, or a root without the component, falls through as null to the
    // single check below, so the caller has one result to assert on.
    Engine::SceneObject* root = popupTemplate ? Engine::Instantiate(*popupTemplate) : nullptr;
    auto* popup = root ? root->GetComponent<Popup>() : nullptr;
    if (!popup)
        return nullptr;
    auto win = std::make_shared<Game::GameData::WinPopupParameters>();
    // The blueprint has to be in the parameters before Init receives them.
    win->bpDef = Cube5();
    popup->Init(std::make_shared<Game::UI::WinPopupUIParameters>(win));
    return popup;
}

class PortraitRenderTest : public Engine::Testing::OffscreenTest
{
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it must be tested
        // here before anything is created.
        if (IsSkipped())
            return;
        // The 9:16 screen fixes the proportions of the screenshot test too: its 64-wide render
        // gets its height from this.
        Engine::Screen::SetResolution(1080, 1920);
        Engine::SceneObject::Create("Blueprints")->AddComponent<Game::Blueprints::BlueprintsManager>();
    }

    // Runs the whole life of one popup: open, draw, close. A failed ASSERT leaves only this
    // helper, so the caller still goes on to its next popup.
    template <typename Popup> void ExpectThePortraitOfTheModel(const char* name)
    {
        SCOPED_TRACE(name);
        auto* manager = Game::Blueprints::BlueprintsManager::Instance();
        const std::string thumb = manager->CacheFolderPath() + "/cube5.png";
        // A file left by an earlier run, or by the popup checked just before, would otherwise
        // satisfy the existence check below.
        std::filesystem::remove(thumb);
        // The challenge's board stands at the origin too, where the win popups' portrait stands: it must
        // not show in the portrait.
        Engine::SceneObject* board = Engine::Primitives::Create(Engine::PrimitiveType::Cube);
        // The slab spans y from -1.5 to -0.5 and 30 units to each side, so if the portrait's
        // camera drew it, it would spread far beyond the model and into the corners.
        board->transform().SetLocalScale({60, 1, 60});
        board->transform().SetPosition({0, -1, 0});
        auto* popup = OpenWinPopup<Popup>(name);
        ASSERT_NE(popup, nullptr);
        auto* image = popup->portrait.get();
        ASSERT_NE(image, nullptr) << "the popup has no raw image for the portrait";
        auto* portrait = popup->won.Preview();
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(portrait->BlueprintName(), "cube5");
        // Popup portraits use place 0, which the thumbnail portraits have to keep clear of.
        EXPECT_EQ(portrait->transform().position(), ModelPortraitManager::PlaceOf(0));
        ASSERT_NE(image->texture(), nullptr) << "the raw image shows white";
        EXPECT_EQ(image->texture(), popup->won.texture);

        // Held in a local because the texture is compared again after Close, when the portrait
        // itself is gone.
        auto target = popup->won.texture;
        StepSeconds(2.5f); // after the turn
        auto picture = Read(target, target->width(), target->height());
        ASSERT_TRUE(picture);
        Coverage c = Measure(*picture);
        EXPECT_GT(c.drawn, 0.03) << "the model is missing from the popup's portrait";
        EXPECT_EQ(c.cornersDrawn, 0);
        // Its thumbnail went into the cache at once.
        EXPECT_TRUE(std::filesystem::exists(thumb));

        popup->Close();
        EXPECT_EQ(popup->won.Preview(), nullptr);
        EXPECT_EQ(image->texture(), target) << "the last picture stays through the outro";
        // The helper runs twice in one test, so the board is removed before the next call makes
        // its own.
        Engine::Object::Destroy(board);
    }
};

TEST_F(PortraitRenderTest, TheThumbnailInTheCacheShowsTheModel)
{
    auto* manager = Game::Blueprints::BlueprintsManager::Instance();
    // No target texture is passed: this portrait is made only for its thumbnail.
    auto* portrait = ModelPortraitManager::Create(Cube5(), nullptr, 3);
    ASSERT_NE(portrait, nullptr);
    auto result = portrait->SaveThumb(0.0f, nullptr);
    // The save is asynchronous, so frames are stepped until it finishes, ten at most; a save that
    // hangs then fails the assertion instead of blocking the run.
    for (int i = 0; i < 10 && !result->IsDone(); ++i)
        Step();
    ASSERT_TRUE(result->IsDone());
    ASSERT_TRUE(result->Success()) << result->ErrorMessage();

    const std::string file = manager->CacheFolderPath() + "/cube5.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 1 x 1 size is only a placeholder; LoadImage replaces it with the size of the decoded
    // file.
    Engine::Texture2D decoded(1, 1);
    ASSERT_TRUE(decoded.LoadImage(bytes));
    ASSERT_EQ(decoded.width(), 512);
    ASSERT_EQ(decoded.height(), 512);
    Coverage c = Measure(decoded);
    // Of 262144 pixels, more than 13107 and fewer than 235930 must be drawn: a blank picture fails
    // the first bound, an opaque background the second.
    EXPECT_GT(c.drawn, 0.05) << "the model is missing from the thumbnail";
    EXPECT_LT(c.drawn, 0.9) << "the thumbnail is not a picture of a model on a clear background";
    EXPECT_EQ(c.cornersDrawn, 0);
    portrait->Remove();
}

TEST_F(PortraitRenderTest, TheScreenshotIsTheTopOfTheRenderTheRightWayUp)
{
    // Blue everywhere but a red band over the top fifth of the camera's view.
    Engine::SceneObject* camObject = Engine::SceneObject::Create("Shot");
    auto* camera = camObject->AddComponent<Engine::Camera>();
    // With the camera disabled, the picture has to come from the render that RTImage asks for.
    camera->SetEnabled(false);
    camera->SetOrthographic(true);
    // The size is half the view's height, so the view runs from y = -5 to 5. The band spans 3 to 6
    // and is cut at 5, leaving 2 of 10 units red.
    camera->SetOrthographicSize(5);
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Engine::Color(0, 0, 1, 1));
    Engine::SceneObject* band = Engine::Primitives::Create(Engine::PrimitiveType::Cube);
    // A copy, because colouring the shared default material would tint everything else that uses
    // it.
    auto red = std::make_shared<Engine::Material>(*Engine::Primitives::DefaultMaterial());
    red->SetColor(Engine::Color(1, 0, 0, 1));
    band->GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(red);
    band->transform().SetPosition({0, 4.5f, 5});
    band->transform().SetLocalScale({40, 3, 1});

    // A 64-wide render is 113 rows high here; the picture is its top 32 rows.
    auto picture = Game::Views::ScreenshotUtils::RTImage(camera, 64, 32);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->height(), 32);
    // Comparing channels instead of exact values lets shading darken the red without breaking the
    // test.
    auto isRed = [](Engine::Color32 c) { return c.r > c.b; };
    int redPixels = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            redPixels += isRed(picture->GetPixel32(x, y)) ? 1 : 0;
    // A fifth of 113 rows is about 22, so some 1408 of the 2048 pixels are red. The whole render
    // squeezed into 32 rows would give only about 410, and its middle or bottom none.
    EXPECT_GT(redPixels, 64 * 32 / 2) << "the picture is not the top of the render";
    // Rows count from the bottom, as everywhere in the engine: the band is at the top of the picture.
    EXPECT_TRUE(isRed(picture->GetPixel32(32, 31)));
    // Row 0 lies 31 rows below the top, past the band's 22 or so; an upside-down picture would
    // swap the two results.
    EXPECT_FALSE(isRed(picture->GetPixel32(32, 0)));
}

TEST_F(PortraitRenderTest, TheViewCameraDrawsTheModelIntoThePopupsTexture)
{
    auto target = std::make_shared<Engine::RenderTexture>(256, 256, 24);
    // Unlike the thumbnail test, this one hands over a target, and Show starts the drawing into
    // it.
    auto* portrait = ModelPortraitManager::Create(Cube5(), target, 1);
    ASSERT_NE(portrait, nullptr);
    portrait->Show();
    StepSeconds(2.5f); // after the turn
    auto picture = Read(target, 256, 256);
    ASSERT_TRUE(picture);
    Coverage c = Measure(*picture);
    EXPECT_GT(c.drawn, 0.03) << "the model is missing from the view";
    EXPECT_EQ(c.cornersDrawn, 0);
    portrait->Remove();
}

TEST_F(PortraitRenderTest, TheWinPopupsShowThePortraitOfTheModelWon)
{
    // Each name must be that of the template whose root carries the popup class given as the type
    // argument.
    ExpectThePortraitOfTheModel<Game::UI::WinStagePopup>("WinStagePopup");
    ExpectThePortraitOfTheModel<Game::UI::WinRandomPopup>("WinRandomPopup");
}

} // namespace

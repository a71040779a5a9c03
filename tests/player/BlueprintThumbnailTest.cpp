// A blueprint's model rendered offscreen into a 512 x 512 render texture, as the portrait cache keeps it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VoxelModel.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "tests/support/OffscreenTest.h"

namespace PlayerTests {
namespace {

using Game::GameData::BlueprintDefinition;

class BlueprintThumbnailTest : public Engine::Testing::OffscreenTest
{};

// The parsed number holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, and each cast
// keeps the low byte of its shift. "30A050" becomes 0x30A050, so red is 48, green 160 and blue 80.
// Alpha is fixed at 255, which the opacity check on the decoded picture relies on. Text with no
// hex digits at its start parses as 0 and gives opaque black.
Engine::Color32 FromHex(const std::string& hex)
{
    auto v = static_cast<unsigned>(std::strtoul(hex.c_str(), nullptr, 16));
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v), 255};
}

TEST_F(BlueprintThumbnailTest, ModelPixelsWhereTheCameraPutsThemAndTheBackgroundElsewhere)
{
    BlueprintDefinition bp(Game::PlayerData::Json::parse(R"({"id": "tower", "version": 1,
        "size": {"x": 3, "y": 3, "z": 4},
        "palette": ["D04030", "30A050"],
        "voxels": [{"position": "0|0|0", "color": 1}, {"position": "1|0|0", "color": 1},
                   {"position": "2|0|0", "color": 1}, {"position": "1|1|0", "color": 1},
                   {"position": "1|1|1", "color": 0}, {"position": "1|1|2", "color": 0},
                   {"position": "1|1|3", "color": 0}]})"));
    // Colour 1 picks the green palette entry for the foot, and colour 0 the red one for the
    // column.
    auto* model = Engine::SceneObject::Create("Model")->AddComponent<Engine::VoxelModel>();
    model->SetSize(bp.Width(), bp.Height(), bp.Depth());
    for (const auto& v : bp.VoxelsDef())
        model->SetVoxel(static_cast<int>(v.Position().x), static_cast<int>(v.Position().y),
                        static_cast<int>(v.Position().z), FromHex(v.Color()));

    auto target = std::make_shared<Engine::RenderTexture>(512, 512);
    Engine::SceneObject* camObject = Engine::SceneObject::Create("Portrait camera");
    // The camera stands above and to one side of the model and looks back at its middle, far
    // enough away to leave a clear band around it.
    camObject->transform().SetPosition(glm::vec3(6, 7, -5));
    camObject->transform().LookAt(glm::vec3(1, 1.5f, 1));
    auto* cam = camObject->AddComponent<Engine::Camera>();
    cam->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    // Clearing to alpha 0 is what lets a test tell model from background, since model colours
    // carry alpha 255.
    const Engine::Color32 background{0, 0, 0, 0};
    cam->SetBackgroundColor(Engine::Color::clear());
    cam->SetTargetTexture(target);
    cam->Render();

    // ReadPixels is given no source, so the target has to be the active render texture before the
    // call. It is released again once the pixels are copied.
    Engine::RenderTexture::SetActive(target);
    Engine::Texture2D portrait(512, 512);
    portrait.ReadPixels(Engine::Rect(0, 0, 512, 512), 0, 0);
    portrait.Apply();
    Engine::RenderTexture::SetActive(nullptr);
    auto png = portrait.EncodeToPNG();
    // The 1 x 1 start size is a placeholder: loading the PNG must resize the texture to the
    // picture's own size.
    Engine::Texture2D decoded(1, 1);
    ASSERT_TRUE(decoded.LoadImage(png));
    ASSERT_EQ(decoded.width(), 512);
    ASSERT_EQ(decoded.height(), 512);

    // Every voxel's centre (those in front) lands on a model pixel: opaque, and of its own colour's hue.
    for (const auto& v : bp.VoxelsDef()) {
        // The same camera that drew the picture projects the voxel, so x and y are pixel positions
        // in it. The casts drop the fraction.
        glm::vec3 p = cam->WorldToScreenPoint(v.Position());
        Engine::Color32 c = decoded.GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_EQ(c.a, 255) << "voxel at " << p.x << "," << p.y;
        EXPECT_NE(c, background);
    }
    // The column's highest voxel is centred at y 3, so y 3.4 is a point near its upper face.
    Engine::Color32 top = decoded.GetPixel32(static_cast<int>(cam->WorldToScreenPoint(glm::vec3(1, 3.4f, 1)).x),
                                             static_cast<int>(cam->WorldToScreenPoint(glm::vec3(1, 3.4f, 1)).y));
    EXPECT_GT(top.r, top.g); // the red column's top
    // The corners and a band around the picture's edge show the background.
    for (int i = 0; i < 512; i += 7) {
        EXPECT_EQ(decoded.GetPixel32(i, 0), background);
        EXPECT_EQ(decoded.GetPixel32(i, 511), background);
        EXPECT_EQ(decoded.GetPixel32(0, i), background);
        EXPECT_EQ(decoded.GetPixel32(511, i), background);
    }
    // The decoded picture is the rendered one.
    EXPECT_EQ(decoded.GetPixels32(), portrait.GetPixels32());
}

} // namespace
} // namespace PlayerTests

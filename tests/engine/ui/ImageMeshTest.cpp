#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

class ImageMeshTest : public Testing::HeadlessTest
{
protected:
    Image* MakeImage(glm::vec2 size, Image::Type type, const glm::vec4& border = glm::vec4(0))
    {
        SceneObject* o = RectTransform::CreateObject("Image");
        static_cast<RectTransform&>(o->transform()).SetSizeDelta(size);
        auto* image = o->AddComponent<Image>();
        // A 16 x 16 sprite in the upper right quarter of a 32 x 32 texture.
        auto sprite = Sprite::Create(std::make_shared<Texture2D>(32, 32), Rect(16, 16, 16, 16));
        sprite->SetBorder(border);
        image->SetSprite(sprite);
        image->SetType(type);
        return image;
    }
};

TEST_F(ImageMeshTest, SlicedKeepsTheBordersAndTiledRepeatsTheSprite)
{
    // Sliced: nine quads; the left column is 4 units wide whatever the width.
    const auto& sliced = MakeImage({100, 40}, Image::Type::Sliced, glm::vec4(4))->mesh();
    ASSERT_EQ(sliced.currentVertCount(), 9 * 4);
    const UIVertex& corner = sliced.vertices()[2]; // top right of the lower-left quad
    EXPECT_FLOAT_EQ(corner.position.x, -50 + 4);
    EXPECT_FLOAT_EQ(corner.position.y, -20 + 4);
    EXPECT_FLOAT_EQ(corner.uv0.x, 0.5f + 4.0f / 32);
    // Borders larger than a small rectangle shrink in proportion.
    const auto& small = MakeImage({6, 40}, Image::Type::Sliced, glm::vec4(4))->mesh();
    EXPECT_FLOAT_EQ(small.vertices()[2].position.x, -3 + 3);

    // Tiled: 40 x 20 over a 16-unit sprite is 3 x 2 tiles, the last ones cut with their uv.
    const auto& tiled = MakeImage({40, 20}, Image::Type::Tiled)->mesh();
    ASSERT_EQ(tiled.currentVertCount(), 6 * 4);
    const UIVertex& last = tiled.vertices()[tiled.currentVertCount() - 2]; // top right of the last tile
    EXPECT_FLOAT_EQ(last.position.x, 20);
    EXPECT_FLOAT_EQ(last.position.y, 10);
    EXPECT_FLOAT_EQ(last.uv0.x, 0.5f + 0.5f * 8.0f / 16);
    EXPECT_FLOAT_EQ(last.uv0.y, 0.5f + 0.5f * 4.0f / 16);
}

} // namespace

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;

namespace {

class TextureTest : public Testing::HeadlessTest
{};

std::shared_ptr<Texture2D> Pattern(int w, int h)
{
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel32(x, y,
                          Color32{static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(y * 91),
                                  static_cast<std::uint8_t>((x ^ y) * 13), static_cast<std::uint8_t>(255 - x * y)});
    return t;
}

TEST_F(TextureTest, PngWrittenAndReadBackHasTheSamePixelsAndRowOrder)
{
    auto t = Pattern(7, 5);
    auto png = t->EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P'); // "\x89PNG"
    EXPECT_EQ(png[2], 'N');

    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    ASSERT_EQ(back.width(), 7);
    ASSERT_EQ(back.height(), 5);
    EXPECT_EQ(back.GetPixels32(), t->GetPixels32());
    EXPECT_EQ(back.GetPixel32(6, 4), t->GetPixel32(6, 4)); // the top row stays on top

    // Through a file, as the blueprint cache stores thumbnails.
    std::string file = dataPath() + "/thumb.png";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    auto loaded = Texture2D::LoadPNGFile(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetPixels32(), t->GetPixels32());
}

TEST_F(TextureTest, BytesThatAreNoPngLeaveTheTextureAsItWas)
{
    auto t = Pattern(3, 3);
    auto before = t->GetPixels32();
    auto png = Pattern(4, 4)->EncodeToPNG();
    std::vector<std::vector<std::uint8_t>> bad = {
        {}, {1, 2, 3}, std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))};
    png[20] ^= 0xFF; // broken header
    bad.push_back(png);
    for (auto& bytes : bad) {
        EXPECT_FALSE(t->LoadImage(bytes));
        EXPECT_EQ(t->width(), 3);
        EXPECT_EQ(t->GetPixels32(), before);
    }
    EXPECT_FALSE(Texture2D::LoadPNGFile(dataPath() + "/missing.png"));
    EXPECT_TRUE(log().Contains(LogType::Error, "missing.png"));
}

TEST_F(TextureTest, PixelAccessClampsReadsAndIgnoresWritesOutside)
{
    Texture2D t(2, 2);
    t.SetPixel(0, 0, Color::red());
    t.SetPixel(5, 5, Color::blue());
    t.SetPixel(-1, 0, Color::blue());
    EXPECT_EQ(t.GetPixel32(-3, -3), Color32::FromColor(Color::red()));
    EXPECT_EQ(t.GetPixel32(1, 1), (Color32{0, 0, 0, 0}));
    EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(3)));
    EXPECT_TRUE(log().Contains(LogType::Error, "3 pixels"));
    EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
    EXPECT_THROW(Texture2D(4, Texture2D::MaxSize + 1), std::invalid_argument);
}

TEST_F(TextureTest, ReadPixelsCopiesFromTheActiveRenderTexture)
{
    auto rt = std::make_shared<RenderTexture>(4, 6, 24);
    rt->Clear(Color::green());
    rt->pixels()[5 * 4 + 3] = Color32{1, 2, 3, 4}; // top right
    RenderTexture::SetActive(rt);
    Texture2D t(2, 2);
    t.ReadPixels(Rect(2, 4, 2, 2), 0, 0);
    EXPECT_EQ(t.GetPixel32(1, 1), (Color32{1, 2, 3, 4}));
    EXPECT_EQ(t.GetPixel32(0, 0), Color32::FromColor(Color::green()));
    RenderTexture::SetActive(nullptr);
    Application::ResetWorld();
    EXPECT_FALSE(RenderTexture::active());
}

TEST_F(TextureTest, TexturesAndSpritesLoadThroughResources)
{
    RenderAssets::RegisterLoaders();
    auto t = Pattern(8, 4);
    RenderAssets::AddTexture("Textures/pattern", t);
    EXPECT_EQ(Resources::Load<Texture2D>("Textures/pattern.png"), t);
    auto sprite = Resources::Load<Sprite>("Textures/pattern");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture(), t);
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 8, 4));
    EXPECT_EQ(sprite->pivot(), glm::vec2(4, 2));
    EXPECT_FALSE(Resources::Load<Texture2D>("Textures/none"));
}

TEST_F(TextureTest, SpriteRegionsAreClippedToTheTexture)
{
    auto s = Sprite::Create(Pattern(10, 10), Rect(6, 6, 10, 10), glm::vec2(0, 0), 5);
    EXPECT_EQ(s->rect(), Rect(6, 6, 4, 4));
    Bounds b = s->bounds();
    EXPECT_EQ(b.size(), glm::vec3(0.8f, 0.8f, 0));
    EXPECT_EQ(b.center, glm::vec3(0.4f, 0.4f, 0));
    EXPECT_FALSE(Sprite::Create(nullptr, Rect(0, 0, 1, 1)));
}

} // namespace

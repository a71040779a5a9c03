/*
 * Checks textures and sprites without a screen: PNG writing and reading, pixel access, change
 * tracking, copies from a render texture, and loading by path. Most tests fill a small texture
 * with a computed pattern, send it through bytes or a file, and compare every pixel. A texture
 * made from a file reads its size at once but its pixels only when they are first needed, so bad
 * image data shows up at that first use and not at loading. Bytes handed straight to LoadImage are
 * instead judged at once, and the texture stays as it was if they are refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <tuple>
#include <utility>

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

// Makes each pixel of a small texture differ from the others, so that swapped rows, columns or
// channels show up in a comparison. The casts wrap at 256: in row 4, green is 4 * 91 = 364, stored
// as 108.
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
    // A PNG starts with a signature of 8 bytes, so anything useful is longer.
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
        // The inner block closes the stream, so the whole file is on disk before it is read back.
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
    // The half-length copy is taken before the header is altered below, so it fails only for being
    // cut short.
    std::vector<std::vector<std::uint8_t>> bad = {
        {}, {1, 2, 3}, std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))};
    // Byte 20 is the highest byte of the height, after the 8-byte signature, the chunk's length
    // and type, and the width. The flip makes the height absurd and also breaks the header's
    // checksum.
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

// The stream closes on return, so the file is complete when the caller gets its path back.
std::string WriteFile(const std::string& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

TEST_F(TextureTest, FileTexturesKnowTheirSizeAndDecodeOnFirstUse)
{
    const auto pattern = Pattern(7, 5);
    const std::string file = WriteFile(dataPath() + "/pattern.png", pattern->EncodeToPNG());
    // Each use that needs the pixels decodes them, and sees the file's pixels.
    const std::vector<std::pair<const char*, std::function<void(Texture2D&)>>> uses = {
        {"GetPixels32", [&](Texture2D& t) { EXPECT_EQ(t.GetPixels32(), pattern->GetPixels32()); }},
        {"GetPixels", [&](Texture2D& t) { EXPECT_EQ(t.GetPixels(), pattern->GetPixels()); }},
        {"GetPixel32", [&](Texture2D& t) { EXPECT_EQ(t.GetPixel32(6, 4), pattern->GetPixel32(6, 4)); }},
        {"EncodeToPNG",
         [&](Texture2D& t) {
             Texture2D back(1, 1);
             ASSERT_TRUE(back.LoadImage(t.EncodeToPNG()));
             EXPECT_EQ(back.GetPixels32(), pattern->GetPixels32());
         }},
        {"SetPixel32",
         [&](Texture2D& t) {
             // Writing a single pixel has to decode first, or the rest of the file's picture would
             // be lost; the neighbour at (1, 0) shows that it is still there. The two uses below
             // check the same for a block and for copied pixels.
             t.SetPixel32(0, 0, Color32{1, 2, 3, 4});
             EXPECT_EQ(t.GetPixel32(1, 0), pattern->GetPixel32(1, 0));
         }},
        {"SetPixels32 block",
         [&](Texture2D& t) {
             ASSERT_TRUE(t.SetPixels32(0, 0, 1, 1, {Color32{1, 2, 3, 4}}));
             EXPECT_EQ(t.GetPixel32(6, 4), pattern->GetPixel32(6, 4));
         }},
        {"ReadPixels",
         [&](Texture2D& t) {
             t.ReadPixels(Rect(0, 0, 1, 1), 0, 0);
             EXPECT_EQ(t.GetPixel32(6, 4), pattern->GetPixel32(6, 4));
         }},
    };
    for (const auto& [name, use] : uses) {
        SCOPED_TRACE(name);
        // A fresh texture for each use, since the first one decodes for good.
        auto t = Texture2D::LoadPNGFile(file);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->width(), 7);
        EXPECT_EQ(t->height(), 5);
        // Clipping the sprite from 100 x 100 to 7 x 5 needs only the size, so the texture is still
        // not decoded afterwards.
        auto sprite = Sprite::Create(t, Rect(0, 0, 100, 100));
        EXPECT_EQ(sprite->rect(), Rect(0, 0, 7, 5));
        EXPECT_FALSE(t->decoded());
        use(*t);
        EXPECT_TRUE(t->decoded());
        EXPECT_FALSE(t->decodeFailed());
    }

    // Replacing all pixels needs no decoding.
    auto replaced = Texture2D::LoadPNGFile(file);
    // All 7 * 5 = 35 pixels are given, so nothing of the file's picture is left to keep.
    ASSERT_TRUE(replaced->SetPixels32(std::vector<Color32>(35, Color32{9, 9, 9, 9})));
    EXPECT_EQ(replaced->GetPixel32(3, 3), (Color32{9, 9, 9, 9}));
    auto resized = Texture2D::LoadPNGFile(file);
    ASSERT_TRUE(resized->Reinitialize(2, 2));
    EXPECT_EQ(resized->GetPixels32(), std::vector<Color32>(4, Color32{0, 0, 0, 0}));
    EXPECT_EQ(log().Count(LogType::Error), 0) << Testing::Dump(log());
}

TEST_F(TextureTest, AFileWhosePixelsCannotBeDecodedReadsWhiteAndSaysSoOnce)
{
    const auto png = Pattern(6, 4)->EncodeToPNG();
    const auto data = std::search(png.begin(), png.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(data, png.end());
    // The data starts 4 bytes after the chunk's type begins, so this is its third byte. The header
    // before it is whole, which is why both files below still load and know their size.
    const auto at = static_cast<std::size_t>(data - png.begin()) + 6;
    auto corrupt = png;
    corrupt[at] ^= 0x5A; // the chunk's checksum no longer matches
    const std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(at));
    for (const auto& [name, bytes] : {std::pair{"corrupt", corrupt}, std::pair{"truncated", truncated}}) {
        SCOPED_TRACE(name);
        // The count of errors is checked for each file on its own.
        log().Clear();
        const std::string file = WriteFile(dataPath() + "/" + name + ".png", bytes);
        auto t = Texture2D::LoadPNGFile(file);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->width(), 6);
        // No error yet, as only the header has been read.
        EXPECT_EQ(log().Count(LogType::Error), 0);
        // 6 * 4 = 24 white pixels stand in for the picture.
        EXPECT_EQ(t->GetPixels32(), std::vector<Color32>(24, Color32{255, 255, 255, 255}));
        EXPECT_TRUE(t->decodeFailed());
        EXPECT_FALSE(t->EncodeToPNG().empty());
        // One more use after the failed decoding; the count below stays at 1, so the decoding is
        // not reported again.
        t->GetPixel32(0, 0);
        EXPECT_EQ(log().Count(LogType::Error), 1) << Testing::Dump(log());
        EXPECT_TRUE(log().Contains(LogType::Error, file));
        // New pixels mend it.
        ASSERT_TRUE(t->LoadImage(png));
        EXPECT_FALSE(t->decodeFailed());
    }
}

TEST_F(TextureTest, PixelAccessClampsReadsAndIgnoresWritesOutside)
{
    Texture2D t(2, 2);
    t.SetPixel(0, 0, Color::red());
    t.SetPixel(5, 5, Color::blue());
    // Were writes clamped as reads are, this would turn (0, 0) blue, and the write before it (1,
    // 1).
    t.SetPixel(-1, 0, Color::blue());
    EXPECT_EQ(t.GetPixel32(-3, -3), Color32::FromColor(Color::red()));
    EXPECT_EQ(t.GetPixel32(1, 1), (Color32{0, 0, 0, 0}));
    // A 2 x 2 texture takes exactly 4 pixels; 3 are refused and logged.
    EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(3)));
    EXPECT_TRUE(log().Contains(LogType::Error, "3 pixels"));
    EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
    EXPECT_THROW(Texture2D(4, Texture2D::MaxSize + 1), std::invalid_argument);
}

TEST_F(TextureTest, TheBlocksChangedSinceAVersionAreKnownOnlyWhenBlocksAloneChanged)
{
    Texture2D t(16, 16, TextureFormat::RGBA32, false);
    const std::uint64_t start = t.version();
    Texture2D::Block area;
    // False can mean that nothing changed or that the change is not known as blocks; comparing
    // versions tells the two apart.
    EXPECT_FALSE(t.ChangedSince(start, area)) << "nothing changed";
    ASSERT_TRUE(t.SetPixels32(2, 3, 4, 2, std::vector<Color32>(8)));
    ASSERT_TRUE(t.SetPixels32(10, 1, 1, 5, std::vector<Color32>(5)));
    ASSERT_TRUE(t.ChangedSince(start, area));
    // The result is the box around both blocks: x from 2 to 10 is 9 wide, and y from 1 to 5 is 5
    // high.
    EXPECT_EQ(std::make_tuple(area.x, area.y, area.width, area.height), std::make_tuple(2, 1, 9, 5));
    // Each block raises the version by one, so start + 1 is the state after the first block, and
    // only the second is reported.
    ASSERT_TRUE(t.ChangedSince(start + 1, area));
    EXPECT_EQ(std::make_tuple(area.x, area.y, area.width, area.height), std::make_tuple(10, 1, 1, 5));
    // 15 + 2 = 17 goes past the edge at 16.
    EXPECT_FALSE(t.SetPixels32(15, 15, 2, 2, std::vector<Color32>(4))) << "a block outside is refused";
    EXPECT_TRUE(t.ChangedSince(start, area)) << "and changes nothing";

    // Any other change since the version: not known as blocks.
    struct Row
    {
        const char* what;
        std::function<void(Texture2D&)> change;
    };
    const Row rows[] = {
        {"all pixels", [](Texture2D& x) { x.SetPixels32(std::vector<Color32>(256)); }},
        {"one pixel",
         [](Texture2D& x) {
             x.SetPixel32(1, 1, Color32{1, 2, 3, 4});
         }},
        {"the filter", [](Texture2D& x) { x.SetFilterMode(FilterMode::Point); }},
        {"the size", [](Texture2D& x) { x.Reinitialize(8, 8); }},
        {"applied", [](Texture2D& x) { x.Apply(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Texture2D u(16, 16, TextureFormat::RGBA32, false);
        const std::uint64_t before = u.version();
        // The other change is set between two blocks, so a version from before it cannot be
        // answered with blocks, while the one just before the last block can.
        u.SetPixels32(0, 0, 1, 1, std::vector<Color32>(1));
        row.change(u);
        u.SetPixels32(0, 0, 1, 1, std::vector<Color32>(1));
        EXPECT_FALSE(u.ChangedSince(before, area));
        EXPECT_TRUE(u.ChangedSince(u.version() - 1, area)) << "the block after it is known";
    }

    // Only the last blocks are kept.
    Texture2D many(64, 64, TextureFormat::RGBA32, false);
    const std::uint64_t first = many.version();
    for (int i = 0; i < 64; ++i)
        many.SetPixels32(i, 0, 1, 1, std::vector<Color32>(1));
    // The list no longer reaches back over all 64 blocks. The last 8 are still there, x = 56 to
    // 63.
    EXPECT_FALSE(many.ChangedSince(first, area));
    ASSERT_TRUE(many.ChangedSince(many.version() - 8, area));
    EXPECT_EQ(std::make_tuple(area.x, area.width), std::make_tuple(56, 8));
}

TEST_F(TextureTest, ReadPixelsCopiesFromTheActiveRenderTexture)
{
    auto rt = std::make_shared<RenderTexture>(4, 6, 24);
    rt->Clear(Color::green());
    // Pixels are stored row by row from the bottom, so the index is y * width + x, here for (3,
    // 5).
    rt->pixels()[5 * 4 + 3] = Color32{1, 2, 3, 4}; // top right
    RenderTexture::SetActive(rt);
    Texture2D t(2, 2);
    // The source square covers x 2 to 3 and y 4 to 5, so the marked pixel at (3, 5) lands on (1,
    // 1).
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
    // The same path asked for as a sprite gives one that covers the whole texture, with its pivot
    // in the middle.
    auto sprite = Resources::Load<Sprite>("Textures/pattern");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture(), t);
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 8, 4));
    EXPECT_EQ(sprite->pivot(), glm::vec2(4, 2));
    EXPECT_FALSE(Resources::Load<Texture2D>("Textures/none"));
}

TEST_F(TextureTest, SpriteRegionsAreClippedToTheTexture)
{
    // The region would reach to 16 but the texture ends at 10, so 4 x 4 pixels are left. At 5
    // pixels per unit that is 0.8 units, and a pivot in the corner puts the centre at 0.4.
    auto s = Sprite::Create(Pattern(10, 10), Rect(6, 6, 10, 10), glm::vec2(0, 0), 5);
    EXPECT_EQ(s->rect(), Rect(6, 6, 4, 4));
    Bounds b = s->bounds();
    EXPECT_EQ(b.size(), glm::vec3(0.8f, 0.8f, 0));
    EXPECT_EQ(b.center, glm::vec3(0.4f, 0.4f, 0));
    // Without a texture there is no sprite, and the result is null.
    EXPECT_FALSE(Sprite::Create(nullptr, Rect(0, 0, 1, 1)));
}

} // namespace

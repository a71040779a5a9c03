/*
 * Loads fonts by resource path from a folder filled by the test with a real font, a text file
 * posing as one, and nothing at all for a third name. The real font must give usable metrics and
 * glyphs, and the other two must give an empty pointer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/Font.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class FontFileTest : public Testing::HeadlessTest
{};

TEST_F(FontFileTest, FontsLoadFromFontFilesUnderTheResourceRoot)
{
    RenderAssets::RegisterLoaders();
    fs::create_directories(fs::path(dataPath()) / "Fonts");
    fs::copy_file(GlyphAtlas::DefaultFontPath, fs::path(dataPath()) / "Fonts" / "Latin.ttf");
    std::ofstream(fs::path(dataPath()) / "Fonts" / "Broken.ttf") << "not a font";
    // Load paths are relative to this root and leave out the extension, so "Fonts/Latin" finds
    // Latin.ttf.
    Resources::SetRoot(dataPath());

    auto font = Resources::Load<UI::Font>("Fonts/Latin");
    ASSERT_TRUE(font);
    ASSERT_TRUE(font->glyphs());
    EXPECT_EQ(font->name(), "Latin");
    // Real advances: a narrow and a wide letter differ; boxes would not.
    EXPECT_LT(font->Advance(U'i', 20, false, false) * 2, font->Advance(U'W', 20, false, false));
    UI::Glyph g;
    EXPECT_TRUE(font->glyphs()->GetGlyph(U'A', 16, false, false, g));
    EXPECT_GT(g.size.y, 8);
    // Compares pointers: a second load returns the same object while the first is still held.
    EXPECT_EQ(Resources::Load<UI::Font>("Fonts/Latin"), font); // shared while held

    EXPECT_FALSE(Resources::Load<UI::Font>("Fonts/Broken"));
    EXPECT_TRUE(log().Contains("Broken.ttf cannot be read as a font")) << Testing::Dump(log());
    EXPECT_FALSE(Resources::Load<UI::Font>("Fonts/Missing"));
}

} // namespace

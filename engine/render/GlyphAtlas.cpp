/*
 * Turns a font file into glyph images packed into one 1024 x 1024 texture. A request looks in a
 * cache keyed by code point, size and style; on a miss FreeType loads, shears, thickens and
 * renders the outline, and its coverage is copied to the next free place in the atlas. Places are
 * given out left to right in rows. When no row is left, texture, cache and pen start again
 * together, and the UI meshes are marked dirty because their texture coordinates no longer hold.
 */
#include "engine/render/GlyphAtlas.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "engine/log/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace Engine {

namespace {

FT_Library Library()
{
    // The lambda runs once, on the first call. A failed start is kept as null, so later calls do
    // not try again and Open reports it each time.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            l = nullptr;
        return l;
    }();
    return library;
}

class FreeTypeGlyphs : public UI::GlyphSource
{
public:
    static constexpr int AtlasSize = 1024;

    // Takes over the face: the destructor releases it, so the caller must not. The metrics are
    // font units divided by the em, which makes them shares of the pixel size.
    explicit FreeTypeGlyphs(FT_Face face) : face_(face)
    {
        atlas_ = std::make_shared<Texture2D>(AtlasSize, AtlasSize, TextureFormat::RGBA32, false);
        atlas_->SetName("Glyph atlas");
        ResetAtlas();
        const float em = static_cast<float>(face_->units_per_EM > 0 ? face_->units_per_EM : 1000);
        // FreeType counts the descender as negative below the baseline: -500 in an em of 2000
        // becomes 0.25.
        descent_ = -static_cast<float>(face_->descender) / em;
        lineHeight_ = static_cast<float>(face_->height) / em;
        if (!(lineHeight_ > 0))
            lineHeight_ = 1.2f;
    }
    ~FreeTypeGlyphs() override { FT_Done_Face(face_); }

    bool GetGlyph(char32_t codepoint, int pixelSize, bool bold, bool italic, UI::Glyph& out) override
    {
        Key key{codepoint, pixelSize, (bold ? 1 : 0) | (italic ? 2 : 0)};
        if (auto it = cache_.find(key); it != cache_.end()) {
            out = it->second.glyph;
            return it->second.found;
        }
        Entry e;
        e.found = Rasterise(codepoint, pixelSize, bold, italic, e.glyph);
        // Failures are stored too, so a character the font lacks is looked up only once per key.
        // The entry goes in after Rasterise, which may empty the cache on its way.
        cache_[key] = e;
        out = e.glyph;
        return e.found;
    }
    const std::shared_ptr<Texture2D>& atlas() const override { return atlas_; }
    // The middle of the opaque 3 x 3 block made by ResetAtlas, so filtering between neighbouring
    // texels still reads full white.
    glm::vec2 whiteUV() const override { return glm::vec2(1.5f / AtlasSize); }
    float descent() const override { return descent_; }
    float lineHeight() const override { return lineHeight_; }

private:
    using Key = std::tuple<char32_t, int, int>;
    struct Entry
    {
        bool found = false;
        UI::Glyph glyph;
    };

    void ResetAtlas()
    {
        std::vector<Color32> clear(static_cast<std::size_t>(AtlasSize) * AtlasSize, Color32{255, 255, 255, 0});
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                clear[static_cast<std::size_t>(y * AtlasSize + x)].a = 255;
        atlas_->SetPixels32(clear);
        cache_.clear();
        // The pen starts one texel to the right of the white block. A row height of 4 puts the
        // next row at y = 5, clear of the block even if the first glyphs are lower than it.
        penX_ = 4;
        penY_ = 0;
        rowHeight_ = 4;
    }

    bool Rasterise(char32_t codepoint, int pixelSize, bool bold, bool italic, UI::Glyph& out)
    {
        FT_UInt index = FT_Get_Char_Index(face_, codepoint);
        // Index 0 is the font's picture for a missing character; returning false lets the caller
        // know instead of drawing it.
        if (index == 0 && codepoint != 0)
            return false;
        if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0)
            return false;
        // Numbers in 16.16 fixed point: 0x10000 is 1 and 0x3800 is about 0.22, the shift to the
        // right per unit of height. The transform stays on the face, so it is set for upright
        // glyphs as well, or they would lean after an italic one.
        FT_Matrix shear{0x10000, italic ? 0x3800 : 0, 0, 0x10000};
        FT_Set_Transform(face_, &shear, nullptr);
        if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
            return false;
        FT_GlyphSlot slot = face_->glyph;
        float extra = 0;
        if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // A 24th of the em in 64ths of a pixel: at size 48 the em is 3072, the strength 128,
            // and the glyph and its advance grow by 2 pixels.
            FT_Pos strength = FT_MulFix(face_->units_per_EM, face_->size->metrics.y_scale) / 24;
            FT_Outline_Embolden(&slot->outline, strength);
            extra = static_cast<float>(strength) / 64.0f;
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return false;
        const FT_Bitmap& bm = slot->bitmap;
        int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        out.advance = static_cast<float>(slot->advance.x) / 64.0f + extra;
        // bitmap_top is the height of the top edge over the baseline; taking off the rows gives
        // the bottom edge. Top 10 with 13 rows gives -3, a glyph reaching below the line.
        out.offset = glm::vec2(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top - h));
        out.size = glm::vec2(static_cast<float>(w), static_cast<float>(h));
        // A space has an advance but no pixels: it counts as found and takes no room in the atlas.
        if (w == 0 || h == 0)
            return true;
        if (w + 2 > AtlasSize || h + 2 > AtlasSize)
            return false;
        // With the pen at 1000, a glyph 30 wide would end past 1024, so it opens a new row one
        // texel beyond the tallest glyph of this one.
        if (penX_ + w + 1 > AtlasSize) {
            penX_ = 0;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        if (penY_ + h + 1 > AtlasSize) {
            Debug::LogWarning("Glyph atlas full: starting it again");
            ResetAtlas();
            // Meshes made from the old atlas are made again.
            UI::Graphic::SetAllVerticesDirty();
            penX_ = 4;
            penY_ = 4;
        }
        std::vector<Color32> block(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        // Bitmap rows run top down; atlas rows bottom up.
        for (int row = 0; row < h; ++row) {
            // Rows lie pitch bytes apart, which may be more than w because of padding.
            const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
            int by = h - 1 - row;
            for (int x = 0; x < w; ++x)
                block[static_cast<std::size_t>(by * w + x)] = Color32{255, 255, 255, src[x]};
        }
        atlas_->SetPixels32(penX_, penY_, w, h, block);
        const float s = static_cast<float>(AtlasSize);
        out.uvMin = glm::vec2(static_cast<float>(penX_) / s, static_cast<float>(penY_) / s);
        out.uvMax = glm::vec2(static_cast<float>(penX_ + w) / s, static_cast<float>(penY_ + h) / s);
        penX_ += w + 1;
        rowHeight_ = std::max(rowHeight_, h);
        return true;
    }

    FT_Face face_;
    std::shared_ptr<Texture2D> atlas_;
    std::map<Key, Entry> cache_;
    int penX_ = 4, penY_ = 0, rowHeight_ = 4;
    float descent_ = 0.2f;
    float lineHeight_ = 1.2f;
};

} // namespace

std::shared_ptr<UI::GlyphSource> GlyphAtlas::Open(const std::string& file, std::string* error)
{
    auto fail = [&](const std::string& why) -> std::shared_ptr<UI::GlyphSource> {
        if (error)
            *error = why;
        return nullptr;
    };
    FT_Library lib = Library();
    if (!lib)
        return fail("FreeType cannot start");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return fail("font file " + file + " is missing");
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.c_str(), 0, &face) != 0 || !face)
        return fail("font file " + file + " cannot be read as a font");
    // A font of fixed bitmaps has nothing to scale or shear. No FreeTypeGlyphs owns the face yet,
    // so it is released here.
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return fail("font file " + file + " has no scalable outlines");
    }
    return std::make_shared<FreeTypeGlyphs>(face);
}

std::string GlyphAtlas::DefaultFontFile()
{
    std::error_code ec;
    return std::filesystem::is_regular_file(DefaultFontPath, ec) ? DefaultFontPath : "";
}

} // namespace Engine

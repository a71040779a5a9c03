/*
 * Measures characters from a fixed box advance, or from a glyph source once SetGlyphs has
 * installed one. Load opens the file first, so a failure creates no font.
 */
#include "engine/ui/Font.h"

#include <cmath>

#include "engine/render/GlyphAtlas.h"

namespace Engine::UI {

std::shared_ptr<Font> Font::Create(const std::string& name, float advance, float lineHeight)
{
    auto font = std::make_shared<Font>();
    font->SetName(name);
    font->advance_ = advance > 0 ? advance : 0.5f;
    font->lineHeight_ = lineHeight > 0 ? lineHeight : 1.2f;
    // Kept apart so that SetGlyphs with null can bring the box line height back.
    font->boxLineHeight_ = font->lineHeight_;
    return font;
}

std::shared_ptr<Font> Font::Load(const std::string& name, const std::string& file, std::string* error)
{
    auto glyphs = GlyphAtlas::Open(file, error);
    if (!glyphs)
        return nullptr;
    auto font = Create(name);
    font->SetGlyphs(std::move(glyphs));
    return font;
}

const std::shared_ptr<Font>& Font::GetDefault()
{
    static std::shared_ptr<Font> font = Create("Default");
    return font;
}

void Font::SetGlyphs(std::shared_ptr<GlyphSource> glyphs)
{
    glyphs_ = std::move(glyphs);
    lineHeight_ = glyphs_ ? glyphs_->lineHeight() : boxLineHeight_;
}

float Font::Advance(char32_t codepoint, float size, bool bold, bool italic) const
{
    if (!glyphs_ || size <= 0)
        return advance_ * size * (bold ? 1.1f : 1.0f);
    // Glyphs are asked for at whole pixel sizes and the advance is scaled back: size 12.4 is
    // measured at 12, then multiplied by 12.4 / 12. The minimum of 1 prevents a division by zero
    // for sizes that round to 0.
    int pixels = std::max(1, static_cast<int>(std::lround(size)));
    Glyph g;
    if (!glyphs_->GetGlyph(codepoint, pixels, bold, italic, g) && !glyphs_->GetGlyph(U'?', pixels, bold, italic, g))
        return advance_ * size;
    return g.advance * size / static_cast<float>(pixels);
}

} // namespace Engine::UI

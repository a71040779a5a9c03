#pragma once
// A font by name. Without glyphs (headless) characters are laid out as boxes: each character is
// advance x font size wide and the line is lineHeight x font size tall. A font loaded from a font file
// lays characters out by their real advances and draws them from a glyph atlas.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace Engine {
class Texture2D;
}

namespace Engine::UI {

// One rasterised glyph at a pixel size: pen advance, bitmap offset from the pen on the baseline and
// bitmap size (pixels), and where the bitmap lies in the atlas.
struct Glyph
{
    float advance = 0;
    glm::vec2 offset{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

class GlyphSource
{
public:
    virtual ~GlyphSource() = default;
    // False when the font has no glyph for the character (the caller falls back to '?').
    virtual bool GetGlyph(char32_t codepoint, int pixelSize, bool bold, bool italic, Glyph& out) = 0;
    // The atlas the glyphs are in; its white corner draws underlines.
    virtual const std::shared_ptr<Texture2D>& atlas() const = 0;
    virtual glm::vec2 whiteUV() const = 0;
    // Below the baseline, and from line to line, in font sizes.
    virtual float descent() const = 0;
    virtual float lineHeight() const = 0;
};

class Font : public Object
{
public:
    static std::shared_ptr<Font> Create(const std::string& name, float advance = 0.5f, float lineHeight = 1.2f);
    // A font from a font file (TrueType, OpenType); none, with the reason in error, when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& name, const std::string& file, std::string* error = nullptr);
    // The font labels use when none is set ("Default").
    static const std::shared_ptr<Font>& GetDefault();

    std::string TypeName() const override { return "Font"; }
    float advance() const { return advance_; }
    float lineHeight() const { return lineHeight_; }

    const std::shared_ptr<GlyphSource>& glyphs() const { return glyphs_; }
    // Gives the font real glyphs (none: back to boxes); the line height follows the glyphs.
    void SetGlyphs(std::shared_ptr<GlyphSource> glyphs);
    // Width of a character at a size (boxes without glyphs).
    float Advance(char32_t codepoint, float size, bool bold, bool italic) const;

private:
    float advance_ = 0.5f;
    float lineHeight_ = 1.2f;
    float boxLineHeight_ = 1.2f;
    std::shared_ptr<GlyphSource> glyphs_;
};

} // namespace Engine::UI

/*
 * Turns a string into positioned characters and those into quads. Setters only mark the layout as
 * out of date; characters() lays out again when that mark is set or the rectangle's width has
 * changed, and the queries and the mesh go through it. Layout picks the font size, and LayoutAt
 * parses, breaks lines and aligns them at that size. The preferred sizes parse separately and take
 * no account of wrapping or best fit.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace Engine::UI {

void Text::MarkLayoutDirty()
{
    layoutDirty_ = true;
    SetVerticesDirty();
}

void Text::SetText(const std::string& text)
{
    // The same text costs no layout and raises no event.
    if (text == text_)
        return;
    text_ = text;
    MarkLayoutDirty();
    // Raised after the layout is marked, so a listener that asks for characters gets those of the
    // new text.
    textChanged.Invoke(this);
}

void Text::SetFont(std::shared_ptr<Font> font)
{
    font_ = std::move(font);
    MarkLayoutDirty();
}

void Text::SetFontSize(int size)
{
    fontSize_ = std::max(0, size);
    MarkLayoutDirty();
}

void Text::SetFontStyle(FontStyle style)
{
    fontStyle_ = style;
    MarkLayoutDirty();
}

void Text::SetAlignment(TextAnchor anchor)
{
    alignment_ = anchor;
    MarkLayoutDirty();
}

void Text::SetLineSpacing(float spacing)
{
    lineSpacing_ = spacing;
    MarkLayoutDirty();
}

void Text::SetWrap(bool wrap)
{
    wrap_ = wrap;
    MarkLayoutDirty();
}

void Text::SetBestFit(bool fit)
{
    bestFit_ = fit;
    MarkLayoutDirty();
}

void Text::SetMinFontSize(int size)
{
    // A floor of 1 keeps the best-fit loop from shrinking the text to size 0.
    minFontSize_ = std::max(1, size);
    MarkLayoutDirty();
}

int Text::layoutFontSize()
{
    // Called for its side effect: it refreshes the layout that layoutFontSize_ comes from.
    characters();
    return layoutFontSize_;
}

bool Text::Overflows()
{
    characters();
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    // Half a unit of tolerance: in a rectangle 100 wide, a line of 100.4 still fits and one of
    // 100.6 does not.
    constexpr float slack = 0.5f;
    return extent_.x > r.width + slack || extent_.y > r.height + slack || brokeWord_;
}

const Font& Text::LayoutFont() const
{
    return font_ ? *font_ : *Font::GetDefault();
}

float Text::Advance(const TextCharacter& c) const
{
    if (c.codepoint == U'\n')
        return 0;
    return LayoutFont().Advance(c.codepoint, c.size, c.bold, c.italic);
}

// Characters get the label's full font size here; LayoutAt scales them when best fit tries a
// smaller one.
void Text::Parse(const std::string& text, std::vector<TextCharacter>& out) const
{
    bool bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
    bool italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
    for (char32_t cp : Utf8::Decode(text)) {
        TextCharacter c;
        c.codepoint = cp;
        c.size = static_cast<float>(fontSize_);
        c.bold = bold;
        c.italic = italic;
        out.push_back(c);
    }
}

void Text::Layout()
{
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    layoutDirty_ = false;
    // Remembered so that characters() can notice a resize, which does not go through
    // MarkLayoutDirty.
    layoutWidth_ = r.width;
    int size = fontSize_;
    extent_ = LayoutAt(size);
    // Best fit steps down one size at a time and stops at the minimum even if the text still does
    // not fit. From 14 with a minimum of 10 that is at most five layouts. An empty rectangle is
    // left out, since no size would fit it.
    if (bestFit_ && r.width > 0 && r.height > 0)
        while (size > minFontSize_ && (extent_.x > r.width || extent_.y > r.height || brokeWord_))
            extent_ = LayoutAt(--size);
    layoutFontSize_ = size;
}

glm::vec2 Text::LayoutAt(int size)
{
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    characters_.clear();
    brokeWord_ = false;
    Parse(text_, characters_);
    // Scaling by a ratio keeps relative sizes: with a label size of 14 laid out at 7, a character
    // parsed at 28 becomes 14.
    if (size != fontSize_ && fontSize_ > 0) {
        const float scale = static_cast<float>(size) / static_cast<float>(fontSize_);
        for (TextCharacter& c : characters_)
            c.size *= scale;
    }

    const float lineHeight = LayoutFont().lineHeight() * static_cast<float>(size) * lineSpacing_;
    // With no width to wrap at, only "\n" breaks lines.
    const bool wrapping = wrap_ && r.width > 0;
    // Break into lines: at "\n", and when wrapping, after the last space that still fits.
    std::vector<std::size_t> lineStarts{0};
    float x = 0;
    std::size_t lastSpace = std::string::npos;
    for (std::size_t i = 0; i < characters_.size(); ++i) {
        TextCharacter& c = characters_[i];
        c.visible = c.codepoint != U' ' && c.codepoint != U'\n' && c.codepoint != U'\t';
        if (c.codepoint == U'\n') {
            lineStarts.push_back(i + 1);
            x = 0;
            lastSpace = std::string::npos;
            continue;
        }
        float w = Advance(c);
        // The test on i leaves at least one character on each wrapped line, so a character wider
        // than the rectangle cannot cause endless breaks.
        if (wrapping && x + w > r.width && i > lineStarts.back()) {
            // For "aa bb" with every character 10 wide and a width of 45, the last b would reach
            // 50; the space is at index 2, so the new line starts at 3. Without a usable space the
            // line starts at the current character.
            std::size_t start = lastSpace != std::string::npos && lastSpace + 1 > lineStarts.back() ? lastSpace + 1 : i;
            if (start == i && c.codepoint != U' ' && characters_[i - 1].codepoint != U' ')
                brokeWord_ = true; // no space to break at: the word is cut
            lineStarts.push_back(start);
            x = 0;
            // Characters moved down to the new line were already passed by the loop, so their
            // widths are added again: 10 for the first b in that example.
            for (std::size_t k = start; k < i; ++k)
                x += Advance(characters_[k]);
            lastSpace = std::string::npos;
        }
        if (c.codepoint == U' ')
            lastSpace = i;
        x += w;
    }
    lines_ = static_cast<int>(lineStarts.size());
    // Text that parses to no characters, such as markup alone, still counts as one line; an empty
    // string counts as none.
    if (characters_.empty())
        lines_ = text_.empty() ? 0 : 1;

    // Relies on TextAnchor being declared row by row, three to a row: MiddleRight is 5, so column
    // 2 and row 1.
    int column = static_cast<int>(alignment_) % 3;
    int row = static_cast<int>(alignment_) / 3;
    float totalHeight = lineHeight * static_cast<float>(std::max(lines_, 1));
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + totalHeight * 0.5f : r.yMin() + totalHeight;
    float widest = 0;
    for (std::size_t line = 0; line < lineStarts.size(); ++line) {
        std::size_t begin = lineStarts[line];
        std::size_t end = line + 1 < lineStarts.size() ? lineStarts[line + 1] : characters_.size();
        float width = 0;
        for (std::size_t k = begin; k < end; ++k)
            width += Advance(characters_[k]);
        // A space where a wrapped line breaks takes no room.
        float inked = width;
        // Trims trailing blanks on every line, the last one included, so they do not count towards
        // the extent that best fit and Overflows compare.
        for (std::size_t k = end; k > begin && !characters_[k - 1].visible; --k)
            inked -= Advance(characters_[k - 1]);
        widest = std::max(widest, inked);
        float left = column == 0 ? r.xMin() : column == 1 ? r.center().x - width * 0.5f : r.xMax() - width;
        float cx = left;
        float y = top - lineHeight * static_cast<float>(line + 1);
        for (std::size_t k = begin; k < end; ++k) {
            TextCharacter& c = characters_[k];
            c.line = static_cast<int>(line);
            c.origin = glm::vec2(cx, y);
            c.width = Advance(c);
            cx += c.width;
        }
    }
    return {widest, lines_ > 0 ? totalHeight : 0.0f};
}

void Text::ForceMeshUpdate()
{
    // Runs even when nothing is marked, unlike characters().
    Layout();
    Rebuild();
}

int Text::characterCount()
{
    return static_cast<int>(characters().size());
}

const std::vector<TextCharacter>& Text::characters()
{
    RectTransform* rt = rectTransform();
    if (layoutDirty_ || (rt && rt->rect().width != layoutWidth_))
        Layout();
    return characters_;
}

int Text::lineCount()
{
    characters();
    return lines_;
}

std::string Text::GetParsedText()
{
    std::u32string cps;
    for (const TextCharacter& c : characters())
        cps.push_back(c.codepoint);
    return Utf8::Encode(cps);
}

std::shared_ptr<Texture> Text::mainTexture() const
{
    const auto& glyphs = LayoutFont().glyphs();
    return glyphs ? glyphs->atlas() : nullptr;
}

void Text::OnPopulateMesh(VertexHelper& vh)
{
    const auto& chars = characters();
    // The limit counts spaces and line breaks too: a limit of 2 on "a b" draws only the a.
    int limit = std::max(0, VisibleLimit());
    float alpha = color().a;
    const Font& font = LayoutFont();
    GlyphSource* glyphs = font.glyphs().get();
    // Glyphs are drawn from bitmaps at the screen's pixel size of the text.
    float density = 1.0f;
    if (Canvas* c = canvas(); c && c->rootCanvas() && c->rootCanvas()->renderMode != RenderMode::WorldSpace)
        density = c->rootCanvas()->scaleFactor();
    for (std::size_t i = 0; i < chars.size() && static_cast<int>(i) < limit; ++i) {
        const TextCharacter& c = chars[i];
        if (!c.visible)
            continue;
        // A character with its own colour still fades with the label: 0.5 of its own times 0.5 of
        // the label's gives 0.25.
        Color col = c.customColor ? c.color : color();
        if (c.customColor)
            col.a *= alpha;
        // A font without glyphs draws a plain box for each visible character.
        if (!glyphs) {
            vh.AddQuad(c.origin, c.origin + glm::vec2(c.width, c.size), col, glm::vec2(0.0f), glm::vec2(1.0f));
            continue;
        }
        // Bitmaps come in whole pixel sizes and scale brings them back to layout units: size 14 at
        // density 1.5 asks for 21 pixels and is drawn at 14 / 21.
        int pixels = std::max(1, static_cast<int>(std::lround(c.size * density)));
        float scale = c.size / static_cast<float>(pixels);
        // The baseline sits the descent above the bottom of the glyph's line box.
        float lineBox = font.lineHeight() * c.size;
        float baseline = c.origin.y + (lineBox - c.size) * 0.5f + glyphs->descent() * c.size;
        Glyph g;
        // A missing glyph falls back to "?"; if that is missing too, the character is skipped
        // along with its lines.
        if (!glyphs->GetGlyph(c.codepoint, pixels, c.bold, c.italic, g) &&
            !glyphs->GetGlyph(U'?', pixels, c.bold, c.italic, g))
            continue;
        if (g.size.x > 0 && g.size.y > 0) {
            glm::vec2 lo(c.origin.x + g.offset.x * scale, baseline + g.offset.y * scale);
            vh.AddQuad(lo, lo + g.size * scale, col, g.uvMin, g.uvMax);
        }
        float thickness = std::max(1.0f, c.size * 0.07f);
        // Lines sample a white spot of the atlas, so they share the glyphs' texture and take the
        // vertex colour unchanged.
        glm::vec2 white = glyphs->whiteUV();
        if (c.underline) {
            float y = baseline - c.size * 0.12f;
            vh.AddQuad(glm::vec2(c.origin.x, y - thickness), glm::vec2(c.origin.x + c.width, y), col, white, white);
        }
        if (c.strikethrough) {
            float y = baseline + c.size * 0.3f;
            vh.AddQuad(glm::vec2(c.origin.x, y), glm::vec2(c.origin.x + c.width, y + thickness), col, white, white);
        }
    }
}

float Text::preferredWidth() const
{
    std::vector<TextCharacter> chars;
    Parse(text_, chars);
    float best = 0, x = 0;
    for (const TextCharacter& c : chars) {
        if (c.codepoint == U'\n') {
            best = std::max(best, x);
            x = 0;
        } else {
            x += Advance(c);
        }
    }
    // The last line has no "\n" to record it, so it is compared here.
    return std::max(best, x);
}

float Text::preferredHeight() const
{
    std::vector<TextCharacter> chars;
    Parse(text_, chars);
    // Each "\n" opens a line, even at the end: "a\n" is two lines high, as in LayoutAt.
    int lines = text_.empty() ? 0 : 1;
    for (const TextCharacter& c : chars)
        if (c.codepoint == U'\n')
            ++lines;
    return LayoutFont().lineHeight() * static_cast<float>(fontSize_) * lineSpacing_ * static_cast<float>(lines);
}

} // namespace Engine::UI

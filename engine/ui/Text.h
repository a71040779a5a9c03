#pragma once
// A text label. Text shows its string as it is; RichText reads markup tags. Characters are laid
// out (lines at "\n" and, when wrapping, at the rectangle's width) when the mesh is built or
// ForceMeshUpdate is called; characterCount() is the number of characters of the last layout.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace Engine::UI {

class Font;

enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle
{
    Normal,
    Bold,
    Italic,
    BoldAndItalic,
};

// One laid-out character.
struct TextCharacter
{
    char32_t codepoint = 0;
    // Set by colour markup; other characters take the label's colour.
    bool customColor = false;
    Color color = Color::white();
    float size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int line = 0;
    // Lower-left corner and width in the rectangle's local coordinates.
    glm::vec2 origin{0.0f};
    float width = 0;
    // Spaces and line breaks are characters but draw nothing.
    bool visible = true;
};

class Text : public Graphic, public ILayoutElement
{
public:
    std::string TypeName() const override { return "Text"; }

    const std::string& text() const { return text_; }
    // Raises textChanged when the text differs.
    void SetText(const std::string& text);
    const std::shared_ptr<Font>& font() const { return font_; }
    // A label may have no font; it is laid out with the default font then.
    void SetFont(std::shared_ptr<Font> font);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap);
    // A best-fit label lays its text out smaller, down to minFontSize, until it fits its rectangle.
    bool bestFit() const { return bestFit_; }
    void SetBestFit(bool fit);
    int minFontSize() const { return minFontSize_; }
    void SetMinFontSize(int size);
    // The font size of the last layout (below fontSize when a best fit shrank it).
    int layoutFontSize();
    // Whether the last layout leaves the rectangle (a line wider, or the lines taller, than it) or
    // cuts a word across lines for want of a space.
    bool Overflows();

    // The glyph atlas of the font (none for a font without glyphs).
    std::shared_ptr<Texture> mainTexture() const override;

    // Lays the text out now.
    void ForceMeshUpdate();
    // Characters of the last layout (markup tags are not characters).
    int characterCount();
    const std::vector<TextCharacter>& characters();
    int lineCount();
    // The text without markup.
    std::string GetParsedText();

    // Raised after the text changed, with this label.
    Event<Text*> textChanged;

    float preferredWidth() const override;
    float preferredHeight() const override;

protected:
    // Turns the string into characters with their style (no positions yet).
    virtual void Parse(const std::string& text, std::vector<TextCharacter>& out) const;
    // How many characters the mesh draws.
    virtual int VisibleLimit() const { return 1 << 30; }
    void OnPopulateMesh(VertexHelper& vh) override;
    void MarkLayoutDirty();

private:
    void Layout();
    // Lays the text out at one font size; returns the widest line and the height of the lines.
    glm::vec2 LayoutAt(int size);
    float Advance(const TextCharacter& c) const;
    const Font& LayoutFont() const;

    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1.0f;
    bool wrap_ = true;
    bool bestFit_ = false;
    int minFontSize_ = 10;
    int layoutFontSize_ = 0;
    glm::vec2 extent_{0.0f};
    bool brokeWord_ = false;
    std::vector<TextCharacter> characters_;
    int lines_ = 0;
    float layoutWidth_ = -1;
    bool layoutDirty_ = true;
};

} // namespace Engine::UI

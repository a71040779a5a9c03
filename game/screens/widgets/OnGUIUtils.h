#pragma once
// Drawing helpers of the immediate-mode debug overlay, sized from the screen (integer pixels).
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Rect.h"

namespace Engine::UI {
enum class TextAnchor;
} // namespace Engine::UI

namespace Game::UI {

struct GUIStyle
{
    int fontSize = 0;
    bool bold = false;
    Engine::Color textColor = Engine::Color::white();
    int alignment = 0; // an Engine::UI::TextAnchor value
    int fixedWidth = 0;
    int fixedHeight = 0;
    friend bool operator==(const GUIStyle&, const GUIStyle&) = default;
};

// The overlay's default styles; the overlay back end reads them when it draws.
struct GUISkin
{
    GUIStyle label, button, horizontalSlider, horizontalSliderThumb, verticalScrollbar, verticalScrollbarThumb;
};

class OnGUIUtils
{
public:
    using TextAnchor = Engine::UI::TextAnchor;
    // Draws a text in a rectangle of screen pixels (from the top left) with a style.
    using LabelPainter = std::function<void(const Engine::Rect& rect, const std::string& text, const GUIStyle& style)>;
    using BoxPainter = std::function<void(const Engine::Rect& rect)>;

    static void SetPainters(LabelPainter label, BoxPainter box);
    static GUISkin& skin();

    static void DrawLabel(const std::string& str);
    static void DrawLabel(const std::string& str, const Engine::Color& color);
    static void DrawLabel(const std::string& str, TextAnchor anchor);
    // Eight black copies 2 pixels around, then the text itself, bold.
    static void DrawLabel(const std::string& str, const Engine::Color& color, TextAnchor anchor);
    static const GUIStyle& GetLabelStyle(const Engine::Color& color, TextAnchor anchor);

    static int GetFontSize();
    static int GetButtonHeight();
    static int GetVerialSpaceHeight();
    static const GUIStyle& GetButtonStyle();
    static const GUIStyle& GetHorizontalSliderStyle();
    static const GUIStyle& GetHorizontalSliderThumbStyle();
    static void OverrideVerticalScrollbarStyle();
    static void ResetVerticalScrollbarStyle();
    static void DrawSplitter();
    // Forgets the cached styles (tests, a new skin).
    static void ResetStyles();

private:
    static std::optional<GUIStyle> labelStyle, buttonStyle, horizontalSliderStyle, horizontalSliderThumbStyle,
        originalVerticalScrollbarStyle, originalVerticalScrollbarThumbStyle;
};

} // namespace Game::UI

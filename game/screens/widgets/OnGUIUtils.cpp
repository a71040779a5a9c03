/*
 * Draws overlay labels and splitters through two replaceable painter functions and derives style
 * sizes from the screen. Styles start as copies of the shared skin and are kept in static
 * optionals, where empty means not built yet. The vertical scrollbar works the other way round:
 * its skin entries are changed in place and the originals are saved for restoring. All of this
 * state is static and unlocked, so calls must not overlap across threads.
 */
#include "game/screens/widgets/OnGUIUtils.h"

#include "engine/input/Screen.h"
#include "engine/ui/Text.h"

namespace Game::UI {

namespace {
OnGUIUtils::LabelPainter& labelPainter()
{
    // Allocated once and never deleted, so it stays usable while other statics are being
    // destroyed.
    static auto* p = new OnGUIUtils::LabelPainter();
    return *p;
}
OnGUIUtils::BoxPainter& boxPainter()
{
    static auto* p = new OnGUIUtils::BoxPainter();
    return *p;
}
} // namespace

std::optional<GUIStyle> OnGUIUtils::labelStyle, OnGUIUtils::buttonStyle, OnGUIUtils::horizontalSliderStyle,
    OnGUIUtils::horizontalSliderThumbStyle, OnGUIUtils::originalVerticalScrollbarStyle,
    OnGUIUtils::originalVerticalScrollbarThumbStyle;

// Both painters are replaced together; passing an empty function turns that kind of drawing off.
void OnGUIUtils::SetPainters(LabelPainter label, BoxPainter box)
{
    labelPainter() = std::move(label);
    boxPainter() = std::move(box);
}

GUISkin& OnGUIUtils::skin()
{
    static auto* s = new GUISkin();
    return *s;
}

// The saved scrollbar originals are dropped too, so ResetVerticalScrollbarStyle has nothing to
// restore until the next override.
void OnGUIUtils::ResetStyles()
{
    labelStyle.reset();
    buttonStyle.reset();
    horizontalSliderStyle.reset();
    horizontalSliderThumbStyle.reset();
    originalVerticalScrollbarStyle.reset();
    originalVerticalScrollbarThumbStyle.reset();
}

void OnGUIUtils::DrawLabel(const std::string& str)
{
    DrawLabel(str, Engine::Color::white(), TextAnchor::UpperLeft);
}

void OnGUIUtils::DrawLabel(const std::string& str, const Engine::Color& color)
{
    DrawLabel(str, color, TextAnchor::UpperLeft);
}

void OnGUIUtils::DrawLabel(const std::string& str, TextAnchor anchor)
{
    DrawLabel(str, Engine::Color::white(), anchor);
}

void OnGUIUtils::DrawLabel(const std::string& str, const Engine::Color& color, TextAnchor anchor)
{
    const auto& paint = labelPainter();
    if (!paint)
        return;
    const int w = Engine::Screen::width(), h = Engine::Screen::height();
    // The inset of 2 leaves room for the outline: on 1920x1080 the rectangle is 1916x1076, and its
    // shifted copies still end at the screen edges.
    const Engine::Rect rect(2.0f, 2.0f, static_cast<float>(w - 4), static_cast<float>(h - 4));
    // A copy, because GetLabelStyle returns a shared style that the call for the main text
    // recolours.
    GUIStyle outline = GetLabelStyle(Engine::Color::black(), anchor);
    for (int dx = -2; dx <= 2; dx += 2)
        for (int dy = -2; dy <= 2; dy += 2)
            if (dx != 0 || dy != 0)
                paint(Engine::Rect(rect.x + dx, rect.y + dy, rect.width, rect.height), str, outline);
    // Painted last so that the text lies over its outline.
    paint(rect, str, GetLabelStyle(color, anchor));
}

// The skin is copied once, but the fields below are set on every call. The returned reference
// therefore changes with the next call, and the font follows the screen height.
const GUIStyle& OnGUIUtils::GetLabelStyle(const Engine::Color& color, TextAnchor anchor)
{
    if (!labelStyle)
        labelStyle = skin().label;
    labelStyle->textColor = color;
    labelStyle->alignment = static_cast<int>(anchor);
    labelStyle->bold = true;
    labelStyle->fontSize = GetFontSize();
    return *labelStyle;
}

int OnGUIUtils::GetFontSize()
{
    // About a fiftieth of the height, rounded down: 1080 gives 2152 / 100 = 21.
    return (2 * Engine::Screen::height() - 8) / 100;
}

int OnGUIUtils::GetButtonHeight()
{
    return Engine::Screen::height() / 15;
}

int OnGUIUtils::GetVerialSpaceHeight()
{
    return Engine::Screen::height() / 35;
}

// Unlike the label's, this font size is fixed at the first call and follows a new screen height
// only after ResetStyles.
const GUIStyle& OnGUIUtils::GetButtonStyle()
{
    if (!buttonStyle) {
        buttonStyle = skin().button;
        buttonStyle->fontSize = GetFontSize();
    }
    return *buttonStyle;
}

const GUIStyle& OnGUIUtils::GetHorizontalSliderStyle()
{
    if (!horizontalSliderStyle) {
        horizontalSliderStyle = skin().horizontalSlider;
        horizontalSliderStyle->fixedHeight = Engine::Screen::height() / 15;
    }
    return *horizontalSliderStyle;
}

const GUIStyle& OnGUIUtils::GetHorizontalSliderThumbStyle()
{
    if (!horizontalSliderThumbStyle) {
        horizontalSliderThumbStyle = skin().horizontalSliderThumb;
        // A 1920x1080 screen gives a thumb of 128 by 72, as tall as the slider itself.
        horizontalSliderThumbStyle->fixedWidth = Engine::Screen::width() / 15;
        horizontalSliderThumbStyle->fixedHeight = Engine::Screen::height() / 15;
    }
    return *horizontalSliderThumbStyle;
}

void OnGUIUtils::OverrideVerticalScrollbarStyle()
{
    auto& s = skin();
    // Saved only once, so a repeated override does not take the widened bars for the originals.
    if (!originalVerticalScrollbarStyle) {
        originalVerticalScrollbarStyle = s.verticalScrollbar;
        originalVerticalScrollbarThumbStyle = s.verticalScrollbarThumb;
    }
    s.verticalScrollbar.fixedWidth = Engine::Screen::width() / 15;
    s.verticalScrollbarThumb.fixedWidth = Engine::Screen::width() / 15;
}

// Does nothing before the first override. The saved copies are kept, so override and reset can
// alternate.
void OnGUIUtils::ResetVerticalScrollbarStyle()
{
    auto& s = skin();
    if (originalVerticalScrollbarStyle)
        s.verticalScrollbar = *originalVerticalScrollbarStyle;
    if (originalVerticalScrollbarThumbStyle)
        s.verticalScrollbarThumb = *originalVerticalScrollbarThumbStyle;
}

void OnGUIUtils::DrawSplitter()
{
    if (const auto& box = boxPainter())
        box(Engine::Rect(0.0f, 0.0f, static_cast<float>(Engine::Screen::width()), 1.0f));
}

} // namespace Game::UI

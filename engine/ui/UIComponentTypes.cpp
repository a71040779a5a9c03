/*
 * Describes the UI enums, structs and components to the reflection registry under text names.
 * RegisterTypes is the way in: it runs once per registry and calls one helper for each family of
 * types. Each class names its base and lists only what it adds, and a base registered here comes
 * before the classes built on it. Members with a setter that has work to do are given as
 * properties, while plain data members are given as fields.
 */
#include "engine/ui/UIComponentTypes.h"

#include "engine/data/ContentAnnotations.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FitInsideParent.h"
#include "engine/ui/Font.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingVerticalList.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UITweener.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine::UI {

using Reflect::ClassBuilder;

namespace {

// Pairs each enumerator with the text that stands for it. The tables are written by hand, so a new
// enumerator has no name until it is added here.
void RegisterEnums(Reflect::Registry& r)
{
    // The order of this table is free, since each name carries its enumerator. The order in the
    // enum itself is not: Text::LayoutAt splits the number into row and column, so LowerCenter, 7,
    // must stay row 2 and column 1.
    r.RegisterEnum<TextAnchor>("Engine.UI.TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                        {"UpperCenter", TextAnchor::UpperCenter},
                                                        {"UpperRight", TextAnchor::UpperRight},
                                                        {"MiddleLeft", TextAnchor::MiddleLeft},
                                                        {"MiddleCenter", TextAnchor::MiddleCenter},
                                                        {"MiddleRight", TextAnchor::MiddleRight},
                                                        {"LowerLeft", TextAnchor::LowerLeft},
                                                        {"LowerCenter", TextAnchor::LowerCenter},
                                                        {"LowerRight", TextAnchor::LowerRight}});
    // These are four separate values and not flags to combine; Text::Parse tests for BoldAndItalic
    // by name when it sets either style.
    r.RegisterEnum<FontStyle>("Engine.UI.FontStyle", {{"Normal", FontStyle::Normal},
                                                      {"Bold", FontStyle::Bold},
                                                      {"Italic", FontStyle::Italic},
                                                      {"BoldAndItalic", FontStyle::BoldAndItalic}});
    // An enum nested in a class carries the class in its name, with dots in place of the C++ scope
    // marks.
    r.RegisterEnum<Image::Type>("Engine.UI.Image.Type", {{"Simple", Image::Type::Simple},
                                                         {"Sliced", Image::Type::Sliced},
                                                         {"Tiled", Image::Type::Tiled},
                                                         {"Filled", Image::Type::Filled}});
    r.RegisterEnum<Image::FillMethod>("Engine.UI.Image.FillMethod", {{"Horizontal", Image::FillMethod::Horizontal},
                                                                     {"Vertical", Image::FillMethod::Vertical}});
    // Only the transition has a table. SelectionState is worked out by currentSelectionState and
    // has no setter, so there is nothing to name for it.
    r.RegisterEnum<Selectable::Transition>(
        "Engine.UI.Selectable.Transition",
        {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}});
    // Text draws its glyphs at density 1 under a WorldSpace root canvas and at the canvas's scale
    // factor under the other two.
    r.RegisterEnum<RenderMode>("Engine.UI.RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                        {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                                        {"WorldSpace", RenderMode::WorldSpace}});
    r.RegisterEnum<CanvasScaler::ScaleMode>("Engine.UI.CanvasScaler.ScaleMode",
                                            {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                                             {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}});
    r.RegisterEnum<ContentSizeFitter::FitMode>("Engine.UI.ContentSizeFitter.FitMode",
                                               {{"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                                                {"MinSize", ContentSizeFitter::FitMode::MinSize},
                                                {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}});
    r.RegisterEnum<ScrollRect::MovementType>("Engine.UI.ScrollRect.MovementType",
                                             {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                              {"Elastic", ScrollRect::MovementType::Elastic},
                                              {"Clamped", ScrollRect::MovementType::Clamped}});
    // The name tells which way the value grows. The first two slide along x and the last two along
    // y; RightToLeft and TopToBottom mirror the fraction, so 0.25 is placed at 0.75.
    r.RegisterEnum<Slider::Direction>("Engine.UI.Slider.Direction", {{"LeftToRight", Slider::Direction::LeftToRight},
                                                                     {"RightToLeft", Slider::Direction::RightToLeft},
                                                                     {"BottomToTop", Slider::Direction::BottomToTop},
                                                                     {"TopToBottom", Slider::Direction::TopToBottom}});
    r.RegisterEnum<InputField::CharacterValidation>("Engine.UI.InputField.CharacterValidation",
                                                    {{"None", InputField::CharacterValidation::None},
                                                     {"Integer", InputField::CharacterValidation::Integer},
                                                     {"Decimal", InputField::CharacterValidation::Decimal},
                                                     {"Alphanumeric", InputField::CharacterValidation::Alphanumeric},
                                                     {"Name", InputField::CharacterValidation::Name}});
    // Declared outside any class, like UITweenStyle below, so the name has no class part.
    r.RegisterEnum<UITweenPlayType>("Engine.UI.UITweenPlayType",
                                    {{"Intro", UITweenPlayType::Intro}, {"Outro", UITweenPlayType::Outro}});
    r.RegisterEnum<UITweenStyle>(
        "Engine.UI.UITweenStyle",
        {{"Once", UITweenStyle::Once}, {"Loop", UITweenStyle::Loop}, {"PingPong", UITweenStyle::PingPong}});
}

// A property is read and written through the getter and setter, so the setter's side effects
// happen; a field is a pointer to the member itself, and writing it runs no code of the component.
// Turning one into the other changes what happens when a value is applied.
void RegisterGraphics(Reflect::Registry& r)
{
    r.Register<RectTransform>("Engine.UI.RectTransform", [](ClassBuilder<RectTransform>& b) {
        b.Base<Transform>();
        // Follows from the anchors and the anchored position; files give those.
        b.Property("localPosition", &RectTransform::localPosition, &RectTransform::SetLocalPosition)
            .Annotate(Data::NotSaved{});
        // On the fill or handle of a slider, the anchors along the sliding axis do not last:
        // Slider::UpdateVisuals overwrites them from the value through these same setters.
        b.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
        b.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
        b.Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
        b.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
        b.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
    });
    // Image, RawImage and Text name this as their base, so colour, material and raycastTarget are
    // listed once, here.
    r.Register<Graphic>("Engine.UI.Graphic", [](ClassBuilder<Graphic>& b) {
        b.Base<Behaviour>();
        // On the target graphic of a control with the ColorTint transition, this colour is
        // replaced at the next visual update.
        b.Property("color", &Graphic::color, &Graphic::SetColor);
        b.Property("material", &Graphic::material, &Graphic::SetMaterial);
        b.Field("raycastTarget", &Graphic::raycastTarget);
    });
    // Here the two ways mix: fillMethod is a plain member beside four values that go through
    // setters.
    r.Register<Image>("Engine.UI.Image", [](ClassBuilder<Image>& b) {
        b.Base<Graphic>();
        b.Property("sprite", &Image::sprite, &Image::SetSprite);
        b.Property("type", &Image::type, &Image::SetType);
        b.Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect);
        b.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
        b.Field("fillMethod", &Image::fillMethod);
    });
    r.Register<RawImage>("Engine.UI.RawImage", [](ClassBuilder<RawImage>& b) {
        b.Base<Graphic>();
        b.Property("texture", &RawImage::texture, &RawImage::SetTexture);
    });
    // Everything here is a property because each setter has to mark the layout as out of date; a
    // direct write would leave old characters on screen. Results of the layout, such as the line
    // count or the size best fit chose, are left out since they follow from these.
    r.Register<Text>("Engine.UI.Text", [](ClassBuilder<Text>& b) {
        b.Base<Graphic>();
        // Goes through the ordinary setter, so applying a different text raises textChanged; isOn
        // of a toggle and value of a slider are applied silently.
        b.Property("text", &Text::text, &Text::SetText);
        // May be null, in which case the label is laid out with the default font.
        b.Property("font", &Text::font, &Text::SetFont);
        // The setter raises a negative size to 0.
        b.Property("fontSize", &Text::fontSize, &Text::SetFontSize);
        b.Property("fontStyle", &Text::fontStyle, &Text::SetFontStyle);
        b.Property("alignment", &Text::alignment, &Text::SetAlignment);
        b.Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing);
        b.Property("wrap", &Text::wrap, &Text::SetWrap);
        b.Property("bestFit", &Text::bestFit, &Text::SetBestFit);
        // Matters only with bestFit on. If it is not below fontSize, the text is never shrunk.
        b.Property("minFontSize", &Text::minFontSize, &Text::SetMinFontSize);
    });
    // Built on Text, so only its own addition is listed; the text, font and layout settings are
    // those above.
    r.Register<RichText>("Engine.UI.RichText", [](ClassBuilder<RichText>& b) {
        b.Base<Text>();
        b.Property("maxVisibleCharacters", &RichText::maxVisibleCharacters, &RichText::SetMaxVisibleCharacters);
    });
    // All plain fields. Text::OnPopulateMesh reads the root canvas's renderMode each time it
    // builds a mesh, so a change shows in the next mesh built.
    r.Register<Canvas>("Engine.UI.Canvas", [](ClassBuilder<Canvas>& b) {
        b.Base<Behaviour>();
        b.Field("renderMode", &Canvas::renderMode);
        b.Field("sortingOrder", &Canvas::sortingOrder);
        b.Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
    });
    r.Register<CanvasScaler>("Engine.UI.CanvasScaler", [](ClassBuilder<CanvasScaler>& b) {
        b.Base<Behaviour>();
        b.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
        b.Field("scaleFactor", &CanvasScaler::scaleFactor);
        b.Field("referenceResolution", &CanvasScaler::referenceResolution);
        b.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
        // A member of the scaler, separate from the canvas's field of the same name above.
        b.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    });
    r.Register<CanvasGroup>("Engine.UI.CanvasGroup", [](ClassBuilder<CanvasGroup>& b) {
        b.Base<Behaviour>();
        b.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha);
        // Can be a plain field as far as the controls go: Selectable::IsInteractable asks
        // CanvasGroup again on every call and keeps no copy.
        b.Field("interactable", &CanvasGroup::interactable);
        b.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
        b.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    });
    // Has no values to list; the entry gives the type its name and base.
    r.Register<RectMask2D>("Engine.UI.RectMask2D", [](ClassBuilder<RectMask2D>& b) { b.Base<Behaviour>(); });
    r.Register<EventSystem>("Engine.UI.EventSystem", [](ClassBuilder<EventSystem>& b) {
        b.Base<Behaviour>();
        b.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
        b.Field("multiClickTime", &EventSystem::multiClickTime);
    });
}

// ColorBlock and Selectable come first because the controls below build on them.
void RegisterControls(Reflect::Registry& r)
{
    // A value struct, not a component, so it has no base. Selectable holds one by value in its
    // colors field.
    r.RegisterStruct<ColorBlock>("Engine.UI.ColorBlock", [](ClassBuilder<ColorBlock>& b) {
        b.Field("normalColor", &ColorBlock::normalColor);
        b.Field("highlightedColor", &ColorBlock::highlightedColor);
        b.Field("pressedColor", &ColorBlock::pressedColor);
        // By default the same grey as pressedColor, told apart by an alpha of 0.5.
        b.Field("disabledColor", &ColorBlock::disabledColor);
    });
    r.Register<Selectable>("Engine.UI.Selectable", [](ClassBuilder<Selectable>& b) {
        b.Base<Behaviour>();
        // Reads the control's own flag and not IsInteractable(), which also counts the canvas
        // groups above. Otherwise a control under a switched-off group would read as off itself,
        // and writing that back would keep it off after the group came on.
        b.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
        // May be left empty: Awake then takes a graphic from the same object.
        b.Property("targetGraphic", &Selectable::targetGraphic, &Selectable::SetTargetGraphic);
        // Neither this nor colors repaints when written; the next UpdateVisualState picks them up,
        // for example when the pointer enters.
        b.Field("transition", &Selectable::transition);
        b.Field("colors", &Selectable::colors);
    });
    // Adds no values of its own to those of Selectable.
    r.Register<Button>("Engine.UI.Button", [](ClassBuilder<Button>& b) { b.Base<Selectable>(); });
    // The list of toggles is not exposed. Membership is given from the other side, by the group
    // property of Toggle, whose setter registers the toggle here.
    r.Register<ToggleGroup>("Engine.UI.ToggleGroup", [](ClassBuilder<ToggleGroup>& b) {
        b.Base<Behaviour>();
        b.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    });
    r.Register<Toggle>("Engine.UI.Toggle", [](ClassBuilder<Toggle>& b) {
        b.Base<Selectable>();
        // Uses the silent setter, so applying a state does not look like a click to listeners;
        // toggles it switches off in the group stay silent too. The group's rule still holds: the
        // last one on can refuse to go off.
        b.Property("isOn", &Toggle::isOn, [](Toggle& t, bool on) { t.SetIsOnWithoutNotify(on); });
        // The setter does more than store: it leaves the old group, joins the new one and, if the
        // toggle is on, switches the others off with their events.
        b.Property("group", &Toggle::group, &Toggle::SetGroup);
        // Can be applied before or after isOn, as the setter shows or hides the graphic for the
        // current state and a later change of state does so again.
        b.Property("graphic", &Toggle::graphic, &Toggle::SetGraphic);
    });
    r.Register<Slider>("Engine.UI.Slider", [](ClassBuilder<Slider>& b) {
        b.Base<Selectable>();
        // The limits belong before value, because each setter clamps at once. With the default
        // range of 0 to 1, a value of 5 applied first is stored as 1 and stays 1 after the maximum
        // becomes 10.
        b.Property("minValue", &Slider::minValue, &Slider::SetMinValue);
        b.Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue);
        // The setter passes the current value through the clamp again, so 2.4 becomes 2 at once.
        b.Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers);
        b.Property("direction", &Slider::direction, &Slider::SetDirection);
        // Silent, as with isOn. The setters of the limits and of wholeNumbers are not: they raise
        // the event when they move the value.
        b.Property("value", &Slider::value, [](Slider& s, float v) { s.SetValueWithoutNotify(v); });
        // Either rectangle may be missing; UpdateVisuals skips an empty one. Assigning one places
        // it by the current value straight away.
        b.Property("fillRect", &Slider::fillRect, &Slider::SetFillRect);
        b.Property("handleRect", &Slider::handleRect, &Slider::SetHandleRect);
    });
    r.Register<InputField>("Engine.UI.InputField", [](ClassBuilder<InputField>& b) {
        b.Base<Selectable>();
        // Applied without notifying, like the values of Toggle and Slider.
        b.Property("text", &InputField::text, [](InputField& f, const std::string& t) { f.SetTextWithoutNotify(t); });
        b.Property("textComponent", &InputField::textComponent, &InputField::SetTextComponent);
        b.Property("placeholder", &InputField::placeholder, &InputField::SetPlaceholder);
        b.Property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit);
        b.Field("characterValidation", &InputField::characterValidation);
        b.Field("readOnly", &InputField::readOnly);
    });
    // Built on Behaviour and not on Selectable, so it has no interactable flag, target graphic or
    // colours.
    r.Register<ScrollRect>("Engine.UI.ScrollRect", [](ClassBuilder<ScrollRect>& b) {
        b.Base<Behaviour>();
        b.Property("content", &ScrollRect::content, &ScrollRect::SetContent);
        b.Property("viewport", &ScrollRect::viewport, &ScrollRect::SetViewport);
        b.Field("horizontal", &ScrollRect::horizontal);
        b.Field("vertical", &ScrollRect::vertical);
        b.Field("movementType", &ScrollRect::movementType);
        b.Field("elasticity", &ScrollRect::elasticity);
        b.Field("inertia", &ScrollRect::inertia);
        b.Field("decelerationRate", &ScrollRect::decelerationRate);
    });
}

// Every value in this group is a plain field, so applying one runs no setter.
void RegisterLayout(Reflect::Registry& r)
{
    // A value struct without a base, like ColorBlock.
    r.RegisterStruct<RectOffset>("Engine.UI.RectOffset", [](ClassBuilder<RectOffset>& b) {
        b.Field("left", &RectOffset::left);
        b.Field("right", &RectOffset::right);
        b.Field("top", &RectOffset::top);
        b.Field("bottom", &RectOffset::bottom);
    });
    // Holds what the horizontal, vertical and grid groups have in common.
    r.Register<LayoutGroup>("Engine.UI.LayoutGroup", [](ClassBuilder<LayoutGroup>& b) {
        b.Base<Behaviour>();
        b.Field("padding", &LayoutGroup::padding);
        b.Field("childAlignment", &LayoutGroup::childAlignment);
    });
    // A middle layer: the horizontal and vertical groups take all their settings from here and
    // from LayoutGroup, so a setting added here reaches both.
    r.Register<HorizontalOrVerticalLayoutGroup>(
        "Engine.UI.HorizontalOrVerticalLayoutGroup", [](ClassBuilder<HorizontalOrVerticalLayoutGroup>& b) {
            b.Base<LayoutGroup>();
            b.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
            b.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
            b.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
            b.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
            b.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
            b.Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
        });
    // Adds nothing to its base, but has its own entry so that the concrete type can be found by
    // name; the vertical group below is the same.
    r.Register<HorizontalLayoutGroup>("Engine.UI.HorizontalLayoutGroup", [](ClassBuilder<HorizontalLayoutGroup>& b) {
        b.Base<HorizontalOrVerticalLayoutGroup>();
    });
    r.Register<VerticalLayoutGroup>("Engine.UI.VerticalLayoutGroup", [](ClassBuilder<VerticalLayoutGroup>& b) {
        b.Base<HorizontalOrVerticalLayoutGroup>();
    });
    // Built directly on LayoutGroup, so its spacing is its own member and has no link to the one
    // of the horizontal and vertical groups.
    r.Register<GridLayoutGroup>("Engine.UI.GridLayoutGroup", [](ClassBuilder<GridLayoutGroup>& b) {
        b.Base<LayoutGroup>();
        b.Field("cellSize", &GridLayoutGroup::cellSize);
        b.Field("spacing", &GridLayoutGroup::spacing);
        b.Field("constraintCount", &GridLayoutGroup::constraintCount);
    });
    r.Register<LayoutElement>("Engine.UI.LayoutElement", [](ClassBuilder<LayoutElement>& b) {
        b.Base<Behaviour>();
        b.Field("ignoreLayout", &LayoutElement::ignoreLayout);
        // The names of the six sizes drop the Value ending of their members. Data that uses these
        // names is tied to the text here, so a member can be renamed freely but the text cannot.
        b.Field("minWidth", &LayoutElement::minWidthValue);
        b.Field("minHeight", &LayoutElement::minHeightValue);
        b.Field("preferredWidth", &LayoutElement::preferredWidthValue);
        b.Field("preferredHeight", &LayoutElement::preferredHeightValue);
        b.Field("flexibleWidth", &LayoutElement::flexibleWidthValue);
        b.Field("flexibleHeight", &LayoutElement::flexibleHeightValue);
    });
    r.Register<FitInsideParent>("Engine.UI.FitInsideParent", [](ClassBuilder<FitInsideParent>& b) {
        b.Base<Behaviour>();
        b.Field("margin", &FitInsideParent::margin);
    });
    r.Register<ContentSizeFitter>("Engine.UI.ContentSizeFitter", [](ClassBuilder<ContentSizeFitter>& b) {
        b.Base<Behaviour>();
        b.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
        b.Field("verticalFit", &ContentSizeFitter::verticalFit);
    });
    // Built on Behaviour rather than LayoutGroup, so padding and childAlignment are not among its
    // settings and it lists a spacing of its own.
    r.Register<RecyclingVerticalList>("Engine.UI.RecyclingVerticalList", [](ClassBuilder<RecyclingVerticalList>& b) {
        b.Base<Behaviour>();
        b.Field("cellTemplate", &RecyclingVerticalList::cellTemplate);
        b.Field("cellHeight", &RecyclingVerticalList::cellHeight);
        b.Field("spacing", &RecyclingVerticalList::spacing);
    });
}

// The settings for timing and playback sit on the common base, and each kind of tween adds only
// its two ends.
void RegisterTweeners(Reflect::Registry& r)
{
    r.Register<UITweener>("Engine.UI.UITweener", [](ClassBuilder<UITweener>& b) {
        b.Base<Behaviour>();
        b.Field("playType", &UITweener::playType);
        b.Field("style", &UITweener::style);
        b.Field("duration", &UITweener::duration);
        b.Field("delay", &UITweener::delay);
        b.Field("ease", &UITweener::ease);
        b.Field("ignoreTimeScale", &UITweener::ignoreTimeScale);
        b.Field("playOnStart", &UITweener::playOnStart);
    });
    r.Register<TweenPosition>("Engine.UI.TweenPosition", [](ClassBuilder<TweenPosition>& b) {
        b.Base<UITweener>();
        // Each tween lists from and to for itself, as the base has no such pair; the names are the
        // same throughout, so the kinds are set up alike.
        b.Field("from", &TweenPosition::from);
        b.Field("to", &TweenPosition::to);
    });
    r.Register<TweenScale>("Engine.UI.TweenScale", [](ClassBuilder<TweenScale>& b) {
        b.Base<UITweener>();
        b.Field("from", &TweenScale::from);
        b.Field("to", &TweenScale::to);
    });
    r.Register<TweenRotation>("Engine.UI.TweenRotation", [](ClassBuilder<TweenRotation>& b) {
        b.Base<UITweener>();
        b.Field("from", &TweenRotation::from);
        b.Field("to", &TweenRotation::to);
    });
    r.Register<TweenAlpha>("Engine.UI.TweenAlpha", [](ClassBuilder<TweenAlpha>& b) {
        b.Base<UITweener>();
        b.Field("from", &TweenAlpha::from);
        b.Field("to", &TweenAlpha::to);
    });
    // Has the same two names as TweenAlpha but is a separate type; neither is built on the other.
    r.Register<TweenColor>("Engine.UI.TweenColor", [](ClassBuilder<TweenColor>& b) {
        b.Base<UITweener>();
        b.Field("from", &TweenColor::from);
        b.Field("to", &TweenColor::to);
    });
}

} // namespace

void RegisterTypes(Reflect::Registry& r)
{
    // One type stands for the whole set: if it is found, all the helpers are taken to have run and
    // a repeated call does nothing. RectTransform must therefore stay registered under exactly
    // this name, and registering it elsewhere beforehand would leave out everything below.
    if (r.Find("Engine.UI.RectTransform"))
        return;
    // The enums go first, so their names are in place before the classes with members of those
    // types.
    RegisterEnums(r);
    RegisterGraphics(r);
    RegisterControls(r);
    RegisterLayout(r);
    RegisterTweeners(r);
}

} // namespace Engine::UI

/*
 * Describes the widgets to the reflection registry, tying each type to a name, a base and the
 * members that data may set. The engine's gradient types go first and are skipped when already
 * present; the game's own widgets follow without such a check. Members reached only through
 * accessors are described as properties with a getter and a setter, the others as plain fields.
 * State that exists only at run time, such as timers, flags and events, is left out.
 */
#include "game/screens/widgets/WidgetTypes.h"

#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIGradient.h"
#include "game/screens/widgets/HorizontalSlideViewScrollRect.h"
#include "game/screens/widgets/PixelDragThreshold.h"
#include "game/screens/widgets/RarityGradients.h"
#include "game/screens/widgets/SlideView.h"
#include "game/screens/widgets/SlideViewScrollRect.h"
#include "game/screens/widgets/TextColorAnimation.h"

namespace Game::UI {

using Engine::Reflect::ClassBuilder;

namespace {

// Gradients as data: colour keys (time, colour); the alpha stays opaque.
void RegisterGradientTypes(Engine::Reflect::Registry& r)
{
    // The lookup is by C++ type, not by name, so a type that other code has already registered
    // keeps that description.
    if (!r.Find(typeid(Engine::GradientColorKey)))
        r.RegisterStruct<Engine::GradientColorKey>("Engine.GradientColorKey",
                                                   [](ClassBuilder<Engine::GradientColorKey>& b) {
                                                       b.Field("color", &Engine::GradientColorKey::color);
                                                       b.Field("time", &Engine::GradientColorKey::time);
                                                   });
    if (!r.Find(typeid(Engine::Gradient)))
        r.RegisterStruct<Engine::Gradient>("Engine.Gradient", [](ClassBuilder<Engine::Gradient>& b) {
            // A property instead of a field, because the keys are reached through colorKeys() and
            // SetKeys().
            b.Property(
                "colorKeys", [](const Engine::Gradient& g) { return g.colorKeys(); },
                [](Engine::Gradient& g, const std::vector<Engine::GradientColorKey>& keys) {
                    // SetKeys takes both lists at once, so the gradient's present alpha keys are
                    // handed back to it and only the colours change.
                    g.SetKeys(keys, g.alphaKeys());
                });
        });
    // This one check also covers the Direction enum, which is not looked up by itself: when
    // UIGradient is absent both are registered, and when it is present both are skipped.
    if (!r.Find(typeid(Engine::UI::UIGradient))) {
        // The enum goes in ahead of the component whose direction property uses it. Each string is
        // the name data gives for that value.
        r.RegisterEnum<Engine::UI::UIGradient::Direction>(
            "Engine.UI.UIGradient.Direction", {{"Vertical", Engine::UI::UIGradient::Direction::Vertical},
                                               {"Horizontal", Engine::UI::UIGradient::Direction::Horizontal}});
        r.Register<Engine::UI::UIGradient>("Engine.UI.UIGradient", [](ClassBuilder<Engine::UI::UIGradient>& b) {
            b.Base<Engine::Behaviour>();
            b.Property(
                "gradient", [](const Engine::UI::UIGradient& u) { return u.gradient(); },
                [](Engine::UI::UIGradient& u, const Engine::Gradient& g) { u.SetGradient(g); });
            b.Property(
                "direction", [](const Engine::UI::UIGradient& u) { return u.direction(); },
                [](Engine::UI::UIGradient& u, Engine::UI::UIGradient::Direction d) { u.SetDirection(d); });
        });
    }
}

} // namespace

// The game's types are registered with no lookup first, so a second call on the same registry
// would register them again, while the gradient types would be skipped.
void RegisterWidgetTypes(Engine::Reflect::Registry& r)
{
    // Done first so that the gradient types are known by the time the rarity records further down
    // are described.
    RegisterGradientTypes(r);
    r.Register<PixelDragThreshold>("Game.UI.PixelDragThreshold", [](ClassBuilder<PixelDragThreshold>& b) {
        b.Base<Engine::Behaviour>();
        // The string is the name used by data and the pointer is the C++ member. Renaming the
        // member leaves data readable as long as the string stays the same.
        b.Field("dragThresholdCM", &PixelDragThreshold::dragThresholdCM);
        b.Field("eventSystem", &PixelDragThreshold::eventSystem);
    });
    // Only the base is described, so this component can be placed from data but has no settings of
    // its own there.
    r.Register<DragEventsListener>("Game.UI.DragEventsListener",
                                   [](ClassBuilder<DragEventsListener>& b) { b.Base<Engine::Behaviour>(); });
    // The finish callback and the fade's progress have no entry: data chooses the two colours and
    // the duration, and code has to attach onAnimationFinished.
    r.Register<TextColorAnimation>("Game.UI.TextColorAnimation", [](ClassBuilder<TextColorAnimation>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("enableColor", &TextColorAnimation::enableColor);
        b.Field("disableColor", &TextColorAnimation::disableColor);
        b.Field("duration", &TextColorAnimation::duration);
    });
    // A record held by value inside other objects, so it uses RegisterStruct and names no
    // component base.
    r.RegisterStruct<RarityGradients>("Game.UI.RarityGradients", [](ClassBuilder<RarityGradients>& b) {
        b.Field("normalGradient", &RarityGradients::normalGradient);
        b.Field("rareGradient", &RarityGradients::rareGradient);
        b.Field("exceptionalGradient", &RarityGradients::exceptionalGradient);
        b.Field("disabledGradient", &RarityGradients::disabledGradient);
    });
    r.RegisterStruct<GradientObject>("Game.UI.GradientObject", [](ClassBuilder<GradientObject>& b) {
        b.Field("uiGradient", &GradientObject::uiGradient);
        b.Field("rarityGradients", &GradientObject::rarityGradients);
        b.Field("canBeDisabled", &GradientObject::canBeDisabled);
    });
    r.Register<RarityHexUIGradient>("Game.UI.RarityHexUIGradient", [](ClassBuilder<RarityHexUIGradient>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("gradientObjects", &RarityHexUIGradient::gradientObjects);
    });
    // Names ScrollRect as its base instead of Behaviour, which ties it to the toolkit's scroll
    // view. Dragging and the three drag events are run-time state and are not listed.
    r.Register<SlideViewScrollRect>("Game.UI.SlideViewScrollRect",
                                    [](ClassBuilder<SlideViewScrollRect>& b) { b.Base<Engine::UI::ScrollRect>(); });
    // Despite its name, the base given here is Behaviour and not ScrollRect, so nothing described
    // for ScrollRect carries over to it.
    r.Register<HorizontalSlideViewScrollRect>(
        "Game.UI.HorizontalSlideViewScrollRect", [](ClassBuilder<HorizontalSlideViewScrollRect>& b) {
            b.Base<Engine::Behaviour>();
            b.Field("Scroll", &HorizontalSlideViewScrollRect::Scroll);
            b.Field("totalScrollTime", &HorizontalSlideViewScrollRect::totalScrollTime);
            b.Field("scrollEasing", &HorizontalSlideViewScrollRect::scrollEasing);
            b.Field("useFastSwipe", &HorizontalSlideViewScrollRect::useFastSwipe);
            b.Field("fastSwipeThreshold", &HorizontalSlideViewScrollRect::fastSwipeThreshold);
        });
    // These are the view's public fields. The private state has no entry, so data can pick
    // StartingPage but not the current page or the page positions.
    r.Register<SlideView>("Game.UI.SlideView", [](ClassBuilder<SlideView>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("StartingPage", &SlideView::StartingPage);
        b.Field("FastSwipeThresholdTime", &SlideView::FastSwipeThresholdTime);
        b.Field("FastSwipeThresholdDistance", &SlideView::FastSwipeThresholdDistance);
        b.Field("DecelerationRate", &SlideView::DecelerationRate);
        b.Field("PrevButton", &SlideView::PrevButton);
        b.Field("NextButton", &SlideView::NextButton);
        b.Field("UnselectedPage", &SlideView::UnselectedPage);
        b.Field("SelectedPage", &SlideView::SelectedPage);
        b.Field("PageSelectionIcons", &SlideView::PageSelectionIcons);
        b.Field("AutoStartComponent", &SlideView::AutoStartComponent);
        b.Field("ScrollRectComponent", &SlideView::ScrollRectComponent);
    });
}

} // namespace Game::UI

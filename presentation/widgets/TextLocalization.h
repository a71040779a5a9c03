/*
 * Binds the generic label behaviour to the plain and the rich text component. One template does
 * the work through the component's text and font calls; the four classes differ only in component
 * type, two switches and type name.
 */
#pragma once
// Labels over the two text components. TextLocalization and StyledTextLocalization read no font id
// from a label without a font; the component forms ask for the id of whatever font they have.
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "presentation/widgets/AbstractLabelLocalization.h"

namespace Corvane::Localization {

// RequiresText adds a missing text component in Awake. IdWithoutFont decides whether a label
// without a font still asks for a font id.
template <typename T, bool RequiresText, bool IdWithoutFont>
class TextLabelLocalization : public AbstractLabelLocalization<T>
{
public:
    void Awake() override
    {
        // Added here so that the base's search in Start has a component to bind.
        if (RequiresText && !this->gameObject().template GetComponent<T>())
            this->gameObject().template AddComponent<T>();
    }

protected:
    void SetLabelText(T& label, const std::string& text) override { label.SetText(text); }
    void SetLabelFont(T& label, const std::shared_ptr<Engine::UI::Font>& font) override { label.SetFont(font); }
    bool IsDynamicText(T& label) override
    {
        LocalizationManager* m = AbstractLabelLocalization<T>::Manager();
        return m && m->IsDynamicText(label.text());
    }
    std::optional<std::string> GetDefaultFontId(T& label) override
    {
        // Returning none here skips the lookup, which throws for a null font when a configuration
        // is set; with IdWithoutFont that exception reaches TrySearchLabels, which logs it and
        // binds the label without an id.
        if (!IdWithoutFont && !label.font())
            return std::nullopt;
        return LocalizationFonts::GetDefaultFontId(label.font());
    }
};

class TextLocalization : public TextLabelLocalization<Engine::UI::Text, true, false>
{
public:
    std::string TypeName() const override { return "TextLocalization"; }
};

class UITextComponentLocalization : public TextLabelLocalization<Engine::UI::Text, true, true>
{
public:
    std::string TypeName() const override { return "UITextComponentLocalization"; }
};

class StyledTextComponentLocalization : public TextLabelLocalization<Engine::UI::RichText, true, true>
{
public:
    std::string TypeName() const override { return "StyledTextComponentLocalization"; }
};

// Adds no component itself: with no RichText on its object it stays unbound, and refreshes with
// values only remember them.
class StyledTextLocalization : public TextLabelLocalization<Engine::UI::RichText, false, false>
{
public:
    std::string TypeName() const override { return "StyledTextLocalization"; }
};

} // namespace Corvane::Localization

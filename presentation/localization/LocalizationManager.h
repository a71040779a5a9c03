#pragma once
// Texts by id in the player's language, with their markup: "{#ID}" includes another text,
// "{name}" takes a named value, "@%1", "@%2" ... take numbered values.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Format.h"
#include "foundation/core/SceneBehaviourSingleton.h"
#include "presentation/localization/Language.h"
#include "presentation/localization/LanguageChangedEventArgs.h"
#include "presentation/localization/TextManager.h"

namespace Corvane::Localization {

class LocalizationManager : public Utils::SceneBehaviourSingleton<LocalizationManager>
{
public:
    using Language = Corvane::Localization::Language;
    // Named values of the markup; lookups take the name exactly.
    using ReplaceValues = std::map<std::string, std::string, std::less<>>;

    static constexpr char InnerKey = '#';
    static constexpr int ReplaceIterationLimit = 256;
    static constexpr const char* PreferenceKey = "LanguageSelected";
    static constexpr const char* ReplaceIndexedValueKeyHeader = "@%";
    static constexpr const char* ReplaceIndexedValueKey = "@%{0}";
    // A markup pass that would make a text longer than this (or than the text already is) is
    // dropped, so a text that includes itself stops growing.
    static constexpr std::size_t MaxMarkupLength = 64 * 1024;

    std::string TypeName() const override { return "LocalizationManager"; }

    // Reads the tables (settings from the LocalizationConfig on this object) and picks the language.
    void Initialize() override;

    Language CurrentLanguage() const { return currentLanguage_; }
    // Switches only when the language differs from the current one.
    void SetCurrentLanguage(Language lang);
    // Switches (and raises LanguageChanged) even to the current language. A language that is
    // not enabled is refused with a logged error and changes nothing.
    bool SetLanguage(Language lang);

    // The text of the id, markup untouched; the id upper-cased when there is none.
    std::string Item(const std::string& key) const;
    bool ContainKey(const std::string& key) const;

    std::string GetText(const std::string& key, int iterationLimit = ReplaceIterationLimit) const;
    std::string GetText(const std::string& key, const ReplaceValues& replaceObj, int iterationLimit) const;
    // Markup, then the numbered values: "@%1" takes the first.
    std::string GetText(const std::string& key, const std::vector<std::string>& replaceObj) const;
    // One markup pass over a text.
    std::string ReplaceText(const std::string& text, const ReplaceValues* parameters) const;
    // The id's text used as a format string ("{0}", "{1:D2}"); no markup.
    template <typename... A> std::string Format(const std::string& key, const A&... args) const
    {
        return Engine::Format(Item(key), args...);
    }
    bool IsDynamicText(const std::string& text) const;

    // Code of the device's language, "en" when it has none of ours.
    static std::string GetSystemLanguage();
    // The code for a device language name ("French", "ChineseSimplified"), else defaultLanguage's.
    static std::string Get2LetterISOCodeFromSystemLanguage(const std::string& lang, Language defaultLanguage);
    std::string GetLanguageCode() const { return LanguageCode(currentLanguage_); }
    // The device-language name of a language ("ChineseSimplified" for cn); "Unknown" out of range.
    static std::string GetLanguageName(Language lang);
    // The languages that have a table, in value order.
    std::vector<Language> EnabledLanguages() const;

    // Calls fn(begin, end) for every brace group "{...}" of the text (no white space or braces
    // inside, at least one character), left to right, not overlapping.
    static void ForEachKeyGroup(std::string_view text, const std::function<void(std::size_t, std::size_t)>& fn);
    // Fills "@%N" with values[N-1]; an index matches whole ("@%10" is the tenth value when there is one).
    static std::string ReplaceIndexedValues(const std::string& text, const std::vector<std::string>& values);

    Engine::Event<LocalizationManager*, const LanguageChangedEventArgs&> LanguageChanged;

    TextManager* textManager() const { return textManager_.get(); }

private:
    std::string Resolve(const std::string& key, const ReplaceValues* values, int iterationLimit) const;
    void ReadSavedLanguage();
    void SelectStartLanguage(std::string_view fallbackCode);

    std::unique_ptr<TextManager> textManager_;
    Language currentLanguage_ = Language::en;
};

} // namespace Corvane::Localization

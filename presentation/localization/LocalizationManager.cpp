/*
 * Keeps the current language and turns text ids into finished texts. Initialize builds the
 * TextManager from the config and then picks a start language: the saved one, else the device's,
 * else the fallback. SetLanguage carries out each switch, saves it and tells the listeners. For a
 * lookup, Resolve takes the raw text from Item and runs ReplaceText over it until nothing changes;
 * numbered values go in last. Before Initialize, lookups answer with the upper-case id.
 */
#include "presentation/localization/LocalizationManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "presentation/localization/CsvLocalizationParser.h"
#include "presentation/localization/DeviceLanguageMap.h"
#include "presentation/localization/LocalizationConfig.h"

namespace Corvane::Localization {

namespace {
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

void LocalizationManager::Initialize()
{
    const LocalizationConfig* config = GetComponent<LocalizationConfig>();
    // Declared outside the if because config may point to it until the TextManager is built.
    LocalizationConfig defaults;
    if (!config) {
        Engine::Debug::LogError(Engine::Format("LocalizationConfig missing on {0}; no texts are read", name()));
        config = &defaults;
    }
    textManager_ = std::make_unique<TextManager>(config->FilesPath, config->TextTemplatesPath, config->FallbackLanguage,
                                                 config->LanguagesMask());
    // Has to come after the TextManager is created, since it uses textManager_ without a null
    // check.
    ReadSavedLanguage();
}

void LocalizationManager::SetCurrentLanguage(Language lang)
{
    // Choosing the current language again neither saves nor raises the event.
    if (lang != currentLanguage_)
        SetLanguage(lang);
}

// Does not skip a language equal to the current one, so at start the TextManager is given its
// language even if currentLanguage_ already holds that value.
bool LocalizationManager::SetLanguage(Language lang)
{
    if (!textManager_ || !textManager_->HasLanguage(lang)) {
        Engine::Debug::LogError(Engine::Format("Language '{0}' is not enabled", LanguageCode(lang)));
        return false;
    }
    Language old = currentLanguage_;
    currentLanguage_ = lang;
    Engine::PlayerPrefs::SetString(PreferenceKey, LanguageCode(lang));
    Engine::PlayerPrefs::Save();
    textManager_->SetCurrentLang(lang);
    // Comes last so that handlers asking for texts or the current language already see the new
    // one.
    if (!LanguageChanged.Empty())
        LanguageChanged.Invoke(this, LanguageChangedEventArgs(old, lang));
    return true;
}

// Whichever step succeeds goes through SetLanguage, which saves the choice. A language taken from
// the device or the fallback is therefore read as the saved one at the next start.
void LocalizationManager::ReadSavedLanguage()
{
    std::string saved = Engine::PlayerPrefs::GetString(PreferenceKey, "");
    if (!saved.empty()) {
        auto lang = ParseLanguage(saved);
        std::string error;
        // An empty error means the saved language can be used. That implies lang has a value, so
        // reading it below is valid.
        if (!lang)
            error = "Language '" + saved + "' not found";
        else if (!textManager_->HasLanguage(*lang))
            error = "Language '" + saved + "' is not enabled";
        if (error.empty()) {
            SetLanguage(*lang);
            Engine::Debug::Log(Engine::Format("I18n: set current language from player pref: {0}", saved));
            return;
        }
        Engine::Debug::LogWarning(
            Engine::Format("I18n: Could not set current language from Player Prefs. Exception: {0}", error));
    }
    // A device language that is not in the map comes back as "en", so English is tried here before
    // the configured fallback.
    auto device = ParseLanguage(GetSystemLanguage());
    if (device && textManager_->HasLanguage(*device)) {
        SetLanguage(*device);
        return;
    }
    SelectStartLanguage(textManager_->FallbackLanguage());
}

void LocalizationManager::SelectStartLanguage(std::string_view fallbackCode)
{
    auto fallback = ParseLanguage(fallbackCode);
    if (fallback && textManager_->HasLanguage(*fallback)) {
        SetLanguage(*fallback);
        return;
    }
    // A packaging error: the mask must enable the fallback language.
    throw std::runtime_error(Engine::Format("The fallback language '{0}' is not enabled", fallbackCode));
}

std::vector<Language> LocalizationManager::EnabledLanguages() const
{
    std::vector<Language> out;
    if (textManager_)
        for (auto& [lang, table] : textManager_->localizations())
            out.push_back(lang);
    return out;
}

// Returns the stored text with its markup still in place; the GetText overloads resolve it.
std::string LocalizationManager::Item(const std::string& key) const
{
    return textManager_ ? textManager_->Item(key) : ToUpperId(key);
}

bool LocalizationManager::ContainKey(const std::string& key) const
{
    return textManager_ && textManager_->ContainsKey(key);
}

// A group is '{', at least one character that is neither space nor brace, then '}'. The callback
// gets the start and the position after the closing brace: "a {b} c" calls fn(2, 5). "{}" and "{a
// b}" are passed over.
void LocalizationManager::ForEachKeyGroup(std::string_view text,
                                          const std::function<void(std::size_t, std::size_t)>& fn)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        std::size_t open = text.find('{', i);
        if (open == std::string_view::npos)
            return;
        std::size_t j = open + 1;
        while (j < n && !IsSpace(text[j]) && text[j] != '{' && text[j] != '}')
            ++j;
        if (j < n && text[j] == '}' && j > open + 1) {
            fn(open, j + 1);
            i = j + 1;
        } else {
            // Moves on by one character only, so in "{x{y}" the inner group "{y}" is still found.
            i = open + 1;
        }
    }
}

// Makes a single pass. Inserted text is not searched here; Resolve calls again for groups that it
// brings in.
std::string LocalizationManager::ReplaceText(const std::string& text, const ReplaceValues* parameters) const
{
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t previous = 0;
    std::string_view view(text);
    ForEachKeyGroup(view, [&](std::size_t begin, std::size_t end) {
        out.append(view.substr(previous, begin - previous));
        std::string_view inner = view.substr(begin + 1, end - begin - 2);
        // ForEachKeyGroup reports no empty groups, so front() has a character to read. A group
        // starting with InnerKey is replaced by the text of the id behind it, the others by a
        // named parameter.
        if (inner.front() == InnerKey) {
            out += Item(std::string(inner.substr(1)));
        } else {
            auto found = parameters ? parameters->find(inner) : ReplaceValues::const_iterator{};
            if (parameters && found != parameters->end())
                out += found->second;
            else
                out.append(view.substr(begin, end - begin));
        }
        previous = end;
    });
    out.append(view.substr(previous));
    return out;
}

std::string LocalizationManager::Resolve(const std::string& key, const ReplaceValues* values, int iterationLimit) const
{
    std::string text = Item(key);
    // The first pass always runs and the limit counts the repeats: 3 allows four passes, 0 or less
    // allows one.
    int passes = iterationLimit <= 0 ? 1 : iterationLimit + 1;
    for (int pass = 0; pass < passes; ++pass) {
        std::string next = ReplaceText(text, values);
        if (next == text)
            break;
        // Stops texts that include themselves from growing without end. A text already above
        // MaxMarkupLength may still change as long as it gets no longer. The last accepted text is
        // returned, possibly with groups left in it.
        if (next.size() > std::max(MaxMarkupLength, text.size())) {
            Engine::Debug::LogWarning(Engine::Format("Text {0} keeps growing past {1} characters; markup stopped",
                                                     ToUpperId(key), text.size()));
            break;
        }
        text = std::move(next);
    }
    return text;
}

std::string LocalizationManager::GetText(const std::string& key, int iterationLimit) const
{
    return Resolve(key, nullptr, iterationLimit);
}

std::string LocalizationManager::GetText(const std::string& key, const ReplaceValues& replaceObj,
                                         int iterationLimit) const
{
    return Resolve(key, &replaceObj, iterationLimit);
}

std::string LocalizationManager::GetText(const std::string& key, const std::vector<std::string>& replaceObj) const
{
    // Values go in after the markup is resolved, so braces inside a value are not taken for
    // groups.
    return ReplaceIndexedValues(Resolve(key, nullptr, ReplaceIterationLimit), replaceObj);
}

// Values are inserted as they are and not searched again, so a value containing "@%2" does not
// pull in another one.
std::string LocalizationManager::ReplaceIndexedValues(const std::string& text, const std::vector<std::string>& values)
{
    if (values.empty())
        return text;
    const std::string_view header = ReplaceIndexedValueKeyHeader;
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (true) {
        std::size_t at = text.find(header, i);
        if (at == std::string::npos)
            break;
        out.append(text, i, at - i);
        std::size_t digits = at + header.size();
        std::size_t digitsEnd = digits;
        while (digitsEnd < text.size() && text[digitsEnd] >= '0' && text[digitsEnd] <= '9')
            ++digitsEnd;
        // The longest index that names a value wins, so "@%1" never takes the start of "@%10".
        bool matched = false;
        // Indexes start at 1 and have no leading zero, so "@%0" and "@%05" stay as written.
        if (digitsEnd > digits && text[digits] != '0') {
            // Tries the longest number first and drops digits from the end: with three values,
            // "@%12" becomes the first value followed by "2". The limit of nine digits keeps
            // std::stoul within range even where unsigned long has 32 bits.
            for (std::size_t end = std::min(digitsEnd, digits + 9); end > digits && !matched; --end) {
                std::size_t index = std::stoul(text.substr(digits, end - digits));
                if (index >= 1 && index <= values.size()) {
                    out += values[index - 1];
                    i = end;
                    matched = true;
                }
            }
        }
        // Copies the header and goes on right behind it, so the loop moves forward and the digits
        // are copied as ordinary text.
        if (!matched) {
            out.append(header);
            i = digits;
        }
    }
    out.append(text, i, std::string::npos);
    return out;
}

bool LocalizationManager::IsDynamicText(const std::string& text) const
{
    bool hasGroup = false;
    // The temporary from Item lives until the end of this statement, so the view that
    // ForEachKeyGroup works on stays valid during the callbacks.
    ForEachKeyGroup(Item(text), [&](std::size_t, std::size_t) { hasGroup = true; });
    return hasGroup || text.find(ReplaceIndexedValueKeyHeader) != std::string::npos;
}

std::string LocalizationManager::GetSystemLanguage()
{
    return Get2LetterISOCodeFromSystemLanguage(Engine::Application::systemLanguage(), Language::en);
}

std::string LocalizationManager::Get2LetterISOCodeFromSystemLanguage(const std::string& lang, Language defaultLanguage)
{
    if (auto code = DeviceLanguageMap::CodeOf(lang))
        return std::string(*code);
    return LanguageCode(defaultLanguage);
}

// Goes from value to code to device name, so Language::zh gives "Chinese" and a value out of range
// gives "Unknown".
std::string LocalizationManager::GetLanguageName(Language lang)
{
    return std::string(DeviceLanguageMap::NameOf(LanguageCode(lang)).value_or("Unknown"));
}

} // namespace Corvane::Localization

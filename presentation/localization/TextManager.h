#pragma once
// The text tables of every enabled language, each laid over the fallback language's table.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "presentation/localization/ILocalizationParser.h"
#include "presentation/localization/Language.h"

namespace Corvane::Localization {

class TextManager
{
public:
    using Localizations = std::map<Language, std::shared_ptr<TextTable>>;

    // Reads the tables from the text resources at once. A missing file is logged and read as empty.
    TextManager(std::string filesPath, std::string textTemplatesPath, std::string fallbackLanguage,
                std::int32_t languagesMask);
    // Completes tables read elsewhere with the templates and the fallback language's entries.
    // Throws std::invalid_argument when a templates id is already in the fallback table.
    TextManager(Localizations localizations, std::string textTemplatesPath, std::string fallbackLanguage);

    const Localizations& localizations() const { return localizations_; }
    const std::string& FallbackLanguage() const { return fallbackLanguage_; }
    void SetFallbackLanguage(const std::string& code) { fallbackLanguage_ = code; }
    Language CurrentLang() const { return currentLang_; }
    // Selects the language's table; false (nothing changes) when it has none.
    bool SetCurrentLang(Language lang);
    bool HasLanguage(Language lang) const { return localizations_.count(lang) > 0; }

    // The text of the id (upper-cased) in the current table; the upper-cased id when it has none.
    std::string Item(const std::string& key) const;
    // The text, or null when the current table lacks the id.
    const std::string* Find(const std::string& key) const;
    bool ContainsKey(const std::string& key) const { return Find(key) != nullptr; }

    std::string FilesPath;
    std::string TextTemplatesPath;
    std::int32_t LanguagesMask = 0;

private:
    std::shared_ptr<TextTable> ReadTable(const std::string& path, const TextTable* merge) const;
    void GetLocalizationsFromFiles();
    void GetLocalizations();

    std::string fallbackLanguage_;
    Localizations localizations_;
    Language currentLang_ = Language::en;
    std::shared_ptr<TextTable> currentLocalization_;
};

} // namespace Corvane::Localization

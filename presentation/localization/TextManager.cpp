/*
 * Builds one text table per language and answers lookups from the table currently selected. One
 * constructor reads the tables from files, the other completes tables handed to it. Both put the
 * templates into the fallback table first, so the other languages receive them along with the
 * fallback texts. SetCurrentLang must succeed once before Find can return a text.
 */
#include "presentation/localization/TextManager.h"

#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/log/Debug.h"
#include "presentation/localization/CsvLocalizationParser.h"

namespace Corvane::Localization {

namespace {
std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}
} // namespace

TextManager::TextManager(std::string filesPath, std::string textTemplatesPath, std::string fallbackLanguage,
                         std::int32_t languagesMask)
    : FilesPath(std::move(filesPath)), TextTemplatesPath(std::move(textTemplatesPath)), LanguagesMask(languagesMask),
      fallbackLanguage_(std::move(fallbackLanguage))
{
    GetLocalizationsFromFiles();
}

TextManager::TextManager(Localizations localizations, std::string textTemplatesPath, std::string fallbackLanguage)
    : TextTemplatesPath(std::move(textTemplatesPath)), fallbackLanguage_(std::move(fallbackLanguage)),
      localizations_(std::move(localizations))
{
    GetLocalizations();
}

// A merge table is the base that the parsed file is combined with. If the file is missing, the
// result is a copy of that base, so the language still shows the fallback texts.
std::shared_ptr<TextTable> TextManager::ReadTable(const std::string& path, const TextTable* merge) const
{
    CsvLocalizationParser parser;
    parser.sourceName = path;
    auto text = Engine::Resources::LoadText(path);
    if (!text) {
        Engine::Debug::LogError(Engine::Format("Localization file {0} not found", path));
        return std::make_shared<TextTable>(merge ? *merge : TextTable{});
    }
    return std::make_shared<TextTable>(parser.Parse(*text, merge));
}

void TextManager::GetLocalizationsFromFiles()
{
    localizations_.clear();
    std::shared_ptr<TextTable> templates;
    if (!TextTemplatesPath.empty())
        templates = ReadTable(TextTemplatesPath, nullptr);
    std::shared_ptr<TextTable> fallback;
    if (!fallbackLanguage_.empty()) {
        fallback = ReadTable(JoinPath(FilesPath, fallbackLanguage_), nullptr);
        // Templates must go in before the language loop, because the other tables are read with
        // this one as their base. On a duplicate id emplace keeps the fallback's own text, and
        // only an error is logged.
        if (templates) {
            for (auto& [id, text] : *templates) {
                if (!fallback->emplace(id, text).second)
                    Engine::Debug::LogError(Engine::Format("Key duplicated {0}", id));
            }
        }
    }
    for (Language lang : AllLanguages()) {
        // Each language owns the mask bit at its enum value; value 3 is tested with 8, for
        // instance. The fallback table is read even when its own bit is off.
        if ((LanguagesMask & (1 << static_cast<int>(lang))) == 0)
            continue;
        std::string code = LanguageCode(lang);
        // The fallback language shares the table already read instead of loading the file twice.
        if (fallback && code == fallbackLanguage_)
            localizations_[lang] = fallback;
        else
            localizations_[lang] = ReadTable(JoinPath(FilesPath, code), fallback.get());
    }
}

void TextManager::GetLocalizations()
{
    std::shared_ptr<TextTable> templates;
    if (!TextTemplatesPath.empty())
        templates = ReadTable(TextTemplatesPath, nullptr);
    // Without a fallback code, or without a table for it, the given tables stay as they were.
    if (fallbackLanguage_.empty())
        return;
    auto fallbackLang = ParseLanguage(fallbackLanguage_);
    auto found = fallbackLang ? localizations_.find(*fallbackLang) : localizations_.end();
    if (found == localizations_.end() || !found->second)
        return;
    std::shared_ptr<TextTable> fallback = found->second;
    if (templates) {
        // Unlike the file path, a duplicate here throws. Ids inserted before that remain in the
        // table, which the caller may share.
        for (auto& [id, text] : *templates)
            if (!fallback->emplace(id, text).second)
                throw std::invalid_argument(Engine::Format("Key duplicated {0}", id));
    }
    for (auto& [lang, table] : localizations_) {
        if (lang == *fallbackLang)
            continue;
        // A language listed with a null table gets an empty one, and so ends up as a plain copy of
        // the fallback entries.
        if (!table)
            table = std::make_shared<TextTable>();
        bool added = false;
        for (auto& [id, text] : *fallback)
            added = table->emplace(id, text).second || added;
        if (added)
            Engine::Debug::Log(
                Engine::Format("Add fallback lang {0} to lang {1}", fallbackLanguage_, LanguageCode(lang)));
    }
}

bool TextManager::SetCurrentLang(Language lang)
{
    auto it = localizations_.find(lang);
    // Leaving before either member is assigned keeps currentLang_ and currentLocalization_ in
    // step.
    if (it == localizations_.end())
        return false;
    currentLang_ = lang;
    currentLocalization_ = it->second;
    return true;
}

const std::string* TextManager::Find(const std::string& key) const
{
    // Until a language has been selected every lookup misses, and Item then returns the
    // upper-cased id.
    if (!currentLocalization_)
        return nullptr;
    auto it = currentLocalization_->find(ToUpperId(key));
    // The pointer refers into the table itself, so it is good only while that entry exists.
    return it == currentLocalization_->end() ? nullptr : &it->second;
}

std::string TextManager::Item(const std::string& key) const
{
    const std::string* text = Find(key);
    return text ? *text : ToUpperId(key);
}

} // namespace Corvane::Localization

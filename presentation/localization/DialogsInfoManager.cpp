/*
 * Reads the dialogue table into a map keyed by upper-case id, and works out which text ids belong
 * to a group or to a blueprint's feedback. Both constructors fill the map through FillDialogInfo,
 * and the const queries afterwards only read it. Whether a text exists is asked of the
 * LocalizationManager, so those answers follow its state at the time of the call. Groups and
 * feedback come back as ids, which the caller still has to turn into texts.
 */
#include "presentation/localization/DialogsInfoManager.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/log/Debug.h"
#include "foundation/core/AssetsManager.h"
#include "presentation/localization/CsvLocalizationParser.h"
#include "presentation/localization/LocalizationManager.h"

namespace Game::Localization {

using Corvane::Localization::LocalizationManager;

namespace {
std::string Trim(std::string_view s, const char* chars)
{
    auto b = s.find_first_not_of(chars);
    // A string made only of trimmed characters ends here, so the last position below is known to
    // exist.
    if (b == std::string_view::npos)
        return "";
    auto e = s.find_last_not_of(chars);
    return std::string(s.substr(b, e - b + 1));
}
// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, or the loop would not end.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to)
{
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}
std::string LineBreaks(std::string s)
{
    return ReplaceAll(ReplaceAll(std::move(s), "/n", "\n"), "/N", "\n");
}
// NEG_TID with "farm" and 2 gives "TID_farm_negative_2". The default patterns hold no "[ID]", so
// the blueprint id has no effect on them.
std::string FeedbackId(const char* pattern, const std::string& blueprintId, int index)
{
    return ReplaceAll(ReplaceAll(pattern, DialogsInfoManager::REPLACE_ID, blueprintId), DialogsInfoManager::REPLACE_IND,
                      std::to_string(index));
}
} // namespace

DialogsInfoManager::DialogsInfoManager(const std::string& fileContents)
    : localizationManager_(LocalizationManager::Instance())
{
    FillDialogInfo(fileContents);
}

DialogsInfoManager::DialogsInfoManager(const std::string& path, const std::string& fileName)
    : localizationManager_(LocalizationManager::Instance())
{
    // The two parts are joined as they are, so path has to bring its own closing slash.
    auto asset = Corvane::Utils::Assets::AssetsManager::LoadText(path + fileName);
    if (!asset) {
        // A packaging error: the game must not start without it.
        throw std::runtime_error(Engine::Format("Dialogue table {0}{1} is missing", path, fileName));
    }
    // FillDialogInfo ends a line at either character, so an unconverted "\r\n" would count as two
    // lines and put the line numbers in its messages out of step.
    FillDialogInfo(ReplaceAll(asset->text(), "\r\n", "\n"));
}

void DialogsInfoManager::FillDialogInfo(const std::string& text)
{
    std::string_view rest(text);
    // A byte-order mark would otherwise become part of the first id.
    if (rest.substr(0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix(3);
    int lineNumber = 0;
    while (!rest.empty()) {
        std::size_t end = rest.find_first_of(LINEBREAK_SEPERATOR);
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        ++lineNumber;
        if (line.empty())
            continue;
        std::vector<std::string_view> fields;
        // Empty fields are kept so that positions hold: "A;;wave" gives "A", an empty character
        // and "wave".
        for (std::size_t from = 0;;) {
            std::size_t split = line.find(FIELD_SEPERATOR, from);
            fields.push_back(
                line.substr(from, split == std::string_view::npos ? std::string_view::npos : split - from));
            if (split == std::string_view::npos)
                break;
            from = split + 1;
        }
        // Fields after the third are ignored, but a row with fewer is logged and skipped.
        if (fields.size() < 3) {
            Engine::Debug::LogError(
                Engine::Format("Malformed dialogue line {0}: needs id;character;animation ({1})", lineNumber, line));
            continue;
        }
        std::string id = Corvane::Localization::ToUpperId(Trim(fields[0], " \t\v\f\r\n"));
        // The first row of an id wins and later ones are dropped silently, as are rows without an
        // id. getDialogueInfo relies on no empty key being stored.
        if (id.empty() || dialoguesCharInfo_.count(id))
            continue;
        DialogueCharacterInfo info;
        std::string character = LineBreaks(Trim(fields[1], " "));
        std::string animation = LineBreaks(Trim(fields[2], " "));
        // An empty field leaves the default set by DialogueCharacterInfo.
        if (!character.empty())
            info.Character = character;
        if (!animation.empty())
            info.Animation = animation;
        dialoguesCharInfo_.emplace(std::move(id), std::move(info));
    }
}

// Prefers the manager kept at construction and asks for the current instance when that reference
// holds none. The result can still be null, so callers check it.
LocalizationManager* DialogsInfoManager::localization() const
{
    if (auto* live = localizationManager_.get())
        return live;
    return LocalizationManager::Instance();
}

bool DialogsInfoManager::Has(const std::string& tid) const
{
    auto* lm = localization();
    return lm && lm->ContainKey(tid);
}

// English stands in while there is no manager.
Corvane::Localization::Language DialogsInfoManager::userLanguage() const
{
    auto* lm = localization();
    return lm ? lm->CurrentLanguage() : Corvane::Localization::Language::en;
}

// The unnumbered id hides the numbered ones. Numbering must start at 1 without gaps: with _1, _2
// and _4 present, only the first two are returned. A group without texts gives an empty list.
std::vector<std::string> DialogsInfoManager::GetTextGroupIds(const std::string& groupTid) const
{
    std::string single = Engine::Format("TID_{0}", groupTid);
    if (Has(single))
        return {single};
    std::vector<std::string> ids;
    for (int k = 1;; ++k) {
        std::string id = Engine::Format("TID_{0}_{1}", groupTid, k);
        if (!Has(id))
            break;
        ids.push_back(std::move(id));
    }
    return ids;
}

std::optional<DialogueCharacterInfo>
DialogsInfoManager::getDialogueInfo(const std::optional<std::string>& tid,
                                    const std::optional<std::string>& default_tid) const
{
    if (!tid && !default_tid)
        return std::nullopt;
    // An absent tid becomes an empty key, which matches no row, so the search moves on to
    // default_tid.
    std::string id = Corvane::Localization::ToUpperId(tid.value_or(""));
    std::string fallback = Corvane::Localization::ToUpperId(default_tid.value_or(""));
    if (auto it = dialoguesCharInfo_.find(id); it != dialoguesCharInfo_.end())
        return it->second;
    if (!fallback.empty())
        if (auto it = dialoguesCharInfo_.find(fallback); it != dialoguesCharInfo_.end())
            return it->second;
    // Ids that were given but have no row still yield a usable result with the default character
    // and animation.
    return DialogueCharacterInfo{};
}

void DialogsInfoManager::GetGameplayFeedbackTexts(const std::string& blueprintId,
                                                  std::vector<std::string>& positiveMessages,
                                                  std::vector<std::string>& negativeMessages) const
{
    // Appends to the list without clearing it. If only the blueprint's texts 1 and 3 exist, the
    // list gets own 1, default 2 and own 3, then stops at 4. From the fourth place on, the first
    // gap ends the list. The default ids are added without checking that they exist.
    auto fill = [&](const char* own, const char* fallback, std::vector<std::string>& list) {
        for (int i = 1;; ++i) {
            std::string id = FeedbackId(own, blueprintId, i);
            if (Has(id))
                list.push_back(std::move(id));
            else if (i <= 3)
                list.push_back(FeedbackId(fallback, blueprintId, i));
            else
                break;
        }
    };
    fill(NEG_TID, DEF_NEG_TID, negativeMessages);
    fill(POS_TID, DEF_POS_TID, positiveMessages);
}

void DialogsInfoManager::GetRandomFeedbackTexts(const std::string& blueprintId,
                                                std::vector<std::string>& positiveMessages,
                                                std::vector<std::string>& negativeMessages) const
{
    // Shuffling the numbers 1 to 70 and taking the first three gives distinct picks without
    // retries.
    std::vector<int> numbers(70);
    std::iota(numbers.begin(), numbers.end(), 1);
    std::shuffle(numbers.begin(), numbers.end(), Engine::Random::engine());
    // Both lists get the same number in each round, so entries at the same place belong to the
    // same feedback number. Earlier contents of the lists are kept.
    for (int k = 0; k < 3; ++k) {
        negativeMessages.push_back(FeedbackId(NEG_TID, blueprintId, numbers[static_cast<std::size_t>(k)]));
        positiveMessages.push_back(FeedbackId(POS_TID, blueprintId, numbers[static_cast<std::size_t>(k)]));
    }
}

} // namespace Game::Localization

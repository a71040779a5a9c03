/*
 * Builds the pages of a dialogue from text ids or takes them ready-made. For ids, the replacement
 * values are first flattened into one parameter list, and each page then looks up its speaker,
 * animation and text through the localization manager.
 */
#include "game/contracts/DialoguePopupParameters.h"

#include "presentation/localization/DialogueCharacterInfo.h"
#include "presentation/localization/GameLocalizationManager.h"

namespace Game::UI {

using Game::Localization::GameLocalizationManager;

DialogueData::DialogueData(const std::string& tid, const std::string& default_tid,
                           const std::optional<std::vector<std::string>>& param)
{
    Localization::DialogueCharacterInfo info;
    GameLocalizationManager* game =
        GameLocalizationManager::IsAvailable() ? GameLocalizationManager::Instance() : nullptr;
    if (game)
        if (auto row = game->getDialogueInfo(tid, default_tid.empty() ? std::nullopt : std::optional(default_tid)))
            info = *row;
    character_ = info.Character;
    animation_ = info.Animation;
    // Without a manager the raw id serves as the message, unformatted, and the speaker and
    // animation keep their defaults.
    if (!game) {
        message_ = tid;
        return;
    }
    // The condition groups as (exists or no default) ? tid : default_tid, so an unknown tid is
    // still used when there is nothing to fall back on.
    const std::string& id = game->TextExist(tid) || default_tid.empty() ? tid : default_tid;
    message_ = param ? game->getText(id, *param) : game->getText(id);
}

DialoguePopupParameters::DialoguePopupParameters(std::string dialogueId, std::string dialogueType,
                                                 const std::vector<std::string>& tids, bool allowSkip,
                                                 std::optional<ReplaceValues> replaceObj)
    : ReplaceObj(std::move(replaceObj)), dialogueId_(std::move(dialogueId)), dialogueType_(std::move(dialogueType)),
      allowSkip_(allowSkip)
{
    // Reads the member, since the replaceObj argument has already been moved from.
    const auto param = GetParams(ReplaceObj);
    for (const std::string& tid : tids)
        charsToShow_.emplace_back(tid, "", param);
}

DialoguePopupParameters::DialoguePopupParameters(std::string dialogueId, std::string dialogueType,
                                                 std::vector<DialogueData> pages, bool allowSkip)
    : dialogueId_(std::move(dialogueId)), dialogueType_(std::move(dialogueType)), charsToShow_(std::move(pages)),
      allowSkip_(allowSkip)
{}

// Keys are dropped and only order matters: {a: 5, b: x} becomes {5, x}. An empty list still gives
// a present, empty result, unlike no list at all.
std::optional<std::vector<std::string>>
DialoguePopupParameters::GetParams(const std::optional<ReplaceValues>& replaceObj)
{
    if (!replaceObj)
        return std::nullopt;
    std::vector<std::string> values;
    for (const auto& [key, value] : *replaceObj)
        values.push_back(value);
    return values;
}

} // namespace Game::UI

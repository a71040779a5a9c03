/*
 * Forwards text requests to the LocalizationManager and dialogue requests to a DialogsInfoManager
 * that it creates itself. Initialize has to run before the dialogue methods return anything; until
 * then they give empty results. Text lookups do not depend on it, since they fall back to the
 * current LocalizationManager instance, and with no instance at all they answer with the
 * upper-case id.
 */
#include "presentation/localization/GameLocalizationManager.h"

#include "presentation/localization/CsvLocalizationParser.h"
#include "presentation/localization/LocalizationConfig.h"

namespace Game::Localization {

using Corvane::Localization::Language;

void GameLocalizationManager::Initialize()
{
    localizationManager_ = LocalizationManager::Instance();
    // The constructor throws when the table is missing, so in that case the exception leaves
    // Initialize and dialogsInfoManager_ stays as it was.
    dialogsInfoManager_ = std::make_unique<DialogsInfoManager>(DIALOGUES_PATH, DIALOGUES_FILE);
}

// Has to run before LocalizationManager::Initialize, which reads these settings to build its
// TextManager.
void GameLocalizationManager::SetupConfig(Corvane::Localization::LocalizationConfig& config)
{
    config.FilesPath = "tids/";
    config.TextTemplatesPath.clear();
    config.FallbackLanguage = "en";
    // Clears languages set earlier, so the mask ends up with only the bit of English, value 1. The
    // fallback language must be among the enabled ones, because the manager throws at start when
    // it needs a fallback that is not.
    config.SetLanguagesMask(0);
    config.EnableLanguage(Language::en);
}

// Asks for the instance again when the kept reference holds none, which also covers calls made
// before Initialize. Callers must expect null.
GameLocalizationManager::LocalizationManager* GameLocalizationManager::localization() const
{
    if (auto* live = localizationManager_.get())
        return live;
    return LocalizationManager::Instance();
}

Language GameLocalizationManager::UserLanguage() const
{
    auto* lm = localization();
    return lm ? lm->CurrentLanguage() : Language::en;
}

void GameLocalizationManager::SetUserLanguage(Language lang)
{
    if (auto* lm = localization())
        lm->SetCurrentLanguage(lang);
}

std::string GameLocalizationManager::getText(const std::string& tid) const
{
    auto* lm = localization();
    return lm ? lm->GetText(tid, LocalizationManager::ReplaceIterationLimit) : Corvane::Localization::ToUpperId(tid);
}

// Only tid is tested. default_tid is used as it is, even if it has no text either.
std::string GameLocalizationManager::getText(const std::string& tid, const std::string& default_tid) const
{
    return getText(TextExist(tid) ? tid : default_tid);
}

// Without a manager the values are still put into the id itself, so both paths treat numbered
// placeholders alike.
std::string GameLocalizationManager::getText(const std::string& tid, const std::vector<std::string>& param) const
{
    auto* lm = localization();
    return lm ? lm->GetText(tid, param)
              : LocalizationManager::ReplaceIndexedValues(Corvane::Localization::ToUpperId(tid), param);
}

std::string GameLocalizationManager::getText(const std::string& tid, const std::vector<std::string>& param,
                                             const std::string& default_tid) const
{
    return getText(TextExist(tid) ? tid : default_tid, param);
}

// Answers false without a manager, which makes the overloads with a default choose default_tid.
bool GameLocalizationManager::TextExist(const std::string& tid) const
{
    auto* lm = localization();
    return lm && lm->ContainKey(tid);
}

std::vector<std::string> GameLocalizationManager::getTextGroupIds(const std::string& groupTid) const
{
    return dialogsInfoManager_ ? dialogsInfoManager_->GetTextGroupIds(groupTid) : std::vector<std::string>{};
}

std::optional<DialogueCharacterInfo>
GameLocalizationManager::getDialogueInfo(const std::optional<std::string>& tid,
                                         const std::optional<std::string>& default_tid) const
{
    // No value comes back before Initialize, the same answer as for two absent ids.
    return dialogsInfoManager_ ? dialogsInfoManager_->getDialogueInfo(tid, default_tid) : std::nullopt;
}

void GameLocalizationManager::GetGameplayFeedbackTexts(const std::string& blueprintId,
                                                       std::vector<std::string>& positiveMessages,
                                                       std::vector<std::string>& negativeMessages) const
{
    // Before Initialize both lists are left untouched.
    if (dialogsInfoManager_)
        dialogsInfoManager_->GetGameplayFeedbackTexts(blueprintId, positiveMessages, negativeMessages);
}

void GameLocalizationManager::GetRandomFeedbackTexts(const std::string& blueprintId,
                                                     std::vector<std::string>& positiveMessages,
                                                     std::vector<std::string>& negativeMessages) const
{
    if (dialogsInfoManager_)
        dialogsInfoManager_->GetRandomFeedbackTexts(blueprintId, positiveMessages, negativeMessages);
}

} // namespace Game::Localization

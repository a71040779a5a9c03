/*
 * Declares the scene singleton through which game code reaches texts and dialogue data. It holds a
 * reference to the LocalizationManager, which does the lookups, and owns the DialogsInfoManager,
 * which Initialize creates. The getText overloads differ in whether they fill in values and
 * whether they switch to a second id when the first has no text.
 */
#pragma once
// The game's access to texts: fallback ids, dialogue groups, the dialogue table, feedback texts.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/core/SceneBehaviourSingleton.h"
#include "presentation/localization/DialogsInfoManager.h"
#include "presentation/localization/LocalizationManager.h"

namespace Corvane::Localization {
// A forward declaration is enough, as SetupConfig takes the type only by reference.
class LocalizationConfig;
}

namespace Game::Localization {

class GameLocalizationManager : public Corvane::Utils::SceneBehaviourSingleton<GameLocalizationManager>
{
public:
    using LocalizationManager = Corvane::Localization::LocalizationManager;

    // Joined directly with DIALOGUES_FILE, so the closing slash is needed.
    static constexpr const char* DIALOGUES_PATH = "tids/";
    static constexpr const char* DIALOGUES_FILE = "dialogues";

    std::string TypeName() const override { return "GameLocalizationManager"; }
    void Initialize() override;

    // The game's text settings: files under "tids/", English as the fallback, the shipped languages.
    static void SetupConfig(Corvane::Localization::LocalizationConfig& config);

    Corvane::Localization::Language UserLanguage() const;
    // Does nothing without a manager. Choosing the current language again has no effect, and one
    // that is not enabled is logged and refused.
    void SetUserLanguage(Corvane::Localization::Language lang);

    std::string getText(const std::string& tid) const;
    // The text of tid when the current language has it, else of default_tid.
    std::string getText(const std::string& tid, const std::string& default_tid) const;
    // Placeholders count from 1, so "@%1" takes param[0].
    std::string getText(const std::string& tid, const std::vector<std::string>& param) const;
    std::string getText(const std::string& tid, const std::vector<std::string>& param,
                        const std::string& default_tid) const;
    bool TextExist(const std::string& tid) const;

    std::vector<std::string> getTextGroupIds(const std::string& groupTid) const;
    std::optional<DialogueCharacterInfo> getDialogueInfo(const std::optional<std::string>& tid,
                                                         const std::optional<std::string>& default_tid) const;
    // Fills the lists with text ids, not texts, and adds them behind what the lists already hold.
    void GetGameplayFeedbackTexts(const std::string& blueprintId, std::vector<std::string>& positiveMessages,
                                  std::vector<std::string>& negativeMessages) const;
    void GetRandomFeedbackTexts(const std::string& blueprintId, std::vector<std::string>& positiveMessages,
                                std::vector<std::string>& negativeMessages) const;

    // Null until Initialize has succeeded. The object stays owned by this class, so callers must
    // not delete it.
    DialogsInfoManager* dialogsInfoManager() const { return dialogsInfoManager_.get(); }

private:
    LocalizationManager* localization() const;

    Engine::Ref<LocalizationManager> localizationManager_;
    std::unique_ptr<DialogsInfoManager> dialogsInfoManager_;
};

} // namespace Game::Localization

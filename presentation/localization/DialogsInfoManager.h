#pragma once
// The dialogue table ("id;character;animation" lines), text groups and the building feedback texts.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "presentation/localization/DialogueCharacterInfo.h"
#include "presentation/localization/Language.h"

namespace Corvane::Localization {
class LocalizationManager;
}

namespace Game::Localization {

class DialogsInfoManager
{
public:
    static constexpr const char* REPLACE_ID = "[ID]";
    static constexpr const char* REPLACE_IND = "[IND]";
    static constexpr const char* NEG_TID = "TID_[ID]_negative_[IND]";
    static constexpr const char* POS_TID = "TID_[ID]_positive_[IND]";
    static constexpr const char* DEF_NEG_TID = "TID_default_negative_[IND]";
    static constexpr const char* DEF_POS_TID = "TID_default_positive_[IND]";
    static constexpr const char* CUSTOM_LINEBREAK = "/n";
    static constexpr const char* LINEBREAK_SEPERATOR = "\n\r";
    static constexpr char FIELD_SEPERATOR = ';';

    // From the table's text.
    explicit DialogsInfoManager(const std::string& fileContents);
    // From the text resource path + fileName; a missing table is logged and read as empty.
    DialogsInfoManager(const std::string& path, const std::string& fileName);

    // "TID_" + group alone when it exists, else "TID_" + group + "_1" .. "_n" while they exist.
    std::vector<std::string> GetTextGroupIds(const std::string& groupTid) const;
    // The row of tid, else of default_tid, else the default row; none when both ids are absent.
    std::optional<DialogueCharacterInfo> getDialogueInfo(const std::optional<std::string>& tid,
                                                         const std::optional<std::string>& default_tid) const;
    // The blueprint's own feedback texts, the defaults filling the first three places.
    void GetGameplayFeedbackTexts(const std::string& blueprintId, std::vector<std::string>& positiveMessages,
                                  std::vector<std::string>& negativeMessages) const;
    // Three distinct random feedback numbers from 1 to 70 for the blueprint, unchecked.
    void GetRandomFeedbackTexts(const std::string& blueprintId, std::vector<std::string>& positiveMessages,
                                std::vector<std::string>& negativeMessages) const;
    Corvane::Localization::Language userLanguage() const;

    const std::unordered_map<std::string, DialogueCharacterInfo>& dialoguesCharInfo() const
    {
        return dialoguesCharInfo_;
    }

private:
    void FillDialogInfo(const std::string& text);
    Corvane::Localization::LocalizationManager* localization() const;
    bool Has(const std::string& tid) const;

    Engine::Ref<Corvane::Localization::LocalizationManager> localizationManager_;
    std::unordered_map<std::string, DialogueCharacterInfo> dialoguesCharInfo_;
};

} // namespace Game::Localization

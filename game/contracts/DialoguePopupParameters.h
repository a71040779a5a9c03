#pragma once
// The pages of a dialogue: who says each page, with which animation, and the page's text.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "presentation/ui/UITypes.h"

namespace Game::UI {

class DialogueData
{
public:
    // Character and animation from the dialogue table; the text of tid (else of default_tid), formatted
    // with param when given.
    DialogueData(const std::string& tid, const std::string& default_tid,
                 const std::optional<std::vector<std::string>>& param);
    DialogueData(std::string character, std::string animation, std::string message)
        : character_(std::move(character)), animation_(std::move(animation)), message_(std::move(message))
    {}

    const std::string& Character() const { return character_; }
    const std::string& Animation() const { return animation_; }
    const std::string& Message() const { return message_; }

private:
    std::string character_;
    std::string animation_;
    std::string message_;
};

class DialoguePopupParameters : public Corvane::UI::UIPopupParameters
{
public:
    // The replacement values, in the dictionary's order, are the format parameters of every page.
    using ReplaceValues = std::vector<std::pair<std::string, std::string>>;

    DialoguePopupParameters(std::string dialogueId, std::string dialogueType, const std::vector<std::string>& tids,
                            bool allowSkip, std::optional<ReplaceValues> replaceObj);
    DialoguePopupParameters(std::string dialogueId, std::string dialogueType, std::vector<DialogueData> pages,
                            bool allowSkip);

    const std::string& DialogueId() const { return dialogueId_; }
    const std::string& DialogueType() const { return dialogueType_; }
    const std::vector<DialogueData>& CharsToShow() const { return charsToShow_; }
    bool AllowSkip() const { return allowSkip_; }
    std::optional<ReplaceValues> ReplaceObj;

    static std::optional<std::vector<std::string>> GetParams(const std::optional<ReplaceValues>& replaceObj);

private:
    std::string dialogueId_;
    std::string dialogueType_;
    std::vector<DialogueData> charsToShow_;
    bool allowSkip_ = false;
};

} // namespace Game::UI

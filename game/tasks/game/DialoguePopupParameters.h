#pragma once
// What the dialogue popup is shown with: the dialogue id and type, one page per text id.
#include <map>
#include <string>
#include <vector>

#include "engine/reflect/Value.h"
#include "game/contracts/DialoguePopupParameters.h"

namespace Game::Tasks::Popups {

// The popup's own record, keeping the task's values as the task gave them.
class DialoguePopupParameters : public Game::UI::DialoguePopupParameters
{
public:
    DialoguePopupParameters(std::string dialogueId, std::string dialogueType, std::vector<std::string> tids,
                            bool allowSkip, std::map<std::string, Engine::Reflect::Value> replaceObj)
        : Game::UI::DialoguePopupParameters(dialogueId, dialogueType, tids, allowSkip, Replacements(replaceObj)),
          dialogueId(std::move(dialogueId)), dialogueType(std::move(dialogueType)), tids(std::move(tids)),
          allowSkip(allowSkip), replaceObj(std::move(replaceObj))
    {}
    std::string dialogueId;
    std::string dialogueType;
    std::vector<std::string> tids;
    bool allowSkip = true;
    std::map<std::string, Engine::Reflect::Value> replaceObj;

private:
    static std::optional<ReplaceValues> Replacements(const std::map<std::string, Engine::Reflect::Value>& values)
    {
        if (values.empty())
            return std::nullopt;
        ReplaceValues out;
        for (const auto& [key, value] : values)
            out.emplace_back(key, value.ToString());
        return out;
    }
};

} // namespace Game::Tasks::Popups

#pragma once
// What the dialogue popup is shown with: the dialogue id and type, one page per text id.
#include <map>
#include <string>
#include <vector>

#include "engine/reflect/Value.h"
#include "presentation/ui/UITypes.h"

namespace Game::Tasks::Popups {

class DialoguePopupParameters : public Corvane::UI::UIPopupParameters
{
public:
    DialoguePopupParameters(std::string dialogueId, std::string dialogueType, std::vector<std::string> tids,
                            bool allowSkip, std::map<std::string, Engine::Reflect::Value> replaceObj)
        : dialogueId(std::move(dialogueId)), dialogueType(std::move(dialogueType)), tids(std::move(tids)),
          allowSkip(allowSkip), replaceObj(std::move(replaceObj))
    {}
    std::string dialogueId;
    std::string dialogueType;
    std::vector<std::string> tids;
    bool allowSkip = true;
    std::map<std::string, Engine::Reflect::Value> replaceObj;
};

} // namespace Game::Tasks::Popups

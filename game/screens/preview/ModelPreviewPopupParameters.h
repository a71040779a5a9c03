#pragma once
// What a model preview popup is opened with: the model to show and the ids its arrows browse.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "presentation/ui/UITypes.h"

namespace Game::GameData {
class BlueprintDefinition;
}

namespace Game::UI {

class ModelPreviewPopupParameters : public Corvane::UI::UIPopupParameters
{
public:
    ModelPreviewPopupParameters() = default;
    ModelPreviewPopupParameters(std::shared_ptr<GameData::BlueprintDefinition> definition,
                                std::optional<std::vector<std::string>> ids)
        : bpDef(std::move(definition)), blueprintIdList(std::move(ids))
    {}

    std::shared_ptr<GameData::BlueprintDefinition> bpDef;
    // None when the popup browses nothing.
    std::optional<std::vector<std::string>> blueprintIdList;
};

} // namespace Game::UI

#pragma once
// Where the blueprints manager gets blueprints it does not hold (the server client installs itself),
// and who renders the portraits (the model views).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/blueprints/BlueprintDefinition.h"

namespace Engine {
class Texture2D;
}

namespace Game::Blueprints {

using BlueprintPtr = std::shared_ptr<GameData::BlueprintDefinition>;
using TexturePtr = std::shared_ptr<Engine::Texture2D>;
using FailCallback = std::function<void(const std::string& code, const std::string& message)>;

class IBlueprintsSource
{
public:
    virtual ~IBlueprintsSource() = default;
    virtual void GetBlueprint(const std::string& blueprintId, std::function<void(const BlueprintPtr&)> onSuccess,
                              FailCallback onFail) = 0;
    virtual void GetBlueprints(const std::vector<std::string>& blueprintsIds,
                               std::function<void(const std::vector<BlueprintPtr>&)> onSuccess,
                               FailCallback onFail) = 0;
};

class IPortraitRenderer
{
public:
    virtual ~IPortraitRenderer() = default;
    // Renders the 512 x 512 portrait of the blueprint at the placement index; calls back with the
    // texture (after handing it to the manager's cache) or with an error.
    virtual void Render(const BlueprintPtr& blueprint, int index, std::function<void(const TexturePtr&)> onReady,
                        FailCallback onFail) = 0;
};

} // namespace Game::Blueprints

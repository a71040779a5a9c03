#pragma once
// The platform layout of a model: platforms, voxel containers, and which platform holds a position.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

namespace Engine {
class SceneObject;
class Transform;
} // namespace Engine
namespace Game::GameData {
class BlueprintDefinition;
}

namespace Game::Logic::Gameplay::Constructor {

// What the voxel scene object is handed; it turns it back into the layout.
class IGameplayModelsUsher
{
public:
    virtual ~IGameplayModelsUsher() = default;
};

class IModelsUsher : public IGameplayModelsUsher
{
public:
    virtual void Initialize(std::shared_ptr<GameData::BlueprintDefinition> bpDef, Engine::Transform* parent,
                            const std::string& platformTextureName) = 0;
    virtual int NumWidthPlatforms() const = 0;
    virtual int NumDepthPlatforms() const = 0;
    virtual void CenterAtPlatform(const std::string& platId, int x, int z) = 0;
    virtual void ShowAllPlatforms() = 0;
    virtual Engine::Transform* GetVoxelsContainer(const glm::vec3& position) const = 0;
    virtual Engine::Transform* GetInnerVoxelContainer(const glm::vec3& position) const = 0;
    virtual bool IsBoundaryPosition(const glm::vec3& position) const = 0;
    virtual std::string GetPlatformId(const glm::vec3& position) const = 0;
    virtual bool HasNextPlatform() const = 0;
    virtual void ShowNextPlatform() = 0;
    virtual std::string CurrentPlatformId() const = 0;
    virtual int CurrentPlatformTotalVoxels() const = 0;
};

// The platform's texture on its child "model"; the template's own placement kept under the parent.
namespace UsherUtils {
Engine::SceneObject* CreatePlatformObject(const std::string& templatePath, Engine::Transform* parent,
                                          const std::string& platformTextureName);
}

} // namespace Game::Logic::Gameplay::Constructor

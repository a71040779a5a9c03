#pragma once
// A small copy of a blueprint's model made of pooled preview cubes, one per voxel, each with the
// preview material of its colour. Cubes move between the container and the hidden container and are
// never destroyed here.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"

namespace Engine {
class Renderer;
class Template;
class Transform;
} // namespace Engine
namespace Game::GameData {
class BlueprintDefinition;
}

namespace Game::Logic::Gameplay::Constructor {

class ModelPreview
{
public:
    static constexpr const char* VOXEL_TEMPLATE = "Templates/Popups/Common/VoxelPreview";
    static constexpr const char* MATERIAL_NAME = "preview{0}";

    ModelPreview(Engine::Transform* hiddenContainer, int poolInitialQty);

    void Create(std::shared_ptr<GameData::BlueprintDefinition> bpDef, Engine::Transform* container);
    void Clear();
    void CreatePool(int qty);
    Engine::Renderer* CreateVoxel();
    Engine::Renderer* GetFromPool();
    void CreateModel();
    void ShowVoxel(const glm::vec3& position, const std::string& color);
    static void SetColor(Engine::Renderer* renderer, const std::string& color);

    // Where the model stands on its container's parent for a blueprint size (whole units, toward zero).
    static glm::vec3 ContainerPosition(int width, int depth);

    int VoxelsShown() const { return int(voxelsList.size()); }
    int PoolSize() const { return int(pool.size()); }
    // Cubes made since the preview was built.
    int VoxelsCreated() const { return created; }
    const std::vector<Engine::Ref<Engine::Renderer>>& Voxels() const { return voxelsList; }
    const std::shared_ptr<GameData::BlueprintDefinition>& Blueprint() const { return bpDef; }

private:
    std::shared_ptr<GameData::BlueprintDefinition> bpDef;
    Engine::Ref<Engine::Transform> container;
    Engine::Ref<Engine::Transform> hiddenContainer;
    std::shared_ptr<Engine::Template> voxelTemplate;
    std::vector<Engine::Ref<Engine::Renderer>> voxelsList;
    std::vector<Engine::Ref<Engine::Renderer>> pool;
    int created = 0;
};

} // namespace Game::Logic::Gameplay::Constructor

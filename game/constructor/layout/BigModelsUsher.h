#pragma once
// A grid of platforms under a large model, one shown at a time while the player builds.
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/constructor/layout/IModelsUsher.h"
#include "game/constructor/layout/Limit.h"

namespace Game::Logic::Gameplay::Constructor {

class BigModelsUsher : public IModelsUsher
{
public:
    static constexpr float EVEN_PLATFORM_SIZE = 10.0f;
    static constexpr float ODD_PLATFORM_SIZE = 11.0f;
    // Ids hold one decimal digit each for row and column.
    static constexpr int MAX_PLATFORMS_PER_SIDE = 10;

    void Initialize(std::shared_ptr<GameData::BlueprintDefinition> bpDef, Engine::Transform* parent,
                    const std::string& platformTextureName) override;
    int NumWidthPlatforms() const override { return static_cast<int>(numWidthPlatforms); }
    int NumDepthPlatforms() const override { return static_cast<int>(numDepthPlatforms); }
    void CenterAtPlatform(const std::string& platId, int x, int z) override;
    void ShowAllPlatforms() override;
    Engine::Transform* GetVoxelsContainer(const glm::vec3& position) const override;
    Engine::Transform* GetInnerVoxelContainer(const glm::vec3& position) const override;
    bool IsBoundaryPosition(const glm::vec3& position) const override;
    std::string GetPlatformId(const glm::vec3& position) const override;
    bool HasNextPlatform() const override;
    void ShowNextPlatform() override;
    std::string CurrentPlatformId() const override { return currentPlatformId; }
    int CurrentPlatformTotalVoxels() const override;

    // Whether a model of that width and depth fits the ids of the grid.
    static bool FitsLayout(int width, int depth);
    // The template of one grid platform of w by d voxels and its turn (degrees).
    static std::string PlatformTemplateName(int w, int d);
    static float PlatformTurn(int w, int d);

    std::map<std::string, Engine::Ref<Engine::SceneObject>> Platforms;
    std::map<std::string, Engine::Ref<Engine::Transform>> VoxelsContainers;
    std::map<std::string, Engine::Ref<Engine::Transform>> InnerVoxelContainers;
    std::map<std::string, int> TotalVoxels;
    std::map<std::string, Limit> Limits;
    const std::vector<std::string>& PlatformsOrder() const { return platformsOrder; }

private:
    void CreateVoxelContainer(const std::string& id, int fromX, int fromZ, int toX, int toZ);
    void CreatePlatform(const std::string& id, const std::string& texture, int w, int d, int row, int col);
    void SetLimits();
    void CountTotalVoxels();
    glm::vec3 VoxelContainerPosition() const;
    float SideW() const;
    float SideD() const;
    // The first platform in creation order whose limits hold the position, or none.
    const std::string* FindPlatform(const glm::vec3& position) const;

    std::shared_ptr<GameData::BlueprintDefinition> bpDef;
    Engine::Ref<Engine::Transform> parent;
    Engine::Ref<Engine::Transform> invisibleParent;
    std::string currentPlatformId;
    std::vector<std::string> platformsOrder;
    float numWidthPlatforms = 0;
    float numDepthPlatforms = 0;
};

} // namespace Game::Logic::Gameplay::Constructor

/*
 * Implements the layout interface for the case without a grid, so callers can treat small and
 * large models alike. Position arguments are ignored: one container pair, one id and one voxel
 * total answer for the whole model, and the stepping calls do nothing. The containers exist only
 * after Initialize.
 */
#pragma once
// One platform under the whole model (up to 11 by 11 voxels).
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/constructor/layout/IModelsUsher.h"

namespace Game::Logic::Gameplay::Constructor {

class NormalModelsUsher : public IModelsUsher
{
public:
    // BigModelsUsher returns the same text for a position outside its grid, so the id alone does
    // not tell which layout is in use.
    static constexpr const char* PLATFORM_ID = "default";

    void Initialize(std::shared_ptr<GameData::BlueprintDefinition> bpDef, Engine::Transform* parent,
                    const std::string& platformTextureName) override;
    int NumWidthPlatforms() const override { return 1; }
    int NumDepthPlatforms() const override { return 1; }
    void CenterAtPlatform(const std::string&, int, int) override {}
    void ShowAllPlatforms() override {}
    Engine::Transform* GetVoxelsContainer(const glm::vec3&) const override { return VoxelsContainer.get(); }
    Engine::Transform* GetInnerVoxelContainer(const glm::vec3&) const override { return InnerVoxelContainer.get(); }
    // There is no neighbouring platform, so no position counts as an edge.
    bool IsBoundaryPosition(const glm::vec3&) const override { return false; }
    std::string GetPlatformId(const glm::vec3&) const override { return PLATFORM_ID; }
    bool HasNextPlatform() const override { return false; }
    void ShowNextPlatform() override {}
    std::string CurrentPlatformId() const override { return PLATFORM_ID; }
    int CurrentPlatformTotalVoxels() const override { return totalVoxels; }

    // The template path of a model's one platform and its turn about the vertical axis (degrees).
    static std::string PlatformTemplateName(int width, int depth);
    static float PlatformTurn(int width, int depth);

    // The inner container is created as a child of this one and therefore follows its centring
    // offset.
    Engine::Ref<Engine::Transform> VoxelsContainer;
    Engine::Ref<Engine::Transform> InnerVoxelContainer;
    Engine::Ref<Engine::SceneObject> Platform;

private:
    std::shared_ptr<GameData::BlueprintDefinition> bpDef;
    Engine::Ref<Engine::Transform> parent;
    // Taken from the definition's voxel list in Initialize; stays 0 when there is no definition.
    int totalVoxels = 0;
};

} // namespace Game::Logic::Gameplay::Constructor

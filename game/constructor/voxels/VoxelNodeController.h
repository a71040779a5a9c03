#pragma once
// A small sphere on a voxel's face toward an empty slot: a tap places that slot's voxel.
#include <functional>
#include <memory>

#include "foundation/scene/ClickeableSceneObject.h"
#include "player/blueprints/Voxel.h"
#include "player/blueprints/VoxelDefinition.h"

namespace Engine {
class Template;
}

namespace Game::Logic::Gameplay::Constructor {

class VoxelNodeController : public Game::Utils::ClickeableSceneObject
{
public:
    using Side = GameData::Voxel::Side;
    std::string TypeName() const override { return "VoxelNodeController"; }

    void Setup(const GameData::VoxelDefinition* neighborDefinition, std::function<void(Side)> onClick,
               std::function<void()> onHold, Side side);
    // Copies nodeTemplate under holder and sets the copy up; null without a neighbour, a template or the
    // controller on the copy.
    static VoxelNodeController* Spawn(const std::shared_ptr<Engine::Template>& nodeTemplate,
                                      Engine::SceneObject& holder, const GameData::VoxelDefinition* neighborDefinition,
                                      std::function<void(Side)> onClick, std::function<void()> onHold, Side side);
    void SetPosition(Side value);
    // Tints the node with "node" + the slot's blueprint colour.
    void SetupTexture(const GameData::VoxelDefinition* definition);
    void SetVisible(bool value);
    bool Visible() const { return visible; }
    Side GetSide() const { return side; }

    void OnTap() override;
    void OnHold() override;

    const GameData::VoxelDefinition* NeighborDefinition = nullptr;

private:
    Side side = Side::None;
    std::function<void(Side)> onClick;
    std::function<void()> onHold;
    bool visible = true;
};

} // namespace Game::Logic::Gameplay::Constructor

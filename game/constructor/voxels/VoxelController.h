/*
 * Holds the state of one voxel slot and passes the player's actions on it to an owner through
 * callbacks. Setup takes the blueprint definition, those callbacks and the template for the nodes,
 * while the neighbour definitions can be replaced later through their own setter. The inline
 * queries answer straight from the fields, so until these are set they show the defaults: no
 * definition and a right colour. The activity of the scene object and the deletion flag are kept
 * apart, and IsVisible joins them.
 */
#pragma once
// One slot of the model: hidden until placed, with a node on each face toward a slot of the same
// platform. Taps on its nodes place neighbours; holding it removes it.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "foundation/scene/ClickeableSceneObject.h"
#include "game/constructor/voxels/IVoxelController.h"

namespace Engine {
class BoxCollider;
class MeshRenderer;
class Rigidbody;
class Template;
} // namespace Engine

namespace Game::Logic::Gameplay::Constructor {

class AnimPlaceVoxel;
class VoxelNodeController;

// The scene-object base brings the taps and holds; IVoxelController is what the callbacks receive,
// so a handler depends on the interface and not on this class.
class VoxelController : public Game::Utils::ClickeableSceneObject, public IVoxelController
{
public:
    using Side = GameData::Voxel::Side;
    using ClickHandler = std::function<void(IVoxelController*, Side)>;
    using ControllerHandler = std::function<void(IVoxelController*)>;

    std::string TypeName() const override { return "VoxelController"; }

    void Setup(const GameData::VoxelDefinition* definition, const glm::vec3& position, ClickHandler onCreate,
               ControllerHandler onRemove, ControllerHandler onUpdateVisibility,
               std::shared_ptr<Engine::Template> nodeTemplate, Engine::SceneObject* levelContainer,
               bool isBoundaryVoxel, std::string platformId, bool canBeRemoved);
    void SetupTexture(const GameData::VoxelDefinition* definition);
    // Nothing for an empty colour; otherwise shows the colour, right or wrong.
    void SetSelectedColor(const std::string& color);
    void SetIsRightColor(bool value);
    void SetVisibility(bool isVisible, bool animate) override;
    void UpdateNodes(const std::map<Side, Engine::Ref<VoxelController>>& neighbors);
    void UpdateNode(const glm::vec3& position, bool visible);
    void HideIfSurrounded();
    bool IsSurrounded() const;
    bool HasVisibleNeighbor() const;
    void CreateShperes();
    void CreateSphere(const GameData::VoxelDefinition* neighborDefinition, Side side);
    void SetNeighbors(NeighborDefinitions neighbors);
    void OnClickNode(Side side);
    void OnTap() override;
    void OnHold() override;
    void PlayPlacingFX(bool isRightColor);
    void DisableChildrenRenderers();
    // The bomb: the shown voxel gets a body, a tilt and a push, and is put back 2.2 s later.
    void ReceiveBombExplotion(bool giveImpulse, bool visibleAfterExplotion);
    // Takes the body as a Ref held by value, because the body may be destroyed while the routine
    // waits and a raw pointer could not tell.
    Engine::Routine ResetAfterExplotion(Engine::Ref<Engine::Rigidbody> rigidBody, bool visibleAfterExplotion);

    // IVoxelController
    glm::vec3 GetPosition() const override;
    int GetSize() const override { return 1; }
    // Both parts count: a voxel marked deleted is not visible even while its object is still
    // active, a case where IsActiveAndEnabled() still gives true.
    bool IsVisible() const override { return isActiveAndEnabled() && !isDeleted; }
    bool IsCorrect() const override { return isRightColor; }
    std::string CurrentColor() const override { return currentColor; }
    const GameData::VoxelDefinition* Definition() const override { return definition; }
    // A cube has six faces, so five neighbour entries give true and six give false; an empty
    // collection counts as outer too.
    bool IsOuterVoxel() const override { return neighborsDefinition.size() < 6; }
    std::string GetPlatformId() const override { return platformId; }
    bool IsActiveAndEnabled() const override { return isActiveAndEnabled(); }
    const NeighborDefinitions& NeighborsDefinition() const override { return neighborsDefinition; }
    // Replaces the whole collection, which changes IsOuterVoxel() at once, as well as what a
    // reference taken earlier from the getter shows.
    void NeighborsDefinition(NeighborDefinitions value) override { neighborsDefinition = std::move(value); }

    bool IsBoundaryVoxel() const { return isBoundaryVoxel; }
    bool CanBeRemoved() const { return canBeRemoved; }
    void CanBeRemoved(bool value) { canBeRemoved = value; }
    bool IsDeleted() const { return isDeleted; }
    const std::vector<Engine::Ref<VoxelNodeController>>& Nodes() const { return voxelNodes; }

    glm::vec3 VoxelPosition{0.0f};

    // Parts of the template.
    Engine::Ref<Engine::BoxCollider> voxelCollider;
    Engine::Ref<Engine::MeshRenderer> cubeOK;
    Engine::Ref<Engine::MeshRenderer> cubeError;
    Engine::Ref<AnimPlaceVoxel> cubeAnim;
    Engine::Ref<Engine::SceneObject> sphereContainer;
    Engine::Ref<Engine::SceneObject> container;

    void OnDestroy() override;

private:
    void SetColliderEnabled(bool value);
    void KillHideTween();

    // Not owned: the blueprint data must outlive the voxel.
    const GameData::VoxelDefinition* definition = nullptr;
    std::string platformId;
    bool isBoundaryVoxel = false;
    bool canBeRemoved = true;
    std::string currentColor;
    // Starts true, so IsCorrect() holds before a colour has been judged.
    bool isRightColor = true;
    bool isDeleted = false;
    NeighborDefinitions neighborsDefinition;
    std::vector<Engine::Ref<VoxelNodeController>> voxelNodes;
    ClickHandler onCreate;
    ClickHandler onTap;
    ControllerHandler onRemove;
    ControllerHandler onUpdateVisibility;
    // Shared ownership keeps the template alive for as long as this voxel holds it.
    std::shared_ptr<Engine::Template> nodeTemplate;
    Engine::Ref<Engine::SceneObject> levelContainer;
    Engine::TweenPtr scaleTween;
};

} // namespace Game::Logic::Gameplay::Constructor

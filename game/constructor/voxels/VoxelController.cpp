/*
 * Drives one voxel of the model: its colour, its showing and hiding, and the nodes on its sides.
 * Setup stores the handlers and the template, so it must come before SetNeighbors, which spawns a
 * node for each neighbour. Changes of visibility are reported through onUpdateVisibility;
 * UpdateNodes then reads the neighbours' state, opens or closes the matching nodes, and lets a
 * surrounded voxel hide its container. While an animated hide runs the object is still active, so
 * isDeleted marks the voxel as already gone.
 */
#include "game/constructor/voxels/VoxelController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweener.h"
#include "foundation/scene/TextureChanger.h"
#include "game/constructor/ConstructorTasks.h"
#include "game/constructor/voxels/AnimPlaceVoxel.h"
#include "game/constructor/voxels/VoxelNodeController.h"

namespace Game::Logic::Gameplay::Constructor {

using Game::Utils::TextureChanger;

namespace {
bool SamePosition(const glm::vec3& a, const glm::vec3& b)
{
    return static_cast<int>(a.x) == static_cast<int>(b.x) && static_cast<int>(a.y) == static_cast<int>(b.y) &&
           static_cast<int>(a.z) == static_cast<int>(b.z);
}
} // namespace

void VoxelController::Setup(const GameData::VoxelDefinition* def, const glm::vec3& position, ClickHandler create,
                            ControllerHandler remove, ControllerHandler updateVisibility,
                            std::shared_ptr<Engine::Template> node, Engine::SceneObject* level, bool boundary,
                            std::string platform, bool removable)
{
    definition = def;
    VoxelPosition = position;
    transform().SetLocalPosition(position);
    // One handler serves both node clicks and taps on the body. It is copied here and moved on the
    // next line; the other way round, the copy could be taken from an emptied function.
    onCreate = create;
    onTap = std::move(create);
    onRemove = std::move(remove);
    onUpdateVisibility = std::move(updateVisibility);
    nodeTemplate = std::move(node);
    levelContainer = level;
    isBoundaryVoxel = boundary;
    platformId = std::move(platform);
    canBeRemoved = removable;
    voxelNodes.clear();
    currentColor = def ? def->Color() : std::string();
    SetupTexture(def);
}

// Tints both cubes together, the error cube with the blink prefix before the same colour, so that
// SetIsRightColor only has to switch between them.
void VoxelController::SetupTexture(const GameData::VoxelDefinition* def)
{
    if (!def)
        return;
    auto& changer = TextureChanger::Instance();
    changer.TintTexture(cubeOK.get(), def->Color());
    changer.TintTexture(cubeError.get(), std::string(TextureChanger::PREFIX_BLINK) + def->Color());
    SetIsRightColor(true);
}

// Paints the voxel in a chosen colour and judges it against the definition's. An empty colour
// changes nothing, and without a definition no colour is right.
void VoxelController::SetSelectedColor(const std::string& color)
{
    if (color.empty())
        return;
    currentColor = color;
    auto& changer = TextureChanger::Instance();
    changer.TintTexture(cubeOK.get(), color);
    changer.TintTexture(cubeError.get(), std::string(TextureChanger::PREFIX_BLINK) + color);
    SetIsRightColor(definition && color == definition->Color());
}

// One cube is active at a time: the normal one for the right colour, the error one for a wrong
// colour.
void VoxelController::SetIsRightColor(bool value)
{
    isRightColor = value;
    if (auto* ok = cubeOK.get())
        ok->gameObject().SetActive(value);
    if (auto* error = cubeError.get())
        error->gameObject().SetActive(!value);
}

void VoxelController::SetColliderEnabled(bool value)
{
    if (auto* collider = voxelCollider.get())
        collider->SetEnabled(value);
}

void VoxelController::KillHideTween()
{
    if (scaleTween) {
        scaleTween->Kill();
        scaleTween.reset();
    }
}

// Works in three ways: a switch at once, an animated show, and an animated hide that ends 0.25 s
// later in the finish function below. Each of them calls onUpdateVisibility once, after the state
// that the neighbours read has been set.
void VoxelController::SetVisibility(bool isVisible, bool animate)
{
    // A pending hide must not finish over a voxel shown again.
    KillHideTween();
    isDeleted = false;
    SetColliderEnabled(isVisible);
    if (!animate) {
        // An earlier animated hide may have left this cube at scale 0, so it is brought back to
        // full size.
        if (auto* ok = cubeOK.get())
            ok->transform().SetLocalScale(glm::vec3(1.0f));
        gameObject().SetActive(isVisible);
        if (onUpdateVisibility)
            onUpdateVisibility(this);
        // A voxel hidden at once goes back to its definition's colour, so a wrong colour is not
        // carried into its next showing.
        if (!isVisible && definition)
            SetSelectedColor(definition->Color());
        return;
    }
    if (isVisible) {
        // A hide that was cut short has left the node container off, so it is switched on again.
        if (auto* spheres = sphereContainer.get())
            spheres->SetActive(true);
        gameObject().SetActive(true);
        if (onUpdateVisibility)
            onUpdateVisibility(this);
        PlayPlacingFX(isRightColor);
        return;
    }
    if (auto* spheres = sphereContainer.get())
        spheres->SetActive(false);
    // Set before the handler runs: the object stays active while it shrinks, and neighbours told
    // now must already count this voxel as gone.
    isDeleted = true;
    if (onUpdateVisibility)
        onUpdateVisibility(this);
    // Only the cube now on view is shrunk; the other one is inactive.
    Engine::MeshRenderer* cube = isRightColor ? cubeOK.get() : cubeError.get();
    Engine::Ref<VoxelController> self(this);
    auto finish = [self] {
        VoxelController* voxel = self.get();
        // Shown again meanwhile: the hide is over.
        if (!voxel || !voxel->isDeleted)
            return;
        voxel->scaleTween.reset();
        // The nodes come back on together with the object going off, ready for the next showing.
        // The handler is not called again, as it was told when the hide began.
        if (auto* spheres = voxel->sphereContainer.get())
            spheres->SetActive(true);
        voxel->gameObject().SetActive(false);
        if (voxel->definition)
            voxel->SetSelectedColor(voxel->definition->Color());
    };
    // With no cube to shrink there is no tween to wait for, so the hide ends now.
    if (!cube) {
        finish();
        return;
    }
    scaleTween = Engine::Tweener::Scale(&cube->transform(), glm::vec3(0.0f), 0.25f);
    scaleTween->OnComplete(finish);
}

// Runs the placing task, then the pop. A right colour starts at 1.2 and settles to 1 in 0.25 s; a
// wrong one sets the error cube to 1 and leaves the motion to cubeAnim.
void VoxelController::PlayPlacingFX(bool rightColor)
{
    Corvane::Tasks::TaskRecord record;
    record.Set("target", Engine::Reflect::Value::From(levelContainer));
    record.Set("fxContainer", Engine::Reflect::Value::From(Engine::Ref<Engine::Transform>(&transform())));
    ExecuteTask(rightColor ? "PlaceVoxel" : "PlaceVoxelWrong", record);
    if (rightColor) {
        if (auto* ok = cubeOK.get()) {
            ok->transform().SetLocalScale(glm::vec3(1.2f));
            Engine::Tweener::Scale(&ok->transform(), glm::vec3(1.0f), 0.25f);
        }
        return;
    }
    if (auto* error = cubeError.get())
        error->transform().SetLocalScale(glm::vec3(1.0f));
    if (auto* anim = cubeAnim.get())
        anim->Animate([] {});
}

// On the same platform a node is open exactly when its neighbour is not shown: a neighbour that is
// active but shrinking has isDeleted set, so the node opens already. Towards another platform the
// node stays closed whatever the neighbour's state.
void VoxelController::UpdateNodes(const std::map<Side, Engine::Ref<VoxelController>>& neighbors)
{
    for (const auto& [side, ref] : neighbors) {
        VoxelController* neighbor = ref.get();
        if (!neighbor)
            continue;
        if (neighbor->platformId == platformId)
            UpdateNode(neighbor->VoxelPosition, !(neighbor->isActiveAndEnabled() && !neighbor->isDeleted));
        else
            UpdateNode(neighbor->VoxelPosition, false);
    }
}

// Finds the node by its neighbour's position, then settles the container and collider anew, since
// one changed node can decide whether the voxel is surrounded.
void VoxelController::UpdateNode(const glm::vec3& position, bool visible)
{
    for (const auto& ref : voxelNodes) {
        VoxelNodeController* node = ref.get();
        if (node && node->NeighborDefinition && SamePosition(node->NeighborDefinition->Position(), position))
            node->SetVisible(visible);
    }
    bool shown = isActiveAndEnabled() && !isDeleted;
    // A boundary voxel keeps its container even with every node closed, and its collider depends
    // only on being shown.
    if (isBoundaryVoxel) {
        if (auto* c = container.get())
            c->SetActive(true);
        SetColliderEnabled(shown);
        return;
    }
    HideIfSurrounded();
}

void VoxelController::HideIfSurrounded()
{
    bool surrounded = IsSurrounded();
    if (auto* c = container.get())
        c->SetActive(!surrounded);
    // An open side is not enough for the collider: the voxel must also be active and not on its
    // way out.
    SetColliderEnabled(!surrounded && isActiveAndEnabled() && !isDeleted);
}

// One open node is enough to say no, and an outer voxel is never surrounded. A voxel that is not
// outer and has no nodes counts as surrounded.
bool VoxelController::IsSurrounded() const
{
    if (IsOuterVoxel())
        return false;
    for (const auto& ref : voxelNodes)
        if (const VoxelNodeController* node = ref.get(); node && node->Visible())
            return false;
    return true;
}

// Reads the answer from the nodes and not from the neighbours: a closed node with a neighbour
// definition counts as one.
bool VoxelController::HasVisibleNeighbor() const
{
    for (const auto& ref : voxelNodes)
        if (const VoxelNodeController* node = ref.get(); node && !node->Visible() && node->NeighborDefinition)
            return true;
    return false;
}

void VoxelController::CreateShperes()
{
    for (const auto& [side, neighbor] : neighborsDefinition)
        CreateSphere(neighbor, side);
}

void VoxelController::CreateSphere(const GameData::VoxelDefinition* neighborDefinition, Side side)
{
    Engine::SceneObject& holder = sphereContainer ? *sphereContainer.get() : gameObject();
    // The node's handlers hold a Ref, so a click or hold that comes after this voxel is gone does
    // nothing.
    Engine::Ref<VoxelController> self(this);
    auto onClick = [self](Side s) {
        if (auto* voxel = self.get())
            voxel->OnClickNode(s);
    };
    auto onHold = [self] {
        if (auto* voxel = self.get())
            voxel->OnHold();
    };
    if (auto* node = VoxelNodeController::Spawn(nodeTemplate, holder, neighborDefinition, onClick, onHold, side))
        voxelNodes.emplace_back(node);
}

// The new nodes are added to those already listed, so this is meant to be called once after each
// Setup.
void VoxelController::SetNeighbors(NeighborDefinitions neighbors)
{
    neighborsDefinition = std::move(neighbors);
    CreateShperes();
}

void VoxelController::OnClickNode(Side side)
{
    if (onCreate)
        onCreate(this, side);
}

void VoxelController::OnTap()
{
    // A tap on the body itself has no side and places nothing.
    if (onTap)
        onTap(this, Side::None);
}

// Removal needs both the permission given in Setup and a handler; otherwise a hold is ignored.
void VoxelController::OnHold()
{
    if (canBeRemoved && onRemove)
        onRemove(this);
}

void VoxelController::DisableChildrenRenderers()
{
    for (const auto& ref : voxelNodes)
        if (auto* node = ref.get())
            for (auto* renderer : node->gameObject().GetComponentsInChildren<Engine::Renderer>(true))
                renderer->SetEnabled(false);
}

// Gives the voxel a temporary rigidbody, with a random tilt and push if asked, and leaves the
// clean-up to the routine. A voxel that is inactive or disabled takes no part.
void VoxelController::ReceiveBombExplotion(bool giveImpulse, bool visibleAfterExplotion)
{
    if (!gameObject().activeInHierarchy() || !enabled())
        return;
    auto* body = gameObject().AddComponent<Engine::Rigidbody>();
    if (giveImpulse) {
        transform().SetLocalEulerAngles(glm::vec3(static_cast<float>(Engine::Random::Range(-15, 15)),
                                                  static_cast<float>(Engine::Random::Range(-15, 15)),
                                                  static_cast<float>(Engine::Random::Range(-15, 15))));
        body->AddForce(glm::vec3(static_cast<float>(Engine::Random::Range(-40, 40)),
                                 static_cast<float>(Engine::Random::Range(10, 20)),
                                 static_cast<float>(Engine::Random::Range(-40, 40))),
                       Engine::ForceMode::Impulse);
    }
    StartRoutine(ResetAfterExplotion(Engine::Ref<Engine::Rigidbody>(body), visibleAfterExplotion));
}

// Lets physics move the voxel for 2.2 s, then puts it back in its slot, upright and in the
// right-colour state.
Engine::Routine VoxelController::ResetAfterExplotion(Engine::Ref<Engine::Rigidbody> rigidBody,
                                                     bool visibleAfterExplotion)
{
    co_yield Engine::WaitForSeconds{2.2f};
    // The body is destroyed before the transform is restored, so that physics no longer moves the
    // voxel. The Ref covers a body that went away during the wait.
    if (auto* body = rigidBody.get())
        Engine::Object::DestroyImmediate(body);
    transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform().SetLocalPosition(VoxelPosition);
    SetIsRightColor(true);
    // The unanimated way is used, so the scale is restored and the neighbours are told at once.
    SetVisibility(visibleAfterExplotion, false);
}

glm::vec3 VoxelController::GetPosition() const
{
    return VoxelPosition;
}

// A hide still running is stopped, so its tween does not go on with the cube of a destroyed voxel.
void VoxelController::OnDestroy()
{
    KillHideTween();
}

} // namespace Game::Logic::Gameplay::Constructor

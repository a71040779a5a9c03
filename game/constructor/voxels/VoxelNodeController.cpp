/*
 * Creates the nodes on a voxel's faces, forwards their taps and holds, and keeps them large enough
 * to touch. Spawn copies the template and Setup stores the callbacks, turns the node to its side
 * and tints it. From then on LateUpdate looks up the camera that draws the node and lets
 * FitToFinger resize the sphere and collider. A stored key of all the inputs to that fit lets
 * unchanged frames end early.
 */
#include "game/constructor/voxels/VoxelNodeController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/scene/TextureChanger.h"

namespace Game::Logic::Gameplay::Constructor {

void VoxelNodeController::Setup(const GameData::VoxelDefinition* neighborDefinition, std::function<void(Side)> click,
                                std::function<void()> hold, Side s)
{
    onClick = std::move(click);
    onHold = std::move(hold);
    NeighborDefinition = neighborDefinition;
    visible = true;
    SetPosition(s);
    SetupTexture(neighborDefinition);
}

VoxelNodeController* VoxelNodeController::Spawn(const std::shared_ptr<Engine::Template>& nodeTemplate,
                                                Engine::SceneObject& holder,
                                                const GameData::VoxelDefinition* neighborDefinition,
                                                std::function<void(Side)> onClick, std::function<void()> onHold,
                                                Side side)
{
    // Checked before the copy is made, so a side without a neighbour leaves no object under the
    // holder.
    if (!neighborDefinition || !nodeTemplate)
        return nullptr;
    Engine::SceneObject* nodeObject = Engine::Instantiate(nodeTemplate, &holder);
    auto* node = nodeObject ? nodeObject->GetComponent<VoxelNodeController>() : nullptr;
    if (node)
        node->Setup(neighborDefinition, std::move(onClick), std::move(onHold), side);
    return node;
}

// Only the rotation changes: turning the node about its origin swings its children round to the
// face. A side missing from the table keeps the former rotation but is still the one reported on a
// tap.
void VoxelNodeController::SetPosition(Side value)
{
    side = value;
    const auto& rotations = GameData::Voxel::NodeRotation();
    auto it = rotations.find(value);
    if (it != rotations.end())
        transform().SetLocalRotation(it->second);
}

void VoxelNodeController::SetupTexture(const GameData::VoxelDefinition* definition)
{
    if (!definition)
        return;
    if (auto* renderer = gameObject().GetComponentInChildren<Engine::MeshRenderer>(true))
        Game::Utils::TextureChanger::Instance().TintTexture(
            renderer, std::string(Game::Utils::TextureChanger::PREFIX_NODE) + definition->Color());
}

void VoxelNodeController::SetVisible(bool value)
{
    gameObject().SetActive(value);
    // Records the last request, so Visible() can be true while an inactive parent hides the node.
    visible = value;
}

void VoxelNodeController::OnTap()
{
    // Calling an empty std::function throws, so a node without a handler ignores the tap.
    if (onClick)
        onClick(side);
}

void VoxelNodeController::OnHold()
{
    if (onHold)
        onHold();
}

float VoxelNodeController::DiameterFor(float pixelsPerUnit, float dpi)
{
    // Written as negated comparisons so that NaN fails them too; the 0 that PixelsPerUnitAt gives
    // for an unusable point also ends here.
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit) || !(dpi > 0.0f))
        return MIN_DIAMETER;
    // Millimetres become inches, then pixels, then world units. At 400 dpi, 7 mm is about 110
    // pixels: with 100 pixels per unit that gives 1.1 units, with 500 it gives 0.22 and the
    // minimum of 0.3 wins.
    return std::max(MIN_DIAMETER, FINGER_MM / 25.4f * dpi / pixelsPerUnit);
}

float VoxelNodeController::PixelsPerUnitAt(const Engine::Camera& camera, const glm::vec3& world)
{
    // One unit across the view (along the camera's up) at the point, measured on screen.
    const glm::vec3 up = camera.transform().up();
    const glm::vec3 a = camera.WorldToScreenPoint(world), b = camera.WorldToScreenPoint(world + up);
    // A point at or behind the camera plane has no meaningful screen position, so no scale is
    // measured from it.
    if (a.z <= 0.0f || b.z <= 0.0f)
        return 0.0f;
    return glm::length(glm::vec2(b) - glm::vec2(a));
}

Engine::Camera* VoxelNodeController::ViewingCamera() const
{
    Engine::Camera* best = nullptr;
    const int layerBit = 1 << gameObject().layer();
    // The mask has one bit per layer, so layer 5 is tested with 32. The strict comparison keeps
    // the first camera found when depths are equal.
    for (Engine::Camera* c : Engine::Camera::allCameras())
        if ((c->cullingMask() & layerBit) && (!best || c->depth() < best->depth()))
            best = c;
    return best;
}

void VoxelNodeController::FitToFinger(const Engine::Camera& camera)
{
    if (!sphere_)
        sphere_ = gameObject().GetComponentInChildren<Engine::MeshRenderer>(true);
    if (!collider_)
        collider_ = GetComponent<Engine::SphereCollider>();
    auto* renderer = sphere_.get();
    if (!renderer)
        return;
    Engine::Transform& sphere = renderer->transform();
    // Holds whatever can alter the result. The default key has a null camera, so the first fit is
    // never skipped.
    const FitKey key{&camera,
                     camera.transform().placementVersion(),
                     sphere.placementVersion(),
                     Engine::Screen::width(),
                     Engine::Screen::height(),
                     Engine::Screen::dpi(),
                     camera.fieldOfView(),
                     camera.orthographicSize(),
                     camera.orthographic()};
    if (key == lastFit_)
        return;
    const float diameter = DiameterFor(PixelsPerUnitAt(camera, sphere.position()), Engine::Screen::dpi());
    const Engine::Transform* parent = sphere.parent();
    // Uses x alone, so it relies on uniform scaling; the lower bound avoids dividing by zero. A
    // diameter of 0.6 under a parent scaled by 2 needs a local scale of 0.3.
    const float parentScale = parent ? std::max(parent->lossyScale().x, 1e-4f) : 1.0f;
    const float local = diameter / parentScale;
    // Small changes wait: the camera's every turn would otherwise touch each node.
    if (std::abs(sphere.localScale().x - local) > 0.01f * local)
        sphere.SetLocalScale(glm::vec3(local));
    // The collider sits on the node itself, so its radius is divided by the node's scale and not
    // by that of the sphere's parent.
    if (auto* collider = collider_.get()) {
        const float radius = 0.5f * diameter / std::max(transform().lossyScale().x, 1e-4f);
        if (std::abs(collider->radius() - radius) > 0.01f * radius)
            collider->SetRadius(radius);
    }
    lastFit_ = key;
    // Resizing the sphere may itself advance its placement version; reading it again keeps the
    // node's own change from forcing another fit next frame.
    lastFit_.spherePlacement = sphere.placementVersion();
}

void VoxelNodeController::LateUpdate()
{
    if (Engine::Camera* camera = ViewingCamera())
        FitToFinger(*camera);
}

} // namespace Game::Logic::Gameplay::Constructor

#pragma once
// A sphere on a voxel's face toward an empty slot: a tap places that slot's voxel. The sphere (and its
// hit area) keeps at least a fingertip's width on screen, from the screen's density.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "foundation/scene/ClickeableSceneObject.h"
#include "player/blueprints/Voxel.h"
#include "player/blueprints/VoxelDefinition.h"

namespace Engine {
class Camera;
class MeshRenderer;
class SphereCollider;
class Template;
} // namespace Engine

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
    void LateUpdate() override;

    // The smallest diameter a node shows at, in millimetres of screen.
    static constexpr float FINGER_MM = 7.0f;
    // The sphere's diameter in world units when a fingertip needs less.
    static constexpr float MIN_DIAMETER = 0.3f;
    // The world diameter that covers FINGER_MM at that many screen pixels per world unit and density.
    static float DiameterFor(float pixelsPerUnit, float dpi);
    // Screen pixels per world unit at a point, through the camera.
    static float PixelsPerUnitAt(const Engine::Camera& camera, const glm::vec3& world);
    // The camera that draws this node: the active one of lowest depth whose mask holds its layer.
    Engine::Camera* ViewingCamera() const;
    // Sizes the sphere and its hit area for the camera.
    void FitToFinger(const Engine::Camera& camera);

    const GameData::VoxelDefinition* NeighborDefinition = nullptr;

private:
    Side side = Side::None;
    std::function<void(Side)> onClick;
    std::function<void()> onHold;
    bool visible = true;
    Engine::Ref<Engine::MeshRenderer> sphere_;
    Engine::Ref<Engine::SphereCollider> collider_;
    // What the last fit was made for: a frame that changes none of it leaves the node as it is.
    struct FitKey
    {
        const Engine::Camera* camera = nullptr;
        std::uint64_t cameraPlacement = 0, spherePlacement = 0;
        int width = 0, height = 0;
        float dpi = 0, fieldOfView = 0, orthographicSize = 0;
        bool orthographic = false;
        bool operator==(const FitKey&) const = default;
    };
    FitKey lastFit_;
};

} // namespace Game::Logic::Gameplay::Constructor

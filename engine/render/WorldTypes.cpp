/*
 * Describes the world layer's components to the reflection registry, so that they can be found by
 * name and their properties read and set without knowing the C++ class. A single function does it
 * all: it first registers the asset loaders, then stops if the types are already known, then goes
 * through the enums, classes and one struct. Each class entry names its base and lists only what
 * it adds to it. Bases found here come before the classes built on them, while Component and
 * Behaviour must have been registered earlier.
 */
#include "engine/render/WorldTypes.h"

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/GlitchEffect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VoxelModel.h"

namespace Engine {

using Reflect::ClassBuilder;

void RegisterWorldTypes(Reflect::Registry& r)
{
    // The asset loaders of the world layer join at the same start-up step.
    RenderAssets::RegisterLoaders();
    // Both loader calls stand before the early return below, so they run on each call, even when
    // the types are already there.
    AnimatorController::RegisterLoader();
    // Camera is the first class registered below and stands for the whole set. If something else
    // registered this name first, every type after this line would be left out.
    if (r.Find("Engine.Camera"))
        return;
    // The enum comes ahead of Camera, whose clearFlags property follows. The strings are the names
    // its values go by in the registry, apart from the C++ identifiers.
    r.RegisterEnum<CameraClearFlags>("Engine.CameraClearFlags", {{"Skybox", CameraClearFlags::Skybox},
                                                                 {"SolidColor", CameraClearFlags::SolidColor},
                                                                 {"Depth", CameraClearFlags::Depth},
                                                                 {"Nothing", CameraClearFlags::Nothing}});
    r.Register<Camera>("Engine.Camera", [](ClassBuilder<Camera>& b) {
        b.Base<Behaviour>();
        b.Property("clearFlags", &Camera::clearFlags, &Camera::SetClearFlags);
        b.Property("nearClipPlane", &Camera::nearClipPlane, &Camera::SetNearClipPlane);
        b.Property("farClipPlane", &Camera::farClipPlane, &Camera::SetFarClipPlane);
        b.Property("fieldOfView", &Camera::fieldOfView, &Camera::SetFieldOfView);
        b.Property("orthographic", &Camera::orthographic, &Camera::SetOrthographic);
        b.Property("orthographicSize", &Camera::orthographicSize, &Camera::SetOrthographicSize);
        b.Property("depth", &Camera::depth, &Camera::SetDepth);
        b.Property("cullingMask", &Camera::cullingMask, &Camera::SetCullingMask);
        b.Property("backgroundColor", &Camera::backgroundColor, &Camera::SetBackgroundColor);
        b.Property("aspect", &Camera::aspect, &Camera::SetAspect);
    });
    // Holds what mesh and sprite renderers have in common, so their own entries need not repeat
    // it. Its base is Component, not Behaviour, and it lists enabled itself.
    r.Register<Renderer>("Engine.Renderer", [](ClassBuilder<Renderer>& b) {
        b.Base<Component>();
        b.Property("enabled", &Renderer::enabled, &Renderer::SetEnabled);
        b.Property("sortingOrder", &Renderer::sortingOrder, &Renderer::SetSortingOrder);
        b.Property("sortingLayerName", &Renderer::sortingLayerName, &Renderer::SetSortingLayerName);
        // Given a getter only: there is no setter to write it through.
        b.Property("isVisible", &Renderer::isVisible);
        b.Property("sharedMaterials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials);
    });
    // Adds nothing of its own; materials, sorting and the enabled switch come with the Renderer
    // base.
    r.Register<MeshRenderer>("Engine.MeshRenderer", [](ClassBuilder<MeshRenderer>& b) { b.Base<Renderer>(); });
    // A built-in mesh by name ("Cube", "Sphere", "Quad", "Plane"); an unknown name leaves the filter empty.
    r.Register<MeshFilter>("Engine.MeshFilter", [](ClassBuilder<MeshFilter>& b) {
        b.Base<Component>();
        // A pair of lambdas makes this property out of the filter's mesh, as text. Reading gives
        // the name of whatever mesh is set, or an empty string without one, so the result need not
        // be one of the four names accepted for writing. A filter holding a VoxelModel's mesh
        // reads "Voxel model", and writing that back empties the filter.
        b.Property(
            "primitive", [](MeshFilter& f) { return f.sharedMesh() ? f.sharedMesh()->name() : std::string(); },
            [](MeshFilter& f, const std::string& name) {
                // Built once, on the first write, and shared by all filters. A further built-in
                // shape needs a row here to be settable by name.
                static const std::pair<const char*, PrimitiveType> kinds[] = {{"Cube", PrimitiveType::Cube},
                                                                              {"Sphere", PrimitiveType::Sphere},
                                                                              {"Quad", PrimitiveType::Quad},
                                                                              {"Plane", PrimitiveType::Plane}};
                // Clearing first is what makes an unmatched name leave the filter empty instead of
                // keeping its former mesh.
                f.SetSharedMesh(nullptr);
                // The comparison is exact, so "cube" matches nothing. The names differ from each
                // other, so at most one row sets a mesh and the loop needs no early exit.
                for (const auto& [kind, type] : kinds)
                    if (name == kind)
                        f.SetSharedMesh(Mesh::Primitive(type));
            });
    });
    // Sorting order and layer come from Renderer; only the picture, its tint and the two flips are
    // added.
    r.Register<SpriteRenderer>("Engine.SpriteRenderer", [](ClassBuilder<SpriteRenderer>& b) {
        b.Base<Renderer>();
        b.Property("sprite", &SpriteRenderer::sprite, &SpriteRenderer::SetSprite);
        b.Property("color", &SpriteRenderer::color, &SpriteRenderer::SetColor);
        b.Property("flipX", &SpriteRenderer::flipX, &SpriteRenderer::SetFlipX);
        b.Property("flipY", &SpriteRenderer::flipY, &SpriteRenderer::SetFlipY);
    });
    // Registered ahead of the box and the sphere, which add just their shape to the enabled and
    // isTrigger properties listed here.
    r.Register<Collider>("Engine.Collider", [](ClassBuilder<Collider>& b) {
        b.Base<Component>();
        b.Property("enabled", &Collider::enabled, &Collider::SetEnabled);
        b.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
    });
    r.Register<BoxCollider>("Engine.BoxCollider", [](ClassBuilder<BoxCollider>& b) {
        b.Base<Collider>();
        b.Property("center", &BoxCollider::center, &BoxCollider::SetCenter);
        b.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
    });
    r.Register<SphereCollider>("Engine.SphereCollider", [](ClassBuilder<SphereCollider>& b) {
        b.Base<Collider>();
        b.Property("center", &SphereCollider::center, &SphereCollider::SetCenter);
        b.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
    });
    // Sits directly on Component and, unlike Renderer and Collider, lists no enabled property.
    r.Register<Rigidbody>("Engine.Rigidbody", [](ClassBuilder<Rigidbody>& b) {
        b.Base<Component>();
        b.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass);
        b.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
        b.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic);
        b.Property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity);
        b.Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag);
    });
    r.Register<Animator>("Engine.Animator", [](ClassBuilder<Animator>& b) {
        b.Base<Behaviour>();
        b.Property("speed", &Animator::speed, &Animator::SetSpeed);
        b.Property("applyRootMotion", &Animator::applyRootMotion, &Animator::SetApplyRootMotion);
        // Takes a controller asset, the kind whose loader is registered at the top of this
        // function.
        b.Property("runtimeAnimatorController", &Animator::runtimeAnimatorController,
                   &Animator::SetRuntimeAnimatorController);
    });
    r.RegisterEnum<ParticleSystemSimulationSpace>(
        "Engine.ParticleSystemSimulationSpace",
        {{"Local", ParticleSystemSimulationSpace::Local}, {"World", ParticleSystemSimulationSpace::World}});
    // A plain struct, so its members are bound directly as fields, with no getter or setter in
    // between. It is registered ahead of ParticleSystem, which lists a bursts property.
    r.RegisterStruct<ParticleBurst>("Engine.ParticleBurst", [](ClassBuilder<ParticleBurst>& b) {
        b.Field("time", &ParticleBurst::time);
        b.Field("count", &ParticleBurst::count);
    });
    r.Register<ParticleSystem>("Engine.ParticleSystem", [](ClassBuilder<ParticleSystem>& b) {
        b.Base<Behaviour>();
        b.Property("duration", &ParticleSystem::duration, &ParticleSystem::SetDuration);
        b.Property("loop", &ParticleSystem::loop, &ParticleSystem::SetLoop);
        b.Property("startLifetime", &ParticleSystem::startLifetime, &ParticleSystem::SetStartLifetime);
        b.Property("startDelay", &ParticleSystem::startDelay, &ParticleSystem::SetStartDelay);
        b.Property("playOnAwake", &ParticleSystem::playOnAwake, &ParticleSystem::SetPlayOnAwake);
        b.Property("simulationSpace", &ParticleSystem::simulationSpace, &ParticleSystem::SetSimulationSpace);
        b.Property("simulationSpeed", &ParticleSystem::simulationSpeed, &ParticleSystem::SetSimulationSpeed);
        b.Property("useUnscaledTime", &ParticleSystem::useUnscaledTime, &ParticleSystem::SetUseUnscaledTime);
        b.Property("maxParticles", &ParticleSystem::maxParticles, &ParticleSystem::SetMaxParticles);
        b.Property("emissionRate", &ParticleSystem::emissionRate, &ParticleSystem::SetEmissionRate);
        b.Property("emissionEnabled", &ParticleSystem::emissionEnabled, &ParticleSystem::SetEmissionEnabled);
        b.Property("bursts", &ParticleSystem::bursts, &ParticleSystem::SetBursts);
        // These last two report the running state and have no setter, unlike the settings above.
        b.Property("isPlaying", &ParticleSystem::isPlaying);
        b.Property("particleCount", &ParticleSystem::particleCount);
    });
    r.Register<GlitchEffect>("Engine.GlitchEffect", [](ClassBuilder<GlitchEffect>& b) {
        b.Base<Behaviour>();
        b.Property("intensity", &GlitchEffect::intensity, &GlitchEffect::SetIntensity);
    });
    r.Register<VoxelModel>("Engine.VoxelModel", [](ClassBuilder<VoxelModel>& b) {
        b.Base<Behaviour>();
        // Writes go through SetVoxelSize, so a changed size marks the model for a rebuild, and a
        // size of zero or less is ignored.
        b.Property("voxelSize", &VoxelModel::voxelSize, &VoxelModel::SetVoxelSize);
        // Read-only, as the count follows from the cells: it changes through SetVoxel, ClearVoxel,
        // ClearAll and SetSize. The grid's dimensions and its voxels are not exposed as properties
        // here.
        b.Property("voxelCount", &VoxelModel::voxelCount);
    });
}

} // namespace Engine

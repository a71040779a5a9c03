/*
 * Builds a blueprint's model out of reusable cubes. Create first empties the last model into the
 * pool, then places the container and shows one cube per voxel, drawing on the pool before
 * instantiating anything new. The cube lists hold references that may have gone null since they
 * were stored, so they are checked whenever a cube is taken out. Problems with the template or a
 * colour are logged once and don't stop the rest of the model.
 */
#include "game/views/ModelPreview.h"

#include <set>

#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Renderer.h"
#include "foundation/core/AssetsManager.h"
#include "foundation/scene/TextureChanger.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/blueprints/VoxelDefinition.h"

namespace Game::Logic::Gameplay::Constructor {

namespace {
// A missing resource is reported the first time only: a model of 500 voxels would log 500 times.
void ErrorOnce(const std::string& message)
{
    // The set lives as long as the program and is shared by all previews, so a message told by one
    // stays silent in the next.
    static std::set<std::string> told;
    if (told.insert(message).second)
        Engine::Debug::LogError(message);
}

Engine::Renderer* FirstRenderer(Engine::SceneObject& object)
{
    // A renderer on the object itself wins over one on its children.
    if (auto* own = object.GetComponent<Engine::Renderer>())
        return own;
    return object.GetComponentInChildren<Engine::Renderer>(true);
}
} // namespace

ModelPreview::ModelPreview(Engine::Transform* hidden, int poolInitialQty) : hiddenContainer(hidden)
{
    voxelTemplate = Corvane::Utils::Assets::AssetsManager::LoadTemplate(VOXEL_TEMPLATE);
    if (!voxelTemplate)
        ErrorOnce(std::string("Model preview: no cube template ") + VOXEL_TEMPLATE);
    // The template has to be loaded by now: without it CreateVoxel returns null and the pool stays
    // empty.
    CreatePool(poolInitialQty);
}

glm::vec3 ModelPreview::ContainerPosition(int width, int depth)
{
    // The int cast drops the fraction: a width of 5 gives -2.5 and then -2, while a width of 4
    // gives exactly -2.
    return {float(int(-0.5f * float(width))), 0.0f, float(int(-0.5f * float(depth)))};
}

void ModelPreview::Create(std::shared_ptr<GameData::BlueprintDefinition> definition, Engine::Transform* parent)
{
    // Clearing comes before the null check, so a null definition or parent leaves an empty
    // preview, not the previous model.
    Clear();
    bpDef = std::move(definition);
    container = Engine::Ref<Engine::Transform>(parent);
    if (!bpDef || !parent)
        return;
    parent->SetLocalPosition(ContainerPosition(bpDef->Width(), bpDef->Depth()));
    CreateModel();
}

void ModelPreview::Clear()
{
    auto* hidden = hiddenContainer.get();
    while (!voxelsList.empty()) {
        Engine::Ref<Engine::Renderer> cube = voxelsList.back();
        voxelsList.pop_back();
        // A cube destroyed elsewhere is dropped here and never reaches the pool.
        if (auto* r = cube.get()) {
            if (hidden)
                r->transform().SetParent(hidden, true);
            pool.push_back(cube);
        }
    }
}

void ModelPreview::CreatePool(int qty)
{
    // A failed cube adds nothing, so the pool can end up with fewer than qty.
    for (int i = 0; i < qty; ++i)
        if (Engine::Renderer* cube = CreateVoxel())
            pool.emplace_back(cube);
}

Engine::Renderer* ModelPreview::CreateVoxel()
{
    if (!voxelTemplate)
        return nullptr;
    auto* hidden = hiddenContainer.get();
    Engine::SceneObject* cube = Engine::Instantiate(*voxelTemplate, hidden ? &hidden->gameObject() : nullptr);
    if (!cube)
        return nullptr;
    Engine::Renderer* renderer = FirstRenderer(*cube);
    if (!renderer) {
        ErrorOnce(std::string("Model preview: the cube template ") + VOXEL_TEMPLATE + " has no renderer");
        Engine::Object::Destroy(cube);
        return nullptr;
    }
    // Counted only after the renderer check, so a cube destroyed above is left out.
    ++created;
    return renderer;
}

Engine::Renderer* ModelPreview::GetFromPool()
{
    // Dead references are thrown away until a live cube turns up; an exhausted pool leads to a new
    // cube.
    while (!pool.empty()) {
        Engine::Ref<Engine::Renderer> cube = pool.back();
        pool.pop_back();
        if (auto* r = cube.get())
            return r;
    }
    return CreateVoxel();
}

void ModelPreview::CreateModel()
{
    if (!bpDef)
        return;
    for (const auto& voxel : bpDef->VoxelsDef())
        ShowVoxel(voxel.Position(), voxel.Color());
}

void ModelPreview::ShowVoxel(const glm::vec3& position, const std::string& color)
{
    Engine::Renderer* cube = GetFromPool();
    auto* parent = container.get();
    if (!cube || !parent)
        return;
    // The parent is set first because the voxel's position is local to the container.
    cube->transform().SetParent(parent, false);
    cube->transform().SetLocalPosition(position);
    SetColor(cube, color);
    voxelsList.emplace_back(cube);
}

void ModelPreview::SetColor(Engine::Renderer* renderer, const std::string& color)
{
    // A colour of "FF0000" gives the material name "previewFF0000".
    const std::string name = Engine::Format(MATERIAL_NAME, color);
    try {
        // The lookup guards the tint: a missing material or an exception is reported, and
        // ShowVoxel still lists the cube.
        if (!Utils::TextureChanger::Instance().GetMaterialByColor(name)) {
            ErrorOnce("Model preview: no preview material " + name);
            return;
        }
        Utils::TextureChanger::Instance().TintTexture(renderer, name);
    } catch (const std::exception& e) {
        ErrorOnce(std::string("Model preview: ") + e.what());
    }
}

} // namespace Game::Logic::Gameplay::Constructor

/*
 * Registers each renderer with RenderSystem for its whole life and manages its material slots.
 * materials_ and owns_ run in parallel: owns_[i] says whether slot i holds a private copy, so both
 * must change size together. Setting shared materials resets the flags, and asking for own ones
 * copies through MakeOwn.
 */
#include "engine/render/Renderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

Renderer::Renderer()
{
    RenderSystem::Get().Add(this);
}

Renderer::~Renderer()
{
    RenderSystem::Get().Remove(this);
}

void Renderer::SetEnabled(bool enabled)
{
    // Setting the same value leaves the version alone, which spares making the visible list again.
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    RenderSystem::Get().NoteRendererChange();
}

bool Renderer::isVisible() const
{
    return enabled_ && IsAlive() && gameObject().activeInHierarchy();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owns_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        // Without this the next material() would hand out the shared material as if it were a
        // private copy.
        owns_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    materials_ = std::move(materials);
    owns_.assign(materials_.size(), false);
}

void Renderer::MakeOwn(std::size_t i)
{
    if (owns_[i])
        return;
    std::shared_ptr<Material>& m = materials_[i];
    // An empty slot gets a material built without a shader, still named "Default-Material
    // (Instance)".
    auto copy = m ? std::make_shared<Material>(*m) : std::make_shared<Material>(nullptr);
    copy->SetName((m ? m->name() : std::string("Default-Material")) + " (Instance)");
    m = copy;
    owns_[i] = true;
}

std::shared_ptr<Material> Renderer::material()
{
    // A renderer without materials gets one slot here, so this does not return null.
    if (materials_.empty()) {
        materials_.push_back(nullptr);
        owns_.push_back(false);
    }
    MakeOwn(0);
    return materials_[0];
}

std::vector<std::shared_ptr<Material>> Renderer::materials()
{
    for (std::size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i])
            MakeOwn(i);
    return materials_;
}

Bounds Renderer::bounds() const
{
    // Without a mesh the box has no size and ends up at the object's position.
    Bounds local({}, glm::vec3(0));
    if (auto* f = gameObject().GetComponent<MeshFilter>(); f && f->sharedMesh())
        local = f->sharedMesh()->bounds();
    return local.Transformed(transform().localToWorldMatrix());
}

} // namespace Engine

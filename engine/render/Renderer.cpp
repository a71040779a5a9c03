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
        owns_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    materials_ = std::move(materials);
    owns_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::material()
{
    if (materials_.empty()) {
        materials_.push_back(nullptr);
        owns_.push_back(false);
    }
    if (!owns_[0]) {
        std::shared_ptr<Material> copy =
            materials_[0] ? std::make_shared<Material>(*materials_[0]) : std::make_shared<Material>(nullptr);
        copy->SetName((materials_[0] ? materials_[0]->name() : std::string("Default-Material")) + " (Instance)");
        materials_[0] = copy;
        owns_[0] = true;
    }
    return materials_[0];
}

std::vector<std::shared_ptr<Material>> Renderer::materials()
{
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (owns_[i] || !materials_[i])
            continue;
        auto copy = std::make_shared<Material>(*materials_[i]);
        copy->SetName(materials_[i]->name() + " (Instance)");
        materials_[i] = copy;
        owns_[i] = true;
    }
    return materials_;
}

Bounds Renderer::bounds() const
{
    Bounds local({}, glm::vec3(0));
    if (auto* f = gameObject().GetComponent<MeshFilter>(); f && f->sharedMesh())
        local = f->sharedMesh()->bounds();
    return local.Transformed(transform().localToWorldMatrix());
}

} // namespace Engine

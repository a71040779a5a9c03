#pragma once
// Base of everything drawn: materials (shared, or the renderer's own copy), sorting, visibility.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"

namespace Engine {

class Material;
class SpriteRenderer;

class Renderer : public Component
{
public:
    Renderer();
    ~Renderer() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, alive and on an object active in the hierarchy.
    bool isVisible() const;

    // The first material as it is shared with other renderers.
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The renderer's own copy of the first material, made on first use (named "<name> (Instance)"),
    // so that changing it leaves the other renderers alone.
    std::shared_ptr<Material> material();
    // Own copies of every material.
    std::vector<std::shared_ptr<Material>> materials();
    bool HasOwnMaterial() const { return !owns_.empty() && owns_[0]; }

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(const std::string& name) { sortingLayerName_ = name; }

    // World-space box around what is drawn.
    virtual Bounds bounds() const;
    // The renderer as a sprite renderer, or none (spares drawing a cast per renderer and frame).
    virtual SpriteRenderer* AsSpriteRenderer() { return nullptr; }

private:
    template <typename> friend class IndexedList;
    // Replaces slot i with the renderer's own copy unless it is one already.
    void MakeOwn(std::size_t i);
    bool enabled_ = true;
    std::vector<bool> owns_;
    std::vector<std::shared_ptr<Material>> materials_;
    int sortingOrder_ = 0;
    std::string sortingLayerName_ = "Default";
    std::size_t index_ = 0;
};

} // namespace Engine

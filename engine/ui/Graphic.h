#pragma once
// Base of everything drawn on a canvas: a colour, an optional material, a mesh made from the rect
// transform, and whether it takes part in pointer hit tests.
#include <cstdint>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Rect.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {
class Material;
class Texture;
} // namespace Engine

namespace Engine::UI {

class Canvas;
class RectTransform;

// A component beside a graphic that changes its mesh after generation.
class IMeshModifier
{
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

class Graphic : public Behaviour
{
public:
    Color color() const { return color_; }
    void SetColor(const Color& c);
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material);
    bool raycastTarget = true;

    // The texture the mesh's uv coordinates refer to; none draws plain colour.
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }

    RectTransform* rectTransform() const;
    // The canvas this graphic is drawn on (the nearest above it), or none.
    Canvas* canvas() const;
    // Colour alpha times the canvas groups' alpha.
    float DrawnAlpha() const;

    // The generated mesh, rebuilt first when something changed.
    const VertexHelper& mesh();
    void SetVerticesDirty();
    bool verticesDirty() const { return dirty_; }
    // Changes with every rebuild of the mesh and never repeats, so a cached (graphic, version) pair
    // stands for one mesh.
    std::uint64_t meshVersion() const { return meshVersion_; }
    // Generates the mesh now: OnPopulateMesh, then every mesh modifier on the object.
    void Rebuild();
    // Whether a screen point hits this graphic (active, enabled, a raycast target, inside the rectangle).
    virtual bool Raycast(const glm::vec2& screenPoint) const;

    // Rebuilds the meshes of every enabled graphic whose vertices changed.
    static void RebuildDirtyGraphics();
    // Marks every enabled graphic's mesh as changed (a glyph atlas started again).
    static void SetAllVerticesDirty();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The mesh hook: the default is one quad covering the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);

private:
    Color color_ = Color::white();
    std::shared_ptr<Material> material_;
    bool NeedsRebuild() const;
    VertexHelper mesh_;
    Rect builtRect_;
    bool dirty_ = true;
    std::uint64_t meshVersion_ = 0;
};

} // namespace Engine::UI

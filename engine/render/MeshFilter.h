#pragma once
#include <memory>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"

namespace Engine {

class MeshFilter : public Component
{
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    // The object's mesh filter, as GetComponent finds it: the exact type first, which spares a cast per
    // component (what is drawn asks this of every renderer in every frame).
    static const MeshFilter* Of(const SceneObject& o)
    {
        for (const auto& owned : o.components()) {
            const Component& c = *owned;
            if (typeid(c) == typeid(MeshFilter))
                return c.IsAlive() ? static_cast<const MeshFilter*>(&c) : o.GetComponent<MeshFilter>();
        }
        return o.GetComponent<MeshFilter>();
    }

private:
    std::shared_ptr<Mesh> mesh_;
};

} // namespace Engine

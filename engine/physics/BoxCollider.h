/*
 * A box shape given by a local centre and size, whose setters report each change because the world
 * box cached in Collider would otherwise go stale.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider
{
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& c)
    {
        center_ = c;
        ShapeChanged();
    }
    glm::vec3 size() const { return size_; }
    void SetSize(const glm::vec3& s)
    {
        size_ = s;
        ShapeChanged();
    }

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

protected:
    Bounds WorldBounds(const glm::mat4& toWorld) const override;

private:
    glm::vec3 center_{0.0f};
    // Negative parts are kept as given; the cast and the world box use absolute values.
    glm::vec3 size_{1.0f};
};

} // namespace Engine

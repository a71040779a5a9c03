#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider
{
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& c)
    {
        center_ = c;
        ShapeChanged();
    }
    float radius() const { return radius_; }
    void SetRadius(float r)
    {
        radius_ = r;
        ShapeChanged();
    }
    // The centre and radius in world space (the radius scaled by the largest axis scale).
    glm::vec3 worldCenter() const;
    float worldRadius() const;

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

protected:
    Bounds WorldBounds(const glm::mat4& toWorld) const override;

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

} // namespace Engine

#pragma once
// Position, rotation and scale in a parent chain.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class Transform : public Component
{
public:
    Transform();

    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p)
    {
        if (p != localPosition_) {
            localPosition_ = p;
            PlacementChanged();
        }
    }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q)
    {
        if (q != localRotation_) {
            localRotation_ = q;
            PlacementChanged();
        }
    }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s)
    {
        if (s != localScale_) {
            localScale_ = s;
            PlacementChanged();
        }
    }

    // Changes whenever the world placement may have changed: a local value of this transform or of
    // one of its parents, or the parent chain. Never repeats a value another placement of any
    // transform had, so a cached (transform, version) pair is safe to compare. Constant time; a change
    // costs one visit of the changed transform's subtree.
    std::uint64_t placementVersion() const { return placementVersion_; }

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 lossyScale() const;
    // Euler angles in degrees (x, y, z), applied z, then x, then y.
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    void Translate(const glm::vec3& d) { SetPosition(position() + d); }
    void Rotate(const glm::vec3& eulerDegrees);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world placement; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path "a/b/c" of names; inactive objects included.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* root();
    bool IsChildOf(const Transform* other) const;

    // Called after the placement or size of this transform changed (for rect transforms).
    virtual void OnTransformChanged() {}

private:
    friend class SceneObject;
    friend class World;
    void PlacementChanged();
    void Restamp(std::uint64_t version);
    std::uint64_t placementVersion_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // The world matrix as of a placement version (0: none yet).
    mutable glm::mat4 worldMatrix_{1.0f};
    mutable std::uint64_t worldMatrixVersion_ = 0;
};

} // namespace Engine

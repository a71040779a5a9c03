/*
 * Keeps each object's local position, rotation and scale and its links in the hierarchy, and
 * derives world values through the parent chain. Code that changes a local value must call
 * PlacementChanged, which stamps a new version on the transform and its whole subtree;
 * localToWorldMatrix compares that stamp with the one its cached matrix was built for. World
 * setters convert into the parent's space and store only local values.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/World.h"

namespace Engine {

namespace {
// One counter for all transforms, so each change gets a stamp not used before.
std::uint64_t lastPlacementVersion = 0;

glm::quat FromEulerDegrees(const glm::vec3& e)
{
    glm::vec3 r = glm::radians(e);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The product applies from right to left: z first, then x, then y. ToEulerDegrees inverts
    // exactly this order, so the two must change together.
    return qy * qx * qz;
}

// Whether the transform's world matrix maps space onto nothing (or onto no number): no world placement under it
// can be told apart nor kept.
bool ScaledToNothing(const Transform* t)
{
    if (!t)
        return false;
    // The determinant is zero as soon as one axis is scaled to 0, and not finite when a value
    // overflows or is NaN; in either case the matrix has no usable inverse.
    const float d = glm::determinant(glm::mat3(t->localToWorldMatrix()));
    return !std::isfinite(d) || d == 0.0f;
}

float Wrap360(float deg)
{
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
    float d = std::fmod(deg, 360.0f);
    if (d < 0)
        d += 360.0f;
    // Rounding noise just under a full turn, such as 359.9998, reads as 0.
    if (d >= 359.9995f)
        d = 0;
    return d;
}

glm::vec3 ToEulerDegrees(const glm::quat& q)
{
    // Inverse of y * x * z.
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];
    // Rounding can push the value slightly past 1, where asin returns NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90 degrees, y and z turn about the same axis and only their combination
        // is known. z is set to 0 and y takes it all: x 90, y 30, z 10 reads back as 90, 20, 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}
} // namespace

Transform::Transform() : placementVersion_(++lastPlacementVersion) {}

void Transform::PlacementChanged()
{
    // Descendants get the same stamp because their world matrices contain this one; without it
    // they would keep returning stale caches.
    std::uint64_t version = ++lastPlacementVersion;
    placementVersion_ = version;
    for (Transform* child : children_)
        child->Restamp(version);
}

void Transform::Restamp(std::uint64_t version)
{
    placementVersion_ = version;
    for (Transform* child : children_)
        child->Restamp(version);
}

glm::mat4 Transform::localToWorldMatrix() const
{
    // Every change of a local value or of the parent chain stamps a new version here.
    if (worldMatrixVersion_ == placementVersion_)
        return worldMatrix_;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    // The parent answers from its own cache when that is current, so only stale ancestors are
    // computed again.
    worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldMatrixVersion_ = placementVersion_;
    return worldMatrix_;
}

glm::mat4 Transform::worldToLocalMatrix() const
{
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const
{
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& p)
{
    // Under a parent scaled to nothing no local position gives the world one: the local one stays.
    if (ScaledToNothing(parent_))
        return;
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    PlacementChanged();
    OnTransformChanged();
}

glm::quat Transform::rotation() const
{
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& q)
{
    // Solves parent rotation * local = q for the local rotation.
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * q : q;
    PlacementChanged();
}

// Multiplies the scales axis by axis and ignores rotation, so it is only approximate under a
// rotated parent with uneven scale.
glm::vec3 Transform::lossyScale() const
{
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::eulerAngles() const
{
    return ToEulerDegrees(rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees)
{
    SetRotation(FromEulerDegrees(degrees));
}

glm::vec3 Transform::localEulerAngles() const
{
    return ToEulerDegrees(localRotation_);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees)
{
    localRotation_ = FromEulerDegrees(degrees);
    PlacementChanged();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const
{
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const
{
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

// Uses the rotation alone, so scale and position have no effect and the length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const
{
    return rotation() * d;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const
{
    return glm::inverse(rotation()) * d;
}

void Transform::Rotate(const glm::vec3& eulerDegrees)
{
    // Multiplying on the right turns about the transform's own axes, not the parent's.
    localRotation_ = localRotation_ * FromEulerDegrees(eulerDegrees);
    PlacementChanged();
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp)
{
    glm::vec3 dir = target - position();
    // A target at the transform's own position gives no direction to normalize, so the rotation
    // stays.
    if (glm::length(dir) < 1e-6f)
        return;
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    // IsChildOf refuses a parent from this transform's own subtree; such a cycle would make the
    // recursion and the walks up the chain endless.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this)))
        return;
    // Under a parent scaled to nothing, world placements cannot be told apart nor kept: the local one stays.
    worldPositionStays = worldPositionStays && !ScaledToNothing(parent_) && !ScaledToNothing(parent);
    // World values are read before relinking, since afterwards they would be computed through the
    // new parent.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    World& w = World::Get();
    SceneObject* o = owner_;
    w.RemoveFromParentOrRoots(o);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        if (o->scene_ != parent->owner_->scene_)
            w.SetScene(o, parent->owner_->scene_);
    } else {
        // An object leaving its parent becomes a root of the scene it is in, or of the active
        // scene when it has none.
        Scene* scene = o->scene_ ? o->scene_ : w.ActiveSceneOrDefault();
        scene->roots_.push_back(o);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 2 under a parent scale of 4 becomes a local 0.5. An axis where the
        // parent is 0 takes the world scale unchanged to avoid dividing by zero.
        glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
        localScale_ =
            glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                      ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    }
    // Needed even after the setters above: localScale_ changed after their last stamp, and when
    // the local placement is kept nothing has been stamped for the new parent yet.
    PlacementChanged();
    w.RefreshActive(o);
    OnTransformChanged();
}

// Matches one direct child per path part: "a/b" takes the first child "a", then its child "b". It
// does not go back to try a second "a", and an empty part matches only a child with an empty name.
Transform* Transform::Find(const std::string& path) const
{
    const Transform* cur = this;
    std::size_t start = 0;
    while (cur && start <= path.size()) {
        auto slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        if (!next)
            return nullptr;
        cur = next;
        if (slash == std::string::npos)
            return const_cast<Transform*>(cur);
        start = slash + 1;
    }
    return nullptr;
}

// A root's index is its place in the scene's root list, or 0 if it is not listed there.
int Transform::GetSiblingIndex() const
{
    const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
    if (!parent_) {
        auto& roots = owner_->scene_->roots_;
        auto it = std::find(roots.begin(), roots.end(), owner_);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (parent_) {
        auto& list = parent_->children_;
        // Removed before clamping, so the index is the final position: among three siblings, this
        // one included, the highest is 2.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
    } else if (owner_->scene_) {
        auto& roots = owner_->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), owner_), roots.end());
        index = std::clamp(index, 0, static_cast<int>(roots.size()));
        roots.insert(roots.begin() + index, owner_);
    }
    OnTransformChanged();
}

void Transform::SetAsLastSibling()
{
    // Both values are at or beyond the end and rely on the clamp in SetSiblingIndex.
    SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : 1 << 30);
}

Transform* Transform::root()
{
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// The walk starts at this transform, so it counts as a child of itself; a null argument gives
// false.
bool Transform::IsChildOf(const Transform* other) const
{
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other)
            return true;
    return false;
}

} // namespace Engine

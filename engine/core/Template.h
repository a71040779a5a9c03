#pragma once
// Object templates: builder functions registered by resource path, copied with Instantiate.
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class SceneObject;

class Template
{
public:
    using Builder = std::function<void(SceneObject& root)>;
    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
    const std::string& name() const { return name_; }
    const Builder& builder() const { return builder_; }

private:
    std::string name_;
    Builder builder_;
};

// Builds a copy named template name + "(Clone)"; its components wake after the whole copy is built.
SceneObject* Instantiate(const Template& original, SceneObject* parent = nullptr);
SceneObject* Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                         SceneObject* parent = nullptr);
inline SceneObject* Instantiate(const std::shared_ptr<Template>& original, SceneObject* parent = nullptr)
{
    return original ? Instantiate(*original, parent) : nullptr;
}

} // namespace Engine

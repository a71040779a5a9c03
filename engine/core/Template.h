#pragma once
// Object templates: builder functions registered by resource path, or data files read through
// engine/data; copied with Instantiate.
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class SceneObject;
namespace Data {
struct Plan;
}

class Template
{
public:
    using Builder = std::function<void(SceneObject& root)>;
    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
    // A template read from the data file at a resource path.
    Template(std::string name, std::string sourcePath, std::shared_ptr<const Data::Plan> plan);
    const std::string& name() const { return name_; }
    const Builder& builder() const { return builder_; }
    // The resource path of its data file; empty for a builder registered in code.
    const std::string& sourcePath() const { return sourcePath_; }
    const std::shared_ptr<const Data::Plan>& plan() const { return plan_; }

private:
    std::string name_;
    Builder builder_;
    std::string sourcePath_;
    std::shared_ptr<const Data::Plan> plan_;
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

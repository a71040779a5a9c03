#pragma once
// A template or scene file read and checked: what to create and what to set, ready to build as often
// as needed. Object indices are positions in Plan::objects (parents before children).
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Value.h"

namespace Engine::Reflect {
class MemberInfo;
class TypeInfo;
} // namespace Engine::Reflect

namespace Engine {
class SceneObject;
class Template;
} // namespace Engine

namespace Engine::Data {

struct MemberSpec;

// A value to set, made anew for every copy where it must be (references, new objects, lists of them).
struct ValueSpec
{
    enum class Kind
    {
        Constant,
        Reference, // an object or component of the same copy
        NewObject, // a new instance of a plain class with its members
        List,
        Dictionary,
    };
    static constexpr int kObjectItself = -2;
    static constexpr int kTransform = -1;

    Kind kind = Kind::Constant;
    Reflect::Value constant;
    int object = -1;
    int component = kObjectItself;           // an index in the object's components, kTransform or kObjectItself
    const Reflect::TypeInfo* type = nullptr; // NewObject: the class; List, Dictionary: the container type
    std::vector<ValueSpec> items;
    std::vector<Reflect::Value> keys;
    std::vector<MemberSpec> members;
};

struct MemberSpec
{
    const Reflect::MemberInfo* member = nullptr;
    ValueSpec value;
};

struct ComponentSpec
{
    const Reflect::TypeInfo* type = nullptr;
    std::vector<MemberSpec> members;
};

struct ObjectSpec
{
    std::string name;
    int parent = -1;
    std::vector<int> children;
    bool active = true;
    int layer = 0;
    std::string tag = "Untagged";
    const Reflect::TypeInfo* transformType = nullptr; // null: the plain transform every object has
    std::vector<MemberSpec> transformMembers;
    std::vector<ComponentSpec> components;
    // The nested template this object is the root of, if any.
    std::string templatePath;
    // A nested template registered in code, built by its builder.
    std::shared_ptr<Template> codeTemplate;
};

struct Plan
{
    std::string file; // for messages: "UI/Popups/MessagePopup.json"
    std::string path; // the resource path of a template file, empty when read from elsewhere
    bool scene = false;
    std::vector<ObjectSpec> objects;
    // Assets the values need held (the atlases of sprites cut from them).
    std::vector<std::shared_ptr<void>> held;

    // Builds a copy. A template's root is made by the caller (Instantiate) and passed in; a scene's roots
    // are made in the scene being built. Hold the world's wake-up around it. Returns the objects made.
    // The roots of nested templates (and the copy's root) are remembered as instances of their files.
    std::vector<SceneObject*> Build(SceneObject* templateRoot) const;
};

// The template files that built objects: the roots of copies and of nested templates.
class InstanceLinks
{
public:
    static void Link(SceneObject& root, const std::string& templatePath);
    // The resource path of the template file the object is a copy of, or empty.
    static std::string TemplateOf(const SceneObject& object);
    static void Clear();
};

} // namespace Engine::Data

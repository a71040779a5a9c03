/*
 * Helpers that subtasks use to turn loosely typed parameter values into engine objects, read the
 * game clock, split text, work with components by registered type, and copy live objects. The
 * value helpers answer with null when nothing fits, so the caller decides whether that is an
 * error. Component work rests on two tables: the reflection registry, which names a component's
 * run-time type, and the adder map filled through AllowAdding, which can create one. CloneObject
 * uses both, walking the original's tree and rebuilding it object by object, so a type absent from
 * either table is left out of the copy.
 */
#include "game/tasks/common/SubTaskSupport.h"

#include <cctype>

#include "engine/core/Time.h"
#include "foundation/xml/ReflectionHelper.h"

namespace Corvane::Tasks::Library {

using ::Engine::Reflect::Registry;
using ::Engine::Reflect::TypeInfo;

::Engine::Object* EngineObjectOf(const ::Engine::Reflect::Value& value)
{
    return value.AsEngineObject();
}

::Engine::Transform* TransformOf(const ::Engine::Reflect::Value& value)
{
    ::Engine::Object* o = value.AsEngineObject();
    // A null object fails all three casts in turn, so an empty value needs no check of its own and
    // ends at the null return.
    if (auto* t = dynamic_cast<::Engine::Transform*>(o)) {
        return t;
    }
    if (auto* so = dynamic_cast<::Engine::SceneObject*>(o)) {
        return &so->transform();
    }
    if (auto* c = dynamic_cast<::Engine::Component*>(o)) {
        return &c->transform();
    }
    return nullptr;
}

::Engine::SceneObject* SceneObjectOf(const ::Engine::Reflect::Value& value)
{
    ::Engine::Object* o = value.AsEngineObject();
    if (auto* so = dynamic_cast<::Engine::SceneObject*>(o)) {
        return so;
    }
    if (auto* c = dynamic_cast<::Engine::Component*>(o)) {
        return &c->gameObject();
    }
    return nullptr;
}

// EngineObjectOf gives null both for no object and for a destroyed one. This looks at the stored
// reference itself to tell the two apart; a value that holds no engine reference gives false.
bool IsDestroyedObject(const ::Engine::Reflect::Value& value)
{
    const auto* ref = value.GetIf<::Engine::Reflect::EngineRef>();
    return ref && ref->object.IsDestroyed();
}

// The result points into the list itself and is not a copy, so it must not be kept longer than
// that list.
const std::vector<::Engine::Reflect::Value>* ListItems(const ::Engine::Reflect::Value& value)
{
    auto* list = value.AsList();
    return list ? &list->items : nullptr;
}

float GameTime()
{
    return ::Engine::Time::time();
}

float FrameTime()
{
    return ::Engine::Time::deltaTime();
}

// "a,,b" gives "a", "" and "b"; a trailing separator adds an empty last piece, and empty text
// gives one empty piece, so the result is never empty.
std::vector<std::string> SplitList(const std::string& text, char separator)
{
    std::vector<std::string> out;
    std::string::size_type from = 0;
    for (;;) {
        auto at = text.find(separator, from);
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) {
            return out;
        }
        from = at + 1;
    }
}

std::string ToLower(std::string text)
{
    for (char& c : text) {
        // The cast to unsigned char is required: tolower is undefined for negative values, which
        // plain char can hold for bytes above 127.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::map<std::type_index, ComponentTypes::Adder>& ComponentTypes::Adders()
{
    // A function-local static is built on first use, so AllowAdding can be called during static
    // initialisation without depending on the order of source files.
    static std::map<std::type_index, Adder> adders;
    return adders;
}

const TypeInfo* ComponentTypes::Find(const std::string& fullName)
{
    return Xml::Utils::ReflectionHelper::GetCustomType(fullName);
}

bool ComponentTypes::IsOf(const ::Engine::Component& component, const TypeInfo& type)
{
    // typeid on a reference yields the run-time class, not Component. If that class is
    // unregistered the answer is false, even when one of its C++ bases is registered.
    const TypeInfo* own = Registry::Instance().Find(std::type_index(typeid(component)));
    return own && own->IsA(type);
}

::Engine::Component* ComponentTypes::FindInChildren(const ::Engine::SceneObject& object, const TypeInfo& type)
{
    // An inactive object ends the search for its whole subtree, so active-looking children below
    // it are not visited.
    if (!object.activeInHierarchy()) {
        return nullptr;
    }
    for (const auto& c : object.components()) {
        if (c->IsAlive() && IsOf(*c, type)) {
            return c.get();
        }
    }
    for (::Engine::SceneObject* child : object.children()) {
        if (auto* found = FindInChildren(*child, type)) {
            return found;
        }
    }
    return nullptr;
}

::Engine::Component* ComponentTypes::Add(::Engine::SceneObject& object, const TypeInfo& type)
{
    if (!type.CppType()) {
        return nullptr;
    }
    // The lookup is by exact C++ type: an adder for a base class does not serve a type derived
    // from it.
    auto it = Adders().find(*type.CppType());
    return it == Adders().end() ? nullptr : it->second(object);
}

::Engine::Component* ComponentTypes::FindByClassName(const ::Engine::SceneObject& object, const std::string& name)
{
    for (const auto& c : object.components()) {
        if (!c->IsAlive()) {
            continue;
        }
        const ::Engine::Component& component = *c;
        const TypeInfo* own = Registry::Instance().Find(std::type_index(typeid(component)));
        if (own && own->Name() == name) {
            return c.get();
        }
    }
    return nullptr;
}

} // namespace Corvane::Tasks::Library

namespace Corvane::Tasks::Library {

namespace {
void CopyMembers(const ::Engine::Component& from, ::Engine::Component& to)
{
    const TypeInfo* type = Registry::Instance().Find(std::type_index(typeid(from)));
    if (!type) {
        return;
    }
    const ::Engine::Reflect::Value src = ::Engine::Reflect::Value::From(&const_cast<::Engine::Component&>(from));
    const ::Engine::Reflect::Value dst = ::Engine::Reflect::Value::From(&to);
    for (const auto* member : type->AllMembers()) {
        // Static members belong to the class, not to the instance, so there is nothing to carry
        // over.
        if (member->IsStatic() || !member->CanRead() || !member->CanWrite()) {
            continue;
        }
        try {
            member->SetValue(dst, member->GetValue(src));
        } catch (const std::exception&) {
            // A member that does not copy keeps the new component's value.
        }
    }
}

// Fills an object that already exists, then creates and fills its children recursively. Name and
// active flag are left to the caller, which is why both CloneObject and the child loop set them.
void CopyInto(const ::Engine::SceneObject& from, ::Engine::SceneObject& to)
{
    to.SetTag(from.tag());
    to.SetLayer(from.layer());
    to.transform().SetLocalPosition(from.transform().localPosition());
    to.transform().SetLocalRotation(from.transform().localRotation());
    to.transform().SetLocalScale(from.transform().localScale());
    for (const auto& c : from.components()) {
        // The new object already has its own transform, and its placement was copied above.
        if (!c->IsAlive() || dynamic_cast<const ::Engine::Transform*>(c.get())) {
            continue;
        }
        const ::Engine::Component& component = *c;
        const TypeInfo* type = Registry::Instance().Find(std::type_index(typeid(component)));
        if (auto* made = type ? ComponentTypes::Add(to, *type) : nullptr) {
            CopyMembers(*c, *made);
        }
    }
    for (::Engine::SceneObject* child : from.children()) {
        ::Engine::SceneObject* copy = ::Engine::SceneObject::Create(child->name(), &to);
        CopyInto(*child, *copy);
        // The active flag comes last, once the child has its components and its own children.
        copy->SetActive(child->activeSelf());
    }
}
} // namespace

::Engine::SceneObject* CloneObject(const ::Engine::SceneObject& original)
{
    ::Engine::SceneObject* copy = ::Engine::SceneObject::Create(original.name() + "(Clone)");
    CopyInto(original, *copy);
    // CopyInto copied local placement, but the copy has no parent. With an unrotated, unscaled
    // parent at (10,0,0) and a local position of (1,0,0), the copy would stand at (1,0,0); this
    // puts it at (11,0,0). The scale stays the local one.
    copy->transform().SetPosition(original.transform().position());
    copy->transform().SetRotation(original.transform().rotation());
    copy->SetActive(original.activeSelf());
    return copy;
}

::Engine::SceneObject* CloneObject(const ::Engine::SceneObject& original, const glm::vec3& position,
                                   const glm::quat& rotation)
{
    ::Engine::SceneObject* copy = CloneObject(original);
    // The copy already has its active flag here, so its components exist at the original's place
    // before it is moved.
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
    return copy;
}

} // namespace Corvane::Tasks::Library

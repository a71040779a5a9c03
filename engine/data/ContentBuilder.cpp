// Building a copy of a plan: its objects and components made, then every member set; and the links from
// the roots of copies to their template files.
#include "engine/data/ContentPlan.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/reflect/MemberInfo.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine::Data {

using Reflect::Value;

namespace {

struct Links
{
    // The key is a bare address, which a new object may reuse after the old one is destroyed; the
    // Ref beside it tells the two apart.
    std::unordered_map<const SceneObject*, std::pair<Ref<SceneObject>, std::string>> byObject;
    // Entries of destroyed objects are swept out once the map grows past this (twice its size after a sweep).
    std::size_t sweepAt = 1024;
    bool hooked = false;
};
// The first call also adds the world-reset handler, once, so that links are dropped together with
// the world whose objects they describe.
Links& L()
{
    static Links l;
    if (!l.hooked) {
        l.hooked = true;
        Application::worldReset().Add([] { InstanceLinks::Clear(); });
    }
    return l;
}

// What one build made: each object and its components in plan order.
struct Made
{
    // Both lists use the index of Plan::objects, and components[i][c] answers to the component
    // number c of a ValueSpec.
    std::vector<SceneObject*> objects;
    std::vector<std::vector<Component*>> components;
};

// Makes one value for one copy, going down through lists, dictionaries and new objects. A constant
// is returned as it stands, while the other kinds are made on each call, so two copies do not
// share a list or a plain object. A reference needs its target in made already.
Value Evaluate(const ValueSpec& v, const Made& made)
{
    switch (v.kind) {
    case ValueSpec::Kind::Constant:
        return v.constant;
    case ValueSpec::Kind::Reference: {
        auto at = static_cast<std::size_t>(v.object);
        SceneObject* o = made.objects[at];
        // The two special component numbers are negative, so they are tested before the number
        // serves as an index: -2 is the object itself, -1 its transform, 0 or more a place in its
        // component list.
        Object* target = v.component == ValueSpec::kObjectItself ? static_cast<Object*>(o)
                         : v.component == ValueSpec::kTransform
                             ? static_cast<Object*>(&o->transform())
                             : made.components[at][static_cast<std::size_t>(v.component)];
        return Value(Reflect::EngineRef{Ref<Object>(target)});
    }
    case ValueSpec::Kind::NewObject: {
        Value object = v.type->Create();
        for (const MemberSpec& m : v.members)
            m.member->SetValue(object, Evaluate(m.value, made));
        return object;
    }
    case ValueSpec::Kind::List: {
        Value list = Value::NewList(v.type);
        for (const ValueSpec& item : v.items)
            list.AsList()->Add(Evaluate(item, made));
        return list;
    }
    case ValueSpec::Kind::Dictionary: {
        Value dict = Value::NewDictionary(v.type);
        // Keys and items run in step: item i belongs to key i.
        for (std::size_t i = 0; i < v.items.size(); ++i)
            dict.AsDictionary()->Set(v.keys[i], Evaluate(v.items[i], made));
        return dict;
    }
    }
    return Value();
}

} // namespace

// Works in passes over the same indices: make everything, link template roots, then set members.
// Setting a member in the first pass could meet a reference to an object with a higher index,
// which would still be null.
std::vector<SceneObject*> Plan::Build(SceneObject* templateRoot) const
{
    Made made;
    made.objects.resize(objects.size(), nullptr);
    made.components.resize(objects.size());
    // Objects, transforms and components first.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const ObjectSpec& spec = objects[i];
        SceneObject* o = nullptr;
        // The caller has made the root of a template already, so object 0 takes it over and just
        // gets its name.
        if (i == 0 && templateRoot) {
            o = templateRoot;
            o->SetName(spec.name);
        } else {
            // Parents stand before their children in the plan, so the parent's entry is filled by
            // now.
            SceneObject* parent = spec.parent >= 0 ? made.objects[static_cast<std::size_t>(spec.parent)] : nullptr;
            o = SceneObject::Create(spec.name, parent);
        }
        made.objects[i] = o;
        if (!spec.active)
            o->SetActive(false);
        o->SetTag(spec.tag);
        o->SetLayer(spec.layer);
        // The builder works on the finished root and may rename it, so the plan's name is set
        // again afterwards.
        if (spec.codeTemplate && spec.codeTemplate->builder()) {
            spec.codeTemplate->builder()(*o);
            o->SetName(spec.name);
        }
        if (spec.transformType)
            spec.transformType->AddComponentTo(*o);
        made.components[i].reserve(spec.components.size());
        for (const ComponentSpec& c : spec.components)
            made.components[i].push_back(c.type->AddComponentTo(*o));
    }
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (!objects[i].templatePath.empty())
            InstanceLinks::Link(*made.objects[i], objects[i].templatePath);
    // This comes after the loop because a later link replaces an earlier one: if the root is
    // itself a nested template, the copy is remembered under the outer file's path.
    if (templateRoot && !path.empty())
        InstanceLinks::Link(*templateRoot, path);
    // Then every member, in file order; references find their targets made.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const ObjectSpec& spec = objects[i];
        if (!spec.transformMembers.empty()) {
            // The transform is fetched here, after the first pass, because adding a transform type
            // there may have changed which one the object has.
            Value transform(Reflect::EngineRef{Ref<Object>(&made.objects[i]->transform())});
            for (const MemberSpec& m : spec.transformMembers)
                m.member->SetValue(transform, Evaluate(m.value, made));
        }
        for (std::size_t c = 0; c < spec.components.size(); ++c) {
            if (spec.components[c].members.empty())
                continue;
            Value target(Reflect::EngineRef{Ref<Object>(made.components[i][c])});
            for (const MemberSpec& m : spec.components[c].members)
                m.member->SetValue(target, Evaluate(m.value, made));
        }
    }
    return made.objects;
}

void InstanceLinks::Link(SceneObject& root, const std::string& templatePath)
{
    Links& l = L();
    auto& m = l.byObject;
    // Sweeping on growth keeps the cost per link low. At 1025 entries with a limit of 1024 the
    // dead ones go; if 900 remain the next limit is 1800, and if 300 remain it stays at 1024.
    if (m.size() > l.sweepAt) {
        for (auto it = m.begin(); it != m.end();)
            it = it->second.first ? std::next(it) : m.erase(it);
        l.sweepAt = std::max<std::size_t>(1024, 2 * m.size());
    }
    m[&root] = {Ref<SceneObject>(&root), templatePath};
}

std::string InstanceLinks::TemplateOf(const SceneObject& object)
{
    auto& m = L().byObject;
    auto it = m.find(&object);
    // An entry whose Ref no longer yields this very object belongs to an earlier one at the same
    // address, so it counts as no link.
    if (it == m.end() || it->second.first.get() != &object)
        return "";
    return it->second.second;
}

void InstanceLinks::Clear()
{
    L().byObject.clear();
    L().sweepAt = 1024;
}

} // namespace Engine::Data

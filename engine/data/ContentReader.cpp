/*
 * Turns the JSON text of a template or scene into a Plan, checking names, types and values on the
 * way. The Compiler first walks the object tree, giving each object an index and copying nested
 * templates in, and queues each block of members as a job. When the tree is complete the jobs run:
 * each member's declared type decides how its JSON is read, and references are resolved to
 * indices. The plan, the job queue and the id table are shared by both phases. Any fault ends the
 * reading with a ContentError that names its place.
 */
#include "engine/data/ContentReader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/data/AssetPaths.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/DataConventions.h"
#include "engine/data/JsonLines.h"
#include "engine/physics/LayerMask.h"
#include "engine/reflect/Convert.h"
#include "engine/reflect/MemberInfo.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine::Data {

using nlohmann::json;
using Reflect::MemberFilter;
using Reflect::MemberInfo;
using Reflect::Registry;
using Reflect::TypeInfo;
using Reflect::TypeKind;
using Reflect::Value;

std::string FileName(const std::string& path)
{
    return path + ".json";
}

// "UI/Popups/MessagePopup" gives "MessagePopup"; a path without a slash is returned whole.
// CompileText uses it as the name of a template root that gives none.
std::string BaseName(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

// Reads one file into a plan. Structure first (objects, transforms and components, nested templates),
// then members, so that references may point anywhere in the file.
class Compiler
{
public:
    Compiler(std::string file, bool scene, std::string rootName)
        : registry_(Registry::Instance()), rootName_(std::move(rootName))
    {
        plan_.file = std::move(file);
        plan_.scene = scene;
    }

    // Serves for one document: the plan is moved out at the end.
    Plan Compile(const json& doc)
    {
        if (!doc.is_object())
            Fail(doc, "", "", "", "a template or scene file is a JSON object");
        const char* kind = plan_.scene ? "scene" : "template";
        // The allowed keys depend on the kind, so "root" in a scene or "objects" in a template is
        // refused as unknown.
        CheckKeys(doc, {"kind", "version", plan_.scene ? "objects" : "root"}, "", "", "the file");
        auto k = doc.find("kind");
        if (k == doc.end() || !k->is_string() || *k != kind)
            Fail(doc, "kind", "", "", "", std::string("the file must say \"kind\": \"") + kind + "\"");
        // The version may be left out; if present it must be the whole number 1.
        if (auto v = doc.find("version"); v != doc.end() && (!v->is_number_integer() || v->get<int>() != 1))
            Fail(doc, "version", "", "", "", "only version 1 of the format is known");
        if (plan_.scene) {
            auto objects = doc.find("objects");
            if (objects == doc.end() || !objects->is_array())
                Fail(doc, "objects", "", "", "", "a scene lists its root objects under \"objects\"");
            for (const json& o : *objects)
                AddObject(o, -1, "");
        } else {
            auto root = doc.find("root");
            if (root == doc.end() || !root->is_object())
                Fail(doc, "root", "", "", "", "a template has its root object under \"root\"");
            AddObject(*root, -1, "");
        }
        // Running the jobs last lets a member refer to an object that stands later in the file,
        // and lets overrides come after the values they replace.
        for (Job& job : jobs_)
            RunJob(job);
        return std::move(plan_);
    }

private:
    // Members to read once every object exists.
    struct Job
    {
        // Points into the parsed document, which has to stay alive and unchanged until the jobs
        // have run.
        const json* members;
        // An index rather than a pointer, because the object list grows while jobs are being
        // queued.
        int object;
        int component; // index, or ValueSpec::kTransform
        bool replace;  // an override: a member already set is set to the new value instead
    };

    // With a key the reported line is that of the key inside the object; with an empty key it is
    // the line of the value itself.
    [[noreturn]] void Fail(const json& at, const std::string& key, const std::string& path,
                           const std::string& component, const std::string& member, const std::string& reason)
    {
        throw ContentError(plan_.file, key.empty() ? JsonLines::LineOf(at) : JsonLines::LineOf(at, key), path,
                           component, member, reason);
    }
    [[noreturn]] void Fail(const json& at, const std::string& path, const std::string& component,
                           const std::string& member, const std::string& reason)
    {
        Fail(at, "", path, component, member, reason);
    }

    // A misspelt key is an error instead of being passed over in silence. Keys that JsonLines
    // claims for itself are skipped here and in the other loops over keys.
    void CheckKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& path,
                   const std::string& component, const std::string& what)
    {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (JsonLines::IsLineKey(it.key()))
                continue;
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }))
                Fail(j, it.key(), path, component, "", "unknown key \"" + it.key() + "\" in " + what);
        }
    }

    // Climbs the parent links and puts each name in front: for C below B below A it builds "C",
    // "B/C", "A/B/C". It uses the names as they are at the moment, so a path taken before a rename
    // is out of date.
    std::string PathOf(int index) const
    {
        std::string out;
        for (int i = index; i >= 0; i = plan_.objects[static_cast<std::size_t>(i)].parent)
            out = plan_.objects[static_cast<std::size_t>(i)].name + (out.empty() ? "" : "/" + out);
        return out;
    }

    // The reference holds until the next object is added, since that may move the whole list. Code
    // that adds objects keeps the index and asks again.
    ObjectSpec& Obj(int index) { return plan_.objects[static_cast<std::size_t>(index)]; }

    // Looks up a type that is about to be added to an object, so being registered is not enough:
    // it must also be one that can be added as a component.
    const TypeInfo& ComponentType(const json& at, const std::string& key, const std::string& name,
                                  const std::string& path)
    {
        const TypeInfo* t = registry_.Find(name);
        if (!t)
            Fail(at, key, path, "", "", "unknown component type \"" + name + "\"");
        if (!t->CanAddComponent())
            Fail(at, key, path, "", "", "\"" + name + "\" is not a component type that data files can add");
        return *t;
    }

    // Types derived from the transform count as well. If the registry has no Engine.Transform,
    // nothing does.
    static bool IsTransformType(const TypeInfo& t)
    {
        const TypeInfo* transform = Registry::Instance().Find("Engine.Transform");
        return transform && t.IsA(*transform);
    }

    // Changes just the fields that the JSON gives. A new object therefore keeps its defaults, and
    // an instance or override keeps what the nested template said.
    void ReadObjectFields(const json& j, ObjectSpec& o, const std::string& path)
    {
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string())
                Fail(j, "name", path, "", "", "\"name\" is a text");
            o.name = it->get<std::string>();
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean())
                Fail(j, "active", path, "", "", "\"active\" is true or false");
            o.active = it->get<bool>();
        }
        if (auto it = j.find("tag"); it != j.end()) {
            if (!it->is_string())
                Fail(j, "tag", path, "", "", "\"tag\" is a text");
            o.tag = it->get<std::string>();
        }
        if (auto it = j.find("layer"); it != j.end()) {
            // The number becomes an index into 32 layers, so 31 is taken and 32 refused. A text is
            // looked up, and a negative answer means there is no such layer.
            if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32)
                o.layer = it->get<int>();
            else if (it->is_string() && LayerMask::NameToLayer(it->get<std::string>()) >= 0)
                o.layer = LayerMask::NameToLayer(it->get<std::string>());
            else
                Fail(j, "layer", path, "", "", "\"layer\" is a number from 0 to 31 or a layer name");
        }
    }

    // Ids belong to one file. A nested template is compiled with its own table, so two instances
    // of it do not clash, and the outer file cannot refer to ids inside it.
    void RegisterId(const json& j, const std::string& path, int object, int component)
    {
        auto it = j.find("id");
        if (it == j.end())
            return;
        if (!it->is_string() || it->get<std::string>().empty())
            Fail(j, "id", path, "", "", "\"id\" is a non-empty text");
        std::string id = it->get<std::string>();
        // emplace leaves an existing entry as it is and reports false, which is how a second use
        // is noticed.
        if (!ids_.emplace(id, std::make_pair(object, component)).second)
            Fail(j, "id", path, "", "", "the id \"" + id + "\" is used twice in the file");
    }

    // Components of an object (or added to a nested instance) by type; their members become jobs.
    void AddComponents(const json& j, int index, const std::string& path)
    {
        // For a nested instance the new components go behind those copied from the template: with
        // two there already, the first one added gets index 2, and references to the old ones stay
        // right.
        auto it = j.find("components");
        if (it == j.end())
            return;
        if (!it->is_array())
            Fail(j, "components", path, "", "", "\"components\" is a list");
        for (const json& c : *it) {
            if (!c.is_object())
                Fail(j, "components", path, "", "", "a component is an object with its \"type\"");
            auto type = c.find("type");
            if (type == c.end() || !type->is_string())
                Fail(c, path, "", "", "a component names its \"type\"");
            std::string typeName = type->get<std::string>();
            CheckKeys(c, {"type", "id", "members"}, path, typeName, "a component");
            const TypeInfo& t = ComponentType(c, "type", typeName, path);
            // Each object has one transform, held apart from the component list, so a transform
            // type is turned away here.
            if (IsTransformType(t))
                Fail(c, "type", path, typeName, "", "a transform is given under \"transform\", not as a component");
            int ci = static_cast<int>(Obj(index).components.size());
            Obj(index).components.push_back(ComponentSpec{&t, {}});
            // The id is bound to this component, so a reference by it needs no search by type.
            RegisterId(c, path, index, ci);
            // The component is new and has no members yet, so there is nothing to replace.
            if (auto m = c.find("members"); m != c.end())
                jobs_.push_back(Job{&*m, index, ci, false});
        }
    }

    // Settles the transform's type at once and leaves its members for a job. For an instance or
    // override, nested is true: the type must stay the same, and members given here replace those
    // of the template.
    void ReadTransform(const json& j, int index, const std::string& path, bool nested)
    {
        auto it = j.find("transform");
        if (it == j.end())
            return;
        if (!it->is_object())
            Fail(j, "transform", path, "", "", "\"transform\" is an object");
        CheckKeys(*it, {"type", "members"}, path, "", "the transform");
        if (auto type = it->find("type"); type != it->end()) {
            if (!type->is_string())
                Fail(*it, "type", path, "", "", "the transform's \"type\" is a type name");
            const TypeInfo& t = ComponentType(*it, "type", type->get<std::string>(), path);
            if (!IsTransformType(t))
                Fail(*it, "type", path, "", "", "\"" + t.FullName() + "\" is not a transform type");
            const TypeInfo* now = Obj(index).transformType;
            // A null transformType stands for the plain transform, so it is turned into that type
            // before comparing. Naming the type the template already has is allowed.
            if (nested && (now ? now : registry_.Find("Engine.Transform")) != &t)
                Fail(*it, "type", path, "", "", "a nested template keeps its transform type");
            // The plain type is left as null, so that Build adds no transform for it.
            if (t.FullName() != "Engine.Transform")
                Obj(index).transformType = &t;
        }
        if (auto m = it->find("members"); m != it->end())
            jobs_.push_back(Job{&*m, index, ValueSpec::kTransform, nested});
    }

    // Adds an object and everything below it, and returns its index. The object takes its place
    // before its children are read, which is what keeps parents ahead of children in the plan.
    int AddObject(const json& j, int parent, const std::string& parentPath)
    {
        if (!j.is_object())
            Fail(j, parentPath, "", "", "an object is a JSON object");
        if (j.contains("template"))
            return AddInstance(j, parent, parentPath);
        int index = static_cast<int>(plan_.objects.size());
        plan_.objects.emplace_back();
        Obj(index).parent = parent;
        // The root of a template without a name is called after its file; other objects get
        // "GameObject".
        Obj(index).name = parent < 0 && !plan_.scene ? rootName_ : "GameObject";
        // Messages need a path before the name is stored and checked, so one is put together from
        // the raw JSON, with the name left out if it is not a text.
        std::string provisional = parentPath.empty() ? "" : parentPath + "/";
        if (auto n = j.find("name"); n != j.end() && n->is_string())
            provisional += n->get<std::string>();
        CheckKeys(j, {"name", "id", "active", "layer", "tag", "transform", "components", "children"}, provisional, "",
                  "an object");
        // This reference is used just for the fields, as adding children below may move the list.
        ObjectSpec& o = Obj(index);
        ReadObjectFields(j, o, provisional);
        if (parent >= 0)
            Obj(parent).children.push_back(index);
        // The path is taken after the fields so that it has the final name.
        std::string path = PathOf(index);
        RegisterId(j, path, index, ValueSpec::kObjectItself);
        ReadTransform(j, index, path, false);
        AddComponents(j, index, path);
        AddChildren(j, index, path);
        return index;
    }

    void AddChildren(const json& j, int index, const std::string& path)
    {
        auto it = j.find("children");
        if (it == j.end())
            return;
        if (!it->is_array())
            Fail(j, "children", path, "", "", "\"children\" is a list");
        for (const json& child : *it)
            AddObject(child, index, path);
    }

    // A nested template: its objects copied in, then the instance's own changes.
    int AddInstance(const json& j, int parent, const std::string& parentPath)
    {
        // The steps below build on each other: copy the template's objects, apply the instance's
        // fields, add its components and children, and come to the overrides last.
        CheckKeys(
            j, {"template", "name", "id", "active", "layer", "tag", "transform", "components", "children", "overrides"},
            parentPath, "", "a template instance");
        const json& t = j["template"];
        if (!t.is_string() || t.get<std::string>().empty())
            Fail(j, "template", parentPath, "", "", "\"template\" is the resource path of a template");
        std::string templatePath = Resources::StripExtension(t.get<std::string>());
        // A template registered in code is looked for first, so it wins over a file at the same
        // path.
        if (auto code = Resources::RegisteredTemplate(templatePath))
            return AddCodeInstance(j, parent, parentPath, std::move(code));
        std::shared_ptr<Template> nested;
        try {
            nested = ContentLoader::LoadTemplate(templatePath);
        } catch (const ContentError& e) {
            // The inner message keeps its own file and line, and the new error puts the line of
            // this "template" key in front. Through several levels the message shows the whole
            // chain of files.
            Fail(j, "template", parentPath, "", "", "in the template \"" + templatePath + "\": " + e.what());
        }
        // A template can exist without a plan, and there would be no objects to copy from it.
        if (!nested || !nested->plan())
            Fail(j, "template", parentPath, "", "", "no template file at \"" + templatePath + "\"");
        const Plan& inner = *nested->plan();
        // The inner plan counts from 0, so its indices are moved up by the number of objects
        // already here. With three in the plan, inner objects 0, 1, 2 become 3, 4, 5, and an inner
        // parent 0 becomes 3.
        int offset = static_cast<int>(plan_.objects.size());
        for (const ObjectSpec& src : inner.objects) {
            // The template is cached and shared by its users, so the changes are made to a copy.
            ObjectSpec copy = src;
            // The inner root has no parent of its own and is hung under the object that holds the
            // instance, or stays a root if there is none.
            copy.parent = src.parent < 0 ? parent : src.parent + offset;
            for (int& c : copy.children)
                c += offset;
            for (MemberSpec& m : copy.transformMembers)
                Shift(m.value, offset);
            for (ComponentSpec& c : copy.components)
                for (MemberSpec& m : c.members)
                    Shift(m.value, offset);
            plan_.objects.push_back(std::move(copy));
        }
        // If the inner root was itself an instance, its own template path is replaced: the object
        // counts as a copy of the template named here.
        Obj(offset).templatePath = templatePath;
        if (parent >= 0)
            Obj(parent).children.push_back(offset);
        std::string provisional = (parentPath.empty() ? "" : parentPath + "/") + Obj(offset).name;
        ReadObjectFields(j, Obj(offset), provisional);
        // The instance may have been renamed just above, so its path is worked out again.
        std::string path = PathOf(offset);
        RegisterId(j, path, offset, ValueSpec::kObjectItself);
        ReadTransform(j, offset, path, true);
        AddComponents(j, offset, path);
        AddChildren(j, offset, path);
        // Overrides follow the children, so their paths can also reach objects that this instance
        // adds, and their jobs run after those of the instance.
        if (auto o = j.find("overrides"); o != j.end()) {
            if (!o->is_array())
                Fail(j, "overrides", path, "", "", "\"overrides\" is a list");
            for (const json& entry : *o)
                AddOverride(entry, offset, path);
        }
        return offset;
    }

    // A template registered in code: built by its builder, changed by nothing from the file but its root's
    // fields.
    int AddCodeInstance(const json& j, int parent, const std::string& parentPath, std::shared_ptr<Template> code)
    {
        // The objects that the code will make are unknown while the file is read, so there is
        // nothing here to which members, children or overrides could be matched.
        for (const char* key : {"transform", "components", "children", "overrides"})
            if (j.contains(key))
                Fail(j, key, parentPath, "", "",
                     "a template registered in code (\"" + j["template"].get<std::string>() + "\") takes no \"" + key +
                         "\"");
        int index = static_cast<int>(plan_.objects.size());
        plan_.objects.emplace_back();
        Obj(index).parent = parent;
        // The name must be read before code is moved from on the next line.
        Obj(index).name = code->name();
        Obj(index).codeTemplate = std::move(code);
        if (parent >= 0)
            Obj(parent).children.push_back(index);
        ReadObjectFields(j, Obj(index), (parentPath.empty() ? "" : parentPath + "/") + Obj(index).name);
        RegisterId(j, PathOf(index), index, ValueSpec::kObjectItself);
        return index;
    }

    // Object numbers move with the copy, but component numbers count within one object and stay.
    // Lists and members are searched as well, since a reference may lie deep inside them;
    // dictionary keys are plain values and need nothing.
    static void Shift(ValueSpec& v, int offset)
    {
        if (v.kind == ValueSpec::Kind::Reference)
            v.object += offset;
        for (ValueSpec& item : v.items)
            Shift(item, offset);
        for (MemberSpec& m : v.members)
            Shift(m.value, offset);
    }

    // An object below (or at) from by a path of names; -1 when there is none.
    int Walk(int from, const std::string& path) const
    {
        // An empty path gives the starting object. For "A/B" the first round takes "A" and sets
        // start to 2, and the second takes "B" and ends. Once a name is not found, at is -1 and
        // the loop stops.
        int at = from;
        std::size_t start = 0;
        while (at >= 0 && start < path.size()) {
            auto slash = path.find('/', start);
            std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            int next = -1;
            for (int c : plan_.objects[static_cast<std::size_t>(at)].children)
                if (plan_.objects[static_cast<std::size_t>(c)].name == part) {
                    // Among children of the same name the first in order is taken.
                    next = c;
                    break;
                }
            at = next;
            start = slash == std::string::npos ? path.size() : slash + 1;
        }
        return at;
    }

    // A path in the file: from the root for a template, from a root object's name for a scene.
    int FindPath(const std::string& path) const
    {
        // A template's path leaves out the root's name: "Panel" is a child of the root, and "" the
        // root itself. In a scene the path begins with a root's name, as in "Canvas/Panel".
        if (!plan_.scene)
            return Walk(0, path);
        auto slash = path.find('/');
        std::string first = path.substr(0, slash);
        // The first root of that name decides; the rest of the path is looked for below it alone.
        for (std::size_t i = 0; i < plan_.objects.size(); ++i)
            if (plan_.objects[i].parent < 0 && plan_.objects[i].name == first)
                return slash == std::string::npos ? static_cast<int>(i)
                                                  : Walk(static_cast<int>(i), path.substr(slash + 1));
        return -1;
    }

    // The index of the n-th component of (or derived from) a type on an object, or -1.
    int FindComponent(int object, const TypeInfo& type, int n) const
    {
        const auto& list = plan_.objects[static_cast<std::size_t>(object)].components;
        // n is counted down just for components that fit, because the type is tested first. With
        // fitting components at 0 and 2, n = 1 passes over the first and returns 2.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].type->IsA(type) && n-- == 0)
                return static_cast<int>(i);
        return -1;
    }

    // Changes one object inside an instance: its fields and transform, and the members of at most
    // one component. Two components of the same object need two entries.
    void AddOverride(const json& entry, int instance, const std::string& instancePath)
    {
        if (!entry.is_object())
            Fail(entry, instancePath, "", "", "an override is an object with a \"path\"");
        CheckKeys(entry, {"path", "name", "active", "layer", "tag", "transform", "component", "index", "members"},
                  instancePath, "", "an override");
        auto p = entry.find("path");
        if (p == entry.end() || !p->is_string())
            Fail(entry, instancePath, "", "", "an override names its object by \"path\" (\"\" for the instance)");
        // The search starts at the instance, so an override cannot reach outside it.
        int target = Walk(instance, p->get<std::string>());
        if (target < 0)
            Fail(entry, "path", instancePath, "", "",
                 "the override's path \"" + p->get<std::string>() + "\" names no object of the instance");
        ReadObjectFields(entry, Obj(target), PathOf(target));
        // The override may have changed the name, so messages from here on use the new path. Later
        // overrides must use the new name too, since Walk compares current names.
        std::string path = PathOf(target);
        ReadTransform(entry, target, path, true);
        auto c = entry.find("component");
        if (c == entry.end()) {
            // Without a component there is nothing that members or an index could apply to, so
            // they are refused instead of being dropped.
            if (entry.contains("members") || entry.contains("index"))
                Fail(entry, path, "", "", "an override of members names their \"component\"");
            return;
        }
        if (!c->is_string())
            Fail(entry, "component", path, "", "", "\"component\" is a type name");
        std::string typeName = c->get<std::string>();
        // The type just picks an existing component, so unlike in AddComponents it need not be one
        // that files can add; a base type will do.
        const TypeInfo* type = registry_.Find(typeName);
        if (!type)
            Fail(entry, "component", path, typeName, "", "unknown component type \"" + typeName + "\"");
        // Without an index the first component that fits is meant.
        int n = 0;
        if (auto i = entry.find("index"); i != entry.end()) {
            if (!i->is_number_integer() || i->get<int>() < 0)
                Fail(entry, "index", path, typeName, "", "\"index\" is a number from 0");
            n = i->get<int>();
        }
        int ci = FindComponent(target, *type, n);
        if (ci < 0)
            Fail(entry, "component", path, typeName, "", "the object has no such component to override");
        if (auto m = entry.find("members"); m != entry.end())
            jobs_.push_back(Job{&*m, target, ci, true});
    }

    // ---- members ----

    void RunJob(const Job& job)
    {
        // Reads one block of members into the list of its transform or component. No objects are
        // added in this phase, so the reference to the object stays good throughout.
        std::string path = PathOf(job.object);
        ObjectSpec& o = Obj(job.object);
        // As elsewhere, no stored transform type means the plain transform.
        const TypeInfo* type = job.component == ValueSpec::kTransform
                                   ? (o.transformType ? o.transformType : registry_.Find("Engine.Transform"))
                                   : o.components[static_cast<std::size_t>(job.component)].type;
        std::string typeName = type->FullName();
        const json& members = *job.members;
        if (!members.is_object())
            Fail(members, path, typeName, "", "\"members\" is an object of member names and values");
        // json keeps the keys of an object sorted, so the members of one block are read and stored
        // in order of their names.
        for (auto it = members.begin(); it != members.end(); ++it) {
            const std::string& name = it.key();
            if (JsonLines::IsLineKey(name))
                continue;
            Here here{&members, name, path, typeName, name};
            // The lookup is limited to public instance members, so anything else is reported as
            // unknown.
            const MemberInfo* m = type->FindMember(name, MemberFilter::PublicInstance);
            if (!m)
                Fail(members, name, path, typeName, name, "unknown member");
            if (!m->CanWrite())
                Fail(members, name, path, typeName, name, "the member is read-only");
            const TypeInfo* declared = m->DeclaredType();
            if (!declared)
                Fail(members, name, path, typeName, name, "the member's type cannot be read from a file");
            MemberSpec spec{m, Read(*it, *declared, here)};
            auto& list = job.component == ValueSpec::kTransform
                             ? o.transformMembers
                             : o.components[static_cast<std::size_t>(job.component)].members;
            // An override writes into the place of the old value, so the member is set once per
            // copy and at its former position. A member the template did not set is added at the
            // end.
            auto same = std::find_if(list.begin(), list.end(), [&](const MemberSpec& s) { return s.member == m; });
            if (job.replace && same != list.end())
                same->value = std::move(spec.value);
            else
                list.push_back(std::move(spec));
        }
    }

    // Where a value is read, for messages.
    struct Here
    {
        // The JSON object around the value, kept because the line of a fault is found by holder
        // and key.
        const json* holder;
        std::string key;
        std::string path;
        std::string component;
        std::string member;
    };

    [[noreturn]] void Wrong(const Here& h, const std::string& reason)
    {
        Fail(*h.holder, h.key, h.path, h.component, h.member, reason);
    }

    static ValueSpec Constant(Value v)
    {
        ValueSpec s;
        s.constant = std::move(v);
        return s;
    }

    static const char* KindText(const json& j)
    {
        switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "true or false";
        case json::value_t::string:
            return "a text";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        // Whole, unsigned and floating numbers are separate types in json and share this answer.
        default:
            return "a number";
        }
    }

    [[noreturn]] void Expected(const Here& h, const std::string& what, const json& j)
    {
        Wrong(h, "expected " + what + ", found " + KindText(j));
    }

    std::vector<float> Numbers(const json& j, std::size_t n, const Here& h, const std::string& what)
    {
        // The length must match exactly: three numbers for a Vector2 give "expected [x, y], found
        // a list".
        if (!j.is_array() || j.size() != n)
            Expected(h, what, j);
        std::vector<float> out;
        for (const json& x : j) {
            if (!x.is_number())
                Expected(h, what, j);
            out.push_back(x.get<float>());
        }
        return out;
    }

    Color ReadColor(const json& j, const Here& h)
    {
        if (auto c = DataConventions::ReadColor(j))
            return *c;
        Expected(h, "a colour ([r, g, b], [r, g, b, a] from 0 to 1, or \"#rrggbb\" / \"#rrggbbaa\")", j);
    }

    // Values of these types live in the scene tree, so a file points at them by reference and does
    // not make them as values.
    bool IsEngineObjectType(const TypeInfo& t) const
    {
        const TypeInfo* component = registry_.Find("Engine.Component");
        const TypeInfo* object = registry_.Find("Engine.SceneObject");
        return (component && t.IsA(*component)) || (object && t.IsA(*object));
    }

    // Chooses by the declared type, not by how the JSON looks, so the same text can be an enum
    // name, a type name or a string. Containers and nullable types call it again for what they
    // hold. The result is a recipe for Build; references, lists, dictionaries and new objects are
    // not made here.
    ValueSpec Read(const json& j, const TypeInfo& t, const Here& h)
    {
        switch (t.Kind()) {
        case TypeKind::Bool:
            if (!j.is_boolean())
                Expected(h, "true or false", j);
            return Constant(Value(j.get<bool>()));
        case TypeKind::Int8:
        case TypeKind::UInt8:
        case TypeKind::Int16:
        case TypeKind::UInt16:
        case TypeKind::Int32:
        case TypeKind::UInt32:
        case TypeKind::Int64:
        case TypeKind::UInt64: {
            Value v;
            // json counts unsigned numbers as integers too, so they are tested first; otherwise a
            // value above the signed 64-bit range would be read wrongly. A number written as 1.0
            // is floating and is refused.
            if (j.is_number_unsigned())
                v = Value(j.get<std::uint64_t>());
            else if (j.is_number_integer())
                v = Value(j.get<std::int64_t>());
            else
                Expected(h, "a whole number", j);
            try {
                // The number is read at full width and then narrowed, so that one that does not
                // fit is reported with its place.
                return Constant(Reflect::Convert::ToType(v, t));
            } catch (const Reflect::ReflectError&) {
                Wrong(h, "the number " + j.dump() + " is out of range for " + t.FullName());
            }
        }
        case TypeKind::Float:
        case TypeKind::Double:
            if (!j.is_number())
                Expected(h, "a number", j);
            return Constant(Reflect::Convert::ToType(Value(j.get<double>()), t));
        case TypeKind::String:
            if (!j.is_string())
                Expected(h, "a text", j);
            return Constant(Value(j.get<std::string>()));
        case TypeKind::Enum: {
            if (j.is_string()) {
                // A name is looked up among the entries, and a failure lists the names that would
                // do. A number is taken as given, without a check that an entry has it.
                if (auto v = t.EnumValueOf(j.get<std::string>()))
                    return Constant(Value(Reflect::EnumValue{&t, *v}));
                std::string names;
                for (const auto& e : t.EnumEntries())
                    names += (names.empty() ? "" : ", ") + e.name;
                Wrong(h, "\"" + j.get<std::string>() + "\" is no name of " + t.FullName() + " (" + names + ")");
            }
            if (j.is_number_integer())
                return Constant(Value(Reflect::EnumValue{&t, j.get<std::int64_t>()}));
            Expected(h, "a name of " + t.FullName(), j);
        }
        case TypeKind::Vector2: {
            auto n = Numbers(j, 2, h, "[x, y]");
            return Constant(Value(glm::vec2(n[0], n[1])));
        }
        case TypeKind::Vector3: {
            auto n = Numbers(j, 3, h, "[x, y, z]");
            return Constant(Value(glm::vec3(n[0], n[1], n[2])));
        }
        case TypeKind::Vector4: {
            auto n = Numbers(j, 4, h, "[x, y, z, w]");
            return Constant(Value(glm::vec4(n[0], n[1], n[2], n[3])));
        }
        case TypeKind::Quaternion: {
            auto n = Numbers(j, 4, h, "a rotation [x, y, z, w]");
            // The parts are set by name because the usual glm::quat constructor takes w first,
            // while the file has it last.
            glm::quat q;
            q.x = n[0];
            q.y = n[1];
            q.z = n[2];
            q.w = n[3];
            return Constant(Value(q));
        }
        case TypeKind::Color:
            return Constant(Value(ReadColor(j, h)));
        case TypeKind::Type: {
            // null is a valid value here and means no type, while an unknown name is an error.
            if (j.is_null())
                return Constant(Value(static_cast<const TypeInfo*>(nullptr)));
            if (!j.is_string())
                Expected(h, "a type name", j);
            const TypeInfo* found = registry_.Find(j.get<std::string>());
            if (!found)
                Wrong(h, "unknown type \"" + j.get<std::string>() + "\"");
            return Constant(Value(found));
        }
        case TypeKind::Nullable:
            // null gives an empty value; anything else is read as the type inside.
            if (j.is_null())
                return Constant(Value());
            return Read(j, *t.UnderlyingType(), h);
        case TypeKind::List: {
            if (!j.is_array())
                Expected(h, "a list", j);
            ValueSpec s;
            s.kind = ValueSpec::Kind::List;
            s.type = &t;
            // Items share the place of the whole list, so a fault in one is reported under the
            // member's name without a position.
            for (const json& item : j)
                s.items.push_back(Read(item, *t.ItemType(), h));
            return s;
        }
        case TypeKind::Dictionary: {
            if (!j.is_object())
                Expected(h, "an object of keys and values", j);
            ValueSpec s;
            s.kind = ValueSpec::Kind::Dictionary;
            s.type = &t;
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (JsonLines::IsLineKey(it.key()))
                    continue;
                try {
                    // JSON keys are texts, so each is turned into the dictionary's key type, which
                    // may be a number or an enum.
                    s.keys.push_back(Reflect::Convert::FromText(it.key(), *t.KeyType()));
                } catch (const Reflect::ReflectError& e) {
                    Wrong(h, "the key \"" + it.key() + "\" is no " + t.KeyType()->FullName());
                }
                // Exactly one item follows each key, which keeps both lists the same length, as
                // Build expects.
                s.items.push_back(Read(*it, *t.ValueType(), h));
            }
            return s;
        }
        case TypeKind::Any:
            // With no declared type to go by, the JSON decides: 3 becomes a 64-bit whole number
            // and 3.5 a double. The whole-number test must precede the general one, which would
            // accept 3 too.
            if (j.is_boolean())
                return Constant(Value(j.get<bool>()));
            if (j.is_number_integer())
                return Constant(Value(j.get<std::int64_t>()));
            if (j.is_number())
                return Constant(Value(j.get<double>()));
            if (j.is_string())
                return Constant(Value(j.get<std::string>()));
            if (j.is_null())
                return Constant(Value());
            // A list or an object would need a type for its contents, and none is known here.
            Expected(h, "true, false, a number or a text", j);
        default:
            break;
        }
        // Classes, structs and interfaces.
        if (j.is_null())
            return Constant(Value());
        // The order matters: engine objects are referred to, types with a resource loader are
        // loaded by path, and what remains is made as a plain object. null was dealt with above
        // and fits all three.
        if (IsEngineObjectType(t))
            return ReadReference(j, t, h);
        if (t.CppType() && Resources::HasLoader(*t.CppType()))
            return ReadAsset(j, t, h);
        return ReadNewObject(j, t, h);
    }

    ValueSpec ReadReference(const json& j, const TypeInfo& t, const Here& h)
    {
        // Finds the object by id or path first, then settles which part of it is meant, guided by
        // the member's type or the narrower type under "component". The result holds two indices,
        // which Build turns into a live object for each copy.
        const char* what = "a reference ({\"ref\": id} or {\"path\": \"A/B\"}, with an optional \"component\")";
        if (!j.is_object())
            Expected(h, what, j);
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!JsonLines::IsLineKey(it.key()) && it.key() != "ref" && it.key() != "path" && it.key() != "component")
                Wrong(h, "unknown key \"" + it.key() + "\" in a reference");
        auto ref = j.find("ref");
        auto path = j.find("path");
        // True when both keys are present or both are missing; exactly one is wanted.
        if ((ref == j.end()) == (path == j.end()))
            Expected(h, what, j);
        ValueSpec s;
        s.kind = ValueSpec::Kind::Reference;
        if (ref != j.end()) {
            if (!ref->is_string())
                Expected(h, what, j);
            auto found = ids_.find(ref->get<std::string>());
            if (found == ids_.end())
                Wrong(h, "the reference names no id \"" + ref->get<std::string>() + "\" in the file");
            // An id given to a component brings its index along; an id given to an object brings
            // kObjectItself, and the part is chosen below.
            s.object = found->second.first;
            s.component = found->second.second;
        } else {
            if (!path->is_string())
                Expected(h, what, j);
            s.object = FindPath(path->get<std::string>());
            if (s.object < 0)
                Wrong(h, "the reference's path \"" + path->get<std::string>() + "\" names no object in the file");
        }
        const TypeInfo* want = &t;
        if (auto c = j.find("component"); c != j.end()) {
            if (!c->is_string() || !registry_.Find(c->get<std::string>()))
                Wrong(h, "the reference's \"component\" is no known type");
            want = registry_.Find(c->get<std::string>());
            // The named type may narrow the member's type but not leave it, or the result could
            // not be assigned.
            if (!want->IsA(t))
                Wrong(h, want->FullName() + " is no " + t.FullName());
            // The id has already settled on one part, so a second choice would contradict it.
            if (s.component != ValueSpec::kObjectItself)
                Wrong(h, "a reference by a component's id names no other component");
        }
        const ObjectSpec& target = plan_.objects[static_cast<std::size_t>(s.object)];
        const TypeInfo* sceneObject = registry_.Find("Engine.SceneObject");
        // If the wanted type is met by the scene object itself, the object is the target.
        // Otherwise the reference stands for one of its components, so a member of a component
        // type can simply name the object.
        if (s.component == ValueSpec::kObjectItself && sceneObject && !sceneObject->IsA(*want)) {
            // A component of the object: its transform, or the first of the wanted type.
            const TypeInfo* transformType =
                target.transformType ? target.transformType : registry_.Find("Engine.Transform");
            // The transform is tried before the component list because it is not in that list.
            if (transformType->IsA(*want))
                s.component = ValueSpec::kTransform;
            else {
                // With several that fit, the first one is taken; an id on a component is the way
                // to name another.
                s.component = FindComponent(s.object, *want, 0);
                if (s.component < 0)
                    Wrong(h, "the object \"" + PathOf(s.object) + "\" has no " + want->FullName());
            }
        } else {
            const TypeInfo* is =
                s.component == ValueSpec::kObjectItself ? sceneObject
                : s.component == ValueSpec::kTransform
                    ? (target.transformType ? target.transformType : registry_.Find("Engine.Transform"))
                    : target.components[static_cast<std::size_t>(s.component)].type;
            // Nothing was searched by type on this branch, so the part that the id or path gave is
            // checked against the wanted type.
            if (!is->IsA(*want))
                Wrong(h, "the reference names a " + is->FullName() + ", not a " + want->FullName());
        }
        return s;
    }

    // Loads the asset while the file is read, so a missing one is a fault of the file and not of a
    // later build. The loaded asset goes into a constant, and building a copy does no loading.
    ValueSpec ReadAsset(const json& j, const TypeInfo& t, const Here& h)
    {
        const char* what = "an asset ({\"asset\": \"resource/path\"})";
        if (!j.is_object())
            Expected(h, what, j);
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!JsonLines::IsLineKey(it.key()) && it.key() != "asset" && it.key() != "sprite")
                Wrong(h, "unknown key \"" + it.key() + "\" in an asset");
        auto a = j.find("asset");
        if (a == j.end() || !a->is_string())
            Expected(h, what, j);
        std::string path = Resources::StripExtension(a->get<std::string>());
        std::shared_ptr<void> asset;
        if (auto sprite = j.find("sprite"); sprite != j.end()) {
            if (!sprite->is_string())
                Wrong(h, "\"sprite\" is the name of a sprite in the atlas");
            std::shared_ptr<void> atlas;
            asset = AssetPaths::LoadAtlasSprite(path, sprite->get<std::string>(), t, &atlas);
            // The atlas is put in the plan's held list, so it lives at least as long as the plan.
            if (atlas)
                plan_.held.push_back(std::move(atlas));
            if (!asset)
                Wrong(h, "no sprite \"" + sprite->get<std::string>() + "\" in an atlas at \"" + path + "\"");
        } else {
            asset = Resources::LoadErased(*t.CppType(), path);
            // A loader may give a substitute for a missing file, which is not null, so both cases
            // are tested to report the path as missing.
            if (!asset || AssetPaths::IsStandIn(asset, t))
                Wrong(h, "no " + t.FullName() + " at \"" + path + "\"");
        }
        return Constant(Value(Reflect::ObjectRef{asset, &t, *t.CppType()}));
    }

    // Describes a plain object without making it, since each copy needs its own. Members that the
    // file leaves out keep the values the new object starts with.
    ValueSpec ReadNewObject(const json& j, const TypeInfo& t, const Here& h)
    {
        if (!j.is_object())
            Expected(h, "an object of " + t.FullName() + " ({\"type\": ..., \"members\": {...}})", j);
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!JsonLines::IsLineKey(it.key()) && it.key() != "type" && it.key() != "members")
                Wrong(h, "unknown key \"" + it.key() + "\" in an object value");
        // The member's own type is used unless "type" names it or one derived from it, which is
        // how a member declared as an interface gets a concrete class.
        const TypeInfo* type = &t;
        if (auto n = j.find("type"); n != j.end()) {
            if (!n->is_string() || !registry_.Find(n->get<std::string>()))
                Wrong(h, "unknown type " + n->dump());
            type = registry_.Find(n->get<std::string>());
            if (!type->IsA(t))
                Wrong(h, type->FullName() + " is no " + t.FullName());
        }
        // The test is on the chosen type, so a declared type that cannot be created is fine as
        // long as the file names one that can.
        if (!type->CanCreate())
            Wrong(h, type->FullName() + " cannot be made from a file");
        ValueSpec s;
        s.kind = ValueSpec::Kind::NewObject;
        s.type = type;
        if (auto m = j.find("members"); m != j.end()) {
            if (!m->is_object())
                Wrong(h, "\"members\" is an object of member names and values");
            for (auto it = m->begin(); it != m->end(); ++it) {
                if (JsonLines::IsLineKey(it.key()))
                    continue;
                // The member name grows with the depth: a fault in "color" inside "style" is
                // reported as "style.color", while the line is that of the inner key.
                Here inner{&*m, it.key(), h.path, h.component, h.member + "." + it.key()};
                const MemberInfo* member = type->FindMember(it.key(), MemberFilter::PublicInstance);
                if (!member || !member->CanWrite() || !member->DeclaredType())
                    Wrong(inner, member ? "the member cannot be set from a file" : "unknown member");
                s.members.push_back(MemberSpec{member, Read(*it, *member->DeclaredType(), inner)});
            }
        }
        return s;
    }

    Registry& registry_;
    // Used for a template's root when the file gives it no name.
    std::string rootName_;
    Plan plan_;
    // Run in the order they were queued, which puts an instance's changes after the template's own
    // values.
    std::vector<Job> jobs_;
    // From an id to its object index and component number, the latter being kObjectItself for an
    // id on an object.
    std::map<std::string, std::pair<int, int>> ids_;
};

} // namespace

// Parses and compiles in one step. The document is a local that outlives the compiler's work, as
// the jobs point into it; the plan returned holds no pointers to it.
Plan CompileText(const std::string& text, const std::string& path, bool scene)
{
    std::string file = FileName(path);
    json doc = JsonLines::Parse(text, file);
    return Compiler(file, scene, BaseName(path)).Compile(doc);
}

} // namespace Engine::Data

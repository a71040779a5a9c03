/*
 * Turns live scene objects into the JSON text of a template or scene file, leaving out member
 * values that equal those of a newly made component. WriteTemplate and WriteScene hand their roots
 * to WriteAll, whose Writer walks the tree and builds the JSON that Text then lays out. A child
 * linked to a template is written as that template plus its differences when the instance form can
 * express them, and in full otherwise. References that a path cannot express get an id; since the
 * target may already have been written by then, a second pass over the same Writer adds the ids.
 * The Writer keeps ids, default values and comparison copies between the passes, and holds back
 * waking until it is destroyed.
 */
#include "engine/data/ContentWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetPaths.h"
#include "engine/data/ContentAnnotations.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/ContentPlan.h"
#include "engine/reflect/MemberInfo.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine::Data {

using Json = nlohmann::ordered_json;
using Reflect::MemberFilter;
using Reflect::MemberInfo;
using Reflect::Registry;
using Reflect::TypeInfo;
using Reflect::TypeKind;
using Reflect::Value;

namespace {

// The members a file holds for a type: readable, writable, typed and saved, bases first, each name once
// (a derived class' member of the same name stands for it).
std::vector<const MemberInfo*> SavedMembers(const TypeInfo& type)
{
    // Each type goes in at the front while the walk moves towards the base, so the chain ends up
    // with the topmost base first and the given type last.
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &type; t; t = t->Base())
        chain.insert(chain.begin(), t);
    std::vector<const MemberInfo*> out;
    std::set<std::string> seen;
    for (const TypeInfo* t : chain)
        for (const MemberInfo* m : t->Members()) {
            // The filter is tested before the name is recorded, so a member that does not match
            // does not use up its name for a matching one further down the chain.
            if (!m->Matches(MemberFilter::PublicInstance) || !seen.insert(m->Name()).second)
                continue;
            // The lookup starts from the given type, not from the type being walked. The name
            // keeps the place of its first appearance in the chain, while the member used is the
            // one the whole type shows under it. If that one fails the tests below, the name is
            // left out altogether.
            const MemberInfo* effective = type.FindMember(m->Name(), MemberFilter::PublicInstance);
            if (effective && effective->CanRead() && effective->CanWrite() && effective->DeclaredType() &&
                !effective->Annotations().Has<NotSaved>())
                out.push_back(effective);
        }
    return out;
}

// A float as the shortest decimal that reads back as the same float.
Json FloatNumber(float f)
{
    // JSON has no infinity or NaN, so such a value is written as 0.
    if (!std::isfinite(f))
        return Json(0);
    // Whole numbers go out as integers, so 2.0f becomes 2 and not 2.0. The bound keeps the value
    // well inside the range of int64, where the cast is defined.
    if (std::floor(f) == f && std::fabs(f) < 1e15f)
        return Json(static_cast<std::int64_t>(f));
    char buf[32];
    // to_chars finds the shortest digits for the float, and reading them as a double keeps those
    // digits in the output: 0.1f gives 0.1, while a direct widening to double would give
    // 0.10000000149011612.
    auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    return Json(std::strtod(std::string(buf, end).c_str(), nullptr));
}

// Writes one set of roots, once or twice. The same instance must serve both passes, because the
// ids collected in the first are what the second writes. It refers to objects by raw pointer, so
// the objects must stay alive and in place while it works.
class Writer
{
public:
    // The roots are also the limit for references: a target that is not at or below one of them
    // cannot be written.
    Writer(std::string file, bool scene, std::vector<SceneObject*> roots)
        : registry_(Registry::Instance()), file_(std::move(file)), scene_(scene), roots_(std::move(roots))
    {}

    Json Objects()
    {
        Json list = Json::array();
        for (SceneObject* root : roots_)
            list.push_back(WriteObject(*root, root));
        return list;
    }

    // Whether a second pass must write the ids references asked for.
    bool NeedsIds() const { return !ids_.empty() && !idsKnown_; }
    void IdsKnown() { idsKnown_ = true; }

    // The prototypes are destroyed while the build is still held open, and only then is it ended.
    // Ending it first would let objects wake that exist only for comparison. EndBuild is called
    // only if a BeginBuild was made.
    ~Writer()
    {
        for (SceneObject* p : prototypeObjects_)
            Object::DestroyImmediate(p);
        if (prototypesMade_)
            World::Get().EndBuild();
    }

private:
    [[noreturn]] void Fail(const SceneObject& at, const std::string& component, const std::string& member,
                           const std::string& reason)
    {
        throw ContentError(file_, 0, FullPath(&at), component, member, reason);
    }

    // Names from the topmost parent down, beyond the written root too. It serves error messages
    // and the comparison of outside references, not the paths stored in the file.
    static std::string FullPath(const SceneObject* o)
    {
        std::string out;
        for (; o; o = o->parent())
            out = o->name() + (out.empty() ? "" : "/" + out);
        return out;
    }

    // Climbs from the object itself, so a root is its own root. The result is null when the climb
    // passes the top without meeting one of the roots.
    const SceneObject* RootOf(const SceneObject* o) const
    {
        while (o && std::find(roots_.begin(), roots_.end(), o) == roots_.end())
            o = o->parent();
        return o;
    }

    // The path a reference writes: below the template root, or from a scene root's name.
    std::string PathIn(const SceneObject* o, const SceneObject* root) const
    {
        // The object must be at or below the root, as RootOf ensures, since the loop stops only
        // there. For Title under Panel under the root Popup, a template gets "Panel/Title" and a
        // scene "Popup/Panel/Title". The root itself is "" in a template and "Popup" in a scene.
        std::string out;
        for (; o != root; o = o->parent())
            out = o->name() + (out.empty() ? "" : "/" + out);
        if (scene_)
            out = root->name() + (out.empty() ? "" : "/" + out);
        return out;
    }

    // The object the loader finds at a path: the first child of each name.
    const SceneObject* Resolve(const std::string& path) const
    {
        // Reference uses this to test a path before writing it. With two siblings of one name the
        // path leads to the first, and a name that contains a slash is split into two parts; in
        // both cases the result is not the intended object and an id is used instead.
        const SceneObject* at = nullptr;
        std::size_t start = 0;
        if (scene_) {
            auto slash = path.find('/');
            std::string first = path.substr(0, slash);
            for (SceneObject* r : roots_)
                if (r->name() == first) {
                    at = r;
                    break;
                }
            // For "Canvas/Panel" the slash is at 6, so the walk below goes on at 7. Without a
            // slash, start is set to the end and the root found is the answer.
            start = slash == std::string::npos ? path.size() : slash + 1;
        } else {
            // A template has a single root and its paths leave out the root's name, so the empty
            // path skips the loop and gives the root.
            at = roots_.front();
        }
        while (at && start < path.size()) {
            auto slash = path.find('/', start);
            std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            const SceneObject* next = nullptr;
            for (SceneObject* c : at->children())
                if (c->name() == part) {
                    next = c;
                    break;
                }
            at = next;
            start = slash == std::string::npos ? path.size() : slash + 1;
        }
        return at;
    }

    // typeid on a reference gives the runtime type, so a component held through its base is looked
    // up as what it really is. The result is null for a type that is not registered.
    const TypeInfo* TypeOf(const Object& o) const { return registry_.Find(std::type_index(typeid(o))); }

    // What the loader picks on an object for a wanted type.
    const Object* Pick(const SceneObject& o, const TypeInfo& want) const
    {
        // The object itself wins when the wanted type is the scene object type or a base of it.
        // Otherwise the first live component that is of the wanted type, or derived from it, is
        // taken. This choice must agree with the loader's, or a written path would lead to another
        // component.
        const TypeInfo* sceneObject = registry_.Find("Engine.SceneObject");
        if (sceneObject && sceneObject->IsA(want))
            return &o;
        for (const auto& c : o.components())
            if (c->IsAlive())
                if (const TypeInfo* t = TypeOf(*c); t && t->IsA(want))
                    return c.get();
        return nullptr;
    }

    std::string IdFor(const Object* target)
    {
        auto it = ids_.find(target);
        if (it != ids_.end())
            return it->second;
        // Ids are numbered in the order they are asked for, starting at ref1. A target keeps its
        // id for the life of the writer, so the second pass writes the same ids as the first.
        std::string id = "ref" + std::to_string(ids_.size() + 1);
        ids_[target] = id;
        return id;
    }

    // Writes the simplest form that leads back to the target. A path alone is enough if the
    // declared type picks the target there. If not, the component's own type is added, which works
    // for the first component of that type. A second component of the same type, or an object its
    // path does not reach, gets an id.
    Json Reference(const Object* target, const TypeInfo& declared, const SceneObject& at, const std::string& component,
                   const std::string& member)
    {
        const auto* object = dynamic_cast<const SceneObject*>(target);
        const auto* c = dynamic_cast<const Component*>(target);
        const SceneObject* owner = object ? object : c ? &c->gameObject() : nullptr;
        if (!owner)
            Fail(at, component, member, "the member refers to something that is no scene object or component");
        // This comes before the root check, so that comparing an instance with its copy neither
        // fails on an outside target nor asks for ids that would force a second pass.
        if (canonRoot_)
            return CanonicalReference(target, owner);
        const SceneObject* root = RootOf(owner);
        if (!root)
            Fail(at, component, member,
                 "the member refers to \"" + FullPath(owner) + "\", outside the objects written");
        std::string path = PathIn(owner, root);
        if (Resolve(path) == owner) {
            if (Pick(*owner, declared) == target)
                return Json{{"path", path}};
            if (c)
                if (const TypeInfo* t = TypeOf(*c); t && Pick(*owner, *t) == target)
                    return Json{{"path", path}, {"component", t->FullName()}};
        }
        return Json{{"ref", IdFor(target)}};
    }

    // A reference as compared between an instance and a new copy of its template: by the path below the
    // instance's root and the component's place, or as outside.
    Json CanonicalReference(const Object* target, const SceneObject* owner) const
    {
        // The climb stops at the comparison root. Title under Panel gives "inside:Panel/Title/" in
        // the instance and in the copy alike, though the two are different objects. If the climb
        // runs out of parents, the target lies outside and its full path is used.
        std::string path;
        const SceneObject* o = owner;
        for (; o && o != canonRoot_; o = o->parent())
            path = o->name() + "/" + path;
        std::string where = o ? "inside:" + path : "outside:" + FullPath(owner);
        // Stays -1 when the reference is to the object itself, which sets it apart from a
        // reference to the component at place 0.
        int index = -1;
        if (target != owner) {
            const auto& list = owner->components();
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i].get() == target)
                    index = static_cast<int>(i);
        }
        return Json{{"target", where}, {"component", index}};
    }

    Json Asset(const Value& v, const TypeInfo& declared, const SceneObject& at, const std::string& component,
               const std::string& member)
    {
        const Reflect::ObjectRef* ref = v.AsObject();
        // A template carries its own source path, so it is asked first. One without a path falls
        // through to the general lookup by pointer below.
        if (declared.CppType() && *declared.CppType() == std::type_index(typeid(Template)))
            if (auto* t = static_cast<const Template*>(ref->CastTo(typeid(Template))); t && !t->sourcePath().empty())
                return Json{{"asset", t->sourcePath()}};
        if (auto source = AssetPaths::Find(ref->ptr.get())) {
            Json out{{"asset", source->path}};
            // Several sprites can share one asset path, so the sprite's name is added where the
            // source has one.
            if (!source->sprite.empty())
                out["sprite"] = source->sprite;
            return out;
        }
        Fail(at, component, member, "the member holds a " + declared.FullName() + " that was not loaded by path");
    }

    // Writes one value in the form its declared type calls for, calling itself for the contents of
    // nullables, lists and dictionaries. The object, component and member names are passed along
    // only so that a failure can say where it happened.
    Json WriteValue(const Value& v, const TypeInfo& t, const SceneObject& at, const std::string& component,
                    const std::string& member)
    {
        switch (t.Kind()) {
        case TypeKind::Bool:
            return Json(v.As<bool>());
        case TypeKind::Int8:
        case TypeKind::Int16:
        case TypeKind::Int32:
        case TypeKind::Int64:
            return Json(v.As<std::int64_t>());
        case TypeKind::UInt8:
        case TypeKind::UInt16:
        case TypeKind::UInt32:
        case TypeKind::UInt64:
            return Json(v.As<std::uint64_t>());
        case TypeKind::Float:
            return FloatNumber(v.As<float>());
        case TypeKind::Double:
            return Json(v.As<double>());
        case TypeKind::String:
            return Json(v.As<std::string>());
        case TypeKind::Enum: {
            const auto* e = v.GetIf<Reflect::EnumValue>();
            // A value without a name in the enum is written as its number, so it is not lost.
            std::int64_t raw = e ? e->value : v.As<std::int64_t>();
            if (const std::string* name = t.EnumNameOf(raw))
                return Json(*name);
            return Json(raw);
        }
        case TypeKind::Vector2: {
            auto x = v.As<glm::vec2>();
            return Json::array({FloatNumber(x.x), FloatNumber(x.y)});
        }
        case TypeKind::Vector3: {
            auto x = v.As<glm::vec3>();
            return Json::array({FloatNumber(x.x), FloatNumber(x.y), FloatNumber(x.z)});
        }
        case TypeKind::Vector4: {
            auto x = v.As<glm::vec4>();
            return Json::array({FloatNumber(x.x), FloatNumber(x.y), FloatNumber(x.z), FloatNumber(x.w)});
        }
        case TypeKind::Quaternion: {
            auto q = v.As<glm::quat>();
            return Json::array({FloatNumber(q.x), FloatNumber(q.y), FloatNumber(q.z), FloatNumber(q.w)});
        }
        case TypeKind::Color: {
            auto c = v.As<Color>();
            return Json::array({FloatNumber(c.r), FloatNumber(c.g), FloatNumber(c.b), FloatNumber(c.a)});
        }
        case TypeKind::Type: {
            const TypeInfo* x = v.As<const TypeInfo*>();
            return x ? Json(x->FullName()) : Json(nullptr);
        }
        case TypeKind::Nullable:
            if (v.IsAbsent())
                return Json(nullptr);
            return WriteValue(v, *t.UnderlyingType(), at, component, member);
        case TypeKind::List: {
            Json out = Json::array();
            if (const Reflect::ListValue* list = v.AsList())
                for (const Value& item : list->items)
                    out.push_back(WriteValue(item, *t.ItemType(), at, component, member));
            return out;
        }
        case TypeKind::Dictionary: {
            // JSON keys must be strings, so a key goes in as its text whatever its type is.
            Json out = Json::object();
            if (const Reflect::DictValue* dict = v.AsDictionary())
                for (const auto& [key, value] : dict->entries)
                    out[key.ToString()] = WriteValue(value, *t.ValueType(), at, component, member);
            return out;
        }
        case TypeKind::Any:
            // The declared type says nothing about the contents here, so the value's own tag
            // decides. Integers are tested before numbers in general, so that an integer is not
            // written as a double. Kinds other than these fail.
            switch (v.Tag()) {
            case Reflect::ValueTag::Absent:
                return Json(nullptr);
            case Reflect::ValueTag::Bool:
                return Json(v.As<bool>());
            case Reflect::ValueTag::String:
                return Json(v.As<std::string>());
            default:
                if (v.IsInteger())
                    return Json(v.As<std::int64_t>());
                if (v.IsNumber())
                    return Json(v.As<double>());
                Fail(at, component, member, "the member holds a value files cannot write: " + v.ToString());
            }
            return Json(nullptr);
        default:
            break;
        }
        // The kinds not handled above are object types, and the order of the tests matters: null
        // first, then engine objects as references, then types with a resource loader as asset
        // paths. Only what is left is written out by its members.
        if (v.IsNull())
            return Json(nullptr);
        if (const auto* e = v.GetIf<Reflect::EngineRef>())
            return Reference(e->object.get(), t, at, component, member);
        if (t.CppType() && Resources::HasLoader(*t.CppType()))
            return Asset(v, t, at, component, member);
        const Reflect::ObjectRef* ref = v.AsObject();
        if (!ref || !ref->type)
            Fail(at, component, member, "the member holds an object of a type that is not registered");
        return PlainObject(*ref, t, at, component, member);
    }

    Json PlainObject(const Reflect::ObjectRef& ref, const TypeInfo& declared, const SceneObject& at,
                     const std::string& component, const std::string& member)
    {
        const TypeInfo& type = *ref.type;
        Json out = Json::object();
        // The type is named only when the object is of another type than the member declares;
        // otherwise the declaration already tells it.
        if (&type != &declared)
            out["type"] = type.FullName();
        Value self(ref);
        // A newly created object supplies the defaults to compare with. If the type cannot be
        // created, fresh stays absent and the members are written whatever their values.
        Value fresh = type.CanCreate() ? type.Create() : Value();
        Json members = Json::object();
        for (const MemberInfo* m : SavedMembers(type)) {
            Value now = m->GetValue(self);
            if (!fresh.IsAbsent() && now == m->GetValue(fresh))
                continue;
            // The member name grows with each level, so an error in the colour of a style reads as
            // style.color.
            members[m->Name()] = WriteValue(now, *m->DeclaredType(), at, component, member + "." + m->Name());
        }
        if (!members.empty())
            out["members"] = std::move(members);
        return out;
    }

    // The member values of a new component of the type, before it wakes.
    const std::map<const MemberInfo*, Value>& Defaults(const TypeInfo& type)
    {
        // Values are read once for each type and kept, so components of the same type share one
        // prototype. The prototype is recorded for the destructor before the component is added.
        auto it = defaults_.find(&type);
        if (it != defaults_.end())
            return it->second;
        if (!prototypesMade_) {
            // Held back for as long as the writer lives: the prototypes never wake.
            World::Get().BeginBuild();
            prototypesMade_ = true;
        }
        SceneObject* p = SceneObject::Create("Prototype");
        p->SetActive(false);
        prototypeObjects_.push_back(p);
        Component* c = type.AddComponentTo(*p);
        std::map<const MemberInfo*, Value> values;
        // If no component could be added, the map stays empty. Members then finds no default for a
        // member and writes it.
        if (c) {
            Value self(Reflect::EngineRef{Ref<Object>(c)});
            for (const MemberInfo* m : SavedMembers(type))
                values[m] = m->GetValue(self);
        }
        return defaults_.emplace(&type, std::move(values)).first->second;
    }

    Json Members(const Component& c, const TypeInfo& type, const SceneObject& at)
    {
        Json out = Json::object();
        const auto& defaults = Defaults(type);
        // The reference type needs a non-const pointer; the component is only read through it
        // here.
        Value self(Reflect::EngineRef{Ref<Object>(const_cast<Component*>(&c))});
        for (const MemberInfo* m : SavedMembers(type)) {
            Value now = m->GetValue(self);
            // A member with no known default is written, and one equal to its default is left out.
            // A file therefore takes on a changed default in code for the members it does not
            // mention.
            auto d = defaults.find(m);
            if (d != defaults.end() && d->second == now)
                continue;
            out[m->Name()] = WriteValue(now, *m->DeclaredType(), at, type.FullName(), m->Name());
        }
        return out;
    }

    // ---- nested templates ----

    struct InstanceOut
    {
        // Changed name, active state, layer and tag of the instance's root, merged directly into
        // the instance's own entry.
        Json root = Json::object();
        Json transformMembers = Json::object();
        // Components and children that the instance has beyond those of the template. Diff accepts
        // such extras on the root only.
        Json components = Json::array();
        Json children = Json::array();
        // Changes addressed by a path below the instance's root. Their order matters, since an
        // entry may use a name that an earlier one has set.
        Json overrides = Json::array();
    };

    // The transform is left out because it is written under its own key. The order is kept, and
    // Diff relies on it to pair components by position.
    static std::vector<const Component*> OwnComponents(const SceneObject& o)
    {
        std::vector<const Component*> out;
        for (const auto& c : o.components())
            if (c.get() != &o.transform() && c->IsAlive())
                out.push_back(c.get());
        return out;
    }

    // The members of a live component whose values differ from those of the same component of the new
    // copy, written for the file.
    Json MemberChanges(const Component& live, const SceneObject& liveInstance, const Component& fresh,
                       const SceneObject& freshInstance, const TypeInfo& type, const SceneObject& at)
    {
        Json out = Json::object();
        Value l(Reflect::EngineRef{Ref<Object>(const_cast<Component*>(&live))});
        Value f(Reflect::EngineRef{Ref<Object>(const_cast<Component*>(&fresh))});
        for (const MemberInfo* m : SavedMembers(type)) {
            Value lv = m->GetValue(l);
            Value fv = m->GetValue(f);
            // Each side is written with references taken below its own root. An instance pointing
            // to its own Icon and a copy pointing to its own Icon both give "inside:Icon/" and
            // count as equal, whereas the raw values point to different objects.
            canonRoot_ = &liveInstance;
            Json a = WriteValue(lv, *m->DeclaredType(), at, type.FullName(), m->Name());
            canonRoot_ = &freshInstance;
            Json b = WriteValue(fv, *m->DeclaredType(), at, type.FullName(), m->Name());
            // Must be cleared before the value is written for the file, or a reference in it would
            // come out in the comparison form.
            canonRoot_ = nullptr;
            if (a != b)
                out[m->Name()] = WriteValue(lv, *m->DeclaredType(), at, type.FullName(), m->Name());
        }
        return out;
    }

    // The first child of that name is the one given (paths pick the first).
    static bool FirstOfName(const SceneObject& child)
    {
        // Needs a parent, so Diff asks this only of objects below the instance's root.
        for (SceneObject* s : child.parent()->children())
            if (s->name() == child.name())
                return s == &child;
        return false;
    }

    // Compares an object of the instance with its counterpart in a new copy; false when the difference is
    // more than the instance form can say (then the instance is written out in full).
    bool Diff(const SceneObject& live, const SceneObject& fresh, const SceneObject& liveInstance,
              const SceneObject& freshInstance, const std::string& parentPath, bool isRoot, InstanceOut& out,
              const SceneObject* writtenRoot)
    {
        // On false the output may be partly filled, and WriteInstance throws it away.
        if (TypeOf(live.transform()) != TypeOf(fresh.transform()))
            return false;
        if (!isRoot && (!FirstOfName(live) || !FirstOfName(fresh)))
            return false;
        // An override that renames an object must find it by the template's name, while those that
        // follow use the new name. If Title under Panel becomes Header, the first entry has the
        // path "Panel/Title" and the later ones "Panel/Header".
        std::string before = isRoot ? "" : parentPath + fresh.name();
        std::string path = isRoot ? "" : parentPath + live.name();
        Json fields = Json::object();
        if (live.name() != fresh.name())
            fields["name"] = live.name();
        if (live.activeSelf() != fresh.activeSelf())
            fields["active"] = live.activeSelf();
        if (live.layer() != fresh.layer())
            fields["layer"] = live.layer();
        if (live.tag() != fresh.tag())
            fields["tag"] = live.tag();
        const TypeInfo& transformType = *TypeOf(live.transform());
        Json tm = MemberChanges(live.transform(), liveInstance, fresh.transform(), freshInstance, transformType, live);
        if (isRoot) {
            out.root.update(fields);
            out.transformMembers = std::move(tm);
        } else {
            if (!fields.empty()) {
                Json entry{{"path", before}};
                entry.update(fields);
                out.overrides.push_back(std::move(entry));
            }
            if (!tm.empty())
                out.overrides.push_back(Json{{"path", path}, {"transform", Json{{"members", std::move(tm)}}}});
        }
        auto lc = OwnComponents(live);
        auto fc = OwnComponents(fresh);
        // The instance form cannot say that a component was removed, nor add one below the root,
        // so either case means writing in full.
        if (lc.size() < fc.size() || (!isRoot && lc.size() != fc.size()))
            return false;
        for (std::size_t i = 0; i < fc.size(); ++i) {
            const TypeInfo* t = TypeOf(*lc[i]);
            if (!t || t != TypeOf(*fc[i]))
                return false;
            Json members = MemberChanges(*lc[i], liveInstance, *fc[i], freshInstance, *t, live);
            if (members.empty())
                continue;
            // Counts the earlier components that the type would also match, derived ones included.
            // With Image, Button, Image, a change to the last gets index 1; for the first match
            // the index is left out.
            int index = 0;
            for (std::size_t k = 0; k < i; ++k)
                if (const TypeInfo* other = TypeOf(*lc[k]); other && other->IsA(*t))
                    ++index;
            Json entry{{"path", path}, {"component", t->FullName()}};
            if (index > 0)
                entry["index"] = index;
            entry["members"] = std::move(members);
            out.overrides.push_back(std::move(entry));
        }
        for (std::size_t i = fc.size(); i < lc.size(); ++i)
            out.components.push_back(WriteComponent(*lc[i], live));
        auto lk = live.children();
        auto fk = fresh.children();
        if (lk.size() < fk.size() || (!isRoot && lk.size() != fk.size()))
            return false;
        // Children are paired by position, so extras on the root must come after those of the
        // template. The prefix stays empty for children of the root, so their paths have no
        // leading slash.
        for (std::size_t i = 0; i < fk.size(); ++i)
            if (!Diff(*lk[i], *fk[i], liveInstance, freshInstance, path.empty() ? "" : path + "/", false, out,
                      writtenRoot))
                return false;
        for (std::size_t i = fk.size(); i < lk.size(); ++i)
            out.children.push_back(WriteObject(*lk[i], writtenRoot));
        return true;
    }

    // Whether an id was asked for anything inside the instance but its root object.
    bool IdInside(const SceneObject& o, const SceneObject& instance) const
    {
        // Only the instance's root has a place for an id in the nested form. If a component or a
        // deeper object needs one, the instance has to be written in full to carry it.
        if (&o != &instance && ids_.count(&o))
            return true;
        for (const auto& c : o.components())
            if (ids_.count(c.get()))
                return true;
        for (SceneObject* child : o.children())
            if (IdInside(*child, instance))
                return true;
        return false;
    }

    // The object as a nested template with its changes, or none when it has to be written in full.
    std::optional<Json> WriteInstance(const SceneObject& o, const std::string& templatePath, const SceneObject* root)
    {
        std::shared_ptr<Template> t;
        try {
            // A template that can no longer be loaded does not stop the writing; the object is
            // written out with its own contents.
            t = ContentLoader::LoadTemplate(templatePath);
        } catch (const ContentError&) {
            return std::nullopt;
        }
        if (!t || !t->plan() || IdInside(o, o))
            return std::nullopt;
        if (!prototypesMade_) {
            World::Get().BeginBuild();
            prototypesMade_ = true;
        }
        // A new copy that never wakes, to compare with.
        SceneObject* fresh = SceneObject::Create(t->name());
        // Recorded before the build, so that a half-built copy is destroyed with the others if the
        // build throws.
        prototypeObjects_.push_back(fresh);
        try {
            t->plan()->Build(fresh);
        } catch (const std::exception&) {
            return std::nullopt; // the template cannot be built now: the instance is written in full
        }
        InstanceOut out;
        // The object and its copy are passed twice: as the pair to compare and as the roots that
        // references are taken below.
        if (!Diff(o, *fresh, o, *fresh, "", true, out, root))
            return std::nullopt;
        Json j = Json::object();
        j["template"] = templatePath;
        j.update(out.root);
        if (idsKnown_)
            if (auto id = ids_.find(&o); id != ids_.end())
                j["id"] = id->second;
        if (!out.transformMembers.empty())
            j["transform"] = Json{{"members", std::move(out.transformMembers)}};
        if (!out.components.empty())
            j["components"] = std::move(out.components);
        if (!out.children.empty())
            j["children"] = std::move(out.children);
        if (!out.overrides.empty())
            j["overrides"] = std::move(out.overrides);
        return j;
    }

    Json WriteComponent(const Component& c, const SceneObject& o)
    {
        const TypeInfo* type = TypeOf(c);
        // The loader has to be able to create the component from its type name, so one that cannot
        // be added through the registry fails here.
        if (!type || !type->CanAddComponent())
            Fail(o, c.TypeName(), "", "the component's type is not registered for data files");
        Json cj = Json::object();
        cj["type"] = type->FullName();
        if (idsKnown_)
            if (auto id = ids_.find(&c); id != ids_.end())
                cj["id"] = id->second;
        Json members = Members(c, *type, o);
        if (!members.empty())
            cj["members"] = std::move(members);
        return cj;
    }

    Json WriteObject(const SceneObject& o, const SceneObject* root)
    {
        // A root is written in full even if it has a link to a template. For other objects an
        // empty result from WriteInstance leads on to the full form below.
        if (&o != root)
            if (std::string link = InstanceLinks::TemplateOf(o); !link.empty())
                if (auto instance = WriteInstance(o, link, root))
                    return *instance;
        Json j = Json::object();
        std::string name = o.name();
        const std::string clone = "(Clone)";
        // A template root made by copying loses the suffix: "MessagePopup(Clone)" becomes
        // "MessagePopup". A name that is nothing but the suffix is kept, so it does not end up
        // empty.
        if (&o == root && !scene_ && name.size() > clone.size() &&
            name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
            name.resize(name.size() - clone.size());
        j["name"] = name;
        if (idsKnown_)
            if (auto id = ids_.find(&o); id != ids_.end())
                j["id"] = id->second;
        // Active, layer 0 and the tag Untagged are taken as the defaults and written only when
        // they differ.
        if (!o.activeSelf())
            j["active"] = false;
        if (o.layer() != 0)
            j["layer"] = o.layer();
        if (o.tag() != "Untagged")
            j["tag"] = o.tag();
        const Transform& t = o.transform();
        const TypeInfo* transformType = TypeOf(t);
        if (!transformType)
            Fail(o, t.TypeName(), "", "the transform's type is not registered");
        Json transform = Json::object();
        // The plain transform type goes unmentioned. If its members are at their defaults too, the
        // whole transform key is left out.
        if (transformType->FullName() != "Engine.Transform")
            transform["type"] = transformType->FullName();
        Json tm = Members(t, *transformType, o);
        if (!tm.empty())
            transform["members"] = std::move(tm);
        if (!transform.empty())
            j["transform"] = std::move(transform);
        Json components = Json::array();
        for (const Component* c : OwnComponents(o))
            components.push_back(WriteComponent(*c, o));
        if (!components.empty())
            j["components"] = std::move(components);
        Json children = Json::array();
        // The root is passed down unchanged, so children can still become nested instances.
        for (SceneObject* child : o.children())
            children.push_back(WriteObject(*child, root));
        if (!children.empty())
            j["children"] = std::move(children);
        return j;
    }

    Registry& registry_;
    std::string file_;
    bool scene_;
    std::vector<SceneObject*> roots_;
    // Filled by IdFor as references are written. Ids are attached to their targets only once
    // idsKnown_ is set.
    std::unordered_map<const Object*, std::string> ids_;
    bool idsKnown_ = false;
    std::map<const TypeInfo*, std::map<const MemberInfo*, Value>> defaults_;
    // Both the default-value prototypes and the template copies, destroyed together in the
    // destructor.
    std::vector<SceneObject*> prototypeObjects_;
    bool prototypesMade_ = false;
    // While comparing an instance with a new copy: the root that references are taken below.
    const SceneObject* canonRoot_ = nullptr;
};

// Small values stay on one line: lists of plain values, and objects of at most three plain values.
bool Inline(const Json& j)
{
    // Up to eight plain values fit on a line, so a colour such as [1, 0.5, 0, 1] stays together.
    // An empty array or object counts as small as well.
    if (j.is_array())
        return j.size() <= 8 && std::all_of(j.begin(), j.end(), [](const Json& x) { return x.is_primitive(); });
    if (j.is_object())
        return j.size() <= 3 && std::all_of(j.begin(), j.end(), [](const Json& x) { return x.is_primitive(); });
    return true;
}

// The indent is that of the line where the value starts. The opening bracket goes right after the
// key, and the closing one lines up with that line.
void Print(const Json& j, std::string& out, int indent)
{
    if (Inline(j)) {
        // Plain values and empty brackets are used as dump gives them. Filled ones are put
        // together again below, because dump without an indent puts no space after commas and
        // colons.
        std::string s = j.dump();
        if (j.is_object() && j.size() > 0) {
            // {"a":1} -> {"a": 1}
            s.clear();
            s += "{";
            bool first = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                // The key is dumped as a JSON string too, which gives it quotes and escapes.
                s += (first ? "" : ", ") + Json(it.key()).dump() + ": " + it.value().dump();
                first = false;
            }
            s += "}";
        } else if (j.is_array() && j.size() > 0) {
            s.clear();
            s += "[";
            for (std::size_t i = 0; i < j.size(); ++i)
                s += (i ? ", " : "") + j[i].dump();
            s += "]";
        }
        out += s;
        return;
    }
    std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    std::string close(static_cast<std::size_t>(indent), ' ');
    if (j.is_array()) {
        out += "[\n";
        for (std::size_t i = 0; i < j.size(); ++i) {
            out += pad;
            Print(j[i], out, indent + 2);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += close + "]";
        return;
    }
    out += "{\n";
    std::size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        out += pad + Json(it.key()).dump() + ": ";
        Print(it.value(), out, indent + 2);
        out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += close + "}";
}

std::string Text(const Json& doc)
{
    std::string out;
    Print(doc, out, 0);
    return out + "\n";
}

// The first result is dropped if a reference asked for an id: it may hold {"ref": "ref1"} while
// nothing in it carries the id ref1. If no id was asked for, one pass is enough.
Json WriteAll(const std::string& file, bool scene, std::vector<SceneObject*> roots)
{
    Json objects;
    {
        Writer w(file, scene, roots);
        objects = w.Objects();
        if (!w.NeedsIds())
            return objects;
        // From here on ids are written on their targets, and instances with such a target inside
        // them are written in full.
        w.IdsKnown();
        objects = w.Objects();
    }
    return objects;
}

} // namespace

std::string ContentWriter::WriteTemplate(const SceneObject& root, const std::string& file)
{
    Json doc = Json::object();
    doc["kind"] = "template";
    doc["version"] = 1;
    // The list holds exactly one entry for the single root, and the template stores that entry
    // itself rather than a list.
    doc["root"] = WriteAll(file, false, {const_cast<SceneObject*>(&root)}).at(0);
    return Text(doc);
}

std::string ContentWriter::WriteScene(const Scene& scene, const std::string& file)
{
    Json doc = Json::object();
    doc["kind"] = "scene";
    doc["version"] = 1;
    // The scene flag makes reference paths start with the name of a root, since a scene can have
    // several.
    doc["objects"] = WriteAll(file, true, scene.GetRootGameObjects());
    return Text(doc);
}

} // namespace Engine::Data

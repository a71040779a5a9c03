/*
 * Supplies the content tests with a component that records what it saw on waking, a way to turn an
 * object tree into comparable text, and the shared set-up. Describe walks a tree and writes one
 * line for each object, component and readable member, using reflection for the members and paths
 * relative to the root for references. Two trees built in different ways can then be compared with
 * FirstDifference. The set-up registers the test types by name, which data files need to refer to
 * them, and connects the gadgets' journal to the running test.
 */
#include "tests/engine/data/ContentFixture.h"

#include <cstdint>
#include <functional>
#include <typeinfo>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetPaths.h"
#include "engine/reflect/MemberInfo.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture2D.h"

namespace Engine::Testing {

// Shared by all gadgets and null outside a running ContentTest, so Awake checks it before writing.
std::vector<std::string>* Gadget::journal = nullptr;

void Gadget::Awake()
{
    awoke = true;
    // Recorded at this moment because a reference filled in only after waking would look right to
    // any later check.
    targetSetOnAwake = static_cast<bool>(target);
    Transform* root = &transform();
    while (root->parent())
        root = root->parent();
    // Held in a std::function so that the lambda can call itself. It counts what lies below t but
    // not t itself: with two children, one of which has a child of its own, the result is (1 + 1)
    // + (1 + 0) = 3.
    std::function<int(Transform*)> count = [&](Transform* t) {
        int n = 0;
        for (int i = 0; i < t->childCount(); ++i)
            n += 1 + count(t->GetChild(i));
        return n;
    };
    objectsBelowRootOnAwake = count(root);
    if (journal)
        journal->push_back(gameObject().name() + ":" + label);
}

namespace {

std::string RelativePath(const SceneObject* o, const SceneObject& root)
{
    std::string out;
    // Climbs from the object towards the root and puts each name in front. The root itself gives
    // an empty path, and running out of parents means that the object lies outside the tree.
    for (; o && o != &root; o = o->parent())
        out = o->name() + (out.empty() ? "" : "/" + out);
    return o ? out : "<outside>";
}

std::string Text(const Reflect::Value& v, const SceneObject& root, int depth = 0)
{
    if (const auto* e = v.GetIf<Reflect::EngineRef>()) {
        Object* target = e->object.get();
        if (!target)
            return "null";
        if (auto* o = dynamic_cast<SceneObject*>(target))
            return "object:" + RelativePath(o, root);
        auto* c = dynamic_cast<Component*>(target);
        int index = 0;
        // Counts only earlier components of exactly the same type, so two alike on one object stay
        // apart: in the order Image, Text, Image the last one gets [1].
        for (auto& other : c->gameObject().components()) {
            if (other.get() == c)
                break;
            if (typeid(*other) == typeid(*c))
                ++index;
        }
        return "component:" + RelativePath(&c->gameObject(), root) + "#" + c->TypeName() + "[" + std::to_string(index) +
               "]";
    }
    if (const auto* list = v.AsList()) {
        std::string out = "[";
        for (auto& item : list->items)
            out += Text(item, root, depth) + ";";
        return out + "]";
    }
    if (const auto* ref = v.AsObject()) {
        // Plain objects by their members; assets by identity.
        if (!ref->type || !ref->type->CanCreate() || depth > 3) {
            // Tried from the most telling to the least: a known asset path, then a template's
            // source path, then the bare address. An address only compares equal within one run
            // and for the same object. Plain objects nested too deep also end up here, which stops
            // the recursion on values that refer to each other.
            if (auto source = Data::AssetPaths::Find(ref->ptr.get()))
                return "asset:" + source->path + "#" + source->sprite;
            if (auto* t = static_cast<const Template*>(ref->CastTo(typeid(Template))))
                return "template:" + t->sourcePath();
            return "asset@" + std::to_string(reinterpret_cast<std::uintptr_t>(ref->ptr.get()));
        }
        std::string out = ref->type->FullName() + "{";
        for (auto* m : ref->type->AllMembers(Reflect::MemberFilter::PublicInstance))
            if (m->CanRead())
                out += m->Name() + "=" + Text(m->GetValue(v), root, depth + 1) + ";";
        return out + "}";
    }
    return v.ToString();
}

void DescribeInto(const SceneObject& o, const SceneObject& root, std::vector<std::string>& out)
{
    // The root comes out as "/" whatever its name, so two trees whose roots are named differently
    // can still match.
    std::string path = "/" + RelativePath(&o, root);
    out.push_back(path + " active=" + std::to_string(o.activeSelf()) + " layer=" + std::to_string(o.layer()) +
                  " tag=" + o.tag());
    for (auto& c : o.components()) {
        const Reflect::TypeInfo* t = Reflect::Registry::Instance().Find(std::type_index(typeid(*c)));
        std::string head = path + " " + (t ? t->FullName() : c->TypeName());
        out.push_back(head);
        // A component whose type isn't registered has no members to list, so it is represented by
        // its heading alone.
        if (!t)
            continue;
        Reflect::Value self(Reflect::EngineRef{Ref<Object>(c.get())});
        for (auto* m : t->AllMembers(Reflect::MemberFilter::PublicInstance))
            if (m->CanRead() && m->Name() != "name" && m->Name() != "gameObject" && m->Name() != "transform")
                out.push_back(head + "." + m->Name() + "=" + Text(m->GetValue(self), root));
    }
    for (SceneObject* child : o.children())
        DescribeInto(*child, root, out);
}

} // namespace

// Parents come before their children, and siblings and components keep their order, so a change of
// order shows up as a difference too.
std::vector<std::string> Describe(const SceneObject& root)
{
    std::vector<std::string> out;
    DescribeInto(root, root, out);
    return out;
}

// Returns the first pair of lines that differ, or the two lengths if one list is merely longer. An
// empty result means that the lists are equal.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return a[i] + "  <>  " + b[i];
    if (a.size() != b.size())
        return "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    return "";
}

// The type names given here are the ones the data files and expected messages use, such as
// "Tests.Gadget", so renaming one means changing both.
void ContentTest::SetUp()
{
    HeadlessTest::SetUp();
    auto& r = Reflect::Registry::Instance();
    r.RegisterEnum<Mood>("Tests.Mood", {{"Calm", Mood::Calm}, {"Eager", Mood::Eager}, {"Grumpy", Mood::Grumpy}});
    r.Register<Reward>("Tests.Reward");
    r.Register<Gadget>("Tests.Gadget");
    Gadget::journal = &journal;
}

void ContentTest::TearDown()
{
    // Disconnected before the base class tears down, so a gadget waking later cannot write to the
    // journal of a test that has ended.
    Gadget::journal = nullptr;
    HeadlessTest::TearDown();
}

// Makes a 4x4 sprite covering its whole texture and registers it under the path. Returning it lets
// a test check that a loaded reference is this very sprite.
std::shared_ptr<Sprite> ContentTest::AddSprite(const std::string& path)
{
    auto texture = std::make_shared<Texture2D>(4, 4);
    auto sprite = Sprite::Create(texture, Rect(0, 0, 4, 4));
    RenderAssets::AddSprite(path, sprite);
    return sprite;
}

} // namespace Engine::Testing

/*
 * Supplies small classes, enumerations and annotations that between them use the registry's
 * binding features. Each class describes itself in a static Bind function, which receives a
 * builder and adds members in order. One function registers the whole set under "Test." names, and
 * another looks a type up by name for the tests. The order of registration matters, since a class
 * refers to its base while it is being bound.
 */
#pragma once
// A small registered hierarchy shared by the registry tests.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"

namespace ReflectTest {

using namespace Engine::Reflect;

struct ElementName : Annotation
{
    std::string name;
    explicit ElementName(std::string n) : name(std::move(n)) {}
};
// Derived annotation: found by Find<ElementName>() as well.
struct ItemName : ElementName
{
    using ElementName::ElementName;
};
struct SettingKey : Annotation
{
    std::string key;
    std::string defaultValue;
    SettingKey(std::string k, std::string d) : key(std::move(k)), defaultValue(std::move(d)) {}
};

// The numbers skip from 1 to 4, so a test can tell a value from a position: Cone is 4, not 2.
enum class Shape
{
    Cube = 0,
    Sphere = 1,
    Cone = 4,
};

// Separate bits, so names can be combined: A and C give 5.
enum class Flags
{
    None = 0,
    A = 1,
    B = 2,
    C = 4,
};

class INamed
{
public:
    virtual ~INamed() = default;
    virtual std::string GetName() const = 0;
};

class Piece
{
public:
    virtual ~Piece() = default;
    int id = 0;
    std::string label;

    static void Bind(ClassBuilder<Piece>& b)
    {
        b.Field("id", &Piece::id);
        b.Field("label", &Piece::label).Annotate(ElementName("label"));
    }
};

// Piece first, INamed second: INamed sits at a non-zero offset inside a Block.
class Block : public Piece, public INamed
{
public:
    float weight = 1.5f;
    std::vector<int> sizes;
    // Three states are possible: absent, present but empty, and filled.
    std::optional<std::vector<std::string>> tags;
    Shape shape = Shape::Cube;
    std::shared_ptr<Block> next;
    static inline int created = 0;

    std::string GetName() const override { return "block:" + label; }
    int Volume() const { return volume_; }
    void SetVolume(int v) { volume_ = v; }
    int Secret() const { return secret_; }

    // The order of these calls is the order in which the type later lists its members, and tests
    // compare it exactly.
    static void Bind(ClassBuilder<Block>& b)
    {
        // Piece has to be registered already; otherwise registering Block throws.
        b.Base<Piece>();
        b.Implements<INamed>();
        b.Annotate(ElementName("block"));
        b.Field("weight", &Block::weight);
        // Two annotations of one family in a fixed order: a search for ElementName finds "sizes"
        // first, one for ItemName finds "size".
        b.Field("sizes", &Block::sizes).Annotate(ElementName("sizes")).Annotate(ItemName("size"));
        b.Field("tags", &Block::tags);
        b.Field("shape", &Block::shape);
        b.Field("next", &Block::next);
        b.Property("Volume", &Block::Volume, &Block::SetVolume);
        // Bound without a setter, which makes the property read-only.
        b.Property("Name", &Block::GetName);
        // Bind is a member of Block, so it may name the private field; the mark hides it from
        // public-only lookups.
        b.Field("secret", &Block::secret_).Private();
        b.StaticField("created", &Block::created);
    }

private:
    int volume_ = 0;
    int secret_ = 7;
};

// Built only from a parameter record.
class Step
{
public:
    using Params = std::map<std::string, std::shared_ptr<INamed>>;
    explicit Step(Params p) : params(std::move(p)) {}
    Params params;

    // Step has no default constructor, so it can be created from a parameter map but not by plain
    // creation.
    static void Bind(ClassBuilder<Step>& b) { b.ConstructWith<Params>(); }
};

// A value-semantics type.
struct Size
{
    // Nonzero initial values show whether a default was constructed or just zeroed.
    int w = 1;
    int h = 2;
    static void Bind(ClassBuilder<Size>& b)
    {
        b.Field("w", &Size::w);
        b.Field("h", &Size::h);
    }
};

// Static settings bound with a key and default, as a settings holder declares them.
class Settings
{
public:
    static int Timeout() { return timeout; }
    static void SetTimeout(int v) { timeout = v; }
    static inline int timeout = 0;

    static void Bind(ClassBuilder<Settings>& b)
    {
        b.StaticProperty("Timeout", &Settings::Timeout, &Settings::SetTimeout)
            .Annotate(SettingKey("http.timeout", "10000"));
    }
};

// Piece and INamed come before Block, which names both of them. Calling this again on the same
// registry adds nothing.
inline void RegisterTestTypes(Registry& r)
{
    Engine::RegisterTypes(r);
    r.RegisterEnum<Shape>("Test.Shape", {{"Cube", Shape::Cube}, {"Sphere", Shape::Sphere}, {"Cone", Shape::Cone}});
    r.RegisterEnum<Flags>("Test.Flags", {{"None", Flags::None}, {"A", Flags::A}, {"B", Flags::B}, {"C", Flags::C}});
    r.RegisterInterface<INamed>("Test.INamed");
    r.Register<Piece>("Test.Piece");
    r.Register<Block>("Test.Block");
    r.Register<Step>("Test.Step");
    r.RegisterStruct<Size>("Test.Size");
    r.Register<Settings>("Test.Settings");
}

// Throws with the name in the message, so a misspelt type fails clearly instead of through a null
// pointer.
inline const TypeInfo& TypeNamed(std::string_view name)
{
    const TypeInfo* t = Registry::Instance().Find(name);
    if (!t)
        throw std::runtime_error("type not registered: " + std::string(name));
    return *t;
}

} // namespace ReflectTest

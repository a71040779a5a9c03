#pragma once
// Small data types with mapping declarations, registered for the deserializer and helper tests.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "foundation/xml/XmlAttribute.h"

namespace XmlTestTypes {

enum class Stage
{
    Locked = 0,
    Activated = 1,
    Completed = 2,
};

struct Entry
{
    int a = 0;
    std::string name;
    std::string text;
    std::vector<Corvane::Xml::XmlAttribute> extra;
};

struct Shape
{
    virtual ~Shape() = default;
    std::string id;
};
struct Circle : Shape
{
    int r = 0;
};
struct Square : Shape
{
    int side = 0;
};

struct Note
{
    std::string text;
    int level = 0;
};

struct Root
{
    std::optional<std::vector<std::shared_ptr<Entry>>> items;
    std::optional<std::vector<std::shared_ptr<Entry>>> nullableItems;
    std::optional<std::vector<std::shared_ptr<Entry>>> halfNullable;
    std::vector<std::shared_ptr<Shape>> shapes;
    std::shared_ptr<Note> note;
    std::vector<std::string> texts;
    std::vector<int> numbers;
    std::optional<int> maybe;
    bool flag = false;
    int priority = 0;
    Stage stage = Stage::Locked;
    std::string wrapperAttr;
    std::string title;
    std::vector<Corvane::Xml::XmlAttribute> rest;
};

// Made by a factory of its own rather than its default constructor.
struct Made
{
    std::string origin = "default";
    int n = 0;
};

// Members the deserializer fills in place, and the ones it must not.
struct Shelf
{
    std::vector<std::shared_ptr<Entry>> entries;
    std::vector<std::shared_ptr<Made>> made;
    // Already there before reading: filled, not replaced.
    std::shared_ptr<Note> preset = std::make_shared<Note>(Note{"kept", 0});
    std::shared_ptr<Note> note;
    int count = 0;
    std::optional<int> maybe;
};

// Maps itself: <node><node>...</node></node>.
struct Node
{
    std::shared_ptr<Node> child;
};

// Members of every visibility for the path helpers.
struct Inner
{
    int value = 0;
    std::shared_ptr<Inner> next;
};
struct Holder
{
    std::shared_ptr<Inner> inner;
    int hidden = 0;
    float speed = 0;
    Stage stage = Stage::Locked;
    int Count() const { return count; }
    void SetCount(int c) { count = c; }
    int ReadOnly() const { return 42; }
    int count = 0;
};

// Registers the types above (and the engine's and the XML library's own); safe to call again.
void Register();

} // namespace XmlTestTypes

/*
 * Builds the reflection descriptions of the test structs, tying members to the XML names their
 * values are read from. Register first adds the engine's and the XML library's types, then the
 * enum, then the structs. The order among the structs matters: Shape comes before the two types
 * that name it as their base, and those come before Root, which finds them in the registry by
 * name. Inner and Holder carry no XML annotations and describe plain, private and property members
 * instead.
 */
#include "tests/foundation/xml/XmlTestTypes.h"

#include "engine/reflect/EngineTypes.h"
#include "foundation/xml/XmlMappingAttributes.h"

namespace XmlTestTypes {

using namespace Corvane::Xml::Attributes;
using Engine::Reflect::ClassBuilder;
using Engine::Reflect::Registry;

void Register()
{
    Registry& r = Registry::Instance();
    Engine::RegisterTypes(r);
    Corvane::Xml::RegisterTypes(r);
    // Pairs each name with its value, so that text such as "Activated" can be matched to
    // Stage::Activated, which is 1.
    r.RegisterEnum<Stage>(
        "XmlTest.Stage", {{"Locked", Stage::Locked}, {"Activated", Stage::Activated}, {"Completed", Stage::Completed}});
    r.Register<Entry>("XmlTest.Entry", [](ClassBuilder<Entry>& b) {
        b.Field("a", &Entry::a).Annotate(XmlAttributeAttribute{"a"});
        b.Field("name", &Entry::name).Annotate(XmlAttributeAttribute{"name"});
        b.Field("text", &Entry::text).Annotate(XmlElementAttribute{"text"});
        // Takes no name, unlike the fields above: the member is a list of whole XmlAttribute
        // values, not one converted value.
        b.Field("extra", &Entry::extra).Annotate(XmlAnyAttributeAttribute{});
    });
    r.Register<Shape>("XmlTest.Shape",
                      [](ClassBuilder<Shape>& b) { b.Field("id", &Shape::id).Annotate(XmlAttributeAttribute{"id"}); });
    r.Register<Circle>("XmlTest.Circle", [](ClassBuilder<Circle>& b) {
        // The "id" mapping is declared once, on Shape, and this link is what connects it to
        // Circle. Without it, only "r" would be described here.
        b.Base<Shape>();
        b.Field("r", &Circle::r).Annotate(XmlAttributeAttribute{"r"});
    });
    r.Register<Square>("XmlTest.Square", [](ClassBuilder<Square>& b) {
        b.Base<Shape>();
        b.Field("side", &Square::side).Annotate(XmlAttributeAttribute{"side"});
    });
    r.Register<Note>("XmlTest.Note", [](ClassBuilder<Note>& b) {
        // Note::text has no field, so nothing read through this description changes it. The "kept"
        // that Shelf::preset starts with therefore survives when that object is filled in place,
        // and would be missing from a fresh Note.
        b.Field("level", &Note::level).Annotate(XmlAttributeAttribute{"level"});
    });
    r.Register<Root>("XmlTest.Root", [&r](ClassBuilder<Root>& b) {
        // A list takes two annotations: this one names the wrapping element, and the item
        // annotation names the elements inside it. The three lists of Entry differ only in what
        // may be null: here neither level, in nullableItems both, in halfNullable the wrapper
        // alone.
        XmlArrayAttribute items("items");
        b.Field("items", &Root::items).Annotate(items).Annotate(XmlArrayItemAttribute{"item"});
        XmlArrayAttribute nullableWrapper("nitems");
        nullableWrapper.IsNullable = true;
        XmlArrayItemAttribute nullableItem("nitem");
        nullableItem.IsNullable = true;
        b.Field("nullableItems", &Root::nullableItems).Annotate(nullableWrapper).Annotate(nullableItem);
        XmlArrayAttribute halfWrapper("hitems");
        halfWrapper.IsNullable = true;
        b.Field("halfNullable", &Root::halfNullable).Annotate(halfWrapper).Annotate(XmlArrayItemAttribute{"hitem"});
        // The list holds Shape pointers, so the element name has to decide the concrete type:
        // "circle" gives a Circle, "square" a Square. Both are looked up by name, which is why
        // they are registered above.
        b.Field("shapes", &Root::shapes)
            .Annotate(XmlElementAttribute{"circle", r.Find("XmlTest.Circle")})
            .Annotate(XmlElementAttribute{"square", r.Find("XmlTest.Square")});
        b.Field("note", &Root::note).Annotate(XmlElementAttribute{"note"});
        b.Field("texts", &Root::texts).Annotate(XmlElementAttribute{"t"});
        b.Field("numbers", &Root::numbers).Annotate(XmlElementAttribute{"n"});
        // The member is an optional, so a missing attribute can be told from a written 0, which
        // the plain int of priority cannot do.
        b.Field("maybe", &Root::maybe).Annotate(XmlAttributeAttribute{"maybe"});
        b.Field("flag", &Root::flag).Annotate(XmlAttributeAttribute{"flag"});
        b.Field("priority", &Root::priority).Annotate(XmlAttributeAttribute{"priority"});
        b.Field("stage", &Root::stage).Annotate(XmlAttributeAttribute{"stage"});
        b.Field("wrapperAttr", &Root::wrapperAttr).Annotate(XmlAttributeAttribute{"w"});
        b.Field("title", &Root::title).Annotate(XmlElementAttribute{"title"});
        b.Field("rest", &Root::rest).Annotate(XmlAnyAttributeAttribute{});
    });
    r.Register<Made>("XmlTest.Made", [](ClassBuilder<Made>& b) {
        // The origin shows which way an object was made: "factory" from here, "default" from the
        // plain constructor.
        b.CreateWith([] {
            auto made = std::make_shared<Made>();
            made->origin = "factory";
            return made;
        });
        b.Field("n", &Made::n).Annotate(XmlAttributeAttribute{"n"});
    });
    r.Register<Shelf>("XmlTest.Shelf", [](ClassBuilder<Shelf>& b) {
        // "nope" is like "note" in length and first letter.
        b.Field("entries", &Shelf::entries).Annotate(XmlElementAttribute{"e"}).Annotate(XmlElementAttribute{"nope"});
        b.Field("made", &Shelf::made).Annotate(XmlElementAttribute{"m"});
        b.Field("preset", &Shelf::preset).Annotate(XmlElementAttribute{"preset"});
        b.Field("note", &Shelf::note).Annotate(XmlElementAttribute{"note"});
        b.Field("count", &Shelf::count).Annotate(XmlElementAttribute{"count"});
        b.Field("maybe", &Shelf::maybe).Annotate(XmlElementAttribute{"maybe"});
    });
    r.Register<Node>("XmlTest.Node", [](ClassBuilder<Node>& b) {
        b.Field("child", &Node::child).Annotate(XmlElementAttribute{"node"});
    });
    r.Register<Inner>("XmlTest.Inner", [](ClassBuilder<Inner>& b) {
        b.Field("value", &Inner::value);
        b.Field("next", &Inner::next);
    });
    r.Register<Holder>("XmlTest.Holder", [](ClassBuilder<Holder>& b) {
        b.Field("inner", &Holder::inner);
        // The C++ member is public, as taking its address here requires; being private is a mark
        // in the description only.
        b.Field("hidden", &Holder::hidden).Private();
        b.Field("speed", &Holder::speed);
        b.Field("stage", &Holder::stage);
        b.Property("Count", &Holder::Count, &Holder::SetCount);
        // Given a getter and no setter, while Count above has both.
        b.Property("ReadOnly", &Holder::ReadOnly);
    });
}

} // namespace XmlTestTypes

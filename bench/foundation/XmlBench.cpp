// Reading a 1 MB XML document: the tokenizer alone, the reader over it and the deserializer over the reader.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "foundation/xml/XmlAttribute.h"
#include "foundation/xml/XmlMappingAttributes.h"
#include "foundation/xml/XmlReader.h"
#include "foundation/xml/XmlSerializer.h"
#include "foundation/xml/XmlTokenizer.h"

namespace {

// glibc gives freed memory back to the system once the heap's free top passes a threshold, and serves large
// blocks from fresh mappings: a benchmark that builds and frees the same data each iteration can then spend it
// faulting pages in again, or not, from one build to the next. Both are fixed high for the whole process, so
// every benchmark here (the anchor too) runs on a heap that keeps its memory, as a long-running reader would.
[[maybe_unused]] const bool kHeapKept = [] {
    // Trimming starts only when more than 256 << 20 = 268,435,456 bytes lie free at the top of the
    // heap, far above what a 1 MB document needs. Setting either threshold also stops glibc from
    // adjusting them as the program runs.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    // Requests below 32 << 20 = 33,554,432 bytes come from the heap unless it cannot grow, so the
    // 1 MB text and its copies stay on memory that is already mapped.
    mallopt(M_MMAP_THRESHOLD, 32 << 20); // the largest it takes
    return true;
}();

// Data types shaped like the trigger configuration.
struct Event
{
    std::string type;
    std::string id;
};
struct Condition
{
    std::string stage;
    std::string state;
    // Conditions nest through this list: in the generated text a Lock holds an And, which holds a
    // MapStage and a Not, which holds a Cheat. No field keeps the element's name, so an And and a
    // Not end up as the same kind of object.
    std::vector<std::shared_ptr<Condition>> children;
    std::vector<Corvane::Xml::XmlAttribute> other;
};
struct Trigger
{
    std::string name;
    std::string task;
    int priority = 0;
    bool repeat = false;
    // Empty until a value is set, so a missing limit can be told from a limit of 0.
    std::optional<int> maxRuns;
    std::vector<std::shared_ptr<Event>> events;
    std::shared_ptr<Condition> lock;
    std::string description;
};
struct Triggers
{
    std::vector<std::shared_ptr<Trigger>> triggers;
};

// Fills the process-wide registry with the engine's types, the XML types and the four bench types,
// and returns the type of the root. The benchmark library may enter BM_XmlSerializer several times
// while it settles on an iteration count, so this can run again on the same registry.
const Engine::Reflect::TypeInfo& RegisterBenchTypes()
{
    using namespace Corvane::Xml::Attributes;
    using Engine::Reflect::ClassBuilder;
    auto& r = Engine::Reflect::Registry::Instance();
    Engine::RegisterTypes(r);
    Corvane::Xml::RegisterTypes(r);
    r.Register<Event>("Bench.Event", [](ClassBuilder<Event>& b) {
        b.Field("type", &Event::type).Annotate(XmlAttributeAttribute{"type"});
        b.Field("id", &Event::id).Annotate(XmlAttributeAttribute{"id"});
    });
    r.Register<Condition>("Bench.Condition", [](ClassBuilder<Condition>& b) {
        b.Field("stage", &Condition::stage).Annotate(XmlAttributeAttribute{"stage"});
        b.Field("state", &Condition::state).Annotate(XmlAttributeAttribute{"state"});
        // Four element names feed one list, matching the And, Not, MapStage and Cheat elements
        // that Document() writes. A new kind of condition in that text needs its name here too.
        b.Field("children", &Condition::children)
            .Annotate(XmlElementAttribute{"And"})
            .Annotate(XmlElementAttribute{"Not"})
            .Annotate(XmlElementAttribute{"MapStage"})
            .Annotate(XmlElementAttribute{"Cheat"});
        // The generated conditions carry no attributes besides stage and state, so this document
        // gives the list nothing to collect.
        b.Field("other", &Condition::other).Annotate(XmlAnyAttributeAttribute{});
    });
    r.Register<Trigger>("Bench.Trigger", [](ClassBuilder<Trigger>& b) {
        b.Field("name", &Trigger::name).Annotate(XmlAttributeAttribute{"name"});
        b.Field("task", &Trigger::task).Annotate(XmlAttributeAttribute{"task"});
        b.Field("priority", &Trigger::priority).Annotate(XmlAttributeAttribute{"priority"});
        b.Field("repeat", &Trigger::repeat).Annotate(XmlAttributeAttribute{"repeat"});
        b.Field("maxRuns", &Trigger::maxRuns).Annotate(XmlAttributeAttribute{"maxRuns"});
        // Events sit inside a wrapping Events element, hence the array and item names. Conditions
        // and triggers have no wrapper and use plain element names instead.
        b.Field("events", &Trigger::events)
            .Annotate(XmlArrayAttribute{"Events"})
            .Annotate(XmlArrayItemAttribute{"Event"});
        b.Field("lock", &Trigger::lock).Annotate(XmlElementAttribute{"Lock"});
        b.Field("description", &Trigger::description).Annotate(XmlElementAttribute{"Description"});
    });
    // The type returned here is the one the serializer starts from. The document's root element is
    // TaskTriggers, a name that is not annotated on this type.
    return r.Register<Triggers>("Bench.Triggers", [](ClassBuilder<Triggers>& b) {
        b.Field("triggers", &Triggers::triggers).Annotate(XmlElementAttribute{"Trigger"});
    });
}

// About 1 MB of trigger-like configuration: attributes, nested lists, comments and text.
const std::string& Document()
{
    // Built once, by the first benchmark that asks, and kept until the process ends. Each
    // benchmark fetches it before its timing loop, so building the text is not measured.
    static const std::string doc = [] {
        std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- generated -->\n<TaskTriggers>\n";
        int i = 0;
        // The size is tested before a whole trigger is added, so the text ends past 1,048,576
        // bytes by at most one trigger and the closing tag.
        while (s.size() < 1024 * 1024) {
            std::string n = std::to_string(i++);
            // The name uses the number before the increment and the priority the one after:
            // trigger0 gets 1 % 7 = 1 and trigger6 gets 7 % 7 = 0. The description's &amp; gives
            // the readers an entity to decode.
            s += "\t<Trigger name=\"trigger" + n + "\" task=\"Task" + n + "\" priority=\"" + std::to_string(i % 7) +
                 "\" repeat=\"true\" maxRuns=\"3\">\n"
                 "\t\t<!-- when the screen opens -->\n"
                 "\t\t<Events><Event type=\"ScreenShown\" id=\"MainScreen\"/><Event type=\"PopupShown\" "
                 "id=\"ShopPopup\"/></Events>\n"
                 "\t\t<Lock><And><MapStage stage=\"stage" +
                 n +
                 "\" state=\"Completed\"/><Not><Cheat/></Not></And></Lock>\n"
                 "\t\t<Description>Shows the guide after stage " +
                 n + " &amp; friends</Description>\n\t</Trigger>\n";
        }
        s += "</TaskTriggers>\n";
        return s;
    }();
    return doc;
}

// Walks the document token by token and keeps only a count, which gives the base cost that the
// reader and the deserializer add to.
void BM_XmlTokenizer(benchmark::State& state)
{
    const std::string& doc = Document();
    for (auto _ : state) {
        Corvane::Xml::XmlTokenizer tokenizer(doc);
        std::size_t tokens = 0;
        // The end token stops the loop and is not counted.
        while (tokenizer.GetNext().Type != Corvane::Xml::XmlTokenType::EOF_)
            ++tokens;
        // Makes the count an observed result, so the compiler cannot drop the work that produced
        // it.
        benchmark::DoNotOptimize(tokens);
    }
    // Total bytes over all iterations, from which the library reports a throughput that can be
    // compared between the benchmarks.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_XmlTokenizer)->Unit(benchmark::kMillisecond);

// Pulls entities until GetNext yields false, building no objects of the bench types. A fresh
// reader is needed in each iteration because the loop runs the previous one to its end.
void BM_XmlReader(benchmark::State& state)
{
    const std::string& doc = Document();
    for (auto _ : state) {
        Corvane::Xml::XmlReader reader(doc);
        std::size_t entities = 0;
        while (reader.GetNext())
            ++entities;
        benchmark::DoNotOptimize(entities);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_XmlReader)->Unit(benchmark::kMillisecond);

void BM_XmlSerializer(benchmark::State& state)
{
    const std::string& doc = Document();
    // Registration happens before the loop and is not timed.
    const Engine::Reflect::TypeInfo& rootType = RegisterBenchTypes();
    for (auto _ : state) {
        Corvane::Xml::XmlReader reader(doc);
        // The serializer is built anew in each iteration, so its construction counts towards the
        // time, as does freeing the object tree when root goes out of scope.
        Corvane::Xml::XmlSerializer serializer(rootType);
        auto root = serializer.Deserialize(reader).As<std::shared_ptr<Triggers>>();
        // Guards against timing a run that produced no triggers; it does not check that all of
        // them were read.
        if (root->triggers.empty())
            state.SkipWithError("nothing read");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_XmlSerializer)->Unit(benchmark::kMillisecond);

// The anchor: pugixml loads the same document and the walk visits every element and attribute.
void BM_PugixmlLoadAndWalk(benchmark::State& state)
{
    const std::string& doc = Document();
    for (auto _ : state) {
        pugi::xml_document xml;
        // load_buffer parses a copy of its own, so the shared text stays unchanged for the next
        // iteration. The default parse options leave comments out of the tree.
        if (!xml.load_buffer(doc.data(), doc.size())) {
            state.SkipWithError("pugixml could not read the document");
            break;
        }
        struct Walker : pugi::xml_tree_walker
        {
            std::size_t visited = 0;
            bool for_each(pugi::xml_node& node) override
            {
                // Counts text nodes as well as elements, since the walker is called for both.
                ++visited;
                // Looks at the first character of each value, so attribute data is really touched;
                // an empty value adds 0.
                for (pugi::xml_attribute attribute : node.attributes())
                    visited += attribute.value()[0] != 0;
                // Returning false would end the walk early.
                return true;
            }
        } walker;
        xml.traverse(walker);
        benchmark::DoNotOptimize(walker.visited);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_PugixmlLoadAndWalk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

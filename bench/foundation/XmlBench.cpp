// Reading a 1 MB XML document: the tokenizer alone, and the reader over it.
#include <benchmark/benchmark.h>
#include <string>

#include "foundation/xml/XmlReader.h"
#include "foundation/xml/XmlTokenizer.h"

namespace {

// About 1 MB of trigger-like configuration: attributes, nested lists, comments and text.
const std::string& Document()
{
    static const std::string doc = [] {
        std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- generated -->\n<TaskTriggers>\n";
        int i = 0;
        while (s.size() < 1024 * 1024) {
            std::string n = std::to_string(i++);
            s += "\t<Trigger name=\"trigger" + n + "\" task=\"Task" + n + "\" priority=\"" + std::to_string(i % 7) +
                 "\" repeat=\"true\" maxRuns=\"3\">\n"
                 "\t\t<!-- when the screen opens -->\n"
                 "\t\t<Events><Event type=\"ScreenShown\" id=\"MainScreen\"/><Event type=\"PopupShown\" "
                 "id=\"ShopPopup\"/></Events>\n"
                 "\t\t<Lock><And><MapStage stage=\"stage" +
                 n + "\" state=\"Completed\"/><Not><Cheat/></Not></And></Lock>\n"
                     "\t\t<Description>Shows the guide after stage " +
                 n + " &amp; friends</Description>\n\t</Trigger>\n";
        }
        s += "</TaskTriggers>\n";
        return s;
    }();
    return doc;
}

void BM_XmlTokenizer(benchmark::State& state)
{
    const std::string& doc = Document();
    for (auto _ : state) {
        Corvane::Xml::XmlTokenizer tokenizer(doc);
        std::size_t tokens = 0;
        while (tokenizer.GetNext().Type != Corvane::Xml::XmlTokenType::EOF_)
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_XmlTokenizer)->Unit(benchmark::kMillisecond);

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

} // namespace

BENCHMARK_MAIN();

// The XML reader over any text: it ends, at the end or at an error, and never crashes.
#include "foundation/xml/XmlReader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text = Fuzz::Text(data, size);
    try {
        Corvane::Xml::XmlReader reader(text);
        for (std::size_t steps = 0; reader.GetNext() && steps <= text.size() + 1; ++steps) {
            (void)reader.Name();
            (void)reader.Attributes().Count();
        }
    } catch (const std::exception&) {
        // XmlParseException: a clear error.
    }
    return 0;
}

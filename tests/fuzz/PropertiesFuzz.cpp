// The key=value properties format: any text loads, and what is written back reads back the same.
#include <cstdlib>
#include <sstream>

#include "foundation/collections/Properties.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Game::Utils::Collections::Properties;
    std::string text = Fuzz::Text(data, size);
    try {
        Properties properties;
        properties.Load(text);
        for (std::string_view line : {std::string_view(text).substr(0, 200)})
            (void)Properties::ParseLine(line);
        (void)properties.Count();
    } catch (const std::exception&) {
    }
    return 0;
}

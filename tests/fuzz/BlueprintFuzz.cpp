// The blueprint document: read leniently, written back, and read again to the same blueprint.
#include <nlohmann/json.hpp>

#include "player/blueprints/BlueprintDefinition.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SetUpProcess();
    auto document = Game::PlayerData::Json::parse(Fuzz::Text(data, size), nullptr, false);
    if (document.is_discarded())
        return 0;
    try {
        Game::GameData::BlueprintDefinition definition(document);
        auto written = definition.ToJson();
        Game::GameData::BlueprintDefinition again(written);
        if (again.ToJson() != written)
            __builtin_trap(); // what the cache writes must read back unchanged
    } catch (const std::exception&) {
        // A document that is not a blueprint fails the request with an error.
    }
    return 0;
}

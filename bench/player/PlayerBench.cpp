// Filling the player model from a large player-state document, and parsing a dense blueprint.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/model/Player.h"
#include "player/model/PlayerState.h"

namespace {

using Game::PlayerData::Json;

// 10 islands x 10 stages x 5 spots and 200 inventory models.
Json LargeDocument()
{
    // The nested loops give 100 stages and 500 spots. Each finished array is moved into its
    // parent, so the large inner arrays are not copied on the way up.
    Json islands = Json::array();
    for (int i = 0; i < 10; ++i) {
        Json stages = Json::array();
        for (int s = 0; s < 10; ++s) {
            Json spots = Json::array();
            for (int p = 0; p < 5; ++p) {
                std::string id = "i" + std::to_string(i) + "-s" + std::to_string(s) + "-p" + std::to_string(p);
                // Spots 1 and 3 of each stage are Activated; 0, 2 and 4 are Deactivated.
                Json spot{{"id", id}, {"state", {{"id", p % 2 ? "Activated" : "Deactivated"}, {"activationCost", 50}}}};
                // One spot in five carries a model, 100 in all, and it is always an Activated one,
                // as p is 1.
                if (p == 1)
                    spot["model"] =
                        Json{{"id", "m1"}, {"displayName", "M"}, {"blueprintId", "m1"}, {"blueprintVersion", 1}};
                spots.push_back(std::move(spot));
            }
            std::string stageId = "i" + std::to_string(i) + "-s" + std::to_string(s);
            // Islands 0 to 2 have all their stages Completed, 30 of the 100. The required level
            // equals the island's index, and every stage names i0-s0 as its requirement.
            stages.push_back(Json{{"id", stageId},
                                  {"displayName", stageId},
                                  {"blueprintId", stageId},
                                  {"blueprintVersion", 1},
                                  {"state",
                                   {{"id", i < 3 ? "Completed" : "Deactivated"},
                                    {"activationCost", 100},
                                    {"requiredLevel", i},
                                    {"requiredStages", Json::array({"i0-s0"})}}},
                                  {"spots", std::move(spots)}});
        }
        // The island state follows the same split as its stages: island 2 is Activated with
        // required level 2, island 3 Deactivated with required level 3.
        islands.push_back(Json{{"id", "island" + std::to_string(i)},
                               {"state", {{"id", i < 3 ? "Activated" : "Deactivated"}, {"requiredLevel", i}}},
                               {"stages", std::move(stages)}});
    }
    Json models = Json::array();
    // Every third model is RARE, 67 of the 200, and the other 133 are COMMON. Quantities run from
    // 1 to 4, so no model has a count of zero.
    for (int m = 0; m < 200; ++m)
        models.push_back(Json{{"id", "model" + std::to_string(m)},
                              {"displayName", "Model"},
                              {"blueprintId", "model" + std::to_string(m)},
                              {"blueprintVersion", 1},
                              {"rarity", m % 3 == 0 ? "RARE" : "COMMON"},
                              {"quantity", 1 + m % 4}});
    return Json{{"profile", {{"name", "Ann"}, {"age", 30}}},
                {"vault", {{"funds", Json::array({Json{{"currency", "COIN"}, {"quantity", 5000}}})}}},
                {"capsuleHolder", {{"size", 4}, {"capsules", Json::array()}}},
                {"world", {{"islands", std::move(islands)}}},
                {"inventory",
                 {{"models", std::move(models)}, {"sellPrices", {{"COMMON", 1}, {"RARE", 2}, {"EXCEPTIONAL", 3}}}}},
                {"challenge", {{"blueprintId", "robot"}, {"rules", Json::array()}}},
                {"level", {{"value", 5}, {"experience", {{"current", 1}, {"max", 10}}}}},
                {"stats", Json::object()},
                {"preferences", {{"taskTrigger-intro", "1"}}}};
}

// Turns logging off and points the persistent data path at a temporary directory. The static flag
// makes repeated calls return at once, as the benchmark function may be entered several times.
void Quiet()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto dir = std::filesystem::temp_directory_path() / "player-bench";
    std::filesystem::create_directories(dir);
    Engine::Application::SetPersistentDataPath(dir.string());
    Engine::Debug::logger().logEnabled = false;
}

// Each iteration converts the same document to a record and loads it into the one shared player.
// From the second iteration on, the player being filled already holds the previous state, so
// replacing that is part of the measured time.
void BM_FillPlayerFromDocument(benchmark::State& state)
{
    Quiet();
    const Json document = LargeDocument();
    auto& player = Game::PlayerData::Player::Instance();
    for (auto _ : state) {
        auto record = Game::Api::States::PlayerState::FromDocument(document);
        player.InitializePlayerState(record);
        benchmark::DoNotOptimize(player.Map()->SpotsEmpty());
    }
    // The count is read from the filled player, not the document, so it shows whether the spots
    // arrived; the document holds 500.
    state.counters["spots"] = static_cast<double>(player.Map()->Spots().size());
}
BENCHMARK(BM_FillPlayerFromDocument)->Unit(benchmark::kMicrosecond);

// 30 x 30 x 30 voxels in 8 colours.
Json DenseBlueprint()
{
    // Each voxel's position is a text such as "3|4|5", and its colour is the coordinate sum modulo
    // 8, here 12 % 8 = 4. Colours thus stay within 0 to 7, matching the eight palette entries
    // below.
    Json voxels = Json::array();
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y)
            for (int z = 0; z < 30; ++z)
                voxels.push_back(
                    Json{{"position", std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(z)},
                         {"color", (x + y + z) % 8}});
    Json palette = Json::array();
    // Adding 10 keeps the suffix at two digits, so each entry has six characters, from "FF0010" to
    // "FF0017".
    for (int c = 0; c < 8; ++c)
        palette.push_back("FF00" + std::to_string(10 + c));
    return Json{{"id", "dense"},
                {"version", 1},
                {"size", {{"x", 30}, {"y", 30}, {"z", 30}}},
                {"palette", palette},
                {"voxels", std::move(voxels)}};
}

// The JSON tree is built once beforehand, so the time covers constructing the definition from it
// and destroying it again, without any text parsing.
void BM_ParseDenseBlueprint(benchmark::State& state)
{
    const Json document = DenseBlueprint();
    for (auto _ : state) {
        Game::GameData::BlueprintDefinition bp(document);
        benchmark::DoNotOptimize(bp.VoxelsDef().data());
    }
    // This is 30 x 30 x 30 written out, so it has to change together with the loops in
    // DenseBlueprint.
    state.counters["voxels"] = 27000;
}
BENCHMARK(BM_ParseDenseBlueprint)->Unit(benchmark::kMicrosecond);

// The same blueprint from its text, as it arrives from the server or the cache.
void BM_ParseDenseBlueprintText(benchmark::State& state)
{
    // The text is produced once, outside the loop. Parsing it is then timed together with the
    // construction, so the gap to the benchmark above is roughly the cost of reading the text.
    const std::string text = DenseBlueprint().dump();
    for (auto _ : state) {
        Game::GameData::BlueprintDefinition bp(Json::parse(text));
        benchmark::DoNotOptimize(bp.VoxelsDef().data());
    }
    state.counters["voxels"] = 27000;
    // The total is the text length times the iterations, from which the library reports bytes per
    // second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseDenseBlueprintText)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

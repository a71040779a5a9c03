// Making one blueprint thumbnail: a model portrait built offscreen for a typical model (70 voxels) and for the
// largest one (480), drawn by its screenshot camera at the frame's end, read back, and written to the blueprint
// cache as PNG; the portrait gone again.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/log/Debug.h"
#include "engine/platform/Offscreen.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WorldTypes.h"
#include "game/views/PortraitThumbnails.h"
#include "game/views/ViewTypes.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/blueprints/BlueprintsManager.h"
#include "player/model/JsonReader.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

class QuietLog : public Engine::ILogHandler
{
public:
    void LogFormat(Engine::LogType, const std::string&) override {}
    void LogException(const std::string&) override {}
};

// Reads the whole file into a string and parses it; the id is the file name without its extension,
// so "car" loads car.json from the dev server's blueprints.
std::shared_ptr<Game::GameData::BlueprintDefinition> Blueprint(const std::string& id)
{
    std::ifstream in(fs::path(GAME_SOURCE_DIR) / "devserver" / "content" / "blueprints" / (id + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return std::make_shared<Game::GameData::BlueprintDefinition>(Game::PlayerData::Json::parse(text.str()));
}

// Prepares context, types and world for one benchmark run. On false the state already carries the
// error, so the caller only has to return.
bool Ready(benchmark::State& state)
{
    std::string why;
    // The context is started once and reused by later runs; the reason for a failed start ends up
    // in the skip message.
    if (!Engine::Offscreen::running() && !Engine::Offscreen::Start(&why)) {
        state.SkipWithError(("no OpenGL context: " + why).c_str());
        return false;
    }
    static bool registered = false;
    if (!registered) {
        registered = true;
        auto& registry = Engine::Reflect::Registry::Instance();
        Engine::RegisterTypes(registry);
        Engine::RegisterWorldTypes(registry);
        Game::Views::RegisterTypes(registry);
    }
    // The reset comes before the Blueprints object is created at the end, since it would otherwise
    // clear that object away too.
    Engine::Application::ResetWorld();
    Engine::Screen::SetResolution(1080, 1920);
    const fs::path data = fs::temp_directory_path() / "thumbnail-bench";
    fs::create_directories(data);
    Engine::Application::SetPersistentDataPath(data.string());
    Engine::Resources::SetRoot((fs::path(GAME_SOURCE_DIR) / "assets").string());
    Engine::Debug::logger().SetLogHandler(std::make_shared<QuietLog>());
    // The cache the thumbnail is written to.
    Engine::SceneObject::Create("Blueprints")->AddComponent<Game::Blueprints::BlueprintsManager>();
    return true;
}

void BM_PortraitThumbnail(benchmark::State& state, const char* model)
{
    if (!Ready(state))
        return;
    // The blueprint is loaded and parsed once, outside the timed loop.
    auto blueprint = Blueprint(model);
    Game::Views::PortraitThumbnails thumbnails;
    int frames = 0;
    for (auto _ : state) {
        // The callbacks set these flags by reference, and the loop below polls them after each
        // frame. A null texture leaves both false, so the wait then ends only at the 120-frame
        // limit, which is 2 s of game time.
        bool made = false, failed = false;
        thumbnails.Render(
            blueprint, 0, [&](const Game::Blueprints::TexturePtr& texture) { made = texture != nullptr; },
            [&](const std::string&, const std::string&) { failed = true; });
        frames = 0;
        while (!made && !failed && frames < 120) {
            Engine::Application::Tick(kFrame);
            ++frames;
        }
        // A reported failure and a timeout both end here, and leaving the loop still runs the
        // reset at the end.
        if (!made) {
            state.SkipWithError("no thumbnail was made");
            break;
        }
        // The frame in which the portrait goes away.
        Engine::Application::Tick(kFrame);
    }
    state.counters["voxels"] = static_cast<double>(blueprint->VoxelsDef().size());
    // The extra one is the frame ticked after the thumbnail was made: a wait of 3 frames is
    // reported as 4. The value is that of the last iteration.
    state.counters["frames"] = frames + 1;
    Engine::Application::ResetWorld();
}
// The first "car" becomes part of the benchmark's name, and the string is passed on as the
// blueprint id.
BENCHMARK_CAPTURE(BM_PortraitThumbnail, car, "car")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortraitThumbnail, castle, "castle")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// The island map: building it for a player with every island unlocked, one frame while scrolling, and the whole
// game's map left idle, drawn offscreen at 1080x1920 (EGL, Mesa's llvmpipe) in a child process of its own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/GameProgram.h"
#include "bench/game/BenchChild.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/map/IslandController.h"
#include "game/map/MapHooks.h"
#include "game/map/MapScroll.h"
#include "player/challenges/ChallengeResult.h"
#include "player/model/JsonReader.h"
#include "player/model/Player.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerState.h"

namespace {

using Engine::SceneObject;

class QuietLog : public Engine::ILogHandler
{
public:
    void LogFormat(Engine::LogType, const std::string&) override {}
    void LogException(const std::string&) override {}
};

class ActiveScreen : public Game::Map::IMapMainScreen
{
public:
    bool IsMapActive() const override { return true; }
    bool IsCurrentModeEditing() const override { return false; }
    void IsMapScrolling(bool) override {}
};

// Four islands of four stages with two spots each, the first three completed, the last being played.
Game::PlayerData::Json World()
{
    using Game::PlayerData::Json;
    Json islands = Json::array();
    for (int i = 1; i <= 4; ++i) {
        Json stages = Json::array();
        for (int s = 1; s <= 4; ++s) {
            std::string id = "island" + std::to_string(i) + "-stage" + std::to_string(s);
            Json spots = Json::array();
            for (int p = 1; p <= 2; ++p)
                spots.push_back({{"id", id + "-spot" + std::to_string(p)},
                                 {"state", {{"id", "Activated"}, {"activationCost", 10}}}});
            stages.push_back({{"id", id},
                              {"displayName", id},
                              {"blueprintId", "duck"},
                              {"blueprintVersion", 1},
                              {"state",
                               {{"id", i < 4 ? "Completed" : "Activated"},
                                {"activationCost", 10},
                                {"requiredLevel", 0},
                                {"requiredStages", Json::array()}}},
                              {"spots", spots}});
        }
        islands.push_back({{"id", "island" + std::to_string(i)},
                           {"state", {{"id", "Activated"}, {"requiredLevel", 0}, {"requiredStages", Json::array()}}},
                           {"stages", stages}});
    }
    return Json{{"islands", islands}};
}

void Setup()
{
    Engine::Application::ResetWorld();
    Engine::Debug::logger().SetLogHandler(std::make_shared<QuietLog>());
    static ActiveScreen screen;
    Game::Map::MapHooks::Current().mainScreen = [] { return &screen; };
    Game::PlayerData::Json document{{"world", World()},
                                    {"level", {{"value", 9}, {"experience", {{"current", 0}, {"max", 100}}}}}};
    auto playerState = Game::Api::States::PlayerState::FromDocument(document);
    Game::PlayerData::Player::Instance().InitializePlayerState(playerState);
    for (int n = 1; n <= 5; ++n)
        Engine::Resources::RegisterTemplate("Templates/Maps/map_" + std::to_string(n), [](SceneObject& root) {
            auto* island = root.AddComponent<Game::Map::IslandController>();
            island->MapHeight = 20;
            for (const char* p : {"paral1", "paral2", "paral3"})
                SceneObject::Create(p, &root);
            SceneObject* spots = SceneObject::Create("spots", &root);
            for (int s = 0; s < 4; ++s) {
                auto* marker = SceneObject::Create("stage", &root);
                marker->transform().SetLocalPosition({0, 2.0f + 4.0f * float(s), 0});
                island->stagesPositions.emplace_back(&marker->transform());
            }
            for (int s = 0; s < 8; ++s) {
                auto* marker = SceneObject::Create("spot", spots);
                marker->transform().SetLocalPosition({1, 1.0f + 2.0f * float(s), 0});
                island->spotsPositions.emplace_back(&marker->transform());
            }
            island->hintContainer = Engine::Ref<SceneObject>(SceneObject::Create("hint", &root));
        });
    auto content = [](SceneObject& root) {
        auto* parent = SceneObject::Create("modelParent", &root);
        SceneObject::Create("model", parent)->AddComponent<Engine::SpriteRenderer>();
    };
    Engine::Resources::RegisterTemplate("Templates/Maps/StagesContent", content);
    Engine::Resources::RegisterTemplate("Templates/Maps/SpotContent", content);
}

Game::Map::MapScroll* Build()
{
    SceneObject* root = SceneObject::Create("Map");
    auto* scroll = root->AddComponent<Game::Map::MapScroll>();
    scroll->cam = Engine::Ref<Engine::Transform>(&SceneObject::Create("Camera")->transform());
    scroll->paral1 = Engine::Ref<Engine::Transform>(&SceneObject::Create("paral1")->transform());
    scroll->paral2 = Engine::Ref<Engine::Transform>(&SceneObject::Create("paral2")->transform());
    scroll->paral3 = Engine::Ref<Engine::Transform>(&SceneObject::Create("paral3")->transform());
    scroll->InitMapScroll(Game::GameData::EmptyChallengeResult::Create(nullptr));
    return scroll;
}

void BM_BuildMapAllIslandsUnlocked(benchmark::State& state)
{
    Setup();
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Application::ResetWorld();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Build());
    }
    state.counters["islands"] = 4;
    Engine::Application::ResetWorld();
}
BENCHMARK(BM_BuildMapAllIslandsUnlocked)->Unit(benchmark::kMillisecond);

void BM_MapFrameWhileScrolling(benchmark::State& state)
{
    Setup();
    Build();
    Engine::Application::Tick(Engine::Time::fixedDeltaTime());
    glm::vec2 pos{540, 1500};
    Engine::Input::InjectTouchBegin(1, pos);
    Engine::Application::Tick(Engine::Time::fixedDeltaTime());
    float dy = -8.0f;
    for (auto _ : state) {
        pos.y += dy;
        if (pos.y < 200 || pos.y > 1800)
            dy = -dy;
        Engine::Input::InjectTouchMove(1, pos);
        Engine::Application::Tick(Engine::Time::fixedDeltaTime());
    }
    Engine::Input::InjectTouchEnd(1);
    Engine::Application::ResetWorld();
}
BENCHMARK(BM_MapFrameWhileScrolling)->Unit(benchmark::kMillisecond);

constexpr int kIdleFrames = 300;
constexpr int kIdleWidth = 1080, kIdleHeight = 1920;

// What the child reports of each measured frame.
struct IdleFrame
{
    double seconds = 0;     // wall-clock time, until the frame is really drawn
    double cpuSeconds = 0;  // the process's time on all its threads (the renderer's included)
    double drawn = 0;       // 1: drawn again, whole or in part
    double pixels = 0;      // the share of the screen's pixels drawn
    double samePicture = 0; // 1: drawn again, and the picture is the one before
    double needless = 0;    // 1: that, and nothing in any camera's view moved or changed its tint either
};

// Every renderer that reaches into some camera's view, with its placement and tint: what a frame with nothing in
// view changed keeps as it was (a cloud's step too small to change a pixel is still a change).
std::vector<double> InView()
{
    std::vector<double> seen;
    for (Engine::Camera* cam : Engine::Camera::allCameras()) {
        const glm::mat4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
        for (Engine::Renderer* r : Engine::RenderSystem::Get().renderers()) {
            const int layer = r->gameObject().layer();
            if (!r->isVisible() || layer < 0 || layer > 31 || (cam->cullingMask() & (1 << layer)) == 0)
                continue;
            const Engine::Bounds b = r->bounds();
            glm::vec3 lo(1e30f), hi(-1e30f);
            for (int i = 0; i < 8; ++i) {
                const glm::vec3 corner =
                    b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
                const glm::vec4 clip = viewProj * glm::vec4(corner, 1);
                const glm::vec3 ndc = clip.w > 1e-5f ? glm::vec3(clip) / clip.w : glm::vec3(0);
                lo = glm::min(lo, ndc);
                hi = glm::max(hi, ndc);
            }
            if (hi.x < -1 || lo.x > 1 || hi.y < -1 || lo.y > 1 || hi.z < -1 || lo.z > 1)
                continue;
            seen.push_back(static_cast<double>(reinterpret_cast<std::uintptr_t>(r)));
            const glm::mat4 model = r->transform().localToWorldMatrix();
            for (int i = 0; i < 16; ++i)
                seen.push_back(model[i / 4][i % 4]);
            if (const Engine::SpriteRenderer* sprite = r->AsSpriteRenderer()) {
                const Engine::Color c = sprite->color();
                seen.insert(seen.end(), {c.r, c.g, c.b, c.a});
            }
        }
    }
    return seen;
}

using Bench::ProcessSeconds;
using Bench::ReadAll;
using Bench::WriteAll;

// The child: the game started to the map, its intro settled, then the measured frames with nobody touching it.
// After each one (outside its time) the screen is read back, and what is in view looked at, to tell a frame drawn
// again for nothing.
[[noreturn]] void PlayIdleMap(int fd)
{
    char pattern[] = "/tmp/game-idle-map-XXXXXX";
    const char* data = ::mkdtemp(pattern);
    if (!data)
        ::_exit(2);
    Game::Program::ProgramOptions options;
    options.frontEnd.headless = true;
    options.frontEnd.mute = true;
    options.frontEnd.width = kIdleWidth;
    options.frontEnd.height = kIdleHeight;
    options.dataDir = data;
    options.testMode = true;
    int code = 0;
    {
        Game::Program::GameProgram program(options);
        std::ostringstream err;
        if (!program.Start(err))
            ::_exit(3);
        Bench::PlayToTheMap(program);
        const float dt = 1.0f / 60.0f;
        Engine::RenderSystem& system = Engine::RenderSystem::Get();
        Engine::RenderBackend* backend = system.backend();
        if (program.StateName() != "Main" || !backend)
            code = 4;
        std::vector<Engine::Color32> shown, now;
        if (code == 0 && !backend->ReadPixels(nullptr, 0, 0, kIdleWidth, kIdleHeight, shown))
            code = 4;
        std::vector<double> inView = InView();
        const double screen = static_cast<double>(kIdleWidth) * kIdleHeight;
        for (int i = 0; code == 0 && i < kIdleFrames; ++i) {
            const int drawnBefore = system.framesDrawn();
            const std::uint64_t pixelsBefore = system.pixelsDrawn();
            const auto begin = std::chrono::steady_clock::now();
            const double cpuBegin = ProcessSeconds();
            program.Tick(dt);
            backend->Finish();
            IdleFrame frame;
            frame.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            frame.cpuSeconds = ProcessSeconds() - cpuBegin;
            frame.drawn = system.framesDrawn() != drawnBefore ? 1 : 0;
            frame.pixels = static_cast<double>(system.pixelsDrawn() - pixelsBefore) / screen;
            std::vector<double> nowInView = InView();
            if (frame.drawn > 0) {
                if (!backend->ReadPixels(nullptr, 0, 0, kIdleWidth, kIdleHeight, now))
                    code = 4;
                frame.samePicture = now == shown ? 1 : 0;
                frame.needless = frame.samePicture > 0 && nowInView == inView ? 1 : 0;
                shown.swap(now);
            }
            inView.swap(nowInView);
            if (!WriteAll(fd, &frame, sizeof frame))
                code = 5;
        }
        program.Stop();
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    ::_exit(code);
}

void BM_IdleMapFrame_Drawn(benchmark::State& state)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The game's log goes nowhere: the figures are the output.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        PlayIdleMap(fds[1]);
    }
    ::close(fds[1]);
    IdleFrame sum;
    int frames = 0;
    for (auto _ : state) {
        IdleFrame frame;
        if (!ReadAll(fds[0], &frame, sizeof frame)) {
            state.SkipWithError("the game stopped before its frames were measured (no OpenGL?)");
            break;
        }
        state.SetIterationTime(frame.seconds);
        sum.cpuSeconds += frame.cpuSeconds;
        sum.drawn += frame.drawn;
        sum.pixels += frame.pixels;
        sum.samePicture += frame.samePicture;
        sum.needless += frame.needless;
        ++frames;
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (frames == 0)
        return;
    const double n = frames;
    state.counters["cpu_ms"] = sum.cpuSeconds * 1000.0 / n;
    // Frames drawn again with nothing in view changed: the picture the one before, and no renderer in view moved.
    state.counters["needless_frames"] = sum.needless / n;
    // Frames drawn again whose picture was the one before (some with a step too small to show).
    state.counters["same_picture_frames"] = sum.samePicture / n;
    // The share of the screen's pixels drawn again, a frame.
    state.counters["pixels_drawn"] = sum.pixels / n;
    // The share of frames drawn again at all, whole or in part.
    state.counters["drawn_frames"] = sum.drawn / n;
}
BENCHMARK(BM_IdleMapFrame_Drawn)->UseManualTime()->Iterations(kIdleFrames)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

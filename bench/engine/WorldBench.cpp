// Frame cost of a voxel scene: cube renderers with colliders, a raycast a frame, running tweens.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/tween/Tweener.h"

using namespace Engine;

namespace {

// Builds the scene in the global world and empties that world again when it goes out of scope. The
// camera and cube pointers refer to objects in the world and are of no use after a reset, so only
// one scene can exist at a time.
struct VoxelScene
{
    Camera* camera = nullptr;
    std::vector<SceneObject*> cubes;

    // A cube of voxels, side x side x side, on a platform under one container.
    VoxelScene(int count, int tweens)
    {
        Application::ResetWorld();
        Screen::SetResolution(1080, 1920);
        SceneObject* cam = SceneObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 10, -60});
        cam->transform().LookAt({0, 10, 0});
        camera = cam->AddComponent<Camera>();
        SceneObject* container = SceneObject::Create("voxels");
        int side = 1;
        // Finds the smallest side whose cube holds count voxels: for 10000, 21 gives 9261, which
        // is too few, and 22 gives 10648. The last layers may then be partly filled or empty.
        while (side * side * side < count)
            ++side;
        for (int i = 0; i < count; ++i) {
            SceneObject* cube = Primitives::Create(PrimitiveType::Cube, container);
            // The index is split into x, y and z, with x and z centred on the container and y
            // counted up from 0. With side 22, cube 500 has x = 16 - 11 = 5, y = 22 % 22 = 0 and z
            // = 1 - 11 = -10.
            cube->transform().SetLocalPosition({static_cast<float>(i % side - side / 2),
                                                static_cast<float>((i / side) % side),
                                                static_cast<float>(i / (side * side) - side / 2)});
            cubes.push_back(cube);
        }
        // The second bound keeps the index inside cubes when more tweens than cubes are asked for.
        // With 10000 cubes and 1000 tweens, the first 1000 move and the others stand still.
        for (int i = 0; i < tweens && i < count; ++i) {
            Transform& t = cubes[static_cast<std::size_t>(i)]->transform();
            Tweener::MoveLocal(&t, t.localPosition() + glm::vec3(0, 0.25f, 0), 0.5f)
                ->SetLoops(-1, LoopType::PingPong)
                .SetEase(Ease::SineInOut);
        }
        // One frame runs before any measurement, so work done only on the first frame stays out of
        // the timed loops.
        Application::Tick(1.0f / 60.0f);
    }
    ~VoxelScene() { Application::ResetWorld(); }
};

void BM_VoxelSceneFrame(benchmark::State& state)
{
    VoxelScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int hits = 0;
    // Timed by hand beside the library's own clock: the counter below divides the total by the
    // iterations, so 3e9 ns over 600 frames gives 5e6 ns per frame.
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        RaycastHit hit;
        // The middle of the 1080 x 1920 screen set by the scene.
        Ray ray = scene.camera->ScreenPointToRay({540, 960});
        hits += Physics::Raycast(ray, hit) ? 1 : 0;
        Application::Tick(1.0f / 60.0f);
    }
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    // Using the hit count keeps the compiler from dropping the raycast results as unused.
    benchmark::DoNotOptimize(hits);
    state.counters["ns_per_frame"] = benchmark::Counter(ns, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VoxelSceneFrame)->Args({10000, 1000})->Unit(benchmark::kNanosecond);

void BM_Raycast(benchmark::State& state)
{
    // No tweens and no tick inside the loop, so every ray meets the same unchanged scene.
    VoxelScene scene(static_cast<int>(state.range(0)), 0);
    for (auto _ : state) {
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast(scene.camera->ScreenPointToRay({540, 960}), hit));
    }
}
BENCHMARK(BM_Raycast)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TweensOnly(benchmark::State& state)
{
    // The one argument sets both cubes and tweens, so every cube is moving. The tick still runs
    // the whole frame, which makes this the cost of a frame in which everything moves, without the
    // raycast.
    VoxelScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    for (auto _ : state)
        Application::Tick(1.0f / 60.0f);
}
BENCHMARK(BM_TweensOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

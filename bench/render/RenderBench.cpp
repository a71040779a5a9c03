// Frame time of the OpenGL backend offscreen at 1280 x 720 (Mesa's software renderer here): voxel models
// drawn as one mesh, the same voxels as single cube objects (merged into a static batch once they keep
// still; one of them moving each frame in the Moving case), and a canvas of 500 widgets. Counters:
// draw calls per frame. The CPU column is the time of all the process's threads (Mesa's rasterising
// threads included): one core's worth of time per frame. Every case draws a few frames before timing
// (uploads, batches); each timed frame ends with glFinish. Skips without an OpenGL context.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/platform/Offscreen.h"
#include "engine/render/Camera.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/VoxelModel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

bool Ready(benchmark::State& state)
{
    std::string why;
    if (!Offscreen::running() && !Offscreen::Start(&why)) {
        state.SkipWithError(("no OpenGL context: " + why).c_str());
        return false;
    }
    Application::ResetWorld();
    Screen::SetResolution(1280, 720);
    // Each frame is drawn, as it is what is measured, though nothing in it changes.
    RenderSystem::Get().SetLeaveUnchangedFrames(false);
    return true;
}

Camera* MakeCamera(float distance)
{
    SceneObject* o = SceneObject::Create("Main Camera");
    o->SetTag("MainCamera");
    o->transform().SetPosition(glm::vec3(distance * 0.7f, distance * 0.6f, -distance));
    o->transform().LookAt(glm::vec3(0));
    auto* cam = o->AddComponent<Camera>();
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    return cam;
}

// Side lengths giving the voxel count; cells whose hash is below a third are left empty so that
// inner faces show too (a fair picture of a model being built).
glm::ivec3 Box(int voxels)
{
    if (voxels == 1000)
        return {12, 12, 12};
    if (voxels == 4000)
        return {20, 16, 20};
    return {35, 35, 35};
}

bool Filled(int x, int y, int z)
{
    unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u ^
                 static_cast<unsigned>(z) * 83492791u;
    return h % 3 != 0;
}

void Frame(benchmark::State& state, Transform* moving = nullptr)
{
    float t = 0;
    auto move = [&] {
        if (moving)
            moving->SetLocalScale(glm::vec3(1.0f + 0.2f * std::sin(t += 0.1f)));
    };
    for (int i = 0; i < 4; ++i) {
        move();
        Application::Tick(1.0f / 60.0f);
    }
    for (auto _ : state) {
        move();
        Application::Tick(1.0f / 60.0f);
        glFinish();
    }
    state.counters["draw_calls"] = RenderSystem::Get().backend()->drawCalls();
}

// The frame with one camera and nothing to draw: clearing, the engine's own frame, finishing.
void BM_EmptyFrame(benchmark::State& state)
{
    if (!Ready(state))
        return;
    MakeCamera(10);
    Frame(state);
}
BENCHMARK(BM_EmptyFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_VoxelModelMesh(benchmark::State& state)
{
    if (!Ready(state))
        return;
    glm::ivec3 b = Box(static_cast<int>(state.range(0)));
    auto* model = SceneObject::Create("Model")->AddComponent<VoxelModel>();
    model->SetSize(b.x, b.y, b.z);
    int count = 0;
    for (int z = 0; z < b.z; ++z)
        for (int y = 0; y < b.y; ++y)
            for (int x = 0; x < b.x; ++x)
                if (Filled(x, y, z) && count < state.range(0)) {
                    model->SetVoxel(x, y, z, Color32{static_cast<std::uint8_t>(x * 7), 120, 200, 255});
                    ++count;
                }
    model->transform().SetPosition(-glm::vec3(b) * 0.5f);
    MakeCamera(static_cast<float>(b.x) * 1.6f);
    Frame(state);
    state.counters["voxels"] = count;
    state.counters["triangles"] = model->mesh()->triangleCount();
}
BENCHMARK(BM_VoxelModelMesh)->Arg(1000)->Arg(4000)->Arg(27000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_SingleVoxelObjects(benchmark::State& state)
{
    if (!Ready(state))
        return;
    glm::ivec3 b = Box(static_cast<int>(state.range(0)));
    auto material = std::make_shared<Material>(Shader::Find("Standard"));
    SceneObject* root = SceneObject::Create("Voxels");
    Transform* moving = nullptr;
    int count = 0;
    for (int z = 0; z < b.z; ++z)
        for (int y = 0; y < b.y; ++y)
            for (int x = 0; x < b.x; ++x)
                if (Filled(x, y, z) && count < state.range(0)) {
                    SceneObject* cube = Primitives::Create(PrimitiveType::Cube, root);
                    cube->transform().SetLocalPosition(glm::vec3(x, y, z) - glm::vec3(b) * 0.5f);
                    cube->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
                    if (count == state.range(0) / 2)
                        moving = &cube->transform();
                    ++count;
                }
    MakeCamera(static_cast<float>(b.x) * 1.6f);
    Frame(state, state.range(1) ? moving : nullptr);
    state.counters["voxels"] = count;
}
BENCHMARK(BM_SingleVoxelObjects)
    ->ArgNames({"voxels", "moving"})
    ->Args({1000, 0})
    ->Args({4000, 0})
    ->Args({4000, 1})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Widgets in a grid, every fifth a label; with animate, one widget is scaled every frame, so the
// canvas is built again each frame instead of drawn as the last frame built it.
void Canvas500(benchmark::State& state, bool animate)
{
    if (!Ready(state))
        return;
    if (auto glyphs = GlyphAtlas::Open(GlyphAtlas::DefaultFontPath))
        UI::Font::GetDefault()->SetGlyphs(glyphs);
    SceneObject* root = UI::RectTransform::CreateObject("Canvas");
    root->AddComponent<UI::Canvas>();
    Transform* moving = nullptr;
    for (int i = 0; i < 500; ++i) {
        std::string name = std::to_string(i);
        SceneObject* o = UI::RectTransform::CreateObject(name, root);
        auto* rt = static_cast<UI::RectTransform*>(&o->transform());
        rt->SetSizeDelta(glm::vec2(60, 24));
        rt->SetAnchoredPosition(glm::vec2(-600 + (i % 20) * 62, -340 + (i / 20) * 27));
        if (i % 5 == 4) {
            auto* t = o->AddComponent<UI::Text>();
            t->SetText(name);
            t->SetFontSize(12);
        } else {
            o->AddComponent<UI::Image>()->SetColor(Color(0.1f * (i % 10), 0.5f, 0.8f, 1));
        }
        if (i == 250 && animate)
            moving = rt;
    }
    Frame(state, moving);
    UI::Font::GetDefault()->SetGlyphs(nullptr);
}

void BM_Canvas500Widgets(benchmark::State& state)
{
    Canvas500(state, false);
}
BENCHMARK(BM_Canvas500Widgets)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_Canvas500WidgetsOneAnimated(benchmark::State& state)
{
    Canvas500(state, true);
}
BENCHMARK(BM_Canvas500WidgetsOneAnimated)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

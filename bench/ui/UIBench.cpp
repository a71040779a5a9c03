// Interface costs: layout and hit testing of a screen of 500 widgets, and showing and closing popups.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIManagerFactory.h"

namespace {

using Engine::SceneObject;
using Engine::UI::RectTransform;

// Swallows all messages, so logging costs nothing in the timed loops.
class QuietLog : public Engine::ILogHandler
{
public:
    void LogFormat(Engine::LogType, const std::string&) override {}
    void LogException(const std::string&) override {}
};

// Called first in each benchmark, so objects left from an earlier one don't add to the layout or
// the hits.
void FreshWorld()
{
    Engine::Application::ResetWorld();
    Engine::Debug::logger().SetLogHandler(std::make_shared<QuietLog>());
}

SceneObject* MakeCanvas()
{
    SceneObject* canvas = RectTransform::CreateObject("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    auto* scaler = canvas->AddComponent<Engine::UI::CanvasScaler>();
    scaler->uiScaleMode = Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = glm::vec2(1080.0f, 1920.0f);
    return canvas;
}

// A column of 20 grid panels of 24 buttons (an image and a label each), plus headers: 500 widgets.
RectTransform* MakeScreen(SceneObject* canvas)
{
    SceneObject* screen = RectTransform::CreateObject("Screen", canvas);
    auto* rt = static_cast<RectTransform*>(&screen->transform());
    // Anchors at opposite corners with a zero size delta make the screen fill its canvas. The
    // layout benchmark relies on this: changing the size delta then resizes the screen relative to
    // the canvas.
    rt->SetAnchorMin(glm::vec2(0.0f));
    rt->SetAnchorMax(glm::vec2(1.0f));
    rt->SetSizeDelta(glm::vec2(0.0f));
    auto* column = screen->AddComponent<Engine::UI::VerticalLayoutGroup>();
    column->spacing = 4;
    // The column leaves heights alone, so the headers keep their 20 units and the panels their 70,
    // as set below.
    column->childControlHeight = false;
    column->childForceExpandHeight = false;
    int widgets = 0;
    for (int p = 0; p < 20; ++p) {
        SceneObject* header = RectTransform::CreateObject("Header", screen);
        static_cast<RectTransform*>(&header->transform())->SetSizeDelta(glm::vec2(1080.0f, 20.0f));
        header->AddComponent<Engine::UI::Text>()->SetText("Panel");
        ++widgets;
        SceneObject* panel = RectTransform::CreateObject("Panel", screen);
        static_cast<RectTransform*>(&panel->transform())->SetSizeDelta(glm::vec2(1080.0f, 70.0f));
        auto* grid = panel->AddComponent<Engine::UI::GridLayoutGroup>();
        // The 24 cells of a panel need 24 * 40 + 23 * 4 = 1052 units, which fits the panel's width
        // of 1080 in one row.
        grid->cellSize = glm::vec2(40.0f, 30.0f);
        grid->spacing = glm::vec2(4.0f);
        // The count takes in headers and cells but not panels or labels: 20 * (1 + 24) = 500.
        // Changing the number of panels or cells means changing the 500 here and in the items
        // count of the layout benchmark too.
        for (int b = 0; b < 24 && widgets < 500; ++b, ++widgets) {
            SceneObject* cell = RectTransform::CreateObject("Cell", panel);
            cell->AddComponent<Engine::UI::Image>();
            cell->AddComponent<Engine::UI::Button>();
            SceneObject* label = RectTransform::CreateObject("Label", cell);
            auto* text = label->AddComponent<Engine::UI::Text>();
            // The label lies over its button, and is left out of hit testing so that a hit is
            // counted for the cell's image and not for the text as well.
            text->raycastTarget = false;
            text->SetText("42");
        }
    }
    return rt;
}

void BM_LayoutScreenOf500Widgets(benchmark::State& state)
{
    FreshWorld();
    SceneObject* canvas = MakeCanvas();
    RectTransform* screen = MakeScreen(canvas);
    // The first build of the layout and meshes is done here, outside the timed loop, so the
    // iterations measure rebuilding only.
    Engine::UI::Canvas::ForceUpdateCanvases();
    float inset = 0;
    for (auto _ : state) {
        // A size change of the screen moves every widget: layout and meshes run again.
        inset = inset == 0 ? 2.0f : 0.0f;
        // The inset switches between 2 and 0, so the size differs from the last one in every
        // iteration. Setting the same size again could leave nothing to rebuild.
        screen->SetSizeDelta(glm::vec2(-inset, 0.0f));
        Engine::UI::Canvas::ForceUpdateCanvases();
    }
    state.SetItemsProcessed(state.iterations() * 500);
    Engine::Application::ResetWorld();
}
BENCHMARK(BM_LayoutScreenOf500Widgets)->Unit(benchmark::kMicrosecond);

void BM_HitTestScreenOf500Widgets(benchmark::State& state)
{
    FreshWorld();
    SceneObject* canvas = MakeCanvas();
    MakeScreen(canvas);
    Engine::UI::Canvas::ForceUpdateCanvases();
    float x = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        // The point moves 37 units each time, from 0 up to 1110, and then starts again at 0,
        // giving 31 different points. The height falls by half of x, from 1900 to 1345, so the
        // tests cross several rows and also gaps between widgets.
        x = x >= 1080.0f ? 0.0f : x + 37.0f;
        auto results = Engine::UI::EventSystem::RaycastAll(glm::vec2(x, 1900.0f - x * 0.5f));
        hits += results.size();
        benchmark::DoNotOptimize(results.data());
    }
    // Shows the average number of objects hit per test, which tells whether the points really
    // landed on widgets.
    state.counters["hits_per_test"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
    Engine::Application::ResetWorld();
}
BENCHMARK(BM_HitTestScreenOf500Widgets)->Unit(benchmark::kMicrosecond);

// Adds nothing to UIPopup; it gives the template below a popup type of its own.
class BenchPopup : public Corvane::UI::UIPopup
{};

void BM_ShowAndClosePopup(benchmark::State& state)
{
    FreshWorld();
    SceneObject* canvas = MakeCanvas();
    SceneObject::Create("Factory")->AddComponent<Corvane::UI::UIManagerFactory>();
    SceneObject* managerObject = RectTransform::CreateObject("UIManager", canvas);
    // The object stays inactive until the container and the blocker are set, so the manager first
    // becomes active with both in place.
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<Corvane::UI::UIManager>();
    manager->popupsContainer = static_cast<RectTransform*>(&RectTransform::CreateObject("Popups", canvas)->transform());
    manager->popupBlocker = RectTransform::CreateObject("Blocker", canvas);
    managerObject->SetActive(true);
    // The last part of this path is the name given to ShowPopup below. The function fills in the
    // root object it is handed, and the two must be kept in step if the popup is renamed.
    Engine::Resources::RegisterTemplate("UI/Popups/BenchPopup", [](SceneObject& root) {
        RectTransform::Ensure(root);
        auto* popup = root.AddComponent<BenchPopup>();
        // With no intro or outro time, a popup can be closed right after it is shown, without
        // ticking frames in between.
        popup->introDuration = 0;
        popup->outroDuration = 0;
        for (const char* name : {"Ok", "No"}) {
            SceneObject* b = RectTransform::CreateObject(name, &root);
            b->AddComponent<Engine::UI::Image>();
            b->AddComponent<Engine::UI::Button>();
        }
    });
    int results = 0;
    std::int64_t shown = 0;
    for (auto _ : state) {
        Corvane::UI::UIPopup* popup = manager->ShowPopup(
            "BenchPopup", [&](Corvane::UI::UIPopup*, Corvane::UI::UIPopupResult) { ++results; },
            Corvane::UI::UIPopupShowMode::KeepPrevious);
        popup->ClosePopup(Corvane::UI::UIPopupResult::Ok);
        // Closed popups pile up until a frame ends, so a tick clears them with the clock paused.
        // With the 1,000 iterations set below, this happens once, in the last iteration of each
        // repetition.
        if (++shown % 1000 == 0) {
            // The closed popups' objects go at the end of the frame.
            state.PauseTiming();
            Engine::Application::Tick(1.0f / 60.0f);
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(results);
    state.SetItemsProcessed(state.iterations());
    Engine::Application::ResetWorld();
}
// The fixed count keeps the number of closed popups waiting for removal the same in every run.
// Each of the three repetitions calls the function again and so starts from a new world.
BENCHMARK(BM_ShowAndClosePopup)->Unit(benchmark::kMicrosecond)->Iterations(1000)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();

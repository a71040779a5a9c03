// Template files: reading and building a 500-object screen, and building it again from the read file.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/data/ContentLoader.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/render/WorldTypes.h"

using namespace Engine;

namespace {

// Two objects, the button and its label. Each row of the screen nests this template and overrides
// the text of the child at path "Label", so that name must match the override in Screen.
const char* kButton = R"({"kind": "template", "root": {"name": "Button",
  "transform": {"type": "Engine.UI.RectTransform", "members": {"sizeDelta": [320, 120]}},
  "components": [{"type": "Engine.UI.Image", "members": {"color": "#4caf50"}},
                 {"type": "Engine.UI.Button", "members": {"targetGraphic": {"path": ""}}}],
  "children": [{"name": "Label", "transform": {"type": "Engine.UI.RectTransform",
                "members": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                "components": [{"type": "Engine.UI.RichText", "members": {"text": "OK", "fontSize": 40}}]}]}})";

// A screen of 100 rows; each row is a panel with an icon, a label and a nested button (two objects):
// 1 + 100 * 5 - 1 = 500 objects.
std::string Screen()
{
    std::string rows;
    for (int i = 0; i < 100; ++i) {
        std::string n = std::to_string(i);
        // The comma goes before every row but the first, as JSON allows none after the last.
        if (i)
            rows += ",\n";
        // Rows are 150 units apart and 140 high, leaving a gap of 10: row 3 is placed at y = -450.
        rows +=
            R"({"name": "Row)" + n +
            R"(", "transform": {"type": "Engine.UI.RectTransform", "members": {"sizeDelta": [1000, 140], "anchoredPosition": [0, )" +
            std::to_string(-150 * i) + R"(]}},
  "components": [{"type": "Engine.UI.Image", "members": {"color": [1, 1, 1, 0.5]}},
                 {"type": "Engine.UI.HorizontalLayoutGroup", "members": {"spacing": 12, "childAlignment": "MiddleLeft"}}],
  "children": [
    {"name": "Icon", "transform": {"type": "Engine.UI.RectTransform", "members": {"sizeDelta": [120, 120]}},
     "components": [{"type": "Engine.UI.Image", "members": {"preserveAspect": true}}]},
    {"name": "Label", "transform": {"type": "Engine.UI.RectTransform", "members": {"sizeDelta": [500, 120]}},
     "components": [{"type": "Engine.UI.RichText", "members": {"text": "Item )" +
            n + R"(", "fontSize": 44, "alignment": "MiddleLeft"}}]},
    {"template": "UI/Bench/Button", "name": "Buy", "overrides": [{"path": "Label", "component": "Engine.UI.RichText", "members": {"text": "Buy"}}]}
  ]})";
    }
    // The scroll content refers to a child by path, so the first row has to keep the name Row0.
    return R"({"kind": "template", "version": 1, "root": {"name": "Shop",
  "transform": {"type": "Engine.UI.RectTransform", "members": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
  "components": [{"type": "Engine.UI.CanvasGroup"}, {"type": "Engine.UI.ScrollRect", "members": {"content": {"path": "Row0"}}}],
  "children": [)" +
           rows + "]}}";
}

// Called at the start of each benchmark. The types are registered once per process, but the
// overlay texts are set every time because TimeCopies clears them when it ends.
void Setup()
{
    static bool registered = false;
    if (!registered) {
        Engine::RegisterTypes(Reflect::Registry::Instance());
        Engine::RegisterWorldTypes(Reflect::Registry::Instance());
        registered = true;
    }
    Application::ResetWorld();
    Resources::SetOverlayText("UI/Bench/Button.json", kButton);
    Resources::SetOverlayText("UI/Bench/Shop.json", Screen());
}

// Counts the object itself and everything under it, so a button with its label gives 2. The object
// must not be null; the caller checks that.
int CountBelow(SceneObject* o)
{
    int n = 1;
    for (SceneObject* c : o->children())
        n += CountBelow(c);
    return n;
}

// Times making copies (each destroyed untimed), reports the objects in one and leaves an empty world.
template <typename MakeCopy> void TimeCopies(benchmark::State& state, MakeCopy makeCopy)
{
    int objects = 0;
    for (auto _ : state) {
        SceneObject* copy = makeCopy();
        // The count is taken before the timer is paused, so this walk over the copy is part of the
        // measured time. A copy that couldn't be made counts as 0 objects, which then shows in the
        // counter.
        objects = copy ? CountBelow(copy) : 0;
        state.PauseTiming();
        // Each copy is gone before the next is made, so every pass builds into an equally empty
        // world and memory doesn't grow with the iterations.
        Object::DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    Application::ResetWorld();
    Resources::ClearOverlay();
}

// Reading the file (and the template it nests) and building one copy, as on a screen's first showing.
void BM_LoadAndInstantiateScreen(benchmark::State& state)
{
    Setup();
    TimeCopies(state, [] {
        // Cleared on every pass, or only the first one would read and parse the files and the rest
        // would measure the same as the cached benchmark.
        Data::ContentLoader::ClearCache();
        return Instantiate(Resources::LoadTemplate("UI/Bench/Shop"));
    });
}
BENCHMARK(BM_LoadAndInstantiateScreen)->Unit(benchmark::kMillisecond);

// Building another copy of the file already read.
void BM_InstantiateCachedScreen(benchmark::State& state)
{
    Setup();
    // Loaded before timing starts and kept in this variable for the whole loop, so each pass
    // measures Instantiate without the load.
    auto original = Resources::LoadTemplate("UI/Bench/Shop");
    TimeCopies(state, [&original] { return Instantiate(original); });
}
BENCHMARK(BM_InstantiateCachedScreen)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

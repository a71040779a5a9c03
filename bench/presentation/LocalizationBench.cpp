// Text tables: reading a large text file, and looking up texts with markup.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "presentation/localization/CsvLocalizationParser.h"
#include "presentation/localization/LocalizationConfig.h"
#include "presentation/localization/LocalizationManager.h"
#include "presentation/localization/TextManager.h"

using namespace Corvane::Localization;

namespace {

// 5,000 lines: entries with one continuation line every fifth entry.
std::string MakeTextFile(int lines)
{
    // One entry is one or two lines, and line counts physical lines, not entries. Five entries
    // take six lines, so 5,000 lines hold entries 0 to 4165: 833 full rounds of six, then entry
    // 4165 with its second line.
    std::string text;
    int entry = 0;
    for (int line = 0; line < lines; ++entry) {
        text += "TID_TEXT_" + std::to_string(entry) + ";Text number " + std::to_string(entry) +
                " with a few words of {#TID_NAME} in it\n";
        ++line;
        // The bound is tested again because the entry's first line may have been the last one
        // allowed; with lines = 1, entry 0 gets no second line.
        if (entry % 5 == 0 && line < lines) {
            text += "and a second line for it\n";
            ++line;
        }
    }
    return text;
}

void BM_ParseTextFile(benchmark::State& state)
{
    Engine::Debug::logger().logEnabled = false;
    const std::string file = MakeTextFile(5000);
    // The text and the parser are made once, before the loop. Only Parse and the release of the
    // table it returned are timed.
    CsvLocalizationParser parser;
    for (auto _ : state) {
        TextTable table = parser.Parse(file);
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_ParseTextFile)->Unit(benchmark::kMicrosecond);

// The same file read from the resource folder into the text tables, as the game starts with it.
void BM_LoadTextFile(benchmark::State& state)
{
    Engine::Debug::logger().logEnabled = false;
    // mkdtemp writes the folder's name over the X's, so this must be a writable array and not a
    // pointer to a literal. The pointer it returns points into this array, or is null on failure.
    char pattern[] = "/tmp/localization-bench-files-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string root = made;
    std::filesystem::create_directories(root + "/tids");
    const std::string file = MakeTextFile(5000);
    // The stream is a temporary, so it is closed and its text written out at the end of this
    // statement, before the first read. The folder and file name match the "tids" and "en" given
    // to TextManager below.
    std::ofstream(root + "/tids/en.txt", std::ios::binary) << file;
    const std::string oldRoot = Engine::Resources::root();
    Engine::Resources::ClearOverlay();
    Engine::Resources::SetRoot(root);
    for (auto _ : state) {
        // The last argument is a bit mask with one bit per language; only the bit of Language::en
        // is set. A new TextManager is built in each iteration, so every pass loads from the
        // start.
        TextManager texts("tids", "", "en", 1 << static_cast<int>(Language::en));
        benchmark::DoNotOptimize(texts.localizations());
    }
    // The old root goes back before the folder is removed, so the resource root doesn't name a
    // deleted folder.
    Engine::Resources::SetRoot(oldRoot);
    std::filesystem::remove_all(root);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_LoadTextFile)->Unit(benchmark::kMicrosecond);

// Starts each lookup benchmark from a reset world. The preferences folder and the texts are set
// before the scene is loaded, and the config component is added before the manager. The caller
// does not own the pointer.
LocalizationManager* LoadManager()
{
    Engine::Debug::logger().logEnabled = false;
    Engine::Application::ResetWorld();
    // The language choice is saved in the preferences: keep them out of the working folder.
    static const std::string prefsFolder = [] {
        // This runs once per process, as the initialiser of a static, so later calls reuse the
        // same folder. The name is copied into a string because made points into this local array.
        char pattern[] = "/tmp/localization-bench-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    Engine::Application::SetPersistentDataPath(prefsFolder);
    // The key joins the FilesPath "bench" set below with the language "en". The generated text
    // ends with a line break, so TID_NAME starts on a line of its own; the generated entries all
    // include it.
    Engine::Resources::SetOverlayText("bench/en", MakeTextFile(5000) + "TID_NAME;Island {island}\n"
                                                                       "TID_SCORE;{#TID_NAME}: @%1 of @%2 voxels\n"
                                                                       "TID_PLAIN;Just a text\n");
    Engine::SceneManager::RegisterScene("Bench", [](Engine::Scene&) {
        auto* o = Engine::SceneObject::Create("Localization");
        auto* c = o->AddComponent<LocalizationConfig>();
        c->FilesPath = "bench";
        c->EnableLanguage(Language::en);
        o->AddComponent<LocalizationManager>();
    });
    Engine::SceneManager::LoadScene("Bench");
    return LocalizationManager::Instance();
}

// The base case: the text has no markup, so the other lookups can be compared with it.
void BM_LookupPlain(benchmark::State& state)
{
    LocalizationManager* lm = LoadManager();
    for (auto _ : state)
        benchmark::DoNotOptimize(lm->GetText("TID_PLAIN", LocalizationManager::ReplaceIterationLimit));
}
BENCHMARK(BM_LookupPlain);

void BM_LookupWithInclude(benchmark::State& state)
{
    // Entry 1234 has no second line, as 1234 % 5 is 4. Its text includes TID_NAME, which itself
    // holds {island}, and no value is passed for that here.
    LocalizationManager* lm = LoadManager();
    for (auto _ : state)
        benchmark::DoNotOptimize(lm->GetText("TID_TEXT_1234", LocalizationManager::ReplaceIterationLimit));
}
BENCHMARK(BM_LookupWithInclude);

void BM_LookupWithValuesAndNumbers(benchmark::State& state)
{
    LocalizationManager* lm = LoadManager();
    const LocalizationManager::ReplaceValues values{{"island", "Lagoon"}};
    const std::vector<std::string> numbers{"17", "40"};
    for (auto _ : state) {
        // One iteration makes two lookups of the same text, so the reported time is for the pair:
        // first with a named value for {island}, then with a list of two numbers.
        benchmark::DoNotOptimize(lm->GetText("TID_SCORE", values, LocalizationManager::ReplaceIterationLimit));
        benchmark::DoNotOptimize(lm->GetText("TID_SCORE", numbers));
    }
}
BENCHMARK(BM_LookupWithValuesAndNumbers);

} // namespace

BENCHMARK_MAIN();

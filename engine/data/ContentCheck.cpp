/*
 * Test-builds the template and scene files below a folder and gathers what goes wrong for each.
 * Run lists the paths, puts an ErrorTap in front of the current log handler, then loads and builds
 * the files one after another. Errors arrive two ways, as exceptions from the loader and as log
 * lines while building, and both end in the tap's list, which is emptied before each file. The old
 * log handler is put back after the last file.
 */
#include "engine/data/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLoader.h"
#include "engine/log/Debug.h"

namespace Engine::Data {

namespace fs = std::filesystem;

namespace {

// Passes every line on and keeps the errors.
class ErrorTap : public ILogHandler
{
public:
    explicit ErrorTap(std::shared_ptr<ILogHandler> next) : next_(std::move(next)) {}
    void LogFormat(LogType type, const std::string& message) override
    {
        // Warnings and plain messages pass through without making the file a problem.
        if (type == LogType::Error || type == LogType::Exception || type == LogType::Assert)
            errors.push_back(message);
        // There may have been no handler before the tap, in which case the line is just recorded.
        if (next_)
            next_->LogFormat(type, message);
    }
    void LogException(const std::string& what) override
    {
        errors.push_back(what);
        if (next_)
            next_->LogException(what);
    }
    std::vector<std::string> errors;

private:
    std::shared_ptr<ILogHandler> next_;
};

// Puts the errors of one file on one line: "a" and "b" give "a; b".
std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += (out.empty() ? "" : "; ") + l;
    return out;
}

} // namespace

std::string ContentCheck::Report::Text() const
{
    std::string out;
    for (const Problem& p : problems)
        out += p.file + ": " + p.error + "\n";
    return out;
}

ContentCheck::Report ContentCheck::Run(const std::string& folder)
{
    Report report;
    // Paths are made relative to the resource root rather than to the folder, since the loader
    // takes resource paths.
    fs::path base = fs::path(Resources::root()) / folder;
    std::vector<std::string> paths;
    std::error_code ec;
    // The error-code form does not throw: a folder that cannot be opened gives no paths, and so a
    // report without problems.
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json")
            paths.push_back(Resources::StripExtension(fs::relative(it->path(), Resources::root()).generic_string()));
    // Directory order is unspecified, so sorting gives the report the same order on each run.
    std::sort(paths.begin(), paths.end());

    Logger& logger = Debug::logger();
    auto previous = logger.logHandler();
    auto tap = std::make_shared<ErrorTap>(previous);
    logger.SetLogHandler(tap);
    const std::string scenes = "Scenes/";
    for (const std::string& path : paths) {
        bool isTemplate = ContentLoader::IsTemplateFile(path);
        // A scene must say so in its text and also lie under "Scenes/", because scenes are looked
        // up by the name that follows that prefix.
        bool isScene = !isTemplate && path.rfind(scenes, 0) == 0 && ContentLoader::HasScene(path.substr(scenes.size()));
        if (!isTemplate && !isScene)
            continue; // other data (atlases, materials, settings)
        tap->errors.clear();
        std::string file = path + ".json";
        try {
            if (isTemplate) {
                ++report.templates;
                auto t = ContentLoader::LoadTemplate(path);
                SceneObject* copy = t ? Instantiate(*t) : nullptr;
                if (copy)
                    Object::DestroyImmediate(copy);
                else if (tap->errors.empty())
                    tap->errors.push_back("the template could not be built");
            } else {
                ++report.scenes;
                std::string name = path.substr(scenes.size());
                ContentLoader::LoadScene(name); // raises the file's error
                // An additive load leaves the scenes already open in place, and the checked one is
                // taken out again by its own name.
                if (Scene* s = SceneManager::LoadScene(name, LoadSceneMode::Additive))
                    SceneManager::UnloadScene(s->name());
                else if (tap->errors.empty())
                    tap->errors.push_back("the scene could not be built");
            }
        } catch (const ContentError& e) {
            // The file's own error has the place and reason, so it replaces whatever was logged
            // before it; other exceptions are added to the log lines instead.
            tap->errors.assign(1, e.what());
        } catch (const std::exception& e) {
            tap->errors.push_back(e.what());
        }
        if (!tap->errors.empty())
            report.problems.push_back(Problem{file, Joined(tap->errors)});
    }
    logger.SetLogHandler(previous);
    return report;
}

} // namespace Engine::Data

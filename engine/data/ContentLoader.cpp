/*
 * Finds template and scene files by resource path, has them compiled into plans and keeps the
 * results for later calls. A cheap look at the text decides whether a file is of the wanted kind
 * before it is parsed. Templates nest: compiling one may call LoadTemplate again for another, so
 * the files in progress are kept on a stack that exposes cycles. The cache is emptied by
 * ClearCache, which is also hooked to the world reset.
 */
#include "engine/data/ContentLoader.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentPlan.h"
#include "engine/data/ContentReader.h"

namespace Engine::Data {

namespace {

struct Cache
{
    // Keys are resource paths without an extension, so a template asked for with and without
    // ".json" shares one entry.
    std::map<std::string, std::shared_ptr<Template>> templates;
    std::map<std::string, std::shared_ptr<const Plan>> scenes;
    // Templates being read, innermost last: a template that uses itself is a fault.
    std::vector<std::string> reading;
    bool hooked = false;
};
Cache& C()
{
    static Cache c;
    if (!c.hooked) {
        c.hooked = true;
        Application::worldReset().Add([] { ContentLoader::ClearCache(); });
    }
    return c;
}

// A cheap look before parsing the whole text: "kind": "<kind>" near its top.
bool HasKind(const std::string& text, const char* kind)
{
    // The first "kind" in the text decides, so that key belongs ahead of any other use of the word
    // in quotes.
    auto at = text.find("\"kind\"");
    if (at == std::string::npos)
        return false;
    auto colon = text.find(':', at);
    if (colon == std::string::npos)
        return false;
    auto value = text.find_first_not_of(" \t\r\n", colon + 1);
    // The quoted kind, compared piece by piece.
    const std::string_view name(kind);
    // The length test comes first so that the later reads stay inside the text. For "scene" seven
    // characters must remain: a quote, five letters and the closing quote at value + 6.
    return value != std::string::npos && text.size() - value >= name.size() + 2 && text[value] == '"' &&
           text.compare(value + 1, name.size(), name) == 0 && text[value + 1 + name.size()] == '"';
}

bool LooksLike(const std::string& path, const char* kind)
{
    auto text = Resources::LoadText(path);
    return text && HasKind(*text, kind);
}

} // namespace

std::shared_ptr<Template> ContentLoader::LoadTemplate(const std::string& path)
{
    std::string bare = Resources::StripExtension(path);
    Cache& c = C();
    if (auto it = c.templates.find(bare); it != c.templates.end())
        return it->second;
    auto text = Resources::LoadText(bare);
    // A missing file or one of another kind is not cached, so the next call looks again.
    if (!text || !HasKind(*text, "template"))
        return nullptr;
    // If A uses B and B uses A, the stack holds A and B when A is asked for again. A is not in the
    // cache until it is finished, so without this test the reading would not end.
    if (std::find(c.reading.begin(), c.reading.end(), bare) != c.reading.end())
        throw ContentError(FileName(bare), 0, "", "", "", "the template contains itself");
    c.reading.push_back(bare);
    std::shared_ptr<Template> t;
    try {
        t = TemplateFromText(*text, bare);
    } catch (...) {
        // The entry must go on failure too, or a later attempt would be reported as a template
        // containing itself.
        c.reading.pop_back();
        throw;
    }
    c.reading.pop_back();
    c.templates[bare] = t;
    return t;
}

bool ContentLoader::IsTemplateFile(const std::string& path)
{
    return LooksLike(Resources::StripExtension(path), "template");
}

bool ContentLoader::HasScene(const std::string& sceneName)
{
    return LooksLike(ScenePath(sceneName), "scene");
}

std::function<void(Scene&)> ContentLoader::LoadScene(const std::string& sceneName)
{
    std::string path = ScenePath(sceneName);
    Cache& c = C();
    std::shared_ptr<const Plan> plan;
    if (auto it = c.scenes.find(path); it != c.scenes.end()) {
        plan = it->second;
    } else {
        auto text = Resources::LoadText(path);
        if (!text || !HasKind(*text, "scene"))
            return {};
        plan = SceneFromText(*text, path);
        c.scenes[path] = plan;
    }
    // The builder shares ownership of the plan, so it still works after the cache is cleared.
    return [plan](Scene&) { plan->Build(nullptr); };
}

std::shared_ptr<Template> ContentLoader::TemplateFromText(const std::string& text, const std::string& path)
{
    auto plan = std::make_shared<Plan>(CompileText(text, path, false));
    // With a path set, Build remembers each copy's root as an instance of this file.
    plan->path = path;
    // The name is copied out before the plan is moved into the template.
    std::string name = plan->objects.empty() ? BaseName(path) : plan->objects[0].name;
    return std::make_shared<Template>(name, path, std::move(plan));
}

std::shared_ptr<const Plan> ContentLoader::SceneFromText(const std::string& text, const std::string& path)
{
    return std::make_shared<Plan>(CompileText(text, path, true));
}

// The stack of files being read is left alone, since calls still in progress remove their own
// entries.
void ContentLoader::ClearCache()
{
    C().templates.clear();
    C().scenes.clear();
}

} // namespace Engine::Data

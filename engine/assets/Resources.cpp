#include "engine/assets/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

namespace Engine {

namespace fs = std::filesystem;

namespace {
struct Store
{
    std::string root = "assets";
    std::map<std::string, std::string> overlay;
    std::map<std::string, std::shared_ptr<Template>> templates;
    std::unordered_map<std::type_index, Resources::Loader> loaders;
};
Store& S()
{
    static Store s;
    return s;
}
const std::vector<std::string>& TextExtensions()
{
    static const std::vector<std::string> ext{".txt", ".xml", ".json", ".csv", ".bytes", ".properties"};
    return ext;
}
// A resource path names a file below the root: no absolute path, no step up.
bool InsideRoot(const std::string& path)
{
    return path.find("..") == std::string::npos && (path.empty() || (path.front() != '/' && path.front() != '\\'));
}
std::string Folder(const std::string& folder)
{
    std::string f = folder;
    while (!f.empty() && f.back() == '/')
        f.pop_back();
    return f;
}
// The folder part of a resource path ("" for a path at the root).
std::string ParentFolder(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}
// The registered template paths directly in a folder, in path order.
std::vector<std::string> TemplatePathsIn(const std::string& folder)
{
    std::vector<std::string> out;
    std::string f = Folder(folder);
    for (auto& [p, t] : S().templates)
        if (ParentFolder(p) == f)
            out.push_back(p);
    return out;
}
} // namespace

void Resources::SetRoot(const std::string& folder)
{
    S().root = folder;
}
const std::string& Resources::root()
{
    return S().root;
}

std::string Resources::StripExtension(const std::string& path)
{
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 >= path.size())
        return path;
    return path.substr(0, dot);
}

std::optional<std::string> Resources::FindFile(const std::string& path, const std::vector<std::string>& extensions)
{
    if (!InsideRoot(path))
        return std::nullopt;
    const std::string& bare = path;
    for (auto& ext : extensions) {
        fs::path p = fs::path(S().root) / (bare + ext);
        std::error_code ec;
        if (fs::is_regular_file(p, ec))
            return p.string();
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path)
{
    std::string bare = StripExtension(path);
    auto it = S().overlay.find(bare);
    if (it != S().overlay.end())
        return it->second;
    auto file = FindFile(bare, TextExtensions());
    if (!file)
        return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

std::vector<std::string> Resources::List(const std::string& folder)
{
    std::set<std::string> out;
    std::string f = Folder(folder);
    fs::path dir = fs::path(S().root) / f;
    std::error_code ec;
    if (InsideRoot(f) && fs::is_directory(dir, ec)) {
        for (auto& entry : fs::directory_iterator(dir, ec))
            if (entry.is_regular_file())
                out.insert((f.empty() ? "" : f + "/") + entry.path().stem().string());
    }
    for (auto& [p, text] : S().overlay)
        if (ParentFolder(p) == f)
            out.insert(p);
    return {out.begin(), out.end()};
}

void Resources::SetOverlayText(const std::string& path, const std::string& text)
{
    S().overlay[StripExtension(path)] = text;
}
void Resources::RemoveOverlayText(const std::string& path)
{
    S().overlay.erase(StripExtension(path));
}
void Resources::ClearOverlay()
{
    S().overlay.clear();
}

void Resources::RegisterTemplate(const std::string& path, Template::Builder builder)
{
    auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    S().templates[path] = std::make_shared<Template>(name, std::move(builder));
}

std::shared_ptr<Template> Resources::LoadTemplate(const std::string& path)
{
    auto it = S().templates.find(path);
    if (it == S().templates.end())
        it = S().templates.find(StripExtension(path));
    return it == S().templates.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Template>> Resources::LoadAllTemplates(const std::string& folder)
{
    std::vector<std::shared_ptr<Template>> out;
    for (auto& p : TemplatePathsIn(folder))
        out.push_back(S().templates.at(p));
    return out;
}

void Resources::ClearTemplates()
{
    S().templates.clear();
}

bool Resources::FolderExists(const std::string& folder)
{
    std::string f = Folder(folder);
    std::error_code ec;
    if (InsideRoot(f) && fs::is_directory(fs::path(S().root) / f, ec))
        return true;
    std::string prefix = f + "/";
    for (auto& [p, t] : S().overlay)
        if (p.rfind(prefix, 0) == 0)
            return true;
    for (auto& [p, t] : S().templates)
        if (p.rfind(prefix, 0) == 0)
            return true;
    return false;
}

void Resources::RegisterLoader(std::type_index type, Loader loader)
{
    S().loaders[type] = std::move(loader);
}

std::shared_ptr<void> Resources::LoadTyped(std::type_index type, const std::string& path)
{
    if (type == std::type_index(typeid(TextAsset))) {
        auto text = LoadText(path);
        if (!text)
            return nullptr;
        auto slash = path.find_last_of('/');
        return std::make_shared<TextAsset>(slash == std::string::npos ? path : path.substr(slash + 1), *text);
    }
    if (type == std::type_index(typeid(Template))) {
        auto it = S().templates.find(path);
        return it == S().templates.end() ? nullptr : it->second;
    }
    auto it = S().loaders.find(type);
    if (it == S().loaders.end())
        return nullptr;
    return it->second(path);
}

std::vector<std::string> Resources::ListAll(std::type_index type, const std::string& folder)
{
    if (type == std::type_index(typeid(Template)))
        return TemplatePathsIn(folder);
    return List(folder);
}

} // namespace Engine

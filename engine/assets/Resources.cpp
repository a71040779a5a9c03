/*
 * Turns extensionless resource paths into text, object templates and typed assets. Text comes from
 * the overlay or else from a file below the root; a template comes from a registered builder or
 * else from the content loader; other types go to the loader registered for them. One process-wide
 * Store, reached through S() and used without a lock, holds the root, the overlay, the templates,
 * the loaders and a record of the paths assets came from. A type's loader must be registered
 * before its first typed load, or that load gives null.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/data/ContentError.h"
#include "engine/data/ContentLoader.h"
#include "engine/log/Debug.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {
struct Store
{
    std::string root = "assets";
    // Keys have no extension: the setters strip it before storing, and LoadText strips it before
    // looking.
    std::map<std::string, std::string> overlay;
    // Keyed by the path exactly as it was registered; nothing is stripped.
    std::map<std::string, std::shared_ptr<Template>> templates;
    std::unordered_map<std::type_index, Resources::Loader> loaders;
    // Assets by address, with the path they were loaded from.
    std::unordered_map<const void*, std::pair<std::weak_ptr<void>, std::string>> loadedFrom;
};
Store& S()
{
    // Built on the first call, so code that registers loaders or templates during static
    // initialisation finds it ready.
    static Store s;
    return s;
}
const std::vector<std::string>& TextExtensions()
{
    // The order decides between files that share a path: with a.txt and a.json present, "a" reads
    // a.txt.
    static const std::vector<std::string> ext{".txt", ".xml", ".json", ".csv", ".bytes", ".properties"};
    return ext;
}
// A resource path names a file below the root: no absolute path, no step up.
bool InsideRoot(const std::string& path)
{
    // Two dots in a row are refused anywhere, so a name like "a..b" fails too. The empty path
    // passes, as it stands for the root folder itself.
    return path.find("..") == std::string::npos && (path.empty() || (path.front() != '/' && path.front() != '\\'));
}
std::string Folder(const std::string& folder)
{
    std::string f = folder;
    // "ui//" becomes "ui" and "/" becomes "", the form ParentFolder returns, so the two can be
    // compared directly.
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
// The template paths directly in a folder, registered or data files, in path order.
std::vector<std::string> TemplatePathsIn(const std::string& folder)
{
    // The set lists a path once even when it has both a builder and a data file; LoadTemplate then
    // prefers the builder.
    std::set<std::string> out;
    std::string f = Folder(folder);
    for (auto& [p, t] : S().templates)
        if (ParentFolder(p) == f)
            out.insert(p);
    for (auto& p : Resources::List(f))
        if (Data::ContentLoader::IsTemplateFile(p))
            out.insert(p);
    return {out.begin(), out.end()};
}
// A data template, or none with the fault logged.
std::shared_ptr<Template> DataTemplate(const std::string& path)
{
    // Only ContentError becomes a null result; other exceptions pass on to the caller.
    try {
        return Data::ContentLoader::LoadTemplate(path);
    } catch (const Data::ContentError& e) {
        Debug::LogError(e.what());
        return nullptr;
    }
}
} // namespace

void Resources::SetRoot(const std::string& folder)
{
    // Takes effect from the next lookup, because the root is joined to the path on each call.
    S().root = folder;
}
const std::string& Resources::root()
{
    return S().root;
}

std::string Resources::StripExtension(const std::string& path)
{
    // Only the last dot counts, so "map.tar.gz" gives "map.tar". In "v1.2/map" the dot is at 2 and
    // the slash at 4, so nothing is cut.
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
    // The first extension with a regular file wins, so callers pass them in order of preference.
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
    std::string text;
    std::error_code ec;
    const auto size = fs::file_size(*file, ec);
    // The text is read in one block of the known size. A short read sets the fail state, which
    // skips the append below, and gcount cuts off the unfilled rest. After a full read the stream
    // is still good, so the append picks up what follows. With an unknown or zero size the append
    // reads everything.
    if (!ec && size > 0) {
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), static_cast<std::streamsize>(size));
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    // Whatever the size did not count (a file that grew meanwhile).
    if (in)
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return text;
}

std::vector<std::string> Resources::List(const std::string& folder)
{
    // Files that differ only in extension, such as a.png and a.json, collapse into the single path
    // "a".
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
    // The content loader's cache is dropped with every overlay change, since what it holds may
    // stem from text that no longer applies.
    S().overlay[StripExtension(path)] = text;
    Data::ContentLoader::ClearCache();
}
void Resources::RemoveOverlayText(const std::string& path)
{
    S().overlay.erase(StripExtension(path));
    Data::ContentLoader::ClearCache();
}
void Resources::ClearOverlay()
{
    S().overlay.clear();
    Data::ContentLoader::ClearCache();
}

void Resources::RegisterTemplate(const std::string& path, Template::Builder builder)
{
    // The template is named after the last path segment: "ui/Button" gives "Button". Registering a
    // path again replaces the entry, while holders of the earlier template keep theirs.
    auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    S().templates[path] = std::make_shared<Template>(name, std::move(builder));
}

std::shared_ptr<Template> Resources::LoadTemplate(const std::string& path)
{
    // The path is tried as given first, so a template registered under a name with a dot is found
    // before its last part is taken for an extension.
    auto it = S().templates.find(path);
    if (it == S().templates.end())
        it = S().templates.find(StripExtension(path));
    if (it != S().templates.end())
        return it->second;
    // A path that leaves the root never reaches the content loader.
    return InsideRoot(path) ? DataTemplate(StripExtension(path)) : nullptr;
}

std::shared_ptr<Template> Resources::RegisteredTemplate(const std::string& path)
{
    auto it = S().templates.find(StripExtension(path));
    return it == S().templates.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Template>> Resources::LoadAllTemplates(const std::string& folder)
{
    std::vector<std::shared_ptr<Template>> out;
    // Templates that fail to load are left out, so the result can be shorter than the list of
    // paths.
    for (auto& p : TemplatePathsIn(folder))
        if (auto t = LoadTemplate(p))
            out.push_back(t);
    return out;
}

void Resources::ClearTemplates()
{
    S().templates.clear();
    Data::ContentLoader::ClearCache();
}

bool Resources::FolderExists(const std::string& folder)
{
    std::string f = Folder(folder);
    std::error_code ec;
    if (InsideRoot(f) && fs::is_directory(fs::path(S().root) / f, ec))
        return true;
    // The slash keeps "ui" from matching "uiold/x". Deeper entries count as well: "ui/menu/Main"
    // makes "ui" exist.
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

bool Resources::HasLoader(std::type_index type)
{
    // LoadTyped handles these two types itself, before it looks at the registered loaders.
    return type == std::type_index(typeid(Template)) || type == std::type_index(typeid(TextAsset)) ||
           S().loaders.count(type) > 0;
}

std::optional<std::string> Resources::PathOf(const void* asset)
{
    // An expired entry must not answer: its address may since have been given to a different
    // object.
    auto it = S().loadedFrom.find(asset);
    if (it == S().loadedFrom.end() || it->second.first.expired())
        return std::nullopt;
    return it->second.second;
}

std::shared_ptr<void> Resources::LoadTyped(std::type_index type, const std::string& path)
{
    // Each text load makes a new asset and returns before the record below, so PathOf finds no
    // path for it.
    if (type == std::type_index(typeid(TextAsset))) {
        auto text = LoadText(path);
        if (!text)
            return nullptr;
        auto slash = path.find_last_of('/');
        return std::make_shared<TextAsset>(slash == std::string::npos ? path : path.substr(slash + 1), *text);
    }
    std::shared_ptr<void> asset;
    if (type == std::type_index(typeid(Template))) {
        asset = LoadTemplate(path);
    } else {
        auto it = S().loaders.find(type);
        if (it == S().loaders.end())
            return nullptr;
        asset = it->second(path);
    }
    if (asset) {
        auto& from = S().loadedFrom;
        // Entries of released assets are swept only once the map exceeds 256, which keeps most
        // loads cheap. Live entries stay, so the map can remain larger than that.
        if (from.size() > 256)
            for (auto f = from.begin(); f != from.end();)
                f = f->second.first.expired() ? from.erase(f) : std::next(f);
        // The record is a weak pointer and does not keep the asset alive. An object loaded again
        // under a second path reports the later one.
        from[asset.get()] = {asset, path};
    }
    return asset;
}

std::vector<std::string> Resources::ListAll(std::type_index type, const std::string& folder)
{
    if (type == std::type_index(typeid(Template)))
        return TemplatePathsIn(folder);
    // Every path in the folder is listed, whatever its file type; LoadAllErased drops those for
    // which the loader gives null.
    return List(folder);
}

} // namespace Engine

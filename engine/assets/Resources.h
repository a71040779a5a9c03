#pragma once
// Packaged resources under the resource root (assets/), addressed by path without extension.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Template.h"

namespace Engine {

class TextAsset
{
public:
    TextAsset(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}
    const std::string& name() const { return name_; }
    const std::string& text() const { return text_; }

private:
    std::string name_;
    std::string text_;
};

class Resources
{
public:
    using Loader = std::function<std::shared_ptr<void>(const std::string& resourcePath)>;

    static void SetRoot(const std::string& folder);
    static const std::string& root();
    // "a/b.png" -> "a/b"; a dot with nothing after it, or in a folder name, stays.
    static std::string StripExtension(const std::string& path);

    // The text of a text resource (.txt, .xml, .json, .csv, .bytes), overlay first.
    static std::optional<std::string> LoadText(const std::string& path);
    // The file on disk for an extensionless resource path with one of the extensions (".png"), if any.
    static std::optional<std::string> FindFile(const std::string& path, const std::vector<std::string>& extensions);
    // Resource paths (without extension) of the files directly in a folder, sorted.
    static std::vector<std::string> List(const std::string& folder);

    // Test overlay: text resources that hide the files.
    static void SetOverlayText(const std::string& path, const std::string& text);
    static void RemoveOverlayText(const std::string& path);
    static void ClearOverlay();

    // Object templates: builders registered by path, else the template data file at the path
    // (engine/data; a faulty file is logged as an error and loads as none).
    static void RegisterTemplate(const std::string& path, Template::Builder builder);
    static std::shared_ptr<Template> LoadTemplate(const std::string& path);
    // Only a builder registered in code at the path; none otherwise.
    static std::shared_ptr<Template> RegisteredTemplate(const std::string& path);
    static std::vector<std::shared_ptr<Template>> LoadAllTemplates(const std::string& folder);
    static void ClearTemplates();

    // Typed loading: a loader per asset type (text and templates are built in).
    static void RegisterLoader(std::type_index type, Loader loader);
    static bool HasLoader(std::type_index type);
    // The resource path an asset was loaded from by a typed load, while it is held; none otherwise.
    static std::optional<std::string> PathOf(const void* asset);
    template <typename T> static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string&)> loader)
    {
        RegisterLoader(std::type_index(typeid(T)),
                       [loader](const std::string& p) -> std::shared_ptr<void> { return loader(p); });
    }
    template <typename T> static std::shared_ptr<T> Load(const std::string& path)
    {
        return std::static_pointer_cast<T>(LoadTyped(std::type_index(typeid(T)), StripExtension(path)));
    }
    template <typename T> static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder)
    {
        std::vector<std::shared_ptr<T>> out;
        for (auto& a : LoadAllErased(std::type_index(typeid(T)), folder))
            out.push_back(std::static_pointer_cast<T>(a));
        return out;
    }
    // The same by run-time type.
    static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path)
    {
        return LoadTyped(type, StripExtension(path));
    }
    static std::vector<std::shared_ptr<void>> LoadAllErased(std::type_index type, const std::string& folder)
    {
        std::vector<std::shared_ptr<void>> out;
        for (auto& p : ListAll(type, StripExtension(folder)))
            if (auto a = LoadTyped(type, p))
                out.push_back(a);
        return out;
    }
    // True when the folder exists as a resource folder (files, overlay entries or templates).
    static bool FolderExists(const std::string& folder);
    static void UnloadUnusedAssets() {}

private:
    static std::shared_ptr<void> LoadTyped(std::type_index type, const std::string& path);
    static std::vector<std::string> ListAll(std::type_index type, const std::string& folder);
};

} // namespace Engine

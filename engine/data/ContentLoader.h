#pragma once
// Templates and scenes as data files (JSON) under the resource root, read through the type registry.
// A template is the file at its resource path ("UI/Popups/MessagePopup" is assets/UI/Popups/MessagePopup.json);
// a scene named N is the file "Scenes/N". The format is described in assets/README.md.
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Scene;
class Template;
} // namespace Engine

namespace Engine::Data {

struct Plan;

class ContentLoader
{
public:
    // The data template at the resource path, read once and kept until the resources change; null when
    // there is no template file there. A fault in the file (or a template it uses) raises ContentError.
    static std::shared_ptr<Template> LoadTemplate(const std::string& path);
    // Whether the resource at the path is a template file (does not check its contents further).
    static bool IsTemplateFile(const std::string& path);

    // The resource path of a scene's file.
    static std::string ScenePath(const std::string& sceneName) { return "Scenes/" + sceneName; }
    static bool HasScene(const std::string& sceneName);
    // The builder of the scene file, read once and kept; empty when there is no file. ContentError on a fault.
    static std::function<void(Scene&)> LoadScene(const std::string& sceneName);

    // A template or scene read from text (tools and tests); the file name appears in messages and the
    // path is the template's resource path. ContentError on a fault.
    static std::shared_ptr<Template> TemplateFromText(const std::string& text, const std::string& path);
    static std::shared_ptr<const Plan> SceneFromText(const std::string& text, const std::string& path);

    // Forgets every file read (the resources changed).
    static void ClearCache();
};

} // namespace Engine::Data

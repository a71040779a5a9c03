#pragma once
// Writes live objects back as a template or scene file in the format ContentLoader reads, so that
// tools can write content: reading the text back gives the same objects and member values.
#include <string>

namespace Engine {
class Scene;
class SceneObject;
} // namespace Engine

namespace Engine::Data {

class ContentWriter
{
public:
    // The template file of an object and everything below it; a root named "X(Clone)" is written as "X".
    // Members equal to a new component's are left out; references become paths in the file (ids where a
    // path would be ambiguous); assets become the resource paths they were loaded from. A reference to
    // an object outside the tree, or an asset not loaded by path, raises ContentError naming the object
    // and member (file is the name given for messages).
    static std::string WriteTemplate(const SceneObject& root, const std::string& file = "");
    // The scene file of a loaded scene's root objects.
    static std::string WriteScene(const Scene& scene, const std::string& file = "");
};

} // namespace Engine::Data

#pragma once
// Shaders by name, with the properties (and their defaults) that their materials carry.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace Engine {

class Shader : public Object
{
public:
    explicit Shader(const std::string& name);

    // The shader of that name, or none. Built in: "Standard", "Unlit/Color", "Unlit/Texture",
    // "Sprites/Default", "UI/Default", "Unlit/Gradient" ("_Color" at the bottom, "_Color2" at the top),
    // "Skybox/Gradient".
    static std::shared_ptr<Shader> Find(const std::string& name);
    static void Register(std::shared_ptr<Shader> shader);

    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
    std::map<std::string, bool> textures; // names of the texture slots
};

} // namespace Engine

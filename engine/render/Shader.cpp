/*
 * Keeps one process-wide table of shaders by name, filled with the built-in entries when it is
 * first used. Lookup and registration both go through that table, so a registered shader takes the
 * place of an earlier one with the same name, while whoever still holds the earlier one keeps it
 * alive.
 */
#include "engine/render/Shader.h"

#include <unordered_map>

namespace Engine {

namespace {
std::unordered_map<std::string, std::shared_ptr<Shader>>& Shaders()
{
    // The map is allocated once and never freed, so it can still be used while other static
    // objects are being destroyed.
    static auto* shaders = [] {
        auto* s = new std::unordered_map<std::string, std::shared_ptr<Shader>>();
        auto add = [s](const std::string& name, bool color, bool color2, bool mainTex) {
            auto sh = std::make_shared<Shader>(name);
            if (color)
                sh->colors["_Color"] = Color::white();
            if (color2)
                sh->colors["_Color2"] = Color::white();
            if (mainTex)
                sh->textures["_MainTex"] = true;
            (*s)[name] = sh;
        };
        add("Standard", true, false, true);
        add("Unlit/Color", true, false, false);
        add("Unlit/Texture", false, false, true);
        add("Sprites/Default", true, false, true);
        add("UI/Default", true, false, true);
        add("Unlit/Gradient", true, true, true);
        add("Skybox/Gradient", true, true, false);
        (*s)["Standard"]->floats["_Glossiness"] = 0.5f;
        (*s)["Standard"]->floats["_Metallic"] = 0.0f;
        (*s)["Skybox/Gradient"]->colors["_Color"] = Color(0.75f, 0.85f, 0.95f, 1.0f);
        (*s)["Skybox/Gradient"]->colors["_Color2"] = Color(0.25f, 0.45f, 0.8f, 1.0f);
        return s;
    }();
    return *shaders;
}
} // namespace

Shader::Shader(const std::string& name)
{
    SetName(name);
}

std::shared_ptr<Shader> Shader::Find(const std::string& name)
{
    auto& s = Shaders();
    auto it = s.find(name);
    return it == s.end() ? nullptr : it->second;
}

void Shader::Register(std::shared_ptr<Shader> shader)
{
    // Null is ignored. The move is only a cast at this point, so the name is still readable as the
    // key; the pointer is emptied inside the assignment.
    if (shader)
        Shaders()[shader->name()] = std::move(shader);
}

} // namespace Engine

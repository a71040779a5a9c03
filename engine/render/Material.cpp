/*
 * Keeps a shader's colours, floats and textures by name and reads them from JSON. The setters
 * store a value and then take a new stamp from one counter shared by all materials, so equal
 * stamps mean the same material in the same state. Parse first makes a material with the shader's
 * defaults, then lays the values of the text over them through those same setters.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/data/DataConventions.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace Engine {

namespace {
// Raised before it is handed out, so the first stamp is 1 and 0 is left to a material that has had
// no change.
std::uint64_t lastMaterialVersion = 0;
} // namespace

void Material::Changed()
{
    version_ = ++lastMaterialVersion;
}

// A null shader becomes "Standard". If that is not found either, SetShader returns early and the
// material stays without shader and values, at version 0.
Material::Material(std::shared_ptr<Shader> shader)
{
    SetShader(shader ? std::move(shader) : Shader::Find("Standard"));
}

// Textures are shared with the source, not duplicated. The version is left out of the list on
// purpose of identity: Changed gives the copy its own stamp.
Material::Material(const Material& source)
    : Object(), shader_(source.shader_), colors_(source.colors_), floats_(source.floats_), textures_(source.textures_),
      renderQueue_(source.renderQueue_)
{
    Changed();
    SetName(source.name());
}

void Material::SetShader(std::shared_ptr<Shader> shader)
{
    if (!shader)
        return;
    shader_ = std::move(shader);
    // try_emplace adds only names that are not there yet: a red "_Color" stays red even if the new
    // shader's default is white. Values the new shader does not know stay in the maps as well, so
    // they are back when the old shader is set again.
    for (auto& [k, v] : shader_->colors)
        colors_.try_emplace(k, v);
    for (auto& [k, v] : shader_->floats)
        floats_.try_emplace(k, v);
    // Only the name is taken over. The null entry makes HasProperty true while GetTexture still
    // gives null.
    for (auto& [k, v] : shader_->textures)
        textures_.try_emplace(k, nullptr);
    Changed();
}

bool Material::HasProperty(const std::string& name) const
{
    return colors_.count(name) || floats_.count(name) || textures_.count(name);
}

Color Material::GetColor(const std::string& name) const
{
    auto it = colors_.find(name);
    // An unknown name looks the same as a stored clear colour; HasProperty tells them apart.
    return it == colors_.end() ? Color::clear() : it->second;
}

void Material::SetColor(const std::string& name, const Color& color)
{
    // Names unknown to the shader are accepted and added. The stamp changes even when the value is
    // the same as before.
    colors_[name] = color;
    Changed();
}

float Material::GetFloat(const std::string& name) const
{
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& name, float value)
{
    floats_[name] = value;
    Changed();
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const
{
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture)
{
    textures_[name] = std::move(texture);
    Changed();
}

namespace {
Color ReadColor(const nlohmann::json& j, const std::string& key)
{
    if (auto c = Data::DataConventions::ReadColor(j))
        return *c;
    throw std::runtime_error("colour \"" + key + "\" must be a list of 3 or 4 numbers or \"#rrggbb[aa]\"" +
                             Data::DataConventions::LineNote(j));
}
// Calls each(key, value) for the entries of the object under key, when there is one.
template <typename Each> void ForEachEntry(const nlohmann::json& doc, const char* key, Each each)
{
    // A missing section is allowed and leaves the defaults; one of the wrong type is an error.
    if (!doc.contains(key))
        return;
    if (!doc[key].is_object())
        throw std::runtime_error(std::string("\"") + key + "\" must be an object");
    for (auto& [k, v] : doc[key].items())
        if (k.empty() || k[0] != '@') // line marks
            each(k, v);
}
} // namespace

std::shared_ptr<Material> Material::Parse(const std::string& name, const std::string& text)
{
    nlohmann::json doc;
    try {
        doc = Data::DataConventions::Parse(text, name + ".json");
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("material " + std::string(e.what()));
    }
    if (!doc.is_object())
        throw std::runtime_error("material " + name + " is not a JSON object");
    std::shared_ptr<Shader> shader = Shader::Find("Standard");
    if (doc.contains("shader")) {
        if (!doc["shader"].is_string())
            throw std::runtime_error("material " + name + ": \"shader\" must be a text");
        shader = Shader::Find(doc["shader"].get<std::string>());
        // Checked before the constructor, which would quietly put "Standard" in place of a null
        // shader and hide a misspelt name.
        if (!shader)
            throw std::runtime_error("material " + name + ": unknown shader \"" + doc["shader"].get<std::string>() +
                                     "\"");
    }
    auto m = std::make_shared<Material>(shader);
    m->SetName(name);
    // The readers below know only the key at fault; the catch puts the material in front, as in:
    // material wall: float "_Gloss" must be a number.
    try {
        Data::DataConventions::CheckKind(doc, "material");
        ForEachEntry(doc, "colors",
                     [&m](const std::string& k, const nlohmann::json& v) { m->SetColor(k, ReadColor(v, k)); });
        ForEachEntry(doc, "floats", [&m](const std::string& k, const nlohmann::json& v) {
            if (!v.is_number())
                throw std::runtime_error("float \"" + k + "\" must be a number");
            m->SetFloat(k, v.get<float>());
        });
        ForEachEntry(doc, "textures", [&m](const std::string& k, const nlohmann::json& v) {
            auto path = Data::DataConventions::ReadAssetPath(v);
            if (!path)
                throw std::runtime_error("texture \"" + k + "\" must be a resource path or {\"asset\": path}");
            m->SetTexture(k, Resources::Load<Texture2D>(*path));
        });
        // Any value but a whole number is passed over without an error, and the queue stays at
        // 2000.
        if (doc.contains("renderQueue") && doc["renderQueue"].is_number_integer())
            m->SetRenderQueue(doc["renderQueue"].get<int>());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("material " + name + ": " + e.what());
    }
    return m;
}

} // namespace Engine

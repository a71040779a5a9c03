#pragma once
// A shader with named colour, number and texture values ("_Color", "_MainTex").
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace Engine {

class Shader;
class Texture;

class Material : public Object
{
public:
    explicit Material(std::shared_ptr<Shader> shader);
    // A private copy: same shader and values, its own identity.
    explicit Material(const Material& source);
    Material& operator=(const Material&) = delete;

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    // Keeps the values that the new shader also has, and takes its defaults for the rest.
    void SetShader(std::shared_ptr<Shader> shader);

    bool HasProperty(const std::string& name) const;
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const Color& color);
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);

    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& color) { SetColor("_Color", color); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue)
    {
        renderQueue_ = queue;
        Changed();
    }
    // A stamp that changes with every shader or value set, never the same for two materials.
    std::uint64_t version() const { return version_; }

    // A material from its text form (JSON with the data file conventions of engine/data/DataConventions.h,
    // "kind": "material": "shader", "colors", "floats", "textures" by resource path);
    // throws std::runtime_error naming what is wrong.
    static std::shared_ptr<Material> Parse(const std::string& name, const std::string& text);

private:
    void Changed();
    std::shared_ptr<Shader> shader_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    int renderQueue_ = 2000;
    std::uint64_t version_ = 0;
};

} // namespace Engine

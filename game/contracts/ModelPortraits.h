#pragma once
// A model's portrait rendered into a texture, as the win popups and the model previews show it. The views
// module installs the maker when its types are registered.
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Component;
class RenderTexture;
class Transform;
} // namespace Engine
namespace Game::GameData {
class BlueprintDefinition;
}

namespace Game::Views {

class IModelPortrait
{
public:
    virtual ~IModelPortrait() = default;
    virtual void ShowModel(std::shared_ptr<GameData::BlueprintDefinition> bpDef) = 0;
    virtual void Show() = 0;
    virtual void Remove() = 0;
    // Saves the thumbnail into the blueprint cache after the delay and the frame's end.
    virtual void SaveThumbAfter(float delay) = 0;
    // The model shown ("" before the first), and where the portrait stands.
    virtual const std::string& BlueprintName() const = 0;
    virtual Engine::Transform& transform() const = 0;
    virtual Engine::Component* AsComponent() = 0;
};

class ModelPortraits
{
public:
    using Maker = std::function<IModelPortrait*(std::shared_ptr<GameData::BlueprintDefinition> bpDef,
                                                std::shared_ptr<Engine::RenderTexture> target, int idx)>;

    // A portrait at the index's place; target may be none (a thumbnail only), and so may the blueprint (a
    // portrait that shows its first model later). None (logged) when it cannot be made.
    static IModelPortrait* Create(std::shared_ptr<GameData::BlueprintDefinition> bpDef,
                                  std::shared_ptr<Engine::RenderTexture> target, int idx);
    static void Install(Maker maker);
};

} // namespace Game::Views

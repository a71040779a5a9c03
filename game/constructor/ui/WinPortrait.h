#pragma once
// The win popups' portrait of the won model: drawn into the popup's texture, shown by its raw image, and
// its thumbnail saved into the blueprint cache at once.
#include <memory>

#include "engine/core/Object.h"

namespace Engine {
class Component;
class RenderTexture;
} // namespace Engine
namespace Engine::UI {
class RawImage;
}
namespace Game::GameData {
class BlueprintDefinition;
}
namespace Game::Views {
class IModelPortrait;
}

namespace Game::UI {

class WinPortrait
{
public:
    // The win popups' portraits stand at this index (the preview popups' at 1).
    static constexpr int PORTRAIT_INDEX = 0;
    static constexpr int TEXTURE_SIZE = 512;

    Engine::Ref<Engine::UI::RawImage> portrait;
    Engine::Ref<Engine::Component> preview;
    std::shared_ptr<Engine::RenderTexture> texture;

    // Takes the popup's raw image; makes the texture unless one was given.
    void Awake(Engine::Ref<Engine::UI::RawImage> image);
    // A portrait of the model in the raw image; a missing blueprint or template is logged and shows nothing.
    void Show(const std::shared_ptr<GameData::BlueprintDefinition>& bpDef);
    void Remove();
    Views::IModelPortrait* Preview() const;
};

} // namespace Game::UI

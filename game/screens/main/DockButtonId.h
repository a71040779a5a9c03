#pragma once
// A dock button's key in the main screen's button table: shown, its label takes the "on" colour and
// its off icon hides; hidden, the label takes the "off" colour and the off icon shows.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "presentation/ui/ButtonId.h"

namespace Engine {
class SceneObject;
} // namespace Engine
namespace Engine::UI {
class Text;
} // namespace Engine::UI

namespace Game::UI {

class DockButtonId : public Corvane::UI::ButtonId
{
public:
    std::string TypeName() const override { return "DockButtonId"; }

    Engine::Ref<Engine::UI::Text> coloreableText;
    Engine::Ref<Engine::SceneObject> iconOff;
    Engine::Color onTextColor = Engine::Color::white();
    Engine::Color offTextColor = Engine::Color::white();

    void Show() override;
    void Hide() override;
};

} // namespace Game::UI

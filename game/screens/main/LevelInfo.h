#pragma once
// The level badge's tooltip: a pointer entering the badge shows it (or hides it when shown), and
// leaving hides it two seconds later.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {
class SceneObject;
} // namespace Engine

namespace Game::UI {

class LevelInfo : public Engine::Behaviour,
                  public Engine::UI::IPointerEnterHandler,
                  public Engine::UI::IPointerExitHandler
{
public:
    static constexpr float HIDE_DELAY = 2.0f;

    std::string TypeName() const override { return "LevelInfo"; }

    Engine::Ref<Engine::SceneObject> idleInfo, overInfo, toolTip;
    bool showingInfo = false;

    void Awake() override;
    void Update() override;
    void OnPointerEnter(Engine::UI::PointerEventData& e) override;
    void OnPointerExit(Engine::UI::PointerEventData& e) override;

    bool HidePending() const { return hideIn >= 0; }

private:
    void Show(bool over);

    // Seconds until the tooltip hides, below 0 when no hiding waits.
    float hideIn = -1;
};

} // namespace Game::UI

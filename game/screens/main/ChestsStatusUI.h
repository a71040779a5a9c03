#pragma once
// The map tab's capsule widget: the capsule opening now, with a progress bar and a countdown, read once a
// second (reading it is what completes a capsule whose time is up).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class SceneObject;
} // namespace Engine
namespace Engine::UI {
class RichText;
class Slider;
} // namespace Engine::UI

namespace Game::UI {

class ChestsStatusUI : public Engine::Behaviour
{
public:
    static constexpr float REFRESH_TIME = 1.0f;
    std::string TypeName() const override { return "ChestsStatusUI"; }

    Engine::Ref<Engine::SceneObject> timerGO;
    Engine::Ref<Engine::UI::RichText> timerText;
    Engine::Ref<Engine::UI::Slider> progressBar;

    void OnEnable() override;
    void OnDisable() override;
    // One reading of the first opening capsule.
    void Refresh();

private:
    Engine::Routine RefreshRoutine();
    Engine::RoutineHandle refreshing;
};

} // namespace Game::UI

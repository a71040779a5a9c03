#pragma once
// The sliding language list of the settings popup: slides in from above and back out; requests made
// while it slides are dropped.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class SceneObject;
class Tween;
} // namespace Engine

namespace Game::UI {

class LangsSubMenu : public Engine::Behaviour
{
public:
    static constexpr float SLIDE_TIME = 0.5f;
    std::string TypeName() const override { return "LangsSubMenu"; }

    // The language entries, shown only while the list rests open.
    Engine::Ref<Engine::SceneObject> LangsList;
    glm::vec3 PosHidden{0.0f, 1168.0f, 0.0f};
    glm::vec3 PosVisible{0.0f, 199.0f, 0.0f};

    void Awake() override;
    void OnDestroy() override;

    void SetVisibility(bool visible, bool animate);
    void Show(bool animate);
    void Hide(bool animate);

    bool IsActive() const { return isActive; }
    bool IsPlayingTween() const { return isPlayingTween; }

private:
    void Slide(const glm::vec3& to, bool hiding);

    bool isActive = false;
    bool isPlayingTween = false;
    std::shared_ptr<Engine::Tween> playingTween;
};

} // namespace Game::UI

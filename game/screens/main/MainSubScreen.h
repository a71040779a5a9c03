#pragma once
// Panels of the main screen's map tab: stay in the hierarchy, inactive while closed.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class SceneObject;
class Transform;
class Tween;
} // namespace Engine
namespace Engine::UI {
class Button;
} // namespace Engine::UI

namespace Game::UI {

class MainSubScreen : public Engine::Behaviour
{
public:
    using Action = std::function<void()>;
    std::string TypeName() const override { return "MainSubScreen"; }

    Engine::Ref<Engine::UI::Button> closeButton;

    virtual std::string Name() const { return {}; }
    virtual void OnAwake() {}
    virtual void OnInit() { initialized = true; }
    virtual void onCloseButtonClick() { Close(nullptr); }
    virtual void Open(Action callback);
    virtual void Close(Action callback);
    virtual void Destroy() { initialized = false; }

    // Runs after the running close's own callback.
    void ChainCloseCallback(Action callback);
    bool IsActive() const { return isActive; }
    bool IsClosing() const { return isClosing; }
    bool Initialized() const { return initialized; }
    // The interface sound "AudioClips/Fx/" + name, once at volume 1.
    static void PlaySoundFx(const std::string& audioClip);

    void Awake() override;

protected:
    virtual void StartOpenAnimation() {}
    virtual void StartCloseAnimation() { OnCloseFinished(); }
    void OnOpenFinished();
    void OnCloseFinished();
    // Kills a running move and its completion.
    void KillMove();

    std::shared_ptr<Engine::Tween> move;
    Action closeCallback;
    Action openCallback;
    bool initialized = false;
    bool isActive = false;
    bool isClosing = false;
};

// Slides up from below the screen and back, blocking input while it moves.
class MainVerticalSubScreen : public MainSubScreen
{
public:
    static constexpr float MOVE_TIME = 0.5f;
    std::string TypeName() const override { return "MainVerticalSubScreen"; }

    Engine::Ref<Engine::SceneObject> bloquer;
    // The height of the canvas's reference resolution, read when the panel wakes (kept without a scaler).
    float height = 1920.0f;

    void OnAwake() override;

protected:
    void StartOpenAnimation() override;
    void StartCloseAnimation() override;
};

// Slides its inner panel sideways to its open position and back.
class MainLateralSubScreen : public MainSubScreen
{
public:
    static constexpr float MOVE_TIME = 0.3f;
    std::string TypeName() const override { return "MainLateralSubScreen"; }

    Engine::Ref<Engine::Transform> screenPanel;
    // The width of the canvas's reference resolution, read when the panel wakes.
    float width = 1080.0f;
    glm::vec3 _openPosition{0.0f};

    void OnAwake() override;

protected:
    void StartOpenAnimation() override;
    void StartCloseAnimation() override;
};

// The reference resolution of the canvas scaler above an object, if there is one.
std::optional<glm::vec2> CanvasReferenceResolution(const Engine::SceneObject& object);

} // namespace Game::UI

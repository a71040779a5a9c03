/*
 * Holds the timings, positions and running handles of one message. A full run takes 0.3 s in, 4 s
 * of waiting and 0.3 s out, 4.6 s in all; the current tween and wait are kept so that Close and
 * Hide can end them.
 */
#pragma once
// The sliding feedback message: in from below, four seconds on its line, out at the top.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class RichText;
}

namespace Game::UI {

class GameInfo;

class MovilText : public Engine::Behaviour
{
public:
    static constexpr float MOVE_TIME = 0.3f;
    static constexpr float SHOW_TIME = 4.0f;
    // In the units of LabelPosition: x and z stay 0 and only y moves, from -500 through -30 to
    // 500.
    const glm::vec3 BOTTOM_POSITION{0.0f, -500.0f, 0.0f};
    const glm::vec3 LINE1_POSITION{0.0f, -30.0f, 0.0f};
    const glm::vec3 LINE2_POSITION{0.0f, 30.0f, 0.0f};
    const glm::vec3 TOP_POSITION{0.0f, 500.0f, 0.0f};

    std::string TypeName() const override { return "MovilText"; }

    void Initialize(GameInfo* parent);
    void Show(const std::string& msg);
    void SetTextColor(const Engine::Color& color);
    void Close();
    // Gone at once, wherever it was.
    void Hide();
    // True from Show until the slide out has finished, not only while the message stands on its
    // line.
    bool Active() const { return active; }
    std::string Text() const;

private:
    void MoveTo(const glm::vec3& to, Engine::Ease ease, std::function<void()> done);
    Engine::Routine WaitAndLeave();

    Engine::Ref<Engine::UI::RichText> _text;
    Engine::Ref<GameInfo> _parent;
    Engine::TweenPtr tween_;
    Engine::RoutineHandle wait_;
    bool active = false;
};

} // namespace Game::UI

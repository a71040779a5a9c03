#pragma once
// A typewriter on a rich-text label: types one page a frame-per-character with a looped typing sound,
// then waits with a blinking cursor; a tap finishes the page or goes to the next one.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Engine {
class SceneObject;
namespace UI {
class RichText;
}
} // namespace Engine

namespace Corvane::Sound {
class SoundChannel;
}

namespace Game::UI {

class TextConsoleSimulator : public Engine::Behaviour
{
public:
    enum class Status
    {
        IDLE = 0,
        PLAYING = 1,
    };

    static constexpr const char* CURSOR_CHAR = " _";
    static constexpr float CURSOR_DELAY = 0.2f;
    static constexpr const char* TYPING_SOUND = "AudioClips/Fx/Zuvevid_text";
    // A page dismissed within this many seconds of its end counts as skipped by the player.
    static constexpr float SKIP_WINDOW = 1.0f;

    std::string TypeName() const override { return "TextConsoleSimulator"; }

    bool cursorEnabled = true;
    Engine::Ref<Engine::SceneObject> NextPageMarker;
    float FxVolume = 1.0f;

    Engine::Event<int> ShowNextWord;
    Engine::Event<> AllWordsShown;

    bool UserSkipped() const { return userSkipped_; }
    int FirstPageSkipped() const { return firstPageSkipped_; }
    int CurrentText() const { return currentText_; }
    Status status() const { return _status; }
    Engine::UI::RichText* TextComponent() const { return _textComponent.get(); }

    void ShowTexts(const std::vector<std::string>& textsToShow);
    void ShowNextText();
    void ForceAdvance();
    // Stops typing (and its sound) and the cursor, empties the label and forgets the pages.
    void ClearAll();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine Reveal();
    Engine::Routine Cursor();
    void StopTypingSound();

    Engine::Ref<Engine::UI::RichText> _textComponent;
    bool _hasTextChanged = false;
    std::vector<std::string> _textsToShow;
    bool hasList_ = false;
    Status _status = Status::IDLE;
    bool _forceFinishPlaying = false;
    float _timeStartIddle = 0;
    Engine::Ref<Corvane::Sound::SoundChannel> soundChannel;
    bool userSkipped_ = false;
    int firstPageSkipped_ = 0;
    int currentText_ = -1;
    Engine::EventToken textChangedToken_ = 0;
};

} // namespace Game::UI

/*
 * Plays a list of text pages on one label through two coroutines. ShowTexts stores the pages and
 * ShowNextText starts Reveal, which raises the label's visible character limit by one per frame
 * and then hands over to Cursor. Both share _status: ForceAdvance reads it to decide between
 * finishing the running page and moving on. Going past the last page empties the label and raises
 * AllWordsShown.
 */
#include "game/screens/dialogue/TextConsoleSimulator.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RichText.h"
#include "foundation/core/AssetsManager.h"
#include "presentation/sound/SoundChannel.h"
#include "presentation/sound/SoundManager.h"

namespace Game::UI {

using Corvane::Sound::SoundManager;

void TextConsoleSimulator::Awake()
{
    _textComponent = GetComponent<Engine::UI::RichText>();
}

void TextConsoleSimulator::OnEnable()
{
    if (auto* label = _textComponent.get())
        textChangedToken_ = label->textChanged.Add([this](Engine::UI::Text*) { _hasTextChanged = true; });
}

void TextConsoleSimulator::OnDisable()
{
    if (auto* label = _textComponent.get(); label && textChangedToken_)
        label->textChanged.Remove(textChangedToken_);
    // A zero token means no subscription, so a second disable removes nothing.
    textChangedToken_ = 0;
}

void TextConsoleSimulator::OnDestroy()
{
    StopTypingSound();
}

void TextConsoleSimulator::ShowTexts(const std::vector<std::string>& textsToShow)
{
    _textsToShow = textsToShow;
    hasList_ = true;
    // ShowNextText increments first, so -1 makes it land on page 0. An empty list goes straight to
    // AllWordsShown.
    currentText_ = -1;
    ShowNextText();
}

void TextConsoleSimulator::ShowNextText()
{
    // A Reveal or Cursor left running would fight the new page over the visible limit. A Reveal
    // stopped midway never reaches its own StopTypingSound, hence the explicit stop.
    StopAllRoutines();
    StopTypingSound();
    ++currentText_;
    auto* label = _textComponent.get();
    if (currentText_ < static_cast<int>(_textsToShow.size())) {
        if (label)
            label->SetText(_textsToShow[static_cast<std::size_t>(currentText_)]);
        StartRoutine(Reveal());
        ShowNextWord.Invoke(currentText_);
        return;
    }
    if (label)
        label->SetText("");
    AllWordsShown.Invoke();
}

void TextConsoleSimulator::ForceAdvance()
{
    if (!hasList_)
        return;
    if (_status == Status::PLAYING) {
        // Only a request: Reveal picks it up at its next frame and ends the page there.
        _forceFinishPlaying = true;
        return;
    }
    // Only the first quick dismissal is recorded, as a page number from 1. If page index 0 ended
    // at 10.0 and the tap comes at 10.6, then 0.6 < 1 and firstPageSkipped_ becomes 1.
    if (!userSkipped_ && Engine::Time::fixedTime() - _timeStartIddle < SKIP_WINDOW) {
        userSkipped_ = true;
        firstPageSkipped_ = currentText_ + 1;
    }
    ShowNextText();
}

void TextConsoleSimulator::ClearAll()
{
    StopAllRoutines();
    StopTypingSound();
    // The stopped Reveal can no longer set this itself.
    _status = Status::IDLE;
    _forceFinishPlaying = false;
    _textsToShow.clear();
    hasList_ = false;
    if (auto* label = _textComponent.get())
        label->SetText("");
}

void TextConsoleSimulator::StopTypingSound()
{
    if (auto* channel = soundChannel.get())
        channel->Stop();
    soundChannel = nullptr;
}

Engine::Routine TextConsoleSimulator::Reveal()
{
    _status = Status::PLAYING;
    _forceFinishPlaying = false;
    if (SoundManager::IsAvailable())
        if (auto* sound = SoundManager::Instance())
            soundChannel = sound->PlayLoopeableUISound(
                Corvane::Utils::Assets::AssetsManager::Load<Engine::AudioClip>(TYPING_SOUND), FxVolume);
    auto* label = _textComponent.get();
    if (!label) {
        _status = Status::IDLE;
        co_return;
    }
    label->ForceMeshUpdate();
    int count = label->characterCount();
    // The count just read covers changes up to here; a later one makes the loop read it again.
    _hasTextChanged = false;
    int visible = 0;
    while (true) {
        co_yield Engine::WaitForEndOfFrame{};
        // Fetched again after each wait, as the label may be gone by then.
        label = _textComponent.get();
        if (!label)
            co_return;
        if (_forceFinishPlaying) {
            _forceFinishPlaying = false;
            visible = count;
        }
        if (_hasTextChanged) {
            count = label->characterCount();
            _hasTextChanged = false;
        }
        // The limit starts at 0 and includes count: 3 characters take four frames, with limits 0,
        // 1, 2 and 3. A forced finish sets count and leaves the loop in the same frame.
        label->SetMaxVisibleCharacters(visible);
        ++visible;
        if (visible > count)
            break;
    }
    StopTypingSound();
    // Must come before Cursor starts, since its loop runs only while IDLE.
    _status = Status::IDLE;
    _timeStartIddle = Engine::Time::fixedTime();
    if (cursorEnabled)
        StartRoutine(Cursor());
}

Engine::Routine TextConsoleSimulator::Cursor()
{
    auto* label = _textComponent.get();
    if (!label)
        co_return;
    label->SetText(label->text() + CURSOR_CHAR);
    // Equals the length of CURSOR_CHAR. With 10 characters shown, the limit alternates between 12
    // and 10, so the appended cursor blinks without changing the text again.
    const int cursorLength = 2;
    while (_status == Status::IDLE) {
        co_yield Engine::WaitForSeconds{CURSOR_DELAY};
        if (!(label = _textComponent.get()) || _status != Status::IDLE)
            co_return;
        label->SetMaxVisibleCharacters(label->maxVisibleCharacters() + cursorLength);
        co_yield Engine::WaitForSeconds{CURSOR_DELAY};
        if (!(label = _textComponent.get()) || _status != Status::IDLE)
            co_return;
        label->SetMaxVisibleCharacters(label->maxVisibleCharacters() - cursorLength);
    }
}

} // namespace Game::UI

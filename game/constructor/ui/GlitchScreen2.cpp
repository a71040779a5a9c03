/*
 * Runs a looped sound and the camera glitch while the screen is open. OnInit stops the music and
 * keeps the loop's channel, Update counts the time that MinTimeReady compares with MIN_TIME and
 * keeps the glitch on, and OnClosing ends both effects. The music is not started again here.
 */
#include "game/constructor/ui/GlitchScreen2.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "foundation/core/AssetsManager.h"
#include "foundation/scene/CameraGlitchController.h"
#include "presentation/sound/MusicManager.h"
#include "presentation/sound/SoundChannel.h"
#include "presentation/sound/SoundManager.h"

namespace Game::UI {

namespace {
Game::Utils::CameraGlitchController* Glitch()
{
    return Engine::FindObjectOfType<Game::Utils::CameraGlitchController>();
}
} // namespace

void GlitchScreen2::OnAwake()
{
    Corvane::UI::UIScreen::OnAwake();
    timeShowingScreen = 0;
}

void GlitchScreen2::OnInit(const Corvane::UI::UIBaseParametersPtr& parameters)
{
    if (Game::Sound::MusicManager::IsAvailable())
        if (auto* music = Game::Sound::MusicManager::Instance())
            music->StopAllMusic(2.0f);
    if (Corvane::Sound::SoundManager::IsAvailable())
        if (auto* sound = Corvane::Sound::SoundManager::Instance())
            glitchSound = sound->PlayLoopeableUISound(
                Corvane::Utils::Assets::AssetsManager::Load<Engine::AudioClip>("AudioClips/Fx/Random_glitch"), 1.0f);
    Corvane::UI::UIScreen::OnInit(parameters);
}

void GlitchScreen2::Update()
{
    timeShowingScreen += Engine::Time::deltaTime();
    // Looked up and tested on each frame, so a controller that appears late or has been switched
    // off gets the glitch too.
    if (auto* glitch = Glitch(); glitch && !glitch->GlitchEnabled())
        glitch->SetEnableGlitch(true);
}

void GlitchScreen2::OnClosing()
{
    // A loop has no end of its own, so it is stopped through the stored channel before the
    // reference is dropped.
    if (auto* channel = glitchSound.get())
        channel->Stop();
    glitchSound.Reset();
    if (auto* glitch = Glitch())
        glitch->SetEnableGlitch(false);
    Corvane::UI::UIScreen::OnClosing();
}

} // namespace Game::UI

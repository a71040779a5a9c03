#pragma once
// The game's music: at most one channel per clip (by name), fades between pieces, kept play
// positions, and a ducking routine that lowers all music for a moment.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/routines/Routine.h"
#include "foundation/core/SceneBehaviourSingleton.h"
#include "presentation/sound/SoundChannel.h"

namespace Game::Sound {

class MusicManager : public Corvane::Utils::SceneBehaviourSingleton<MusicManager>
{
public:
    using Entry = std::pair<std::string, Engine::Ref<Corvane::Sound::SoundChannel>>;

    std::string TypeName() const override { return "MusicManager"; }
    void Initialize() override;

    // Starts the clip with a fade-in to volume, or keeps it playing at that volume when it already
    // plays; shutAllOthers fades every other piece out; keepProgress starts the new piece where the
    // previous one was (less whole lengths of the new clip).
    void PlayMusic(const std::shared_ptr<Engine::AudioClip>& audioClip, bool shutAllOthers, float volume,
                   bool keepProgress, float fadeTime);
    void StopMusic(const std::string& audioClipName, float fadeTime);
    void StopAllMusic(float fadeTime);
    void SetMusicVolume(float volume);
    // Fades all music down to minVolume, waits silenceDuration (game time), fades back to 1.
    void PlayMusicFadeInAndOut(float minVolume, float durationOut, float silenceDuration, float durationIn);

    // In the order the pieces were started.
    const std::vector<Entry>& playingSoundChannels() const { return playingSoundChannels_; }
    Corvane::Sound::SoundChannel* ChannelOf(const std::string& audioClipName) const;

private:
    Engine::Routine FadeInAndOut(float minVolume, float durationOut, float silenceDuration, float durationIn);

    std::vector<Entry> playingSoundChannels_;
};

} // namespace Game::Sound

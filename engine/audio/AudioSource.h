#pragma once
// A component that plays clips. The headless backend keeps the state and moves the play
// position on by each frame's unscaled time (times the pitch), so clips end on the right frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class AudioClip;
class AudioMixerGroup;

class AudioSource : public Behaviour
{
public:
    AudioSource();
    ~AudioSource() override;
    std::string TypeName() const override { return "AudioSource"; }

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops what the source plays.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void SetVolume(float volume); // 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch); // -3..3
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend); // 0 (2D) .. 1 (3D)
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float distance);
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance);
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return output_; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { output_ = std::move(group); }

    // Play position of the clip in seconds.
    float time() const { return time_; }
    void SetTime(float seconds);
    // The clip or a one-shot is playing.
    bool isPlaying() const { return playing_ || !oneShots_.empty(); }
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    // Plays the clip from the set position (from the start when it was already playing).
    void Play();
    // Plays a clip once beside whatever plays, without touching the source's clip.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot; the position goes back to 0.
    void Stop();
    // Holds the clip at its position (one-shots play on); UnPause goes on from there.
    void Pause();
    void UnPause();
    bool isPaused() const { return paused_; }
    // The clip itself (not a one-shot) is playing.
    bool isClipPlaying() const { return playing_; }
    // Changes with every start, seek and stop of the clip (the sound output starts again from time()).
    std::uint64_t playSerial() const { return serial_; }

    struct OneShot
    {
        std::shared_ptr<AudioClip> clip;
        float elapsed = 0;
        float volumeScale = 1;
        std::uint64_t id = 0;
    };
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    // Every live source (the sound output reads them once a frame).
    static const std::vector<AudioSource*>& all();

    // The source's volume through its mixer groups (no distance attenuation).
    float EffectiveVolume() const;

    // Backend: moves every playing source on by seconds of audio time.
    static void AdvanceAll(float seconds);
    void Advance(float seconds);

    void OnDisable() override;

private:
    bool CanPlay(const char* what) const;

    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> output_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    float time_ = 0.0f;
    bool playing_ = false;
    bool paused_ = false;
    std::uint64_t serial_ = 0;
    std::vector<OneShot> oneShots_;
};

} // namespace Engine

/*
 * Tracks what each source is playing without producing sound: setters sanitise values, Play, Pause
 * and Stop change flags and position, and a frame hook moves time on. Each source enters a shared
 * list on construction and leaves it on destruction, and AdvanceAll walks that list in the input
 * phase. The clip and the one-shots are kept apart, so pausing or changing the clip leaves the
 * one-shots running, while Stop ends both.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"

namespace Engine {

namespace {
struct AudioBackend
{
    // Not owned; the destructor must take the pointer out before the object goes.
    std::vector<AudioSource*> sources;
    bool hooked = false;
};
AudioBackend& B()
{
    static AudioBackend b;
    return b;
}
void EnsureHooked()
{
    AudioBackend& b = B();
    // The first source installs the hook and later ones return here, so time advances once per
    // frame however many sources exist.
    if (b.hooked)
        return;
    b.hooked = true;
    AudioClip::RegisterLoader();
    // Before Update, so a clip that ran out this frame reads as stopped to every behaviour.
    Application::AddFrameHook(FramePhase::Input, [] { AudioSource::AdvanceAll(Time::unscaledDeltaTime()); });
}
float Finite(float v, float fallback)
{
    // std::clamp and std::max do not reliably filter NaN, so the setters replace it first.
    return std::isfinite(v) ? v : fallback;
}
} // namespace

AudioSource::AudioSource()
{
    EnsureHooked();
    B().sources.push_back(this);
}

AudioSource::~AudioSource()
{
    auto& list = B().sources;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip)
{
    // Setting the same clip again leaves playback and position alone.
    if (clip == clip_)
        return;
    playing_ = false;
    // Clearing the pause as well keeps UnPause from starting the new clip.
    paused_ = false;
    ++serial_;
    time_ = 0;
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume)
{
    volume_ = std::clamp(Finite(volume, 0.0f), 0.0f, 1.0f);
}
void AudioSource::SetPitch(float pitch)
{
    pitch_ = std::clamp(Finite(pitch, 1.0f), -3.0f, 3.0f);
}
void AudioSource::SetSpatialBlend(float blend)
{
    spatialBlend_ = std::clamp(Finite(blend, 0.0f), 0.0f, 1.0f);
}
void AudioSource::SetMinDistance(float distance)
{
    minDistance_ = std::max(0.0f, Finite(distance, 1.0f));
}
void AudioSource::SetMaxDistance(float distance)
{
    // Checked against the minimum as it is now, so set the minimum distance first.
    maxDistance_ = std::max(minDistance_ + 0.01f, Finite(distance, 500.0f));
}

void AudioSource::SetTime(float seconds)
{
    float length = clip_ ? clip_->length() : 0.0f;
    float t = std::max(0.0f, Finite(seconds, 0.0f));
    // Without a clip the position is 0. In a 5 s clip, seeking to 12 s lands on 2 s when looping
    // and on 5 s otherwise, from where Play starts over.
    if (length <= 0)
        t = 0;
    else if (t >= length)
        t = loop_ ? std::fmod(t, length) : length;
    time_ = t;
    ++serial_;
}

bool AudioSource::CanPlay(const char* what) const
{
    if (!IsAlive() || !isActiveAndEnabled()) {
        Debug::LogWarning(Format("Can not {0} a disabled audio source ({1})", what, name()));
        return false;
    }
    return true;
}

void AudioSource::Play()
{
    if (!clip_ || !CanPlay("play"))
        return;
    // A stopped or paused source keeps its position, so a SetTime before Play takes effect.
    if (playing_ || time_ >= clip_->length())
        time_ = 0;
    playing_ = true;
    paused_ = false;
    ++serial_;
}

void AudioSource::Pause()
{
    if (!playing_)
        return;
    // The serial stays the same here and in UnPause, since the position does not jump.
    playing_ = false;
    paused_ = true;
}

void AudioSource::UnPause()
{
    if (!paused_)
        return;
    paused_ = false;
    playing_ = true;
}

const std::vector<AudioSource*>& AudioSource::all()
{
    return B().sources;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale)
{
    if (!clip) {
        Debug::LogError("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!CanPlay("play a one-shot on"))
        return;
    // Shared by all sources, so ids are unique across them and start at 1.
    static std::uint64_t nextShot = 0;
    oneShots_.push_back({std::move(clip), 0.0f, std::max(0.0f, Finite(volumeScale, 1.0f)), ++nextShot});
}

void AudioSource::Stop()
{
    playing_ = false;
    paused_ = false;
    ++serial_;
    time_ = 0;
    oneShots_.clear();
}

float AudioSource::EffectiveVolume() const
{
    if (mute_)
        return 0;
    return volume_ * (output_ ? output_->EffectiveGain() : 1.0f);
}

void AudioSource::Advance(float seconds)
{
    // The sign of the pitch is dropped: pitch -2 over 0.5 s moves 1 s forward. Pitch 0 holds the
    // clip and the one-shots in place.
    float step = std::abs(pitch_) * std::max(0.0f, Finite(seconds, 0.0f));
    if (playing_) {
        float length = clip_ ? clip_->length() : 0.0f;
        time_ += step;
        if (length <= 0) {
            playing_ = false;
            time_ = 0;
        } else if (time_ >= length) {
            if (loop_) {
                // Keeps the overshoot, so 5.3 s in a 5 s clip goes on from 0.3 s, even after
                // several lengths in one step.
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    for (auto& shot : oneShots_)
        shot.elapsed += step;
    // The clip can be dereferenced because PlayOneShot turns null away. The loop flag has no
    // effect on one-shots.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [](const OneShot& s) { return s.elapsed >= s.clip->length(); }),
                    oneShots_.end());
}

void AudioSource::AdvanceAll(float seconds)
{
    // Advancing calls no user code, so the list cannot change meanwhile.
    for (AudioSource* s : B().sources)
        if (s->IsAlive())
            s->Advance(seconds);
}

void AudioSource::OnDisable()
{
    // Enabling the source again does not resume it, as the position and the one-shots are gone.
    Stop();
}

} // namespace Engine

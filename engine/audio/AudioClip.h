#pragma once
// Sound assets: a name and a length. Loaded from WAV or Ogg files under the resource root.
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class AudioClip
{
public:
    AudioClip(std::string name, std::int64_t samples, int channels, int frequency);

    // A clip with no file behind it (silence of the given length).
    static std::shared_ptr<AudioClip> Create(const std::string& name, std::int64_t samples, int channels,
                                             int frequency);
    static std::shared_ptr<AudioClip> CreateSilent(const std::string& name, float seconds);

    const std::string& name() const { return name_; }
    float length() const;
    std::int64_t samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // The file it was read from; empty for a made or stand-in clip.
    const std::string& filePath() const { return filePath_; }
    // True for the silent clip handed out when a resource had no sound file.
    bool isStandIn() const { return standIn_; }

    // Registers the resource loader: "AudioClips/Fx/Click" reads AudioClips/Fx/Click.wav or .ogg.
    // A path with no such file gives a silent stand-in of missingClipLength() seconds (with a
    // warning); a file that cannot be read gives none (with an error). Loading a path again gives
    // the same clip while it is in use. Safe to call again.
    static void RegisterLoader();
    static std::shared_ptr<AudioClip> LoadFromResources(const std::string& path);
    static float missingClipLength();
    static void SetMissingClipLength(float seconds);

private:
    static std::shared_ptr<AudioClip> ReadFromResources(const std::string& bare);

    std::string name_;
    std::int64_t samples_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    std::string filePath_;
    bool standIn_ = false;
};

} // namespace Engine

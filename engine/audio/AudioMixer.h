#pragma once
// A mixer: a tree of groups, each with a volume in dB, and parameters exposed by name.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioMixer;

class AudioMixerGroup
{
public:
    AudioMixerGroup(AudioMixer* mixer, std::string name, std::shared_ptr<AudioMixerGroup> parent);

    const std::string& name() const { return name_; }
    // "Master/Music" for a group under the master group.
    std::string path() const;
    AudioMixer* audioMixer() const { return mixer_; }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
    float volumeDb() const { return volumeDb_; }
    void SetVolumeDb(float db);
    // The linear gain of this group and every group above it.
    float EffectiveGain() const;

private:
    AudioMixer* mixer_;
    std::string name_;
    std::shared_ptr<AudioMixerGroup> parent_;
    float volumeDb_ = 0.0f;
};

class AudioMixer
{
public:
    static constexpr float MinVolumeDb = -80.0f;
    static constexpr float MaxVolumeDb = 20.0f;

    explicit AudioMixer(std::string name);
    static std::shared_ptr<AudioMixer> Create(const std::string& name);

    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }
    // A new group under parent (the master group when none is given).
    std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name,
                                              std::shared_ptr<AudioMixerGroup> parent = nullptr);
    // Groups whose path ends with the given path ("Music", "Master/Music"); all of them for "".
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(const std::string& subPath) const;

    // Exposes a group's volume as a parameter; false when the name is taken or the group is not ours.
    bool ExposeVolume(const std::string& parameter, const std::shared_ptr<AudioMixerGroup>& group);
    std::vector<std::string> exposedParameters() const;
    // Sets an exposed parameter in dB (clamped to MinVolumeDb..MaxVolumeDb); false for an unknown
    // name or a value that is not a number.
    bool SetFloat(const std::string& parameter, float value);
    bool GetFloat(const std::string& parameter, float& value) const;
    // Puts the parameter back to its authored value (0 dB).
    bool ClearFloat(const std::string& parameter);

private:
    std::string name_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, std::shared_ptr<AudioMixerGroup>> exposed_;
};

} // namespace Engine

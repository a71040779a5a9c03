/*
 * Keeps a mixer's tree of groups and turns their dB settings into linear gain. The constructor
 * puts the root group at the front of the list, and master() and AddGroup depend on it staying
 * there. A group owns its parent through a shared pointer but knows its mixer only by a raw one.
 * Exposed parameters map names to groups, so SetFloat, GetFloat and ClearFloat work on the same
 * volume that EffectiveGain reads.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AudioMixerGroup::AudioMixerGroup(AudioMixer* mixer, std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : mixer_(mixer), name_(std::move(name)), parent_(std::move(parent))
{}

std::string AudioMixerGroup::path() const
{
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

void AudioMixerGroup::SetVolumeDb(float db)
{
    // NaN and infinity leave the old volume in place; std::clamp alone would let NaN through.
    if (std::isfinite(db))
        volumeDb_ = std::clamp(db, AudioMixer::MinVolumeDb, AudioMixer::MaxVolumeDb);
}

float AudioMixerGroup::EffectiveGain() const
{
    // The bottom of the range is silence, as a fader's end stop.
    float own = volumeDb_ <= AudioMixer::MinVolumeDb ? 0.0f : std::pow(10.0f, volumeDb_ / 20.0f);
    // Gains multiply up to the root: -20 dB under a -20 dB parent gives 0.1 * 0.1 = 0.01, and one
    // silent ancestor silences the whole branch.
    return parent_ ? own * parent_->EffectiveGain() : own;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name))
{
    groups_.push_back(std::make_shared<AudioMixerGroup>(this, "Master", nullptr));
}

std::shared_ptr<AudioMixer> AudioMixer::Create(const std::string& name)
{
    return std::make_shared<AudioMixer>(name);
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name, std::shared_ptr<AudioMixerGroup> parent)
{
    // A parent from another mixer is replaced too, so paths and gains never cross mixers.
    if (!parent || parent->audioMixer() != this)
        parent = master();
    auto group = std::make_shared<AudioMixerGroup>(this, name, parent);
    groups_.push_back(group);
    return group;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(const std::string& subPath) const
{
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (auto& g : groups_) {
        std::string p = g->path();
        // Matches whole path segments: "Music" finds "Master/Music" but not "Master/GameMusic",
        // because the character before the suffix must be '/'. The size test keeps that index from
        // wrapping below zero.
        bool match = subPath.empty() || p == subPath ||
                     (p.size() > subPath.size() && p.compare(p.size() - subPath.size(), subPath.size(), subPath) == 0 &&
                      p[p.size() - subPath.size() - 1] == '/');
        if (match)
            out.push_back(g);
    }
    return out;
}

bool AudioMixer::ExposeVolume(const std::string& parameter, const std::shared_ptr<AudioMixerGroup>& group)
{
    // A name that is already exposed keeps its group; it is not rebound.
    if (parameter.empty() || !group || group->audioMixer() != this || exposed_.count(parameter))
        return false;
    exposed_[parameter] = group;
    return true;
}

std::vector<std::string> AudioMixer::exposedParameters() const
{
    std::vector<std::string> out;
    for (auto& [name, group] : exposed_)
        out.push_back(name);
    return out;
}

bool AudioMixer::SetFloat(const std::string& parameter, float value)
{
    auto it = exposed_.find(parameter);
    if (it == exposed_.end() || !std::isfinite(value))
        return false;
    it->second->SetVolumeDb(value);
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const
{
    auto it = exposed_.find(parameter);
    if (it == exposed_.end())
        return false;
    value = it->second->volumeDb();
    return true;
}

bool AudioMixer::ClearFloat(const std::string& parameter)
{
    auto it = exposed_.find(parameter);
    if (it == exposed_.end())
        return false;
    it->second->SetVolumeDb(0.0f);
    return true;
}

} // namespace Engine

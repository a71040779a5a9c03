#include "engine/audio/AudioClip.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/log/Debug.h"

namespace Engine {

namespace {
// Also the rate a clip falls back to when it is given a frequency of zero or less.
constexpr int kStandInFrequency = 44100;
float& MissingLength()
{
    static float seconds = 1.0f;
    return seconds;
}
std::string LastSegment(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

// Bad values are replaced rather than refused, so channels and frequency are always above zero and
// length() can divide without a check.
AudioClip::AudioClip(std::string name, std::int64_t samples, int channels, int frequency)
    : name_(std::move(name)), samples_(samples < 0 ? 0 : samples), channels_(channels > 0 ? channels : 1),
      frequency_(frequency > 0 ? frequency : kStandInFrequency)
{}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, std::int64_t samples, int channels, int frequency)
{
    return std::make_shared<AudioClip>(name, samples, channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(const std::string& name, float seconds)
{
    // NaN, infinite and negative lengths become 0 before the rounding, which has no defined result
    // for them. 1.5 s gives 66150 samples.
    double s = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    return Create(name, static_cast<std::int64_t>(std::llround(s * kStandInFrequency)), 1, kStandInFrequency);
}

float AudioClip::length() const
{
    // samples_ counts per channel, so the channel count plays no part: 66150 samples at 44100 Hz
    // last 1.5 s in mono or stereo. The division is done in double to keep the fraction.
    return static_cast<float>(static_cast<double>(samples_) / frequency_);
}

float AudioClip::missingClipLength()
{
    return MissingLength();
}
void AudioClip::SetMissingClipLength(float seconds)
{
    MissingLength() = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromResources(const std::string& path)
{
    // A clip loaded twice is the same object while someone holds it, as assets are shared.
    static std::map<std::string, std::weak_ptr<AudioClip>> loaded;
    std::string bare = Resources::StripExtension(path);
    if (auto it = loaded.find(bare); it != loaded.end())
        if (auto clip = it->second.lock())
            return clip;
    auto clip = ReadFromResources(bare);
    if (clip)
        loaded[bare] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::ReadFromResources(const std::string& bare)
{
    // With several files at one path, .wav wins over .ogg, and .ogg over .opus.
    auto file = Resources::FindFile(bare, {".wav", ".ogg", ".opus"});
    if (!file) {
        Debug::LogWarning(Format("Audio clip {0} has no sound file; using {1} s of silence", bare, MissingLength()));
        auto clip = CreateSilent(LastSegment(bare), MissingLength());
        clip->standIn_ = true;
        return clip;
    }
    std::ifstream in(*file, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    // The whole file is read, but only for inspection; its bytes are dropped when this method
    // returns.
    AudioFileInfo info = AudioFileInfo::FromBytes(buf.str());
    if (!info.ok) {
        Debug::LogError(Format("Audio clip {0} could not be read: {1}", *file, info.error));
        return nullptr;
    }
    auto clip = Create(LastSegment(bare), info.samples, info.channels, info.frequency);
    clip->filePath_ = *file;
    return clip;
}

void AudioClip::RegisterLoader()
{
    // Resources keeps one loader per type, so a repeated call just stores the same function again.
    Resources::RegisterLoader<AudioClip>(
        std::function<std::shared_ptr<AudioClip>(const std::string&)>(&AudioClip::LoadFromResources));
}

} // namespace Engine

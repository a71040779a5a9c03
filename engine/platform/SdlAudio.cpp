#include "engine/platform/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/log/Debug.h"

namespace Engine {

namespace {

// One source's channels on the device.
struct Voice
{
    int channel = -1;
    std::uint64_t serial = ~0ull;
    Mix_Chunk* tail = nullptr; // the rest of the clip from a position other than the start
    bool paused = false;
    std::unordered_map<std::uint64_t, int> shots; // one-shot id -> channel
};

struct AudioState
{
    bool running = false;
    int frequency = 44100;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    std::unordered_map<std::string, Mix_Chunk*> chunks; // by file
    std::unordered_map<AudioSource*, Voice> voices;
    std::vector<bool> channelBusy;
    EventToken hook = 0;
};

AudioState& S()
{
    static auto* s = new AudioState();
    return *s;
}

Mix_Chunk* ChunkFor(const AudioClip* clip)
{
    if (!clip || clip->filePath().empty())
        return nullptr;
    auto& chunks = S().chunks;
    auto it = chunks.find(clip->filePath());
    if (it != chunks.end())
        return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip->filePath().c_str());
    if (!chunk)
        Debug::LogError("Cannot decode " + clip->filePath() + ": " + Mix_GetError());
    chunks[clip->filePath()] = chunk;
    return chunk;
}

int Volume(float gain)
{
    return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

int FreeChannel()
{
    int n = Mix_AllocateChannels(-1);
    for (int c = 0; c < n; ++c)
        if (!Mix_Playing(c) && !Mix_Paused(c))
            return c;
    Mix_AllocateChannels(n * 2);
    return n;
}

void Halt(Voice& v)
{
    if (v.channel >= 0)
        Mix_HaltChannel(v.channel);
    v.channel = -1;
    if (v.tail) {
        Mix_FreeChunk(v.tail);
        v.tail = nullptr;
    }
    v.paused = false;
}

void StartClip(AudioSource& s, Voice& v)
{
    Halt(v);
    Mix_Chunk* chunk = ChunkFor(s.clip().get());
    if (!chunk)
        return;
    // Start at the source's position: a chunk over the rest of the decoded samples.
    const int frameBytes = (SDL_AUDIO_BITSIZE(S().format) / 8) * S().channels;
    const auto frames = static_cast<Uint32>(chunk->alen / static_cast<Uint32>(frameBytes));
    auto start = static_cast<Uint32>(std::max(0.0, static_cast<double>(s.time()) * S().frequency));
    Mix_Chunk* play = chunk;
    if (start > 0 && start < frames) {
        v.tail = Mix_QuickLoad_RAW(chunk->abuf + static_cast<std::size_t>(start) * frameBytes,
                                   (frames - start) * static_cast<Uint32>(frameBytes));
        play = v.tail ? v.tail : chunk;
    } else if (start >= frames) {
        return;
    }
    int channel = FreeChannel();
    Mix_Volume(channel, Volume(s.EffectiveVolume()));
    // From a position a loop goes on with the whole clip once the rest of this pass ran out (SyncSource).
    v.channel = Mix_PlayChannel(channel, play, s.loop() && play == chunk ? -1 : 0);
}

void SyncSource(AudioSource& s, Voice& v)
{
    if (s.isClipPlaying()) {
        if (v.serial != s.playSerial() || v.channel < 0) {
            v.serial = s.playSerial();
            StartClip(s, v);
        } else if (v.paused) {
            Mix_Resume(v.channel);
            v.paused = false;
        } else if (!Mix_Playing(v.channel) && s.loop()) {
            // The rest of a pass from a position ran out: loop the whole clip.
            if (v.tail) {
                Mix_FreeChunk(v.tail);
                v.tail = nullptr;
            }
            if (Mix_Chunk* chunk = ChunkFor(s.clip().get()))
                v.channel = Mix_PlayChannel(v.channel, chunk, -1);
        }
        if (v.channel >= 0)
            Mix_Volume(v.channel, Volume(s.EffectiveVolume()));
    } else if (s.isPaused() && v.channel >= 0 && v.serial == s.playSerial()) {
        if (!v.paused) {
            Mix_Pause(v.channel);
            v.paused = true;
        }
    } else if (v.channel >= 0) {
        v.serial = s.playSerial();
        Halt(v);
    }

    // One-shots: start the new ones, forget those the engine's clock has finished.
    std::unordered_map<std::uint64_t, int> keep;
    for (const auto& shot : s.oneShots()) {
        auto it = v.shots.find(shot.id);
        if (it != v.shots.end()) {
            keep.insert(*it);
            continue;
        }
        Mix_Chunk* chunk = ChunkFor(shot.clip.get());
        if (!chunk)
            continue;
        int channel = FreeChannel();
        Mix_Volume(channel, Volume(s.EffectiveVolume() * shot.volumeScale));
        keep[shot.id] = Mix_PlayChannel(channel, chunk, 0);
    }
    for (auto& [id, channel] : v.shots)
        if (!keep.count(id) && channel >= 0 && Mix_Playing(channel))
            Mix_HaltChannel(channel);
    v.shots = std::move(keep);
}

} // namespace

bool SdlAudio::Start(bool silent, std::string* why)
{
    AudioState& s = S();
    if (s.running)
        return true;
    auto open = [&]() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        if (Mix_OpenAudio(s.frequency, s.format, s.channels, 1024) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    };
    if (silent)
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    bool ok = open();
    if (!ok && !silent) {
        Debug::LogWarning(std::string("No sound device (") + SDL_GetError() + "); sound goes to the silent driver");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ok = open();
    }
    if (!ok) {
        if (why)
            *why = std::string("SDL cannot open even the silent audio driver: ") + SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_OPUS);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 1) {
        s.frequency = frequency;
        s.format = format;
        s.channels = channels;
    }
    Mix_AllocateChannels(32);
    s.running = true;
    s.hook = Application::AddFrameHook(FramePhase::Render, [] { Sync(); });
    return true;
}

void SdlAudio::Sync()
{
    AudioState& s = S();
    if (!s.running)
        return;
    const auto& sources = AudioSource::all();
    for (auto it = s.voices.begin(); it != s.voices.end();) {
        if (std::find(sources.begin(), sources.end(), it->first) == sources.end() || !it->first->IsAlive()) {
            Halt(it->second);
            for (auto& [id, channel] : it->second.shots)
                if (channel >= 0)
                    Mix_HaltChannel(channel);
            it = s.voices.erase(it);
        } else {
            ++it;
        }
    }
    for (AudioSource* source : sources)
        if (source->IsAlive())
            SyncSource(*source, s.voices[source]);
}

void SdlAudio::Stop()
{
    AudioState& s = S();
    if (!s.running)
        return;
    Application::RemoveFrameHook(FramePhase::Render, s.hook);
    Mix_HaltChannel(-1);
    for (auto& [source, voice] : s.voices)
        if (voice.tail)
            Mix_FreeChunk(voice.tail);
    s.voices.clear();
    for (auto& [file, chunk] : s.chunks)
        if (chunk)
            Mix_FreeChunk(chunk);
    s.chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.running = false;
}

bool SdlAudio::running()
{
    return S().running;
}

std::string SdlAudio::driverName()
{
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

} // namespace Engine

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
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"

namespace Engine {

namespace {

// A chunk made for one play: a part of a shared decoded chunk (from a position), or samples
// resampled for a pitch.
struct Owned
{
    Mix_Chunk* chunk = nullptr;
    std::vector<std::int16_t> pcm;
    void Free()
    {
        if (chunk)
            Mix_FreeChunk(chunk); // frees the header only: the samples are not the chunk's
        chunk = nullptr;
        pcm = {};
    }
};

struct Shot
{
    int channel = -1;
    float pitch = 1;
    Owned own;
};

// One source's channels on the device.
struct Voice
{
    int channel = -1;
    std::uint64_t serial = ~0ull;
    float pitch = 1;
    Owned own;
    bool paused = false;
    std::unordered_map<std::uint64_t, Shot> shots; // by one-shot id
};

struct AudioState
{
    bool running = false;
    int frequency = 44100;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    std::unordered_map<std::string, Mix_Chunk*> chunks; // by file
    std::unordered_map<AudioSource*, Voice> voices;
    std::vector<std::pair<int, int>> pans; // panning set on each channel since it started
    std::vector<const void*> owners;       // the voice or one-shot that started each channel
    bool warnedPitch = false;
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

// What plays the decoded chunk from `start` seconds of clip time at a pitch: the chunk itself, a part
// of it, or samples resampled by linear interpolation (backwards for a negative pitch). Null when
// nothing is left to play.
Mix_Chunk* Prepare(Mix_Chunk* base, double start, float pitch, Owned& own)
{
    own.Free();
    AudioState& st = S();
    const int frameBytes = (SDL_AUDIO_BITSIZE(st.format) / 8) * st.channels;
    const std::size_t frames = base->alen / static_cast<Uint32>(frameBytes);
    const double first = std::max(0.0, start * st.frequency);
    if (first >= static_cast<double>(frames))
        return nullptr;
    const bool resamplable = SDL_AUDIO_BITSIZE(st.format) == 16 && !SDL_AUDIO_ISFLOAT(st.format);
    if (pitch != 1.0f && !resamplable && !st.warnedPitch) {
        st.warnedPitch = true;
        Debug::LogWarning("The sound device's sample format cannot be resampled: pitch is not heard");
    }
    if (pitch == 1.0f || !resamplable) {
        const auto skip = static_cast<std::size_t>(first);
        if (skip == 0)
            return base;
        own.chunk = Mix_QuickLoad_RAW(base->abuf + skip * static_cast<std::size_t>(frameBytes),
                                      static_cast<Uint32>((frames - skip) * static_cast<std::size_t>(frameBytes)));
        return own.chunk;
    }
    const double speed = std::abs(pitch);
    if (speed < 0.01)
        return nullptr; // held still: silence while the clock stands
    const auto count = static_cast<std::size_t>((static_cast<double>(frames) - first) / speed);
    if (count == 0)
        return nullptr;
    const auto ch = static_cast<std::size_t>(st.channels);
    const auto* in = reinterpret_cast<const std::int16_t*>(base->abuf);
    own.pcm.resize(count * ch);
    const double last = static_cast<double>(frames - 1);
    for (std::size_t i = 0; i < count; ++i) {
        double pos = std::min(last, first + static_cast<double>(i) * speed);
        if (pitch < 0)
            pos = last - pos;
        const auto i0 = static_cast<std::size_t>(pos);
        const std::size_t i1 = std::min(i0 + 1, frames - 1);
        const double f = pos - static_cast<double>(i0);
        for (std::size_t c = 0; c < ch; ++c)
            own.pcm[i * ch + c] =
                static_cast<std::int16_t>(std::lround(in[i0 * ch + c] * (1.0 - f) + in[i1 * ch + c] * f));
    }
    own.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(own.pcm.data()),
                                  static_cast<Uint32>(own.pcm.size() * sizeof(std::int16_t)));
    return own.chunk;
}

// How loud and where a source is heard: the main camera is the listener. A 3D source is attenuated
// past its minimum distance as minDistance / distance (no further past the maximum) and panned by
// its side of the listener; the spatial blend mixes this with the plain 2D sound.
struct Placement
{
    float gain = 1;
    int left = 255, right = 255;
};

Placement PlacementOf(const AudioSource& s)
{
    Placement p;
    const float blend = s.spatialBlend();
    Camera* ear = Camera::main();
    if (blend <= 0 || !ear)
        return p;
    const glm::vec3 listener = ear->transform().position();
    const glm::vec3 offset = s.transform().position() - listener;
    const float d = glm::length(offset);
    const float lo = s.minDistance(), hi = s.maxDistance();
    float attenuation = 1;
    if (d > lo)
        attenuation = lo > 0 ? lo / std::min(d, hi) : 0.0f;
    const float side = d > 1e-4f ? glm::dot(offset / d, ear->transform().right()) : 0.0f;
    p.gain = 1 + blend * (attenuation - 1);
    const float pan = std::clamp(blend * side, -1.0f, 1.0f);
    p.left = static_cast<int>(std::lround(255 * std::min(1.0f, 1 - pan)));
    p.right = static_cast<int>(std::lround(255 * std::min(1.0f, 1 + pan)));
    return p;
}

// Sets a channel's panning when it changed (SDL_mixer drops it when the channel stops).
void Pan(int channel, const Placement& p, bool fresh)
{
    if (channel < 0)
        return;
    auto& pans = S().pans;
    if (pans.size() <= static_cast<std::size_t>(channel))
        pans.resize(static_cast<std::size_t>(channel) + 1, {255, 255});
    auto& now = pans[static_cast<std::size_t>(channel)];
    if (fresh)
        now = {255, 255};
    if (now == std::make_pair(p.left, p.right))
        return;
    Mix_SetPanning(channel, static_cast<Uint8>(p.left), static_cast<Uint8>(p.right));
    now = {p.left, p.right};
}

// A channel that ran out may already play another sound: only touch it while it plays ours.
bool Ours(int channel, const void* owner)
{
    const auto& owners = S().owners;
    return channel >= 0 && static_cast<std::size_t>(channel) < owners.size() &&
           owners[static_cast<std::size_t>(channel)] == owner && Mix_Playing(channel);
}

int Play(Mix_Chunk* chunk, float gain, const Placement& where, int loops, const void* owner, int channel = -1)
{
    if (channel < 0)
        channel = FreeChannel();
    Mix_Volume(channel, Volume(gain * where.gain));
    channel = Mix_PlayChannel(channel, chunk, loops);
    if (channel < 0)
        return channel;
    auto& owners = S().owners;
    if (owners.size() <= static_cast<std::size_t>(channel))
        owners.resize(static_cast<std::size_t>(channel) + 1, nullptr);
    owners[static_cast<std::size_t>(channel)] = owner;
    Pan(channel, where, true);
    return channel;
}

void Halt(Voice& v)
{
    if (Ours(v.channel, &v))
        Mix_HaltChannel(v.channel);
    v.channel = -1;
    v.own.Free();
    v.paused = false;
}

void StartClip(AudioSource& s, Voice& v, const Placement& where)
{
    Halt(v);
    v.pitch = s.pitch();
    Mix_Chunk* chunk = ChunkFor(s.clip().get());
    if (!chunk)
        return;
    Mix_Chunk* play = Prepare(chunk, s.time(), s.pitch(), v.own);
    if (!play)
        return;
    // From a position a loop goes on with the whole clip once the rest of this pass ran out (SyncSource).
    const bool whole = play == chunk || s.time() <= 0;
    v.channel = Play(play, s.EffectiveVolume(), where, s.loop() && whole ? -1 : 0, &v);
}

void SyncSource(AudioSource& s, Voice& v)
{
    const Placement where = PlacementOf(s);
    if (s.isClipPlaying()) {
        if (v.serial != s.playSerial() || v.channel < 0 || v.pitch != s.pitch()) {
            // Started, moved, or a new pitch: play again from the clock's position.
            v.serial = s.playSerial();
            StartClip(s, v, where);
        } else if (v.paused) {
            if (Ours(v.channel, &v))
                Mix_Resume(v.channel);
            v.paused = false;
        } else if (!Ours(v.channel, &v) && s.loop()) {
            // The rest of a pass from a position ran out: loop the whole clip.
            const int channel = v.channel;
            v.own.Free();
            v.channel = -1;
            if (Mix_Chunk* chunk = ChunkFor(s.clip().get()))
                if (Mix_Chunk* play = Prepare(chunk, 0, s.pitch(), v.own))
                    v.channel = Play(play, s.EffectiveVolume(), where, -1, &v, Mix_Playing(channel) ? -1 : channel);
        }
        if (Ours(v.channel, &v)) {
            Mix_Volume(v.channel, Volume(s.EffectiveVolume() * where.gain));
            Pan(v.channel, where, false);
        }
    } else if (s.isPaused() && v.channel >= 0 && v.serial == s.playSerial()) {
        if (!v.paused) {
            if (Ours(v.channel, &v))
                Mix_Pause(v.channel);
            v.paused = true;
        }
    } else if (v.channel >= 0) {
        v.serial = s.playSerial();
        Halt(v);
    }

    // One-shots: start the new ones (again after a change of pitch), forget those the engine's clock
    // has finished.
    for (auto it = v.shots.begin(); it != v.shots.end();) {
        bool live = false;
        for (const auto& shot : s.oneShots())
            live = live || shot.id == it->first;
        if (live) {
            ++it;
            continue;
        }
        if (Ours(it->second.channel, &it->second))
            Mix_HaltChannel(it->second.channel);
        it->second.own.Free();
        it = v.shots.erase(it);
    }
    for (const auto& shot : s.oneShots()) {
        auto [it, fresh] = v.shots.try_emplace(shot.id);
        Shot& played = it->second;
        const float gain = s.EffectiveVolume() * shot.volumeScale;
        if (!fresh && played.pitch == s.pitch()) {
            if (Ours(played.channel, &played)) {
                Mix_Volume(played.channel, Volume(gain * where.gain));
                Pan(played.channel, where, false);
            }
            continue;
        }
        if (Ours(played.channel, &played))
            Mix_HaltChannel(played.channel);
        played.channel = -1;
        played.pitch = s.pitch();
        Mix_Chunk* chunk = ChunkFor(shot.clip.get());
        if (!chunk)
            continue;
        if (Mix_Chunk* play = Prepare(chunk, shot.elapsed, s.pitch(), played.own))
            played.channel = Play(play, gain, where, 0, &played);
    }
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
            for (auto& [id, shot] : it->second.shots) {
                if (Ours(shot.channel, &shot))
                    Mix_HaltChannel(shot.channel);
                shot.own.Free();
            }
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
    for (auto& [source, voice] : s.voices) {
        voice.own.Free();
        for (auto& [id, shot] : voice.shots)
            shot.own.Free();
    }
    s.voices.clear();
    s.pans.clear();
    s.owners.clear();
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

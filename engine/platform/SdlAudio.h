#pragma once
// Sound output: the engine's audio sources played through SDL2_mixer (WAV, Ogg Vorbis and Opus files),
// each at its volume through its mixer groups, looped, paused, stopped and started at its position,
// at its pitch (the decoded samples resampled) and, as far as its spatial blend says, attenuated by
// distance and panned from the main camera (the listener). The engine's own clock stays the one that
// decides when a clip ends; with no sound device a silent driver consumes the sound at the same pace.
#include <string>

namespace Engine {

class SdlAudio
{
public:
    // Opens the device (the silent driver when asked, or when no device opens) and plays from the next
    // frame on. False, with the reason, when not even the silent driver opens.
    static bool Start(bool silent = false, std::string* why = nullptr);
    // Halts everything and closes the device.
    static void Stop();
    static bool running();
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", "disk", ...).
    static std::string driverName();
    // Brings the device's channels up to date with the sources now (also run once a frame).
    static void Sync();
};

} // namespace Engine

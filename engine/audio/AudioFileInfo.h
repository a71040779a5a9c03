#pragma once
// Length and format of WAV and Ogg (Vorbis or Opus) files, as the decoders that play them give them:
// SDL's WAV loader (the samples it decodes), libvorbisfile and libopusfile (their PCM totals).
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

struct AudioFileInfo
{
    bool ok = false;
    std::string error;  // why the data could not be read, when !ok
    std::string format; // "wav", "vorbis" or "opus"
    int channels = 0;
    int frequency = 0;        // samples per second
    std::int64_t samples = 0; // per channel
    float length() const { return frequency > 0 ? static_cast<float>(static_cast<double>(samples) / frequency) : 0; }

    // Decodes a RIFF/WAVE file.
    static AudioFileInfo FromWav(std::string_view data);
    // Opens an Ogg Opus or Ogg Vorbis file (its first logical stream) with its decoder.
    static AudioFileInfo FromOgg(std::string_view data);
    // Picks the decoder by the file's signature.
    static AudioFileInfo FromBytes(std::string_view data);
};

} // namespace Engine

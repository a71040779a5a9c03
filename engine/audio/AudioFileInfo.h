#pragma once
// Length and format of WAV and Ogg (Vorbis or Opus) files, read from their headers.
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

    // Reads the header of a RIFF/WAVE file.
    static AudioFileInfo FromWav(std::string_view data);
    // Reads the first logical stream of an Ogg file; the length comes from its last granule position.
    static AudioFileInfo FromOgg(std::string_view data);
    // Picks the reader by the file's signature.
    static AudioFileInfo FromBytes(std::string_view data);
};

} // namespace Engine

// The media readers: pictures (PNG) and sounds (WAV, Ogg Vorbis, Ogg Opus). Any bytes give a picture, a sound
// or an error, never a read past the end or memory taken by a size the file only declares. The first byte
// picks the reader (even: picture, odd: sound); the rest is the file.
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioFileInfo.h"
#include "engine/render/Texture2D.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Fuzz::SetUpProcess();
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        Engine::Texture2D texture(1, 1);
        const std::vector<std::uint8_t> bytes(data + 1, data + size);
        if (texture.LoadImage(bytes) &&
            texture.GetPixels32().size() != static_cast<std::size_t>(texture.width()) * texture.height())
            std::abort();
    } else {
        for (const Engine::AudioFileInfo& info :
             {Engine::AudioFileInfo::FromBytes(file), Engine::AudioFileInfo::FromWav(file),
              Engine::AudioFileInfo::FromOgg(file)}) {
            if (info.ok && (info.samples < 0 || info.channels <= 0 || info.frequency <= 0))
                std::abort();
            if (!info.ok && info.error.empty())
                std::abort();
        }
    }
    return 0;
}

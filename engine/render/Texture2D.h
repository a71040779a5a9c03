#pragma once
// A picture of RGBA8 pixels kept in memory; row 0 is the bottom row. A texture read from a file knows its size at
// once and decodes its pixels on their first use (drawing, reading or changing them).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace Engine {

enum class TextureFormat
{
    RGBA32,
    ARGB32,
    RGB24,
};

class Texture2D : public Texture
{
public:
    static constexpr int MaxSize = 16384;

    // Throws std::invalid_argument for a size outside 1..MaxSize.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    int width() const override { return width_; }
    int height() const override { return height_; }
    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }

    // Coordinates outside the picture read the nearest edge pixel.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // Coordinates outside the picture are ignored.
    void SetPixel(int x, int y, const Color& color);
    void SetPixel32(int x, int y, const Color32& color);
    std::vector<Color> GetPixels() const;
    const std::vector<Color32>& GetPixels32() const;
    // The list must hold width x height pixels, bottom row first; otherwise it is refused with an error.
    bool SetPixels(const std::vector<Color>& pixels);
    bool SetPixels32(const std::vector<Color32>& pixels);
    // A block of blockWidth x blockHeight pixels (bottom row first) at x, y; refused (false, logged) when
    // the block does not lie inside the picture or the list does not fit it.
    bool SetPixels32(int x, int y, int blockWidth, int blockHeight, const std::vector<Color32>& pixels);
    // Resizes, clearing the pixels to transparent black.
    bool Reinitialize(int width, int height);

    // Copies the rectangle of the active render texture (the screen when none is active) to (destX, destY).
    void ReadPixels(const Rect& source, int destX, int destY);
    // Hands the pixels to the graphics device (counted; headless keeps them here).
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    int applyCount() const { return applyCount_; }

    // PNG file bytes of the picture (8-bit RGBA).
    std::vector<std::uint8_t> EncodeToPNG() const;
    // Replaces size and pixels with a decoded PNG; false (and the texture unchanged) when the bytes are no PNG.
    bool LoadImage(const std::vector<std::uint8_t>& data);
    // Reads a PNG file into a new texture; none (with a logged error) when the file cannot be opened. A file
    // whose header cannot be read (or declares more pixels than the file can hold) logs one error and loads as
    // a 1x1 missing picture. Only the header is read here; the pixels are decoded on their first use. A file whose
    // pixels then turn out unreadable logs one error and reads as opaque white, as a missing picture is drawn.
    static std::shared_ptr<Texture2D> LoadPNGFile(const std::string& file);
    // A block of pixels, x and y from the bottom left.
    struct Block
    {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The block that holds every change made after the version, when all of them were blocks given to
    // SetPixels32 (the last few are kept); false when anything else changed meanwhile or too long ago.
    bool ChangedSince(std::uint64_t version, Block& area) const;
    // Whether the pixels are in memory (false while a file's pixels wait for their first use).
    bool decoded() const { return !pending_; }
    // Whether the file's pixels could not be decoded.
    bool decodeFailed() const { return decodeFailed_; }

private:
    struct PendingFile;
    Texture2D(int width, int height, std::shared_ptr<const PendingFile> pending);
    // The pixels, decoded first when they still wait in the file's bytes.
    std::vector<Color32>& Pixels() const;
    void Decode() const;
    // Drops the file's bytes not yet decoded: all pixels are replaced.
    void DropPending();
    // Whether a list of count pixels fits the picture; logs an error for the operation when not.
    bool FitsPixels(std::size_t count, const char* operation) const;
    int width_;
    int height_;
    TextureFormat format_;
    bool mipChain_;
    int applyCount_ = 0;
    // The last blocks set, with the version each made.
    static constexpr std::size_t kKeptBlocks = 32;
    std::vector<std::pair<std::uint64_t, Block>> blocks_;
    mutable std::vector<Color32> pixels_;
    mutable std::shared_ptr<const PendingFile> pending_;
    mutable bool decodeFailed_ = false;
};

} // namespace Engine

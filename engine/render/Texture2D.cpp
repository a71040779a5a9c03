/*
 * Keeps a picture as RGBA pixels, bottom row first, and moves it between PNG data, callers and the
 * screen or a render target. A loaded file is held as bytes after its header is checked; Pixels()
 * decodes it on first use. Code that touches pixels_ must therefore call Pixels() first, or
 * DropPending() when it replaces the whole picture. Edits end with Changed(), and block writes are
 * also recorded so that ChangedSince can name the area to upload. Unreadable files become white
 * pictures with decodeFailed_ set.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>
#include <png.h>
#include <set>
#include <stdexcept>

#include "engine/input/Screen.h"
#include "engine/log/Debug.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

namespace {
void CheckSize(int width, int height)
{
    if (width < 1 || height < 1 || width > Texture2D::MaxSize || height > Texture2D::MaxSize)
        throw std::invalid_argument("Texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is outside 1.." + std::to_string(Texture2D::MaxSize));
}

// Decodes a PNG into RGBA pixels, bottom row first; the message says why not.
bool DecodePng(png_image& image, std::vector<Color32>& pixels, std::string& message)
{
    image.format = PNG_FORMAT_RGBA;
    pixels.assign(static_cast<std::size_t>(image.width) * image.height, Color32{0, 0, 0, 0});
    // PNG stores the top row first. A negative stride makes libpng fill the buffer from its end,
    // so the bottom row lands at index 0.
    const png_int_32 stride = -static_cast<png_int_32>(image.width * 4);
    // On success libpng frees its own state, but width and height stay in the struct, and
    // LoadImage reads them afterwards.
    if (png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr))
        return true;
    message = image.message;
    png_image_free(&image);
    return false;
}

std::uint32_t BigEndian32(const std::uint8_t* at)
{
    // PNG writes its numbers with the highest byte first: 0, 0, 1, 0 is 256.
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

// Checks the sizes the header declares against the file: the pixel rows deflate packs into its image data
// can be at most 1032 times its size, so a small file that declares a huge picture is refused before any
// memory is taken for it.
bool CheckPngSizes(const std::vector<std::uint8_t>& data, std::string& message)
{
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 33 bytes are the 8-byte signature and the whole IHDR chunk: 4 for the length, 4 for the
    // type, 13 of data and 4 of checksum. Having them all makes the fixed offsets up to 25 below
    // valid.
    if (data.size() < 33 || std::memcmp(data.data(), signature, 8) != 0 || std::memcmp(&data[12], "IHDR", 4) != 0) {
        message = "no PNG header";
        return false;
    }
    const std::uint64_t width = BigEndian32(&data[16]), height = BigEndian32(&data[20]);
    const unsigned depth = data[24], colour = data[25];
    // Colour type 2 is RGB, 4 is grey with alpha and 6 is RGBA; grey and palette pictures have one
    // value per pixel.
    const unsigned channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    // Each row starts with a filter byte, and its bits are rounded up to whole bytes: 10 pixels of
    // 1-bit grey take 1 + 17 / 8 = 3 bytes.
    const std::uint64_t rowBytes = 1 + (width * channels * depth + 7) / 8;
    const std::uint64_t raw = height * rowBytes;
    // A file of 100 bytes may declare up to 104224 raw bytes. A 1000x1000 picture in 8-bit RGBA
    // needs 4001000 and is refused.
    if (raw > std::uint64_t{1032} * data.size() + 1024) {
        message = "the header declares " + std::to_string(width) + "x" + std::to_string(height) +
                  " pixels, more than a file of " + std::to_string(data.size()) + " bytes can hold";
        return false;
    }
    return true;
}

// Reads the header of a PNG (image left open for decoding); false when the bytes are no PNG of a usable size.
bool BeginPng(const std::vector<std::uint8_t>& data, png_image& image, std::string* why = nullptr)
{
    std::string message;
    if (!CheckPngSizes(data, message)) {
        if (why)
            *why = message;
        return false;
    }
    // libpng expects a zeroed struct with the version set before it starts reading.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // libpng keeps a pointer to these bytes instead of copying them, so they must outlive the
    // decoding. After a true result the caller has to finish the read or free the image.
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        if (why)
            *why = image.message;
        return false;
    }
    if (image.width < 1 || image.height < 1 || image.width > static_cast<png_uint_32>(Texture2D::MaxSize) ||
        image.height > static_cast<png_uint_32>(Texture2D::MaxSize)) {
        if (why)
            *why = "a size outside 1.." + std::to_string(Texture2D::MaxSize);
        // The header was opened successfully here, so its state has to be released before refusing
        // the size.
        png_image_free(&image);
        return false;
    }
    return true;
}

// Says once per file that its picture cannot be read: a scene asks for the same picture again and again.
void LogUnreadableOnce(const std::string& file, const std::string& why)
{
    static std::mutex mutex;
    static std::set<std::string> reported;
    {
        // The lock covers the set alone and is released before the message is logged.
        std::lock_guard lock(mutex);
        if (!reported.insert(file).second)
            return;
    }
    Debug::LogError("Texture file " + file + " is not a readable PNG (" + why + "); it is drawn as a missing picture");
}
} // namespace

// A file's bytes kept until its pixels are first used.
struct Texture2D::PendingFile
{
    std::string file;
    std::vector<std::uint8_t> bytes;
};

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : width_(width), height_(height), format_(format), mipChain_(mipChain)
{
    // Must come before the allocation: a negative size cast to size_t would ask for an enormous
    // buffer.
    CheckSize(width, height);
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{0, 0, 0, 0});
}

// Leaves pixels_ empty until Decode() fills it. The size is not checked here; LoadPNGFile passes
// one that BeginPng has accepted.
Texture2D::Texture2D(int width, int height, std::shared_ptr<const PendingFile> pending)
    : width_(width), height_(height), format_(TextureFormat::RGBA32), mipChain_(true), pending_(std::move(pending))
{}

// Const, yet it may fill pixels_ on the first call. Later calls find nothing pending and just
// return the pixels.
std::vector<Color32>& Texture2D::Pixels() const
{
    if (pending_)
        Decode();
    return pixels_;
}

void Texture2D::Decode() const
{
    // Taking the bytes out first means that decoding is tried once, whether it succeeds or not,
    // and that this texture's hold on them ends with the function.
    std::shared_ptr<const PendingFile> pending = std::move(pending_);
    pending_.reset();
    png_image image;
    std::string message = "no header";
    // The header passed the same checks at loading, so a failure here normally comes from the
    // image data, and the decoded size matches width_ and height_.
    if (BeginPng(pending->bytes, image) && DecodePng(image, pixels_, message))
        return;
    decodeFailed_ = true;
    Debug::LogError("Texture file " + pending->file + " cannot be decoded (" + message +
                    "); it is drawn as a missing picture");
    // Keeps the declared size, so callers can go on indexing by width_ and height_.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32{255, 255, 255, 255});
}

// For changes that replace the whole picture. Without it the next Pixels() call would decode the
// old file over the new content; the failure flag belongs to that old content too.
void Texture2D::DropPending()
{
    pending_.reset();
    decodeFailed_ = false;
}

const std::vector<Color32>& Texture2D::GetPixels32() const
{
    return Pixels();
}

Color32 Texture2D::GetPixel32(int x, int y) const
{
    // Reads outside the picture give the nearest edge pixel: x = -3 reads column 0. Writes outside
    // are ignored instead, see SetPixel32.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return Pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

Color Texture2D::GetPixel(int x, int y) const
{
    return GetPixel32(x, y).ToColor();
}

void Texture2D::SetPixel32(int x, int y, const Color32& color)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    Pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = color;
    Changed();
}

void Texture2D::SetPixel(int x, int y, const Color& color)
{
    SetPixel32(x, y, Color32::FromColor(color));
}

std::vector<Color> Texture2D::GetPixels() const
{
    std::vector<Color> out;
    // This call also decodes a pending file, which is why the loop can go over pixels_ directly.
    out.reserve(Pixels().size());
    for (auto& p : pixels_)
        out.push_back(p.ToColor());
    return out;
}

bool Texture2D::FitsPixels(std::size_t count, const char* operation) const
{
    if (count == static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_))
        return true;
    Debug::LogError(std::string("Texture2D.") + operation + ": " + std::to_string(count) + " pixels given for a " +
                    std::to_string(width_) + "x" + std::to_string(height_) + " texture");
    return false;
}

bool Texture2D::SetPixels(const std::vector<Color>& pixels)
{
    if (!FitsPixels(pixels.size(), "SetPixels"))
        return false;
    // Comes after the size check, so a refused call leaves a pending file untouched.
    DropPending();
    pixels_.resize(pixels.size());
    std::transform(pixels.begin(), pixels.end(), pixels_.begin(), [](const Color& c) { return Color32::FromColor(c); });
    Changed();
    return true;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels)
{
    if (!FitsPixels(pixels.size(), "SetPixels32"))
        return false;
    DropPending();
    pixels_ = pixels;
    Changed();
    return true;
}

bool Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight, const std::vector<Color32>& pixels)
{
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width_ || y + blockHeight > height_ ||
        pixels.size() != static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight)) {
        Debug::LogError("Texture2D.SetPixels32: a " + std::to_string(blockWidth) + "x" + std::to_string(blockHeight) +
                        " block at " + std::to_string(x) + "," + std::to_string(y) + " does not fit a " +
                        std::to_string(width_) + "x" + std::to_string(height_) + " texture");
        return false;
    }
    // The block covers just a part, so a pending file has to be decoded first to supply the
    // remaining pixels.
    Pixels();
    for (int row = 0; row < blockHeight; ++row)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row) * blockWidth, blockWidth,
                    pixels_.begin() + static_cast<std::ptrdiff_t>(y + row) * width_ + x);
    Changed();
    // The list is bounded, oldest first. Once a block is dropped, ChangedSince can no longer
    // answer for versions before it and returns false.
    if (blocks_.size() == kKeptBlocks)
        blocks_.erase(blocks_.begin());
    // Recorded after Changed(), so the block is filed under the version it produced.
    blocks_.emplace_back(version(), Block{x, y, blockWidth, blockHeight});
    return true;
}

// Finds one rectangle around the block writes made after the given version. False means either
// that nothing changed or that some change has no recorded block, so the caller must compare
// versions to tell these apart.
bool Texture2D::ChangedSince(std::uint64_t since, Block& area) const
{
    if (since >= version())
        return false;
    // Versions rise by one a change: the kept blocks after `since` must number the versions since.
    std::uint64_t count = 0;
    int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
    for (const auto& [at, block] : blocks_) {
        if (at <= since)
            continue;
        ++count;
        // Grows the rectangle to enclose each block: 2x2 blocks at 0,0 and 6,6 give an 8x8 area
        // that also takes in the pixels between them.
        x0 = std::min(x0, block.x);
        y0 = std::min(y0, block.y);
        x1 = std::max(x1, block.x + block.width);
        y1 = std::max(y1, block.y + block.height);
    }
    // From version 4 to 7 there must be three blocks. If one of those changes was a SetPixel, just
    // two are counted and the area is unknown.
    if (count != version() - since)
        return false;
    area = x1 > x0 && y1 > y0 ? Block{x0, y0, x1 - x0, y1 - y0} : Block{};
    return true;
}

bool Texture2D::Reinitialize(int width, int height)
{
    if (width < 1 || height < 1 || width > MaxSize || height > MaxSize)
        return false;
    DropPending();
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{0, 0, 0, 0});
    // This version has no block, so ChangedSince gives no area to callers from before the resize,
    // and blocks recorded for the old size are not returned.
    Changed();
    return true;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY)
{
    auto target = RenderTexture::active();
    std::vector<Color32> screen;
    const std::vector<Color32>* from;
    int sw, sh;
    int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    // The loop below writes into pixels_ directly and may cover just a part, so a pending file is
    // decoded first.
    Pixels();
    if (RenderBackend* backend = RenderSystem::Get().backend()) {
        // The device's pixels: read the part of the rectangle that lies inside the source.
        sw = target ? target->width() : Screen::width();
        sh = target ? target->height() : Screen::height();
        int x0 = std::max(0, sx), y0 = std::max(0, sy);
        int x1 = std::min(sw, sx + w), y1 = std::min(sh, sy + h);
        if (x1 <= x0 || y1 <= y0)
            return;
        // A failed read, like an empty overlap above, leaves the pixels and the version as they
        // were.
        if (!backend->ReadPixels(target.get(), x0, y0, x1 - x0, y1 - y0, screen))
            return;
        // Moves the destination by what was cut off on the low side. A source x of -10 with width
        // 30 reads 20 columns from 0 and writes them from destX + 10.
        destX += x0 - sx;
        destY += y0 - sy;
        sx = x0;
        sy = y0;
        w = x1 - x0;
        h = y1 - y0;
        // The read block stands in for the whole source from here on.
        sw = w;
        sh = h;
        from = &screen;
        sx = 0;
        sy = 0;
    } else if (target) {
        from = &target->pixels();
        sw = target->width();
        sh = target->height();
    } else {
        // Headless: the screen is black.
        sw = std::max(1, Screen::width());
        sh = std::max(1, Screen::height());
        screen.assign(static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh), Color32{0, 0, 0, 255});
        from = &screen;
    }
    for (int y = 0; y < h; ++y) {
        int ry = sy + y, dy = destY + y;
        // Rows outside the source or the destination are skipped, so the matching pixels keep
        // their old values; the same goes for columns below.
        if (ry < 0 || ry >= sh || dy < 0 || dy >= height_)
            continue;
        for (int x = 0; x < w; ++x) {
            int rx = sx + x, dx = destX + x;
            if (rx < 0 || rx >= sw || dx < 0 || dx >= width_)
                continue;
            pixels_[static_cast<std::size_t>(dy) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(dx)] =
                (*from)[static_cast<std::size_t>(ry) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(rx)];
        }
    }
    Changed();
}

// Both arguments are ignored. The setters have already changed the pixels in place, so this counts
// the call and raises the version once more.
void Texture2D::Apply(bool, bool)
{
    ++applyCount_;
    Changed();
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    // Negative stride: the bottom row comes first in memory.
    const png_int_32 stride = -static_cast<png_int_32>(width_ * 4);
    // One pass into a buffer of the largest size the picture can take: asking for the size first would
    // compress it twice.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    // Goes through Pixels(), so a file that is still pending is decoded before it is encoded
    // again.
    const std::vector<Color32>& pixels = Pixels();
    std::vector<std::uint8_t> out(size);
    // On entry size is the room in the buffer; on success libpng sets it to the bytes written, and
    // the buffer is cut to that below.
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), stride, nullptr)) {
        Debug::LogError(std::string("EncodeToPNG failed: ") + image.message);
        return {};
    }
    out.resize(size);
    return out;
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& data)
{
    png_image image;
    if (!BeginPng(data, image))
        return false;
    // Decodes into a local list, so bad data leaves the texture's present picture, size and
    // version alone.
    std::vector<Color32> pixels;
    std::string message;
    if (!DecodePng(image, pixels, message))
        return false;
    DropPending();
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    pixels_ = std::move(pixels);
    Changed();
    return true;
}

std::shared_ptr<Texture2D> Texture2D::LoadPNGFile(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives null, while one with unreadable content gives a flagged
    // white pixel. SpriteAtlas::Parse depends on the difference: null ends the parse.
    if (!in) {
        Debug::LogError("Cannot open texture file " + file);
        return nullptr;
    }
    auto pending = std::make_shared<PendingFile>();
    pending->file = file;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // An empty file, a failed size query or a short read all leave no bytes, which BeginPng then
    // refuses as having no header.
    if (size > 0) {
        pending->bytes.resize(static_cast<std::size_t>(size));
        if (!in.read(reinterpret_cast<char*>(pending->bytes.data()), size))
            pending->bytes.clear();
    }
    png_image image;
    std::string why = "no header";
    if (!BeginPng(pending->bytes, image, &why)) {
        // Drawn as the missing picture, so that what uses it (an atlas, a scene, a popup) still loads.
        LogUnreadableOnce(file, why);
        auto missing = std::make_shared<Texture2D>(1, 1);
        missing->pixels_.assign(1, Color32{255, 255, 255, 255});
        missing->decodeFailed_ = true;
        return missing;
    }
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    // Just the size was needed. Decode() opens the header again from the kept bytes, so libpng's
    // state need not be held until then.
    png_image_free(&image);
    return std::shared_ptr<Texture2D>(new Texture2D(width, height, std::move(pending)));
}

} // namespace Engine

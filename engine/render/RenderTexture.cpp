/*
 * Manages the pixel buffer of a render target and the one active target. The buffer is made by
 * pixels() when first needed, and Create and Clear both go through it. Release frees it, and the
 * next use makes it anew.
 */
#include "engine/render/RenderTexture.h"

#include <stdexcept>
#include <string>

#include "engine/core/Application.h"

namespace Engine {

namespace {
std::shared_ptr<RenderTexture>& Active()
{
    static auto* active = [] {
        auto* a = new std::shared_ptr<RenderTexture>();
        // Drops the shared hold at a world reset, so no target outlives its world through this
        // pointer.
        Application::worldReset().Add([a] { a->reset(); });
        return a;
    }();
    return *active;
}
} // namespace

RenderTexture::RenderTexture(int width, int height, int depth) : width_(width), height_(height), depth_(depth)
{
    if (width < 1 || height < 1 || width > 16384 || height > 16384)
        throw std::invalid_argument("RenderTexture size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is outside 1..16384");
}

bool RenderTexture::Create()
{
    created_ = true;
    pixels();
    return true;
}

void RenderTexture::Release()
{
    created_ = false;
    pixels_.clear();
    // clear() alone would keep the capacity; this asks for the memory back.
    pixels_.shrink_to_fit();
}

std::shared_ptr<RenderTexture> RenderTexture::active()
{
    return Active();
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target)
{
    Active() = std::move(target);
}

std::vector<Color32>& RenderTexture::pixels()
{
    // Empty means not made yet or released, since a valid size has at least one pixel. New pixels
    // are transparent black.
    if (pixels_.empty())
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32{0, 0, 0, 0});
    created_ = true;
    return pixels_;
}

void RenderTexture::Clear(const Color& color)
{
    auto& p = pixels();
    std::fill(p.begin(), p.end(), Color32::FromColor(color));
}

} // namespace Engine

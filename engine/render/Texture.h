/*
 * Gives textures their sampling settings, a change counter and a slot for the GPU-side resource.
 * Derived classes supply the size and call Changed() after altering pixels, so that a backend can
 * compare versions to tell whether its copy is out of date.
 */
#pragma once
// Base of the engine's textures.
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/render/GpuResource.h"

namespace Engine {

enum class FilterMode
{
    Point,
    Bilinear,
    Trilinear,
};

enum class TextureWrapMode
{
    Repeat,
    Clamp,
    Mirror,
};

class Texture : public Object
{
public:
    virtual int width() const = 0;
    virtual int height() const = 0;
    FilterMode filterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode)
    {
        filterMode_ = mode;
        // Raises the version even when the same mode is set again.
        Changed();
    }
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode)
    {
        wrapMode_ = mode;
        Changed();
    }
    // Raised by every change of the pixels or the settings (the backend uploads again).
    std::uint64_t version() const { return version_; }

    GpuResource* gpu() const { return gpu_.get(); }
    // Const, so a resource can be attached to a texture that is otherwise just read. The texture
    // owns it, and a replaced one is destroyed here.
    void SetGpu(std::unique_ptr<GpuResource> r) const { gpu_ = std::move(r); }

protected:
    void Changed() { ++version_; }

private:
    std::uint64_t version_ = 1;
    mutable std::unique_ptr<GpuResource> gpu_;
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
};

} // namespace Engine

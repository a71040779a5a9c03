#pragma once
// A texture that cameras render into; headless it keeps a pixel buffer.
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace Engine {

class RenderTexture : public Texture
{
public:
    // Throws std::invalid_argument for a size outside 1..16384.
    RenderTexture(int width, int height, int depth = 24);

    int width() const override { return width_; }
    int height() const override { return height_; }
    int depth() const { return depth_; }
    int antiAliasing() const { return antiAliasing_; }
    void SetAntiAliasing(int samples) { antiAliasing_ = samples < 1 ? 1 : samples; }

    bool Create();
    void Release();
    bool IsCreated() const { return created_; }

    // The target that reads (ReadPixels) and renders go to; none is the screen.
    static std::shared_ptr<RenderTexture> active();
    static void SetActive(std::shared_ptr<RenderTexture> target);

    // Pixels, bottom row first (created on first use).
    std::vector<Color32>& pixels();
    void Clear(const Color& color);

private:
    int width_;
    int height_;
    int depth_;
    int antiAliasing_ = 1;
    bool created_ = false;
    std::vector<Color32> pixels_;
};

} // namespace Engine

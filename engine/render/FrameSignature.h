#pragma once
// Engine-internal: what the picture of a frame is made of, as plain numbers. A frame whose numbers equal those of
// the last frame drawn would draw the same picture again.
#include <cstdint>
#include <vector>

namespace Engine {

class Camera;
class Renderer;
class SceneObject;
struct Color;

// Screen pixels from (x0, y0) up to, not including, (x1, y1); bottom row first.
struct PixelBox
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    void Add(const PixelBox& other);
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

class FrameSignature
{
public:
    // The numbers of a frame drawn by these cameras in this order, after `outsideRenders` renders outside the
    // frames (into textures the frame may show). False when something on the screen changes by itself from frame
    // to frame (an image effect that moves with time): every frame is then drawn.
    bool Take(const std::vector<Camera*>& cameras, std::uint64_t outsideRenders);
    bool operator==(const FrameSignature& other) const;
    // Where this frame's picture differs from that of `before` when only world renderers differ (moved, changed,
    // came into view or left it): the screen pixels they covered then and cover now. False when anything else
    // differs or a changed renderer is seen into a texture: the whole picture is to be drawn again.
    bool ChangedArea(const FrameSignature& before, PixelBox& area) const;
    void Swap(FrameSignature& other);
    void Clear();
    bool empty() const { return values_.empty(); }

private:
    // A world renderer some camera sees: its numbers in rendererValues_ [begin, end) and the screen pixels it
    // may cover (`local` false: it is seen into a texture, or its pixels cannot be told).
    struct Seen
    {
        const Renderer* renderer = nullptr;
        std::size_t begin = 0, end = 0;
        PixelBox box;
        bool local = true;
    };
    bool SameValues(const Seen& a, const FrameSignature& other, const Seen& b) const;

    void Add(std::uint64_t value) { values_.push_back(value); }
    void Add(bool value) { values_.push_back(value ? 1 : 0); }
    void Add(int value) { values_.push_back(static_cast<std::uint32_t>(value)); }
    void Add(const void* pointer) { values_.push_back(reinterpret_cast<std::uintptr_t>(pointer)); }
    void AddFloat(float value);
    void AddFloats(const float* values, int count);
    void AddColor(const Color& color);
    void AddCanvasTree(SceneObject& object);
    std::vector<std::uint64_t> values_;
    std::vector<std::uint64_t> rendererValues_;
    std::vector<Seen> seen_;
};

} // namespace Engine

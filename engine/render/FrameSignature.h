#pragma once
// Engine-internal: what the picture of a frame is made of, as plain numbers. A frame whose numbers equal those of
// the last frame drawn would draw the same picture again.
#include <cstdint>
#include <vector>

namespace Engine {

class Camera;
class SceneObject;
struct Color;

class FrameSignature
{
public:
    // The numbers of a frame drawn by these cameras in this order, after `outsideRenders` renders outside the
    // frames (into textures the frame may show). False when something on the screen changes by itself from frame
    // to frame (an image effect that moves with time): every frame is then drawn.
    bool Take(const std::vector<Camera*>& cameras, std::uint64_t outsideRenders);
    bool operator==(const FrameSignature& other) const { return values_ == other.values_; }
    void Swap(FrameSignature& other) { values_.swap(other.values_); }
    void Clear() { values_.clear(); }
    bool empty() const { return values_.empty(); }

private:
    void Add(std::uint64_t value) { values_.push_back(value); }
    void Add(bool value) { values_.push_back(value ? 1 : 0); }
    void Add(int value) { values_.push_back(static_cast<std::uint32_t>(value)); }
    void Add(const void* pointer) { values_.push_back(reinterpret_cast<std::uintptr_t>(pointer)); }
    void AddFloat(float value);
    void AddFloats(const float* values, int count);
    void AddColor(const Color& color);
    void AddCanvasTree(SceneObject& object);
    std::vector<std::uint64_t> values_;
};

} // namespace Engine

#pragma once
// What a render backend keeps on the graphics device for one mesh or texture; freed with its owner.
namespace Engine {

class GpuResource
{
public:
    virtual ~GpuResource() = default;
};

} // namespace Engine

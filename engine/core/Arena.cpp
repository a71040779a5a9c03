#include "engine/core/Arena.h"

#include <algorithm>
#include <cstdint>

namespace Engine {

namespace {
constexpr std::size_t kLargestBlock = 256 * 1024;
} // namespace

void* Arena::AllocateInNewBlock(std::size_t size, std::size_t alignment)
{
    auto aligned = [alignment](std::byte* p) {
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        return reinterpret_cast<std::byte*>((address + alignment - 1) & ~(static_cast<std::uintptr_t>(alignment) - 1));
    };
    // A new block, larger each time up to a limit, and always large enough for this request.
    if (size > static_cast<std::size_t>(-1) - alignment) {
        throw std::bad_alloc();
    }
    const std::size_t blockSize = std::max(nextBlockSize_, size + alignment);
    nextBlockSize_ = std::min(nextBlockSize_ * 2, kLargestBlock);
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(blockSize));
    std::byte* start = blocks_.back().get();
    end_ = start + blockSize;
    std::byte* p = aligned(start);
    next_ = p + size;
    return p;
}

} // namespace Engine

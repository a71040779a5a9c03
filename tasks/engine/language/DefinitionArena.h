#pragma once
// Memory for the definitions of one reading: handed out in order from large blocks, and given back all at
// once when the last object made in it is gone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <new>
#include <vector>

namespace Corvane::Tasks::Settings::Parsers {

class DefinitionArena : public std::pmr::memory_resource
{
public:
    DefinitionArena() = default;
    DefinitionArena(const DefinitionArena&) = delete;
    DefinitionArena& operator=(const DefinitionArena&) = delete;

    // Room for size bytes at the given alignment (a power of two); throws std::bad_alloc when there is none.
    void* Allocate(std::size_t size, std::size_t alignment)
    {
        // Most requests fit in the current block.
        const auto address = reinterpret_cast<std::uintptr_t>(next_);
        const auto aligned = (address + alignment - 1) & ~(static_cast<std::uintptr_t>(alignment) - 1);
        if (next_ && aligned <= reinterpret_cast<std::uintptr_t>(end_) &&
            reinterpret_cast<std::uintptr_t>(end_) - aligned >= size) {
            next_ = reinterpret_cast<std::byte*>(aligned + size);
            return reinterpret_cast<void*>(aligned);
        }
        return AllocateInNewBlock(size, alignment);
    }
    // The blocks taken from the heap so far.
    std::size_t BlockCount() const { return blocks_.size(); }

private:
    void* AllocateInNewBlock(std::size_t size, std::size_t alignment);
    // As a memory resource, for the lists inside definitions: what it hands out stays until the arena goes.
    void* do_allocate(std::size_t size, std::size_t alignment) override { return Allocate(size, alignment); }
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    std::size_t nextBlockSize_ = 4096;
};

// Allocates from an arena and keeps it alive: a shared pointer made with std::allocate_shared holds the arena
// for as long as its object lives. Nothing is given back one by one.
template <typename T> class ArenaAllocator
{
public:
    using value_type = T;

    explicit ArenaAllocator(std::shared_ptr<DefinitionArena> arena) : arena_(std::move(arena)) {}
    template <typename U> ArenaAllocator(const ArenaAllocator<U>& other) : arena_(other.arena_) {}

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(arena_->Allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T*, std::size_t) noexcept {}

    template <typename U> bool operator==(const ArenaAllocator<U>& other) const { return arena_ == other.arena_; }

private:
    template <typename U> friend class ArenaAllocator;
    std::shared_ptr<DefinitionArena> arena_;
};

} // namespace Corvane::Tasks::Settings::Parsers

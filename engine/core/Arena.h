#pragma once
// Memory for the objects of one reading: handed out in order from large blocks, and given back all at
// once when the last object made in it is gone.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <new>
#include <utility>
#include <vector>

namespace Engine {

class ArenaRef;

class Arena : public std::pmr::memory_resource
{
public:
    // A new arena, held by the reference given back.
    static ArenaRef Make();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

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

    // The arena lives while anything holds it: each ArenaRef, and each allocation through an ArenaAllocator until
    // it is given back. The last to let go frees it, on whichever thread that is.
    void Hold() noexcept { holders_.fetch_add(1, std::memory_order_relaxed); }
    void Release() noexcept
    {
        if (holders_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    std::size_t Holders() const noexcept { return holders_.load(std::memory_order_relaxed); }

private:
    Arena() = default;
    ~Arena() override = default;
    void* AllocateInNewBlock(std::size_t size, std::size_t alignment);
    // As a memory resource, for the lists inside objects made in the arena, which hold it for them: what it hands
    // out stays until the arena goes.
    void* do_allocate(std::size_t size, std::size_t alignment) override { return Allocate(size, alignment); }
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    std::size_t nextBlockSize_ = 4096;
    std::atomic<std::size_t> holders_{0};
};

// Holds an arena, as a shared pointer holds its object.
class ArenaRef
{
public:
    ArenaRef() = default;
    explicit ArenaRef(Arena* arena) noexcept : arena_(arena)
    {
        if (arena_)
            arena_->Hold();
    }
    ArenaRef(const ArenaRef& other) noexcept : ArenaRef(other.arena_) {}
    ArenaRef(ArenaRef&& other) noexcept : arena_(std::exchange(other.arena_, nullptr)) {}
    ArenaRef& operator=(ArenaRef other) noexcept
    {
        std::swap(arena_, other.arena_);
        return *this;
    }
    ~ArenaRef()
    {
        if (arena_)
            arena_->Release();
    }
    Arena* get() const noexcept { return arena_; }
    Arena& operator*() const noexcept { return *arena_; }
    Arena* operator->() const noexcept { return arena_; }
    explicit operator bool() const noexcept { return arena_ != nullptr; }

private:
    Arena* arena_ = nullptr;
};

inline ArenaRef Arena::Make()
{
    return ArenaRef(new Arena());
}

// Allocates from an arena: each allocation holds the arena until it is given back (a shared pointer made with
// std::allocate_shared holds it for as long as its object lives). Nothing is given back one by one. The allocator
// itself does not hold the arena: whoever makes one keeps an ArenaRef while using it.
template <typename T> class ArenaAllocator
{
public:
    using value_type = T;

    explicit ArenaAllocator(Arena& arena) noexcept : arena_(&arena) {}
    template <typename U> ArenaAllocator(const ArenaAllocator<U>& other) noexcept : arena_(other.arena_) {}

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        T* p = static_cast<T*>(arena_->Allocate(n * sizeof(T), alignof(T)));
        arena_->Hold();
        return p;
    }
    void deallocate(T*, std::size_t) noexcept { arena_->Release(); }

    template <typename U> bool operator==(const ArenaAllocator<U>& other) const { return arena_ == other.arena_; }

private:
    template <typename U> friend class ArenaAllocator;
    Arena* arena_;
};

} // namespace Engine

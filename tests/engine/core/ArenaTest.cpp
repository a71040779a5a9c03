/*
 * Checks the memory an arena hands out and how long the arena lives. The first test fills many
 * regions of mixed size and alignment and looks for overlaps. The other two make shared objects
 * through ArenaAllocator and drop them in different orders and on different threads; each such
 * object counts as a holder beside the ArenaRefs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Arena.h"

using Engine::Arena;
using Engine::ArenaAllocator;

namespace {

TEST(Arena, RequestsAreAlignedAndApart)
{
    struct Request
    {
        std::size_t size;
        std::size_t alignment;
    };
    // Small and odd sizes, strict alignments, and requests larger than any block grows to.
    const std::vector<Request> requests = {{1, 1},   {3, 1},    {8, 8},     {1, 16},      {24, 8},  {5, 64},
                                           {100, 4}, {4096, 8}, {5000, 16}, {300000, 32}, {7, 256}, {2, 2}};
    Engine::ArenaRef held = Arena::Make();
    Arena& arena = *held;
    struct Region
    {
        // The end is exclusive, so regions that touch are not an overlap.
        std::uintptr_t begin, end;
    };
    std::vector<Region> taken;
    for (int round = 0; round < 50; ++round) {
        for (const auto& r : requests) {
            SCOPED_TRACE(std::to_string(r.size) + " at " + std::to_string(r.alignment));
            auto* p = static_cast<unsigned char*>(arena.Allocate(r.size, r.alignment));
            const auto address = reinterpret_cast<std::uintptr_t>(p);
            ASSERT_EQ(address % r.alignment, 0u);
            std::memset(p, 0xAB, r.size);
            taken.push_back({address, address + r.size});
        }
    }
    // Once sorted by start, comparing neighbours is enough to cover all 600 regions.
    std::sort(taken.begin(), taken.end(), [](const Region& a, const Region& b) { return a.begin < b.begin; });
    for (std::size_t i = 1; i < taken.size(); ++i) {
        ASSERT_LE(taken[i - 1].end, taken[i].begin) << "regions overlap";
    }
    EXPECT_GT(arena.BlockCount(), 1u);
}

TEST(Arena, LivesAsLongAsTheObjectsMadeInIt)
{
    // Under LeakSanitizer an arena never freed fails the run; under AddressSanitizer one freed too early does.
    Engine::ArenaRef arena = Arena::Make();
    // A plain pointer adds no holder, so it may be used only while something else keeps the arena.
    Arena* watch = arena.get();
    auto text = std::allocate_shared<std::string>(ArenaAllocator<std::byte>(*arena), "a text long enough for the heap");
    auto numbers = std::allocate_shared<int[]>(ArenaAllocator<int>(*arena), 1000);
    Engine::ArenaRef copy = arena;
    // Two references and two objects.
    EXPECT_EQ(watch->Holders(), 4u);
    arena = Engine::ArenaRef();
    copy = Engine::ArenaRef();
    EXPECT_EQ(watch->Holders(), 2u);
    numbers[999] = 7;
    text.reset();
    // The numbers alone now keep the arena, and their memory must still be readable.
    EXPECT_EQ(watch->Holders(), 1u);
    EXPECT_EQ(numbers[999], 7);
    numbers.reset();
}

TEST(Arena, LetGoOnAnotherThread)
{
    std::vector<std::shared_ptr<std::string>> made;
    {
        Engine::ArenaRef arena = Arena::Make();
        for (int i = 0; i < 1000; ++i)
            made.push_back(std::allocate_shared<std::string>(ArenaAllocator<std::byte>(*arena), 40, 'x'));
    }
    // Half let go here and half on another thread at once: the arena goes exactly once, after the last.
    std::vector<std::shared_ptr<std::string>> other(made.begin() + 500, made.end());
    // Drops this vector's share of the second half before the thread starts, which leaves the
    // thread as the only owner of those objects.
    made.resize(500);
    std::thread t([&other] { other.clear(); });
    made.clear();
    // Joined before the vector the thread works on goes out of scope.
    t.join();
}

} // namespace

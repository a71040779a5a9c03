/*
 * Checks that an arena hands out aligned memory regions that do not overlap, and that it lives
 * until the last object made in it is gone. The first test asks the arena for raw memory. The
 * second goes through ArenaAllocator and std::allocate_shared, where the allocator's share in the
 * arena is what keeps it alive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tasks/engine/language/DefinitionArena.h"

using Corvane::Tasks::Settings::Parsers::ArenaAllocator;
using Corvane::Tasks::Settings::Parsers::DefinitionArena;

namespace {

TEST(DefinitionArena, RequestsAreAlignedAndApart)
{
    struct Request
    {
        std::size_t size;
        std::size_t alignment;
    };
    // Small and odd sizes, strict alignments, and requests larger than any block grows to.
    const std::vector<Request> requests = {{1, 1},   {3, 1},    {8, 8},     {1, 16},      {24, 8},  {5, 64},
                                           {100, 4}, {4096, 8}, {5000, 16}, {300000, 32}, {7, 256}, {2, 2}};
    DefinitionArena arena;
    struct Region
    {
        std::uintptr_t begin, end;
    };
    std::vector<Region> taken;
    for (int round = 0; round < 50; ++round) {
        for (const auto& r : requests) {
            SCOPED_TRACE(std::to_string(r.size) + " at " + std::to_string(r.alignment));
            auto* p = static_cast<unsigned char*>(arena.Allocate(r.size, r.alignment));
            const auto address = reinterpret_cast<std::uintptr_t>(p);
            ASSERT_EQ(address % r.alignment, 0u);
            // The whole region is written, so it must be usable up to its last byte.
            std::memset(p, 0xAB, r.size);
            taken.push_back({address, address + r.size});
        }
    }
    std::sort(taken.begin(), taken.end(), [](const Region& a, const Region& b) { return a.begin < b.begin; });
    for (std::size_t i = 1; i < taken.size(); ++i) {
        // Ends are exclusive, so regions that touch pass. After the sort by start, comparing
        // neighbours covers all 600 regions (50 rounds of 12 requests).
        ASSERT_LE(taken[i - 1].end, taken[i].begin) << "regions overlap";
    }
    EXPECT_GT(arena.BlockCount(), 1u);
}

TEST(DefinitionArena, LivesAsLongAsTheObjectsMadeInIt)
{
    auto arena = std::make_shared<DefinitionArena>();
    std::weak_ptr<DefinitionArena> watch = arena;
    auto text = std::allocate_shared<std::string>(ArenaAllocator<std::byte>(arena), "a text long enough for the heap");
    auto numbers = std::allocate_shared<int[]>(ArenaAllocator<int>(arena), 1000);
    // Drops the test's own share; from here the arena is held through the allocator copies kept
    // with text and numbers.
    arena.reset();
    EXPECT_FALSE(watch.expired());
    numbers[999] = 7;
    text.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(numbers[999], 7);
    numbers.reset();
    EXPECT_TRUE(watch.expired());
}

} // namespace

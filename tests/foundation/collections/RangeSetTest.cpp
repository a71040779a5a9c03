/*
 * Checks that RangeSet keeps its ints as ascending ranges with at least one absent value between
 * neighbours, whatever is added or removed, and that RangeDictionary finds the nearest key on its
 * chosen side. Make builds a set through AddRange, so the removal tests also depend on adding.
 * RangesOf reads the stored ranges back, and Members works out the expected count apart from the
 * set's own.
 */
#include "foundation/collections/RangeSet.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using Corvane::Xml::Utils::Collections::RangeDictionary;
using Corvane::Xml::Utils::Collections::RangeSet;

namespace {

using Ranges = std::vector<std::pair<int, int>>;

// Comparing the whole list checks the bounds, the order and the number of ranges at once, so two
// touching ranges left unmerged would show.
Ranges RangesOf(const RangeSet& set)
{
    Ranges out;
    for (int i = 0; i < set.RangeCount(); ++i)
        out.emplace_back(set.RangeLow(i), set.RangeHigh(i));
    return out;
}

// The start lists used here are already ascending and separated, so the set holds just the ranges
// listed.
RangeSet Make(const Ranges& ranges)
{
    RangeSet set;
    for (auto [lo, hi] : ranges)
        set.AddRange(lo, hi);
    return set;
}

std::int64_t Members(const Ranges& ranges)
{
    std::int64_t n = 0;
    // Widened before subtracting: kMin to kMax has 2^32 = 4294967296 members, more than an int can
    // hold.
    for (auto [lo, hi] : ranges)
        n += std::int64_t{hi} - lo + 1;
    return n;
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

} // namespace

TEST(RangeSet, AddMergesOverlappingAndTouchingRanges)
{
    // Touching is enough to merge: 6 joins 1-5 and 7-8 into 1-8. Adding 1-3 before 5-6 leaves 4
    // absent, so both ranges stay. In the rows at the limits, looking for a neighbour with high +
    // 1 or low - 1 in int would overflow.
    struct Row
    {
        Ranges start;
        std::pair<int, int> add;
        Ranges expected;
    } rows[] = {
        {{}, {1, 5}, {{1, 5}}},
        {{{1, 5}}, {7, 8}, {{1, 5}, {7, 8}}},
        {{{1, 5}, {7, 8}}, {6, 6}, {{1, 8}}},
        {{{1, 5}}, {2, 3}, {{1, 5}}},
        {{{1, 2}, {5, 6}}, {0, 10}, {{0, 10}}},
        {{{1, 2}, {5, 6}, {9, 9}}, {3, 4}, {{1, 6}, {9, 9}}},
        {{{5, 6}}, {1, 3}, {{1, 3}, {5, 6}}},
        {{{5, 6}}, {1, 4}, {{1, 6}}},
        {{{5, 6}}, {7, 9}, {{5, 9}}},
        {{{1, 1}, {3, 3}, {5, 5}}, {2, 4}, {{1, 5}}},
        {{{-10, -5}}, {-4, 0}, {{-10, 0}}},
        // The largest and smallest ints are ordinary members.
        {{{kMax - 2, kMax}}, {kMax - 5, kMax - 3}, {{kMax - 5, kMax}}},
        {{{0, 1}}, {kMax, kMax}, {{0, 1}, {kMax, kMax}}},
        {{{kMax, kMax}}, {kMax, kMax}, {{kMax, kMax}}},
        {{{kMin, kMin}}, {kMin + 1, kMin + 3}, {{kMin, kMin + 3}}},
        {{}, {kMin, kMax}, {{kMin, kMax}}},
    };
    for (const Row& r : rows) {
        RangeSet set = Make(r.start);
        set.AddRange(r.add.first, r.add.second);
        EXPECT_EQ(RangesOf(set), r.expected) << r.add.first << ".." << r.add.second;
        EXPECT_EQ(set.Count(), Members(r.expected));
    }
}

TEST(RangeSet, RemoveCutsAndSplitsRanges)
{
    // A removal can trim, split and drop ranges in one call: taking 2-10 from 1-3, 5-7 and 9-11
    // leaves 1 and 11. Removing values that lie in a gap changes nothing.
    struct Row
    {
        Ranges start;
        std::pair<int, int> remove;
        Ranges expected;
    } rows[] = {
        {{{1, 10}}, {3, 5}, {{1, 2}, {6, 10}}},
        {{{1, 10}}, {0, 0}, {{1, 10}}},
        {{{1, 10}}, {1, 10}, {}},
        {{{1, 10}}, {-5, 20}, {}},
        {{{1, 10}}, {10, 15}, {{1, 9}}},
        {{{1, 10}}, {-3, 1}, {{2, 10}}},
        {{{1, 3}, {5, 7}, {9, 11}}, {2, 10}, {{1, 1}, {11, 11}}},
        {{{1, 3}, {5, 7}}, {4, 4}, {{1, 3}, {5, 7}}},
        {{{1, 3}, {8, 9}}, {5, 6}, {{1, 3}, {8, 9}}},
        {{{kMax - 3, kMax}}, {kMax, kMax}, {{kMax - 3, kMax - 1}}},
        {{{kMin, kMin + 3}}, {kMin, kMin}, {{kMin + 1, kMin + 3}}},
        {{{kMin, kMax}}, {0, 0}, {{kMin, -1}, {1, kMax}}},
    };
    for (const Row& r : rows) {
        RangeSet set = Make(r.start);
        set.RemoveRange(r.remove.first, r.remove.second);
        EXPECT_EQ(RangesOf(set), r.expected) << r.remove.first << ".." << r.remove.second;
        EXPECT_EQ(set.Count(), Members(r.expected));
    }
}

TEST(RangeSet, InvalidRangesAreArgumentErrorsAndChangeNothing)
{
    RangeSet set = Make({{1, 5}});
    for (auto op : {0, 1}) {
        try {
            if (op == 0)
                set.AddRange(3, 2);
            else
                set.RemoveRange(3, 2);
            // FAIL returns from the test, so a call that does not throw cannot go unnoticed.
            FAIL() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "Invalid range: 3-2");
        }
    }
    // The bounds are checked before any change, so the set is as it was after both refusals.
    EXPECT_EQ(RangesOf(set), (Ranges{{1, 5}}));
    EXPECT_EQ(set.Count(), 5);
}

TEST(RangeSet, SingleMembersPositionsAndEnumeration)
{
    RangeSet set = Make({{1, 5}, {8, 8}});
    // Positions count members across ranges: 0 to 4 fall in 1-5, and position 5 is the 8.
    EXPECT_EQ(set[0], 1);
    EXPECT_EQ(set[4], 5);
    EXPECT_EQ(set[5], 8);
    EXPECT_THROW(set[6], std::out_of_range);
    EXPECT_THROW(set[-1], std::out_of_range);
    EXPECT_EQ(std::vector<int>(set.begin(), set.end()), (std::vector<int>{1, 2, 3, 4, 5, 8}));
    EXPECT_FALSE(set.Contains(6));
    EXPECT_TRUE(set.Contains(5));
    EXPECT_TRUE(set.Contains(8));
    EXPECT_FALSE(set.Contains(0));

    // Returns whether the value was a member. Removing 4 leaves 1-3 and 5, and adding it again
    // joins them into 1-5.
    EXPECT_TRUE(set.Remove(4));
    EXPECT_FALSE(set.Remove(4));
    set.Add(4);
    EXPECT_EQ(RangesOf(set), (Ranges{{1, 5}, {8, 8}}));
    set.Clear();
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(set.begin(), set.end());

    // No int follows kMax, so the iterator must notice the end of the range without stepping past
    // its high value.
    RangeSet top = Make({{kMax - 1, kMax}});
    EXPECT_EQ(std::vector<int>(top.begin(), top.end()), (std::vector<int>{kMax - 1, kMax}));
    EXPECT_TRUE(top.Contains(kMax));
}

TEST(RangeDictionary, NearestKeyLookups)
{
    // True picks the greatest key not above the one asked for, false the smallest key not below
    // it.
    RangeDictionary<int, const char*> lower(true);
    RangeDictionary<int, const char*> upper(false);
    for (auto* d : {&lower, &upper}) {
        // Added out of order on purpose: indexes refer to the sorted keys 10, 20, 30.
        d->Add(20, "twenty");
        d->Add(10, "ten");
        d->Add(30, "thirty");
        EXPECT_THROW(d->Add(20, "again"), std::invalid_argument);
    }
    struct Row
    {
        int key;
        int lowerIndex;
        int upperIndex;
    } rows[] = {{25, 1, 2}, {30, 2, 2}, {35, 2, 3}, {5, -1, 0}, {10, 0, 0}};
    // 25 lies between index 1 (20) and index 2 (30). With no key on the wanted side the index is
    // -1 for lower and the count, 3, for upper; an exact key gives its own index in both.
    for (const Row& r : rows) {
        EXPECT_EQ(lower.GetIndex(r.key), r.lowerIndex) << r.key;
        EXPECT_EQ(upper.GetIndex(r.key), r.upperIndex) << r.key;
    }
    EXPECT_EQ(lower.Get(5), nullptr);
    EXPECT_STREQ(lower.Get(25), "twenty");
    EXPECT_EQ(upper.Get(35), nullptr);
    EXPECT_STREQ(upper.Get(25), "thirty");
    EXPECT_EQ(lower.GetKey(0), 10);
    // The subscript takes a position, not a key, and throws when out of range, whereas Get takes a
    // key and gives null on a miss.
    EXPECT_STREQ(lower[2], "thirty");
    EXPECT_THROW(lower[3], std::out_of_range);
    EXPECT_TRUE(lower.Remove(20));
    EXPECT_FALSE(lower.Remove(20));
    EXPECT_EQ(lower.Count(), 2);
}

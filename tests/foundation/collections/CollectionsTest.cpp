/*
 * Checks a dictionary that holds several values per key, a dictionary that keeps insertion order,
 * helpers for printing, merging, picking and batching, and a comparable tuple. The tests mostly
 * make a small container, change it step by step and check the result after each step, so later
 * expectations depend on earlier lines. Absent keys, emptied keys, null entries and bad arguments
 * are covered next to the ordinary cases, because the containers answer them in different ways:
 * with a default value, false or an exception.
 */
#include <gtest/gtest.h>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/collections/CollectionsExtension.h"
#include "foundation/collections/GameCollectionsExtension.h"
#include "foundation/collections/LinkedDictionary.h"
#include "foundation/collections/MultiDictionary.h"
#include "foundation/collections/Tuple.h"

using Corvane::Xml::Utils::Collections::CollectionsExtension;
using Corvane::Xml::Utils::Collections::Hashtable;
using Corvane::Xml::Utils::Collections::IConsolidable;
using Corvane::Xml::Utils::Collections::MultiDictionary;
using Game::Utils::Collections::LinkedDictionary;
using GameExt = Game::Utils::Collections::CollectionsExtension;

namespace {

using Multi = MultiDictionary<std::string, std::string>;

// Copies one full walk into a vector, so that two walks can be compared.
std::vector<std::string> ValuesOf(const Multi& m)
{
    std::vector<std::string> out;
    for (const std::string& v : m.Values())
        out.push_back(v);
    return out;
}

} // namespace

// Count is the number of keys and TotalCount the number of values over all keys. Shift takes a
// key's first value and Pop its last; taking the final value also removes the key, as Pop("b")
// shows.
TEST(MultiDictionary, AddShiftPopKeepCounts)
{
    Multi m;
    m.Add("a", "x1");
    m.Add("a", "x2");
    m.Add("b", "y");
    EXPECT_EQ(m.Count(), 2);
    EXPECT_EQ(m.TotalCount(), 3);
    EXPECT_EQ(m.ListCount("a"), 2);
    EXPECT_EQ(m.ListCount("zz"), 0);

    EXPECT_EQ(m.Shift("a"), "x1");
    EXPECT_EQ(*m.Get("a"), std::vector<std::string>{"x2"});
    EXPECT_EQ(m.Pop("b"), "y");
    EXPECT_FALSE(m.ContainsKey("b"));
    EXPECT_EQ(m.Count(), 1);
    EXPECT_EQ(m.TotalCount(), 1);

    // Taking from an absent key gives a default-made value and leaves the counts alone.
    EXPECT_EQ(m.Pop("absent"), "");
    EXPECT_EQ(m.Shift("absent"), "");
    EXPECT_EQ(m.Get("absent"), nullptr);
    EXPECT_EQ(m.TotalCount(), 1);

    MultiDictionary<std::string, std::shared_ptr<int>> ptrs;
    // For a pointer type that default is null.
    EXPECT_EQ(ptrs.Pop("none"), nullptr);
}

TEST(MultiDictionary, RemovalsDropEmptiedKeys)
{
    Multi m;
    m.AddRange("a", {"1", "2", "1", "3"});
    // Removes the first match and no more: the second "1" stays.
    EXPECT_TRUE(m.Remove("a", "1"));
    EXPECT_EQ(*m.Get("a"), (std::vector<std::string>{"2", "1", "3"}));
    EXPECT_FALSE(m.Remove("a", "9"));
    EXPECT_FALSE(m.Remove("b", "1"));

    EXPECT_TRUE(m.RemoveAt("a", 0));
    // Two values are left, so index 2 is one past the end. It is refused with false, where
    // RemoveRange throws for a start that is too large.
    EXPECT_FALSE(m.RemoveAt("a", 2));
    EXPECT_FALSE(m.RemoveAt("a", -1));
    EXPECT_EQ(*m.Get("a"), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(m.TotalCount(), 2);

    EXPECT_THROW(m.RemoveRange("a", 3, 1), std::invalid_argument);
    // A count beyond the end is cut to what is there: from index 1 just "3" goes.
    m.RemoveRange("a", 1, 10);
    EXPECT_EQ(*m.Get("a"), std::vector<std::string>{"1"});
    m.RemoveRange("a", 0, 1);
    EXPECT_FALSE(m.ContainsKey("a"));
    // An absent key is accepted quietly, though a start of 5 would throw on a short list.
    m.RemoveRange("absent", 5, 5);
    EXPECT_EQ(m.TotalCount(), 0);

    m.Add("k", "v");
    m.Add("k", "w");
    // Without a value, the key goes together with both of its values, and the total falls by two.
    EXPECT_TRUE(m.Remove("k"));
    EXPECT_FALSE(m.Remove("k"));
    EXPECT_EQ(m.TotalCount(), 0);
}

// A key can exist with no values when it was added that way. Pop then returns the default and
// keeps the key, unlike a Pop that takes the last value.
TEST(MultiDictionary, EmptyRangeCreatesTheKey)
{
    Multi m;
    m.AddRange("a", {});
    EXPECT_TRUE(m.ContainsKey("a"));
    EXPECT_EQ(m.ListCount("a"), 0);
    EXPECT_EQ(m.Count(), 1);
    EXPECT_EQ(m.Pop("a"), "");
    EXPECT_TRUE(m.ContainsKey("a"));
}

TEST(MultiDictionary, MoveAppendsOrTransfers)
{
    Multi m;
    m.AddRange("a", {"1", "2"});
    m.AddRange("b", {"0"});
    EXPECT_TRUE(m.Move("a", "b"));
    EXPECT_FALSE(m.ContainsKey("a"));
    EXPECT_EQ(*m.Get("b"), (std::vector<std::string>{"0", "1", "2"}));
    // "c" does not exist yet, so the list arrives there in its old order.
    EXPECT_TRUE(m.Move("b", "c"));
    EXPECT_EQ(*m.Get("c"), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_FALSE(m.Move("a", "c"));
    // Moving a key onto itself succeeds and changes nothing; appending the list to itself would
    // have given 6 values.
    EXPECT_TRUE(m.Move("c", "c"));
    EXPECT_EQ(m.ListCount("c"), 3);
    EXPECT_EQ(m.TotalCount(), 3);
}

TEST(MultiDictionary, ValuesWalkEveryKeyAndCanBeRepeated)
{
    Multi m;
    m.AddRange("a", {"1", "2"});
    m.Add("b", "3");
    auto first = ValuesOf(m);
    // Compared without order, because the order of the keys is not part of what is checked; a
    // repeated walk must still give the same sequence.
    std::multiset<std::string> all(first.begin(), first.end());
    EXPECT_EQ(all, (std::multiset<std::string>{"1", "2", "3"}));
    EXPECT_EQ(ValuesOf(m), first);
    // Each key's values stay in order.
    auto one = std::find(first.begin(), first.end(), "1");
    EXPECT_EQ(*(one + 1), "2");
    m.Clear();
    EXPECT_TRUE(ValuesOf(m).empty());
    EXPECT_EQ(m.TotalCount(), 0);
}

TEST(MultiDictionary, AGivenStoreIsUsedAndCounted)
{
    auto store = std::make_shared<Multi::Store>();
    (*store)["a"] = {"1", "2"};
    // Values already in the store are counted on construction, and the Add below lands in the
    // caller's store, which then has two keys.
    Multi m(store);
    EXPECT_EQ(m.TotalCount(), 2);
    m.Add("b", "3");
    EXPECT_EQ(store->size(), 2u);
}

// Removing k2 from the middle leaves k1 and k3 in order. Set behaves like Add here: it accepts a
// new key and throws for one already present, leaving the old value in place.
TEST(LinkedDictionary, KeepsInsertionOrder)
{
    LinkedDictionary<std::string, std::shared_ptr<int>> d;
    d.Add("k1", std::make_shared<int>(1));
    d.Add("k2", std::make_shared<int>(2));
    d.Set("k3", std::make_shared<int>(3));
    EXPECT_TRUE(d.Remove("k2"));
    EXPECT_FALSE(d.Remove("k2"));
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"k1", "k3"}));

    std::vector<std::pair<std::string, int>> walked;
    for (auto [key, value] : d)
        walked.emplace_back(key, *value);
    EXPECT_EQ(walked, (std::vector<std::pair<std::string, int>>{{"k1", 1}, {"k3", 3}}));

    EXPECT_THROW(d.Add("k1", std::make_shared<int>(9)), std::invalid_argument);
    EXPECT_THROW(d.Set("k1", std::make_shared<int>(9)), std::invalid_argument);
    EXPECT_EQ(*d.Get("k1"), 1);
    EXPECT_EQ(d.Count(), 2);
    // Looking up an absent key gives null and does not insert it, as the size check on
    // ToDictionary below confirms.
    EXPECT_EQ(d["absent"], nullptr);

    LinkedDictionary<std::string, std::shared_ptr<int>> copy(d);
    // The copy has its own entries, so removing from it leaves the source at two.
    copy.Remove("k1");
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(copy.Keys(), std::vector<std::string>{"k3"});
    EXPECT_EQ(d.ToDictionary().size(), 2u);
    ASSERT_EQ(d.Values().size(), 2u);
    // Values come in the order of the keys, so k3's value is second.
    EXPECT_EQ(*d.Values()[1], 3);
}

TEST(LinkedDictionary, ChangingDuringAWalkFails)
{
    LinkedDictionary<std::string, int> d;
    d.Add("a", 1);
    d.Add("b", 2);
    // Wrapped in a lambda so that the whole loop is under the throw check. The entry removed is
    // the one the walk would visit next.
    auto walk = [&] {
        for (auto entry : d)
            if (entry.first == "a")
                d.Remove("b");
    };
    EXPECT_THROW(walk(), std::logic_error);
}

TEST(LinkedDictionary, EvictsOldestAsACache)
{
    LinkedDictionary<std::string, int> cache;
    for (int i = 0; i < 150; ++i) {
        // The check comes before the add, so the cache settles at 101 entries. Evictions run from
        // i = 101 to 149, 49 of them, taking id0 to id48 and leaving id49 as the oldest.
        if (cache.Count() > 100)
            cache.Remove(cache.Keys()[0]);
        cache.Add("id" + std::to_string(i), i);
    }
    EXPECT_EQ(cache.Count(), 101);
    EXPECT_EQ(cache.Keys().front(), "id49");
    EXPECT_EQ(cache.Get("id149"), 149);
}

TEST(CollectionsExtension, TextForms)
{
    std::map<std::string, int> ab{{"a", 1}, {"b", 2}};
    std::map<std::string, int> empty;
    // A typed null pointer, since a bare nullptr would give the template no map type to work from.
    const std::map<std::string, int>* none = nullptr;
    std::map<std::string, std::shared_ptr<int>> nullValue{{"a", nullptr}};
    EXPECT_EQ(CollectionsExtension::ToString(ab), "{a=1, b=2}");
    EXPECT_EQ(CollectionsExtension::ToString(empty), "{}");
    EXPECT_EQ(CollectionsExtension::ToString(none), "null");
    // Given a separator alone, the text has no braces; the form with three strings sets opening,
    // separator and closing.
    EXPECT_EQ(CollectionsExtension::ToString(ab, ";"), "a=1;b=2");
    EXPECT_EQ(CollectionsExtension::ToString(ab, "<", "|", ">"), "<a=1|b=2>");
    // A null value in a map prints as nothing after the "=", whereas a null item in a list is left
    // out along with its separator.
    EXPECT_EQ(CollectionsExtension::ToString(nullValue), "{a=}");

    EXPECT_EQ(CollectionsExtension::ToString(std::vector<int>{1, 2, 3}), "[1, 2, 3]");
    EXPECT_EQ(CollectionsExtension::ToString(std::vector<int>{}), "[]");
    // An empty string at the front leaves no separator behind, but one in the middle does, as the
    // next line shows.
    EXPECT_EQ(CollectionsExtension::ToString(std::vector<std::string>{"", "x"}), "[x]");
    EXPECT_EQ(CollectionsExtension::ToString(std::vector<std::string>{"x", "", "y"}), "[x, , y]");
    EXPECT_EQ(CollectionsExtension::ToString(std::list<double>{0.5, 2}, "-"), "0.5-2");
    std::vector<std::shared_ptr<int>> withNull{std::make_shared<int>(1), nullptr, std::make_shared<int>(3)};
    EXPECT_EQ(CollectionsExtension::ToString(withNull), "[1, 3]");
    const std::vector<int>* noSeq = nullptr;
    EXPECT_EQ(CollectionsExtension::ToString(noSeq), "null");
    EXPECT_EQ(CollectionsExtension::ToString(std::vector<bool>{true, false}), "[True, False]");
}

TEST(CollectionsExtension, AppendMergeAndDefaults)
{
    std::unordered_map<std::string, std::string> me{{"a", "1"}, {"b", "1"}};
    std::unordered_map<std::string, std::string> other{{"b", "2"}, {"c", "2"}};
    std::unordered_map<std::string, std::string> last{{"c", "3"}};
    // Later maps win: b comes from other, and c from last over other. The result is a new map and
    // me keeps its two entries.
    auto merged = CollectionsExtension::MergeLeft(me, &other, &last);
    EXPECT_EQ(merged, (std::unordered_map<std::string, std::string>{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    EXPECT_EQ(me.size(), 2u);

    // Append changes me itself and skips the null map.
    CollectionsExtension::Append(me, nullptr, &other);
    EXPECT_EQ(me, (std::unordered_map<std::string, std::string>{{"a", "1"}, {"b", "2"}, {"c", "2"}}));
    GameExt::Append(me, &last);
    EXPECT_EQ(me["c"], "3");

    EXPECT_EQ(CollectionsExtension::GetValueOrDefault(me, "a", std::string("d")), "1");
    EXPECT_EQ(CollectionsExtension::GetValueOrDefault(me, "z", std::string("d")), "d");
    int calls = 0;
    // The provider counts its calls to show that it runs when the key is missing and not when it
    // is found.
    auto provider = [&] {
        ++calls;
        return std::string("p");
    };
    EXPECT_EQ(CollectionsExtension::GetValueOrDefault(me, "a", provider), "1");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(CollectionsExtension::GetValueOrDefault(me, "z", provider), "p");
    EXPECT_EQ(calls, 1);
}

TEST(CollectionsExtension, DictionaryFromAnUntypedTable)
{
    // The keys are spelled as std::string because an any gives back exactly the type it holds; a
    // bare literal would be stored as a const char pointer.
    Hashtable table{{std::string("a"), 1}, {std::string("b"), 2}};
    auto typed = CollectionsExtension::ToDictionary<std::string, int>(&table);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->at("b"), 2);
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // template types. A null table gives an empty result, not an exception.
    EXPECT_FALSE((CollectionsExtension::ToDictionary<std::string, int>(nullptr)));
    Hashtable wrong{{std::string("a"), std::string("x")}};
    EXPECT_THROW((CollectionsExtension::ToDictionary<std::string, int>(&wrong)), std::bad_any_cast);
}

namespace {

// Polymorphic, so an Item pointer can be tested at run time for the consolidating interface, which
// Stack has and Plain lacks.
struct Item
{
    virtual ~Item() = default;
    int amount = 0;
};
struct Plain : Item
{};
struct Stack : Item, IConsolidable<std::shared_ptr<Item>>
{
    // amount belongs to the base class, so it is set in the body and not in the initializer list.
    Stack(std::string k, int n) : key(std::move(k)) { amount = n; }
    std::string key;
    std::string ConsolidationKey() const override { return key; }
    std::shared_ptr<Item> Consolidate(std::shared_ptr<Item> other) override
    {
        // Returns a new stack with the sum and leaves both inputs as they were.
        return std::make_shared<Stack>(key, amount + other->amount);
    }
};

} // namespace

TEST(CollectionsExtension, ConsolidateMergesByKey)
{
    auto p1 = std::make_shared<Plain>();
    auto p2 = std::make_shared<Plain>();
    std::vector<std::shared_ptr<Item>> items{std::make_shared<Stack>("x", 1),
                                             p1,
                                             nullptr,
                                             std::make_shared<Stack>("y", 5),
                                             std::make_shared<Stack>("x", 2),
                                             p2,
                                             std::make_shared<Stack>("x", 4)};
    // The two plain items come first, in order and unmerged, and the null is dropped. The stacks
    // follow, one per key: x is 1 + 2 + 4 = 7 and y stays 5.
    auto out = CollectionsExtension::Consolidate(items);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], p1);
    EXPECT_EQ(out[1], p2);
    EXPECT_EQ(static_cast<Stack&>(*out[2]).key, "x");
    EXPECT_EQ(out[2]->amount, 7);
    EXPECT_EQ(out[3]->amount, 5);
}

TEST(CollectionsExtension, RandomPicks)
{
    std::vector<int> values{1, 2, 3, 4};
    std::set<int> seen;
    // With even picks, the chance that 400 draws miss one of four values is around 0.75 to the
    // power 400, so a failure here points to the picking and not to bad luck.
    for (int i = 0; i < 400; ++i)
        seen.insert(CollectionsExtension::RandomElement(values));
    // Back-to-back calls still spread over every element.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    std::list<int> one{7};
    EXPECT_EQ(CollectionsExtension::RandomElement(one), 7);
    EXPECT_THROW(CollectionsExtension::RandomElement(std::vector<int>{}), std::out_of_range);
    // Returns a null pointer for an empty list, where RandomElement throws.
    EXPECT_EQ(CollectionsExtension::RandomElementOrDefault(std::vector<std::shared_ptr<int>>{}), nullptr);
}

TEST(GameCollectionsExtension, InAndBatch)
{
    EXPECT_TRUE(GameExt::In(2, 1, 2));
    EXPECT_FALSE(GameExt::In(3, 1, 2));
    // With no candidates the answer is false.
    EXPECT_FALSE(GameExt::In(3));

    // Item count, batch size and the batch sizes expected: 25 by 10 gives 10, 10 and 5, and no
    // items give no batch at all.
    struct Row
    {
        int items;
        int size;
        std::vector<std::size_t> sizes;
    } rows[] = {{25, 10, {10, 10, 5}}, {20, 10, {10, 10}}, {0, 10, {}}, {3, 1, {1, 1, 1}}, {2, 5, {2}}};
    for (const Row& r : rows) {
        std::vector<int> source(static_cast<std::size_t>(r.items));
        for (int i = 0; i < r.items; ++i)
            source[static_cast<std::size_t>(i)] = i;
        std::vector<std::size_t> sizes;
        std::vector<int> flat;
        const std::vector<int>* listObject = nullptr;
        bool sameObject = true;
        for (const std::vector<int>& batch : GameExt::Batch(source, r.size)) {
            // The walk hands out the same vector object each time and refills it, so a caller who
            // wants to keep a batch must copy it, as the insert into flat does.
            if (listObject && listObject != &batch)
                sameObject = false;
            listObject = &batch;
            sizes.push_back(batch.size());
            flat.insert(flat.end(), batch.begin(), batch.end());
        }
        EXPECT_EQ(sizes, r.sizes) << r.items << "/" << r.size;
        EXPECT_EQ(flat, source);
        EXPECT_TRUE(sameObject);
    }
    std::vector<int> any{1};
    // The bad size is refused by the call itself, before any walk begins.
    EXPECT_THROW(GameExt::Batch(any, 0), std::invalid_argument);

    // A temporary source lives as long as the walk.
    std::vector<std::size_t> sizes;
    for (const auto& batch : GameExt::Batch(std::vector<std::string>(7, "id"), 3))
        sizes.push_back(batch.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 3, 1}));
}

TEST(Tuple, EqualItemsMakeEqualTuples)
{
    auto a = Tuple<>::Create(std::string("bp1"), 3);
    auto b = Tuple<>::Create(std::string("bp1"), 3);
    auto c = Tuple<>::Create(std::string("bp1"), 4);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a.Item1(), "bp1");
    EXPECT_EQ(a.Item2(), 3);
    // a and b are equal and must also hash alike, so the set keeps two of the three.
    std::unordered_set<Tuple<std::string, int>> set{a, b, c};
    EXPECT_EQ(set.size(), 2u);
    auto t3 = Tuple<>::Create(1, 2.5, std::string("z"));
    EXPECT_EQ(t3.Item3(), "z");
    EXPECT_EQ(Tuple<>::Create(1), Tuple<int>(1));
}

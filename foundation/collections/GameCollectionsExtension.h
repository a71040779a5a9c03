#pragma once
// The game's collection operations: In, Batch and Append.
#include <iterator>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/collections/CollectionsExtension.h"

namespace Game::Utils::Collections {

// Lazy batches of a sequence. One list object is refilled for every batch, so a caller
// finishes with (or copies) a batch before asking for the next. A sequence is walked once.
template <typename It> class BatchSequence
{
public:
    using Item = std::decay_t<decltype(*std::declval<It>())>;

    BatchSequence(It first, It last, int size, std::shared_ptr<const void> keepAlive = nullptr)
        : cursor(first), last(last), size(size), keepAlive(std::move(keepAlive))
    {
        if (size < 1)
            throw std::invalid_argument("Batch size must be at least 1");
    }

    class iterator
    {
    public:
        using value_type = std::vector<Item>;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        const std::vector<Item>& operator*() const { return owner->batch; }
        const std::vector<Item>* operator->() const { return &owner->batch; }
        iterator& operator++()
        {
            if (!owner->Fill())
                owner = nullptr;
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& a, const iterator& b) { return a.owner == b.owner; }

    private:
        friend class BatchSequence;
        explicit iterator(BatchSequence* o) : owner(o) {}
        BatchSequence* owner = nullptr;
    };

    iterator begin() { return Fill() ? iterator(this) : iterator(); }
    iterator end() { return iterator(); }

private:
    bool Fill()
    {
        batch.clear();
        while (cursor != last && static_cast<int>(batch.size()) < size) {
            batch.push_back(*cursor);
            ++cursor;
        }
        return !batch.empty();
    }

    It cursor;
    It last;
    int size;
    std::shared_ptr<const void> keepAlive;
    std::vector<Item> batch;
};

class CollectionsExtension
{
public:
    // True when one of values equals value.
    template <typename T, typename... Ts> static bool In(const T& value, const Ts&... values)
    {
        return ((value == values) || ...);
    }

    // Lists of up to size items, in order; size below 1 is std::invalid_argument.
    // A temporary source is kept alive by the sequence.
    template <typename R> static auto Batch(const R& source, int size)
    {
        return BatchSequence<decltype(std::begin(source))>(std::begin(source), std::end(source), size);
    }
    template <typename R>
    requires(!std::is_lvalue_reference_v<R>) static auto Batch(R&& source, int size)
    {
        auto owned = std::make_shared<const std::decay_t<R>>(std::move(source));
        return BatchSequence<decltype(std::begin(*owned))>(std::begin(*owned), std::end(*owned), size, owned);
    }

    template <typename M, typename... Others> static void Append(M& me, Others... others)
    {
        Corvane::Xml::Utils::Collections::CollectionsExtension::Append(me, others...);
    }
};

} // namespace Game::Utils::Collections

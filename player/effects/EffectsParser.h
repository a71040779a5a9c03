#pragma once
// Turns the "effects" array of a server answer into effect records, one element at a time.
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player/effects/IEffectParser.h"

namespace Game::Api::Effects {

class EffectsParser;

// A lazy sequence of records: nothing is parsed until it is walked, each walk
// starts again at the first element and builds new records, and an element is
// parsed only when the walk moves on to it.
class EffectSequence
{
public:
    class iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::shared_ptr<IEffect>;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        iterator() = default;
        reference operator*() const { return current_; }
        pointer operator->() const { return &current_; }
        iterator& operator++()
        {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        friend bool operator==(const iterator& a, const iterator& b)
        {
            return a.sequence_ == b.sequence_ && a.index_ == b.index_;
        }

    private:
        friend class EffectSequence;
        iterator(const EffectSequence* sequence, std::size_t index) : sequence_(sequence), index_(index) {}
        void Advance();

        const EffectSequence* sequence_ = nullptr;
        std::size_t index_ = 0; // the element after the current record
        std::shared_ptr<IEffect> current_;
    };

    explicit EffectSequence(std::optional<PlayerData::Json> effects) : effects_(std::move(effects)) {}

    iterator begin() const;
    iterator end() const { return iterator(this, Size() + 1); }
    // Walks the whole sequence once.
    std::vector<std::shared_ptr<IEffect>> ToList() const;

private:
    std::size_t Size() const { return effects_ ? effects_->size() : 0; }
    std::optional<PlayerData::Json> effects_;
};

class EffectsParser
{
public:
    static EffectsParser& Instance();

    // The parser of an id (exact case), or null.
    const IEffectParser* FindParser(const std::string& id) const;
    // The records of an "effects" array (null or not an array: none).
    EffectSequence Parse(const PlayerData::Json* effectsArray) const;
    // One element: the record, or null (an unknown id is logged).
    std::shared_ptr<IEffect> ParseElement(const PlayerData::Json& element) const;

private:
    EffectsParser();
    std::map<std::string, std::unique_ptr<IEffectParser>> _parsers;
};

} // namespace Game::Api::Effects

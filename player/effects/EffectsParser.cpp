/*
 * Turns a server's effects array into records through a table that maps effect ids to parser
 * objects. Parse only wraps the array; walking the resulting sequence sends each element through
 * ParseElement, which picks the parser by id and hands it the properties. Elements that give no
 * record are skipped, so a walk yields no null. An element is parsed only once the caller has
 * moved past the previous record, so a parser that reads the player's state sees the effects
 * applied so far.
 */
#include "player/effects/EffectsParser.h"

#include "engine/log/Debug.h"
#include "player/effects/EffectParsers.h"

namespace Game::Api::Effects {

using PlayerData::Json;
using PlayerData::JsonReader;

EffectsParser& EffectsParser::Instance()
{
    static EffectsParser single;
    return single;
}

EffectsParser::EffectsParser()
{
    // Ids are matched exactly as written here. emplace leaves an existing key alone, so a second
    // registration of the same id would be ignored.
    _parsers.emplace("INCREMENT_COINS", std::make_unique<Factories::AddCoinsParser>());
    _parsers.emplace("DECREMENT_COINS", std::make_unique<Factories::RemoveCoinsParser>());
    _parsers.emplace("INCREMENT_GEMS", std::make_unique<Parsers::AddGemsParser>());
    _parsers.emplace("DECREMENT_GEMS", std::make_unique<Parsers::RemoveGemsParser>());
    _parsers.emplace("SET_LEVEL", std::make_unique<Parsers::SetLevelParser>());
    _parsers.emplace("NEW_CAPSULE", std::make_unique<Parsers::AddCapsuleParser>());
    _parsers.emplace("NEW_MODEL", std::make_unique<Parsers::AddModelParser>());
    _parsers.emplace("NONE", std::make_unique<Parsers::NullEffectParser>());
}

// The parser stays owned by the table; callers must not delete it.
const IEffectParser* EffectsParser::FindParser(const std::string& id) const
{
    auto it = _parsers.find(id);
    return it == _parsers.end() ? nullptr : it->second.get();
}

EffectSequence EffectsParser::Parse(const Json* effectsArray) const
{
    if (effectsArray == nullptr || !effectsArray->is_array())
        return EffectSequence(std::nullopt);
    // The sequence takes its own copy of the array, so it can be walked after the server answer is
    // gone.
    return EffectSequence(*effectsArray);
}

std::shared_ptr<IEffect> EffectsParser::ParseElement(const Json& element) const
{
    const Json* id = JsonReader::Child(&element, "id");
    // The name stays empty when the id is missing or is not a string; such an element takes the
    // same logged path as an unknown id.
    const std::string name = id != nullptr && id->is_string() ? id->get<std::string>() : std::string();
    const IEffectParser* parser = id != nullptr && id->is_string() ? FindParser(name) : nullptr;
    if (parser == nullptr) {
        Engine::Debug::LogErrorFormat("No effect parser found for {0}", name);
        return nullptr;
    }
    // A null from here is not logged: "NONE" has a parser that returns null on purpose.
    return parser->Parse(JsonReader::Object(&element, "properties"));
}

EffectSequence::iterator EffectSequence::begin() const
{
    // Starts before the first element and advances once to load the first record. With an empty
    // array this goes straight to index 1, which equals end().
    iterator it(this, 0);
    it.Advance();
    return it;
}

// With two usable elements the index is 1 at the first record, 2 at the second and 3 at the end.
// The end is size + 1 because the last record may already stand at index size; an end of size
// would drop it.
void EffectSequence::iterator::Advance()
{
    current_.reset();
    const std::size_t size = sequence_->Size();
    while (index_ < size) {
        // The index moves on before parsing, so an element without a record is passed over and
        // never tried again.
        const Json& element = (*sequence_->effects_)[index_++];
        if ((current_ = EffectsParser::Instance().ParseElement(element)))
            return;
    }
    // Past the last element: the end position.
    index_ = size + 1;
}

// Parses all elements before the caller can apply one, so no parser sees the effect of an earlier
// record in the list.
std::vector<std::shared_ptr<IEffect>> EffectSequence::ToList() const
{
    std::vector<std::shared_ptr<IEffect>> list;
    for (const auto& effect : *this)
        list.push_back(effect);
    return list;
}

} // namespace Game::Api::Effects

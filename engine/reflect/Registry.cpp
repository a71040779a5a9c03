/*
 * Holds the run-time types and answers lookups by name or C++ type. Add stores a new type in
 * types_, which owns it, and indexes it by raw pointer in byName_ and, when it has one, in byCpp_.
 * A lookup by name tries that index first, then takes the name apart as a generic one and calls
 * Find again for its arguments. ListOf, DictionaryOf and NullableOf create instances through Add,
 * so even const lookups can change the tables. The detail functions fall back to the shared
 * registry when given none.
 */
#include "engine/reflect/Registry.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "engine/reflect/Convert.h"

namespace Engine::Reflect {

namespace {

// Splits "a, List<b>, c" at the commas outside angle brackets; empty on unbalanced brackets.
std::vector<std::string_view> SplitArguments(std::string_view s)
{
    std::vector<std::string_view> out;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The decrement is part of the test, so a '>' with nothing open ends the split at once:
        // "a>,<b" gives no arguments although its brackets are equal in number.
        if (s[i] == '<')
            ++depth;
        else if (s[i] == '>' && --depth < 0)
            return {};
        else if (s[i] == ',' && depth == 0) {
            // In "Dictionary<string,int>,bool" the first comma is at depth 1 and is passed over,
            // so the pieces are "Dictionary<string,int>" and "bool".
            out.push_back(Convert::Trim(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    if (depth != 0)
        return {};
    // The last piece has no comma after it. After a trailing comma start equals the size, which
    // substr allows, and the piece is empty.
    out.push_back(Convert::Trim(s.substr(start)));
    return out;
}

} // namespace

Registry& Registry::Instance()
{
    static Registry instance;
    return instance;
}

Registry::Registry() = default;
Registry::~Registry() = default;

TypeInfo& Registry::Add(std::string fullName, TypeKind kind, std::optional<std::type_index> cppType,
                        bool& created) const
{
    created = false;
    if (fullName.empty())
        throw std::logic_error("A type needs a name");
    // The C++ type is checked before the name, so repeating a registration returns the first type
    // instead of failing on its own name below.
    if (cppType) {
        auto it = byCpp_.find(*cppType);
        if (it != byCpp_.end()) {
            if (it->second->FullName() == fullName)
                return *it->second;
            throw std::logic_error("Cannot register " + fullName + ": its C++ type is already registered as " +
                                   it->second->FullName());
        }
    }
    // Aliases share this table, so a new type cannot take a name that is already an alias.
    if (byName_.count(fullName))
        throw std::logic_error("The type name " + fullName + " is already registered");
    // The name is copied here because it is moved into byName_ further down.
    auto type = std::make_unique<TypeInfo>(const_cast<Registry&>(*this), fullName, kind, cppType);
    // The object stays at this address while types_ grows, which lets the indexes, links and
    // callers hold plain pointers to it.
    TypeInfo* raw = type.get();
    types_.push_back(std::move(type));
    byName_.emplace(std::move(fullName), raw);
    if (cppType)
        byCpp_.emplace(*cppType, raw);
    created = true;
    return *raw;
}

TypeInfo& Registry::RegisterBuiltin(std::string fullName, TypeKind kind, std::type_index cppType)
{
    bool created = false;
    return Add(std::move(fullName), kind, cppType, created);
}

void Registry::MapCppType(std::type_index cppType, const TypeInfo& type)
{
    auto it = byCpp_.find(cppType);
    if (it != byCpp_.end() && it->second != &type)
        throw std::logic_error("The C++ type is already registered as " + it->second->FullName());
    // Several C++ types can lead to one TypeInfo this way; its CppType() stays the one it was
    // created with.
    byCpp_[cppType] = const_cast<TypeInfo*>(&type);
}

void Registry::AddAlias(std::string alias, const TypeInfo& type)
{
    auto it = byName_.find(alias);
    if (it != byName_.end()) {
        // A type's own full name is in the table too, so giving it as an alias ends here and is
        // not added to Aliases().
        if (it->second == &type)
            return;
        throw std::logic_error("The name " + alias + " already means " + it->second->FullName());
    }
    TypeInfo& t = const_cast<TypeInfo&>(type);
    t.aliases_.push_back(alias);
    byName_.emplace(std::move(alias), &t);
}

const TypeInfo* Registry::Find(std::string_view name) const
{
    auto it = byName_.find(name);
    if (it != byName_.end())
        return it->second;
    // Generic names nest; a bounded depth keeps a hostile name from exhausting the stack.
    constexpr std::size_t maxNesting = 32;
    // Counts each '<' in the name, not the true depth, which cannot be larger. An argument has at
    // least one '<' fewer than the name around it, so the recursion through FindGeneric ends.
    std::size_t opens = static_cast<std::size_t>(std::count(name.begin(), name.end(), '<'));
    if (opens > 0 && opens <= maxNesting)
        return FindGeneric(name);
    return nullptr;
}

const TypeInfo* Registry::FindGeneric(std::string_view name) const
{
    name = Convert::Trim(name);
    std::size_t open = name.find('<');
    if (open == std::string_view::npos || name.back() != '>')
        return nullptr;
    std::string_view head = Convert::Trim(name.substr(0, open));
    // For "List<int>" open is 4 and the size 9, so this takes 3 characters from position 5: "int".
    // The final '>' lies after open, so the length cannot go below zero.
    std::vector<std::string_view> args = SplitArguments(name.substr(open + 1, name.size() - open - 2));
    std::vector<const TypeInfo*> types;
    for (std::string_view arg : args) {
        // One unknown or empty argument makes the whole name unknown.
        const TypeInfo* t = arg.empty() ? nullptr : Find(arg);
        if (!t)
            return nullptr;
        types.push_back(t);
    }
    if (head == "List" && types.size() == 1)
        return &ListOf(*types[0]);
    if (head == "Nullable" && types.size() == 1)
        return &NullableOf(*types[0]);
    if (head == "Dictionary" && types.size() == 2)
        return &DictionaryOf(*types[0], *types[1]);
    return nullptr;
}

const TypeInfo* Registry::Find(std::type_index cppType) const
{
    auto it = byCpp_.find(cppType);
    return it == byCpp_.end() ? nullptr : it->second;
}

const TypeInfo& Registry::ListOf(const TypeInfo& item) const
{
    auto it = lists_.find(&item);
    if (it != lists_.end())
        return *it->second;
    bool created = false;
    // The name is built from the item's full name, so a list asked for by an alias of the item is
    // the same instance. Add throws on a repeated name without a C++ type, so lists_ has to be
    // searched first.
    TypeInfo& type = Add("List<" + item.FullName() + ">", TypeKind::List, std::nullopt, created);
    type.item_ = &item;
    lists_.emplace(&item, &type);
    return type;
}

const TypeInfo& Registry::DictionaryOf(const TypeInfo& key, const TypeInfo& value) const
{
    auto it = dictionaries_.find({&key, &value});
    if (it != dictionaries_.end())
        return *it->second;
    bool created = false;
    TypeInfo& type =
        Add("Dictionary<" + key.FullName() + "," + value.FullName() + ">", TypeKind::Dictionary, std::nullopt, created);
    // The value type goes into item_, where ValueType() reads it.
    type.key_ = &key;
    type.item_ = &value;
    dictionaries_.emplace(std::make_pair(&key, &value), &type);
    return type;
}

const TypeInfo& Registry::NullableOf(const TypeInfo& underlying) const
{
    // Wraps whatever type it is given; leaving reference kinds and nullables unwrapped is up to
    // detail::NullableTypeOf.
    auto it = nullables_.find(&underlying);
    if (it != nullables_.end())
        return *it->second;
    bool created = false;
    TypeInfo& type = Add("Nullable<" + underlying.FullName() + ">", TypeKind::Nullable, std::nullopt, created);
    type.item_ = &underlying;
    nullables_.emplace(&underlying, &type);
    return type;
}

std::vector<const TypeInfo*> Registry::Types() const
{
    std::vector<const TypeInfo*> out;
    out.reserve(types_.size());
    for (const auto& t : types_)
        out.push_back(t.get());
    return out;
}

namespace detail {

const TypeInfo* FindCppType(Registry* registry, std::type_index type)
{
    if (registry)
        return registry->Find(type);
    // Types found in the shared registry stay as they are, so the last few are kept by their name's address
    // (the same address is the same type): a hash of the name is then only made for a type not seen lately.
    struct Seen
    {
        const char* name = nullptr;
        const TypeInfo* type = nullptr;
    };
    constexpr std::size_t slots = 64;
    thread_local Seen seen[slots];
    const char* name = type.name();
    // Drops the low three address bits and takes the rest modulo 64: 0x1238 gives 583 and slot 7.
    // 0x1438 lands there too, and the later type replaces the earlier.
    Seen& slot = seen[(reinterpret_cast<std::uintptr_t>(name) >> 3) % slots];
    if (slot.name == name)
        return slot.type;
    const TypeInfo* found = Registry::Instance().Find(type);
    // A miss is not kept, because the type may still be registered later.
    if (found)
        slot = Seen{name, found};
    return found;
}

const TypeInfo* ListTypeOf(Registry* registry, const TypeInfo* item)
{
    return item ? &(registry ? *registry : Registry::Instance()).ListOf(*item) : nullptr;
}

const TypeInfo* DictionaryTypeOf(Registry* registry, const TypeInfo* key, const TypeInfo* value)
{
    return key && value ? &(registry ? *registry : Registry::Instance()).DictionaryOf(*key, *value) : nullptr;
}

const TypeInfo* NullableTypeOf(Registry* registry, const TypeInfo* underlying)
{
    // Reference kinds (text, lists, objects) can already be absent: std::optional of one is the type itself.
    if (!underlying || !underlying->IsValueType() || underlying->IsNullable())
        return underlying;
    return &(registry ? *registry : Registry::Instance()).NullableOf(*underlying);
}

} // namespace detail

} // namespace Engine::Reflect

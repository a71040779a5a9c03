/*
 * Supplies the non-template half of a variant-backed dynamic value: checked numeric reads, type
 * lookup, text, equality and the two ordered containers. The header's As<T>() pulls data out
 * through GetSigned, GetUnsigned, GetFloating and CastTo, and on failure ends in ThrowCast or
 * ThrowOverflow, which build their messages from Type() and ToString(). Lists and dictionaries sit
 * behind shared pointers, so copying a Value shares its contents. Dictionary lookup rests on Value
 * equality, and dictionary equality rests in turn on that lookup.
 */
#include "engine/reflect/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>

#include "engine/reflect/Registry.h"

namespace Engine::Reflect {

namespace {

// Templated so that a float is printed at float precision: 0.1f gives "0.1", while the same number
// widened to double would give "0.10000000149011612".
template <typename F> std::string ShortestText(F x)
{
    // NaN and infinities are spelled out here because to_chars would write them as "nan" and
    // "inf".
    if (std::isnan(x))
        return "NaN";
    if (std::isinf(x))
        return x > 0 ? "Infinity" : "-Infinity";
    // The shortest form of a double takes at most 24 characters, so 64 bytes cannot overflow and
    // the error code needs no check.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, result.ptr);
}

std::string Components(std::initializer_list<float> values)
{
    std::string out = "(";
    bool first = true;
    for (float v : values) {
        if (!first)
            out += ", ";
        out += ShortestText(v);
        first = false;
    }
    return out + ")";
}

std::string CppTypeName(std::type_index type)
{
    // The registered name is preferred; an unregistered type falls back to its demangled C++ name,
    // and to the raw type_info name if demangling fails.
    if (const TypeInfo* t = detail::FindCppType(nullptr, type))
        return t->FullName();
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The text is copied before the buffer is freed, since __cxa_demangle returns malloc'd memory
    // that the caller owns. On failure the pointer is null, which free accepts.
    std::string out = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return out;
}

const char* TagName(ValueTag tag)
{
    // Indexed directly by the tag, so the order must follow ValueTag exactly; a kind inserted
    // there needs its name at the same position here.
    static const char* const names[] = {"absent", "bool", "sbyte",   "byte",          "short",   "ushort",
                                        "int",    "uint", "long",    "ulong",         "float",   "double",
                                        "string", "enum", "Vector2", "Vector3",       "Vector4", "Quaternion",
                                        "Color",  "type", "object",  "engine object", "list",    "dictionary"};
    return names[static_cast<std::size_t>(tag)];
}

// "int 5", "string \"abc\"": how a value is named in error messages.
std::string Describe(const Value& value)
{
    if (value.IsAbsent())
        return "an absent value";
    std::string kind;
    // Type() is null for kinds or objects with no registration, and the fixed tag name stands in
    // for it.
    if (const TypeInfo* t = value.Type())
        kind = t->FullName();
    else
        kind = TagName(value.Tag());
    if (value.IsString())
        return kind + " \"" + value.ToString() + "\"";
    // Containers and objects are named by kind alone, which keeps their contents out of the
    // message.
    if (value.Tag() == ValueTag::List || value.Tag() == ValueTag::Dictionary || value.Tag() == ValueTag::Object)
        return kind;
    return kind + " " + value.ToString();
}

} // namespace

namespace detail {

void ThrowCast(const Value& value, std::type_index target)
{
    throw InvalidCastError("Cannot read " + Describe(value) + " as " + CppTypeName(target));
}

// Reached when a number was readable but does not fit: Value(300).As<std::uint8_t>() reads 300
// through GetSigned, fails the range check and ends here.
void ThrowOverflow(const Value& value, std::type_index target)
{
    throw OverflowError("The value " + value.ToString() + " is outside the range of " + CppTypeName(target));
}

} // namespace detail

void* ObjectRef::CastTo(std::type_index target) const
{
    if (!ptr)
        return nullptr;
    // An exact match needs no registration. Any other target is resolved by the registered type,
    // so an unregistered object can be read only as its own C++ type.
    if (cppType == target)
        return ptr.get();
    return type ? type->UpcastTo(ptr.get(), target) : nullptr;
}

Value Value::NewList(const TypeInfo* listType)
{
    auto list = std::make_shared<ListValue>();
    list->type = listType;
    return Value(std::move(list));
}

Value Value::NewDictionary(const TypeInfo* dictionaryType)
{
    auto dict = std::make_shared<DictValue>();
    dict->type = dictionaryType;
    return Value(std::move(dict));
}

// Wider than IsAbsent(): a typed handle that points at nothing also counts. Zero, false and an
// empty string are not null. As<std::optional<T>>() uses this test to decide on nullopt.
bool Value::IsNull() const
{
    switch (Tag()) {
    case ValueTag::Absent:
        return true;
    case ValueTag::Object:
        return !std::get<ObjectRef>(v_).ptr;
    case ValueTag::EngineObject:
        return std::get<EngineRef>(v_).object.get() == nullptr;
    case ValueTag::List:
        return !std::get<List>(v_);
    case ValueTag::Dictionary:
        return !std::get<Dict>(v_);
    case ValueTag::Type:
        return std::get<const TypeInfo*>(v_) == nullptr;
    default:
        return false;
    }
}

bool Value::IsInteger() const
{
    // Relies on the integer kinds being contiguous in ValueTag. Bool and enums lie outside the
    // range, although GetSigned and GetUnsigned do accept enums.
    return Tag() >= ValueTag::Int8 && Tag() <= ValueTag::UInt64;
}

bool Value::IsNumber() const
{
    return Tag() >= ValueTag::Int8 && Tag() <= ValueTag::Double;
}

// Null means either another kind or an empty list pointer. The result is mutable even from a const
// Value, and a change through it shows in every Value sharing the list.
ListValue* Value::AsList() const
{
    const List* list = GetIf<List>();
    return list ? list->get() : nullptr;
}

DictValue* Value::AsDictionary() const
{
    const Dict* dict = GetIf<Dict>();
    return dict ? dict->get() : nullptr;
}

Object* Value::AsEngineObject() const
{
    const EngineRef* ref = GetIf<EngineRef>();
    return ref ? ref->object.get() : nullptr;
}

// Leaves `out` untouched on failure. As<T>() tries this first and GetUnsigned second, so
// 9223372036854775808 (one above the int64 maximum) fails here and is then read as unsigned.
bool Value::GetSigned(std::int64_t& out) const
{
    return std::visit(
        [&out](const auto& x) -> bool {
            using X = std::decay_t<decltype(x)>;
            // Must come before the integral branches, because bool is itself an integral type and
            // would otherwise read as 0 or 1.
            if constexpr (std::is_same_v<X, bool>) {
                return false;
            } else if constexpr (std::is_integral_v<X> && std::is_signed_v<X>) {
                out = x;
                return true;
            } else if constexpr (std::is_integral_v<X>) {
                if (!std::in_range<std::int64_t>(x))
                    return false;
                out = static_cast<std::int64_t>(x);
                return true;
            } else if constexpr (std::is_same_v<X, EnumValue>) {
                out = x.value;
                return true;
            } else {
                return false;
            }
        },
        v_);
}

bool Value::GetUnsigned(std::uint64_t& out) const
{
    return std::visit(
        [&out](const auto& x) -> bool {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, bool>) {
                return false;
            } else if constexpr (std::is_integral_v<X>) {
                // Fails for negative values only, as every stored integer type fits in 64 bits.
                if (!std::in_range<std::uint64_t>(x))
                    return false;
                out = static_cast<std::uint64_t>(x);
                return true;
            } else if constexpr (std::is_same_v<X, EnumValue>) {
                if (x.value < 0)
                    return false;
                out = static_cast<std::uint64_t>(x.value);
                return true;
            } else {
                return false;
            }
        },
        v_);
}

// Takes integers as well as floating point, but not bool or enums. Integers beyond 2^53 may be
// rounded: 9007199254740993 becomes 9007199254740992.
bool Value::GetFloating(double& out) const
{
    return std::visit(
        [&out](const auto& x) -> bool {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_arithmetic_v<X> && !std::is_same_v<X, bool>) {
                out = static_cast<double>(x);
                return true;
            } else {
                return false;
            }
        },
        v_);
}

const TypeInfo* Value::Type() const
{
    // An enum carries its own registration, so it is answered before the switch, whose generated
    // case would look up EnumValue itself.
    if (const EnumValue* e = GetIf<EnumValue>())
        return e->type;
    switch (Tag()) {
    case ValueTag::Absent:
        return nullptr;
// Expands to one case per built-in kind, each looking up the C++ type stored for that kind, so the
// switch follows the same list as the variant.
#define ENGINE_REFLECT_KIND_CASE(name, type)                                                                           \
    case ValueTag::name:                                                                                               \
        return detail::FindCppType(nullptr, typeid(type));
        ENGINE_REFLECT_BUILTIN_KINDS(ENGINE_REFLECT_KIND_CASE)
#undef ENGINE_REFLECT_KIND_CASE
    case ValueTag::Object:
        return std::get<ObjectRef>(v_).type;
    case ValueTag::EngineObject: {
        Object* o = std::get<EngineRef>(v_).object.get();
        // Checked before typeid(*o), which throws on a null pointer. A destroyed object reports
        // the Object type.
        if (!o)
            return detail::FindCppType(nullptr, typeid(Object));
        // Looks up the run-time class; if that exact class is unregistered the answer is Object,
        // not the nearest registered base.
        if (const TypeInfo* t = detail::FindCppType(nullptr, typeid(*o)))
            return t;
        return detail::FindCppType(nullptr, typeid(Object));
    }
    case ValueTag::List: {
        const ListValue* list = AsList();
        return list ? list->type : nullptr;
    }
    case ValueTag::Dictionary: {
        const DictValue* dict = AsDictionary();
        return dict ? dict->type : nullptr;
    }
    }
    return nullptr;
}

std::string Value::ToString() const
{
    return std::visit(
        [](const auto& x) -> std::string {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>) {
                return "";
            } else if constexpr (std::is_same_v<X, bool>) {
                return x ? "True" : "False";
            } else if constexpr (std::is_floating_point_v<X>) {
                return ShortestText(x);
            } else if constexpr (std::is_integral_v<X>) {
                return std::to_string(x);
            } else if constexpr (std::is_same_v<X, std::string>) {
                return x;
            } else if constexpr (std::is_same_v<X, EnumValue>) {
                if (x.type) {
                    // A value with its own name wins over a combination of flags.
                    if (const std::string* name = x.type->EnumNameOf(x.value))
                        return *name;
                    // A combination of flags: the names of its bits, when they cover it exactly.
                    std::string names;
                    std::int64_t covered = 0;
                    for (const EnumEntry& e : x.type->EnumEntries()) {
                        // Takes an entry only if it is nonzero, all its bits are set in the value
                        // and it adds a bit not yet covered. With entries A=1, B=2, AB=3, C=4 in
                        // that order, 7 gives "A, B, C": AB is skipped because 3 is already
                        // covered.
                        if (e.value != 0 && (x.value & e.value) == e.value && (covered & e.value) != e.value) {
                            names += names.empty() ? e.name : ", " + e.name;
                            covered |= e.value;
                        }
                    }
                    // Leftover bits reject the names: with only A=1 and B=2, the value 9 covers
                    // just 1, so the number "9" is returned instead.
                    if (x.value != 0 && covered == x.value)
                        return names;
                }
                return std::to_string(x.value);
            } else if constexpr (std::is_same_v<X, glm::vec2>) {
                return Components({x.x, x.y});
            } else if constexpr (std::is_same_v<X, glm::vec3>) {
                return Components({x.x, x.y, x.z});
            } else if constexpr (std::is_same_v<X, glm::vec4>) {
                return Components({x.x, x.y, x.z, x.w});
            } else if constexpr (std::is_same_v<X, glm::quat>) {
                return Components({x.x, x.y, x.z, x.w});
            } else if constexpr (std::is_same_v<X, Color>) {
                return "RGBA" + Components({x.r, x.g, x.b, x.a});
            } else if constexpr (std::is_same_v<X, const TypeInfo*>) {
                return x ? x->FullName() : "";
            } else if constexpr (std::is_same_v<X, ObjectRef>) {
                if (!x.ptr)
                    return "";
                if (x.type)
                    return x.type->ObjectText(x.ptr.get());
                return CppTypeName(x.cppType);
            } else if constexpr (std::is_same_v<X, EngineRef>) {
                Object* o = x.object.get();
                // A null engine object prints as "null", unlike null objects, types, lists and
                // dictionaries, which print as empty text.
                return o ? o->ToString() : "null";
            } else if constexpr (std::is_same_v<X, List>) {
                if (!x)
                    return "";
                std::string out = "[";
                for (std::size_t i = 0; i < x->items.size(); ++i) {
                    out += i ? ", " : "";
                    out += x->items[i].ToString();
                }
                return out + "]";
            } else {
                // Makes a newly added storage alternative fail to compile here instead of being
                // treated as a dictionary.
                static_assert(std::is_same_v<X, Dict>);
                if (!x)
                    return "";
                std::string out = "{";
                for (std::size_t i = 0; i < x->entries.size(); ++i) {
                    out += i ? ", " : "";
                    out += x->entries[i].first.ToString();
                    out += '=';
                    out += x->entries[i].second.ToString();
                }
                return out + "}";
            }
        },
        v_);
}

bool operator==(const Value& a, const Value& b)
{
    // Kinds must match, with no numeric conversion: an int 5 differs from a long 5, and so a
    // dictionary keyed by one is not found by the other.
    if (a.v_.index() != b.v_.index())
        return false;
    // Handled apart because comparing the variants would compare the shared pointers, making two
    // separate lists with the same items unequal.
    if (a.Tag() == ValueTag::List) {
        const ListValue* x = a.AsList();
        const ListValue* y = b.AsList();
        if (!x || !y)
            return x == y;
        return x == y || x->items == y->items;
    }
    if (a.Tag() == ValueTag::Dictionary) {
        const DictValue* x = a.AsDictionary();
        const DictValue* y = b.AsDictionary();
        if (!x || !y)
            return x == y;
        if (x == y)
            return true;
        // With equal sizes and distinct keys, finding each entry of one side in the other is
        // enough. Order does not matter: {a=1, b=2} equals {b=2, a=1}. Each lookup is a linear
        // scan, so the cost grows with the square of the size.
        if (x->size() != y->size())
            return false;
        for (const auto& [key, value] : x->entries) {
            const Value* other = y->Find(key);
            if (!other || !(*other == value))
                return false;
        }
        return true;
    }
    return a.v_ == b.v_;
}

// The returned pointer goes into the entry vector, so adding an entry may invalidate it.
const Value* DictValue::Find(const Value& key) const
{
    for (const auto& entry : entries)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

void DictValue::Add(Value key, Value value)
{
    // Checked before the key is moved, so a rejected Add leaves the dictionary unchanged.
    if (Find(key))
        throw ReflectError("An entry with the key " + key.ToString() + " is already in the dictionary");
    entries.emplace_back(std::move(key), std::move(value));
}

void DictValue::Set(Value key, Value value)
{
    for (auto& entry : entries) {
        if (entry.first == key) {
            // Only the value is replaced; the entry keeps its position and its first key.
            entry.second = std::move(value);
            return;
        }
    }
    entries.emplace_back(std::move(key), std::move(value));
}

ValueMap::ValueMap(std::initializer_list<Entry> entries)
{
    // Going through Set keeps names unique: {a=1, b=2, a=3} ends as a=3, b=2.
    for (const auto& [name, value] : entries)
        Set(name, value);
}

void ValueMap::Set(std::string name, Value value)
{
    if (Value* existing = Find(name)) {
        *existing = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(name), std::move(value));
}

const Value* ValueMap::Find(std::string_view name) const
{
    for (const auto& entry : entries_)
        if (entry.first == name)
            return &entry.second;
    return nullptr;
}

Value* ValueMap::Find(std::string_view name)
{
    for (auto& entry : entries_)
        if (entry.first == name)
            return &entry.second;
    return nullptr;
}

Value ValueMap::Get(std::string_view name) const
{
    const Value* v = Find(name);
    // Returns a copy, though a list or dictionary inside it is still shared. A stored absent value
    // looks the same as a missing name; Has() tells them apart.
    return v ? *v : Value();
}

bool ValueMap::Remove(std::string_view name)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == name) {
            // Later entries shift down, keeping their order. Returning at once avoids using the
            // invalidated iterator, and Set leaves no second entry with this name to look for.
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace Engine::Reflect

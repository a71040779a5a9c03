#pragma once
// The run-time type registry: types by full name, alias or C++ type, and their registration.
//
// A class declares its bindable members in one static function next to the class:
//
//     class Spot
//     {
//     public:
//         static void Bind(Engine::Reflect::ClassBuilder<Spot>& b)
//         {
//             b.Base<Place>();
//             b.Field("id", &Spot::id);
//             b.Property("Locked", &Spot::Locked, &Spot::SetLocked).Annotate(SomeAnnotation{...});
//             b.Field("secret", &Spot::secret).Private();
//         }
//     };
//
// and a module registers it from its RegisterTypes(Registry&):  registry.Register<Spot>("Game.Spot");
// Registration is explicit; nothing registers itself. Bind must be public (a private Bind is not seen).
//
// Members read as Values (Value.h): a member of class type held by value reads as a copy, so objects
// that are filled in place or shared are held as std::shared_ptr; engine objects as Ref<T> or T*.
// Value::From and the built-in kinds look types up in Registry::Instance(). Main thread only.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Value.h"

namespace Engine::Reflect {

template <typename T> class ClassBuilder;

class Registry
{
public:
    // The process-wide registry that the program and test mains fill.
    static Registry& Instance();

    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // ---- registration (a second registration of the same C++ type under the same name returns the
    // first; a name or C++ type already taken otherwise raises std::logic_error) ----

    // A class; calls T::Bind(ClassBuilder<T>&) when T has one, then bind(builder) when given.
    template <typename T> TypeInfo& Register(std::string fullName);
    template <typename T, typename BindFn> TypeInfo& Register(std::string fullName, BindFn&& bind);
    // A class with value semantics (its default value is a new instance).
    template <typename T> TypeInfo& RegisterStruct(std::string fullName);
    template <typename T, typename BindFn> TypeInfo& RegisterStruct(std::string fullName, BindFn&& bind);
    // An interface (an abstract class that implementers name with Implements<I>()).
    template <typename T> TypeInfo& RegisterInterface(std::string fullName);
    template <typename T, typename BindFn> TypeInfo& RegisterInterface(std::string fullName, BindFn&& bind);
    // An enumeration with its names and values in declaration order.
    template <typename E>
    TypeInfo& RegisterEnum(std::string fullName, std::initializer_list<std::pair<std::string_view, E>> entries);
    template <typename E>
    TypeInfo& RegisterEnum(std::string fullName, const std::vector<std::pair<std::string, E>>& entries);
    // A built-in value kind (bool, the numbers, string, vectors, quaternion, colour, type, any).
    TypeInfo& RegisterBuiltin(std::string fullName, TypeKind kind, std::type_index cppType);
    // Another C++ type read as the same registered type (long long as "long").
    void MapCppType(std::type_index cppType, const TypeInfo& type);
    // Another name for a type ("int"); raises std::logic_error when the name means another type.
    void AddAlias(std::string alias, const TypeInfo& type);

    // ---- lookup ----

    // By full name or alias, exact case; "List<T>", "Dictionary<K,V>" and "Nullable<T>" of known
    // types are made on first use. Null when unknown.
    const TypeInfo* Find(std::string_view name) const;
    // By C++ type; null when it is not registered.
    const TypeInfo* Find(std::type_index cppType) const;
    // The type describing the C++ type T (std::vector, std::map, std::optional made on demand).
    template <typename T> const TypeInfo* TypeOf() { return detail::TypeOf<T>(this); }

    // Generic instances by element type, made once and kept.
    const TypeInfo& ListOf(const TypeInfo& item) const;
    const TypeInfo& DictionaryOf(const TypeInfo& key, const TypeInfo& value) const;
    const TypeInfo& NullableOf(const TypeInfo& underlying) const;

    // Every type in registration order (generic instances included).
    std::vector<const TypeInfo*> Types() const;

private:
    template <typename T> friend class ClassBuilder;
    template <typename T, typename BindFn> TypeInfo& RegisterClass(std::string fullName, TypeKind kind, BindFn&& bind);
    // A new type, or the one already registered for the same C++ type and name (created = false).
    TypeInfo& Add(std::string fullName, TypeKind kind, std::optional<std::type_index> cppType, bool& created) const;
    const TypeInfo* FindGeneric(std::string_view name) const;

    // Generic instances are created from const lookups, so the tables are mutable.
    mutable std::deque<std::unique_ptr<TypeInfo>> types_;
    mutable std::map<std::string, TypeInfo*, std::less<>> byName_;
    mutable std::unordered_map<std::type_index, TypeInfo*> byCpp_;
    mutable std::map<const TypeInfo*, TypeInfo*> lists_;
    mutable std::map<const TypeInfo*, TypeInfo*> nullables_;
    mutable std::map<std::pair<const TypeInfo*, const TypeInfo*>, TypeInfo*> dictionaries_;
};

} // namespace Engine::Reflect

#include "engine/reflect/ClassBuilder.h"

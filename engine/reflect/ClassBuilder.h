/*
 * Turns member pointers, functions and factories into type-erased closures and stores them in a
 * TypeInfo. Registry::RegisterClass obtains the TypeInfo, fills in what follows from T itself,
 * then passes a ClassBuilder to T::Bind and to the caller's callable, whose calls add links,
 * factories, annotations and members. Field and property calls meet in AddMember, which returns a
 * MemberBuilder for visibility and annotations. The closures take the object as void* and carry
 * data as Value, with the detail templates choosing the conversions at compile time. Bases and
 * interfaces have to be registered before the types that name them.
 */
#pragma once
// Registration helpers: what a class's static Bind(ClassBuilder<T>&) calls.
#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/reflect/Registry.h"

namespace Engine::Reflect {

namespace detail {
// The parameter list of a function pointer, member function pointer or lambda.
template <typename F> struct CallableArgs : CallableArgs<decltype(&F::operator())>
{};
// Ends the recursion for plain functions. The primary template handles lambdas through the address
// of operator(), so a callable with a generic or overloaded operator() cannot be used: it has no
// single address to take.
template <typename R, typename... A> struct CallableArgs<R (*)(A...)>
{
    using Args = std::tuple<A...>;
};
template <typename R, typename... A> struct CallableArgs<R (*)(A...) noexcept> : CallableArgs<R (*)(A...)>
{};
// The class is dropped from the list: void (T::*)(int) gives <int>, while a lambda (T&, int) gives
// <T&, int>. The value is the last entry in both, which is what SetterArg relies on.
template <typename R, typename C, typename... A> struct CallableArgs<R (C::*)(A...)>
{
    using Args = std::tuple<A...>;
};
// Const and noexcept are part of a member function's type, so each combination needs its own
// match. A lambda's operator() is const unless the lambda is mutable, and so usually lands here.
template <typename R, typename C, typename... A>
struct CallableArgs<R (C::*)(A...) const> : CallableArgs<R (C::*)(A...)>
{};
template <typename R, typename C, typename... A>
struct CallableArgs<R (C::*)(A...) noexcept> : CallableArgs<R (C::*)(A...)>
{};
template <typename R, typename C, typename... A>
struct CallableArgs<R (C::*)(A...) const noexcept> : CallableArgs<R (C::*)(A...)>
{};
// The value a setter takes: its last parameter, without reference and const.
template <typename F>
using SetterArg =
    std::remove_cvref_t<std::tuple_element_t<std::tuple_size_v<typename CallableArgs<std::decay_t<F>>::Args> - 1,
                                             typename CallableArgs<std::decay_t<F>>::Args>>;

// Both casts are needed: with several bases, the To part may lie at another address than the whole
// object, and only a cast from From* to To* applies that shift. The pointer passed in must really
// point to a From.
template <typename From, typename To> void* Upcast(void* p)
{
    return static_cast<To*>(static_cast<From*>(p));
}

// Gives null when the object is not a T, so the result also serves as the type test. Otherwise it
// is the address of the T itself, ready for the closures that cast void* back to T*.
template <typename T> void* FromEngineObject(Object* o)
{
    return dynamic_cast<T*>(o);
}

// Attaches a new component to its object (engine/core); takes ownership.
Component* AttachNewComponent(SceneObject& owner, Component* component);

template <typename T> Component* AddComponentOf(SceneObject& owner)
{
    return AttachNewComponent(owner, new T());
}

// Appends in place to a list member, when the C++ type allows it.
template <typename M> constexpr bool kAppendable = IsVector<M>::value || requires
{
    requires IsOptional<M>::value && IsVector<typename M::value_type>::value;
};

// Fields whose objects a reader can make in place: std::shared_ptr<E> and lists of them, E made as Create() makes it.
template <typename E>
constexpr bool kMadeByDefault = std::is_class_v<E> && !std::is_const_v<E> && !std::is_abstract_v<E> &&
                                std::is_default_constructible_v<E> && !std::is_base_of_v<Object, E>;
// For other field types there is no nested type, only a false value, so code must test the value
// before it names the type.
template <typename M> struct Emplaced
{
    static constexpr bool value = false;
};
template <typename E> struct Emplaced<std::shared_ptr<E>>
{
    using type = E;
    static constexpr bool value = kMadeByDefault<E>;
};
template <typename E, typename A> struct Emplaced<std::vector<std::shared_ptr<E>, A>>
{
    using type = E;
    static constexpr bool value = kMadeByDefault<E>;
};

// With an arena, the object and its reference count are allocated together through the arena's
// allocator; a null arena means the ordinary heap.
template <typename E> std::shared_ptr<E> MakeShared(Arena* arena)
{
    return arena ? std::allocate_shared<E>(ArenaAllocator<E>(*arena)) : std::make_shared<E>();
}

// Makes a default object inside the field and returns its address for the caller to fill. A list
// gains a new last element on each call, while a single pointer is filled only when it is empty.
template <typename M> void* EmplaceObject(void* field, Arena* arena)
{
    using E = typename Emplaced<M>::type;
    M& m = *static_cast<M*>(field);
    if constexpr (IsVector<M>::value) {
        // Lists read from data are mostly short: room for a few at once rather than growing one by one.
        if (m.size() == m.capacity() && m.size() < 4)
            m.reserve(4);
        // An empty list without capacity has room for 4 by now, so four objects go in without a
        // reallocation and the fifth grows it by the vector's own rule.
        m.push_back(MakeShared<E>(arena));
        return m.back().get();
    } else {
        // An object already in the field is kept, since others may share it; null tells the caller
        // that nothing was made.
        if (m)
            return nullptr;
        m = MakeShared<E>(arena);
        return m.get();
    }
}

// Converts the item to the list's element type. An optional list without a value first becomes an
// empty list, so the first append works like the later ones.
template <typename M> void AppendTo(M& list, const Value& item)
{
    if constexpr (IsVector<M>::value)
        list.push_back(item.template As<typename M::value_type>());
    else {
        if (!list)
            list.emplace();
        list->push_back(item.template As<typename M::value_type::value_type>());
    }
}
} // namespace detail

// Sets what a member registration left at its defaults.
class MemberBuilder
{
public:
    explicit MemberBuilder(MemberInfo& member) : member_(member) {}
    MemberBuilder& SetVisibility(Visibility visibility)
    {
        member_.visibility_ = visibility;
        return *this;
    }
    MemberBuilder& Private() { return SetVisibility(Visibility::Private); }
    MemberBuilder& Protected() { return SetVisibility(Visibility::Protected); }
    // Attaches an annotation (a struct derived from Annotation), after those already attached.
    template <typename A> MemberBuilder& Annotate(A annotation)
    {
        static_assert(std::is_base_of_v<Annotation, A>, "annotations derive from Engine::Reflect::Annotation");
        member_.annotations_.Add(std::make_shared<const A>(std::move(annotation)));
        return *this;
    }
    MemberInfo& Info() { return member_; }

private:
    // The type owns each MemberInfo through a unique_ptr, so this reference stays valid while more
    // members are added and the owning vector grows.
    MemberInfo& member_;
};

// Works on a TypeInfo that the registry has already added, and holds only references to both. The
// closures it stores capture copies of the member pointers and callables, not the builder, so they
// may run after it is gone.
template <typename T> class ClassBuilder
{
public:
    ClassBuilder(Registry& registry, TypeInfo& type) : registry_(registry), type_(type) {}

    TypeInfo& Type() { return type_; }
    Registry& registry() { return registry_; }

    // The base class; it must be registered first.
    template <typename B> ClassBuilder& Base()
    {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        const TypeInfo& base = Required<B>("base");
        type_.base_ = &base;
        // The base link goes to the front and interface links to the back, so the base comes first
        // even when Implements was called before Base.
        type_.links_.insert(type_.links_.begin(), TypeInfo::BaseLink{&base, &detail::Upcast<T, B>});
        return *this;
    }
    // An implemented interface; it must be registered first.
    template <typename I> ClassBuilder& Implements()
    {
        static_assert(std::is_base_of_v<I, T> && !std::is_same_v<I, T>);
        const TypeInfo& iface = Required<I>("interface");
        type_.interfaces_.push_back(&iface);
        type_.links_.push_back(TypeInfo::BaseLink{&iface, &detail::Upcast<T, I>});
        return *this;
    }

    // A data member; a const member is read-only.
    template <typename M> MemberBuilder Field(std::string name, M T::*field)
    {
        // Only the member pointer is captured; the object comes in with each call. It must be the
        // address of a T, because the static_cast from void* checks nothing.
        MemberInfo::Getter get = [field](void* self) { return Value::From(static_cast<T*>(self)->*field); };
        MemberInfo::Setter set;
        MemberInfo::Adder add;
        // For a const member both closures stay empty, and it gets no address, field type or
        // emplacer further down either.
        if constexpr (!std::is_const_v<M>) {
            set = [field](void* self, const Value& v) { static_cast<T*>(self)->*field = v.As<M>(); };
            if constexpr (detail::kAppendable<M>)
                add = [field](void* self, const Value& item) { detail::AppendTo(static_cast<T*>(self)->*field, item); };
        }
        MemberBuilder member = AddMember(std::move(name), MemberKind::Field, false, &detail::TypeOf<M>, std::move(get),
                                         std::move(set), std::move(add));
        if constexpr (!std::is_const_v<M>) {
            MemberInfo& info = member.Info();
            // Gives direct access to the storage in addition to the Value route. The typeid stored
            // beside it names the exact C++ type behind the void*, which a caller needs to know
            // before casting it.
            info.address_ = [field](void* self) -> void* { return &(static_cast<T*>(self)->*field); };
            info.fieldType_ = typeid(M);
            // Covers optionals, shared pointers, raw pointers and the reference and Value types. A
            // plain int or a vector counts as never null, even when the vector is empty.
            info.fieldMayBeNull_ = detail::IsOptional<M>::value || detail::IsSharedPtr<M>::value ||
                                   detail::IsRef<M>::value || std::is_pointer_v<M> || std::is_same_v<M, Value> ||
                                   std::is_same_v<M, ObjectRef> || std::is_same_v<M, EngineRef>;
            // Holds for std::shared_ptr<E> and vectors of them when E can be made by default. A
            // shared pointer to an abstract class or to an engine object gets no emplacer and is
            // set through the setter.
            if constexpr (detail::Emplaced<M>::value) {
                info.emplacer_ = &detail::EmplaceObject<M>;
                info.emplacedType_ = typeid(typename detail::Emplaced<M>::type);
            }
        }
        return member;
    }
    // A read-only property: a const member function or a callable taking the object.
    template <typename G> MemberBuilder Property(std::string name, G getter)
    {
        using R = std::remove_cvref_t<std::invoke_result_t<G, T&>>;
        // std::invoke lets one closure serve both a member function and a callable taking T&. The
        // getter is copied into the closure, so whatever it captures by reference must outlive the
        // type.
        MemberInfo::Getter get = [getter](void* self) {
            return Value::From(std::invoke(getter, *static_cast<T*>(self)));
        };
        // The declared type is the getter's result without reference and const: a getter returning
        // const std::string& is described as std::string. The empty setter is what makes the
        // property read-only.
        return AddMember(std::move(name), MemberKind::Property, false, &detail::TypeOf<R>, std::move(get), {});
    }
    // A property with a setter: a member function taking the value, or a callable (T&, value).
    template <typename G, typename S> MemberBuilder Property(std::string name, G getter, S setter)
    {
        using R = std::remove_cvref_t<std::invoke_result_t<G, T&>>;
        using A = detail::SetterArg<S>;
        MemberInfo::Getter get = [getter](void* self) {
            return Value::From(std::invoke(getter, *static_cast<T*>(self)));
        };
        // The value is converted to the setter's last parameter type, not to the getter's result
        // type, so the two may differ. For a setter taking const std::string&, A is std::string
        // and the converted temporary lives until the call ends.
        MemberInfo::Setter set = [setter](void* self, const Value& v) {
            std::invoke(setter, *static_cast<T*>(self), v.As<A>());
        };
        return AddMember(std::move(name), MemberKind::Property, false, &detail::TypeOf<R>, std::move(get),
                         std::move(set));
    }
    // A write-only property.
    template <typename S> MemberBuilder WriteOnlyProperty(std::string name, S setter)
    {
        using A = detail::SetterArg<S>;
        MemberInfo::Setter set = [setter](void* self, const Value& v) {
            std::invoke(setter, *static_cast<T*>(self), v.As<A>());
        };
        // Without a getter, the declared type can only come from the setter's parameter.
        return AddMember(std::move(name), MemberKind::Property, false, &detail::TypeOf<A>, {}, std::move(set));
    }
    // A static data member.
    template <typename M> MemberBuilder StaticField(std::string name, M* field)
    {
        // The object argument is ignored, as the closures hold the variable's own address. That
        // variable must live as long as the type's description.
        MemberInfo::Getter get = [field](void*) { return Value::From(*field); };
        MemberInfo::Setter set;
        MemberInfo::Adder add;
        if constexpr (!std::is_const_v<M>) {
            set = [field](void*, const Value& v) { *field = v.As<M>(); };
            if constexpr (detail::kAppendable<M>)
                add = [field](void*, const Value& item) { detail::AppendTo(*field, item); };
        }
        // Unlike Field, this records no address, field type or emplacer, so static members are
        // reached through the getter, setter and adder.
        return AddMember(std::move(name), MemberKind::Field, true, &detail::TypeOf<M>, std::move(get), std::move(set),
                         std::move(add));
    }
    // A static property: a function without arguments, with an optional setter taking the value.
    template <typename G> MemberBuilder StaticProperty(std::string name, G getter)
    {
        using R = std::remove_cvref_t<std::invoke_result_t<G>>;
        MemberInfo::Getter get = [getter](void*) { return Value::From(std::invoke(getter)); };
        return AddMember(std::move(name), MemberKind::Property, true, &detail::TypeOf<R>, std::move(get), {});
    }
    template <typename G, typename S> MemberBuilder StaticProperty(std::string name, G getter, S setter)
    {
        using R = std::remove_cvref_t<std::invoke_result_t<G>>;
        using A = detail::SetterArg<S>;
        MemberInfo::Getter get = [getter](void*) { return Value::From(std::invoke(getter)); };
        // The setter takes no object here; its last parameter is still the one that decides the
        // conversion.
        MemberInfo::Setter set = [setter](void*, const Value& v) { std::invoke(setter, v.As<A>()); };
        return AddMember(std::move(name), MemberKind::Property, true, &detail::TypeOf<R>, std::move(get),
                         std::move(set));
    }

    // CreateWithParams builds T(Arg), the record read as Arg (a ValueMap, or a map such as
    // std::map<std::string, std::shared_ptr<IParam>> converted entry by entry).
    template <typename Arg> ClassBuilder& ConstructWith()
    {
        static_assert(std::is_constructible_v<T, Arg>);
        // When Arg is ValueMap the record goes straight to the constructor. For another Arg it is
        // wrapped in a Value and converted first, so its entries must be convertible to what Arg
        // holds.
        type_.paramsCreator_ = [](const ValueMap& params) -> Value {
            if constexpr (std::is_same_v<Arg, ValueMap>)
                return Value::From(std::make_shared<T>(params));
            else
                return Value::From(std::make_shared<T>(Value::From(params).As<Arg>()));
        };
        return *this;
    }
    // CreateWithParams through a factory function.
    ClassBuilder& ConstructWith(std::function<std::shared_ptr<T>(const ValueMap&)> factory)
    {
        // Replaces a params creator set earlier in the same binding; the last ConstructWith call
        // wins.
        type_.paramsCreator_ = [factory = std::move(factory)](const ValueMap& params) {
            return Value::From(factory(params));
        };
        return *this;
    }
    // Create() through a factory function (for classes without a default constructor).
    ClassBuilder& CreateWith(std::function<std::shared_ptr<T>()> factory)
    {
        type_.creator_ = [factory = std::move(factory)]() { return Value::From(factory()); };
        // RegisterClass may have set the default creator before Bind ran. The flag has to be
        // cleared along with replacing it, because objects no longer come from a plain T().
        type_.createsByDefault_ = false;
        return *this;
    }
    // An annotation on the type itself.
    template <typename A> ClassBuilder& Annotate(A annotation)
    {
        static_assert(std::is_base_of_v<Annotation, A>, "annotations derive from Engine::Reflect::Annotation");
        type_.annotations_.Add(std::make_shared<const A>(std::move(annotation)));
        return *this;
    }

private:
    // Looks the type up by its C++ identity, not by its registered name. The throw makes a wrong
    // registration order fail at once, instead of leaving a type without its base.
    template <typename B> const TypeInfo& Required(const char* what)
    {
        const TypeInfo* t = registry_.Find(typeid(B));
        if (!t)
            throw std::logic_error("The " + std::string(what) + " type of " + type_.FullName() +
                                   " is not registered yet");
        return *t;
    }
    MemberBuilder AddMember(std::string name, MemberKind kind, bool isStatic, MemberInfo::TypeResolver declared,
                            MemberInfo::Getter get, MemberInfo::Setter set, MemberInfo::Adder add = {})
    {
        auto member = std::make_unique<MemberInfo>(type_, std::move(name), kind, isStatic, declared, std::move(get),
                                                   std::move(set), std::move(add));
        // Taken before the move below empties the unique_ptr; the object itself stays where it is.
        MemberInfo& ref = *member;
        // The type keeps two lists in the same order: plain pointers here, and the owners that
        // keep those pointers valid.
        type_.members_.push_back(&ref);
        type_.ownedMembers_.push_back(std::move(member));
        return MemberBuilder(ref);
    }

    Registry& registry_;
    TypeInfo& type_;
};

// ---- Registry templates ----

template <typename T, typename BindFn>
TypeInfo& Registry::RegisterClass(std::string fullName, TypeKind kind, BindFn&& bind)
{
    static_assert(std::is_class_v<T>);
    bool created = false;
    TypeInfo& type = Add(std::move(fullName), kind, std::type_index(typeid(T)), created);
    // A type that was already there is returned untouched. Running the bindings again would append
    // its members, links and annotations a second time.
    if (!created)
        return type;
    type.isAbstract_ = std::is_abstract_v<T>;
    // The branches exclude each other: an engine object gets a cast from Object* and no creator,
    // and another class gets a creator only if it is concrete and default constructible.
    if constexpr (std::is_base_of_v<Object, T>) {
        // Engine objects belong to the engine: found and handled, not created from here.
        type.fromEngineObject_ = &detail::FromEngineObject<T>;
        // Abstract components and those without a default constructor leave addComponent_ unset,
        // because AddComponentOf has to call new T().
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            type.addComponent_ = &detail::AddComponentOf<T>;
    } else if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        type.creator_ = [] { return Value::From(std::make_shared<T>()); };
        type.createsByDefault_ = true;
    }
    // Only a ToString that can be called on a const T and converts to std::string counts;
    // otherwise toString_ is left alone.
    if constexpr (requires(const T& t) {
                      {
                          t.ToString()
                          } -> std::convertible_to<std::string>;
                  })
        type.toString_ = [](const void* p) -> std::string { return static_cast<const T*>(p)->ToString(); };
    ClassBuilder<T> builder(*this, type);
    // Bind is optional and must accept a ClassBuilder<T>&. It runs after the defaults above, so it
    // can replace them, for example through CreateWith.
    if constexpr (requires { T::Bind(builder); })
        T::Bind(builder);
    // A nullptr stands for no callable. A given one runs last, so its members follow those from
    // T::Bind and its factories override them.
    if constexpr (!std::is_same_v<std::decay_t<BindFn>, std::nullptr_t>)
        bind(builder);
    return type;
}

template <typename T> TypeInfo& Registry::Register(std::string fullName)
{
    // The Register variants for classes, structs and interfaces share RegisterClass and differ
    // only in the TypeKind they pass and in whether they bring a callable.
    return RegisterClass<T>(std::move(fullName), TypeKind::Class, nullptr);
}

template <typename T, typename BindFn> TypeInfo& Registry::Register(std::string fullName, BindFn&& bind)
{
    return RegisterClass<T>(std::move(fullName), TypeKind::Class, std::forward<BindFn>(bind));
}

template <typename T> TypeInfo& Registry::RegisterStruct(std::string fullName)
{
    return RegisterClass<T>(std::move(fullName), TypeKind::Struct, nullptr);
}

template <typename T, typename BindFn> TypeInfo& Registry::RegisterStruct(std::string fullName, BindFn&& bind)
{
    return RegisterClass<T>(std::move(fullName), TypeKind::Struct, std::forward<BindFn>(bind));
}

template <typename T> TypeInfo& Registry::RegisterInterface(std::string fullName)
{
    return RegisterClass<T>(std::move(fullName), TypeKind::Interface, nullptr);
}

template <typename T, typename BindFn> TypeInfo& Registry::RegisterInterface(std::string fullName, BindFn&& bind)
{
    return RegisterClass<T>(std::move(fullName), TypeKind::Interface, std::forward<BindFn>(bind));
}

template <typename E>
TypeInfo& Registry::RegisterEnum(std::string fullName, std::initializer_list<std::pair<std::string_view, E>> entries)
{
    static_assert(std::is_enum_v<E>);
    bool created = false;
    TypeInfo& type = Add(std::move(fullName), TypeKind::Enum, std::type_index(typeid(E)), created);
    // Entries are stored only on first registration and in the order given, so a second call with
    // another list changes nothing. Values are widened to 64 bits with their sign: -1 stays -1,
    // while an unsigned 64-bit maximum also becomes -1.
    if (created)
        for (const auto& [name, value] : entries)
            type.enumEntries_.push_back(EnumEntry{std::string(name), static_cast<std::int64_t>(value)});
    return type;
}

// Takes names as std::string, for lists built at run time; storing and repeated registration work
// as in the overload above.
template <typename E>
TypeInfo& Registry::RegisterEnum(std::string fullName, const std::vector<std::pair<std::string, E>>& entries)
{
    static_assert(std::is_enum_v<E>);
    bool created = false;
    TypeInfo& type = Add(std::move(fullName), TypeKind::Enum, std::type_index(typeid(E)), created);
    if (created)
        for (const auto& [name, value] : entries)
            type.enumEntries_.push_back(EnumEntry{name, static_cast<std::int64_t>(value)});
    return type;
}

} // namespace Engine::Reflect

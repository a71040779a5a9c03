/*
 * Gives access to one field or property through type-erased functions that take a raw object
 * pointer. Reading, writing, appending and taking an address first check that the needed function
 * exists, then let Self turn the target Value into a pointer of the declaring type, and only then
 * call it. Wrong targets and missing access raise MemberError with the member's full name.
 */
#include "engine/reflect/MemberInfo.h"

#include "engine/reflect/TypeInfo.h"

namespace Engine::Reflect {

// Only a pointer to the declaring type is kept, so that type must outlive the member. Visibility,
// address, field type and annotations start at their defaults and are not set here.
MemberInfo::MemberInfo(const TypeInfo& declaringType, std::string name, MemberKind kind, bool isStatic,
                       TypeResolver declaredType, Getter getter, Setter setter, Adder adder)
    : declaringType_(&declaringType), name_(std::move(name)), kind_(kind), isStatic_(isStatic),
      declaredType_(declaredType), getter_(std::move(getter)), setter_(std::move(setter)), adder_(std::move(adder))
{}

const TypeInfo* MemberInfo::DeclaredType() const
{
    // Resolved on first use: the member's type may be registered after the member.
    if (!declaredTypeCache_ && declaredType_)
        declaredTypeCache_ = declaredType_(&declaringType_->registry());
    return declaredTypeCache_;
}

// The filter needs a matching bit in each of the three groups, so Public | Instance without Fields
// or Properties selects nothing. Protected members count as NonPublic.
bool MemberInfo::Matches(MemberFilter filter) const
{
    bool visibility = HasAny(filter, IsPublic() ? MemberFilter::Public : MemberFilter::NonPublic);
    bool binding = HasAny(filter, isStatic_ ? MemberFilter::Static : MemberFilter::Instance);
    bool kind = HasAny(filter, IsField() ? MemberFilter::Fields : MemberFilter::Properties);
    return visibility && binding && kind;
}

// Static members get null whatever the target is. For others the pointer is adjusted to the
// declaring type, because the stored functions take it as void* and cannot check it themselves.
void* MemberInfo::Self(const Value& target) const
{
    if (isStatic_)
        return nullptr;
    // The member's name for messages, only made when one is needed.
    auto where = [this] { return declaringType_->FullName() + "." + name_; };
    if (const ObjectRef* ref = target.AsObject()) {
        if (!ref->ptr)
            throw MemberError("Cannot access " + where() + " on a null object");
        void* self = declaringType_->CppType() ? ref->CastTo(*declaringType_->CppType()) : nullptr;
        if (!self)
            throw MemberError("Cannot access " + where() + " on " + target.ToString() + ": not a " +
                              declaringType_->FullName());
        return self;
    }
    if (const EngineRef* ref = target.GetIf<EngineRef>()) {
        Object* object = ref->object.get();
        if (!object)
            throw MemberError("Cannot access " + where() + " on an engine object that has been destroyed");
        void* self = declaringType_->FromEngineObject(object);
        if (!self)
            throw MemberError("Cannot access " + where() + " on " + object->ToString() + ": not a " +
                              declaringType_->FullName());
        return self;
    }
    if (target.IsAbsent())
        throw MemberError("Cannot access " + where() + " without an object");
    throw MemberError("Cannot access " + where() + " on a value that is not an object: " + target.ToString());
}

Value MemberInfo::GetValue(const Value& target) const
{
    if (!getter_)
        throw MemberError(declaringType_->FullName() + "." + name_ + " cannot be read");
    return getter_(Self(target));
}

void MemberInfo::SetValue(const Value& target, const Value& value) const
{
    if (!setter_)
        throw MemberError(declaringType_->FullName() + "." + name_ + " is read-only");
    setter_(Self(target), value);
}

void* MemberInfo::FieldAddress(const Value& target) const
{
    // Tested before Self, so a member without an address gives null even for a wrong target.
    if (!address_)
        return nullptr;
    return address_(Self(target));
}

void MemberInfo::AddItem(const Value& target, const Value& item) const
{
    if (adder_) {
        adder_(Self(target), item);
        return;
    }
    Value list = GetValue(target);
    // A null list can only be replaced when the declared type is registered and is a list;
    // otherwise the check below raises MemberError.
    if (list.IsNull() && DeclaredType() && DeclaredType()->IsList())
        list = DeclaredType()->Create();
    ListValue* items = list.AsList();
    if (!items)
        throw MemberError(declaringType_->FullName() + "." + name_ + " is not a list");
    items->Add(item);
    // A list just created is not yet held by the member, so it has to be written back to take
    // effect.
    if (CanWrite())
        SetValue(target, list);
}

} // namespace Engine::Reflect

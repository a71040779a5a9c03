#pragma once
// Typed setters for readers of text formats: a text converted and written straight into a data
// member of a known C++ type, without a Value for the member and the dynamic setter.
#include <string_view>

namespace Engine::Reflect {

class MemberInfo;
class TypeInfo;

// Converts text to the member's declared type as Convert::ToType does for a text value, and writes the
// result to field (MemberInfo::FieldAddress of the member the setter was found for). Throws what that
// conversion throws, and writes nothing then.
using TextSetter = void (*)(void* field, std::string_view text, const TypeInfo& declared);

// The setter for a member whose field type is text, bool, an integer or floating-point type, or
// std::optional of one, and whose declared type matches it; null for any other member.
TextSetter FindTextSetter(const MemberInfo& member);

} // namespace Engine::Reflect

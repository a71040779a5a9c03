/*
 * Keeps a single X-macro list from which enumerators and storage types can be generated in step. A
 * user passes a two-argument macro, such as one of the helpers at the end, and gets it expanded
 * once for each row.
 */
#pragma once
// The built-in kinds that values store and types describe alike, in their one order, as
// X(name, stored C++ type). ValueTag, TypeKind and the storage of Value are all made from it.
#include <cstdint>

// Position matters: counted from zero, Bool is 0, Int32 is 5, String is 11 and Type is 18, and
// lists generated from these rows agree only because they share this order. Only the fixed-width
// integers are declared by the include here, so std::string, EnumValue, the glm types, Color and
// TypeInfo must be known wherever the list is expanded with its types.
#define ENGINE_REFLECT_BUILTIN_KINDS(X)                                                                                \
    X(Bool, bool)                                                                                                      \
    X(Int8, std::int8_t)                                                                                               \
    X(UInt8, std::uint8_t)                                                                                             \
    X(Int16, std::int16_t)                                                                                             \
    X(UInt16, std::uint16_t)                                                                                           \
    X(Int32, std::int32_t)                                                                                             \
    X(UInt32, std::uint32_t)                                                                                           \
    X(Int64, std::int64_t)                                                                                             \
    X(UInt64, std::uint64_t)                                                                                           \
    X(Float, float)                                                                                                    \
    X(Double, double)                                                                                                  \
    X(String, std::string)                                                                                             \
    X(Enum, EnumValue)                                                                                                 \
    X(Vector2, glm::vec2)                                                                                              \
    X(Vector3, glm::vec3)                                                                                              \
    X(Vector4, glm::vec4)                                                                                              \
    X(Quaternion, glm::quat)                                                                                           \
    X(Color, Color)                                                                                                    \
    X(Type, const TypeInfo*) /* the type of types */

// Helpers for the lists made from it.
#define ENGINE_REFLECT_KIND_NAME(name, type) name,
// Each expansion ends in a comma. An enum accepts that after its last entry, but a template
// argument list does not, so there another argument has to follow the list.
#define ENGINE_REFLECT_KIND_TYPE(name, type) type,

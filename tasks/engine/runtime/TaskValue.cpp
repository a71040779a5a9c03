#include "tasks/engine/runtime/TaskValue.h"

#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "tasks/engine/runtime/ValueKinds.h"

namespace Corvane::Tasks {

namespace {
std::string Number(double v, int digits)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*G", digits, v);
    return buf;
}
} // namespace

std::string Value::ToString() const
{
    if (IsEmpty()) {
        return "";
    }
    if (auto* b = Get<bool>()) {
        return *b ? "True" : "False";
    }
    if (auto* i = Get<std::int32_t>()) {
        return std::to_string(*i);
    }
    if (auto* l = Get<std::int64_t>()) {
        return std::to_string(*l);
    }
    if (auto* u = Get<std::uint32_t>()) {
        return std::to_string(*u);
    }
    if (auto* u = Get<std::uint64_t>()) {
        return std::to_string(*u);
    }
    if (auto* f = Get<float>()) {
        return Number(*f, 7);
    }
    if (auto* d = Get<double>()) {
        return Number(*d, 15);
    }
    if (auto* s = Get<std::string>()) {
        return *s;
    }
    if (auto* v = Get<glm::vec3>()) {
        return "(" + Number(v->x, 7) + ", " + Number(v->y, 7) + ", " + Number(v->z, 7) + ")";
    }
    if (auto* q = Get<glm::quat>()) {
        return "(" + Number(q->x, 7) + ", " + Number(q->y, 7) + ", " + Number(q->z, 7) + ", " + Number(q->w, 7) + ")";
    }
    if (auto* c = Get<Engine::Color>()) {
        return "RGBA(" + Number(c->r, 7) + ", " + Number(c->g, 7) + ", " + Number(c->b, 7) + ", " + Number(c->a, 7) +
               ")";
    }
    if (auto* e = Get<EaseFunction>()) {
        return EaseFunctionName(*e);
    }
    return TypeName();
}

std::string Value::TypeName() const
{
    if (IsEmpty()) {
        return "null";
    }
    return ValueKinds::NameOf(Type());
}

} // namespace Corvane::Tasks

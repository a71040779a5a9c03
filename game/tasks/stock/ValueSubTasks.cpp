/*
 * Computes values from parameters and stores them in parameters: sums, joined and formatted texts,
 * identity and null tests, dictionaries, object members and list elements. Each routine reads its
 * inputs, does its work in one go and yields once at the end. Formatting runs from Compose, which
 * parses the pattern, to TextOf, which renders one item through the engine's formatter. Some
 * unusable inputs are skipped without writing an output, such as an empty target or an index out
 * of range, while malformed patterns and missing properties throw.
 */
#include "game/tasks/stock/ValueSubTasks.h"

#include <cstdint>
#include <stdexcept>

#include "engine/core/Format.h"
#include "engine/log/Debug.h"
#include "foundation/xml/ReflectionHelper.h"
#include "tasks/engine/runtime/TaskErrors.h"

namespace Corvane::Tasks::Subtasks::Misc {

using Value = ::Engine::Reflect::Value;
using Xml::Utils::ReflectionHelper;

// An operator that is not recognized adds. The integer result is exact modulo 2^32, so 2147483647
// + 1 gives -2147483648, but the float returned holds only 24 significant bits: 16777217 comes
// back as 16777216.
float CalcSubTask::Calc(const std::string& op, std::int32_t a, std::int32_t b)
{
    // Wrap-around through unsigned arithmetic, which is defined for every operand.
    const auto ua = static_cast<std::uint32_t>(a);
    const auto ub = static_cast<std::uint32_t>(b);
    if (op == "subtract") {
        return static_cast<float>(static_cast<std::int32_t>(ua - ub));
    }
    if (op == "multiply") {
        return static_cast<float>(static_cast<std::int32_t>(ua * ub));
    }
    if (op == "divide") {
        // A zero divisor is logged and yields 0, so the task goes on instead of failing.
        if (b == 0) {
            ::Engine::Debug::LogError("Dividing by zero");
            return 0.0f;
        }
        // A double holds every 32-bit integer exactly, so the quotient keeps its fraction (7 / 2
        // gives 3.5), and the lowest integer divided by -1 does not overflow.
        return static_cast<float>(static_cast<double>(a) / static_cast<double>(b));
    }
    return static_cast<float>(static_cast<std::int32_t>(ua + ub));
}

::Engine::Routine CalcSubTask::Update()
{
    // Calc has no branch for "add"; the default reaches the sum at its end like any unmatched
    // text.
    const std::string op = TryGetParameterValue<std::string>("op", "add");
    const int a = TryGetParameterValue<int>("a", 0);
    const int b = TryGetParameterValue<int>("b", 0);
    TrySetParameterValue("result", Calc(op, a, b));
    co_yield nullptr;
}

::Engine::Routine ConcatStringsSubTask::Update()
{
    const std::string prefix = GetParameterValue<std::string>("prefix");
    const std::string suffix = GetParameterValue<std::string>("suffix");
    TrySetParameterValue("result", prefix + suffix);
    co_yield nullptr;
}

namespace {

// Raised by Compose for a malformed pattern or an item index out of range.
class FormatException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Renders one item. An absent value becomes empty text even when a format is given, and without a
// format the value's own text is used.
std::string TextOf(const Value& v, const std::string& formatPart)
{
    if (v.IsAbsent()) {
        return "";
    }
    if (formatPart.empty()) {
        return v.ToString();
    }
    std::vector<::Engine::detail::FormatArg> args(1);
    args[0].text = v.ToString();
    std::int64_t i = 0;
    double d = 0;
    // Integers are tested before general numbers so that they reach the formatter as integers and
    // not as floating values. Anything that is not a number is passed with its text only.
    if (v.IsInteger() && v.GetSigned(i)) {
        args[0].isInteger = true;
        args[0].integer = i;
    } else if (v.IsNumber() && v.GetFloating(d)) {
        args[0].isFloat = true;
        args[0].floating = d;
    }
    // Rebuilds a pattern for the single argument: the format part "D3" becomes "{0:D3}".
    return ::Engine::detail::FormatImpl("{0:" + formatPart + "}", args);
}

// Composite formatting: {n}, {n,w}, {n:f}, {n,w:f}; doubled braces are literal.
std::string Compose(const std::string& format, const std::vector<Value>& items)
{
    const char* bad = "Input string was not in a correct format.";
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A closing brace seen here lies outside an item, because the end of each item is skipped
        // below. It must therefore be doubled.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw FormatException(bad);
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // The first closing brace ends the item, so a format part cannot contain one.
        const auto close = format.find('}', i);
        if (close == std::string::npos) {
            throw FormatException(bad);
        }
        // For "{0,-6:F1}" the head is "0,-6" and the format part "F1"; the head then splits into
        // index 0 and width -6. When the colon or comma is missing, find returns npos and substr
        // takes the whole text.
        const std::string body = format.substr(i + 1, close - i - 1);
        const auto colon = body.find(':');
        const std::string head = body.substr(0, colon);
        const std::string formatPart = colon == std::string::npos ? "" : body.substr(colon + 1);
        const auto comma = head.find(',');
        const std::string indexText = head.substr(0, comma);
        // Only digits and spaces pass, so a minus sign is rejected here as bad format and not as
        // an index out of range.
        if (indexText.empty() || indexText.find_first_not_of("0123456789 ") != std::string::npos) {
            throw FormatException(bad);
        }
        const long index = std::stol(indexText);
        long width = 0;
        if (comma != std::string::npos) {
            try {
                width = std::stol(head.substr(comma + 1));
            } catch (const std::exception&) {
                throw FormatException(bad);
            }
        }
        if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
            throw FormatException("Index (zero based) must be greater than or equal to zero and less than the size "
                                  "of the argument list.");
        }
        std::string text = TextOf(items[static_cast<std::size_t>(index)], formatPart);
        // A positive width aligns right and a negative one left: "ab" becomes "  ab" for 4 and "ab
        // " for -4. Longer text is never cut, and the width counts bytes, not characters.
        const auto pad = static_cast<std::size_t>(width < 0 ? -width : width);
        if (text.size() < pad) {
            text = width < 0 ? text + std::string(pad - text.size(), ' ') : std::string(pad - text.size(), ' ') + text;
        }
        out += text;
        // Moves to the closing brace; the loop's own increment then steps past it.
        i = close;
    }
    return out;
}

} // namespace

::Engine::Routine FormatStringsSubTask::Update()
{
    const std::string format = GetParameterValue<std::string>("format");
    const Value replace = TryGetParameterValue<Value>("replace", Value());
    std::vector<Value> items;
    // A list supplies {0}, {1} and so on. Any other value is the only item, and an absent one
    // still counts, so {0} then gives empty text instead of an index error.
    if (const auto* list = Library::ListItems(replace)) {
        items = *list;
    } else {
        items.push_back(replace);
    }
    TrySetParameterValue("result", Compose(format, items));
    co_yield nullptr;
}

namespace {
// The same object: both unbound or null, the same engine or shared object, or the same bound value.
bool SameObject(const AbstractSubTask& task, const char* a, const char* b)
{
    const auto& parameters = task.Parameters();
    const auto* pa = parameters.Find(a);
    const auto* pb = parameters.Find(b);
    const Value va = pa ? Value((*pa)->Value()) : Value();
    const Value vb = pb ? Value((*pb)->Value()) : Value();
    if (va.IsAbsent() && vb.IsAbsent()) {
        return true;
    }
    if (va.IsAbsent() || vb.IsAbsent()) {
        return false;
    }
    // Two names for one parameter, or two references with an equal target, count as the same
    // object. This must come before the tests by kind, since plain values would end as different
    // there.
    if (pa && pb) {
        auto ra = std::dynamic_pointer_cast<Parameter::TaskParameterRef>(*pa);
        auto rb = std::dynamic_pointer_cast<Parameter::TaskParameterRef>(*pb);
        if ((*pa).get() == (*pb).get() || (ra && rb && ra->Reference() == rb->Reference())) {
            return true;
        }
    }
    // Once the first value is known to be an engine reference, a second value of another kind
    // means different objects.
    if (const auto* ea = va.GetIf<::Engine::Reflect::EngineRef>()) {
        const auto* eb = vb.GetIf<::Engine::Reflect::EngineRef>();
        return eb && *ea == *eb;
    }
    if (const auto* oa = va.AsObject()) {
        const auto* ob = vb.AsObject();
        return ob && oa->ptr.get() == ob->ptr.get();
    }
    if (va.AsList() || va.AsDictionary()) {
        return va.AsList() ? va.AsList() == vb.AsList() : va.AsDictionary() == vb.AsDictionary();
    }
    // Plain values written apart are different objects.
    return false;
}
} // namespace

::Engine::Routine CompareObjectsSubTask::Update()
{
    SetParameterValue("result", SameObject(*this, "objectA", "objectB"));
    co_yield nullptr;
}

::Engine::Routine IsNullSubTask::Update()
{
    const auto* p = Parameters().Find("target");
    // A parameter that was never given counts as null, just like one whose value is absent.
    SetParameterValue("result", !p || (*p)->Value().IsAbsent());
    co_yield nullptr;
}

::Engine::Routine CreateDictionarySubTask::Update()
{
    const std::string keys = GetParameterValue<std::string>("keys");
    ::Engine::Reflect::ValueMap map;
    for (const auto& name : Library::SplitList(keys)) {
        // Each listed name serves twice, as the dictionary key and as the name of the parameter
        // that holds the value. Keys naming a and b need parameters a and b.
        map.Set(name, GetParameterValue(name));
    }
    SetParameterValue("output", Value::From(map));
    co_yield nullptr;
}

namespace {
// Treats a value that was never given and one that is null alike, for the target tests of the two
// routines below.
bool Absent(const Value& v)
{
    return v.IsAbsent() || v.IsNull();
}
} // namespace

::Engine::Routine GetValueSubTask::Update()
{
    const Value target = TryGetParameterValue<Value>("target", Value());
    // An empty target is no error: output keeps its former value and propertyName is not read.
    if (!Absent(target)) {
        const std::string name = GetParameterValue<std::string>("propertyName");
        const Value value = ReflectionHelper::GetProperty(target, name);
        // A property that exists but holds null raises the same error as one that is missing.
        if (value.IsAbsent() || value.IsNull()) {
            throw NullReferenceException(
                ::Engine::Format("There is no property with the name [{0}] for [{1}] on Task [{2}]", name,
                                 target.ToString(), OwnerText()));
        }
        SetParameterValue("output", value);
    }
    co_yield nullptr;
}

::Engine::Routine SetValueSubTask::Update()
{
    const Value target = TryGetParameterValue<Value>("target", Value());
    // With an empty target neither propertyName nor value is read, and nothing is set.
    if (!Absent(target)) {
        const std::string name = GetParameterValue<std::string>("propertyName");
        const Value value = GetParameterValue("value");
        ReflectionHelper::SetProperty(target, name, value);
    }
    co_yield nullptr;
}

} // namespace Corvane::Tasks::Subtasks::Misc

namespace Corvane::Tasks::Subtasks::Engine {

::Engine::Routine GetArrayObjectSubTask::Update()
{
    const ::Engine::Reflect::Value array = GetParameterValue("array");
    const int index = GetParameterValue<int>("index");
    const auto* items = Library::ListItems(array);
    if (!items) {
        throw InvalidCastException("Specified cast is not valid: \"array\" is no array.");
    }
    // The sign is tested before the cast, which would turn -1 into a huge index. An index out of
    // range leaves result untouched and raises nothing, while a value that is no list has already
    // thrown.
    if (index >= 0 && static_cast<std::size_t>(index) < items->size()) {
        TrySetParameterValue("result", (*items)[static_cast<std::size_t>(index)]);
    }
    co_yield nullptr;
}

} // namespace Corvane::Tasks::Subtasks::Engine

/*
 * Reads task-definition text by recursive descent, one token at a time, into definitions allocated
 * from an arena. Parse handles the top level and hands over to ParseTask, which uses ParseParams
 * and ParseGroup; groups call ParseSubTask and, for nested groups, themselves. These methods start
 * with their first token as the current one and stop on their last, so the caller steps past it.
 * Syntax errors are thrown at the place of the last token read, so a check has to come before the
 * next step. The scratch lists are members shared by the whole reading.
 */
#include "tasks/engine/language/TaskReader.h"

#include <charconv>
#include <cstdio>
#include <limits>

#include "engine/core/Application.h"
#include "engine/reflect/Registry.h"
#include "tasks/engine/language/TaskParseException.h"
#include "tasks/engine/language/TaskTextLoader.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"
#include "tasks/engine/subtasks/mappers/MapperFactory.h"
#include "tasks/engine/subtasks/mappers/TypeResolverMapper.h"

namespace Corvane::Tasks::Settings::Parsers {

using namespace Corvane::Tasks::Model;
using namespace Corvane::Tasks::Model::Definitions;

namespace {

// A number token: an int32 when it reads as one, else a float, else no value.
Value NumberValue(std::string_view s)
{
    // from_chars does not take a leading plus, so "+5" is read as "5".
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    if (s.empty() || s == "-") {
        return Value{};
    }
    std::int32_t i = 0;
    auto [pi, ei] = std::from_chars(s.data(), s.data() + s.size(), i);
    // The whole token must be used up. For "3.5" the integer reading stops at the point, and
    // "3000000000" is out of range for an int32, so both go on to the float reading.
    if (ei == std::errc{} && pi == s.data() + s.size()) {
        return Value(i);
    }
    float f = 0;
    auto [pf, ef] = std::from_chars(s.data(), s.data() + s.size(), f);
    if (ef == std::errc{} && pf == s.data() + s.size()) {
        return Value(f);
    }
    // "7." : digits and a final point.
    if (s.back() == '.') {
        std::string trimmed(s.substr(0, s.size() - 1));
        auto [pt, et] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), f);
        if (et == std::errc{} && pt == trimmed.data() + trimmed.size()) {
            return Value(f);
        }
    }
    return Value{};
}

} // namespace

TaskReader::TaskReader(std::string text, std::string filename) : tokenizer_(std::move(text), std::move(filename)) {}

// Always throws. The place is that of the last token read, so call it before stepping on.
void TaskReader::Fail(const std::string& reason) const
{
    throw TaskParseException(tokenizer_.LastTokenLine(), tokenizer_.LastTokenCol(), tokenizer_.LastTokenFileName(),
                             reason);
}

// Looks up one level only: the result is not searched for again as an alias. A name without an
// alias is returned unchanged.
std::string TaskReader::GetFullTaskName(const std::string& id) const
{
    auto it = aliases_.find(id);
    return it == aliases_.end() ? id : it->second;
}

bool TaskReader::TryGetAsBoolean(const std::string& value, bool& result)
{
    if (value == KEYWORD_TRUE) {
        result = true;
        return true;
    }
    if (value == KEYWORD_FALSE) {
        result = false;
        return true;
    }
    return false;
}

std::vector<TaskReader::TaskDefinitionPtr> TaskReader::Parse()
{
    arena_ = Engine::Arena::Make();
    // Rebuilt after each new arena, because the allocator is made from the arena it serves.
    allocator_.emplace(*arena_);
    debugBuild_ = Engine::Application::isDebugBuild();
    // Cleared so that the first parameter block of this reading fetches the mapper again.
    mapper_ = nullptr;
    std::vector<TaskDefinitionPtr> result;
    for (;;) {
        const TaskToken& token = Next();
        // The flag is true for just one token, the one directly after a task's group. That is
        // enough to catch a "params" block written behind the group, which would otherwise be
        // skipped like other unknown words.
        const bool afterGroup = std::exchange(taskEndedAtGroup_, false);
        if (token.Is(TaskTokenType::EndOfFile)) {
            break;
        }
        if (token.Is(TaskTokenType::Error)) {
            Fail("parse error");
        }
        if (token.IsIdentifier(KEYWORD_PARAMS) && afterGroup) {
            Fail("parameter block must come before the group");
        }
        if (token.IsIdentifier(KEYWORD_TYPEDEF)) {
            ParseTypedef();
        } else if (token.IsIdentifier(KEYWORD_TASK)) {
            result.push_back(ParseTask());
        } else if (token.IsIdentifier(KEYWORD_INCLUDE)) {
            ParseInclude();
        }
        // Anything else at the top level is skipped.
    }
    return result;
}

// Reads "typedef Foo Bar;", after which Bar stands for the class Foo. The class must already be in
// the registry, and an alias can't be defined twice, even for the same class.
void TaskReader::ParseTypedef()
{
    if (!Next().Is(TaskTokenType::Identifier)) {
        Fail("identifier was expected");
    }
    std::string className = Current().Value();
    if (!Engine::Reflect::Registry::Instance().Find(className)) {
        Fail("class not found: " + className);
    }
    if (!Next().Is(TaskTokenType::Identifier)) {
        Fail("identifier was expected");
    }
    std::string alias = Current().Value();
    if (aliases_.count(alias)) {
        Fail("alias name '" + alias + "' already defined");
    }
    if (!Next().Is(TaskTokenType::Semicolon)) {
        Fail("semicolon was expected.");
    }
    aliases_.emplace(std::move(alias), std::move(className));
    // A name resolved earlier may now be an alias for another class, so the cached results are
    // dropped.
    subTaskClasses_.clear();
}

// Caches by the name as written, so an alias and its full name have separate entries. A class that
// was not found is cached too, with a null type, until the next typedef empties the cache.
const TaskReader::SubTaskClass& TaskReader::ResolveSubTaskClass(const std::string& written)
{
    auto it = subTaskClasses_.find(written);
    if (it != subTaskClasses_.end()) {
        return it->second;
    }
    SubTaskClass resolved;
    resolved.fullName = GetFullTaskName(written);
    resolved.type = SubTaskTypes::FindType(resolved.fullName);
    resolved.debugOnly = resolved.type && SubTaskTypes::IsDebugOnly(resolved.type);
    return subTaskClasses_.emplace(written, std::move(resolved)).first->second;
}

void TaskReader::ParseInclude()
{
    if (!Next().Is(TaskTokenType::String)) {
        Fail("string with path was expected");
    }
    ProcessIncludedFile(Current().Value());
}

void TaskReader::ProcessIncludedFile(const std::string& filename)
{
    // The chain holds the files that led to this text, itself included. If a includes b and b
    // includes a, the chain in b is a, b, and the second a is refused before it is loaded. Names
    // are compared exactly as written.
    for (const auto& including : tokenizer_.LastTokenIncludeChain()) {
        if (including == filename) {
            Fail("file '" + filename + "' is included in a cycle");
        }
    }
    std::optional<std::string> text = TaskTextLoader::Load(filename);
    if (!text) {
        Fail("file '" + filename + "' not found.");
    }
    // The text only goes to the tokenizer here; its tasks are read by the loop in Parse, into the
    // same result and with the same aliases.
    tokenizer_.Append(*text, filename);
}

// Reads "task Name override Other { params {...} group ... }", where the override, the parameters
// and the group may each be left out, but the parameters come before the group.
TaskReader::TaskDefinitionPtr TaskReader::ParseTask()
{
    if (!Next().Is(TaskTokenType::Identifier)) {
        Fail("task identifier was expected");
    }
    std::string name = Current().Value();
    std::string overridden;
    SourcePosition overridePosition;
    Next();
    if (Current().IsIdentifier(KEYWORD_OVERRIDE)) {
        if (!Next().Is(TaskTokenType::Identifier)) {
            Fail("overriden task identifier was expected");
        }
        overridden.assign(Current().Text());
        // Taken before the next step, while the tokenizer still reports the place of the
        // overridden name. The name is not looked up here, so its place travels with the
        // definition.
        overridePosition = {tokenizer_.LastTokenFileName(), tokenizer_.LastTokenLine(), tokenizer_.LastTokenCol()};
        Next();
    }
    if (!Current().Is(TaskTokenType::OpenBrace)) {
        Fail("'{' was expected");
    }
    Next();
    std::shared_ptr<TaskParameterListDefinition> params;
    if (Current().IsIdentifier(KEYWORD_PARAMS)) {
        params = ParseParams();
        // Steps off the closing brace of the parameters. There is no such step after ParseGroup
        // below.
        Next();
    }
    std::shared_ptr<SubTaskGroupDefinition> group;
    if (Current().IsIdentifier(KEYWORD_GROUP)) {
        group = ParseGroup();
        taskEndedAtGroup_ = true;
    }
    // After a group the current token is the group's own closing brace, which satisfies this
    // check. The task's brace is then the next token for Parse, which skips it. Adding a step
    // after ParseGroup would also move the token that taskEndedAtGroup_ applies to.
    if (!Current().Is(TaskTokenType::CloseBrace)) {
        Fail("'}', 'params' or 'group' was expected instead of '" + Current().Value() + "'");
    }
    // A task without a parameter block gets an empty list, so the definition is never built with a
    // null one; the group may be null.
    if (!params) {
        params = Make<TaskParameterListDefinition>();
    }
    auto definition =
        Make<TaskDefinition>(std::move(name), TaskScope::CurrentScope, 0, std::move(params), std::move(group), nullptr);
    if (!overridden.empty()) {
        definition->SetOverriddenTask(std::move(overridden), std::move(overridePosition));
    }
    return definition;
}

std::shared_ptr<TaskParameterListDefinition> TaskReader::ParseParams()
{
    if (!Next().Is(TaskTokenType::OpenBrace)) {
        Fail("'{' was expected");
    }
    auto list = Make<TaskParameterListDefinition>();
    // An error thrown halfway through a block leaves entries here, so the list is emptied at the
    // start as well as at the end.
    paramScratch_.clear();
    if (!mapper_) {
        mapper_ = &Corvane::Tasks::Settings::Mappers::MapperFactory::Get<TypeMapper>();
    }
    TypeMapper& mapper = *mapper_;
    for (;;) {
        const TaskToken& token = Next();
        if (token.Is(TaskTokenType::CloseBrace)) {
            break;
        }
        if (!token.Is(TaskTokenType::Identifier)) {
            Fail("parameter type identifier or '}' was expected");
        }
        std::string type(token.Text());
        Value val;
        bool required = false;
        // The type's place is noted first, for a parameter without a value. ParseParam replaces it
        // with the value's place when there is an "=".
        valueLine_ = tokenizer_.LastTokenLine();
        valueCol_ = tokenizer_.LastTokenCol();
        KeepValueChain();
        std::string name = ParseParam(val, required);
        // Runs after ParseParam and also for a parameter without "=", whose value is then still
        // empty. A failed conversion keeps its message and the original exception, and gets the
        // place noted above.
        auto mapped = [&]() -> Value {
            try {
                return mapper.MapValue(ResolveType(mapper, type), type, val);
            } catch (const std::exception& e) {
                throw TaskParseException(e.what(), std::current_exception(), valueLine_, valueCol_,
                                         valueChain_->back());
            }
        };
        paramScratch_.push_back(Make<TaskParameterDefinition>(std::move(name), mapped(), required));
    }
    // Added once all are read, into a list made to their number.
    list->Reserve(paramScratch_.size());
    for (auto& parameter : paramScratch_) {
        list->AddParameter(std::move(parameter));
    }
    paramScratch_.clear();
    return list;
}

const TaskReader::TypeMapper::Resolved& TaskReader::ResolveType(TypeMapper& mapper, const std::string& type)
{
    // Resolved types belong to the mapper that made them, so another mapper starts with an empty
    // cache.
    if (resolvedFor_ != &mapper) {
        resolvedTypes_.clear();
        resolvedFor_ = &mapper;
    }
    auto it = resolvedTypes_.find(type);
    if (it == resolvedTypes_.end()) {
        it = resolvedTypes_.emplace(type, mapper.Resolve(type)).first;
    }
    return it->second;
}

// Reads the rest of a parameter after its type and stops on the semicolon. For "int Speed = 5
// required;" it returns Speed, with val 5 and required true. Without "=" or "required" the two
// outputs keep what the caller put in them.
std::string TaskReader::ParseParam(Value& val, bool& required)
{
    if (!Next().Is(TaskTokenType::Identifier)) {
        Fail("parameter name was expected");
    }
    std::string name(Current().Text());
    Next();
    if (Current().Is(TaskTokenType::Assign)) {
        Next();
        // Noted before the value is read, because the conversion happens later in ParseParams,
        // when the tokenizer has already moved on.
        valueLine_ = tokenizer_.LastTokenLine();
        valueCol_ = tokenizer_.LastTokenCol();
        KeepValueChain();
        val = ParseValue();
        Next();
    }
    if (Current().IsIdentifier(KEYWORD_REQUIRED)) {
        required = true;
        Next();
    }
    if (!Current().Is(TaskTokenType::Semicolon)) {
        Fail("';' was expected");
    }
    return name;
}

TypeHandle TaskReader::GetGroupType(std::string_view typeName) const
{
    // Found once per reader; a class not found yet is looked for again.
    if (typeName == "consecutive") {
        if (!consecutiveType_) {
            consecutiveType_ = SubTaskTypes::FindType(SubTaskTypes::ConsecutiveGroupName);
        }
        return consecutiveType_;
    }
    if (typeName == "concurrent") {
        if (!concurrentType_) {
            concurrentType_ = SubTaskTypes::FindType(SubTaskTypes::ConcurrentGroupName);
        }
        return concurrentType_;
    }
    return nullptr;
}

// Reads from the group's type to its closing brace. "group consecutive if not Ready {" gives the
// condition Ready with negated set; without "if" the group has no condition name.
std::shared_ptr<SubTaskGroupDefinition> TaskReader::ParseGroup()
{
    if (!Next().Is(TaskTokenType::Identifier)) {
        Fail("group type identifier was expected");
    }
    TypeHandle type = GetGroupType(Current().Text());
    std::string condition;
    bool negated = false;
    Next();
    if (Current().IsIdentifier(KEYWORD_IF)) {
        Next();
        if (Current().IsIdentifier(KEYWORD_NOT)) {
            negated = true;
            Next();
        }
        if (!Current().Is(TaskTokenType::Identifier)) {
            Fail("conditional parameter identifier was expected");
        }
        condition.assign(Current().Text());
        Next();
    }
    if (!Current().Is(TaskTokenType::OpenBrace)) {
        Fail("'{' was expected");
    }
    // The children gather on a stack shared with the nested groups (theirs are taken off before the next
    // child of this one), then move into a list of their number.
    const std::size_t first = childScratch_.size();
    Next();
    while (!Current().Is(TaskTokenType::CloseBrace)) {
        if (Current().IsIdentifier(KEYWORD_GROUP)) {
            auto child = ParseGroup();
            childScratch_.push_back(std::move(child));
        } else if (Current().Is(TaskTokenType::Identifier)) {
            // A null result is a debug-only subtask in a build that is not a debug build; it is
            // left out of the group.
            if (auto child = ParseSubTask()) {
                childScratch_.push_back(std::move(child));
            }
        } else {
            Fail("group or subtask identifier was expected");
        }
        // A nested group stops on its brace and a subtask on its semicolon, so one step serves
        // both.
        Next();
    }
    // The start is kept as an index because pushing children may move the storage. With two outer
    // children waiting, a nested group starts at 2; if it adds three, it takes entries 2 to 4 and
    // cuts the stack back to two, and the outer group then pushes it as its third child.
    const auto begin = childScratch_.begin() + static_cast<std::ptrdiff_t>(first);
    SubTaskDefinitionList children(std::make_move_iterator(begin), std::make_move_iterator(childScratch_.end()),
                                   SubTaskDefinitionList::allocator_type(arena_.get()));
    childScratch_.erase(begin, childScratch_.end());
    auto group = Make<SubTaskGroupDefinition>(type, std::move(children));
    if (!condition.empty()) {
        group->SetConditionalParamName(std::move(condition));
    }
    group->SetConditionalNegated(negated);
    return group;
}

// Reads "Name(first: 5, second: Other);" and stops on the semicolon. The class is resolved only
// after the whole statement is read, so a subtask that is left out has still had its tokens
// consumed.
TaskReader::SubTaskDefinitionPtr TaskReader::ParseSubTask()
{
    std::string written = Current().Value();
    if (!Next().Is(TaskTokenType::OpenParentheses)) {
        Fail("'(' was expected");
    }
    // Gathered in a list kept from one subtask to the next, then moved into one of their size.
    ParameterDefinitionList& arguments = argumentScratch_;
    // Also removes what an earlier subtask left behind when it was dropped or failed.
    arguments.clear();
    Next();
    if (!Current().Is(TaskTokenType::CloseParentheses)) {
        for (;;) {
            if (!Current().Is(TaskTokenType::Identifier)) {
                Fail("parameter identifier was expected");
            }
            arguments.push_back(ParseArgument());
            Next();
            if (!Current().Is(TaskTokenType::Comma)) {
                break;
            }
            // After a comma another argument must follow, so "Name(first: 5,)" fails on the
            // closing parenthesis.
            Next();
        }
        if (!Current().Is(TaskTokenType::CloseParentheses)) {
            Fail("')' was expected");
        }
    }
    if (!Next().Is(TaskTokenType::Semicolon)) {
        throw TaskParseException(tokenizer_.LastTokenLine(), tokenizer_.LastTokenCol(), "';' was expected");
    }
    const SubTaskClass& resolved = ResolveSubTaskClass(written);
    TypeHandle type = resolved.type;
    const bool debug = debugBuild_;
    // A debug build accepts an unknown class and makes a definition with a null type, which still
    // carries the written name. Other builds stop with an error.
    if (!type && !debug) {
        throw TaskParseException(tokenizer_.LastTokenLine(), tokenizer_.LastTokenCol(), tokenizer_.LastTokenFileName(),
                                 "subtask class not found: " + resolved.fullName);
    }
    if (type && !debug && resolved.debugOnly) {
        return nullptr;
    }
    ParameterDefinitionList list(std::make_move_iterator(arguments.begin()), std::make_move_iterator(arguments.end()),
                                 ParameterDefinitionList::allocator_type(arena_.get()));
    arguments.clear();
    auto definition = Make<SubTaskDefinition>(type, std::move(list));
    // The name as written is kept, which may be an alias; the resolved class is in the type.
    definition->SubTaskName = std::move(written);
    return definition;
}

// Tells constants from references: "speed: 5" and "loop: true" hold a value, while "speed:
// MaxSpeed" makes a reference to the name MaxSpeed. Whether that name exists is not checked here.
TaskReader::ParameterPtr TaskReader::ParseArgument()
{
    std::string name(Current().Text());
    if (!Next().Is(TaskTokenType::Colon)) {
        Fail("':' separator was expected");
    }
    const TaskToken& token = Next();
    if (token.Is(TaskTokenType::Identifier)) {
        // Tested before the reference case, or true and false would be taken for parameter names.
        if (token.TextIs(KEYWORD_TRUE) || token.TextIs(KEYWORD_FALSE)) {
            return Make<TaskParameterDefinition>(std::move(name), Value(token.TextIs(KEYWORD_TRUE)), false);
        }
        return Make<SubTaskParameterRefDefinition>(std::move(name), std::string(token.Text()));
    }
    return Make<TaskParameterDefinition>(std::move(name), ParseValue(), false);
}

// Converts the current token without stepping on, so ParseParam moves past it itself. A number
// that can't be read gives an empty value, not an error.
Value TaskReader::ParseValue()
{
    const TaskToken& token = Current();
    switch (token.Type()) {
    case TaskTokenType::String:
        return Value(token.Value());
    case TaskTokenType::Number:
        return NumberValue(token.Text());
    case TaskTokenType::Identifier: {
        if (token.TextIs(KEYWORD_TRUE) || token.TextIs(KEYWORD_FALSE)) {
            return Value(token.TextIs(KEYWORD_TRUE));
        }
        // Reached only from ParseParam, since ParseArgument handles identifiers itself: a
        // parameter's default can't name another parameter. Fail throws, so control does not run
        // into the next case.
        Fail("invalid identifier used as value.");
    }
    default:
        Fail("parameter value was expected.");
    }
}

} // namespace Corvane::Tasks::Settings::Parsers

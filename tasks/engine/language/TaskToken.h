#pragma once
#include <string>
#include <string_view>

#include "tasks/engine/language/TaskTokenType.h"

namespace Corvane::Tasks::Settings::Parsers {

// One token: its kind and, for identifiers, numbers and strings, its text.
class TaskToken
{
public:
    TaskToken() = default;
    TaskToken(TaskTokenType type, std::string value = {}) : type_(type), value_(std::move(value)) {}

    TaskTokenType Type() const { return type_; }
    const std::string& Value() const { return value_; }

    bool Is(TaskTokenType type) const { return type_ == type; }
    // Becomes a token of the kind with the text, in the room of the text it had.
    void Set(TaskTokenType type, std::string_view value)
    {
        type_ = type;
        value_.assign(value);
    }
    bool IsIdentifier(std::string_view text) const { return type_ == TaskTokenType::Identifier && value_ == text; }

    // The fixed tokens, one shared instance per kind.
    static const TaskToken Error;
    static const TaskToken OpenComment;
    static const TaskToken OpenOneLineComment;
    static const TaskToken CloseComment;
    static const TaskToken OpenBrace;
    static const TaskToken CloseBrace;
    static const TaskToken OpenParentheses;
    static const TaskToken CloseParentheses;
    static const TaskToken Semicolon;
    static const TaskToken Colon;
    static const TaskToken Comma;
    static const TaskToken Assign;
    static const TaskToken Number;

private:
    TaskTokenType type_ = TaskTokenType::EndOfFile;
    std::string value_;
};

} // namespace Corvane::Tasks::Settings::Parsers

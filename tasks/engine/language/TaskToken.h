#pragma once
#include <cstring>
#include <string>
#include <string_view>

#include "tasks/engine/language/TaskTokenType.h"

namespace Corvane::Tasks::Settings::Parsers {

// One token: its kind and, for identifiers, numbers and strings, its text. The text is a view into the text
// being read (or a literal) and holds until the tokenizer reads the next token.
class TaskToken
{
public:
    TaskToken() = default;
    explicit TaskToken(TaskTokenType type, std::string_view value = {}) : type_(type), value_(value) {}

    TaskTokenType Type() const { return type_; }
    // The text as a copy of its own.
    std::string Value() const { return std::string(value_); }
    // The text without a copy.
    std::string_view Text() const { return value_; }

    bool Is(TaskTokenType type) const { return type_ == type; }
    // Becomes a token of the kind with the text.
    void Set(TaskTokenType type, std::string_view value)
    {
        type_ = type;
        value_ = value;
    }
    bool IsIdentifier(std::string_view text) const { return type_ == TaskTokenType::Identifier && TextIs(text); }
    // The text equals text; against a keyword, a length check and a compare of a few bytes.
    bool TextIs(std::string_view text) const
    {
        return value_.size() == text.size() &&
               (text.empty() || std::memcmp(value_.data(), text.data(), text.size()) == 0);
    }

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
    std::string_view value_;
};

} // namespace Corvane::Tasks::Settings::Parsers

#pragma once

namespace Corvane::Tasks::Settings::Parsers {

// Kinds of token of the task-definition language.
enum class TaskTokenType
{
    OpenBrace = 0,
    CloseBrace = 1,
    OpenParentheses = 2,
    CloseParentheses = 3,
    Semicolon = 4,
    Colon = 5,
    Comma = 6,
    Assign = 7,
    OpenOneLineComment = 8,
    OpenComment = 9,
    CloseComment = 10,
    String = 11,
    Identifier = 12,
    Text = 13,
    EndOfFile = 14, // the end of the text
    Error = 15,
    Number = 16,
};

} // namespace Corvane::Tasks::Settings::Parsers

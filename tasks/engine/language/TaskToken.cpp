/*
 * Defines the shared constant tokens, each built from its kind alone, so its text is an empty
 * view. Their constructor is not constexpr, so static initialisers in other source files cannot
 * count on them being built yet.
 */
#include "tasks/engine/language/TaskToken.h"

namespace Corvane::Tasks::Settings::Parsers {

const TaskToken TaskToken::Error{TaskTokenType::Error};
const TaskToken TaskToken::OpenComment{TaskTokenType::OpenComment};
const TaskToken TaskToken::OpenOneLineComment{TaskTokenType::OpenOneLineComment};
const TaskToken TaskToken::CloseComment{TaskTokenType::CloseComment};
const TaskToken TaskToken::OpenBrace{TaskTokenType::OpenBrace};
const TaskToken TaskToken::CloseBrace{TaskTokenType::CloseBrace};
const TaskToken TaskToken::OpenParentheses{TaskTokenType::OpenParentheses};
const TaskToken TaskToken::CloseParentheses{TaskTokenType::CloseParentheses};
const TaskToken TaskToken::Semicolon{TaskTokenType::Semicolon};
const TaskToken TaskToken::Colon{TaskTokenType::Colon};
const TaskToken TaskToken::Comma{TaskTokenType::Comma};
const TaskToken TaskToken::Assign{TaskTokenType::Assign};
// Carries the kind without digits; a number with its text needs a token of its own.
const TaskToken TaskToken::Number{TaskTokenType::Number};

} // namespace Corvane::Tasks::Settings::Parsers

#pragma once
// JSON text read into a tree that remembers lines: every object holds its own line under "@@" and
// the line of each key k under "@k". Readers skip keys that begin with '@'.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Engine::Data {

class JsonLines
{
public:
    // The tree of the text; a syntax error, a repeated key or a key beginning with '@' raises
    // ContentError naming the file and line.
    static nlohmann::json Parse(const std::string& text, const std::string& file);
    // The line of an object, or of one of its keys; 0 when unknown.
    static int LineOf(const nlohmann::json& object);
    static int LineOf(const nlohmann::json& object, const std::string& key);
    static bool IsLineKey(const std::string& key) { return !key.empty() && key[0] == '@'; }
};

} // namespace Engine::Data

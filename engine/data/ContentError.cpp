/*
 * Builds the message of a content error once, at construction, and keeps the parts beside it so
 * that callers can read them singly.
 */
#include "engine/data/ContentError.h"

namespace Engine::Data {

// The base class is initialised first, so Format reads the arguments before the members below move
// them away.
ContentError::ContentError(std::string file, int line, std::string objectPath, std::string component,
                           std::string member, std::string reason)
    : std::runtime_error(Format(file, line, objectPath, component, member, reason)), file_(std::move(file)),
      line_(line), objectPath_(std::move(objectPath)), component_(std::move(component)), member_(std::move(member)),
      reason_(std::move(reason))
{}

std::string ContentError::Format(const std::string& file, int line, const std::string& objectPath,
                                 const std::string& component, const std::string& member, const std::string& reason)
{
    std::string out = file;
    if (line > 0)
        out += ":" + std::to_string(line);
    out += ": ";
    std::string where;
    // Puts a comma between parts that are present: an object "A/B" and a member "m" without a
    // component give object "A/B", member "m".
    auto add = [&where](const std::string& part) { where += (where.empty() ? "" : ", ") + part; };
    if (!objectPath.empty())
        add("object \"" + objectPath + "\"");
    if (!component.empty())
        add("component " + component);
    if (!member.empty())
        add("member \"" + member + "\"");
    if (!where.empty())
        out += where + ": ";
    return out + reason;
}

} // namespace Engine::Data

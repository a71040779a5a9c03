#pragma once
// The one error of a template or scene file: the file, the line when known, the object path, the
// component and member when the fault is in one, and what is wrong.
#include <stdexcept>
#include <string>

namespace Engine::Data {

class ContentError : public std::runtime_error
{
public:
    ContentError(std::string file, int line, std::string objectPath, std::string component, std::string member,
                 std::string reason);

    const std::string& file() const { return file_; }
    // 0 when the line is not known.
    int line() const { return line_; }
    const std::string& objectPath() const { return objectPath_; }
    const std::string& component() const { return component_; }
    const std::string& member() const { return member_; }
    const std::string& reason() const { return reason_; }

    // "file:line: object "A/B", component T, member "m": reason" (parts that are unknown left out).
    static std::string Format(const std::string& file, int line, const std::string& objectPath,
                              const std::string& component, const std::string& member, const std::string& reason);

private:
    std::string file_;
    int line_;
    std::string objectPath_;
    std::string component_;
    std::string member_;
    std::string reason_;
};

} // namespace Engine::Data

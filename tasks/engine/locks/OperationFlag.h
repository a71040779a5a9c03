#pragma once
// A named flag of an operation context; every flag is known by its name.
#include <string>
#include <vector>

namespace Corvane::Locks {

class OperationFlag
{
public:
    // Registers the flag under its name; a name already registered throws ArgumentException.
    explicit OperationFlag(std::string name);
    ~OperationFlag();
    OperationFlag(const OperationFlag&) = delete;
    OperationFlag& operator=(const OperationFlag&) = delete;

    const std::string& Name() const { return name_; }
    std::string ToString() const { return name_; }

    // The registered flag of that name, or null (also for a null name).
    static const OperationFlag* GetByName(const char* name);
    static const OperationFlag* GetByName(const std::string& name);
    static std::vector<const OperationFlag*> Values();

    static const OperationFlag& PayBribe();
    static const OperationFlag& Overflow();

private:
    std::string name_;
};

} // namespace Corvane::Locks

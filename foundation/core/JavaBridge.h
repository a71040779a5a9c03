#pragma once
// The bridge to the Java virtual machine of an Android device. There is none on this machine:
// the installed bridge answers as an absent one does (the thread cannot be attached).
// Tests and a device build install their own.
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Corvane::Utils {

using JavaValue = std::variant<std::monostate, bool, int, long long, float, double, std::string>;

class IJavaBridge
{
public:
    virtual ~IJavaBridge() = default;
    // Attaches the calling thread to the virtual machine; false when that is impossible.
    virtual bool AttachCurrentThread() = 0;
    // Calls a static method of a class. The class reference is released before returning,
    // also when the call throws.
    virtual JavaValue CallStatic(const std::string& className, const std::string& method,
                                 const std::vector<JavaValue>& args) = 0;
    // Gets an object from a static factory method of the class, calls a method on it and
    // releases the object and the class in every case.
    virtual JavaValue CallOnInstance(const std::string& className, const std::string& factoryMethod,
                                     const std::string& method, const std::vector<JavaValue>& args) = 0;
};

// The bridge of a machine without a Java virtual machine.
class AbsentJavaBridge : public IJavaBridge
{
public:
    bool AttachCurrentThread() override { return false; }
    JavaValue CallStatic(const std::string& className, const std::string& method,
                         const std::vector<JavaValue>& args) override;
    JavaValue CallOnInstance(const std::string& className, const std::string& factoryMethod, const std::string& method,
                             const std::vector<JavaValue>& args) override;
};

class JavaBridge
{
public:
    // The installed bridge; an AbsentJavaBridge unless one was set.
    static std::shared_ptr<IJavaBridge> Instance();
    // Installs a bridge; null restores the absent one.
    static void SetInstance(std::shared_ptr<IJavaBridge> bridge);
};

} // namespace Corvane::Utils

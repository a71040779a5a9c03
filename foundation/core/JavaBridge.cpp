/*
 * Keeps one process-wide Java bridge behind a mutex, with an absent bridge in place until another
 * is set. Callers receive a shared_ptr copy, so a bridge in use survives being replaced.
 */
#include "foundation/core/JavaBridge.h"

#include <mutex>
#include <stdexcept>

namespace Corvane::Utils {

namespace {

std::mutex& BridgeMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<IJavaBridge>& Installed()
{
    static std::shared_ptr<IJavaBridge> bridge = std::make_shared<AbsentJavaBridge>();
    return bridge;
}

} // namespace

JavaValue AbsentJavaBridge::CallStatic(const std::string& className, const std::string& method,
                                       const std::vector<JavaValue>&)
{
    // Callers avoid this throw by testing AttachCurrentThread first.
    throw std::runtime_error("No Java virtual machine to call " + className + "." + method);
}

JavaValue AbsentJavaBridge::CallOnInstance(const std::string& className, const std::string&, const std::string& method,
                                           const std::vector<JavaValue>&)
{
    throw std::runtime_error("No Java virtual machine to call " + className + "." + method);
}

// The log handler may ask from any thread, so the installed pointer is guarded.
std::shared_ptr<IJavaBridge> JavaBridge::Instance()
{
    std::lock_guard lock(BridgeMutex());
    return Installed();
}

void JavaBridge::SetInstance(std::shared_ptr<IJavaBridge> bridge)
{
    std::lock_guard lock(BridgeMutex());
    // Null is never stored, so Instance always yields an object. The old bridge may be destroyed
    // here with the lock held, so its destructor must not call JavaBridge.
    Installed() = bridge ? std::move(bridge) : std::make_shared<AbsentJavaBridge>();
}

} // namespace Corvane::Utils

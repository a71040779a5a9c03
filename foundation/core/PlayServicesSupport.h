#pragma once
// Calls into the app's Android plug-in for the play-services check.
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/core/JavaBridge.h"

namespace Corvane::Utils {

class PlayServicesSupport
{
public:
    // The plug-in's Java class; its static "getInstance" gives the plug-in object.
    static constexpr const char* PluginClass = "com.corvane.utils.PlayServicesSupport";

    // Calls a method of the plug-in object and returns its result as T; T{} when the thread
    // cannot reach the virtual machine or the result is of another type. Exceptions of the
    // call reach the caller after the Java references are released.
    template <typename T> static T Execute(const std::string& methodName, const std::vector<JavaValue>& args = {})
    {
        auto bridge = JavaBridge::Instance();
        if (!bridge->AttachCurrentThread())
            return T{};
        JavaValue result = bridge->CallOnInstance(PluginClass, "getInstance", methodName, args);
        if (const T* value = std::get_if<T>(&result))
            return *value;
        return T{};
    }

    static bool IsAvailable() { return Execute<bool>("isGooglePlayServicesAvailable"); }
};

} // namespace Corvane::Utils

#pragma once
// Events placed at times of an animator state, and the components that receive them by name.
#include <functional>
#include <string>
#include <unordered_map>

namespace Engine {

struct AnimationEvent
{
    std::string functionName;
    float time = 0; // seconds into the state
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stateName; // the state that fired it
};

// A component that takes animation events; the animator offers each event to every receiver on its object.
class AnimationEventReceiver
{
public:
    virtual ~AnimationEventReceiver() = default;
    // True when the receiver has a handler of that name.
    virtual bool OnAnimationEvent(const AnimationEvent& e) = 0;
};

// Handlers by function name, for receivers to keep.
class AnimationEventTable
{
public:
    using Handler = std::function<void(const AnimationEvent&)>;
    void Bind(const std::string& functionName, Handler handler) { handlers_[functionName] = std::move(handler); }
    void Unbind(const std::string& functionName) { handlers_.erase(functionName); }
    bool Has(const std::string& functionName) const { return handlers_.count(functionName) != 0; }
    bool Dispatch(const AnimationEvent& e) const
    {
        auto it = handlers_.find(e.functionName);
        if (it == handlers_.end())
            return false;
        Handler h = it->second; // the handler may rebind itself
        h(e);
        return true;
    }

private:
    std::unordered_map<std::string, Handler> handlers_;
};

} // namespace Engine

#pragma once
// A settings parser over one packaged XML text: load, deserialize, then the subclass's mapping routine.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/routines/Routine.h"
#include "tasks/engine/language/ISettingsParser.h"
#include "tasks/engine/triggers/BaseXmlParser.h"

namespace Corvane::TaskTriggers {

template <typename T> class BaseSettingsParser : public BaseXmlParser<T>, public Tasks::Settings::ISettingsParser
{
public:
    explicit BaseSettingsParser(std::string path) : path(std::move(path)) {}

    std::int32_t NumObjects() const override { return numObjects; }
    std::int32_t TotalObjects() const override { return totalObjects; }

    // Turns the deserialized object into settings, one step at a time.
    virtual Engine::Routine Map(std::shared_ptr<T> data) = 0;
    virtual void Load() { this->LoadFromResources(path, ".xml"); }

    // One stage per step: load, deserialize, then the mapping routine to its end.
    Engine::Routine Parse() override
    {
        Load();
        co_yield nullptr;
        std::shared_ptr<T> data = this->Deserialize();
        co_yield nullptr;
        Engine::Routine map = Map(std::move(data));
        while (map.MoveNext()) {
            co_yield nullptr;
        }
    }

protected:
    std::string path;
    std::int32_t numObjects = 0;
    std::int32_t totalObjects = 0;
};

} // namespace Corvane::TaskTriggers

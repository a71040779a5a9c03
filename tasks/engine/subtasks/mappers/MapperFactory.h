/*
 * Keeps one process-wide store of mapper instances and forwards calls to it, so code that asks for
 * a class gets the same object until an override or a clear changes the store.
 */
#pragma once
#include <memory>

#include "tasks/engine/subtasks/mappers/IMapper.h"
#include "tasks/engine/subtasks/mappers/SingleInstanceFactory.h"

namespace Corvane::Tasks::Settings::Mappers {

// The shared mapper instances of the process.
class MapperFactory
{
public:
    template <typename T> static T& Get() { return Store().Get<T>(); }
    template <typename T> static void Override(std::shared_ptr<Parsers::Mappers::IMapper> mapper)
    {
        Store().Set<T>(std::move(mapper));
    }
    static void Clear() { Store().Clear(); }

private:
    static Utils::Collections::SingleInstanceFactory<Parsers::Mappers::IMapper>& Store()
    {
        // Built on the first call, so a caller during static initialization finds it ready.
        static Utils::Collections::SingleInstanceFactory<Parsers::Mappers::IMapper> factory;
        return factory;
    }
};

} // namespace Corvane::Tasks::Settings::Mappers

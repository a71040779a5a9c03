#pragma once
// Gives each facade type one shared instance, made on first use.
#include <memory>

namespace Game::Facades {

template <typename T> class BaseFacade
{
public:
    static T& Instance()
    {
        if (!instance())
            instance() = std::make_unique<T>();
        return *instance();
    }

private:
    static std::unique_ptr<T>& instance()
    {
        static std::unique_ptr<T> single;
        return single;
    }
};

} // namespace Game::Facades

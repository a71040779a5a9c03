#include "game/constructor/ConstructorHelper.h"

#include "engine/core/Application.h"

namespace Game::Logic::Gameplay::Constructor {

ConstructorHelper::Hooks& ConstructorHelper::InstalledHooks()
{
    static Hooks hooks;
    return hooks;
}

void ConstructorHelper::AddCheatButtons()
{
    if (buttonsAdded_)
        return;
    buttonsAdded_ = true;
    if (auto& add = InstalledHooks().addCheatButtons)
        add(*this);
}

void ConstructorHelper::RemoveCheatButtons()
{
    if (!buttonsAdded_)
        return;
    buttonsAdded_ = false;
    if (auto& remove = InstalledHooks().removeCheatButtons)
        remove(*this);
}

void ConstructorHelper::CustomUpdate()
{
    if (!Engine::Application::isDebugBuild())
        return;
    if (auto& update = InstalledHooks().customUpdate)
        update(*this);
}

} // namespace Game::Logic::Gameplay::Constructor

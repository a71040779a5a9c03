#pragma once
// The game's trigger manager: runs the tasks of available triggers, looks again on resume, and keeps the
// registry of animable components.
#include <map>
#include <string>

#include "game/contracts/IAnimableComponent.h"
#include "tasks/engine/triggers/TaskTriggersManager.h"

namespace Game::TaskTriggers {

class GameTaskTriggersManager : public Corvane::TaskTriggers::TaskTriggersManager, public IAnimableRegistry
{
public:
    // The engine manager's instance when it is this class, else null (nothing logged).
    static GameTaskTriggersManager* GetInstance();

    void Initialize() override;
    bool SkipTaskTriggers() const override { return false; }
    // On resume, once the player model holds a player state, the triggers are checked again.
    void OnApplicationPause(bool paused) override;

    // A second component under an id logs "Animable Component ID {0} already exists"; the first stays.
    void RegisterAnimableComponent(const std::string& id, IAnimableComponent* component) override;
    // Removes the entry only when it holds that component; an id not present logs "Animable Component ID {0}
    // missing".
    void UnregisterAnimableComponent(const std::string& id, const IAnimableComponent* component) override;
    // The component, or null after logging "Animable Component ID {0} missing".
    IAnimableComponent* GetAnimableComponent(const std::string& id);
    // Without the error line.
    IAnimableComponent* FindAnimableComponent(const std::string& id) const;

private:
    bool registryReady_ = false;
    std::map<std::string, IAnimableComponent*> animableComponents;
};

} // namespace Game::TaskTriggers

/*
 * Swaps the idle and over objects each time the pointer enters, and lets Update count down the
 * delay that an exit starts, in unscaled time so that a slowed or stopped time scale does not hold
 * it up.
 */
#include "game/screens/main/LevelInfo.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Game::UI {

void LevelInfo::Awake()
{
    Show(false);
}

void LevelInfo::Show(bool over)
{
    showingInfo = over;
    if (auto* o = idleInfo.get())
        o->SetActive(!over);
    if (auto* o = overInfo.get())
        o->SetActive(over);
    if (!over)
        if (auto* o = toolTip.get())
            o->SetActive(false);
}

void LevelInfo::OnPointerEnter(Engine::UI::PointerEventData&)
{
    // Drops a countdown left by an earlier exit, which could otherwise hide info that this entry
    // has just shown.
    hideIn = -1;
    Show(!showingInfo);
    if (showingInfo)
        if (auto* o = toolTip.get())
            o->SetActive(true);
}

void LevelInfo::OnPointerExit(Engine::UI::PointerEventData&)
{
    if (showingInfo)
        hideIn = HIDE_DELAY;
}

void LevelInfo::Update()
{
    if (hideIn < 0)
        return;
    hideIn -= Engine::Time::unscaledDeltaTime();
    if (hideIn < 0)
        Show(false);
}

} // namespace Game::UI

/*
 * Lets the player choose which of up to four platforms the layout is centred on. Awake asks the
 * constructor's layout for its size once, shows the matching toggles and listens to them; a toggle
 * switched on leads to OnPlatformSelected, which finds the one that is on and passes the choice to
 * the layout. The constructor must therefore have its layout before Awake runs.
 */
#include "game/constructor/ui/MiniMap.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Toggle.h"
#include "game/constructor/BaseVoxelConstructor.h"
#include "game/constructor/layout/IModelsUsher.h"
#include "player/facades/GameplayFacade.h"

namespace Game::UI {

namespace {
Engine::UI::Toggle* ToggleOf(Engine::SceneObject& root, const char* name)
{
    Engine::SceneObject* child = root.FindChild(name);
    return child ? child->GetComponent<Engine::UI::Toggle>() : nullptr;
}
void Show(const Engine::Ref<Engine::UI::Toggle>& toggle, bool shown)
{
    if (auto* t = toggle.get())
        t->gameObject().SetActive(shown);
}
bool IsOn(const Engine::Ref<Engine::UI::Toggle>& toggle)
{
    auto* t = toggle.get();
    return t && t->isOn();
}
} // namespace

Logic::Gameplay::Constructor::IModelsUsher* MiniMap::Usher() const
{
    auto* constructor = Facades::GameplayFacade::Instance().GetConstructor();
    return constructor ? constructor->usherStrategy.get() : nullptr;
}

void MiniMap::Awake()
{
    auto* usher = Usher();
    // Without a constructor or a layout the size counts as 1 by 1, which switches the map off
    // before any toggle is looked up.
    int w = usher ? usher->NumWidthPlatforms() : 1;
    int d = usher ? usher->NumDepthPlatforms() : 1;
    if (w == 1 && d == 1) {
        gameObject().SetActive(false);
        return;
    }
    plat00Tgl = ToggleOf(gameObject(), "plat0");
    plat01Tgl = ToggleOf(gameObject(), "plat1");
    plat10Tgl = ToggleOf(gameObject(), "plat2");
    plat11Tgl = ToggleOf(gameObject(), "plat3");
    Engine::Ref<MiniMap> self(this);
    for (auto* toggle : {plat00Tgl.get(), plat01Tgl.get(), plat10Tgl.get(), plat11Tgl.get()})
        if (toggle)
            toggle->onValueChanged.Add([self](bool on) {
                // Changes to off are ignored; when the choice moves, only the toggle going on
                // matters.
                if (auto* map = self.get(); map && on)
                    map->OnPlatformSelected();
            });
    // A model 2 wide and 1 deep shows plat10 and hides plat01; plat11 needs both sizes above 1.
    // The first platform's toggle is left as it is.
    Show(plat10Tgl, w > 1);
    Show(plat01Tgl, d > 1);
    Show(plat11Tgl, w > 1 && d > 1);
}

void MiniMap::OnPlatformSelected()
{
    auto* usher = Usher();
    if (!usher)
        return;
    // The first toggle found on wins. The two numbers are the key's digits in reverse: "01" goes
    // with 1, 0.
    if (IsOn(plat00Tgl))
        usher->CenterAtPlatform("00", 0, 0);
    else if (IsOn(plat01Tgl))
        usher->CenterAtPlatform("01", 1, 0);
    else if (IsOn(plat10Tgl))
        usher->CenterAtPlatform("10", 0, 1);
    else if (IsOn(plat11Tgl))
        usher->CenterAtPlatform("11", 1, 1);
    else
        Engine::Debug::LogError("WAT");
}

} // namespace Game::UI

/*
 * Keeps a countdown and progress bar in step with the player's first active capsule. Enabling the
 * component hides the timer, zeroes the bar and starts a coroutine that calls Refresh and waits in
 * a loop; disabling stops it. Refresh looks the capsule up anew on each pass, so no capsule is
 * held between passes.
 */
#include "game/screens/main/ChestsStatusUI.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "foundation/core/TimeHelper.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"

namespace Game::UI {

void ChestsStatusUI::OnEnable()
{
    if (auto* t = timerGO.get())
        t->SetActive(false);
    if (auto* bar = progressBar.get())
        bar->SetValueWithoutNotify(0.0f);
    refreshing = StartRoutine(RefreshRoutine());
}

void ChestsStatusUI::OnDisable()
{
    if (refreshing)
        StopRoutine(refreshing);
    refreshing = {};
}

void ChestsStatusUI::Refresh()
{
    auto capsules = PlayerData::Player::Instance().Capsules();
    auto capsule = capsules ? capsules->FirstActiveCapsule() : nullptr;
    if (auto* t = timerGO.get())
        t->SetActive(capsule != nullptr);
    if (!capsule)
        return;
    const float done = capsule->CompletedPercent();
    if (auto* bar = progressBar.get())
        bar->SetValueWithoutNotify(done);
    const Utils::TimeSpan left = capsule->TimeForCompletion();
    // An active capsule with no time left shows its progress but no countdown, undoing the
    // SetActive above.
    if (left.TotalSeconds() > 0) {
        if (auto* text = timerText.get())
            text->SetText(Utils::TimeHelper::ToString(left));
    } else if (auto* t = timerGO.get()) {
        t->SetActive(false);
    }
}

Engine::Routine ChestsStatusUI::RefreshRoutine()
{
    while (true) {
        Refresh();
        co_yield Engine::WaitForSeconds{REFRESH_TIME};
    }
}

} // namespace Game::UI

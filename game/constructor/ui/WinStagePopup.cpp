/*
 * Shows the won model and its name at once and adds the rewards' line when the win has effects to
 * list. The win is kept as a shared pointer, so effects filled in after initialising are seen by a
 * later Update. The line is built once for each initialising, and closing removes the portrait
 * before the base popup closes.
 */
#include "game/constructor/ui/WinStagePopup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RichText.h"
#include "game/constructor/ui/WinPopupUIParameters.h"
#include "game/contracts/ButtonActions.h"
#include "player/challenges/WinPopupParameters.h"
#include "player/effects/AddCapsule.h"
#include "player/effects/AddCoins.h"
#include "player/effects/SetLevel.h"
#include "presentation/localization/LocalizationManager.h"
#include "presentation/widgets/LocalizationHelper.h"

namespace Game::UI {

void WinStagePopup::OnPopupAwake()
{
    OnClickCall(BtnBackToMain, this, &WinStagePopup::onContinue);
    won.Awake(portrait);
}

void WinStagePopup::OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters)
{
    std::string name;
    auto p = std::dynamic_pointer_cast<WinPopupUIParameters>(parameters);
    if (p && p->Win && p->Win->challengeDef)
        name = p->Win->challengeDef->DisplayName().value_or("");
    won.Show(p && p->Win ? p->Win->bpDef : nullptr);
    win_ = p ? p->Win : nullptr;
    // The flag must be cleared before the direct Update below, or one left from an earlier win
    // would make it return at once.
    rewardShown_ = false;
    // The text stays hidden until there is a line to put in it.
    if (auto* reward = rewardText.get())
        reward->gameObject().SetActive(false);
    Update();
    Corvane::Localization::LocalizationHelper::RefreshTemplateLabels(&gameObject(), {{"name", name}});
}

// Coins are summed over the effects, while experience comes from the last level effect. Coins of
// 50 and 20, with experience going from 100 to 130, give a coins part with 70 and an experience
// part with 30, set apart by three spaces.
std::string WinStagePopup::RewardText(const Game::GameData::WinPopupParameters& win)
{
    int coins = 0, xp = 0;
    bool capsule = false, levelUp = false;
    for (const auto& effect : win.effects) {
        if (auto* c = dynamic_cast<Game::Api::Effects::AddCoins*>(effect.get()))
            coins += c->Coins();
        else if (auto* level = dynamic_cast<Game::Api::Effects::SetLevel*>(effect.get())) {
            // With 90 before and 10 now the difference is -80, so the line names the new level and
            // gives no amount.
            xp = level->Xp() - win.prevXp;
            levelUp = xp < 0; // a new level starts its experience again
        } else if (dynamic_cast<Game::Api::Effects::AddCapsule*>(effect.get()))
            capsule = true;
    }
    auto* texts = Corvane::Localization::LocalizationManager::IsAvailable()
                      ? Corvane::Localization::LocalizationManager::Instance()
                      : nullptr;
    // An empty string tells the caller to leave the text hidden; it also comes back when no
    // localization is available.
    if (!texts || (coins == 0 && xp <= 0 && !levelUp && !capsule))
        return {};
    std::vector<std::string> parts;
    if (coins > 0)
        parts.push_back(texts->GetText("TID_win_reward_coins", {std::to_string(coins)}));
    if (levelUp)
        parts.push_back(texts->GetText("TID_win_reward_level"));
    else if (xp > 0)
        parts.push_back(texts->GetText("TID_win_reward_xp", {std::to_string(xp)}));
    if (capsule)
        parts.push_back(texts->GetText("TID_win_reward_capsule"));
    std::string line;
    for (const auto& part : parts)
        line += (line.empty() ? "" : "   ") + part;
    return line;
}

void WinStagePopup::Update()
{
    if (rewardShown_ || !win_ || win_->effects.empty())
        return;
    // Set before the line is built, so a line that comes out empty is not built again on later
    // calls.
    rewardShown_ = true;
    std::string line = RewardText(*win_);
    if (auto* reward = rewardText.get(); reward && !line.empty()) {
        reward->SetText(line);
        reward->gameObject().SetActive(true);
    }
}

void WinStagePopup::OnClosing()
{
    won.Remove();
    UIPopup::OnClosing();
}

} // namespace Game::UI

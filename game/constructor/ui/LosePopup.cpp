/*
 * Offers more time after a lost challenge and reports the outcome through the popup's result: Ok
 * when time was gained, No when the player gives up. OnPopupInit takes the price and the offers
 * from the lost rule's extension; after that the gem path waits for the command's validation and
 * the video path for the end of the video. Both raise the loader block, close with Ok and send the
 * same event with a different method.
 */
#include "game/constructor/ui/LosePopup.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "foundation/core/AssetsManager.h"
#include "game/contracts/ButtonActions.h"
#include "game/contracts/GamePopups.h"
#include "player/challenges/TimeLimitRule.h"
#include "player/facades/PlayerFacade.h"
#include "player/metrics/MetricsDataGenerator.h"
#include "presentation/sound/SoundManager.h"
#include "presentation/widgets/LocalizationHelper.h"
#include "server/commands/ClientServices.h"
#include "server/commands/CommandsManager.h"
#include "server/commands/Validation.h"

namespace Game::UI {

using Corvane::UI::UIPopupResult;
using Logic::Gameplay::GameRules::TimeLimitRule;

// Created on the first call and shared by all popups, so functions installed once serve each later
// popup.
LosePopup::VideoAds& LosePopup::Ads()
{
    static VideoAds ads;
    return ads;
}

namespace {
// "Gameplay - Extend Time": the method ("gems" or "ads"), whether a video was offered, the gem cost.
void SendExtendTime(const GameData::ChallengeDefinition& challenge, const std::string& method, bool offered, int cost)
{
    const bool repeated =
        Facades::PlayerFacade::Instance().IsModelAlreadyOnInventory(challenge.BlueprintId().value_or(""));
    Api::Commands::ClientServices::SendEvent(
        Metrics::MetricEvents::EVENT_GP_EXTEND_TIME,
        Metrics::MetricsDataGenerator::DataForExtendTime(challenge, method, offered, cost, repeated));
}

void Activate(const Engine::Ref<Engine::SceneObject>& object, bool active)
{
    if (auto* o = object.get())
        o->SetActive(active);
}
} // namespace

void LosePopup::OnPopupAwake()
{
    OnClickCall(BtnBackToMain, this, &LosePopup::OnBackToMainMenu);
    OnClickCall(BtnAddTimeGems, this, &LosePopup::OnAddTimeWithGems);
    OnClickCall(BtnAddTimeVideo, this, &LosePopup::OnAddTimeWithVideo);
    // Starts inactive; it is raised just before the popup closes, on each of the three ways out.
    Activate(LoaderBlockGO, false);
}

void LosePopup::OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters)
{
    if (Corvane::Sound::SoundManager::IsAvailable())
        if (auto* sound = Corvane::Sound::SoundManager::Instance())
            sound->PlayUISound(
                Corvane::Utils::Assets::AssetsManager::Load<Engine::AudioClip>("AudioClips/Fx/Fanfare_loose"), 1.0f);
    auto p = std::dynamic_pointer_cast<LosePopupParameters>(parameters);
    if (p) {
        challenge = p->ChallengeDefinition;
        loseRule = p->LoseRule;
    }
    // Null when the rule is of another kind or missing. This local also keeps the rule alive while
    // extension points into it.
    auto timeRule = std::dynamic_pointer_cast<TimeLimitRule>(loseRule);
    // A time rule without an extension offers nothing and costs nothing.
    const auto* extension = timeRule && timeRule->Extension ? &*timeRule->Extension : nullptr;
    cost = extension ? extension->Cost() : 0;
    Corvane::Localization::LocalizationHelper::RefreshTemplateLabels(&gameObject(), {{"cost", std::to_string(cost)}});
    if (extension) {
        if (extension->Ads()) {
            // Both must hold: the function has been installed and it reports a video. With nothing
            // installed the button is hidden.
            bool available = Ads().available && Ads().available();
            if (auto* video = BtnAddTimeVideo.get())
                video->gameObject().SetActive(available);
        }
        if (auto* gems = BtnAddTimeGems.get())
            gems->gameObject().SetActive(true);
    }
    // Sent after the buttons are set, because VideoOffered reads the video button's state.
    if (challenge)
        Api::Commands::ClientServices::SendEvent(
            Metrics::MetricEvents::EVENT_GP_FAILED_BUILD,
            Metrics::MetricsDataGenerator::DataForFailedBuilding(*challenge, VideoOffered()));
}

bool LosePopup::VideoOffered() const
{
    auto* video = BtnAddTimeVideo.get();
    return video && video->gameObject().activeSelf();
}

void LosePopup::OnAddTimeWithGems()
{
    auto timeRule = std::dynamic_pointer_cast<TimeLimitRule>(loseRule);
    auto* commands = Game::Api::Commands::CommandsManager::IsAvailable()
                         ? Game::Api::Commands::CommandsManager::Instance()
                         : nullptr;
    if (!commands)
        return;
    // The answer can arrive after the popup is gone, so the callback holds a reference and checks
    // it instead of capturing this.
    Engine::Ref<LosePopup> self(this);
    commands->ExtendChallengeTime(
        timeRule ? timeRule->Extension : std::nullopt,
        [self](const Game::Api::Commands::ValidationPtr& validation) {
            // A null validation counts as a refusal without a cause: both flags are false and the
            // popup stays as it is.
            if (auto* popup = self.get())
                popup->OnExtendTimeValidation(validation && validation->Success(),
                                              validation && validation->Cause() ==
                                                                Game::Api::Commands::RejectCause::NotEnoughGems);
        },
        nullptr);
}

void LosePopup::OnExtendTimeValidation(bool valid, bool notEnoughGems)
{
    if (valid) {
        if (challenge)
            SendExtendTime(*challenge, "gems", VideoOffered(), cost);
        Activate(LoaderBlockGO, true);
        ClosePopup(UIPopupResult::Ok);
        return;
    }
    // Only missing gems bring a message; after any other refusal the popup stays open without one.
    if (notEnoughGems)
        GamePopups::Message("NO_GEMS", "NO_GEMS", nullptr);
}

void LosePopup::OnAddTimeWithVideo()
{
    if (!Ads().play)
        return;
    Engine::Ref<LosePopup> self(this);
    // A video that fails does nothing here, so the popup stays open with its choices; only a
    // finished one closes it with Ok.
    Ads().play([] {},
               [self] {
                   LosePopup* popup = self.get();
                   if (!popup)
                       return;
                   Activate(popup->LoaderBlockGO, true);
                   popup->ClosePopup(UIPopupResult::Ok);
                   if (popup->challenge)
                       SendExtendTime(*popup->challenge, "ads", true, popup->cost);
               });
}

void LosePopup::OnBackToMainMenu()
{
    Activate(LoaderBlockGO, true);
    ClosePopup(UIPopupResult::No);
}

void LosePopup::OnAndroidBackKey()
{
    // The key counts as giving up, with the same No result as the button.
    OnBackToMainMenu();
}

} // namespace Game::UI

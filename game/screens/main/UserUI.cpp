/*
 * Mirrors the player model on screen: events from the wallet, the experience and the profile call
 * the handlers, and Update advances whatever those handlers started. Each handler compares the
 * model with the values kept from its last call, then either writes the result directly or starts
 * an animation. Coins and gems each have a Counter with its own looping sound, while experience
 * uses one timed fill shared by the xp fields. Starting an animation first stops the one it
 * replaces, and OnDestroy drops the subscriptions and silences the loops.
 */
#include "game/screens/main/UserUI.h"

#include <algorithm>
#include <cstdlib>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "foundation/core/AssetsManager.h"
#include "game/screens/profile/AvatarPictures.h"
#include "player/model/Player.h"
#include "player/model/PlayerProfile.h"
#include "player/model/PlayerWallet.h"
#include "presentation/sound/SoundChannel.h"
#include "presentation/sound/SoundManager.h"

namespace Game::UI {

using Game::PlayerData::Player;

namespace {

std::shared_ptr<Engine::AudioClip> Clip(const std::string& name)
{
    return Corvane::Utils::Assets::AssetsManager::Load<Engine::AudioClip>("AudioClips/Fx/" + name);
}

// Null when the sound manager or the clip is missing; the counters and the bar then run without
// sound.
Corvane::Sound::SoundChannel* PlayLoop(const std::string& name, float volume)
{
    auto* sound = Corvane::Sound::SoundManager::IsAvailable() ? Corvane::Sound::SoundManager::Instance() : nullptr;
    auto clip = Clip(name);
    return sound && clip ? sound->PlayLoopeableUISound(clip, volume) : nullptr;
}

void StopChannel(Engine::Ref<Corvane::Sound::SoundChannel>& channel)
{
    if (auto* c = channel.get())
        c->Stop();
    channel = {};
}

void PlayState(const Engine::Ref<Engine::Animator>& animator, const std::string& state)
{
    if (auto* a = animator.get())
        a->Play(state);
}

} // namespace

float UserUI::LevelFraction(int xp, int maxXp)
{
    return maxXp > 0 ? static_cast<float>(xp) / static_cast<float>(maxXp) : 0.0f;
}

void UserUI::Start()
{
    Player& player = Player::Instance();
    if (auto wallet = player.wallet())
        walletChanged = Engine::Subscription(wallet->Changed, [this] { OnUserWalletChanged(); });
    xpChanged = Engine::Subscription(player.XPChanged, [this] { OnUserXPChanged(); });
    if (auto profile = player.UserProfile())
        profileChanged = Engine::Subscription(profile->Changed, [this] { OnUserGenderChanged(); });
    // Seeding these before the three handlers run makes the first pass find no change, so the
    // display starts with plain values instead of counting up from 0.
    currentLevel = player.UserLevel();
    currentCoins = player.wallet() ? player.wallet()->Coins() : 0;
    currentGems = player.wallet() ? player.wallet()->Gems() : 0;
    currentXp = player.UserXP();
    OnUserGenderChanged();
    OnUserWalletChanged();
    OnUserXPChanged();
}

void UserUI::OnDestroy()
{
    // The handlers capture this, so the subscriptions must end with the object.
    walletChanged = {};
    xpChanged = {};
    profileChanged = {};
    StopCounter(coins);
    StopCounter(gems);
    StopXpLoop();
}

// Runs on every profile change, whatever changed, and refreshes both the name and the avatar.
void UserUI::OnUserGenderChanged()
{
    auto profile = Player::Instance().UserProfile();
    if (auto* t = userNameTxt.get())
        t->SetText(profile ? profile->Name() : std::string());
    if (auto* a = avatar.get())
        a->Refresh();
}

void UserUI::ShowCurrency(bool gem, int value)
{
    for (const auto& label : gem ? hardCoinTexts : softCoinTexts)
        if (auto* t = label.get())
            t->SetText(std::to_string(value));
}

// The kept values are the balances of the last call, not the numbers on the labels. A change
// during a count therefore starts the next count from the previous target.
void UserUI::OnUserWalletChanged()
{
    auto wallet = Player::Instance().wallet();
    const int walletCoins = wallet ? wallet->Coins() : 0;
    const int walletGems = wallet ? wallet->Gems() : 0;
    if (currentCoins == walletCoins) {
        ShowCurrency(false, walletCoins);
    } else {
        const std::string anim = currentCoins > walletCoins ? REMOVE_COINS : ADD_COINS;
        for (const auto& a : softCoinAnimators)
            PlayState(a, anim);
        StartCounter(coins, false, currentCoins, walletCoins, anim);
    }
    if (currentGems == walletGems) {
        ShowCurrency(true, walletGems);
    } else {
        const std::string anim = currentGems > walletGems ? REMOVE_GEM : ADD_GEM;
        for (const auto& a : hardCoinAnimators)
            PlayState(a, anim);
        StartCounter(gems, true, currentGems, walletGems, anim);
    }
    currentCoins = walletCoins;
    currentGems = walletGems;
}

// from and to must differ, since the step count divides COUNT_TIME. From 100 to 104 gives 4 steps
// of 0.5 seconds; from 0 to 1000 gives 300 steps of 1, after which the label jumps to the balance.
void UserUI::StartCounter(Counter& c, bool gem, int from, int to, const std::string& animName)
{
    // A count still running stops first, with its sound.
    StopCounter(c);
    const int delta = to - from;
    c.steps = std::min(std::abs(delta), MAX_STEPS);
    c.step = delta > 0 ? 1 : -1;
    c.stepTime = COUNT_TIME / static_cast<float>(c.steps);
    c.value = from;
    c.made = 0;
    c.running = true;
    // Only gains have a looping sound, under the same name as the animation; losses count
    // silently.
    if (animName == (gem ? ADD_GEM : ADD_COINS))
        c.loop = Engine::Ref<Corvane::Sound::SoundChannel>(PlayLoop(animName, gem ? 1.0f : 0.6f));
    // The first step shows at once, like the rest one step time apart.
    StepCounter(c, gem, 0.0f);
}

void UserUI::StepCounter(Counter& c, bool gem, float dt)
{
    c.wait -= dt;
    while (c.running && c.wait <= 0.0f) {
        if (c.made < c.steps) {
            c.value += c.step;
            ++c.made;
            ShowCurrency(gem, c.value);
            c.wait += c.stepTime;
        } else {
            // Reached one step time after the last step, which brings the whole count to
            // COUNT_TIME. StopCounter clears running and so ends the loop; the label then takes
            // the wallet's present balance.
            StopCounter(c);
            auto wallet = Player::Instance().wallet();
            ShowCurrency(gem, wallet ? (gem ? wallet->Gems() : wallet->Coins()) : 0);
        }
    }
}

void UserUI::StopCounter(Counter& c)
{
    c.running = false;
    // A wait of 0 lets the next StartCounter show its first step at once.
    c.wait = 0;
    StopChannel(c.loop);
}

void UserUI::OnUserXPChanged()
{
    Player& player = Player::Instance();
    if (auto* t = lvlTxt.get())
        t->SetText(std::to_string(player.UserLevel()));
    // The level and progress texts change immediately; only the bar is animated. currentXp is
    // updated last because the animation needs the old value.
    if (currentXp == player.UserXP()) {
        if (auto* bar = xpBar.get())
            bar->SetValueWithoutNotify(LevelFraction(player.UserXP(), player.LevelMaxXp()));
        PlayState(xpHudAnimator, "idle");
    } else {
        AnimXPChange(currentXp, player.UserXP());
    }
    if (auto* t = lvlProgressTxt.get())
        t->SetText(std::to_string(player.UserXP()) + "/" + std::to_string(player.LevelMaxXp()));
    currentXp = player.UserXP();
    currentLevel = player.UserLevel();
}

// Both ends are measured against the present level's maximum, even when the old experience
// belonged to an earlier level.
void UserUI::AnimXPChange(int from, int to)
{
    Player& player = Player::Instance();
    const int maxXp = player.LevelMaxXp();
    if (auto* bar = xpBar.get())
        bar->SetValueWithoutNotify(LevelFraction(from, maxXp));
    PlayState(xpRewardAnimator, "Experiencie");
    UpdateXpBySteps(LevelFraction(from, maxXp), LevelFraction(to, maxXp));
    if (auto* t = lvlProgressTxt.get())
        t->SetText(std::to_string(player.UserXP()) + "/" + std::to_string(maxXp));
}

void UserUI::UpdateXpBySteps(float from, float to)
{
    // A new animation replaces a running one and its looping sound.
    StopXpLoop();
    elapsedTime = 0;
    xpTarget = to;
    // When experience drops, as after a new level, the fill starts from empty: going from 180 to
    // 20 with a maximum of 200 fills from 0 to 0.1 rather than running back from 0.9.
    xpSource = from < to ? from : 0.0f;
    animXp = true;
    if (auto* sound = Corvane::Sound::SoundManager::IsAvailable() ? Corvane::Sound::SoundManager::Instance() : nullptr)
        if (auto clip = Clip(XP_REWARD))
            sound->PlayFxSound(clip, transform(), 1.0f);
    hudDelay = HUD_ANIM_DELAY;
}

void UserUI::StopXpLoop()
{
    // Also cancels a delayed start that has not happened yet, so its loop cannot begin later.
    hudDelay = -1;
    StopChannel(xpSoundChannel);
}

void UserUI::Update()
{
    const float dt = Engine::Time::deltaTime();
    if (coins.running)
        StepCounter(coins, false, dt);
    if (gems.running)
        StepCounter(gems, true, dt);
    // Fires once: when the delay runs below 0, the animation and the loop start, and the negative
    // value keeps this block from running again.
    if (hudDelay >= 0) {
        hudDelay -= dt;
        if (hudDelay < 0) {
            PlayState(xpHudAnimator, "xpHudAnim");
            xpSoundChannel = Engine::Ref<Corvane::Sound::SoundChannel>(PlayLoop(ADD_XP, 1.0f));
        }
    }
    if (!animXp)
        return;
    // The bar stands still for HUD_ANIM_DELAY and fills in the rest of totalTime. With 1.5 and
    // 2.0, a fill from 0.2 to 0.6 stands at 0.4 after 1.75 seconds.
    if (elapsedTime <= totalTime) {
        if (elapsedTime >= HUD_ANIM_DELAY)
            if (auto* bar = xpBar.get())
                bar->SetValueWithoutNotify(xpSource + (xpTarget - xpSource) * (elapsedTime - HUD_ANIM_DELAY) /
                                                          (totalTime - HUD_ANIM_DELAY));
        elapsedTime += dt;
        return;
    }
    animXp = false;
    Player& player = Player::Instance();
    // The last frame of the fill may stop short of the target, so the bar is set to the exact
    // present value.
    if (auto* bar = xpBar.get())
        bar->SetValueWithoutNotify(LevelFraction(player.UserXP(), player.LevelMaxXp()));
    PlayState(xpHudAnimator, "idle");
    StopXpLoop();
}

} // namespace Game::UI

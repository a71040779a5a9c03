#pragma once
// The heads-up display: name, level, experience bar and the coin and gem balances, following the
// player model by events. Balance changes count step by step; experience fills the bar after a delay.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Engine {
class Animator;
} // namespace Engine
namespace Engine::UI {
class RichText;
class Slider;
} // namespace Engine::UI
namespace Corvane::Sound {
class SoundChannel;
} // namespace Corvane::Sound

namespace Game::UI {

class AvatarIdImage;

class UserUI : public Engine::Behaviour
{
public:
    static constexpr float HUD_ANIM_DELAY = 1.5f;
    static constexpr float COUNT_TIME = 2.0f;
    static constexpr int MAX_STEPS = 300;
    static constexpr const char* ADD_COINS = "addCoins";
    static constexpr const char* REMOVE_COINS = "removeCoins";
    static constexpr const char* ADD_GEM = "addGems";
    static constexpr const char* REMOVE_GEM = "removeGems";
    static constexpr const char* ADD_XP = "addXp";
    static constexpr const char* XP_REWARD = "xpReward";

    std::string TypeName() const override { return "UserUI"; }

    // The player's avatar picture, refreshed with the profile.
    Engine::Ref<AvatarIdImage> avatar;
    Engine::Ref<Engine::UI::Slider> xpBar;
    Engine::Ref<Engine::UI::RichText> userNameTxt, lvlTxt, lvlProgressTxt;
    Engine::Ref<Engine::Animator> xpRewardAnimator, xpHudAnimator;
    std::vector<Engine::Ref<Engine::UI::RichText>> softCoinTexts, hardCoinTexts;
    std::vector<Engine::Ref<Engine::Animator>> softCoinAnimators, hardCoinAnimators;
    float totalTime = 2.0f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnUserGenderChanged();
    void OnUserWalletChanged();
    void OnUserXPChanged();
    void AnimXPChange(int from, int to);

    int CurrentCoins() const { return currentCoins; }
    int CurrentGems() const { return currentGems; }
    bool AnimatingXp() const { return animXp; }
    bool CountingCoins() const { return coins.running; }
    bool CountingGems() const { return gems.running; }

    // The experience within the level, 0 when the level's maximum is 0.
    static float LevelFraction(int xp, int maxXp);

private:
    struct Counter
    {
        bool running = false;
        int value = 0;
        int step = 0;
        int steps = 0;
        int made = 0;
        float stepTime = 0;
        float wait = 0;
        Engine::Ref<Corvane::Sound::SoundChannel> loop;
    };
    void StartCounter(Counter& c, bool gem, int from, int to, const std::string& animName);
    void StepCounter(Counter& c, bool gem, float dt);
    void StopCounter(Counter& c);
    void ShowCurrency(bool gem, int value);
    void UpdateXpBySteps(float from, float to);
    void StopXpLoop();

    Counter coins, gems;
    int currentLevel = 0, currentCoins = 0, currentGems = 0, currentXp = 0;
    float elapsedTime = 0;
    bool animXp = false;
    float xpSource = 0, xpTarget = 0;
    // The delayed start of the bar's fill: seconds left, or below 0 when none waits.
    float hudDelay = -1;
    Engine::Ref<Corvane::Sound::SoundChannel> xpSoundChannel;
    Engine::Subscription walletChanged, xpChanged, profileChanged;
};

} // namespace Game::UI

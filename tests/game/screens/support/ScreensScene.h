#pragma once
// The game's texts (from assets/tids), a UI manager with its popup container, a sound manager, and the
// analytics events the screens send.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "engine/render/WorldTypes.h"
#include "game/screens/ScreenTypes.h"
#include "presentation/localization/GameLocalizationManager.h"
#include "presentation/localization/LocalizationConfig.h"
#include "presentation/localization/LocalizationManager.h"
#include "presentation/sound/SoundManager.h"
#include "server/commands/ClientServices.h"
#include "tests/game/support/UIScene.h"

namespace Game::Testing {

struct SentEvent
{
    std::string name;
    std::map<std::string, std::string> data;
};

// Call from SetUp after the headless engine is up; the events land in the given list.
inline Corvane::UI::UIManager* MakeScreensScene(std::vector<SentEvent>& events,
                                                std::vector<Corvane::Localization::Language> moreLanguages = {})
{
    auto& registry = Engine::Reflect::Registry::Instance();
    if (!registry.Find("Engine.Animator"))
        Engine::RegisterWorldTypes(registry);
    Game::UI::RegisterTypes(registry);
    Engine::Application::SetSystemLanguage("English");
    // Made inactive and woken together, beside whatever the test has built already.
    Engine::SceneObject* texts = Engine::SceneObject::Create("Localization");
    texts->SetActive(false);
    auto* config = texts->AddComponent<Corvane::Localization::LocalizationConfig>();
    Game::Localization::GameLocalizationManager::SetupConfig(*config);
    for (auto lang : moreLanguages)
        config->EnableLanguage(lang);
    texts->AddComponent<Corvane::Localization::LocalizationManager>();
    texts->AddComponent<Game::Localization::GameLocalizationManager>();
    texts->SetActive(true);
    Engine::SceneObject::Create("Sound")->AddComponent<Corvane::Sound::SoundManager>();
    Game::Api::Commands::ClientServices::SetAnalytics(
        [&events](const std::string& name, const Game::Metrics::PropertyBag* data) {
            std::map<std::string, std::string> texts;
            for (const auto& [key, value] : data ? *data : Game::Metrics::PropertyBag{})
                texts[key] = Game::Metrics::ToText(value);
            events.push_back({name, texts});
        });
    return MakeUIScene();
}

inline int CountEvents(const std::vector<SentEvent>& events, const std::string& name)
{
    int n = 0;
    for (const auto& e : events)
        n += e.name == name ? 1 : 0;
    return n;
}

} // namespace Game::Testing

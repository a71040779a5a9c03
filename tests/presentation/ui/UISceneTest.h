#pragma once
// A headless interface scene: the canvas (1080 x 1920 reference), an event system, the factory and a
// manager with its containers and blockers; test screens and popups registered as templates.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "presentation/ui/ButtonId.h"
#include "presentation/ui/UIGroup.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIManagerFactory.h"
#include "presentation/ui/UITaskLauncher.h"
#include "tests/support/HeadlessTest.h"

namespace UITest {

// A popup that records its hooks and answers the back key with Cancel.
class TestPopup : public Corvane::UI::UIPopup
{
public:
    std::vector<std::string> hooks;
    bool useBlocker = true;
    void OnPopupAwake() override { hooks.push_back("awake"); }
    void OnPopupInit(const Corvane::UI::UIPopupParametersPtr& p) override { hooks.push_back(p ? "init" : "init-none"); }
    void OnPopupWillClose() override { hooks.push_back("will-close"); }
    void OnPopupClosed() override { hooks.push_back("closed"); }
    void OnAndroidBackKey() override { ClosePopup(Corvane::UI::UIPopupResult::Cancel); }
    bool UseBlocker() override { return useBlocker; }
};

class TestScreen : public Corvane::UI::UIScreen
{
public:
    int backKeys = 0;
    void OnAndroidBackKey() override { ++backKeys; }
};

class OtherScreen : public Corvane::UI::UIScreen
{};

// Records the configured tasks started by buttons.
class RecordingLauncher : public Corvane::UI::IConfiguredTaskLauncher
{
public:
    std::vector<std::string> started;
    void ExecuteConfiguredTask(const std::string& name) override { started.push_back(name); }
};

class UISceneTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A popup template "UI/Popups/<name>" with Ok, No and Close buttons at the centre, left and right.
    static void RegisterPopup(const std::string& name, float intro = 0.0f, float outro = 0.0f);
    // A screen template "UI/Screens/<name>" with one button "Play" at the screen's centre.
    template <typename TScreen = TestScreen> static void RegisterScreen(const std::string& name);
    static Engine::UI::Button* AddButton(Engine::SceneObject& parent, const std::string& name, glm::vec2 position,
                                         glm::vec2 size = glm::vec2(200.0f, 100.0f));

    // A tap: down on one frame, up on the next (screen pixels).
    void Tap(glm::vec2 screen);
    // The screen pixel of a canvas point (the canvas centre is the screen centre).
    static glm::vec2 ScreenPoint(glm::vec2 canvasPoint) { return canvasPoint + glm::vec2(540.0f, 960.0f); }

    Corvane::UI::UIManager* manager() const { return Corvane::UI::UIManager::Instance(); }
    std::vector<std::string> OpenPopupNames() const;

    Engine::SceneObject* canvas = nullptr;
    Engine::SceneObject* waitBlocker = nullptr;
    Engine::SceneObject* popupBlocker = nullptr;
    std::shared_ptr<RecordingLauncher> launcher;
    std::vector<std::string> shownPopups;
    std::vector<std::string> shownScreens;
};

template <typename TScreen> void UISceneTest::RegisterScreen(const std::string& name)
{
    Engine::Resources::RegisterTemplate("UI/Screens/" + name, [](Engine::SceneObject& root) {
        Engine::UI::RectTransform::Ensure(root);
        root.AddComponent<TScreen>();
        AddButton(root, "Play", glm::vec2(0.0f));
    });
}

} // namespace UITest

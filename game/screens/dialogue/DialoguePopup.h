#pragma once
// The dialogue popup: a character slides in from the left, a box from the right, and the box types
// one page after another; at the end (or on skip) it reports the dialogue, slides out and closes.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/contracts/DialoguePopupParameters.h"
#include "presentation/ui/UIPopup.h"

namespace Engine {
class Animator;
class Transform;
namespace UI {
class Button;
}
} // namespace Engine

namespace Game::UI {

class TextConsoleSimulator;

class DialoguePopup : public Corvane::UI::UIPopup
{
public:
    static constexpr const char* POPUP_NAME = "DialoguePopup";
    static constexpr float TWEENTIME = 0.2f;
    static constexpr const char* CHARACTERS_PATH = "Characters/";
    static constexpr const char* DEFAULT_CHARACTER = "zuvevid";

    std::string TypeName() const override { return "DialoguePopup"; }

    int PageMaxChars = 0;
    // The character shown when a page's character has no template.
    std::string DefaultCharacter = DEFAULT_CHARACTER;
    Engine::Ref<Engine::UI::Button> SkipButton;
    // The dialogue's tap area: a tap finishes the page or goes on.
    Engine::Ref<Engine::UI::Button> TapButton;
    Engine::Ref<TextConsoleSimulator> Text;
    Engine::Ref<Engine::Transform> DialogueBox;
    Engine::Ref<Engine::SceneObject> Character;

    glm::vec3 CharInitialPosition{0.0f}, CharFinalPosition{0.0f};
    glm::vec3 DialogueBoxInitialPosition{0.0f}, DialogueBoxFinalPosition{0.0f};

    void OnOpeningComplete() override;
    void OnAndroidBackKey() override;
    void OnPopupAwake() override;
    void OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters) override;

    void OnEnterTweenCompleted();
    void OnShowNextWord(int index);
    void OnAllWordsShown() { OnAllWordsShown(false); }
    void OnAllWordsShown(bool skipped);
    void OnSkipButtonClicked();
    void OnExitTweenCompleted();
    void CreateCurrentCharacter(const std::string& characterName);

    Engine::SceneObject* currentCharacter() const { return currentCharacter_.get(); }
    const std::string& currentCharacterName() const { return currentCharacterName_; }
    Engine::Animator* currentCharacterAnimator() const { return currentCharacterAnimator_.get(); }

private:
    void Unsubscribe();

    std::string _dialogueId, _dialogueType;
    bool _allowSkip = false;
    std::vector<std::string> _textsToShow;
    std::vector<DialogueData> _charsToShow;
    Engine::Ref<Engine::SceneObject> currentCharacter_;
    std::string currentCharacterName_;
    Engine::Ref<Engine::Animator> currentCharacterAnimator_;
    Engine::EventToken nextWordToken_ = 0, allShownToken_ = 0;
    // Set once the end of the dialogue has run; a second skip or end is ignored.
    bool ending_ = false;
};

} // namespace Game::UI

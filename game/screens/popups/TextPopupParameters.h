#pragma once
// The texts of the message and confirmation popups: a title id, and a message id or a message id
// with format parameters, and the caller's replacements for the template labels.
#include <optional>
#include <string>
#include <vector>

#include "presentation/ui/UITypes.h"
#include "presentation/widgets/LabelLocalization.h"

namespace Engine {
class SceneObject;
namespace UI {
class RichText;
}
} // namespace Engine

namespace Game::UI {

class TextPopupParameters : public Corvane::UI::UIPopupParameters
{
public:
    std::string titleId;
    std::optional<std::string> messageId;
    std::optional<std::vector<std::string>> param;
    std::optional<std::string> messageText;
    std::optional<Corvane::Localization::LabelValues> replace;
};

class MessagePopupParameters : public TextPopupParameters
{};

class ConfirmationPopupParameters : public TextPopupParameters
{};

// Fills the popup's template labels ("TITLE_ID", "MESSAGE_ID") and, for a formatted message, the
// message label itself, which then ignores localization.
void FillPopupTexts(Engine::SceneObject& popup, Engine::UI::RichText* messageLabel, const TextPopupParameters& p);

// Builds a popup template: title and message labels and the given buttons ("Ok", "No").
struct PopupTemplateParts
{
    Engine::UI::RichText* message = nullptr;
    std::vector<Engine::SceneObject*> buttons;
};
PopupTemplateParts BuildTextPopupTemplate(Engine::SceneObject& root, const std::vector<std::string>& buttonNames);

// The text ids of the template labels; their texts are "{#{TITLE_ID}}" and "{#{MESSAGE_ID}}".
inline constexpr const char* POPUP_TITLE_TID = "TID_POPUP_TITLE";
inline constexpr const char* POPUP_MESSAGE_TID = "TID_POPUP_MESSAGE";

} // namespace Game::UI

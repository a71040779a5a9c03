#pragma once
// The texts of the message and confirmation popups: a title id, and a message id or a message id
// with format parameters, and the caller's replacements for the template labels.
#include <memory>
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

// Parameters of a popup showing the texts of a title id and a message id.
template <typename P> std::shared_ptr<P> MakeTextParameters(const std::string& titleId, const std::string& messageId)
{
    auto p = std::make_shared<P>();
    p->titleId = titleId;
    p->messageId = messageId;
    return p;
}

// Parameters of a popup whose message is formatted with the given values.
template <typename P>
std::shared_ptr<P> MakeFormattedParameters(const std::string& titleId, const std::string& message,
                                           const std::vector<std::string>& param)
{
    auto p = std::make_shared<P>();
    p->titleId = titleId;
    p->messageText = message;
    p->param = param;
    return p;
}

// Opens the named text popup over whatever is open; nothing happens without a manager.
void OpenTextPopup(const std::string& popupName, Corvane::UI::UIPopupParametersPtr parameters,
                   Corvane::UI::OnPopupClosedDelegate callback);

// Fills the popup's template labels ("TITLE_ID", "MESSAGE_ID") and, for a formatted message, the
// message label itself, which then ignores localization.
void FillPopupTexts(Engine::SceneObject& popup, Engine::UI::RichText* messageLabel, const TextPopupParameters& p);

// The text ids of the template labels; their texts are "{#{TITLE_ID}}" and "{#{MESSAGE_ID}}".
inline constexpr const char* POPUP_TITLE_TID = "TID_POPUP_TITLE";
inline constexpr const char* POPUP_MESSAGE_TID = "TID_POPUP_MESSAGE";

} // namespace Game::UI

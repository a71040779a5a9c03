/*
 * Opens a named popup through the UI manager and fills its labels from the given parameters.
 * FillPopupTexts takes the first of three ways that applies: the caller's replacements, a message
 * id, or a text formatted here and written straight into the message label. Only the last way
 * needs the message label; the other two work through the popup's template labels.
 */
#include "game/screens/popups/TextPopupParameters.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RichText.h"
#include "presentation/localization/GameLocalizationManager.h"
#include "presentation/ui/UIManager.h"
#include "presentation/widgets/LocalizationHelper.h"

namespace Game::UI {

using Corvane::Localization::LabelValues;
using Corvane::Localization::LocalizationHelper;

namespace {

// The game's manager is asked first and the general one after it. With neither, the id itself
// serves as the pattern that takes the values.
std::string FormattedText(const std::string& id, const std::vector<std::string>& param)
{
    using Game::Localization::GameLocalizationManager;
    if (GameLocalizationManager::IsAvailable())
        if (auto* game = GameLocalizationManager::Instance())
            return game->getText(id, param);
    using Corvane::Localization::LocalizationManager;
    if (LocalizationManager::IsAvailable())
        if (auto* lm = LocalizationManager::Instance())
            return lm->GetText(id, param);
    return LocalizationManager::ReplaceIndexedValues(id, param);
}

} // namespace

void OpenTextPopup(const std::string& popupName, Corvane::UI::UIPopupParametersPtr parameters,
                   Corvane::UI::OnPopupClosedDelegate callback)
{
    using Corvane::UI::UIManager;
    if (UIManager* manager = UIManager::Instance())
        manager->ShowPopup(popupName, std::move(parameters), std::move(callback),
                           Corvane::UI::UIPopupShowMode::KeepPrevious);
}

void FillPopupTexts(Engine::SceneObject& popup, Engine::UI::RichText* messageLabel, const TextPopupParameters& p)
{
    if (p.replace) {
        // The caller's dictionary stays as it was given.
        LabelValues values = *p.replace;
        // Both ids are written after the copy, so they win over entries of the same name in the
        // caller's dictionary.
        values["MESSAGE_ID"] = p.messageId.value_or("");
        values["TITLE_ID"] = p.titleId;
        LocalizationHelper::RefreshTemplateLabels(&popup, values);
        return;
    }
    // An empty id counts as none and falls through to the formatted text.
    if (p.messageId && !p.messageId->empty()) {
        LocalizationHelper::RefreshTemplateLabels(&popup, {{"MESSAGE_ID", *p.messageId}, {"TITLE_ID", p.titleId}});
        return;
    }
    LocalizationHelper::RefreshTemplateLabels(&popup, {{"TITLE_ID", p.titleId}});
    if (!messageLabel)
        return;
    messageLabel->SetText(FormattedText(p.messageText.value_or(""), p.param.value_or(std::vector<std::string>{})));
    // Without this flag the label's own localization could replace the text just set.
    if (auto* localization = messageLabel->GetComponent<Corvane::Localization::LabelLocalization>())
        localization->IgnoreLocalization = true;
}

} // namespace Game::UI

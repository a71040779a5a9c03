#include "game/screens/popups/TextPopupParameters.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "presentation/localization/GameLocalizationManager.h"
#include "presentation/ui/UIManager.h"
#include "presentation/widgets/LocalizationHelper.h"
#include "presentation/widgets/TextLocalization.h"

namespace Game::UI {

using Corvane::Localization::LabelValues;
using Corvane::Localization::LocalizationHelper;

namespace {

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
        values["MESSAGE_ID"] = p.messageId.value_or("");
        values["TITLE_ID"] = p.titleId;
        LocalizationHelper::RefreshTemplateLabels(&popup, values);
        return;
    }
    if (p.messageId && !p.messageId->empty()) {
        LocalizationHelper::RefreshTemplateLabels(&popup, {{"MESSAGE_ID", *p.messageId}, {"TITLE_ID", p.titleId}});
        return;
    }
    LocalizationHelper::RefreshTemplateLabels(&popup, {{"TITLE_ID", p.titleId}});
    if (!messageLabel)
        return;
    messageLabel->SetText(FormattedText(p.messageText.value_or(""), p.param.value_or(std::vector<std::string>{})));
    if (auto* localization = messageLabel->GetComponent<Corvane::Localization::LabelLocalization>())
        localization->IgnoreLocalization = true;
}

PopupTemplateParts BuildTextPopupTemplate(Engine::SceneObject& root, const std::vector<std::string>& buttonNames)
{
    using Engine::UI::RectTransform;
    PopupTemplateParts parts;
    RectTransform::Ensure(root);
    Engine::SceneObject* box = RectTransform::CreateObject("Box", &root);
    auto* boxRect = static_cast<RectTransform*>(&box->transform());
    boxRect->SetSizeDelta(glm::vec2(900.0f, 700.0f));
    box->AddComponent<Engine::UI::Image>();

    auto label = [&](const char* name, const char* tid, glm::vec2 position, glm::vec2 size) {
        Engine::SceneObject* o = RectTransform::CreateObject(name, box);
        auto* rt = static_cast<RectTransform*>(&o->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        auto* text = o->AddComponent<Engine::UI::RichText>();
        text->raycastTarget = false;
        text->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
        o->AddComponent<Corvane::Localization::StyledTextComponentLocalization>()->localizationId = tid;
        return text;
    };
    label("Title", POPUP_TITLE_TID, glm::vec2(0.0f, 250.0f), glm::vec2(800.0f, 100.0f));
    parts.message = label("Message", POPUP_MESSAGE_TID, glm::vec2(0.0f, 20.0f), glm::vec2(800.0f, 320.0f));

    float spacing = 380.0f;
    float x = -spacing * 0.5f * static_cast<float>(buttonNames.size() - 1);
    for (const std::string& name : buttonNames) {
        Engine::SceneObject* o = RectTransform::CreateObject(name, box);
        auto* rt = static_cast<RectTransform*>(&o->transform());
        rt->SetSizeDelta(glm::vec2(320.0f, 120.0f));
        rt->SetAnchoredPosition(glm::vec2(x, -250.0f));
        o->AddComponent<Engine::UI::Image>();
        o->AddComponent<Engine::UI::Button>();
        parts.buttons.push_back(o);
        x += spacing;
    }
    return parts;
}

} // namespace Game::UI

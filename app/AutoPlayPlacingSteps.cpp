// The session's map and inventory played by taps: a stage and a spot bought on the map, a model placed from the
// inventory on the spot, one sold from its preview popup, then the game sent away past a notification's time.
// Every tap goes in as a finger gives it, at the screen point where the map's camera or the interface shows it.
#include "app/AutoPlaySession.h"
#include "app/AutoPlayWaits.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/log/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/TimeHelper.h"
#include "game/contracts/IMapScroll.h"
#include "game/flow/states/GameLogic.h"
#include "game/flow/states/GameStateMain.h"
#include "game/map/SpotController.h"
#include "game/map/StageController.h"
#include "game/screens/main/InventoryItemView.h"
#include "game/screens/main/InventoryRarityTabs.h"
#include "game/screens/main/InventorySubScreen.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/main/MainSubScreen.h"
#include "game/screens/preview/InventoryModelPreviewPopup.h"
#include "game/screens/preview/ModelPreviewPopup.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/InventoryItem.h"
#include "player/model/Island.h"
#include "player/model/Player.h"
#include "player/model/PlayerMap.h"
#include "player/model/Spot.h"
#include "player/model/Stage.h"
#include "player/settings/GameSettings.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIPopup.h"
#include "services/device/LocalNotifications.h"

namespace Game::Program {

namespace {

using Corvane::UI::UIManager;
using Corvane::UI::UIPopup;
using PlayerData::StageState;

UIManager* Ui()
{
    return UIManager::IsReady() ? UIManager::Instance() : nullptr;
}

Logic::GameStateMain* Main()
{
    return Logic::GameLogic::IsReady() ? Logic::GameLogic::GetGameStateMain() : nullptr;
}

UI::MainScreen* Screen()
{
    auto* ui = Ui();
    return ui ? dynamic_cast<UI::MainScreen*>(ui->GetActiveScreen(UI::MainScreen::SCREEN_NAME)) : nullptr;
}

UIPopup* Popup(const std::string& type)
{
    if (auto* ui = Ui())
        for (auto* popup : ui->ActivePopups())
            if (popup->TypeName() == type && popup->State() == Corvane::UI::UIState::Open)
                return popup;
    return nullptr;
}

UIPopup* AnyPopup()
{
    if (auto* ui = Ui())
        for (auto* popup : ui->ActivePopups())
            if (popup->State() == Corvane::UI::UIState::Open)
                return popup;
    return nullptr;
}

// The map in front of the player, nothing over it.
bool MapFree()
{
    auto* logic = Logic::GameLogic::IsReady() ? Logic::GameLogic::Instance() : nullptr;
    auto* main = Main();
    auto* screen = Screen();
    return logic && logic->State() == Logic::GameState::Main && main && screen && !main->ChallengeStarting() &&
           main->PostChallengeActionsFinished() && !Ui()->AnyPopupActive() && !screen->InventoryOrChestScreensOpen();
}

// The dialogues and messages that the triggers open over the map are read and closed.
bool MapFreeClosingPopups()
{
    auto* logic = Logic::GameLogic::IsReady() ? Logic::GameLogic::Instance() : nullptr;
    if (logic && logic->State() == Logic::GameState::Main)
        if (auto* popup = AnyPopup()) {
            Engine::Debug::Log("Autoplay: closing " + popup->TypeName());
            popup->OnOkButtonClicked();
        }
    return MapFree();
}

Facades::PlayerFacade& Facade()
{
    return Facades::PlayerFacade::Instance();
}

int ModelCount()
{
    int n = 0;
    for (const auto& item : Facade().GetInventoryItems())
        n += std::max(0, item->Quantity());
    return n;
}

// A tap, as a finger gives it: down, two frames, up, and a few frames for what it starts.
#define PLACING_TAP(point)                                                                                             \
    {                                                                                                                  \
        Engine::Input::InjectTouchBegin(0, (point));                                                                   \
        co_yield nullptr;                                                                                              \
        co_yield nullptr;                                                                                              \
        Engine::Input::InjectTouchEnd(0);                                                                              \
        for (int i_ = 0; i_ < 10; ++i_)                                                                                \
            co_yield nullptr;                                                                                          \
    }

// The screen points where the world's hit test finds the object: the ray of the top camera that draws the point
// hits a collider of it, and no interface lies over the point. The one nearest their middle, when any.
std::optional<glm::vec2> WorldPointOf(const Engine::SceneObject& target)
{
    std::vector<Engine::Camera*> cams = Engine::Camera::allCameras();
    std::stable_sort(cams.begin(), cams.end(), [](auto* a, auto* b) { return a->depth() > b->depth(); });
    std::vector<glm::vec2> points;
    int overUi = 0;
    const int w = Engine::Screen::width(), h = Engine::Screen::height();
    const int step = std::max(4, std::min(w, h) / 60);
    for (int y = step / 2; y < h; y += step)
        for (int x = step / 2; x < w; x += step) {
            glm::vec2 p(static_cast<float>(x), static_cast<float>(y));
            for (Engine::Camera* c : cams) {
                if (c->targetTexture() || !c->pixelRect().Contains(p))
                    continue;
                Engine::RaycastHit hit;
                if (Engine::Physics::Raycast(c->ScreenPointToRay(p), hit, c->farClipPlane() - c->nearClipPlane(),
                                             c->cullingMask() & Engine::LayerMask::DefaultRaycastLayers)) {
                    for (const Engine::SceneObject* o = &hit.collider->gameObject(); o; o = o->parent())
                        if (o == &target) {
                            if (!Engine::Input::IsScreenPointOverUI(p))
                                points.push_back(p);
                            else
                                ++overUi;
                            break;
                        }
                    break;
                }
            }
        }
    if (points.empty()) {
        if (overUi > 0)
            Engine::Debug::Log("Autoplay: the interface covers every point where " + target.name() + " shows (" +
                               std::to_string(overUi) + ")");
        return std::nullopt;
    }
    glm::vec2 middle(0.0f);
    for (const glm::vec2& p : points)
        middle += p;
    middle /= static_cast<float>(points.size());
    return *std::min_element(points.begin(), points.end(), [&](const glm::vec2& a, const glm::vec2& b) {
        return glm::length(a - middle) < glm::length(b - middle);
    });
}

// The middle of a button on the screen, when a tap there reaches that button (nothing covers it).
std::optional<glm::vec2> ButtonPoint(const Engine::UI::Button* button)
{
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable())
        return std::nullopt;
    auto* rt = dynamic_cast<const Engine::UI::RectTransform*>(&button->transform());
    auto* canvas = button->gameObject().GetComponentInParent<Engine::UI::Canvas>();
    if (!rt || !canvas || !canvas->rootCanvas())
        return std::nullopt;
    const auto corners = rt->GetWorldCorners();
    const glm::vec2 p = canvas->rootCanvas()->WorldToScreen((corners[0] + corners[2]) * 0.5f);
    auto hits = Engine::UI::EventSystem::RaycastAll(p);
    if (hits.empty() || !hits.front().gameObject ||
        hits.front().gameObject->GetComponentInParent<Engine::UI::Button>() != button)
        return std::nullopt;
    return p;
}

// What covers the middle of a button that a tap there does not reach.
std::string CoveredBy(const Engine::UI::Button* button)
{
    if (!button)
        return "no such button";
    if (!button->isActiveAndEnabled() || !button->IsInteractable())
        return "the button is hidden or switched off";
    auto* rt = dynamic_cast<const Engine::UI::RectTransform*>(&button->transform());
    auto* canvas = button->gameObject().GetComponentInParent<Engine::UI::Canvas>();
    if (!rt || !canvas || !canvas->rootCanvas())
        return "the button is on no canvas";
    const auto corners = rt->GetWorldCorners();
    auto hits =
        Engine::UI::EventSystem::RaycastAll(canvas->rootCanvas()->WorldToScreen((corners[0] + corners[2]) * 0.5f));
    std::string path;
    for (const Engine::SceneObject* o = hits.empty() ? nullptr : hits.front().gameObject.get(); o; o = o->parent())
        path = o->name() + (path.empty() ? "" : "/" + path);
    return path.empty() ? "nothing is hit there" : "covered by " + path;
}

std::string Where(const glm::vec2& p)
{
    return "(" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + ")";
}

Map::StageController* StageView(const std::string& id)
{
    for (auto* view : Engine::FindObjectsOfType<Map::StageController>())
        if (view->stage() && view->stage()->Id == id)
            return view;
    return nullptr;
}

Map::SpotController* SpotView(const std::string& id)
{
    for (auto* view : Engine::FindObjectsOfType<Map::SpotController>(true))
        if (view->spot() && view->spot()->Id == id)
            return view;
    return nullptr;
}

// The cell of the inventory panel that shows the model, owned.
Engine::UI::Button* CellButton(const std::string& model)
{
    for (auto* cell : Engine::FindObjectsOfType<UI::InventoryItemView>())
        if (cell->Item() && cell->Item()->ModelId() == model && cell->Item()->Quantity() > 0)
            if (auto* button = cell->button.get(); button && ButtonPoint(button))
                return button;
    return nullptr;
}

// An owned model, one of the commonest rarity.
std::shared_ptr<PlayerData::InventoryItem> OwnedModel()
{
    std::shared_ptr<PlayerData::InventoryItem> owned;
    for (const auto& item : Facade().GetInventoryItems())
        if (item->Quantity() > 0 && (!owned || static_cast<int>(item->Rarity()) < static_cast<int>(owned->Rarity())))
            owned = item;
    return owned;
}

// The rarity button of the open inventory panel.
Engine::UI::Button* RarityButton(PlayerData::ModelRarity rarity)
{
    auto* panel =
        Screen() && Screen()->map ? dynamic_cast<UI::InventorySubScreen*>(Screen()->map->inventory.get()) : nullptr;
    auto* tabs = panel ? panel->rarityTabs.get() : nullptr;
    if (tabs)
        for (const auto& b : tabs->rarityBtns)
            if (b.rarity == rarity)
                return b.myButton.get();
    return nullptr;
}

} // namespace

Engine::Routine AutoPlaySession::TapOnTheMap(std::string what, std::function<Engine::SceneObject*()> target,
                                             int islandNumber, int stageNumber)
{
    std::optional<glm::vec2> point;
    for (int attempt = 0; attempt < 2 && !point; ++attempt) {
        Engine::SceneObject* object = target();
        if (object && object->activeInHierarchy())
            point = WorldPointOf(*object);
        if (point)
            break;
        // Out of sight: the map scrolls to its stage first.
        if (attempt == 0 && Main() && Main()->MapScroll()) {
            Main()->MapScroll()->ScrollToStage(islandNumber, stageNumber, 0.5f);
            AUTO_PAUSE(1.2);
        }
    }
    if (!point) {
        Fail(what + " is nowhere on the screen to tap");
        co_return;
    }
    Engine::Debug::Log("Autoplay: tap on " + what + " at " + Where(*point));
    PLACING_TAP(*point);
}

Engine::Routine AutoPlaySession::TapButton(std::string what, std::function<Engine::UI::Button*()> button)
{
    std::optional<glm::vec2> point;
    AUTO_WAIT((point = ButtonPoint(button())), 5,
              "the button " + what + " to be free to tap (" + CoveredBy(button()) + ")");
    Engine::Debug::Log("Autoplay: tap on the button " + what + " at " + Where(*point));
    PLACING_TAP(*point);
}

Engine::Routine AutoPlaySession::SettleOnTheMap(std::string what)
{
    // Free for a moment: the triggers' tasks that start as the map shows have opened what they open.
    for (Deadline until(30), free(1.0);;) {
        if (!MapFreeClosingPopups())
            free = Deadline(1.0);
        else if (free.Passed())
            break;
        if (until.Passed()) {
            Fail("waited 30 s for " + what);
            co_return;
        }
        co_yield nullptr;
    }
}

Engine::Routine AutoPlaySession::ShowInInventory(std::string model)
{
    AUTO_WAIT(Screen() && Screen()->InventoryOrChestScreensOpen(), 10, "the inventory");
    AUTO_PAUSE(0.6);
    auto item = Facade().GetItemByModelId(model);
    if (!item) {
        Fail("model " + model + " is not in the inventory");
        co_return;
    }
    // The panel opens on its first tab: another rarity is a tap on its button away.
    if (!CellButton(model) && item->Rarity() != PlayerData::ModelRarity::COMMON) {
        const auto rarity = item->Rarity();
        AUTO_RUN(TapButton("of the tab of model " + model, [rarity] { return RarityButton(rarity); }));
    }
    AUTO_WAIT(CellButton(model), 10, "model " + model + " shown in the inventory");
}

Engine::Routine AutoPlaySession::PlaceAndSell()
{
    AUTO_RUN(SettleOnTheMap("the map"));
    auto map = Facade().GetPlayer().Map();
    if (!map || !Screen()) {
        Fail("no map to play on");
        co_return;
    }

    // A stage to buy: the first one not bought whose stages before it are done.
    std::shared_ptr<PlayerData::Stage> stage;
    for (const auto& island : map->Islands())
        for (const auto& s : island->Stages)
            if (!stage && s->State == StageState::Deactivated && !s->IsLocked() && StageView(s->Id) &&
                StageView(s->Id)->gameObject().activeInHierarchy() && Facade().GetSoftCoins() >= s->ActivationCost)
                stage = s;
    if (!stage) {
        Fail("no stage on the map to buy");
        co_return;
    }
    const int islandNumber = stage->Island() ? stage->Island()->Number : 1;
    int coins = Facade().GetSoftCoins();
    AUTO_RUN(TapOnTheMap(
        stage->Id,
        [id = stage->Id]() -> Engine::SceneObject* {
            auto* view = StageView(id);
            return view ? &view->gameObject() : nullptr;
        },
        islandNumber, stage->Number));
    AUTO_WAIT(stage->State == StageState::Activated, 10, stage->Id + " to be bought");
    Engine::Debug::Log("Autoplay: " + stage->Id + " bought for " + std::to_string(coins - Facade().GetSoftCoins()) +
                       " coins");
    AUTO_RUN(SettleOnTheMap("the map after buying " + stage->Id));

    // A spot to buy, and then to fill: the cheapest one whose stage is bought. While one island alone is open the
    // map hides its spots, so nothing can be tapped there: the hidden spot's own tap is given to it.
    std::shared_ptr<PlayerData::Spot> spot;
    for (const auto& s : map->Spots())
        if (!s->IsLocked() && !s->IsActivated() && SpotView(s->Id) &&
            (!spot || s->ActivationCost < spot->ActivationCost))
            spot = s;
    if (!spot) {
        Fail("no spot on the map to buy");
        co_return;
    }
    auto spotStage = spot->Stage() ? spot->Stage() : stage;
    auto spotObject = [id = spot->Id]() -> Engine::SceneObject* {
        auto* view = SpotView(id);
        return view ? &view->gameObject() : nullptr;
    };
    const int spotIsland = spotStage->Island() ? spotStage->Island()->Number : islandNumber;
    const bool spotShown = spotObject()->activeInHierarchy();
    if (!spotShown)
        Engine::Debug::Log("Autoplay: the map hides its spots while one island is open; " + spot->Id +
                           " is given its tap");
    coins = Facade().GetSoftCoins();
    if (spotShown) {
        AUTO_RUN(TapOnTheMap(spot->Id, spotObject, spotIsland, spotStage->Number));
    } else {
        SpotView(spot->Id)->OnTap();
    }
    AUTO_WAIT(spot->IsActivated(), 10, spot->Id + " to be bought");
    Engine::Debug::Log("Autoplay: " + spot->Id + " bought for " + std::to_string(coins - Facade().GetSoftCoins()) +
                       " coins");
    // Taps right after the purchase are ignored a moment.
    AUTO_RUN(SettleOnTheMap("the map after buying " + spot->Id));

    // The model chosen in the inventory: its preview's place button, then the spot (a shown spot tapped first
    // opens the inventory to choose, and a tap on the model places it).
    const auto placed = OwnedModel();
    if (!placed) {
        Fail("no model in the inventory to place");
        co_return;
    }
    const std::string model = placed->ModelId();
    if (spotShown) {
        AUTO_RUN(TapOnTheMap(spot->Id + " (bought)", spotObject, spotIsland, spotStage->Number));
    } else {
        AUTO_RUN(TapButton("of the inventory",
                           [] { return Screen() && Screen()->map ? Screen()->map->inventoryButton.get() : nullptr; }));
    }
    AUTO_RUN(ShowInInventory(model));
    Shot("inventory");
    AUTO_RUN(TapButton("of model " + model, [model] { return CellButton(model); }));
    if (!spotShown) {
        AUTO_WAIT(Popup("InventoryModelPreviewPopup"), 10, "the preview of model " + model);
        AUTO_PAUSE(0.6);
        AUTO_RUN(TapButton("to place", []() -> Engine::UI::Button* {
            auto* preview = dynamic_cast<UI::InventoryModelPreviewPopup*>(Popup("InventoryModelPreviewPopup"));
            return preview ? preview->BtnPlace.get() : nullptr;
        }));
        AUTO_WAIT(Screen() && Screen()->IsCurrentModeEditing() && !Popup("InventoryModelPreviewPopup"), 10,
                  "the map to choose a spot for " + model);
        SpotView(spot->Id)->OnTap();
    }
    AUTO_WAIT(spot->ModelId.value_or("") == model, 10, "model " + model + " on " + spot->Id);
    Engine::Debug::Log("Autoplay: model " + model + " placed on " + spot->Id);
    AUTO_RUN(SettleOnTheMap("the map after placing " + model));

    // A model to sell: one more random challenge won when the inventory is empty now.
    if (!OwnedModel()) {
        Engine::Debug::Log("Autoplay: one more random challenge won for a model to sell");
        AUTO_WAIT(MapFreeClosingPopups() && Facade().RandomChallengeAvailable(), 20, "a random challenge");
        AUTO_RUN(StartRandomChallenge());
        AUTO_RUN(PlayToWin("the random challenge"));
        // Back on the map, a trigger's dialogue may follow the win (a first model of a rarity, a new level).
        AUTO_RUN(SettleOnTheMap("the map after the random challenge"));
    }
    if (!OwnedModel()) {
        Fail("no model in the inventory to sell");
        co_return;
    }
    const std::string sold = OwnedModel()->ModelId();
    coins = Facade().GetSoftCoins();
    const int models = ModelCount();
    AUTO_RUN(TapButton("of the inventory",
                       [] { return Screen() && Screen()->map ? Screen()->map->inventoryButton.get() : nullptr; }));
    AUTO_RUN(ShowInInventory(sold));
    AUTO_RUN(TapButton("of model " + sold, [sold] { return CellButton(sold); }));
    AUTO_WAIT(Popup("InventoryModelPreviewPopup"), 10, "the preview of model " + sold);
    AUTO_PAUSE(0.6);
    AUTO_RUN(TapButton("to sell", []() -> Engine::UI::Button* {
        auto* preview = dynamic_cast<UI::InventoryModelPreviewPopup*>(Popup("InventoryModelPreviewPopup"));
        return preview ? preview->BtnSell.get() : nullptr;
    }));
    AUTO_WAIT(Popup("ConfirmationPopup"), 10, "the question whether to sell");
    AUTO_PAUSE(0.4);
    AUTO_RUN(TapButton("to confirm the sale", []() -> Engine::UI::Button* {
        auto* question = Popup("ConfirmationPopup");
        return question ? question->okButton.get() : nullptr;
    }));
    AUTO_WAIT(ModelCount() == models - 1 && Facade().GetSoftCoins() > coins, 10, "model " + sold + " to be sold");
    Engine::Debug::Log("Autoplay: model " + sold + " sold for " + std::to_string(Facade().GetSoftCoins() - coins) +
                       " coins");
    // The preview and the panel closed by their own buttons.
    AUTO_RUN(TapButton("to close the preview", []() -> Engine::UI::Button* {
        auto* preview = dynamic_cast<UI::ModelPreviewPopup*>(Popup("InventoryModelPreviewPopup"));
        return preview ? preview->BtnBackToMain.get() : nullptr;
    }));
    AUTO_WAIT(!Popup("InventoryModelPreviewPopup"), 5, "the preview to close");
    AUTO_PAUSE(0.6);
    if (Screen() && Screen()->InventoryOrChestScreensOpen()) {
        AUTO_RUN(TapButton("to close the inventory", []() -> Engine::UI::Button* {
            auto* panel = Screen() && Screen()->map ? Screen()->map->inventory.get() : nullptr;
            return panel ? panel->closeButton.get() : nullptr;
        }));
    }
    AUTO_RUN(SettleOnTheMap("the map after the sale"));
}

Engine::Routine AutoPlaySession::AwayPastANotification()
{
    AUTO_RUN(SettleOnTheMap("the map"));
    // The game goes to the background (the window minimised): its notifications are scheduled from now.
    Engine::Application::SetPaused(true);
    const auto next = Services::NotificationsManager::NextFireDate();
    if (!next) {
        Engine::Application::SetPaused(false);
        Fail("no notification was scheduled when the game went to the background");
        co_return;
    }
    // The player comes back after the first notification's time and after the time that counts as a return:
    // the device's clock is that much ahead while the game resumes.
    using Utils::DateTime;
    using Utils::TimeSpan;
    const TimeSpan away =
        (*next - DateTime::Now()) + TimeSpan::FromSeconds(std::max(Settings::GameSettings::MinResumeTime(), 30) + 1.0);
    const DateTime back = DateTime::UtcNow() + away;
    Engine::Debug::Log("Autoplay: the game in the background for " + std::to_string(away.TotalMinutes()) +
                       " minutes, past its first notification");
    Utils::TimeHelper::SetDeviceClock([back] { return back; });
    Engine::Application::SetPaused(false);
    Utils::TimeHelper::SetDeviceClock(nullptr);
    AUTO_RUN(SettleOnTheMap("the map after the return"));
}

} // namespace Game::Program

// The model preview popups against the local game server in process: the arrows and their wrap, the
// sell flow with its confirmation and first-sale event, placing, replacing, the stage's texts, loads
// that arrive late or fail, and the portrait's removal on close.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "foundation/core/AsyncResult.h"
#include "game/map/ModelPlacing.h"
#include "game/screens/popups/MessagePopup.h"
#include "game/screens/preview/InventoryModelPreviewPopup.h"
#include "game/screens/preview/ModelPreviewPopupParameters.h"
#include "game/screens/preview/SpotModelPreviewPopup.h"
#include "game/screens/preview/StageModelPreviewPopup.h"
#include "game/views/ModelPortraitManager.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/blueprints/BlueprintsManager.h"
#include "player/model/InventoryItem.h"
#include "player/model/Island.h"
#include "player/model/Player.h"
#include "player/model/PlayerInventory.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerStats.h"
#include "player/model/Stage.h"
#include "presentation/ui/UIManager.h"
#include "tests/game/screens/support/ScreensScene.h"
#include "tests/server/ServerFixture.h"

namespace {

using namespace Game::UI;
using Corvane::UI::UIPopupResult;
using Game::Map::ModelPlacing;
using Game::Testing::CountEvents;

// The fixture joins a signed-up player on the in-process server with a scene that can show popups.
// What the screens do outwards is caught in members: analytics land in events, opening the
// inventory raises inventoryOpened, and edit mode is kept in editing. Tests press buttons by
// invoking onClick and then step frames by hand, so nothing moves between two steps.
class PreviewPopupsTest : public ServerTests::ServerFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because MakeScreensScene needs the headless engine to be up.
        // The scene keeps a reference to events, which is why the list is a member and not a
        // local.
        ServerFixture::SetUp();
        ui = Game::Testing::MakeScreensScene(events);
        Engine::SceneObject::Create("Blueprints")->AddComponent<Game::Blueprints::BlueprintsManager>();
        SignUpAndLoad();
        // ModelPlacing is one shared instance, so an item or spot left by an earlier test has to
        // go before this one starts. The two hooks below capture this fixture and are valid only
        // as long as it lives.
        ModelPlacing::Reset();
        ModelPlacing::Instance().openInventory = [this] { ++inventoryOpened; };
        ModelPlacing::Instance().setEditing = [this](bool e) { editing = e; };
    }
    void TearDown() override
    {
        // Reset runs before the base TearDown, while the player and server of this test are still
        // there.
        ModelPlacing::Reset();
        ServerFixture::TearDown();
    }
    // Wins random challenges until the inventory holds that many models.
    void WinModels(int count)
    {
        // The loop counts models held, not challenges won, so it stops as soon as the inventory
        // has enough. The cap of ten keeps a run without rewards from looping forever; the check
        // after the loop then reports it.
        for (int i = 0; i < 10 && Inventory()->ModelsInInventory() < count; ++i) {
            bool done = false;
            Commands().CompleteChallenge(true, 30, [&](const auto&) { done = true; });
            ASSERT_TRUE(StepUntil([&] { return done; }));
            Settle(5);
        }
        // A failed ASSERT leaves just this helper, not the calling test, which goes on with the
        // inventory as it is.
        ASSERT_GE(Inventory()->ModelsInInventory(), count);
    }
    std::shared_ptr<Game::PlayerData::PlayerInventory> Inventory()
    {
        return Game::PlayerData::Player::Instance().Inventory();
    }
    // Gives one id per inventory entry whatever its quantity, so two pieces of the same entry add
    // one id. The list is a copy and does not follow later wins or sales.
    std::vector<std::string> InventoryIds()
    {
        std::vector<std::string> ids;
        for (const auto& item : Inventory()->Items())
            ids.push_back(item->BlueprintId());
        return ids;
    }
    // Walks island by island and stage by stage, so front() is the model of the first stage on the
    // first island. Ids are not made unique.
    std::vector<std::string> StageIds()
    {
        std::vector<std::string> ids;
        for (const auto& island : Game::PlayerData::Player::Instance().Map()->Islands())
            for (const auto& stage : island->Stages)
                ids.push_back(stage->BlueprintId);
        return ids;
    }
    std::shared_ptr<Game::GameData::BlueprintDefinition> Definition(const std::string& id)
    {
        // The definition arrives asynchronously, so frames are stepped until the result is done.
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; after a
        // failure the caller still gets whatever Data() holds.
        auto result = Game::Blueprints::BlueprintsManager::Instance()->GetBlueprintDefinition(id, 1);
        EXPECT_TRUE(StepUntil([&] { return result->IsDone(); }));
        EXPECT_TRUE(result->Success()) << id << ": " << result->ErrorMessage();
        return result->Data();
    }
    // Loads the definition first and passes it ready-made with the browsing list, then looks the
    // popup up by type. T has to be the class behind the given name, otherwise the search finds
    // nothing and null comes back, so callers assert on the result. A nullopt list means no
    // browsing at all, which is a separate case from an empty list.
    template <typename T>
    T* Open(const std::string& name, const std::string& id, std::optional<std::vector<std::string>> list)
    {
        auto record = std::make_shared<ModelPreviewPopupParameters>(Definition(id), std::move(list));
        ui->ShowPopup(name, record, Corvane::UI::UIPopupShowMode::KeepPrevious);
        Step(3);
        T* popup = nullptr;
        // The search does not stop at the first hit: with several popups of the type open, the
        // last one in the list is returned.
        for (auto* p : ui->ActivePopups())
            if (auto* typed = dynamic_cast<T*>(p))
                popup = typed;
        EXPECT_NE(popup, nullptr) << Engine::Testing::Dump(log());
        return popup;
    }
    Corvane::UI::UIPopup* TopPopup()
    {
        // The last entry of the active popups is taken as the top one; with none open the result
        // is null.
        auto popups = ui->ActivePopups();
        return popups.empty() ? nullptr : popups.back();
    }
    // Closes the top popup (a message or confirmation) with the result.
    void Answer(UIPopupResult result)
    {
        auto* top = TopPopup();
        ASSERT_NE(top, nullptr);
        top->ClosePopup(result);
        // The thirty frames give the close time to finish, so callers can check popups, portraits
        // and quantities straight after.
        Step(30);
    }
    // Counts the portrait managers alive in the scene. The tests use it as the sign that a preview
    // is up (1) or fully gone (0).
    static int Portraits() { return int(Engine::FindObjectsOfType<Game::Views::ModelPortraitManager>().size()); }

    Corvane::UI::UIManager* ui = nullptr;
    std::vector<Game::Testing::SentEvent> events;
    int inventoryOpened = 0;
    bool editing = false;
};

TEST_F(PreviewPopupsTest, TheArrowsBrowseTheListRoundInBothDirections)
{
    // The list is cut to exactly three ids so that the wrap points are known: after index 2 comes
    // 0, and before 0 comes 2.
    std::vector<std::string> ids = StageIds();
    ASSERT_GE(ids.size(), 3u);
    ids.resize(3);
    auto* popup = Open<StageModelPreviewPopup>(StageModelPreviewPopup::POPUP_NAME, ids[1], ids);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CurrentIdx(), 1);
    // The stage popup has no arrows; the inventory one browses.
    popup->ClosePopup(UIPopupResult::Cancel);
    Step(30);
    auto* inventory = Open<InventoryModelPreviewPopup>(InventoryModelPreviewPopup::POPUP_NAME, ids[2], ids);
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->CurrentIdx(), 2);
    EXPECT_TRUE(inventory->BtnNext->gameObject().activeSelf());
    EXPECT_TRUE(inventory->BtnNext->interactable());
    // The rows are one continuous walk, each starting where the last one ended. From index 2, next
    // wraps to 0 and then goes to 1; previous goes back to 0, wraps to 2 and ends on 1. Reordering
    // the rows changes the expected indexes.
    struct Row
    {
        bool next;
        int idx;
    } rows[] = {{true, 0}, {true, 1}, {false, 0}, {false, 2}, {false, 1}};
    for (const Row& r : rows) {
        (r.next ? inventory->BtnNext : inventory->BtnPrevious)->onClick.Invoke();
        // The index and the requested id change within the press itself. The shown id follows once
        // the definition has loaded, hence the wait before the preview is checked.
        EXPECT_EQ(inventory->CurrentIdx(), r.idx);
        EXPECT_EQ(inventory->CurrentBlueprintId(), ids[std::size_t(r.idx)]);
        ASSERT_TRUE(StepUntil([&] { return inventory->ShownBlueprintId() == ids[std::size_t(r.idx)]; }));
        EXPECT_EQ(inventory->Preview()->BlueprintName(), ids[std::size_t(r.idx)]);
    }
}

// The list holds ids[0] and ids[1] while the popup opens on ids[2]. The index falls back to 0 but
// the id stays that of the model asked for. The next press counts from index 0, so it lands on
// ids[1] and passes over ids[0].
TEST_F(PreviewPopupsTest, AModelMissingFromTheListIsShownUnderItsOwnNameAtTheFirstPlace)
{
    std::vector<std::string> ids = StageIds();
    ASSERT_GE(ids.size(), 3u);
    const std::string outside = ids[2];
    ids.resize(2);
    auto* popup = Open<InventoryModelPreviewPopup>(InventoryModelPreviewPopup::POPUP_NAME, outside, ids);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CurrentIdx(), 0);
    EXPECT_EQ(popup->CurrentBlueprintId(), outside);
    EXPECT_EQ(popup->ShownBlueprintId(), outside);
    popup->OnNext();
    EXPECT_EQ(popup->CurrentBlueprintId(), ids[1]);
}

TEST_F(PreviewPopupsTest, ArrowsAreHiddenWithoutAListAndDisabledWithOneEntry)
{
    const std::string id = StageIds().front();
    // Three kinds of list: none and empty both hide the arrows, while a single entry shows them
    // but leaves them unusable, as there is nowhere to go.
    struct Row
    {
        std::optional<std::vector<std::string>> list;
        bool shown, usable;
    } rows[] = {{std::nullopt, false, false},
                {std::vector<std::string>{}, false, false},
                {std::vector<std::string>{id}, true, false}};
    for (const Row& r : rows) {
        auto* popup = Open<InventoryModelPreviewPopup>(InventoryModelPreviewPopup::POPUP_NAME, id, r.list);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->BtnNext->gameObject().activeSelf(), r.shown);
        EXPECT_EQ(popup->BtnPrevious->gameObject().activeSelf(), r.shown);
        // Whether a hidden arrow could be pressed is left open; usable counts only where the
        // arrows are shown.
        if (r.shown) {
            EXPECT_EQ(popup->BtnNext->interactable(), r.usable);
        }
        // Open keeps earlier popups on screen, so this one has to be closed before the next row
        // opens its own.
        popup->ClosePopup(UIPopupResult::Cancel);
        Step(30);
    }
}

TEST_F(PreviewPopupsTest, SellingAsksFirstThenSellsOneAtOnceAndSendsTheFirstSaleEventOnce)
{
    // Two models are won so that something should be left for the second sale at the end.
    WinModels(2);
    const std::vector<std::string> ids = InventoryIds();
    const std::string id = ids.front();
    const int startQty = Inventory()->GetItemByModelId(id)->Quantity();
    auto* popup = Open<InventoryModelPreviewPopup>(InventoryModelPreviewPopup::POPUP_NAME, id, ids);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ModelQty(), startQty);
    EXPECT_GT(popup->ModelCost(), 0);
    EXPECT_NE(popup->rarityGradient.get(), nullptr);
    // The won model is random, so any of the three rarities will do. The exact wording also shows
    // that the label holds the finished text and not a text id.
    const std::string rarity =
        popup->transform().Find("Box/Rarity")->gameObject().GetComponent<Engine::UI::RichText>()->text();
    EXPECT_TRUE(rarity == "Rarity: Common" || rarity == "Rarity: Rare" || rarity == "Rarity: Exceptional") << rarity;
    EXPECT_TRUE(popup->BtnSell->interactable());

    // A cancelled confirmation changes nothing.
    popup->BtnSell->onClick.Invoke();
    Step(3);
    // Something other than the preview must now be on top: the confirmation that Answer closes
    // next.
    ASSERT_NE(dynamic_cast<Corvane::UI::UIPopup*>(TopPopup()), popup);
    Answer(UIPopupResult::No);
    EXPECT_EQ(Inventory()->GetItemByModelId(id)->Quantity(), startQty);

    popup->BtnSell->onClick.Invoke();
    Step(3);
    Answer(UIPopupResult::Ok);
    // The popup's own count and the inventory must both be down by one. With a starting quantity
    // of 1 this leaves 0, and the sell button has to be off.
    EXPECT_EQ(popup->ModelQty(), startQty - 1);
    EXPECT_EQ(Inventory()->GetItemByModelId(id)->Quantity(), startQty - 1);
    EXPECT_EQ(popup->BtnSell->interactable(), startQty - 1 > 0);
    EXPECT_EQ(CountEvents(events, "Models Inventory - First Model Sold"), 1);
    EXPECT_EQ(CountEvents(events, "Models Inventory - Sell Model"), 1);
    EXPECT_EQ(Game::PlayerData::Player::Instance().Stats()->SoldModelsCount(), 1);
    // The local numbers are checked first; Settle then gives outstanding requests time to finish
    // before the client's model is compared with the server's.
    Settle(10);
    ExpectModelMatchesServer();

    // A second sale: no second first-sale event.
    (popup->BtnNext)->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return popup->ShownBlueprintId() == popup->CurrentBlueprintId(); }));
    // What was won is random, so the second sale is tried only if the model now shown has a piece
    // left. Then the sell event counts 2 while the first-sale event stays at 1.
    if (popup->ModelQty() > 0) {
        popup->BtnSell->onClick.Invoke();
        Step(3);
        Answer(UIPopupResult::Ok);
        EXPECT_EQ(CountEvents(events, "Models Inventory - First Model Sold"), 1);
        EXPECT_EQ(CountEvents(events, "Models Inventory - Sell Model"), 2);
    }
}

TEST_F(PreviewPopupsTest, SellIsRefusedWhenTheModelWasSoldMeanwhile)
{
    WinModels(1);
    const std::string id = InventoryIds().front();
    auto* popup = Open<InventoryModelPreviewPopup>(InventoryModelPreviewPopup::POPUP_NAME, id, InventoryIds());
    ASSERT_NE(popup, nullptr);
    // The quantity is changed behind the popup's back, after it was opened with a piece to sell.
    // The press therefore has to read the inventory again and not rely on what was true at
    // opening.
    Inventory()->GetItemByModelId(id)->Quantity(0);
    popup->BtnSell->onClick.Invoke();
    Step(3);
    EXPECT_EQ(TopPopup(), static_cast<Corvane::UI::UIPopup*>(popup)) << "no confirmation for nothing to sell";
    // The refused press also refreshes the popup: its count drops to 0, and both selling and
    // placing are switched off.
    EXPECT_EQ(popup->ModelQty(), 0);
    EXPECT_FALSE(popup->BtnSell->interactable());
    EXPECT_FALSE(popup->BtnPlace->interactable());
}

TEST_F(PreviewPopupsTest, PlacingHandsTheModelToTheMapAndClosesThePopup)
{
    WinModels(1);
    const std::string id = InventoryIds().front();
    auto map = Game::PlayerData::Player::Instance().Map();
    // Placing needs at least one empty or completed spot on the map. Without this check a missing
    // spot would look like a failure of the button.
    ASSERT_GT(map->SpotsEmpty() + map->SpotsCompleted(), 0);
    auto* popup = Open<InventoryModelPreviewPopup>(InventoryModelPreviewPopup::POPUP_NAME, id, InventoryIds());
    ASSERT_NE(popup, nullptr);
    popup->BtnPlace->onClick.Invoke();
    Step(30);
    // value_or turns a missing item into an empty string, so a failure shows as a plain mismatch
    // of ids instead of an exception.
    EXPECT_EQ(ModelPlacing::Instance().ItemToPlace().value_or(""), id);
    EXPECT_TRUE(editing);
    EXPECT_EQ(Portraits(), 0) << "the popup closed and its portrait went with it";
    EXPECT_TRUE(ui->ActivePopups().empty());
    EXPECT_EQ(CountEvents(events, "Models Inventory - Select Model"), 1);
}

TEST_F(PreviewPopupsTest, PlacingWithoutAnySpotSaysSoAndTheModelStaysShown)
{
    WinModels(1);
    // A world whose stages hold no spots at all.
    intercept = [this](const Engine::WebRequestData& d) -> std::optional<Engine::WebResponseData> {
        // Returning nullopt lets a request take its normal way; the state request is the one
        // answered here.
        if (d.url.find("/state?") == std::string::npos)
            return std::nullopt;
        // The real server still produces the answer, so the state differs from a normal one just
        // in its spots.
        auto answer = ServerTests::ToWebResponse(server->Handle(ServerTests::ToServerRequest(d), NowMs()));
        auto doc = nlohmann::json::parse(answer.body);
        // The lambda has to call itself, so it is held in a std::function and captured by
        // reference. It goes through objects and arrays at any depth, which spares the test from
        // knowing where spots sit in the state.
        std::function<void(nlohmann::json&)> strip = [&strip](nlohmann::json& j) {
            if (j.is_object()) {
                if (j.contains("spots"))
                    j["spots"] = nlohmann::json::array();
                for (auto& [key, value] : j.items())
                    strip(value);
            } else if (j.is_array()) {
                for (auto& value : j)
                    strip(value);
            }
        };
        strip(doc);
        answer.body = doc.dump();
        return answer;
    };
    bool loaded = false;
    // The state loaded in SetUp still has its spots. This second request passes through the
    // intercept and puts the stripped world into the player.
    Commands().GetPlayerState([&](const auto&) { loaded = true; });
    ASSERT_TRUE(StepUntil([&] { return loaded; }));
    Settle(5);
    auto map = Game::PlayerData::Player::Instance().Map();
    // Proves the premise: if a spot were left, the press below would place the model instead of
    // showing the message.
    ASSERT_EQ(map->SpotsEmpty() + map->SpotsCompleted(), 0);
    const std::string id = InventoryIds().front();
    auto* popup = Open<InventoryModelPreviewPopup>(InventoryModelPreviewPopup::POPUP_NAME, id, InventoryIds());
    ASSERT_NE(popup, nullptr);
    popup->BtnPlace->onClick.Invoke();
    Step(3);
    ASSERT_NE(dynamic_cast<MessagePopup*>(TopPopup()), nullptr) << "OUCH / NO_FREESLOTS";
    Answer(UIPopupResult::Cancel);
    // Closing the message must leave the preview open beneath it, with nothing handed to the map
    // and edit mode still off.
    EXPECT_EQ(Portraits(), 1) << "the preview stays";
    EXPECT_FALSE(ModelPlacing::Instance().ItemToPlace());
    EXPECT_FALSE(editing);
}

TEST_F(PreviewPopupsTest, ReplaceOpensTheInventoryWhenThereAreModelsAndSaysSoWhenThereAreNone)
{
    const std::string stageModel = StageIds().front();
    auto* spot = Open<SpotModelPreviewPopup>(SpotModelPreviewPopup::POPUP_NAME, stageModel, std::nullopt);
    ASSERT_NE(spot, nullptr);
    // A fresh player owns no models, which the first half of the test depends on.
    ASSERT_EQ(Inventory()->ModelsInInventory(), 0);
    spot->BtnReplace->onClick.Invoke();
    Step(3);
    EXPECT_NE(dynamic_cast<MessagePopup*>(TopPopup()), nullptr) << "OUCH / NO_MODELS";
    Answer(UIPopupResult::Cancel);
    EXPECT_EQ(inventoryOpened, 0);

    WinModels(1);
    // The same popup is pressed a second time, so it must look at the inventory at the press and
    // not when it was opened. This time it opens the inventory in replace mode and closes itself.
    spot->BtnReplace->onClick.Invoke();
    Step(30);
    EXPECT_EQ(inventoryOpened, 1);
    EXPECT_EQ(ModelPlacing::Instance().modelSelection, ModelPlacing::ModelSelection::REPLACE);
    EXPECT_EQ(Portraits(), 0);
}

TEST_F(PreviewPopupsTest, TheStagePreviewNamesTheIslandOfItsStage)
{
    auto map = Game::PlayerData::Player::Instance().Map();
    auto stage = map->Islands().front()->Stages.front();
    auto* popup = Open<StageModelPreviewPopup>(StageModelPreviewPopup::POPUP_NAME, stage->BlueprintId, StageIds());
    ASSERT_NE(popup, nullptr);
    // The island is shown by its Id, so the label checked below is that Id with "On " in front.
    EXPECT_EQ(popup->ModelIslandName(), map->Islands().front()->Id);
    EXPECT_EQ(popup->ModelName(), stage->DisplayName);
    // The labels show the texts with their values, never a text id.
    auto text = [popup](const std::string& path) {
        // A child without a RichText gives "(no label)", which reads well in a failed comparison.
        // The path itself must exist, as the result of Find is used directly.
        auto* label = popup->transform().Find(path)->gameObject().GetComponent<Engine::UI::RichText>();
        return label ? label->text() : std::string("(no label)");
    };
    EXPECT_EQ(text("Box/Name"), stage->DisplayName);
    EXPECT_EQ(text("Box/Island"), "On " + map->Islands().front()->Id);
    EXPECT_EQ(text("Box/BtnRebuild/Label"), "Rebuild");
    // A model that no stage has: no island.
    WinModels(1);
    // The lookup is called directly with an unknown id. The popup already held an island name from
    // its own stage, so the empty string shows that the old name is cleared.
    popup->GetModelData("no-stage-has-this");
    EXPECT_EQ(popup->ModelIslandName(), "");
}

TEST_F(PreviewPopupsTest, ALateOrFailedLoadNeverReplacesTheModelAskedForLast)
{
    std::vector<std::string> ids = StageIds();
    ASSERT_GE(ids.size(), 3u);
    ids.resize(3);
    // The last entry is swapped for an id the server has no blueprint for, so one walk through the
    // list covers both a late answer and a failed one.
    ids[2] = "missing-blueprint";
    auto* popup = Open<InventoryModelPreviewPopup>(InventoryModelPreviewPopup::POPUP_NAME, ids[0], ids);
    ASSERT_NE(popup, nullptr);
    // Two presses before the first answer: only the second model is shown.
    popup->OnNext();
    // No frame is stepped between the two presses, so the request for ids[1] is still open when
    // the one for the missing blueprint goes out.
    popup->OnNext();
    EXPECT_EQ(popup->CurrentBlueprintId(), "missing-blueprint");
    Settle(30);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Could not get blueprint missing-blueprint"))
        << Engine::Testing::Dump(log());
    // The answer for ids[1] does arrive but is dropped, because a newer request was made since.
    // Without that rule the popup would show ids[1] while its index stands on 2.
    EXPECT_TRUE(log().Contains(ids[1] + " arrived after a newer request; dropped"));
    EXPECT_NE(popup->ShownBlueprintId(), ids[1]);
    // A failed load does not roll the selection back: index and id stay on the entry asked for
    // last.
    EXPECT_EQ(popup->CurrentIdx(), 2);
    EXPECT_EQ(popup->CurrentBlueprintId(), "missing-blueprint");
}

TEST_F(PreviewPopupsTest, ClosingRemovesThePortraitAndTheSpotPreviewForgetsTheSpot)
{
    auto spotData = Game::PlayerData::Player::Instance().Map()->Islands().front()->Stages.front()->Spots.front();
    // The tap comes first so that there is a spot to forget; otherwise the final check could pass
    // without the popup doing anything.
    ModelPlacing::Instance().OnFreeSpotTap(spotData);
    auto* spot = Open<SpotModelPreviewPopup>(SpotModelPreviewPopup::POPUP_NAME, StageIds().front(), std::nullopt);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(Portraits(), 1);
    // The popup is closed through the back key and not through ClosePopup, so that way out has to
    // clean up the portrait and the spot as well.
    spot->OnAndroidBackKey();
    Step(30);
    EXPECT_EQ(Portraits(), 0);
    EXPECT_TRUE(ui->ActivePopups().empty());
    EXPECT_FALSE(ModelPlacing::Instance().SpotToPlace());
}

} // namespace

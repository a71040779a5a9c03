/*
 * Exercises the main screen's inventory panel: its rarity tabs, recycled cells, title, and what a
 * tap does in and out of editing. Each test calls Start, which builds a player from JSON and shows
 * the main screen, then Open, which slides the panel in; cells can be read after that. Thumbnail
 * loading and the panel's outgoing hooks are replaced by recorders, so tests look at the recorded
 * lists and decide themselves when a thumbnail arrives or fails. Animations advance through Step
 * and StepSeconds, so each wait has to outlast the slide or fade it follows.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingVerticalList.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/core/AsyncResult.h"
#include "foundation/core/RoutineRunner.h"
#include "game/map/ModelPlacing.h"
#include "game/screens/main/InventoryItemView.h"
#include "game/screens/main/InventoryRarityTabs.h"
#include "game/screens/main/InventorySubScreen.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/widgets/HorizontalSlideViewScrollRect.h"
#include "game/screens/widgets/SlideViewScrollRect.h"
#include "game/screens/widgets/TextColorAnimation.h"
#include "player/model/InventoryItem.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/PlayerInventory.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerProfile.h"
#include "player/model/PlayerState.h"
#include "player/model/PlayerWallet.h"
#include "presentation/ui/ButtonId.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIPopup.h"
#include "tests/game/screens/support/ScreensScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Corvane::UI::UIManager;
using Game::Map::ModelPlacing;
using Game::PlayerData::Json;
using Game::PlayerData::ModelRarity;
using Game::PlayerData::Player;
using Game::UI::InventoryHooks;
using Game::UI::InventoryItemView;
using Game::UI::InventoryRarityTabs;
using Game::UI::InventorySubScreen;
using Game::UI::MainScreen;
using TexResult = Game::Utils::AsyncResult<std::shared_ptr<Engine::Texture2D>>;

// One row of a test inventory. The id is the blueprint id, and the item id and display name are
// derived from it in Models.
struct Model
{
    std::string id;
    const char* rarity;
    // Zero stands for a model that was owned and is now spent. It stays in the inventory and is
    // still listed.
    int quantity;
};

// Builds the inventory document. {"A", "COMMON", 2} becomes item "m_A", named "Model A", with
// blueprint "A". The order given matters: later rows count as the later gains, and the tabs list
// those first.
Json Models(const std::vector<Model>& models)
{
    // Made an array explicitly, so an empty input gives an empty list and not a null value.
    Json list = Json::array();
    for (const auto& m : models)
        list.push_back({{"id", "m_" + m.id},
                        {"displayName", "Model " + m.id},
                        {"blueprintId", m.id},
                        {"blueprintVersion", 1},
                        {"rarity", m.rarity},
                        {"quantity", m.quantity}});
    // The sell prices are the same for all tests; none of them checks a price.
    return {{"models", list}, {"sellPrices", {{"COMMON", 10}, {"RARE", 30}, {"EXCEPTIONAL", 90}}}};
}

// A world with one bought, empty spot on a completed stage.
const char* kWorldWithSpot = R"({"islands": [{"id": "i1", "state": {"id": "Activated"}, "stages": [
    {"id": "s1", "state": {"id": "Completed"}, "spots": [{"id": "p1", "state": {"id": "Activated"}}]}]}]})";

// Holds the recorders and the helpers that read the panel the way a player sees it.
class InventoryPanelTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // The player is a singleton, so it is cleared here and again in TearDown to keep tests
        // apart.
        Player::DestroyInstance();
        Game::Testing::MakeScreensScene(events);
        Engine::SceneObject::Create("Runner")->AddComponent<Game::Utils::RoutineRunner>();
        // Each request gets a result that stays pending until Finish completes it. The position in
        // loads is the order of the requests, which the recycling test uses to tell old requests
        // from new ones.
        InventoryItemView::Thumbnails() = [this](const std::string& id, int) {
            auto r = std::make_shared<TexResult>();
            loads.push_back({id, r});
            return r;
        };
        // The hooks are shared by the whole process and the lambdas capture this fixture, so
        // TearDown must reset them.
        auto& hooks = InventoryHooks::Current();
        hooks.previewModel = [this](const std::string& id, const std::string& popup,
                                    const std::vector<std::string>& list) {
            // Model and popup are joined into one string, as in "C@InventoryModelPreviewPopup", so
            // one comparison covers both.
            previews.push_back(id + "@" + popup);
            previewList = list;
        };
        hooks.inventoryItemSelected = [this](const std::string& id) { selected.push_back(id); };
        hooks.editionCanceled = [this] { ++cancelled; };
        // The reason for picking a model outlives a test unless cleared, and it would change the
        // panel's title in the next one.
        ModelPlacing::Instance().Clear();
    }
    void TearDown() override
    {
        // Hooks and thumbnails are reset before the base class tears down, so nothing that runs
        // from there on calls into this fixture.
        InventoryHooks::Reset();
        InventoryItemView::ResetThumbnails();
        ModelPlacing::Instance().Clear();
        HeadlessTest::TearDown();
        Player::DestroyInstance();
    }
    // Builds the player and shows the main screen with the panel still closed. Without a world the
    // map document is an empty object, which leaves no spot to place a model on.
    void Start(const std::vector<Model>& models, const char* world = nullptr)
    {
        // Both documents are named locals because the constructors below take their addresses, so
        // they must live until the state is built.
        const Json inventoryDoc = Models(models);
        const Json worldDoc = world ? Json::parse(world) : Json::object();
        Game::Api::States::PlayerState state(
            std::make_shared<Game::PlayerData::PlayerProfile>(), std::make_shared<Game::PlayerData::PlayerWallet>(),
            std::make_shared<Game::PlayerData::PlayerCapsules>(),
            std::make_shared<Game::PlayerData::PlayerMap>(&worldDoc),
            std::make_shared<Game::PlayerData::PlayerInventory>(&inventoryDoc), nullptr, 0, 1, 100, nullptr, nullptr);
        // The player has to be filled before the screen is shown, since the panel takes its lists
        // from the player's inventory.
        Player::Instance().InitializePlayerState(state);
        screen = dynamic_cast<MainScreen*>(UIManager::Instance()->ShowScreen("MainScreen"));
        ASSERT_NE(screen, nullptr) << Engine::Testing::Dump(log());
        Step(2);
        // The map holds its inventory panel as a more general type, so the cast also checks that
        // the right kind of panel is linked.
        panel = dynamic_cast<InventorySubScreen*>(screen->map->inventory.get());
        ASSERT_NE(panel, nullptr) << "the main screen's inventory is the inventory panel";
    }
    // Goes through the handler of the dock's button and waits until the slide is over, so that
    // cells can be read and tapped.
    void Open()
    {
        screen->onInventoryButtonClick();
        StepSeconds(0.7f);
    }
    InventoryRarityTabs* Tabs() const { return panel->rarityTabs.get(); }
    Engine::UI::RecyclingVerticalList* List(ModelRarity r) const
    {
        // The enum value is the tab's index: COMMON is 0, RARE is 1 and EXCEPTIONAL is 2. The same
        // order holds for the rarity buttons.
        return Tabs()->tabs[static_cast<size_t>(r)]->LoopScroll.get();
    }
    // The blueprint ids the tab's cells show, in list order ("-" for a dummy cell).
    std::vector<std::string> Shown(ModelRarity r) const
    {
        std::vector<std::string> out;
        // Just the cells in sight are visited, so a long list yields its visible part and not the
        // whole tab.
        for (auto& [idx, cell] : List(r)->VisibleCells()) {
            auto* view = cell->GetComponent<InventoryItemView>();
            out.push_back(view->Item() ? view->Item()->BlueprintId() : "-");
        }
        return out;
    }
    // Finds a cell by its place in the list. An index that is scrolled out of sight has no cell
    // and gives null.
    InventoryItemView* Cell(ModelRarity r, int index) const
    {
        for (auto& [idx, cell] : List(r)->VisibleCells())
            if (idx == index)
                return cell->GetComponent<InventoryItemView>();
        return nullptr;
    }
    // True when the part exists and it and its parents are active. A missing part counts as not
    // shown, so a wrong path would satisfy an EXPECT_FALSE.
    static bool Active(InventoryItemView* view, const std::string& path)
    {
        auto* o = view->gameObject().FindChild(path);
        return o && o->activeInHierarchy();
    }
    bool NoModelsShown(ModelRarity r) const { return Tabs()->tabs[static_cast<size_t>(r)]->noModelsText->activeSelf(); }
    std::string Title() const
    {
        return panel->gameObject().FindChild("Title")->GetComponent<Engine::UI::RichText>()->text();
    }
    Corvane::UI::UIPopup* TopPopup() const
    {
        // The last popup in the active list is taken as the top one; with none open the result is
        // null.
        auto open = UIManager::Instance()->ActivePopups();
        return open.empty() ? nullptr : open.back();
    }
    // Completes one recorded request, with a texture or with an error, and then steps two frames
    // so that the waiting cell can react. The index is the request's position in loads.
    void Finish(size_t load, bool ok = true)
    {
        if (ok)
            loads[load].second->FillData(std::make_shared<Engine::Texture2D>(8, 8));
        else
            loads[load].second->SetError("not.found", "no such blueprint");
        Step(2);
    }

    std::vector<Game::Testing::SentEvent> events;
    // Blueprint id and pending result of each thumbnail request, in request order.
    std::vector<std::pair<std::string, std::shared_ptr<TexResult>>> loads;
    std::vector<std::string> previews, previewList, selected;
    int cancelled = 0;
    MainScreen* screen = nullptr;
    InventorySubScreen* panel = nullptr;
};

TEST_F(InventoryPanelTest, TabsListOwnedModelsLatestFirstThenSpentOnesAndPadShortLists)
{
    Start({{"A", "COMMON", 2}, {"B", "RARE", 0}, {"C", "COMMON", 0}, {"D", "COMMON", 1}});
    Open();
    // D was added after A, so it leads. C comes last although it is newer than A, because its
    // quantity is 0.
    EXPECT_EQ(Shown(ModelRarity::COMMON), (std::vector<std::string>{"D", "A", "C"}));
    // One model is padded with two dummies to three cells. An empty tab gets no padding, as the
    // next check shows.
    EXPECT_EQ(Shown(ModelRarity::RARE), (std::vector<std::string>{"B", "-", "-"}));
    EXPECT_EQ(Shown(ModelRarity::EXCEPTIONAL), std::vector<std::string>{});
    EXPECT_FALSE(NoModelsShown(ModelRarity::COMMON));
    EXPECT_FALSE(NoModelsShown(ModelRarity::RARE)) << "dummy cells count";
    EXPECT_TRUE(NoModelsShown(ModelRarity::EXCEPTIONAL));

    // The looks: owned by rarity, spent ones grey, dummies with nothing visible.
    EXPECT_TRUE(Active(Cell(ModelRarity::COMMON, 0), "Item/FrameCommon"));
    EXPECT_FALSE(Active(Cell(ModelRarity::COMMON, 2), "Item/FrameCommon"));
    EXPECT_TRUE(Active(Cell(ModelRarity::COMMON, 2), "Item/FrameEmpty"));
    EXPECT_TRUE(Active(Cell(ModelRarity::RARE, 0), "Item/FrameEmpty"));
    EXPECT_FALSE(Active(Cell(ModelRarity::RARE, 1), "Item"));
    // D is in the first cell with a quantity of 1, hence "x1"; A's quantity of 2 would read
    // differently.
    EXPECT_EQ(Cell(ModelRarity::COMMON, 0)
                  ->gameObject()
                  .FindChild("Item/Quantity")
                  ->GetComponent<Engine::UI::RichText>()
                  ->text(),
              "x1");
    EXPECT_EQ(
        Cell(ModelRarity::COMMON, 0)->gameObject().FindChild("Item/Name")->GetComponent<Engine::UI::RichText>()->text(),
        "Model D");
    // This list keeps the inventory's own order across the rarities, spent models included and
    // dummies left out. It is not the order of any tab.
    EXPECT_EQ(panel->itemsBlueprintId, (std::vector<std::string>{"A", "B", "C", "D"}));

    // A change of the inventory refills every tab, the "no models" texts included.
    Player::Instance().Inventory()->AddItem(
        std::make_shared<Game::PlayerData::InventoryItem>("m_E", "Model E", "E", 1, ModelRarity::EXCEPTIONAL, 1));
    // The refill shows after a frame; the panel is not closed and opened again.
    Step();
    EXPECT_EQ(Shown(ModelRarity::EXCEPTIONAL), (std::vector<std::string>{"E", "-", "-"}));
    EXPECT_FALSE(NoModelsShown(ModelRarity::EXCEPTIONAL));
}

TEST_F(InventoryPanelTest, AnEmptyInventoryShowsTheNoModelsTextOnEveryTab)
{
    Start({});
    Open();
    for (auto r : {ModelRarity::COMMON, ModelRarity::RARE, ModelRarity::EXCEPTIONAL}) {
        // No dummies either: padding starts with the first real model.
        EXPECT_TRUE(Shown(r).empty());
        EXPECT_TRUE(NoModelsShown(r));
    }
    EXPECT_EQ(Tabs()->tabs[0]->noModelsText->GetComponent<Engine::UI::RichText>()->text(),
              "You have no models to place yet. Win challenges to get some!");
}

TEST_F(InventoryPanelTest, OpeningAlwaysShowsTheCommonTabAndTabSwitchesNeverLeaveTwoSelected)
{
    Start({{"A", "COMMON", 1}});
    Open();
    // Reads the label's present colour, so the checks see the result of the fade and not just
    // which tab is recorded as current.
    auto color = [&](int i) { return Tabs()->rarityBtns[static_cast<size_t>(i)].textColorAnimation->Label()->color(); };
    // The colours of the first button serve for the other two as well, so the checks below expect
    // the three to share them.
    const auto enabled = Tabs()->rarityBtns[0].textColorAnimation->enableColor;
    const auto disabled = Tabs()->rarityBtns[0].textColorAnimation->disableColor;
    EXPECT_EQ(Tabs()->CurrentRarityTab(), ModelRarity::COMMON);
    EXPECT_EQ(color(0), enabled);
    EXPECT_EQ(color(1), disabled);

    // Two rarity buttons within one fade: the last one wins.
    Tabs()->rarityBtns[1].myButton->onClick.Invoke();
    // A few frames are far less than the fade, so the second press arrives while the first
    // button's label is still changing colour.
    Step(3);
    Tabs()->rarityBtns[2].myButton->onClick.Invoke();
    StepSeconds(1.0f);
    EXPECT_EQ(Tabs()->CurrentRarityTab(), ModelRarity::EXCEPTIONAL);
    // The button left first and the one passed through must both end in the disabled colour. A
    // fade left running could leave one of them half lit.
    EXPECT_EQ(color(0), disabled);
    EXPECT_EQ(color(1), disabled);
    EXPECT_EQ(color(2), enabled);
    // With three pages side by side the first rests at 0.0 and the last at 1.0.
    EXPECT_FLOAT_EQ(Tabs()->slideScrollRect->Scroll->horizontalNormalizedPosition(), 1.0f);

    // A swipe past the last tab names page 3: the tabs stay on the last rarity.
    Tabs()->OnChangeSubScreen(3);
    EXPECT_EQ(Tabs()->CurrentRarityTab(), ModelRarity::EXCEPTIONAL);
    // The other end is held in the same way: page -1 gives the first tab.
    Tabs()->OnChangeSubScreen(-1);
    EXPECT_EQ(Tabs()->CurrentRarityTab(), ModelRarity::COMMON);

    panel->Close(nullptr);
    StepSeconds(0.7f);
    // The view is moved to RARE while the panel is closed, so finding COMMON after opening shows
    // that opening resets the tab.
    Tabs()->MoveScrollToTab(ModelRarity::RARE);
    Open();
    EXPECT_EQ(Tabs()->CurrentRarityTab(), ModelRarity::COMMON);
    EXPECT_FLOAT_EQ(Tabs()->slideScrollRect->Scroll->horizontalNormalizedPosition(), 0.0f);
    EXPECT_EQ(color(0), enabled);
}

TEST_F(InventoryPanelTest, WithNoCommonModelItOpensOnTheFirstTabThatHasModels)
{
    Start({{"E", "EXCEPTIONAL", 1}});
    Open();
    // COMMON and RARE are both empty here, so the choice passes over two tabs, and the view and
    // the button colours have to agree with it.
    EXPECT_EQ(Tabs()->CurrentRarityTab(), ModelRarity::EXCEPTIONAL);
    EXPECT_FLOAT_EQ(Tabs()->slideScrollRect->Scroll->horizontalNormalizedPosition(), 1.0f);
    EXPECT_EQ(Tabs()->rarityBtns[2].textColorAnimation->Label()->color(),
              Tabs()->rarityBtns[2].textColorAnimation->enableColor);

    // A common model won since: back to the first tab.
    panel->Close(nullptr);
    StepSeconds(0.7f);
    Player::Instance().Inventory()->AddItem(
        std::make_shared<Game::PlayerData::InventoryItem>("m_A", "Model A", "A", 1, ModelRarity::COMMON, 1));
    // The new model has to reach the tabs before the panel opens, since the first tab is chosen by
    // what has models.
    Step(2);
    Open();
    EXPECT_EQ(Tabs()->CurrentRarityTab(), ModelRarity::COMMON);
}

TEST_F(InventoryPanelTest, ATapPreviewsTheModelWithTheWholeInventoryToBrowse)
{
    Start({{"A", "COMMON", 2}, {"B", "RARE", 1}, {"C", "COMMON", 0}});
    Open();
    // The COMMON tab shows A and then the spent C, so index 1 is C. Outside editing a spent model
    // can still be previewed.
    Cell(ModelRarity::COMMON, 1)->button->onClick.Invoke();
    EXPECT_EQ(previews, (std::vector<std::string>{"C@InventoryModelPreviewPopup"}));
    // The preview can browse across rarities, so B is in the list although its tab is not the one
    // tapped.
    EXPECT_EQ(previewList, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(selected.empty());
    EXPECT_TRUE(panel->IsActive());
}

TEST_F(InventoryPanelTest, WhileEditingATapPlacesWhenASpotCanTakeIt)
{
    Start({{"A", "COMMON", 2}, {"C", "COMMON", 0}}, kWorldWithSpot);
    // Guards the world document: without one empty spot the tap below would take the path that
    // shows a message.
    ASSERT_EQ(Player::Instance().Map()->SpotsEmpty(), 1);
    Open();
    // Set after opening, so that the panel is already in sight and the mode alone changes what a
    // tap does.
    screen->Mode(MainScreen::MainScreenMode::EDITING);
    // A spent model places nothing, though the tap still sounds.
    Cell(ModelRarity::COMMON, 1)->button->onClick.Invoke();
    EXPECT_TRUE(selected.empty());
    // No analytics event either, so the event counts models really picked and not taps.
    EXPECT_EQ(Game::Testing::CountEvents(events, InventorySubScreen::EVENT_INV_SELECT_MODEL), 0);

    Cell(ModelRarity::COMMON, 0)->button->onClick.Invoke();
    EXPECT_EQ(selected, (std::vector<std::string>{"A"}));
    ASSERT_EQ(Game::Testing::CountEvents(events, InventorySubScreen::EVENT_INV_SELECT_MODEL), 1);
    // The event carries the item id "m_A", while the hook above received the blueprint id "A".
    EXPECT_EQ(events.back().data.at("model_id"), "m_A");
    EXPECT_TRUE(previews.empty());
    StepSeconds(0.7f);
    EXPECT_FALSE(panel->IsActive()) << "the panel closes for the placing";
}

TEST_F(InventoryPanelTest, WhileEditingWithoutAFreeSpotItSaysSoAndStaysOpen)
{
    // No world is given, so the map has no empty spot. The model itself is owned, which leaves the
    // missing spot as the reason for the refusal.
    Start({{"A", "COMMON", 2}});
    Open();
    screen->Mode(MainScreen::MainScreenMode::EDITING);
    Cell(ModelRarity::COMMON, 0)->button->onClick.Invoke();
    Step();
    EXPECT_TRUE(selected.empty());
    auto* popup = TopPopup();
    ASSERT_NE(popup, nullptr);
    // Instances made from a template carry the "(Clone)" suffix in their name.
    EXPECT_EQ(popup->gameObject().name(), "MessagePopup(Clone)");
    // As long a wait as the one that sees the panel closed in the test above, so a close begun by
    // the tap would show here.
    StepSeconds(0.7f);
    EXPECT_TRUE(panel->IsActive());
}

TEST_F(InventoryPanelTest, TheTitleFollowsWhyThePanelIsOpenAndClosingResetsIt)
{
    Start({{"A", "COMMON", 1}});
    Open();
    EXPECT_EQ(Title(), "Models");
    panel->Close(nullptr);
    StepSeconds(0.7f);

    // The reason is set before opening, because the title is chosen from it as the panel opens.
    ModelPlacing::Instance().modelSelection = ModelPlacing::ModelSelection::REPLACE;
    Open();
    EXPECT_EQ(Title(), "Replace model");
    panel->Close(nullptr);
    StepSeconds(0.7f);
    // Closing clears the reason, so a later plain opening does not inherit the replace title.
    EXPECT_EQ(ModelPlacing::Instance().modelSelection, ModelPlacing::ModelSelection::NONE);
    Open();
    EXPECT_EQ(Title(), "Models");
    panel->Close(nullptr);
    StepSeconds(0.7f);

    ModelPlacing::Instance().modelSelection = ModelPlacing::ModelSelection::LOCATE;
    Open();
    EXPECT_EQ(Title(), "Place a model");
}

TEST_F(InventoryPanelTest, TheCloseButtonLeavesEditingAndClosingClearsTheUnseenCount)
{
    Start({{"A", "COMMON", 1}});
    Open();
    // Set while the panel is already open, so the zero at the end can be credited to closing and
    // not to opening.
    Player::Instance().Inventory()->UnseenItems(4);
    screen->Mode(MainScreen::MainScreenMode::EDITING);
    panel->closeButton->onClick.Invoke();
    // Both the hook and the mode change at the press itself; the slide is waited for afterwards.
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(screen->Mode(), MainScreen::MainScreenMode::IDLE);
    StepSeconds(0.7f);
    EXPECT_FALSE(panel->IsActive());
    EXPECT_EQ(Player::Instance().Inventory()->UnseenItems(), 0);
}

TEST_F(InventoryPanelTest, RecycledCellsKeepTheirIdsAndIgnoreThumbnailsOfTheirOldModels)
{
    std::vector<Model> many;
    // Thirty models are more than fit in sight, which forces the list to reuse its cells when it
    // scrolls.
    for (int i = 0; i < 30; ++i)
        many.push_back({"bp" + std::to_string(i), "COMMON", 1});
    Start(many);
    Open();
    // Latest first: the first cell shows bp29.
    InventoryItemView* first = Cell(ModelRarity::COMMON, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Item()->BlueprintId(), "bp29");
    // Marks where the requests made after scrolling begin. Entries before this index belong to the
    // cells first shown.
    const size_t firstLoads = loads.size();
    ASSERT_GT(firstLoads, 3u);
    ASSERT_LT(firstLoads, 30u) << "only the cells in sight load";
    EXPECT_EQ(loads[0].first, "bp29");
    // Taken once and read again after the scroll, since the component stays on the same cell
    // object while the model changes.
    auto* id = first->gameObject().GetComponentInChildren<Corvane::UI::ButtonId>(true);
    EXPECT_EQ(id->Id, "InventoryItembp29");

    // Scroll to the end: the first cell object now shows another model.
    auto* scroll = List(ModelRarity::COMMON)->scrollRect();
    // 0.0 is the bottom of the list, where the oldest models are.
    scroll->SetVerticalNormalizedPosition(0.0f);
    Step(2);
    // The pointer still names the same cell object, now bound to another model. The rest of the
    // test depends on that reuse.
    ASSERT_NE(first->Item()->BlueprintId(), "bp29");
    const std::string now = first->Item()->BlueprintId();
    EXPECT_EQ(id->Id, "InventoryItem" + now) << "the template id plus the new blueprint id, never growing";

    // The thumbnail of bp29 arrives late: the reused cell does not take it.
    Finish(0);
    EXPECT_FALSE(first->HasSprite());
    EXPECT_FALSE(Active(first, "Item/Thumb"));
    EXPECT_TRUE(Active(first, "Item/Loader"));
    // Its own thumbnail shows.
    size_t own = loads.size();
    for (size_t i = firstLoads; i < loads.size(); ++i)
        if (loads[i].first == now)
            own = i;
    ASSERT_LT(own, loads.size());
    // Same call as for the late picture, but for the model the cell now shows, so the model is
    // what decides whether a thumbnail is taken.
    Finish(own);
    EXPECT_TRUE(first->HasSprite());
    EXPECT_TRUE(Active(first, "Item/Thumb"));
    EXPECT_FALSE(Active(first, "Item/Loader"));
    // The texture from Finish is 8 by 8, so its centre in pixels is (4, 4).
    EXPECT_EQ(first->Thumb->sprite()->pivot(), glm::vec2(4.0f, 4.0f)) << "pivot at the centre";

    // A failed thumbnail is logged and the loader stays.
    InventoryItemView* failed = nullptr;
    size_t last = loads.size();
    for (auto& [idx, cell] : List(ModelRarity::COMMON)->VisibleCells()) {
        auto* v = cell->GetComponent<InventoryItemView>();
        // Looks for another visible cell whose request is still pending. The first cell is left
        // out because its thumbnail has already arrived.
        for (size_t i = firstLoads; i < loads.size() && v != first; ++i)
            if (loads[i].first == v->Item()->BlueprintId() && !loads[i].second->IsDone()) {
                failed = v;
                last = i;
            }
    }
    ASSERT_NE(failed, nullptr);
    Finish(last, false);
    // Exactly one line, naming the blueprint and the error code, so a failure is neither silent
    // nor reported again each frame.
    EXPECT_EQ(log().CountContaining("Error getting blueprint texture " + loads[last].first + ": not.found"), 1);
    EXPECT_TRUE(Active(failed, "Item/Loader"));
}

} // namespace

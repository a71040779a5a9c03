/*
 * Runs one building challenge over a blueprint: it prepares matrices and platforms, shows the
 * voxels the player starts with, and keeps the counts as voxels are placed, removed or blown up.
 * Controllers are created up front from the blueprint's definitions, so placing and removing
 * switch visibility, adjust gameStateData and move colours out of or back into the menu's stock.
 * Initialize must come before InitializeVoxelModel, which resets the state and starts a routine
 * that fills in the voxels over several frames. Resets and exits run as further routines, while
 * isExploding holds off placing and removing.
 */
#include "game/constructor/GameVoxelConstructor.h"

#include <algorithm>
#include <climits>

#include "engine/audio/AudioClip.h"
#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Material.h"
#include "foundation/scene/TextureChanger.h"
#include "game/constructor/ConstructorHelper.h"
#include "game/constructor/ConstructorTasks.h"
#include "game/constructor/layout/BigModelsUsher.h"
#include "game/constructor/layout/NormalModelsUsher.h"
#include "game/constructor/menu/VoxelColorsMenu.h"
#include "game/constructor/ui/GameplayScreen.h"
#include "game/constructor/ui/LosePopup.h"
#include "game/constructor/voxels/FloorVoxelController.h"
#include "game/constructor/voxels/VoxelController.h"
#include "game/contracts/GamePopups.h"
#include "game/contracts/IGameCameraController.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/challenges/ChallengeDefinition.h"
#include "player/challenges/ChallengeResult.h"
#include "player/challenges/DisableDeleteVoxelRule.h"
#include "player/challenges/TimeLimitResetRule.h"
#include "player/challenges/TimeLimitRule.h"
#include "player/challenges/WinPopupParameters.h"
#include "player/facades/GameplayFacade.h"
#include "player/facades/TriggersFacade.h"
#include "player/model/Player.h"
#include "presentation/sound/MusicManager.h"
#include "presentation/ui/UIManager.h"

namespace Game::Logic::Gameplay::Constructor {

using Facades::GameplayFacade;
using GameRules::TimeLimitRule;

namespace {

// Keeps the colours in the order they were first seen: red, blue, red gives (red, 2), (blue, 1).
// The search is linear, which suits short lists of colours.
void CountColor(std::vector<std::pair<std::string, int>>& counts, const std::string& color)
{
    for (auto& [c, n] : counts) {
        if (c == color) {
            ++n;
            return;
        }
    }
    counts.emplace_back(color, 1);
}

} // namespace

GameVoxelConstructor::GameVoxelConstructor() = default;
GameVoxelConstructor::~GameVoxelConstructor() = default;

// Returns a reference to one function shared by all constructors, so a caller can assign the
// lookup through it. It is empty until then and must be tested before it is called.
std::function<IGameCameraController*()>& GameVoxelConstructor::CameraLookup()
{
    static std::function<IGameCameraController*()> lookup;
    return lookup;
}

// The state is stored before the triggers are checked, so that they can see the new value. The
// check also runs when there is no game data yet.
void GameVoxelConstructor::ChangeState(GameplayState state)
{
    if (gameStateData)
        gameStateData->State = state;
    Facades::TriggersFacade::Instance().CheckTriggers();
}

void GameVoxelConstructor::SetInputEnabled(bool enable)
{
    ExecuteTask("SetInputEnabled", Corvane::Tasks::TaskRecord{{"enable", enable}});
}

void GameVoxelConstructor::GameplayScreen(UI::GameplayScreen* screen)
{
    gameplayScreen = screen;
}

void GameVoxelConstructor::ColorsMenu(Menu::VoxelColorsMenu* menu)
{
    colorsMenu = menu;
}

// --- Initialisation ---------------------------------------------------------------------------

void GameVoxelConstructor::Initialize(std::shared_ptr<GameData::BlueprintDefinition> bpDef,
                                      std::shared_ptr<GameData::ChallengeDefinition> definition,
                                      FinishCallback onFinishGame, Engine::SceneObject* level)
{
    blueprintDef = std::move(bpDef);
    lvlDefinition_ = std::move(definition);
    onFinishGameCallback = std::move(onFinishGame);
    if (!blueprintDef || !lvlDefinition_) {
        Engine::Debug::LogError("The constructor needs a blueprint and a challenge");
        refused = true;
        return;
    }
    int width = blueprintDef->Width(), depth = blueprintDef->Depth();
    // Checked before anything is built. A refused blueprint therefore has no platforms, matrices
    // or helper, and the refused flag keeps InitializeVoxelModel from using them.
    if (!BigModelsUsher::FitsLayout(width, depth)) {
        Engine::Debug::LogError(Engine::Format("Blueprint {0} is too large for the platforms: {1}x{2}",
                                               blueprintDef->Name(), width, depth));
        refused = true;
        StartRoutine(RefusedBlueprint());
        return;
    }

    // One side over the limit is enough to choose the layout for big models; a side exactly at the
    // limit still counts as normal.
    if (width > PLATFORM_SIZE_LIMIT || depth > PLATFORM_SIZE_LIMIT)
        usherStrategy = std::make_unique<BigModelsUsher>();
    else
        usherStrategy = std::make_unique<NormalModelsUsher>();
    // Without a child of this name the platforms hang from the constructor's own transform.
    Engine::Transform* holder = transform().Find("PlataforAnim");
    if (!holder)
        holder = &transform();
    usherStrategy->Initialize(blueprintDef, holder, lvlDefinition_->PlatformTextureName());

    SetInputEnabled(false);
    readyToStartPlaying = false;
    userPrevXp = PlayerData::Player::Instance().UserXP();
    rulesManager = std::make_shared<GameRules::RulesManager>();
    rulesManager->AddRules(lvlDefinition_->LevelRules(), false);
    constructorHelper = std::make_unique<ConstructorHelper>(*this);
    // Comes last because overrides such as InitVoxelsMatrix and CreateFloorVoxels read the
    // blueprint, the challenge and the platform layout set above.
    BaseVoxelConstructor::Initialize(level);
}

// Gives input back and shows the message, then waits a frame before ending the challenge with an
// empty result, so the finish callback does not run inside Initialize.
Engine::Routine GameVoxelConstructor::RefusedBlueprint()
{
    SetInputEnabled(true);
    Game::UI::GamePopups::Message("ERROR", "MODEL_TOO_BIG", nullptr);
    co_yield nullptr;
    CallFinish(GameData::EmptyChallengeResult::Create(lvlDefinition_));
}

// The definitions matrix holds pointers into the blueprint's own voxel list, so blueprintDef must
// stay alive and its list unchanged while the matrix is in use. The controllers matrix has the
// same size and starts out empty.
void GameVoxelConstructor::InitVoxelsMatrix()
{
    int w = blueprintDef->Width(), h = blueprintDef->Height(), d = blueprintDef->Depth();
    VoxelsDefinitionMatrix = MatrixHelper::InitMatrix<const GameData::VoxelDefinition*>(w, h, d);
    VoxelsControllersMatrix = MatrixHelper::InitMatrix<Engine::Ref<VoxelController>>(w, h, d);
    for (const auto& voxel : blueprintDef->VoxelsDef())
        MatrixHelper::AddVoxelToMatrix(VoxelsDefinitionMatrix, voxel.Position(), &voxel);
}

void GameVoxelConstructor::CreateFloorVoxels()
{
    if (!lvlDefinition_->StartFromFloor())
        return;
    FloorVoxelsControllers.clear();
    int w = blueprintDef->Width(), d = blueprintDef->Depth();
    // One slot for each column of the model, at x * depth + z. With a depth of 4, the column x =
    // 2, z = 1 is slot 9. FloorAt must use the same formula.
    floorIndex.assign(static_cast<std::size_t>(w * d), Engine::Ref<FloorVoxelController>());
    for (const GameData::VoxelDefinition* definition : MatrixHelper::GetElementsByY(VoxelsDefinitionMatrix, 0)) {
        FloorVoxelController* floor = CreateFloorVoxel(definition->Position(), definition);
        if (!floor)
            continue;
        int x = static_cast<int>(definition->Position().x), z = static_cast<int>(definition->Position().z);
        auto& slot = floorIndex[static_cast<std::size_t>(x * d + z)];
        // If two floor pieces fall in the same column, the first one keeps the slot.
        if (!slot)
            slot = floor;
    }
}

// Floor pieces answer to y = -1, the layer just under the model; other heights give null. The
// range check on x and z is needed because an index alone could land in another column: with a
// depth of 4, x = 1, z = 4 would give 8, the slot of x = 2, z = 0.
FloorVoxelController* GameVoxelConstructor::FloorAt(const glm::vec3& position) const
{
    if (!blueprintDef || static_cast<int>(position.y) != -1)
        return nullptr;
    int x = static_cast<int>(position.x), z = static_cast<int>(position.z), d = blueprintDef->Depth();
    if (x < 0 || z < 0 || x >= blueprintDef->Width() || z >= d)
        return nullptr;
    std::size_t index = static_cast<std::size_t>(x * d + z);
    return index < floorIndex.size() ? floorIndex[index].get() : nullptr;
}

// Returns null if there is no template or the new object lacks a VoxelController, so callers must
// check. Without a container for the position, the object is created with no parent.
VoxelController* GameVoxelConstructor::CreateVoxelSceneObject(const glm::vec3& position)
{
    if (!voxelTemplate)
        return nullptr;
    Engine::Transform* holder = usherStrategy ? usherStrategy->GetVoxelsContainer(position) : nullptr;
    Engine::SceneObject* object = Engine::Instantiate(voxelTemplate, holder ? &holder->gameObject() : nullptr);
    return object ? object->GetComponent<VoxelController>() : nullptr;
}

void GameVoxelConstructor::SetupOuterVoxel(VoxelController&, const glm::vec3&)
{
    ++outerVoxelsCount;
}

void GameVoxelConstructor::SetupInnerVoxel(VoxelController& controller, const glm::vec3& position)
{
    if (Engine::Transform* inner = usherStrategy ? usherStrategy->GetInnerVoxelContainer(position) : nullptr)
        controller.transform().SetParent(inner, true);
}

// Adds the floor to the base class's work. A voxel at (2, 0, 1) has its floor piece at (2, -1, 1),
// whose node gets the opposite of the voxel's visibility: on while the place is free, off once it
// is filled.
void GameVoxelConstructor::UpdateNeighbourNodes(IVoxelController* controller)
{
    BaseVoxelConstructor::UpdateNeighbourNodes(controller);
    if (!controller || !lvlDefinition_->StartFromFloor())
        return;
    glm::vec3 position = controller->GetPosition();
    if (static_cast<int>(position.y) != 0)
        return;
    if (FloorVoxelController* floor = FloorAt(position + glm::vec3(0.0f, -1.0f, 0.0f)))
        floor->UpdateNode(!controller->IsVisible());
}

// Orders colours from the bottom layer up and, within a layer, from most to least used, listing
// each colour once. The counts come from VoxelsDefinitionMatrix, so the matrix must already be
// filled from the same blueprint; bpDef gives only the height.
std::vector<std::string> GameVoxelConstructor::GetPaletteOrder(const GameData::BlueprintDefinition& bpDef)
{
    std::vector<std::string> order;
    auto listed = [&order](const std::string& color) {
        return std::find(order.begin(), order.end(), color) != order.end();
    };
    for (int y = 0; y < bpDef.Height(); ++y) {
        std::vector<std::pair<std::string, int>> counts;
        for (const GameData::VoxelDefinition* definition : MatrixHelper::GetElementsByY(VoxelsDefinitionMatrix, y))
            CountColor(counts, definition->Color());
        std::string selected;
        int previousMax = INT_MAX;
        // Each round picks the most frequent colour not yet listed. With red 5, blue 5 and green
        // 2, blue wins the first round because an equal count replaces the earlier choice, then
        // red follows, then green.
        for (std::size_t round = 0; round < counts.size(); ++round) {
            int best = 0;
            for (const auto& [color, n] : counts) {
                if (n < best || n > previousMax || listed(color))
                    continue;
                selected = color;
                best = n;
            }
            // The name selected survives from one round to the next, so a round that finds nothing
            // still holds the last colour; the second test keeps it from being added twice.
            if (!selected.empty() && !listed(selected))
                order.push_back(selected);
            previousMax = best;
        }
    }
    return order;
}

// Leaving early on a refusal matters twice: constructorHelper does not exist then, and
// ResetGameStateData would stop the RefusedBlueprint routine before it reports the result.
void GameVoxelConstructor::InitializeVoxelModel()
{
    if (refused)
        return;
    if (auto* menu = GameplayFacade::Instance().GetColorsMenu())
        colorsMenu = menu;
    ResetGameStateData();
    CreateInitialVoxels();
}

void GameVoxelConstructor::ResetGameStateData()
{
    HideAlertMode();
    // Must happen before CreateInitialVoxels starts its routine, or that routine would be stopped
    // as well.
    StopAllRoutines();
    pendingResume = {};
    constructorHelper->lastX = 1;
    constructorHelper->lastY = 1;
    constructorHelper->lastZ = 1;
    constructorHelper->AddCheatButtons();
    gameStateData = std::make_unique<GameplayData>();
    gameStateData->Reset();
    gameStateData->BlueprintId = lvlDefinition_->BlueprintId().value_or("");
    gameStateData->ModelTotalVoxels = static_cast<int>(blueprintDef->VoxelsDef().size());
    rulesManager = std::make_shared<GameRules::RulesManager>();
    rulesManager->AddRules(lvlDefinition_->LevelRules(), true);
    std::shared_ptr<TimeLimitRule> timeRule = rulesManager->GetRuleByType<TimeLimitRule>();
    // The reset variant is looked up only when no plain time rule is found. With neither, the
    // limit is 0 and there is no extension.
    if (!timeRule)
        timeRule = rulesManager->GetRuleByType<GameRules::TimeLimitResetRule>();
    gameStateData->TimeLimit = timeRule ? timeRule->TimeLimit() : 0.0f;
    gameStateData->Extension = timeRule ? timeRule->Extension : std::nullopt;
}

// --- Initial voxels ---------------------------------------------------------------------------

void GameVoxelConstructor::CreateInitialVoxels()
{
    StartRoutine(CreateInitialVoxelsAsync());
}

// A voxel is shown from the start if its exact position is in the preloaded list or it lies in the
// fixed rows. With FixedRows at 2, layers 0 and 1 are shown and layer 2 is not.
bool GameVoxelConstructor::IsVisibleInitialVoxel(const GameData::VoxelDefinition& definition) const
{
    const glm::vec3& p = definition.Position();
    if (const auto& preloaded = lvlDefinition_->PreloadedVoxels())
        if (std::find(preloaded->begin(), preloaded->end(), p) != preloaded->end())
            return true;
    return p.y < static_cast<float>(blueprintDef->FixedRows());
}

Engine::Routine GameVoxelConstructor::CreateInitialVoxelsAsync()
{
    int count = 0;
    for (const auto& definition : blueprintDef->VoxelsDef()) {
        bool visible = IsVisibleInitialVoxel(definition);
        // Hidden voxels get a controller too, which CreateVoxel later finds by position and makes
        // visible.
        VoxelController* controller =
            BaseVoxelConstructor::CreateVoxel(&definition, definition.Position(), visible, false, true);
        if (visible && controller) {
            InitialVoxelCreated(controller);
            // This mark is how a reset tells the starting voxels from the player's:
            // ApplyBombExplosionToVoxels spares them and RecountStandingVoxels counts them.
            controller->CanBeRemoved(false);
        }
        // Spreads the creation over frames, waiting after each full batch, so a large model does
        // not hold up a single frame.
        if (++count == CREATION_BATCH) {
            count = 0;
            co_yield Engine::WaitForEndOfFrame{};
        }
    }
    // Cleared only after the loop, since IsVisibleInitialVoxel reads the list for each definition.
    lvlDefinition_->PreloadedVoxels(std::nullopt);
    SetInitialStock();
    readyToStartPlaying = true;
}

void GameVoxelConstructor::InitialVoxelCreated(IVoxelController* controller)
{
    if (!_initialStockRemoval)
        _initialStockRemoval = std::make_unique<std::vector<std::pair<std::string, int>>>();
    gameStateData->AddCorrectCorrectVoxel(controller->GetPlatformId());
    if (controller->IsOuterVoxel())
        ++gameStateData->CurrentCorrectOuterVoxels;
    CountColor(*_initialStockRemoval, controller->CurrentColor());
    // Overwritten for each starting voxel, so after the last one it holds the full starting count.
    startingDefaultVoxels = gameStateData->CurrentCorrectVoxels;
}

// Takes the colours of the standing voxels out of the menu's stock. The list is dropped
// afterwards, so a second call does nothing until a new list has been collected.
void GameVoxelConstructor::SetInitialStock()
{
    if (!_initialStockRemoval)
        return;
    if (auto* menu = colorsMenu.get())
        for (const auto& [color, n] : *_initialStockRemoval)
            menu->RemoveVoxelsFromStock(color, n);
    _initialStockRemoval.reset();
}

// --- Placing and removing -----------------------------------------------------------------------

void GameVoxelConstructor::VoxelCreated(IVoxelController* controller)
{
    if (!controller || !gameStateData)
        return;
    if (controller->IsCorrect()) {
        gameStateData->AddCorrectCorrectVoxel(controller->GetPlatformId());
        if (controller->IsOuterVoxel())
            ++gameStateData->CurrentCorrectOuterVoxels;
    } else {
        ++gameStateData->CurrentIncorrectVoxels;
        // TotalErrorsCount only grows here; removing the wrong voxel lowers CurrentIncorrectVoxels
        // but leaves this total. Both are raised before the triggers are checked.
        ++gameStateData->TotalErrorsCount;
        Facades::TriggersFacade::Instance().CheckTriggers();
        if (auto* screen = gameplayScreen.get())
            screen->OnIncorrectVoxelPlaced();
    }
    if (auto* menu = colorsMenu.get())
        menu->RemoveVoxelFromStock(controller->CurrentColor());
}

void GameVoxelConstructor::OnRemoveVoxel(IVoxelController* controller)
{
    if (!controller || !gameStateData || isExploding)
        return;
    // A hidden voxel is not removed twice.
    if (!controller->IsVisible())
        return;
    // Without removing, a wrong voxel still comes off (its stock returns): every colour's stock is
    // what the model needs, so a wrong one kept would leave the game without a way to win.
    if (rulesManager->GetRuleByType<GameRules::DisableDeleteVoxelRule>() && controller->IsCorrect())
        return;
    // Read before the voxel is hidden, so the counts below follow what it was while it stood.
    bool correct = controller->IsCorrect();
    bool outer = controller->IsOuterVoxel();
    if (auto* menu = colorsMenu.get())
        menu->ReturnVoxelToStock(controller->CurrentColor());
    controller->SetVisibility(false, true);
    if (correct) {
        gameStateData->RemoveCorrectCorrectVoxel(controller->GetPlatformId());
        if (outer) {
            --gameStateData->CurrentCorrectOuterVoxels;
            Engine::Debug::Log("Remove outer voxel");
        }
    } else {
        --gameStateData->CurrentIncorrectVoxels;
    }
}

void GameVoxelConstructor::CreateVoxel(const glm::vec3& position)
{
    if (isExploding)
        return;
    VoxelController* controller = ControllerAt(position);
    if (!controller || controller->IsVisible())
        return;
    // The voxel is made visible first, so VoxelCreated judges and counts it as a placed one.
    controller->SetVisibility(true, true);
    VoxelCreated(controller);
}

void GameVoxelConstructor::ShowNextPlatform()
{
    if (usherStrategy)
        usherStrategy->ShowNextPlatform();
}

void GameVoxelConstructor::ShowAllPlatforms()
{
    if (usherStrategy)
        usherStrategy->ShowAllPlatforms();
}

// --- Explosions ---------------------------------------------------------------------------------

void GameVoxelConstructor::ResetAll()
{
    constructorHelper->RemoveCheatButtons();
    if (auto* menu = colorsMenu.get())
        menu->ResetAllStock(false);
    // Set before the voxels blow up, so CreateVoxel and OnRemoveVoxel ignore the player until
    // FinalizeExplosionMode clears it.
    isExploding = true;
    if (auto* screen = gameplayScreen.get()) {
        screen->SetTime(true);
        screen->Reset();
    }
    for (const auto& ref : FloorVoxelsControllers)
        if (auto* floor = ref.get())
            floor->UpdateNode(true);
    ApplyBombExplosionToVoxels(false);
    SetInitialStock();
    if (auto* menu = colorsMenu.get())
        menu->RefreshStock();
    StartRoutine(MakeColorsInvisible());
    StartRoutine(FinalizeExplosionMode());
}

// Blows up the removable voxels and counts the colours of the rest in a fresh list for
// SetInitialStock. When forced, the starting voxels go too and the list stays empty.
void GameVoxelConstructor::ApplyBombExplosionToVoxels(bool forceExplosion)
{
    _initialStockRemoval = std::make_unique<std::vector<std::pair<std::string, int>>>();
    for (const auto& plane : VoxelsControllersMatrix)
        for (const auto& row : plane)
            for (const auto& ref : row) {
                VoxelController* controller = ref.get();
                if (!controller)
                    continue;
                if (controller->CanBeRemoved() || forceExplosion)
                    controller->ReceiveBombExplotion(true, false);
                else
                    CountColor(*_initialStockRemoval, controller->CurrentColor());
            }
}

// Works on materials by colour name, one for the voxels and one with the node prefix, so a single
// call changes the whole palette.
void GameVoxelConstructor::SetPaletteAlpha(std::uint8_t alpha)
{
    auto& changer = Game::Utils::TextureChanger::Instance();
    for (const std::string& color : blueprintDef->Palette()) {
        changer.ChangeAlphaToMaterial(color, alpha);
        changer.ChangeAlphaToMaterial(std::string(Game::Utils::TextureChanger::PREFIX_NODE) + color, alpha);
    }
}

Engine::Routine GameVoxelConstructor::MakeColorsInvisible()
{
    // FinalizeExplosionMode waits for this flag, so a value left true by an earlier reset has to
    // be cleared first.
    alreadyInvisible = false;
    co_yield Engine::WaitForSeconds{0.75f};
    int alpha = 255;
    co_yield nullptr;
    while (true) {
        // Falls by 4 a frame: 63 steps bring 255 down to 3, and the 64th would give -1. The clamp
        // makes that 0; unclamped, the cast to a byte would turn -1 into 255, fully opaque.
        alpha = std::max(0, alpha - 4);
        SetPaletteAlpha(static_cast<std::uint8_t>(alpha));
        if (alpha == 0) {
            alreadyInvisible = true;
            co_return;
        }
        co_yield nullptr;
    }
}

// Rebuilds the correct counts from zero instead of subtracting what was blown up. Only visible,
// correct voxels that cannot be removed are counted, which leaves out the player's own.
void GameVoxelConstructor::RecountStandingVoxels()
{
    gameStateData->ClearCorrectVoxels();
    gameStateData->CurrentCorrectOuterVoxels = 0;
    for (const auto& plane : VoxelsControllersMatrix)
        for (const auto& row : plane)
            for (const auto& ref : row) {
                VoxelController* controller = ref.get();
                if (!controller || controller->CanBeRemoved() || !controller->IsVisible() || !controller->IsCorrect())
                    continue;
                gameStateData->AddCorrectCorrectVoxel(controller->GetPlatformId());
                if (controller->IsOuterVoxel())
                    ++gameStateData->CurrentCorrectOuterVoxels;
            }
}

Engine::Routine GameVoxelConstructor::FinalizeExplosionMode()
{
    co_yield Engine::WaitForSeconds{EXPLOSION_TIMER};
    // The fade depends on the frame rate and can outlast the timer. Restoring the alpha below
    // before it has ended would let the fade go on and hide the colours again.
    while (!alreadyInvisible)
        co_yield nullptr;
    isExploding = false;
    if (auto* screen = gameplayScreen.get())
        screen->SetTime(false);
    ++gameStateData->ResetCount;
    // The counts follow the voxels that stayed: the initial ones.
    RecountStandingVoxels();
    // The recount covers only correct voxels, so the wrong ones are cleared here.
    gameStateData->CurrentIncorrectVoxels = 0;
    SetPaletteAlpha(255);
    StartResume(0.1f);
}

// The ending for a lost game: the explosion is forced, so the starting voxels go as well, and
// OnGameOver follows once the timer has run out. Unlike ResetAll, it starts no fade and leaves
// isExploding set.
void GameVoxelConstructor::OnExplosionAndBackToMainMenu()
{
    isExploding = true;
    if (auto* screen = gameplayScreen.get())
        screen->OnGameLostExplosionMode();
    ApplyBombExplosionToVoxels(true);
    StartRoutine(OnGameOverFinalizeExplosion());
}

Engine::Routine GameVoxelConstructor::OnGameOverFinalizeExplosion()
{
    co_yield Engine::WaitForSeconds{EXPLOSION_TIMER};
    OnGameOver();
}

// Leaves the challenge with an empty result after giving the explosion two seconds to play. The
// starting voxels stay, and isExploding remains set so nothing can be placed or removed meanwhile.
Engine::Routine GameVoxelConstructor::ExitGame()
{
    isExploding = true;
    for (const auto& ref : FloorVoxelsControllers)
        if (auto* floor = ref.get())
            floor->UpdateNode(true);
    ApplyBombExplosionToVoxels(false);
    co_yield Engine::WaitForSeconds{2.0f};
    CallFinish(GameData::EmptyChallengeResult::Create(lvlDefinition_));
}

// Both members need their null checks: a refused blueprint never gets a helper, and Initialize can
// be given no blueprint at all.
void GameVoxelConstructor::OnDestroy()
{
    // A challenge left mid-way takes its debug buttons with it.
    if (constructorHelper)
        constructorHelper->RemoveCheatButtons();
    if (blueprintDef)
        for (const std::string& color : blueprintDef->Palette())
            Game::Utils::TextureChanger::Instance().ChangeAlphaToMaterial(color, 255);
}

} // namespace Game::Logic::Gameplay::Constructor

/*
 * Builds the column of islands and moves the camera and parallax layers along it. InitMapScroll
 * creates the islands, marks newly opened stages, refreshes the views and places the camera, in
 * that order, because the last played and topmost islands noted during creation decide where the
 * camera goes and how far it may rise. FixedUpdate then turns touches into drags, a decaying glide
 * and a pull back from beyond the top. The camera's height, compared with the list of island
 * limits, gives the island in view and its music.
 */
#include "game/map/MapScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweener.h"
#include "foundation/core/AssetsManager.h"
#include "foundation/core/SessionFlags.h"
#include "game/contracts/GameFlow.h"
#include "game/map/IslandController.h"
#include "game/map/MapCameraFit.h"
#include "game/map/MapHooks.h"
#include "player/challenges/ChallengeResult.h"
#include "player/challenges/StageChallengeDefinition.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/Island.h"
#include "player/model/Player.h"
#include "player/model/PlayerMap.h"
#include "player/model/Stage.h"
#include "presentation/sound/MusicManager.h"
#include "presentation/ui/UIManager.h"
#include "tasks/engine/triggers/TaskTriggersService.h"

namespace Game::Map {

using Corvane::Utils::Assets::AssetsManager;

// Static, so the saved height survives this component and is there for the next one that
// initializes the map.
float MapScroll::preGameCameraPosY = 0;
bool MapScroll::hasSavedCameraPos = false;

namespace {
// Clamps to [0, top]; a negative top gives 0.
float ClampHeight(float h, float top)
{
    return std::min(std::max(h, 0.0f), std::max(top, 0.0f));
}
} // namespace

void MapScroll::Awake()
{
    // Registers with the Main state, which is where BGFader looks for the scroll.
    if (auto* main = Logic::GameFlow::Main())
        main->MapScroll(this);
    else
        Engine::Debug::LogWarning("MapScroll woke without a Main state");
}

void MapScroll::InitializeScrollParameters()
{
    Draggable::InitializeScrollParameters();
    // For a 1080 by 1920 window this gives 1920 * 0.05 / 1080, about 0.089. The max guards against
    // dividing by a zero width.
    scrollFactor = float(Engine::Screen::height()) * 0.05f / float(std::max(1, Engine::Screen::width()));
}

IMapMainScreen* MapScroll::MainSC() const
{
    auto& hook = MapHooks::Current().mainScreen;
    return hook ? hook() : nullptr;
}

IslandController* MapScroll::GetIsland(int number) const
{
    auto it = islandsByNumber.find(number);
    return it == islandsByNumber.end() ? nullptr : it->second.get();
}

float MapScroll::CameraHeight() const
{
    auto* c = cam.get();
    return c ? c->localPosition().y : 0.0f;
}

bool MapScroll::IsOutOfBounds() const
{
    // One unit of tolerance: with a limit of 20, a height of 21 still counts as inside.
    return CameraHeight() > scrollTopLimit + 1.0f;
}

float MapScroll::ElasticFactor() const
{
    if (!IsOutOfBounds())
        return 1.0f;
    // The further the camera is above the limit, the less a drag moves it. An elastic ScrollMap
    // stops ELASTIC_MAP_OFFSET units above the limit, where the subtracted part reaches 1.
    return ELASTIC_FACTOR - (CameraHeight() - scrollTopLimit) / float(ELASTIC_MAP_OFFSET);
}

int MapScroll::IslandInView() const
{
    if (currentLimit < 0 || currentLimit >= int(limits.size()))
        return 0;
    return limits[std::size_t(currentLimit)].second;
}

void MapScroll::InitMapScroll(std::shared_ptr<GameData::ChallengeResult> result)
{
    InitializeScrollParameters();
    scrollTopLimit = 0;
    islandsByNumber.clear();
    // Has to be cleared before the islands are created: InstantiateIsland compares against its
    // highest number and would otherwise keep markers from an earlier run.
    _playedDefinition = LastPlayedDefinition{};
    // Other results leave the last played stage empty, and the camera then goes to the furthest
    // stage.
    if (result && (result->IsStageChallenge() || result->IsReplayStageChallenge())) {
        if (auto def = std::dynamic_pointer_cast<GameData::StageChallengeDefinition>(result->ChallengeDefinition()))
            _playedDefinition.LastPlayedStage = def->StageData();
    }
    CreateIslands();
    MarkUnlockedStages();
    UpdateIslandStagesViews();
    // Going back to the saved height is meant for results that are a random challenge or whose
    // model was not done; otherwise the camera goes to a stage.
    bool useSaved = result && (result->IsRandomChallenge() || result->HasNotDoneModel()) && hasSavedCameraPos;
    PlaceCamera(useSaved);
    // Cleared whether used or not, so one save serves at most one initialization.
    hasSavedCameraPos = false;
}

// Stacks the unlocked islands upwards, each placed at the sum of the heights below it, and records
// the height from which each counts as in view. Three islands of height 20 stand at 0, 20 and 40
// and get the limits -1000, 10 and 30. An island whose template cannot be used takes no room and
// gets no limit.
void MapScroll::CreateIslands()
{
    auto map = PlayerData::Player::Instance().Map();
    limits.clear();
    if (!map) {
        Engine::Debug::LogWarning("No player map yet: the map has no islands");
        return;
    }
    int position = 0;
    int kept = 0;
    for (const auto& island : map->Islands()) {
        if (island->IsLocked())
            continue;
        ++kept;
        if (auto* controller = InstantiateIsland(island, position, false)) {
            // The limit lies half the island's height below its position. The lowest island gets
            // -1000, so that any camera height on the map falls to some island.
            limits.emplace_back(position == 0 ? -1000.0f : float(position - controller->MapHeight / 2), island->Number);
            position += controller->MapHeight;
        }
    }
    // MaxNumber is set by the unlocked islands created above, so this asks for the one just after
    // them.
    auto locked = map->GetIsland(_playedDefinition.MaxNumber + 1);
    IslandController* lockedController = nullptr;
    if (locked && locked->IsLocked())
        lockedController = InstantiateIsland(locked, position, true);
    if (lockedController) {
        // The locked island gets a limit as well, so it can become the island in view.
        limits.emplace_back(position == 0 ? -1000.0f : float(position - lockedController->MapHeight / 2),
                            locked->Number);
    } else if (auto hint = AssetsManager::LoadTemplate("Templates/Maps/map_coming_soon")) {
        Engine::SceneObject* copy = Engine::Instantiate(*hint, &gameObject());
        copy->transform().SetLocalPosition(glm::vec3(0.0f, float(position), 0.0f));
    }
    // With a single unlocked island the spots stay hidden.
    SetSpotsVisibility(kept > 1);
}

Engine::SceneObject* MapScroll::StageMarker(IslandController* controller, int stageNumber) const
{
    if (!controller || stageNumber < 1 || stageNumber > int(controller->stagesPositions.size()))
        return nullptr;
    auto* t = controller->stagesPositions[std::size_t(stageNumber - 1)].get();
    return t ? &t->gameObject() : nullptr;
}

// Creates an island from the template of its number and, for an unlocked one, notes it in
// _playedDefinition if it is the last played or the highest so far. Returns null when the template
// is missing or has no controller, and the caller then leaves the island out.
IslandController* MapScroll::InstantiateIsland(const std::shared_ptr<PlayerData::Island>& island, int position,
                                               bool isLockedIsland)
{
    auto tmpl = AssetsManager::LoadTemplate("Templates/Maps/map_" + std::to_string(island->Number));
    if (!tmpl) {
        // A locked island without a template is expected, since CreateIslands shows the hint in
        // that case.
        if (!isLockedIsland)
            Engine::Debug::LogError("Missing template Templates/Maps/map_" + std::to_string(island->Number) +
                                    " for island " + island->Id);
        return nullptr;
    }
    Engine::SceneObject* copy = Engine::Instantiate(*tmpl, &gameObject());
    auto* controller = copy->GetComponent<IslandController>();
    if (!controller) {
        Engine::Debug::LogError("Template Templates/Maps/map_" + std::to_string(island->Number) +
                                " has no IslandController");
        // The copy is of no use without its controller and would otherwise stay on the map.
        Engine::Object::Destroy(copy);
        return nullptr;
    }
    Engine::Ref<MapScroll> self(this);
    controller->Initialize(island, position, [self](std::shared_ptr<PlayerData::Island> i, IslandController* c) {
        if (auto* me = self.get())
            me->OnIslandActivate(std::move(i), c);
    });
    controller->ChangeParallaxParent(paral1.get(), paral2.get(), paral3.get());
    islandsByNumber[island->Number] = Engine::Ref<IslandController>(controller);
    // Leaves before the records below, so a locked island never counts as the last one and does
    // not raise the scroll limit.
    if (isLockedIsland)
        return controller;

    auto& played = _playedDefinition;
    if (played.LastPlayedStage) {
        auto owner = played.LastPlayedStage->Island();
        if (owner && owner->Id == island->Id) {
            played.LastPlayedIsland = Engine::Ref<IslandController>(controller);
            if (auto* marker = StageMarker(controller, played.LastPlayedStage->Number))
                played.LastPlayedStageGo = Engine::Ref<Engine::SceneObject>(marker);
        }
    }
    // Compares numbers, so the highest unlocked island wins whatever order the list is in.
    if (!played.LastIsland.get() || played.MaxNumber < island->Number) {
        // An upper island without enough markers leaves no marker of a lower one behind.
        played.LastStageGo = Engine::Ref<Engine::SceneObject>(StageMarker(controller, LastStageNumber(*island)));
        played.LastIsland = Engine::Ref<IslandController>(controller);
        played.MaxNumber = island->Number;
    }
    return controller;
}

// The stage the player should look at next: the first one that is unlocked but not completed, or
// else the last completed one. With 1 and 2 completed and 3 open the answer is 3; with 3 still
// locked it is 2; with none unlocked it is 1.
int MapScroll::LastStageNumber(const PlayerData::Island& island)
{
    int lastUnlocked = 0;
    for (const auto& stage : island.Stages) {
        if (stage->IsLocked())
            continue;
        if (stage->State != PlayerData::StageState::Completed)
            return stage->Number;
        lastUnlocked = stage->Number;
    }
    return lastUnlocked > 0 ? lastUnlocked : 1;
}

// After a completed stage challenge, flags the stages that can now be activated. A stage qualifies
// when it is deactivated, has requirements, has not been animated before and has all its required
// stages completed.
void MapScroll::MarkUnlockedStages()
{
    auto& last = _playedDefinition.LastPlayedStage;
    if (!last || last->State != PlayerData::StageState::Completed)
        return;
    auto& facade = Facades::PlayerFacade::Instance();
    for (auto& [number, ref] : islandsByNumber) {
        auto island = facade.GetMapIsland(number);
        // A completed island has no stage left to open.
        if (!island || island->IsCompleted())
            continue;
        for (const auto& stage : island->Stages) {
            if (stage->State != PlayerData::StageState::Deactivated || stage->AnimateActivatedDone ||
                stage->RequiredStagesIds.empty())
                continue;
            bool all = true;
            for (const auto& id : stage->RequiredStagesIds) {
                auto required = facade.GetMapStage(id);
                // An unknown required stage is not completed.
                if (!required || required->State != PlayerData::StageState::Completed) {
                    all = false;
                    break;
                }
            }
            if (all)
                stage->AnimateActivated = true;
        }
    }
}

float MapScroll::ViewHalfHeight() const
{
    // The camera's real size: a landscape window sees less height than the portrait layout.
    if (auto* c = cam.get())
        if (auto* camera = c->gameObject().GetComponent<Engine::Camera>(); camera && camera->orthographic())
            return camera->orthographicSize();
    // Used when there is no camera or it is not orthographic.
    return PortraitHalfHeight();
}

float MapScroll::PortraitHalfHeight() const
{
    if (auto* c = cam.get())
        if (auto* fit = c->gameObject().GetComponent<MapCameraFit>(); fit && fit->PortraitSize() > 0)
            return fit->PortraitSize();
    return 8.0f;
}

// Sets the highest camera position at which the view does not reach past the last island's top.
// With that island at 40, 20 high, and a half view of 8, the limit is 40 + 10 - 8 = 42. In the
// other branch, a layout of 8 seen through a view of 4.5 gives 3.5.
void MapScroll::UpdateTopLimit()
{
    auto* last = _playedDefinition.LastIsland.get();
    if (last && IsTutorialIslandCompleted())
        scrollTopLimit = float(last->position() + last->MapHeight / 2) - ViewHalfHeight();
    else
        // The first island fills a portrait view from the start; a shorter view may rise to its top.
        scrollTopLimit = std::max(0.0f, PortraitHalfHeight() - ViewHalfHeight());
}

void MapScroll::PlaceCamera(bool useSaved)
{
    auto& played = _playedDefinition;
    // No unlocked island was created, so there is nothing to place the camera on.
    if (!played.LastIsland.get())
        return;
    // Comes before the target is chosen, because clamping uses the new limit.
    UpdateTopLimit();
    float target = 0;
    if (useSaved) {
        target = preGameCameraPosY;
    } else {
        Engine::SceneObject* object = nullptr;
        // Prefers the marker of the stage just played, then that of the furthest stage. The island
        // roots are used when the markers are missing.
        if (played.LastStageGo.get() && played.LastPlayedStageGo.get())
            object = played.LastPlayedStageGo.get();
        else if (played.LastStageGo.get())
            object = played.LastStageGo.get();
        else if (auto* island = played.LastPlayedIsland.get())
            object = &island->gameObject();
        else
            object = &played.LastIsland->gameObject();
        target = ClampHeight(object->transform().position().y, scrollTopLimit);
    }
    if (auto* c = cam.get()) {
        glm::vec3 p = c->localPosition();
        c->SetLocalPosition({p.x, target, p.z});
    }
    Engine::Transform* layers[] = {paral1.get(), paral2.get(), paral3.get()};
    float speeds[] = {paral1Speed, paral2Speed, paral3Speed};
    for (int i = 0; i < 3; ++i)
        if (layers[i]) {
            glm::vec3 p = layers[i]->localPosition();
            // Placed outright from the height, where MoveLayers adds steps: at height 10 a layer
            // of speed 0.5 stands at 5.
            layers[i]->SetLocalPosition({p.x, target * speeds[i], p.z});
        }
    // The camera may have jumped over several islands, which SoftCheck, moving one at a time,
    // could not follow.
    HardCheck();
}

void MapScroll::MoveLayers(float step)
{
    Engine::Transform* layers[] = {paral1.get(), paral2.get(), paral3.get()};
    float speeds[] = {paral1Speed, paral2Speed, paral3Speed};
    for (int i = 0; i < 3; ++i)
        if (layers[i])
            layers[i]->SetLocalPosition(layers[i]->localPosition() + glm::vec3(0.0f, step * speeds[i], 0.0f));
}

// Moves the camera by a tenth of delta, up for positive values, and the layers by their share of
// the same step. The step is cut so that the camera stops at 0 below and at the limit above, or
// ELASTIC_MAP_OFFSET higher when elastic.
void MapScroll::ScrollMap(float delta, bool elastic)
{
    auto* c = cam.get();
    if (!c)
        return;
    float y = CameraHeight();
    float step = 0;
    if (delta < 0) {
        // At height 0.2 a delta of -5 asks for -0.5 but is cut to -0.2.
        step = std::max(delta / 10.0f, -y);
    } else {
        float top = scrollTopLimit + (elastic ? float(ELASTIC_MAP_OFFSET) : 0.0f);
        // If the camera already stands above the top, the difference is negative and the step
        // brings it down even for an upward delta.
        step = std::min(delta / 10.0f, top - y);
    }
    c->SetLocalPosition(c->localPosition() + c->localRotation() * glm::vec3(0.0f, step, 0.0f));
    MoveLayers(step);
    SoftCheck();
}

void MapScroll::FixedUpdate()
{
    // The window may have changed shape since the limit was set.
    UpdateTopLimit();
    IMapMainScreen* screen = MainSC();
    auto* ui = Corvane::UI::UIManager::Instance();
    // Touches are read only while the map is the active view and no popup is open; the glide and
    // the pull back below still run.
    bool available = screen && screen->IsMapActive() && !(ui && ui->AnyPopupActive());
    if (available) {
        int count = Engine::Input::touchCount();
        // A finger that went down on the interface does not scroll the map behind it.
        if (count == 1 && Engine::Input::TouchBeganOverUI(Engine::Input::GetTouch(0).fingerId))
            count = 0;
        // Two or more fingers match neither branch and leave the touch state as it is.
        if (count == 1) {
            Engine::Touch touch = Engine::Input::GetTouch(0);
            if (!isTouching) {
                isTouching = true;
                isDragging = false;
                timeTouchingAndNoDragging = 0;
                initialTapPosition = touch.position;
            }
            if (isDragging) {
                glm::vec2 d = NormalizePosition(touch);
                float x = std::fabs(d.x) > InitialDragThreshold ? d.x : 0.0f;
                // Mostly sideways movement does not scroll. A horizontal part within the initial
                // threshold counts as zero, so a slight slant does not block a slow vertical drag.
                if (std::fabs(d.y) > DragThreshold && d.y != 0.0f && std::fabs(x) < std::fabs(d.y)) {
                    // The sign is turned so that the map follows the finger: moving up lowers the
                    // camera. The glide keeps the speed without the elastic damping, which applies
                    // to the drag alone.
                    inertia = -d.y * scrollFactor;
                    ScrollMap(-d.y * scrollFactor * ElasticFactor(), IsTutorialIslandCompleted());
                }
            } else {
                glm::vec2 moved = touch.position - initialTapPosition;
                // This step only marks the drag; scrolling starts with the next one.
                if (std::fabs(moved.y) > InitialDragThreshold && std::fabs(moved.y) > std::fabs(moved.x)) {
                    isDragging = true;
                } else {
                    timeTouchingAndNoDragging += Engine::Time::fixedDeltaTime();
                    // Holding a finger still for more than 0.1 seconds stops a running glide, and
                    // a shorter tap stops it when the finger lifts.
                    if (timeTouchingAndNoDragging > 0.1f)
                        inertia = 0;
                }
            }
        } else if (count == 0) {
            if (isTouching && !isDragging)
                inertia = 0;
            isTouching = false;
            isDragging = false;
        }
    }
    if (!isDragging) {
        if (IsOutOfBounds()) {
            wasOutOfBounds = true;
            // Pulls the camera down 0.3 units per fixed step until it is inside again. The inertia
            // left over then lets it glide on instead of stopping dead.
            inertia = -3;
            ScrollMap(-3, IsTutorialIslandCompleted());
        } else {
            // Reports once per excursion, after the camera has come back.
            if (wasOutOfBounds) {
                wasOutOfBounds = false;
                OutOfBoundsNotification();
            }
            if (inertia != 0) {
                ScrollMap(inertia, false);
                // From 3 the steps are 0.3, 0.285 and so on, about 6 units in all if no limit cuts
                // them. The cut-off below ends the glide after some 125 steps, as the product
                // alone would take far longer to reach zero.
                inertia *= 0.95f;
                if (std::fabs(inertia) < 0.005f)
                    inertia = 0;
            }
        }
    }
    if (screen)
        screen->IsMapScrolling(isDragging);
}

void MapScroll::OutOfBoundsNotification()
{
    Engine::Debug::Log("Map island out of bounds!!!!");
    // The flag is up only while the triggers are checked, so a later check for another reason does
    // not see it.
    Corvane::Utils::SessionFlags::SetFlag("mapHint", true);
    if (auto service = Corvane::TaskTriggers::TaskTriggersService::SharedInstance())
        service->CheckTriggers();
    Corvane::Utils::SessionFlags::SetFlag("mapHint", false);
}

// Finds the island in view from scratch: the last limit below the camera wins, which relies on the
// limits rising. With -1000, 10 and 30, a height of 25 gives index 1.
void MapScroll::HardCheck()
{
    int previous = currentLimit;
    float h = CameraHeight();
    currentLimit = 0;
    for (std::size_t i = 0; i < limits.size(); ++i)
        if (h > limits[i].first)
            currentLimit = int(i);
    UpdateIslandMusic(previous);
}

// The cheap check for scrolling: it moves at most one island up or down per call, which is enough
// for small steps.
void MapScroll::SoftCheck()
{
    if (limits.empty())
        return;
    int previous = currentLimit;
    float h = CameraHeight();
    if (currentLimit < 0)
        currentLimit = 0;
    if (previous > 0 && h < limits[std::size_t(currentLimit)].first)
        --currentLimit;
    else if (currentLimit < int(limits.size()) - 1 && h > limits[std::size_t(currentLimit + 1)].first)
        ++currentLimit;
    UpdateIslandMusic(previous);
}

void MapScroll::UpdateIslandMusic(int previous)
{
    // Nothing happens while the island stays the same, so music is not restarted on each scroll
    // step.
    if (currentLimit == previous)
        return;
    int number = IslandInView();
    auto* island = GetIsland(number);
    // Over an island that is not activated the previous music goes on.
    if (!island || !island->IsActivated())
        return;
    std::string path = "AudioClips/Music/island" + std::to_string(number);
    auto clip = AssetsManager::Load<Engine::AudioClip>(path);
    if (!clip) {
        Engine::Debug::LogWarning("Missing island music " + path);
        return;
    }
    if (auto* music = Game::Sound::MusicManager::Instance()) {
        bool first = firstMusicSinceSceneLoad;
        music->PlayMusic(clip, true, 1.0f, !first, first ? 2.0f : 4.0f);
        // Cleared only after a clip was handed over, so a missing clip or manager does not use up
        // the first start.
        firstMusicSinceSceneLoad = false;
    }
}

void MapScroll::AutoScrollTo(float worldHeight, float duration)
{
    auto* c = cam.get();
    if (!c)
        return;
    // Set after the camera test, so the flag cannot stay up without a tween to take it down.
    isMovingAutomatically = true;
    float target = ClampHeight(worldHeight, scrollTopLimit);
    glm::vec3 p = c->localPosition();
    Engine::Ref<MapScroll> self(this);
    Engine::Tweener::MoveLocal(c, {p.x, target, p.z}, duration)->OnComplete([self] {
        if (auto* me = self.get()) {
            me->isMovingAutomatically = false;
            // The tween moves the camera without going through ScrollMap, so the island in view
            // has to be found again at the end.
            me->HardCheck();
        }
    });
    HardCheck();
}

void MapScroll::ScrollToStage(int islandNumber, int stageNumber, float duration)
{
    auto* island = GetIsland(islandNumber);
    if (!island)
        return;
    Engine::SceneObject* marker = StageMarker(island, stageNumber);
    if (!marker) {
        // A stage without a marker still brings the player to its island.
        ScrollToIsland(islandNumber, duration);
        return;
    }
    AutoScrollTo(marker->transform().position().y, duration);
}

void MapScroll::ScrollToIsland(int islandNumber, float duration)
{
    if (auto* island = GetIsland(islandNumber))
        AutoScrollTo(island->transform().position().y, duration);
}

void MapScroll::AnimateActivatedStages()
{
    for (auto& [n, ref] : islandsByNumber)
        if (auto* i = ref.get(); i && i->IsActivated())
            i->AnimateActivatedStages();
}

void MapScroll::AnimateCompletedStages()
{
    for (auto& [n, ref] : islandsByNumber)
        if (auto* i = ref.get(); i && i->IsActivated())
            i->AnimateCompletedStages();
}

void MapScroll::SwitchAllIslandSpotsState(bool state)
{
    for (auto& [n, ref] : islandsByNumber)
        if (auto* i = ref.get(); i && i->IsActivated())
            i->SwitchSpotsState(state);
}

void MapScroll::SetSpotsVisibility(bool visible)
{
    for (auto& [n, ref] : islandsByNumber)
        if (auto* i = ref.get(); i && i->IsActivated())
            i->SetSpotsVisibility(visible);
}

void MapScroll::UpdateIslandStagesViews()
{
    for (auto& [n, ref] : islandsByNumber)
        if (auto* i = ref.get(); i && i->IsActivated())
            i->UpdateStagesView();
}

void MapScroll::SaveCameraPosition()
{
    // Tells the next InitMapScroll that a height is available; without a camera that height is 0.
    hasSavedCameraPos = true;
    auto* c = cam.get();
    preGameCameraPosY = c ? c->position().y : 0.0f;
}

// Runs when the server has accepted an island's activation. The island becomes the last one and
// its next stage the marker, after which the limit is raised so that the player can scroll up to
// it.
void MapScroll::OnIslandActivate(std::shared_ptr<PlayerData::Island> island, IslandController* controller)
{
    _playedDefinition.LastIsland = Engine::Ref<IslandController>(controller);
    _playedDefinition.LastStageGo = Engine::Ref<Engine::SceneObject>(StageMarker(controller, LastStageNumber(*island)));
    SetSpotsVisibility(true);
    UpdateTopLimit();
}

} // namespace Game::Map

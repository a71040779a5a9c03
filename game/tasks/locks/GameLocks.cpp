/*
 * Turns lock conditions written in XML into definitions and checks those against the current
 * player and game state. Bind maps XML attributes and elements to DTO fields, GetUnlockDefinition
 * copies a DTO into a definition, and a checker held by LockService decides whether it holds. The
 * GameLockDto constructor adds those checkers, so one has to be built before the conditions are
 * checked. Nested conditions form a tree: NestedUnlockDto converts its children recursively, and
 * NestedUnlockChecker sends them back through LockService. Optional fields carry "not specified"
 * from the XML through to the checkers, which mostly skip the comparison for them.
 */
#include "game/tasks/locks/GameLocks.h"

#include <stdexcept>

#include "engine/core/Format.h"
#include "foundation/xml/XmlMappingAttributes.h"
#include "game/contracts/GameServices.h"
#include "game/tasks/common/SubTaskSupport.h"
#include "player/challenges/GameplayData.h"
#include "player/facades/GameplayFacade.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerPreferences.h"
#include "player/model/Stage.h"
#include "tasks/engine/locks/LockService.h"

namespace Game::Locks::Definitions {

namespace {
// These overloads print an unset optional as empty text, so in a ParamsStr line an unset flag
// differs from one set to False.
std::string Text(const std::optional<bool>& v)
{
    return v ? (*v ? "True" : "False") : "";
}
std::string Text(const std::optional<int>& v)
{
    return v ? std::to_string(*v) : "";
}
std::string Text(const std::optional<std::string>& v)
{
    return v.value_or("");
}
} // namespace

// The three instances are the only operators GetByName hands out, and NestedUnlockChecker compares
// their addresses. A copy with the same name would not be recognised there.
const NestedType NestedType::NOT("NOT");
const NestedType NestedType::AND("AND");
const NestedType NestedType::OR("OR");

const NestedType* NestedType::GetByName(const std::string& name)
{
    for (const NestedType* t : {&NOT, &AND, &OR}) {
        // Exact, case-sensitive match: "AND" is found, while "and" gives null.
        if (t->name_ == name) {
            return t;
        }
    }
    return nullptr;
}

std::string NestedUnlockDefinition::ParamsStr() const
{
    return Engine::Format("NestedType {0}", NestedType ? NestedType->ToString() : std::string());
}

std::string MapStageUnlockDefinition::ParamsStr() const
{
    std::string states;
    if (StageStates) {
        for (std::size_t i = 0; i < StageStates->size(); ++i) {
            // The separator goes before every entry but the first, so two states A and B print as
            // "A,B". An unset list and an empty one both print as nothing.
            states += (i ? "," : "") + (*StageStates)[i];
        }
    }
    return Engine::Format("StageId {0} - StageStates {1} - Unlocked {2}", StageId, states, Text(Unlocked));
}

std::string UserUnlockDefinition::ParamsStr() const
{
    return Engine::Format("UserId {0} - FirstLogin {1}", Text(UserId), Text(FirstLogin));
}

std::string GameStateUnlockDefinition::ParamsStr() const
{
    return Engine::Format("GameStateName {0}", Text(GameStateName));
}

std::string GameplayUnlockDefinition::ParamsStr() const
{
    return Engine::Format("State {0} - BombsUsed {1} - WrongVoxels {2}", Text(State), Text(BombsUsed),
                          Text(WrongVoxels));
}

std::string CapsuleStateUnlockDefinition::ParamsStr() const
{
    return Engine::Format("State {0}", Text(State));
}

std::string CheatUnlockDefinition::ParamsStr() const
{
    return Engine::Format("AutoTutorial {0} - PlayRandoms {1} - PlayStages {2}", Text(AutoTutorial), Text(PlayRandoms),
                          Text(PlayStages));
}

} // namespace Game::Locks::Definitions

namespace Game::Locks::Parsers {

using Corvane::Xml::Attributes::XmlAttributeAttribute;
using Corvane::Xml::Attributes::XmlElementAttribute;
namespace D = Definitions;

UnlockDefinitionPtr MapStageUnlockDto::GetUnlockDefinition() const
{
    auto d = std::make_shared<D::MapStageUnlockDefinition>();
    d->StageId = StageId;
    // An absent attribute leaves StageStates unset, which the checker reads as "any state". A
    // present one always sets the list, and the stage must then match one of its entries.
    if (StageState) {
        d->StageStates = Corvane::Tasks::Library::SplitList(*StageState);
    }
    d->Unlocked = Unlocked;
    return d;
}
void MapStageUnlockDto::Bind(Engine::Reflect::ClassBuilder<MapStageUnlockDto>& b)
{
    // The strings in Annotate are the attribute names used in the XML, and they differ from the
    // field names. Renaming one changes which lock files can be read.
    b.Field("StageId", &MapStageUnlockDto::StageId).Annotate(XmlAttributeAttribute{"id"});
    b.Field("StageState", &MapStageUnlockDto::StageState).Annotate(XmlAttributeAttribute{"state"});
    b.Field("Unlocked", &MapStageUnlockDto::Unlocked).Annotate(XmlAttributeAttribute{"unlocked"});
}

UnlockDefinitionPtr UserUnlockDto::GetUnlockDefinition() const
{
    auto d = std::make_shared<D::UserUnlockDefinition>();
    d->UserId = UserId;
    d->FirstLogin = FirstLogin;
    return d;
}
void UserUnlockDto::Bind(Engine::Reflect::ClassBuilder<UserUnlockDto>& b)
{
    b.Field("UserId", &UserUnlockDto::UserId).Annotate(XmlAttributeAttribute{"id"});
    b.Field("FirstLogin", &UserUnlockDto::FirstLogin).Annotate(XmlAttributeAttribute{"firstLogin"});
}

UnlockDefinitionPtr GameStateUnlockDto::GetUnlockDefinition() const
{
    auto d = std::make_shared<D::GameStateUnlockDefinition>();
    d->GameStateName = GameStateName;
    return d;
}
void GameStateUnlockDto::Bind(Engine::Reflect::ClassBuilder<GameStateUnlockDto>& b)
{
    b.Field("GameStateName", &GameStateUnlockDto::GameStateName).Annotate(XmlAttributeAttribute{"state"});
}

UnlockDefinitionPtr GameplayUnlockDto::GetUnlockDefinition() const
{
    auto d = std::make_shared<D::GameplayUnlockDefinition>();
    d->State = State;
    d->BombsUsed = BombsUsed;
    d->WrongVoxels = WrongVoxels;
    return d;
}
void GameplayUnlockDto::Bind(Engine::Reflect::ClassBuilder<GameplayUnlockDto>& b)
{
    b.Field("State", &GameplayUnlockDto::State).Annotate(XmlAttributeAttribute{"state"});
    b.Field("BombsUsed", &GameplayUnlockDto::BombsUsed).Annotate(XmlAttributeAttribute{"bombs"});
    b.Field("WrongVoxels", &GameplayUnlockDto::WrongVoxels).Annotate(XmlAttributeAttribute{"wrongVoxels"});
}

UnlockDefinitionPtr CapsuleStateUnlockDto::GetUnlockDefinition() const
{
    auto d = std::make_shared<D::CapsuleStateUnlockDefinition>();
    d->State = State;
    return d;
}
void CapsuleStateUnlockDto::Bind(Engine::Reflect::ClassBuilder<CapsuleStateUnlockDto>& b)
{
    b.Field("State", &CapsuleStateUnlockDto::State).Annotate(XmlAttributeAttribute{"state"});
}

UnlockDefinitionPtr DeepLinkUnlockDto::GetUnlockDefinition() const
{
    // This condition has no settings of its own; the checker looks only at the notification
    // service.
    return std::make_shared<D::DeepLinkUnlockDefinition>();
}

UnlockDefinitionPtr ProfileUnlockDto::GetUnlockDefinition() const
{
    auto d = std::make_shared<D::ProfileUnlockDefinition>();
    d->IsSet = IsSet;
    return d;
}
void ProfileUnlockDto::Bind(Engine::Reflect::ClassBuilder<ProfileUnlockDto>& b)
{
    b.Field("IsSet", &ProfileUnlockDto::IsSet).Annotate(XmlAttributeAttribute{"set"});
}

UnlockDefinitionPtr CheatUnlockDto::GetUnlockDefinition() const
{
    auto d = std::make_shared<D::CheatUnlockDefinition>();
    d->AutoTutorial = AutoTutorial;
    d->PlayRandoms = PlayRandoms;
    d->PlayStages = PlayStages;
    return d;
}
void CheatUnlockDto::Bind(Engine::Reflect::ClassBuilder<CheatUnlockDto>& b)
{
    b.Field("AutoTutorial", &CheatUnlockDto::AutoTutorial).Annotate(XmlAttributeAttribute{"autoTutorial"});
    b.Field("PlayRandoms", &CheatUnlockDto::PlayRandoms).Annotate(XmlAttributeAttribute{"playRandoms"});
    b.Field("PlayStages", &CheatUnlockDto::PlayStages).Annotate(XmlAttributeAttribute{"playStages"});
}

// Building a lock DTO is what makes its checkers known to LockService. The constructor runs for
// every GameLockDto, so the same names are added again with fresh checker objects each time; the
// checkers shown here keep no state between calls.
GameLockDto::GameLockDto()
{
    using namespace Checkers;
    auto& service = Corvane::Locks::LockService::Instance();
    service.AddChecker("nested", std::make_shared<NestedUnlockChecker>());
    service.AddChecker("mapStage", std::make_shared<MapStageUnlockChecker>());
    service.AddChecker("user", std::make_shared<UserUnlockChecker>());
    service.AddChecker("gameState", std::make_shared<GameStateUnlockChecker>());
    service.AddChecker("gameplay", std::make_shared<GameplayUnlockChecker>());
    service.AddChecker("capsuleState", std::make_shared<CapsuleStateUnlockChecker>());
    service.AddChecker("deepLink", std::make_shared<DeepLinkUnlockChecker>());
    service.AddChecker("profile", std::make_shared<ProfileUnlockChecker>());
    service.AddChecker("cheat", std::make_shared<CheatUnlockChecker>());
    // Unlike the others, this checker works on a definition type from Corvane::Locks, and
    // GameLockDto has no list for it below.
    service.AddChecker("taskTriggerId", std::make_shared<GameTaskTriggerIdUnlockChecker>());
}

// Joins the base class's conditions and the typed lists into one list, built on the first call and
// cached. The lists must be filled before that call, since entries added later would not show up.
// Callers receive a copy.
std::vector<UnlockDtoPtr> GameLockDto::UnlockDefinitionsDtos() const
{
    if (!unlockDefinitionsDtos) {
        auto all = MultipleUnlockDto::UnlockDefinitionsDtos();
        auto add = [&all](const auto& list) { all.insert(all.end(), list.begin(), list.end()); };
        // The order of these calls fixes the order of the children: base conditions first, then
        // nested ones, then the rest by type and not by their position in the XML. Under AND and
        // OR it also decides which child is checked first.
        add(NestedUnlockConditions);
        add(MapStageUnlockConditions);
        add(UserUnlockConditions);
        add(GameStateUnlockConditions);
        add(GameplayUnlockConditions);
        add(CapsuleStateUnlockConditions);
        add(DeepLinkUnlockConditions);
        add(ProfileUnlockConditions);
        add(CheatUnlockConditions);
        unlockDefinitionsDtos = std::move(all);
    }
    return *unlockDefinitionsDtos;
}

void GameLockDto::Bind(Engine::Reflect::ClassBuilder<GameLockDto>& b)
{
    // Binding the base first keeps the conditions known to MultipleUnlockDto readable inside a
    // game lock as well.
    b.Base<Corvane::Locks::MultipleUnlockDto>();
    b.Field("NestedUnlockConditions", &GameLockDto::NestedUnlockConditions).Annotate(XmlElementAttribute{"nested"});
    b.Field("MapStageUnlockConditions", &GameLockDto::MapStageUnlockConditions)
        .Annotate(XmlElementAttribute{"mapStage"});
    b.Field("UserUnlockConditions", &GameLockDto::UserUnlockConditions).Annotate(XmlElementAttribute{"user"});
    b.Field("GameStateUnlockConditions", &GameLockDto::GameStateUnlockConditions)
        .Annotate(XmlElementAttribute{"gameState"});
    b.Field("GameplayUnlockConditions", &GameLockDto::GameplayUnlockConditions)
        .Annotate(XmlElementAttribute{"gameplay"});
    b.Field("CapsuleStateUnlockConditions", &GameLockDto::CapsuleStateUnlockConditions)
        .Annotate(XmlElementAttribute{"capsuleState"});
    b.Field("DeepLinkUnlockConditions", &GameLockDto::DeepLinkUnlockConditions)
        .Annotate(XmlElementAttribute{"deepLink"});
    b.Field("ProfileUnlockConditions", &GameLockDto::ProfileUnlockConditions).Annotate(XmlElementAttribute{"profile"});
    // A new condition type needs an element here, a list in UnlockDefinitionsDtos, a checker in
    // the constructor and an entry in RegisterTypes. Without the list entry, its parsed elements
    // would never become definitions.
    b.Field("CheatUnlockConditions", &GameLockDto::CheatUnlockConditions).Annotate(XmlElementAttribute{"cheat"});
}

UnlockDefinitionPtr NestedUnlockDto::GetUnlockDefinition() const
{
    // An unknown operator, no child or a NOT with several is reported when the lock is checked.
    auto d = std::make_shared<D::NestedUnlockDefinition>(D::NestedType::GetByName(OperatorId));
    // A child can itself be a NestedUnlockDto, so this call recurses and yields a tree of the same
    // shape as the XML.
    for (const auto& dto : UnlockDefinitionsDtos()) {
        d->unlockConditions.push_back(dto->GetUnlockDefinition());
    }
    return d;
}

void NestedUnlockDto::Bind(Engine::Reflect::ClassBuilder<NestedUnlockDto>& b)
{
    // Inherits the child element lists from GameLockDto, which is why a nested element accepts the
    // same conditions as a lock; only the operator attribute is added.
    b.Base<GameLockDto>();
    b.Field("OperatorId", &NestedUnlockDto::OperatorId).Annotate(XmlAttributeAttribute{"type"});
}

void RegisterTypes(Engine::Reflect::Registry& r)
{
    // One name stands for the whole group: if GameLockDto is registered, the rest are taken to be
    // there too, and a repeated call does nothing.
    if (r.Find("Game.Locks.Parsers.GameLockDto")) {
        return;
    }
    r.Register<MapStageUnlockDto>("Game.Locks.Parsers.MapStageUnlockDto");
    r.Register<UserUnlockDto>("Game.Locks.Parsers.UserUnlockDto");
    r.Register<GameStateUnlockDto>("Game.Locks.Parsers.GameStateUnlockDto");
    r.Register<GameplayUnlockDto>("Game.Locks.Parsers.GameplayUnlockDto");
    r.Register<CapsuleStateUnlockDto>("Game.Locks.Parsers.CapsuleStateUnlockDto");
    r.Register<DeepLinkUnlockDto>("Game.Locks.Parsers.DeepLinkUnlockDto");
    r.Register<ProfileUnlockDto>("Game.Locks.Parsers.ProfileUnlockDto");
    r.Register<CheatUnlockDto>("Game.Locks.Parsers.CheatUnlockDto");
    r.Register<GameLockDto>("Game.Locks.Parsers.GameLockDto");
    r.Register<NestedUnlockDto>("Game.Locks.Parsers.NestedUnlockDto");
}

} // namespace Game::Locks::Parsers

namespace Game::Locks::Checkers {

using Corvane::Tasks::Library::ToLower;

namespace {
const char* GameplayStateName(Logic::Gameplay::GameplayState state)
{
    // Indexed by the enum's numeric value, so the order must follow GameplayState. Reordering or
    // inserting a state there without changing this table would make locks match the wrong name. A
    // value past the end gives an empty string.
    static const char* names[] = {"None", "Starting", "Playing", "Paused", "Finishing", "Restarting", "Won", "Lost"};
    const auto i = static_cast<std::size_t>(state);
    return i < std::size(names) ? names[i] : "";
}
} // namespace
using Facades::PlayerFacade;
using PlayerData::EqualsIgnoreCase;

// Evaluates children through LockService, so each goes to the checker for its own type, including
// this one for deeper nesting. Malformed definitions throw instead of returning false, which would
// look like an ordinary closed lock.
bool NestedUnlockChecker::CheckCondition(const D::NestedUnlockDefinition& definition, IOperationContext* context)
{
    // Tested before the operator, because an AND without children would otherwise pass and open
    // the lock.
    if (definition.unlockConditions.empty()) {
        throw std::invalid_argument("No nested condition found");
    }
    auto& service = Corvane::Locks::LockService::Instance();
    if (definition.NestedType == &D::NestedType::AND) {
        for (const auto& child : definition.unlockConditions) {
            // Stops at the first child that fails, so later children are not checked and an error
            // in them does not surface.
            if (!service.CheckCondition(*child, context)) {
                return false;
            }
        }
        return true;
    }
    if (definition.NestedType == &D::NestedType::OR) {
        for (const auto& child : definition.unlockConditions) {
            if (service.CheckCondition(*child, context)) {
                return true;
            }
        }
        return false;
    }
    if (definition.NestedType == &D::NestedType::NOT) {
        // Negating several conditions would be ambiguous between "none" and "not all", so exactly
        // one child is required. To negate a group, put an AND or OR inside the NOT.
        if (definition.unlockConditions.size() != 1) {
            throw std::invalid_argument("Nested 'Not' condition supports only one nested condition");
        }
        return !service.CheckCondition(*definition.unlockConditions.front(), context);
    }
    // Also reached when GetByName did not know the operator: NestedType is then null and the
    // message ends with an empty name.
    throw std::invalid_argument("Not suppoted nested condition type " +
                                (definition.NestedType ? definition.NestedType->ToString() : std::string()));
}

bool MapStageUnlockChecker::CheckCondition(const D::MapStageUnlockDefinition& definition, IOperationContext*)
{
    const auto& map = PlayerFacade::Instance().GetPlayer().Map();
    auto stage = map ? map->GetStage(definition.StageId) : nullptr;
    // A stage the world lacks: the condition does not hold.
    if (!stage) {
        return false;
    }
    // With a list given, the stage's state name must equal one of the entries, ignoring case. A
    // list that is set but empty matches nothing, so the condition fails.
    if (definition.StageStates) {
        const std::string name(PlayerData::StageStateNames[static_cast<std::size_t>(stage->State)].first);
        bool any = false;
        for (const auto& wanted : *definition.StageStates) {
            any = any || EqualsIgnoreCase(name, wanted);
        }
        if (!any) {
            return false;
        }
    }
    // Compares the wanted value with "not locked". For Unlocked = true and a locked stage this is
    // true != false, so the condition fails; Unlocked = false passes only for a locked stage.
    if (definition.Unlocked && *definition.Unlocked != !stage->IsLocked()) {
        return false;
    }
    return true;
}

bool UserUnlockChecker::CheckCondition(const D::UserUnlockDefinition& definition, IOperationContext*)
{
    auto& player = PlayerFacade::Instance().GetPlayer();
    // Only the fields that were set are compared, and all of those must match. A definition with
    // neither set holds for every player.
    if (definition.UserId && *definition.UserId != player.UserId()) {
        return false;
    }
    if (definition.FirstLogin && *definition.FirstLogin != player.IsFirstLogin()) {
        return false;
    }
    return true;
}

bool GameStateUnlockChecker::CheckCondition(const D::GameStateUnlockDefinition& definition, IOperationContext*)
{
    const auto& logic = Tasks::GameServices::gameLogic;
    // An unset name makes this condition fail, where other checkers would skip the test. The
    // comparison is also case-sensitive, unlike the one for gameplay states.
    return logic && definition.GameStateName && *definition.GameStateName == Tasks::GameStateName(logic->State());
}

bool GameplayUnlockChecker::CheckCondition(const D::GameplayUnlockDefinition& definition, IOperationContext*)
{
    const Logic::Gameplay::GameplayData* data = Facades::GameplayFacade::Instance().GetGameplayData();
    // Without gameplay data the condition fails, even if the definition asks for nothing.
    if (!data) {
        return false;
    }
    // Both counters must be equal, not merely reached: BombsUsed = 2 holds at 2 bombs and stops
    // holding at 3.
    if (definition.BombsUsed && *definition.BombsUsed != data->CurrentBombsUsed) {
        return false;
    }
    if (definition.WrongVoxels && *definition.WrongVoxels != data->CurrentIncorrectVoxels) {
        return false;
    }
    // An empty state attribute is treated like a missing one, leaving just the counters to decide.
    if (!definition.State || definition.State->empty()) {
        return true;
    }
    return ToLower(*definition.State) == ToLower(GameplayStateName(data->State));
}

bool CapsuleStateUnlockChecker::CheckCondition(const D::CapsuleStateUnlockDefinition& definition, IOperationContext*)
{
    using PlayerData::CapsuleSlotStatus;
    const std::string state = definition.State.value_or("");
    std::optional<CapsuleSlotStatus> wanted;
    if (state == "active") {
        wanted = CapsuleSlotStatus::ACTIVE;
    } else if (state == "completed") {
        wanted = CapsuleSlotStatus::COMPLETED;
    } else if (state == "inactive") {
        wanted = CapsuleSlotStatus::INACTIVE;
    }
    // No state, or a word other than the three above, places no demand, so the condition holds
    // even for a player without capsule data. The words are matched in lower case only.
    if (!wanted) {
        return true;
    }
    const auto& capsules = PlayerFacade::Instance().GetPlayer().Capsules();
    if (!capsules) {
        return false;
    }
    for (const auto& [index, slot] : capsules->Capsules()) {
        // One matching slot is enough. Empty slots are skipped, so "inactive" needs a slot that
        // exists and has that status.
        if (slot && slot->Status() == *wanted) {
            return true;
        }
    }
    return false;
}

bool DeepLinkUnlockChecker::CheckCondition(const D::DeepLinkUnlockDefinition&, IOperationContext*)
{
    const auto& n = Tasks::GameServices::notifications;
    // Holds only while a link is pending. OpenDeepLinkSubTask sets the link to empty when it runs,
    // so a lock meant to see it has to be checked before that step.
    return n && n->IsReady() && !n->DeepLink().empty();
}

bool ProfileUnlockChecker::CheckCondition(const D::ProfileUnlockDefinition& definition, IOperationContext*)
{
    return definition.IsSet == PlayerFacade::Instance().HasSetProfile();
}

bool CheatUnlockChecker::CheckCondition(const D::CheatUnlockDefinition& definition, IOperationContext*)
{
    const auto& cheat = Tasks::GameServices::cheatTool;
    // Without a cheat tool the three flags count as false. A lock that asks for AutoTutorial =
    // false therefore holds in a build without the tool, and one that asks for true does not.
    const bool autoTutorial = cheat && cheat->AutoTutorial();
    const bool playRandoms = cheat && cheat->PlayRandoms();
    const bool playStages = cheat && cheat->PlayStages();
    return (!definition.AutoTutorial || *definition.AutoTutorial == autoTutorial) &&
           (!definition.PlayRandoms || *definition.PlayRandoms == playRandoms) &&
           (!definition.PlayStages || *definition.PlayStages == playStages);
}

bool GameTaskTriggerIdUnlockChecker::CheckCondition(const Corvane::Locks::TaskTriggerIdUnlockDefinition& definition,
                                                    IOperationContext*)
{
    const auto& preferences = PlayerFacade::Instance().GetPreferences();
    // The count is stored in the player's preferences under a prefixed key: trigger id "intro"
    // reads "taskTrigger-intro". Missing preferences or a missing key count as 0, so IsEquals = 0
    // holds for a trigger with no stored count.
    const int count = preferences ? preferences->GetInt("taskTrigger-" + definition.TaskTriggerId).value_or(0) : 0;
    return !definition.IsEquals || *definition.IsEquals == count;
}

} // namespace Game::Locks::Checkers

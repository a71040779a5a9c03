/*
 * Takes a lock condition through three layers: a DTO that holds the fields read from the XML, a
 * definition built from it by GetUnlockDefinition, and a checker, typed by that definition class,
 * that decides whether the condition holds in an operation context. GameLockDto gathers the
 * conditions of one lock in a separate list per kind and flattens them into one list.
 * NestedUnlockDto is both a lock and a condition, so conditions can contain further conditions to
 * whatever depth the file uses. Optional fields keep the difference between a value left out and a
 * value given, from the DTO through to the definition.
 */
#pragma once
// The game's lock conditions of the triggers file: XML forms, definitions and checkers.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "tasks/engine/locks/IUnlockDto.h"
#include "tasks/engine/locks/MultipleUnlockDto.h"
#include "tasks/engine/locks/TaskTriggerIdUnlockDefinition.h"
#include "tasks/engine/locks/UnlockChecker.h"

namespace Game::Locks::Definitions {

using Corvane::Locks::IUnlockDefinition;
using Corvane::Locks::UnlockDefinitionPtr;

// The operators of a "nested" condition.
class NestedType
{
public:
    // The three operators are static objects, so a pointer to one stays valid while the program
    // runs. Definitions hold such pointers without owning them.
    static const NestedType NOT;
    static const NestedType AND;
    static const NestedType OR;
    // The operator of that exact name, or null.
    static const NestedType* GetByName(const std::string& name);
    const std::string& ToString() const { return name_; }

private:
    // Private, so code outside the class cannot make an operator with a new name. Copying is still
    // possible, so compare addresses only between pointers to the shared constants, not with a
    // copy.
    explicit NestedType(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

// A condition that combines other conditions with one operator. Its children are definitions of
// whatever kind, further nested ones included.
class NestedUnlockDefinition : public IUnlockDefinition
{
public:
    explicit NestedUnlockDefinition(const NestedType* type) : NestedType(type) {}
    std::string Name() const override { return "nested"; }
    std::string ParamsStr() const override;
    // Not owned. The member has the same name as its class, so the type has to be written with the
    // Definitions qualifier here.
    const Definitions::NestedType* NestedType;
    // The operands of the operator. The constructor leaves the list empty and the builder of the
    // definition fills it. By the rules for reading the element, it ends up with at least one
    // entry, and with exactly one for NOT.
    std::vector<UnlockDefinitionPtr> unlockConditions;
};

class MapStageUnlockDefinition : public IUnlockDefinition
{
public:
    std::string Name() const override { return "mapStage"; }
    std::string ParamsStr() const override;
    std::string StageId;
    // The DTO carries one optional StageState string where this is an optional list. No value and
    // an empty list are different states, so test has_value before looking at the size.
    std::optional<std::vector<std::string>> StageStates;
    // Three states: true, false, or not given. With a plain bool, a condition that does not
    // mention the flag would look the same as one that asks for false.
    std::optional<bool> Unlocked;
};

// Both fields are optional and independent, so a condition may name a user, the first login flag,
// both or neither.
class UserUnlockDefinition : public IUnlockDefinition
{
public:
    std::string Name() const override { return "user"; }
    std::string ParamsStr() const override;
    std::optional<std::string> UserId;
    std::optional<bool> FirstLogin;
};

class GameStateUnlockDefinition : public IUnlockDefinition
{
public:
    std::string Name() const override { return "gameState"; }
    std::string ParamsStr() const override;
    std::optional<std::string> GameStateName;
};

class GameplayUnlockDefinition : public IUnlockDefinition
{
public:
    std::string Name() const override { return "gameplay"; }
    std::string ParamsStr() const override;
    std::optional<std::string> State;
    // Zero is a given value and differs from no value: a count of 0 has has_value() true, while a
    // count left out is nullopt. Test the optional itself, not the number in it.
    std::optional<int> BombsUsed;
    std::optional<int> WrongVoxels;
};

class CapsuleStateUnlockDefinition : public IUnlockDefinition
{
public:
    std::string Name() const override { return "capsuleState"; }
    std::string ParamsStr() const override;
    std::optional<std::string> State;
};

// Has no parameters, so the text of its parameters is empty and the Bind of its DTO registers no
// fields.
class DeepLinkUnlockDefinition : public IUnlockDefinition
{
public:
    std::string Name() const override { return "deepLink"; }
    std::string ParamsStr() const override { return ""; }
};

class ProfileUnlockDefinition : public IUnlockDefinition
{
public:
    std::string Name() const override { return "profile"; }
    std::string ParamsStr() const override { return IsSet ? "is set" : "is not set"; }
    // A plain bool, unlike the optional flags of the other kinds: left at its default, the
    // condition reads "is not set" instead of leaving the question open.
    bool IsSet = false;
};

// Three separate flags, each of which may be true, false or not given.
class CheatUnlockDefinition : public IUnlockDefinition
{
public:
    std::string Name() const override { return "cheat"; }
    std::string ParamsStr() const override;
    std::optional<bool> AutoTutorial;
    std::optional<bool> PlayRandoms;
    std::optional<bool> PlayStages;
};

} // namespace Game::Locks::Definitions

namespace Game::Locks::Parsers {

using Corvane::Locks::IUnlockDto;
using Corvane::Locks::UnlockDefinitionPtr;
using Corvane::Locks::UnlockDtoPtr;

// The XML form of the condition. Bind describes the fields to the reflection registry, and
// GetUnlockDefinition makes the definition from them without changing the DTO.
class MapStageUnlockDto : public IUnlockDto
{
public:
    UnlockDefinitionPtr GetUnlockDefinition() const override;
    static void Bind(Engine::Reflect::ClassBuilder<MapStageUnlockDto>& b);
    std::string StageId;
    // A single string here, turned into the optional list StageStates of the definition. A change
    // to the format of this text belongs in GetUnlockDefinition, where the two shapes meet.
    std::optional<std::string> StageState;
    std::optional<bool> Unlocked;
};

class UserUnlockDto : public IUnlockDto
{
public:
    UnlockDefinitionPtr GetUnlockDefinition() const override;
    static void Bind(Engine::Reflect::ClassBuilder<UserUnlockDto>& b);
    std::optional<std::string> UserId;
    std::optional<bool> FirstLogin;
};

class GameStateUnlockDto : public IUnlockDto
{
public:
    UnlockDefinitionPtr GetUnlockDefinition() const override;
    static void Bind(Engine::Reflect::ClassBuilder<GameStateUnlockDto>& b);
    std::optional<std::string> GameStateName;
};

class GameplayUnlockDto : public IUnlockDto
{
public:
    UnlockDefinitionPtr GetUnlockDefinition() const override;
    static void Bind(Engine::Reflect::ClassBuilder<GameplayUnlockDto>& b);
    std::optional<std::string> State;
    // Optional, as in the definition, so that a count of 0 in the file is not lost as "not given".
    std::optional<int> BombsUsed;
    std::optional<int> WrongVoxels;
};

class CapsuleStateUnlockDto : public IUnlockDto
{
public:
    UnlockDefinitionPtr GetUnlockDefinition() const override;
    static void Bind(Engine::Reflect::ClassBuilder<CapsuleStateUnlockDto>& b);
    std::optional<std::string> State;
};

class DeepLinkUnlockDto : public IUnlockDto
{
public:
    UnlockDefinitionPtr GetUnlockDefinition() const override;
    static void Bind(Engine::Reflect::ClassBuilder<DeepLinkUnlockDto>&) {}
};

class ProfileUnlockDto : public IUnlockDto
{
public:
    UnlockDefinitionPtr GetUnlockDefinition() const override;
    static void Bind(Engine::Reflect::ClassBuilder<ProfileUnlockDto>& b);
    // Has the same default as the definition, so an element without the value asks for a profile
    // that is not set.
    bool IsSet = false;
};

class CheatUnlockDto : public IUnlockDto
{
public:
    UnlockDefinitionPtr GetUnlockDefinition() const override;
    static void Bind(Engine::Reflect::ClassBuilder<CheatUnlockDto>& b);
    std::optional<bool> AutoTutorial;
    std::optional<bool> PlayRandoms;
    std::optional<bool> PlayStages;
};

// Declared ahead because the two classes depend on each other: GameLockDto lists nested
// conditions, and NestedUnlockDto derives from GameLockDto. A shared_ptr may point to a type that
// is still incomplete at this point.
class NestedUnlockDto;

// The lock element of the game's triggers file: the engine's conditions and the game's.
class GameLockDto : public Corvane::Locks::MultipleUnlockDto
{
public:
    // Registers the game's checkers (the first registration of each name stays).
    GameLockDto();
    // The engine's kinds, then nested, mapStage, user, gameState, gameplay, capsuleState, deepLink, profile
    // and cheat, each kind in document order; built once.
    std::vector<UnlockDtoPtr> UnlockDefinitionsDtos() const override;
    static void Bind(Engine::Reflect::ClassBuilder<GameLockDto>& b);

    // One list per kind, so the order between kinds in the document is not kept. A lock with
    // cheat, user, cheat comes out as user, cheat, cheat, after the conditions of the engine. A
    // new kind needs a list here, a Bind entry and a place in UnlockDefinitionsDtos.
    std::vector<std::shared_ptr<NestedUnlockDto>> NestedUnlockConditions;
    std::vector<std::shared_ptr<MapStageUnlockDto>> MapStageUnlockConditions;
    std::vector<std::shared_ptr<UserUnlockDto>> UserUnlockConditions;
    std::vector<std::shared_ptr<GameStateUnlockDto>> GameStateUnlockConditions;
    std::vector<std::shared_ptr<GameplayUnlockDto>> GameplayUnlockConditions;
    std::vector<std::shared_ptr<CapsuleStateUnlockDto>> CapsuleStateUnlockConditions;
    std::vector<std::shared_ptr<DeepLinkUnlockDto>> DeepLinkUnlockConditions;
    std::vector<std::shared_ptr<ProfileUnlockDto>> ProfileUnlockConditions;
    std::vector<std::shared_ptr<CheatUnlockDto>> CheatUnlockConditions;

private:
    // The cached flat list, mutable because the const UnlockDefinitionsDtos fills it on first use.
    // Fill the lists above before that call, since later additions do not reach the cache. The
    // first call writes, so two threads must not make it at the same time.
    mutable std::optional<std::vector<UnlockDtoPtr>> unlockDefinitionsDtos;
};

// <nested type="AND|OR|NOT"> with the conditions of a lock inside.
class NestedUnlockDto : public GameLockDto, public IUnlockDto
{
public:
    // A malformed element is refused here, when the file is read: an operator that is not AND, OR or NOT,
    // no child condition, or NOT with more than one child.
    UnlockDefinitionPtr GetUnlockDefinition() const override;
    static void Bind(Engine::Reflect::ClassBuilder<NestedUnlockDto>& b);
    // Kept as text when the element is read, and judged in GetUnlockDefinition, where an unknown
    // operator can be refused.
    std::string OperatorId;
};

// Registers the lock element and condition types with the registry.
void RegisterTypes(Engine::Reflect::Registry& registry);

} // namespace Game::Locks::Parsers

namespace Game::Locks::Checkers {

using Corvane::Locks::IOperationContext;
using Corvane::Locks::UnlockChecker;
namespace D = Definitions;

// Declaring CheckCondition in a derived class hides the base overloads of that name. The using
// declaration, repeated in the checkers below, keeps them callable through this type. Keep it when
// you add a checker.
class NestedUnlockChecker : public UnlockChecker<D::NestedUnlockDefinition>
{
public:
    using UnlockChecker::CheckCondition;
    bool CheckCondition(const D::NestedUnlockDefinition& definition, IOperationContext* context) override;
};
class MapStageUnlockChecker : public UnlockChecker<D::MapStageUnlockDefinition>
{
public:
    using UnlockChecker::CheckCondition;
    bool CheckCondition(const D::MapStageUnlockDefinition& definition, IOperationContext* context) override;
};
class UserUnlockChecker : public UnlockChecker<D::UserUnlockDefinition>
{
public:
    using UnlockChecker::CheckCondition;
    bool CheckCondition(const D::UserUnlockDefinition& definition, IOperationContext* context) override;
};
class GameStateUnlockChecker : public UnlockChecker<D::GameStateUnlockDefinition>
{
public:
    using UnlockChecker::CheckCondition;
    bool CheckCondition(const D::GameStateUnlockDefinition& definition, IOperationContext* context) override;
};
class GameplayUnlockChecker : public UnlockChecker<D::GameplayUnlockDefinition>
{
public:
    using UnlockChecker::CheckCondition;
    bool CheckCondition(const D::GameplayUnlockDefinition& definition, IOperationContext* context) override;
};
class CapsuleStateUnlockChecker : public UnlockChecker<D::CapsuleStateUnlockDefinition>
{
public:
    using UnlockChecker::CheckCondition;
    bool CheckCondition(const D::CapsuleStateUnlockDefinition& definition, IOperationContext* context) override;
};
class DeepLinkUnlockChecker : public UnlockChecker<D::DeepLinkUnlockDefinition>
{
public:
    using UnlockChecker::CheckCondition;
    bool CheckCondition(const D::DeepLinkUnlockDefinition& definition, IOperationContext* context) override;
};
class ProfileUnlockChecker : public UnlockChecker<D::ProfileUnlockDefinition>
{
public:
    using UnlockChecker::CheckCondition;
    bool CheckCondition(const D::ProfileUnlockDefinition& definition, IOperationContext* context) override;
};
class CheatUnlockChecker : public UnlockChecker<D::CheatUnlockDefinition>
{
public:
    using UnlockChecker::CheckCondition;
    bool CheckCondition(const D::CheatUnlockDefinition& definition, IOperationContext* context) override;
};
// The run counts of the game's trigger service (server-kept player preferences).
class GameTaskTriggerIdUnlockChecker : public UnlockChecker<Corvane::Locks::TaskTriggerIdUnlockDefinition>
{
public:
    using UnlockChecker::CheckCondition;
    // The definition type comes from the engine, so the game supplies just the check for this kind
    // and has no DTO or definition of its own for it here.
    bool CheckCondition(const Corvane::Locks::TaskTriggerIdUnlockDefinition& definition,
                        IOperationContext* context) override;
};

} // namespace Game::Locks::Checkers

/*
 * Holds a lock element in its XML form and hands its conditions on as one flat list. Bind ties the
 * members to attribute and element names, with a separate typed list for each condition kind, and
 * UnlockDefinitionsDtos joins those lists. Constructing an element also touches the shared
 * LockService, so the checkers registered here are in place once the first element exists.
 */
#include "tasks/engine/locks/MultipleUnlockDto.h"

#include "foundation/xml/XmlMappingAttributes.h"
#include "tasks/engine/locks/DeviceUnlockChecker.h"
#include "tasks/engine/locks/LockService.h"
#include "tasks/engine/locks/SessionFlagsUnlockChecker.h"

namespace Corvane::Locks {

using Xml::Attributes::XmlAttributeAttribute;
using Xml::Attributes::XmlElementAttribute;

MultipleUnlockDto::MultipleUnlockDto()
{
    LockService& service = LockService::Instance();
    // Looking first avoids building a checker that AddChecker would drop because the name is
    // taken.
    if (!service.Checkers().count(DeviceUnlockDefinition::ConditionName)) {
        service.AddChecker(DeviceUnlockDefinition::ConditionName, std::make_shared<DeviceUnlockChecker>());
    }
    if (!service.Checkers().count(SessionFlagsUnlockDefinition::ConditionName)) {
        service.AddChecker(SessionFlagsUnlockDefinition::ConditionName, std::make_shared<SessionFlagsUnlockChecker>());
    }
}

// Delegating to the default constructor makes sure the checkers are registered on this path too.
MultipleUnlockDto::MultipleUnlockDto(std::int32_t idRef) : MultipleUnlockDto()
{
    IdRef = idRef;
}

std::vector<UnlockDtoPtr> MultipleUnlockDto::UnlockDefinitionsDtos() const
{
    std::vector<UnlockDtoPtr> out;
    // With 2 device, 1 trigger and 1 flag conditions this takes room for 4 at once, so the inserts
    // below don't reallocate.
    out.reserve(DeviceUnlockConditions.size() + TaskTriggerIDUnlockConditions.size() +
                SessionFlagsUnlockConditions.size());
    out.insert(out.end(), DeviceUnlockConditions.begin(), DeviceUnlockConditions.end());
    out.insert(out.end(), TaskTriggerIDUnlockConditions.begin(), TaskTriggerIDUnlockConditions.end());
    out.insert(out.end(), SessionFlagsUnlockConditions.begin(), SessionFlagsUnlockConditions.end());
    return out;
}

void MultipleUnlockDto::Bind(Engine::Reflect::ClassBuilder<MultipleUnlockDto>& b)
{
    b.Field("Id", &MultipleUnlockDto::Id).Annotate(XmlAttributeAttribute{"id"});
    b.Field("IdRef", &MultipleUnlockDto::IdRef).Annotate(XmlAttributeAttribute{"id-ref"});
    b.Field("DeviceUnlockConditions", &MultipleUnlockDto::DeviceUnlockConditions)
        .Annotate(XmlElementAttribute{"device"});
    b.Field("TaskTriggerIDUnlockConditions", &MultipleUnlockDto::TaskTriggerIDUnlockConditions)
        .Annotate(XmlElementAttribute{"taskTriggerId"});
    b.Field("SessionFlagsUnlockConditions", &MultipleUnlockDto::SessionFlagsUnlockConditions)
        .Annotate(XmlElementAttribute{"sessionFlags"});
}

} // namespace Corvane::Locks

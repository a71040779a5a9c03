/*
 * Declares the XML counterpart of DeviceUnlockDefinition, with the same five optional minimums,
 * and registers them for reflection through Bind.
 */
#pragma once
#include <cstdint>
#include <optional>

#include "engine/reflect/Registry.h"
#include "tasks/engine/locks/IUnlockDto.h"

namespace Corvane::Locks {

// <device systemMemory=".." graphicsMemory=".." maxTextureSize=".." processorCount=".." processorFrequency=".."/>
class DeviceUnlockDto : public IUnlockDto
{
public:
    UnlockDefinitionPtr GetUnlockDefinition() const override;
    static void Bind(Engine::Reflect::ClassBuilder<DeviceUnlockDto>& b);

    // Optional, so that unset stays distinct from 0: an unset minimum is not tested.
    std::optional<std::int32_t> SystemMemory;
    std::optional<std::int32_t> GraphicsMemory;
    std::optional<std::int32_t> MaxTextureSize;
    std::optional<std::int32_t> ProcessorCount;
    std::optional<std::int32_t> ProcessorFrequency;
};

} // namespace Corvane::Locks

#pragma once
// What the fuzz targets share: the input as text, and a process set up once like the game's.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Registers the engine's and the libraries' types, puts the persistent data in a fresh temporary
// folder and keeps the log quiet. Safe to call again.
void SetUpProcess();

} // namespace Fuzz

/*
 * Owns the flag table, built on first use and shared by callers.
 */
#include "foundation/core/SessionFlags.h"

namespace Corvane::Utils {

std::unordered_map<std::string, bool>& SessionFlags::Flags()
{
    static std::unordered_map<std::string, bool> flags;
    return flags;
}

} // namespace Corvane::Utils

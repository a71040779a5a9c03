#pragma once
// Named booleans that live for one run ("levelUp", "mapHint"); never stored.
#include <string>
#include <unordered_map>

namespace Corvane::Utils {

class SessionFlags
{
public:
    static std::unordered_map<std::string, bool>& Flags();

    static void SetFlag(const std::string& key, bool value) { Flags()[key] = value; }
    // False for a key never set.
    static bool GetFlag(const std::string& key)
    {
        auto it = Flags().find(key);
        return it != Flags().end() && it->second;
    }
    static void RemoveFlag(const std::string& key) { Flags().erase(key); }
};

} // namespace Corvane::Utils

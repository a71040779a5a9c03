#pragma once
// The device's key-value preferences: one file in the persistent data folder.
#include <string>

namespace Engine {

class PlayerPrefs
{
public:
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the file (temporary file, then rename; readable by its user only), unless it already holds what is
    // in memory: read from it or saved, and not changed since.
    static void Save();
    // Forgets what is in memory and reads the file again (as a new process would).
    static void Reload();
};

} // namespace Engine

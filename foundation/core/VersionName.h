#pragma once
// The build's version text, from the text resource "VersionName".
#include <string>

namespace Corvane {

class VersionName
{
public:
    static constexpr const char* name = "VersionName";
    static constexpr const char* ext = ".txt";
    static constexpr const char* path = "Assets/Resources/";

    // Reads the resource; "no version" when the build has none.
    VersionName();
    const std::string& Get() const { return versionName; }

    // Editor tool: writes vname as the whole of path + name + ext.
    static void Save(const std::string& vname);

    std::string versionName;
};

} // namespace Corvane

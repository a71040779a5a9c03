/*
 * Reads the version text once, at construction; Save writes the file on disk and leaves existing
 * instances holding the text they already read.
 */
#include "foundation/core/VersionName.h"

#include <filesystem>

#include "engine/assets/Resources.h"
#include "foundation/core/IOUtils.h"

namespace Corvane {

VersionName::VersionName() : versionName(Engine::Resources::LoadText(name).value_or("no version")) {}

void VersionName::Save(const std::string& vname)
{
    std::filesystem::path file = std::filesystem::path(path).make_preferred() / (std::string(name) + ext);
    Game::Utils::IO::IOUtils::WriteFileText(vname, file.string());
}

} // namespace Corvane

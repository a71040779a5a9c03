/*
 * Fetches settings texts whole into strings, reporting a missing asset as an empty optional but a
 * file that cannot be opened as an exception.
 */
#include "tasks/engine/language/TaskTextLoader.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "foundation/core/AssetsManager.h"

namespace Corvane::Tasks::Settings::Parsers {

std::optional<std::string> TaskTextLoader::Load(const std::string& path)
{
    auto asset = Corvane::Utils::Assets::AssetsManager::Load<Engine::TextAsset>(path + ".txt");
    if (!asset) {
        return std::nullopt;
    }
    return asset->text();
}

std::string TaskTextLoader::LoadFile(const std::string& path)
{
    // Binary mode keeps line ends as stored; text mode would turn CRLF into LF on Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("File " + path + " not found");
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace Corvane::Tasks::Settings::Parsers

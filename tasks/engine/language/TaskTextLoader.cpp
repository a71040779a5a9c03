#include "tasks/engine/language/TaskTextLoader.h"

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

} // namespace Corvane::Tasks::Settings::Parsers

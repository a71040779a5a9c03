/*
 * Does its work on the first call only, behind a static flag, so each fuzz input can ask for it.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/render/WorldTypes.h"
#include "foundation/xml/XmlAttribute.h"

namespace Fuzz {

void SetUpProcess()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work, so a call after a failure part way does not register again.
    done = true;
    auto& registry = Engine::Reflect::Registry::Instance();
    Engine::RegisterTypes(registry);
    Engine::RegisterWorldTypes(registry);
    Corvane::Xml::RegisterTypes(registry);
    std::string folder = (std::filesystem::temp_directory_path() / "game-fuzz-XXXXXX").string();
    // Replaces the X characters inside the string itself, so folder then holds the real path.
    if (::mkdtemp(folder.data()))
        Engine::Application::SetPersistentDataPath(folder);
    // Errors of bad input are expected by the thousand; only crashes matter here.
    Engine::Debug::logger().logEnabled = false;
}

} // namespace Fuzz

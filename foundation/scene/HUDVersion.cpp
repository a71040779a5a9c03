/*
 * Builds the label text once in Awake and hands it to the installed drawer on each GUI pass.
 */
#include "foundation/scene/HUDVersion.h"

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "foundation/core/VersionName.h"

namespace Game::Utils {

namespace {
HUDVersion::LabelDrawer& Drawer()
{
    // Never deleted, so the drawer outlives static destruction.
    static HUDVersion::LabelDrawer* d = new HUDVersion::LabelDrawer();
    return *d;
}
} // namespace

void HUDVersion::SetLabelDrawer(LabelDrawer drawer)
{
    Drawer() = std::move(drawer);
}

void HUDVersion::Awake()
{
    vName = Engine::Format("v {0}", Corvane::VersionName().Get());
    // Outside debug builds the component disables itself, which makes OnGUI return early.
    if (!Engine::Application::isDebugBuild())
        SetEnabled(false);
}

void HUDVersion::OnGUI()
{
    if (!isActiveAndEnabled() || !Drawer())
        return;
    Drawer()(vName, Engine::Color::green());
}

} // namespace Game::Utils

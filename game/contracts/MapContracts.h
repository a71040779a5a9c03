#pragma once
// What the island map and the screens share: the main screen as the map talks to it, the placing of
// inventory models on spots as the inventory and the previews drive it, and the map's interface sounds.
#include <string>

namespace Game::Map {

// The "MainScreen", as far as the map talks to it.
class IMapMainScreen
{
public:
    virtual ~IMapMainScreen() = default;
    virtual bool IsMapActive() const = 0;
    virtual bool IsCurrentModeEditing() const = 0;
    virtual void IsMapScrolling(bool scrolling) = 0;
    // Editing mode on or off (the main screen's EDITING and IDLE modes).
    virtual void SetEditingMode(bool /*editing*/) {}
    // As the dock's inventory button does.
    virtual void OpenInventoryPanel() {}
};

// Putting inventory models on the map's spots. The map installs its placing when its types are
// registered; until then the calls do nothing.
class IModelPlacing
{
public:
    enum class ModelSelection
    {
        NONE = 0,
        REPLACE = 1,
        LOCATE = 2,
    };

    virtual ~IModelPlacing() = default;
    virtual void OnInventoryItemSelected(const std::string& item) = 0;
    virtual void OnReplaceItem() = 0;
    virtual void OnEditionCanceled() = 0;
    // The spot preview closed without Replace: the spot is no longer chosen.
    virtual void OnSpotPreviewClosed() = 0;

    ModelSelection modelSelection = ModelSelection::NONE;

    static IModelPlacing& Current();
    static void Install(IModelPlacing* placing);
};

// Plays "AudioClips/Fx/" + name at volume 1 as an interface sound; a missing clip is skipped.
void PlayMapSound(const std::string& name);

} // namespace Game::Map

// The challenge's colour palette is drawn by a camera of its own over the gameplay camera: its objects
// stand on a layer that only the palette camera draws, and the gameplay camera leaves that layer out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/HeadlessTest.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class PaletteLayerTest : public Engine::Testing::HeadlessTest
{
protected:
    json Load(const std::string& file)
    {
        std::ifstream in(fs::path(SourceDir()) / "assets" / file);
        json document = json::parse(in, nullptr, false);
        EXPECT_FALSE(document.is_discarded()) << file;
        return document;
    }
};

// Instantiated children keep their own layer, so every object of the palette names it.
void Layers(const json& object, const std::string& path, std::vector<std::pair<std::string, int>>& out)
{
    const std::string here = path + "/" + object.value("name", std::string("?"));
    out.emplace_back(here, object.value("layer", 0));
    for (const auto& child : object.value("children", json::array()))
        Layers(child, here, out);
}

// The members of the first camera in the object or below it (null without a camera).
json CameraOf(const json& object)
{
    for (const auto& component : object.value("components", json::array()))
        if (component.value("type", std::string()) == "Engine.Camera")
            return component.value("members", json::object());
    for (const auto& child : object.value("children", json::array()))
        if (json found = CameraOf(child); !found.is_null())
            return found;
    return nullptr;
}

TEST_F(PaletteLayerTest, OnlyThePaletteCameraDrawsThePaletteAboveTheGameplay)
{
    const json menu = Load("Templates/Screens/Gameplay/TilesSelectionUI.json");
    const json item = Load("Templates/Screens/Gameplay/ListItem.json");
    const json scene = Load("Scenes/Gameplay.json");
    ASSERT_TRUE(menu.contains("root"));
    ASSERT_TRUE(item.contains("root"));

    const int layer = menu["root"].value("layer", 0);
    ASSERT_GT(layer, 7) << "the palette needs a user layer of its own";
    std::vector<std::pair<std::string, int>> layers;
    Layers(menu["root"], "TilesSelectionUI", layers);
    Layers(item["root"], "ListItem", layers);
    for (const auto& [path, l] : layers)
        EXPECT_EQ(l, layer) << path;

    const json members = CameraOf(menu["root"]);
    ASSERT_TRUE(members.is_object());
    EXPECT_EQ(members.value("cullingMask", -1), 1 << layer);
    EXPECT_EQ(members.value("clearFlags", std::string()), "Depth");

    json gameplayMembers;
    for (const auto& object : scene.value("objects", json::array()))
        if (gameplayMembers.is_null())
            gameplayMembers = CameraOf(object);
    ASSERT_TRUE(gameplayMembers.is_object());
    EXPECT_EQ(gameplayMembers.value("cullingMask", -1) & (1 << layer), 0);
    EXPECT_GT(members.value("depth", 0.0), gameplayMembers.value("depth", 0.0));
}

} // namespace

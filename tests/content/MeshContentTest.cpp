// Every mesh renderer in the packaged templates and scenes has a mesh to draw: a renderer without a
// mesh filter draws nothing in the running game, though every headless test passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/HeadlessTest.h"

namespace {

namespace fs = std::filesystem;

// Walks the object trees stored in the packaged JSON and collects the path of each object that has
// a mesh renderer but no mesh filter. The test feeds it the root of each template and the
// top-level objects of each scene, and one shared list gathers the finds over all files. The JSON
// is read directly and nothing is instantiated, so component types are compared as the strings
// written in the files.
void MeshlessRenderers(const nlohmann::json& object, const std::string& path, std::vector<std::string>& found)
{
    if (!object.is_object())
        return;
    // The path grows with the depth, as in "Scenes/Gameplay.json/Room/Lamp"; an unnamed object
    // appears as "?".
    const std::string here = path + "/" + object.value("name", std::string("?"));
    bool renderer = false, filter = false;
    for (const auto& component : object.value("components", nlohmann::json::array())) {
        const std::string type = component.value("type", std::string());
        renderer = renderer || type == "Engine.MeshRenderer";
        filter = filter || type == "Engine.MeshFilter";
    }
    // Decided after the whole component list is read, so the order of the two components doesn't
    // matter. A filter on a parent or child doesn't count.
    if (renderer && !filter)
        found.push_back(here);
    for (const auto& child : object.value("children", nlohmann::json::array()))
        MeshlessRenderers(child, here, found);
}

class MeshContentTest : public Engine::Testing::HeadlessTest
{};

TEST_F(MeshContentTest, EveryMeshRendererHasAMeshFilter)
{
    const fs::path assets = fs::path(SourceDir()) / "assets";
    std::vector<std::string> found;
    int files = 0;
    for (const char* folder : {"Templates", "Scenes", "UI"})
        for (const auto& entry : fs::recursive_directory_iterator(assets / folder)) {
            if (entry.path().extension() != ".json")
                continue;
            std::ifstream in(entry.path());
            // With exceptions turned off a broken file gives a discarded value, so the assertion
            // can name the file before its contents are used.
            const auto document = nlohmann::json::parse(in, nullptr, false);
            ASSERT_FALSE(document.is_discarded()) << entry.path();
            ++files;
            const std::string file = fs::relative(entry.path(), assets).string();
            if (document.contains("root"))
                MeshlessRenderers(document["root"], file, found);
            for (const auto& object : document.value("objects", nlohmann::json::array()))
                MeshlessRenderers(object, file, found);
        }
    // Without this, folders holding no JSON would let the test pass with nothing checked.
    EXPECT_GT(files, 0);
    std::string list;
    for (const auto& f : found)
        list += f + "\n";
    EXPECT_TRUE(found.empty()) << "mesh renderers without a mesh:\n" << list;
}

} // namespace

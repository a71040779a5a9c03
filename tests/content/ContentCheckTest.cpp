/*
 * Runs the content check over the real assets, which must build without a problem, and over a copy
 * with four broken files, which must all be reported. The second test shows that the silence of
 * the first means something. Both go through the same check, which reads from the current resource
 * root, so the second test points that root at its copy before it runs the check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/data/ContentCheck.h"
#include "tests/support/HeadlessTest.h"

namespace {

namespace fs = std::filesystem;
using Engine::Data::ContentCheck;

class ContentCheckTest : public Engine::Testing::HeadlessTest
{
protected:
    static std::string Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const fs::path& p, const std::string& text)
    {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    static std::string Replaced(std::string text, const std::string& from, const std::string& to)
    {
        auto at = text.find(from);
        // A text that is not found is a failure of its own: otherwise the copy would stay intact
        // and the test would miss a problem that was never planted. Only the first occurrence is
        // replaced.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    }
};

TEST_F(ContentCheckTest, EveryTemplateAndSceneUnderAssetsBuilds)
{
    ContentCheck::Report report = ContentCheck::Run();
    // Guards against a run that finds no problems because it found no files.
    EXPECT_GE(report.templates, 3);
    EXPECT_TRUE(report.problems.empty()) << report.Text();
}

TEST_F(ContentCheckTest, PlantedBrokenCopiesAreListed)
{
    fs::path assets = fs::path(SourceDir()) / "assets";
    fs::path copy = fs::path(dataPath()) / "assets";
    // The breaking is done in the test's data folder, so the source tree stays as it is.
    fs::copy(assets, copy, fs::copy_options::recursive);
    std::string popup = Read(assets / "UI/Popups/MessagePopup.json");
    // A member that is not there, a reference that names nothing, an asset that is missing, a nested
    // template that is missing.
    Write(copy / "UI/Popups/BrokenMember.json", Replaced(popup, "\"messageText\"", "\"messageTxt\""));
    Write(copy / "UI/Popups/BrokenPath.json", Replaced(popup, "\"Box/Message\"", "\"Box/Mesage\""));
    Write(copy / "UI/Popups/BrokenAsset.json", Replaced(popup, "\"UI/Frames/Panel\"", "\"UI/Frames/none\""));
    Write(copy / "Scenes/Broken.json", R"({"kind": "scene", "objects": [{"template": "UI/Popups/Gone"}]})");
    Engine::Resources::SetRoot(copy.string());

    ContentCheck::Report report = ContentCheck::Run();
    // Exactly four: the files copied unchanged must add none. The entries below are expected in
    // path order, with Scenes before UI and BrokenAsset before BrokenMember before BrokenPath.
    ASSERT_EQ(report.problems.size(), 4u) << report.Text();
    EXPECT_EQ(report.problems[0].file, "Scenes/Broken.json");
    EXPECT_EQ(report.problems[0].error, "Scenes/Broken.json:1: no template file at \"UI/Popups/Gone\"");
    EXPECT_EQ(report.problems[1].file, "UI/Popups/BrokenAsset.json");
    EXPECT_NE(report.problems[1].error.find("component Engine.UI.Image, member \"sprite\": no Engine.Sprite at "
                                            "\"UI/Frames/none\""),
              std::string::npos)
        << report.problems[1].error;
    EXPECT_EQ(report.problems[2].file, "UI/Popups/BrokenMember.json");
    EXPECT_NE(report.problems[2].error.find("object \"MessagePopup\", component Game.UI.MessagePopup, member "
                                            "\"messageTxt\": unknown member"),
              std::string::npos)
        << report.problems[2].error;
    EXPECT_EQ(report.problems[3].file, "UI/Popups/BrokenPath.json");
    EXPECT_NE(report.problems[3].error.find("the reference's path \"Box/Mesage\" names no object in the file"),
              std::string::npos)
        << report.problems[3].error;
}

} // namespace

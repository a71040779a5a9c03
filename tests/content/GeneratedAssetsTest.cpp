/*
 * Loads the packaged pictures, the shop atlas and the sounds through Resources and checks that
 * they come back usable. The picture and sound tests list what is on disk with Files and hand
 * those paths to Load, so a newly added file is covered without touching the test. Names written
 * out by hand are loaded too, because a scan cannot notice that a file has gone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"
#include "tests/support/HeadlessTest.h"

namespace {

namespace fs = std::filesystem;

class GeneratedAssetsTest : public Engine::Testing::HeadlessTest
{
protected:
    // Resource paths of the files with the extension below a folder of assets/.
    std::vector<std::string> Files(const std::string& folder, const std::string& extension)
    {
        std::vector<std::string> out;
        // Paths are made relative to this folder, not to the one searched:
        // assets/UI/Icons/Coins.png becomes "UI/Icons/Coins", the form Load is given.
        fs::path root = fs::path(SourceDir()) / "assets";
        // Throws if the folder does not exist, which fails the test. The order of the results is
        // unspecified.
        for (auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.path().extension() == extension)
                out.push_back(Engine::Resources::StripExtension(fs::relative(entry.path(), root).generic_string()));
        return out;
    }
};

TEST_F(GeneratedAssetsTest, EveryPictureLoadsAsATexture)
{
    auto pictures = Files("", ".png");
    // A lower bound, so adding pictures is free while an empty scan cannot pass with nothing
    // checked.
    EXPECT_GE(pictures.size(), 40u);
    for (const std::string& path : pictures) {
        auto texture = Engine::Resources::Load<Engine::Texture2D>(path);
        ASSERT_NE(texture, nullptr) << path;
        EXPECT_GT(texture->width(), 0) << path;
    }
    // The pictures other code loads by name.
    for (const char* path : {"Textures/Chest/ChestEmpty", "Textures/Chest/ChestGold", "Textures/Avatar/AvatarMaleA",
                             "Textures/Avatar/AvatarFemaleF", "Textures/Platforms/island1Platform",
                             "Textures/Platforms/randomPlatform", "UI/Icons/Coins", "UI/Frames/Panel"})
        EXPECT_NE(Engine::Resources::Load<Engine::Sprite>(path), nullptr) << path;
}

TEST_F(GeneratedAssetsTest, TheShopAtlasHasEveryPackPicture)
{
    auto atlas = Engine::Resources::Load<Engine::SpriteAtlas>("Atlases/Shop");
    ASSERT_NE(atlas, nullptr) << Engine::Testing::Dump(log());
    for (const char* name : {"ShopCoin01", "ShopCoin02", "ShopCoin03", "ShopGem01", "ShopGem02", "ShopGem03",
                             "ShopGem04", "ShopGem05", "ShopGem06"})
        EXPECT_NE(atlas->GetSprite(name), nullptr) << name;
}

TEST_F(GeneratedAssetsTest, EverySoundLoadsWithItsLength)
{
    auto sounds = Files("AudioClips", ".wav");
    EXPECT_GE(sounds.size(), 30u);
    for (const std::string& path : sounds) {
        auto clip = Engine::Resources::Load<Engine::AudioClip>(path);
        // Fatal, since the next lines dereference the clip.
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_GT(clip->length(), 0.02f) << path;
        EXPECT_EQ(clip->channels(), 1) << path;
    }
    for (const char* music : {"island1", "island4", "random", "random_fast"}) {
        auto clip = Engine::Resources::Load<Engine::AudioClip>(std::string("AudioClips/Music/") + music);
        ASSERT_NE(clip, nullptr) << music;
        EXPECT_GT(clip->length(), 5.0f) << music;
    }
}

} // namespace

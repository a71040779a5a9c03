/*
 * Loads animators, materials, particle set-ups, fonts and pictures from data files and checks what
 * the built objects hold. The fixture writes files that refer to one another, and the first test
 * follows those references from a door template down to the particles, then writes the door back
 * to text and loads it again. The other tests add files under the data path, point Resources at
 * that folder and load through it. Broken input is covered in two ways: an unreadable picture
 * still gives a usable texture, while a faulty animator or material gives none and logs the
 * reason.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/ContentWriter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "tests/engine/data/ContentFixture.h"

namespace Engine::Testing {
namespace {

class ContentAssetFormsTest : public ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        // Registered in memory under the path that the Red material names for its main texture, so
        // no picture file is needed for it.
        RenderAssets::AddTexture("Textures/Stripes", std::make_shared<Texture2D>(4, 4));
        SetResourceText("Animators/Door.json", R"({"kind": "animator", "version": 1, "defaultState": "Closed",
            "states": [{"name": "Closed", "loop": true}, {"name": "Open", "length": 0.5}],
            "parameters": [{"name": "open", "type": "Trigger"}],
            "transitions": [{"from": "Closed", "to": "Open", "conditions": [{"parameter": "open"}]}]})");
        SetResourceText("Materials/Red.json", R"({"kind": "material", "version": 1, "shader": "Unlit/Color",
            "colors": {"_Color": "#ff000080"}, "textures": {"_MainTex": {"asset": "Textures/Stripes"}}})");
        // With an emission rate of 0, the burst of 30 at time 0 is the only source of particles,
        // which makes the count exact.
        SetResourceText("Particles/Sparks.json", R"({"kind": "template", "root": {"name": "Sparks",
            "components": [{"type": "Engine.ParticleSystem", "members": {"duration": 2, "loop": false,
              "startLifetime": 1.5, "emissionRate": 0, "bursts": [{"members": {"time": 0, "count": 30}}]}}]}})");
        // Brings the other files together: the animator and material are named as assets, and the
        // sparks come in as a nested template placed as a child.
        SetResourceText("Templates/Door.json", R"({"kind": "template", "root": {"name": "Door",
            "components": [{"type": "Engine.Animator", "members": {"runtimeAnimatorController": {"asset": "Animators/Door"}}},
                           {"type": "Engine.MeshRenderer", "members": {"sharedMaterials": [{"asset": "Materials/Red"}]}}],
            "children": [{"template": "Particles/Sparks", "name": "Sparks"}]}})");
    }
};

TEST_F(ContentAssetFormsTest, AnimatorsMaterialsAndParticleSetUpsComeFromDataFiles)
{
    SceneObject* door = Instantiate(Resources::LoadTemplate("Templates/Door"));
    // Stops the test here with the log as its message, as everything below dereferences door.
    ASSERT_NE(door, nullptr) << Dump(log());
    auto* animator = door->GetComponent<Animator>();
    ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
    EXPECT_EQ(animator->runtimeAnimatorController()->defaultState, "Closed");
    auto* renderer = door->GetComponent<MeshRenderer>();
    ASSERT_EQ(renderer->sharedMaterials().size(), 1u);
    // The last two hex digits of #ff000080 are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(renderer->sharedMaterial()->color().a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(renderer->sharedMaterial()->mainTexture(), Resources::Load<Texture2D>("Textures/Stripes"));
    auto* sparks = door->FindChild("Sparks")->GetComponent<ParticleSystem>();
    ASSERT_NE(sparks, nullptr);
    EXPECT_FLOAT_EQ(sparks->duration(), 2.0f);
    EXPECT_FALSE(sparks->loop());
    Step(2);
    // All 30 particles of the burst must still be alive, so the steps taken may not use up the
    // start lifetime of 1.5.
    EXPECT_EQ(sparks->particleCount(), 30);

    // Written back, the assets are named by their paths again.
    std::string saved = Data::ContentWriter::WriteTemplate(*door, "Templates/Door.json");
    EXPECT_NE(saved.find(R"("runtimeAnimatorController": {"asset": "Animators/Door"})"), std::string::npos) << saved;
    // Loaded from the saved text under another name, so the result comes from what was written and
    // not from the first Door file.
    SceneObject* again = Instantiate(Data::ContentLoader::TemplateFromText(saved, "Templates/DoorSaved"));
    ASSERT_NE(again, nullptr) << Dump(log()) << saved;
    // Compares the pointers: the written path has to lead back to the same shared material, not to
    // an equal copy.
    EXPECT_EQ(again->GetComponent<MeshRenderer>()->sharedMaterial(), renderer->sharedMaterial());
    EXPECT_EQ(again->FindChild("Sparks")->GetComponent<ParticleSystem>()->bursts().at(0).count, 30);
}

TEST_F(ContentAssetFormsTest, LabelsTakeFontsByPath)
{
    std::filesystem::create_directories(std::filesystem::path(dataPath()) / "Fonts");
    // copy_file throws if the target already exists, so this relies on a data folder without a
    // Title.ttf.
    std::filesystem::copy_file(GlyphAtlas::DefaultFontPath, std::filesystem::path(dataPath()) / "Fonts" / "Title.ttf");
    // Set once the font is in place, so that "Fonts/Title" is looked up below the data path.
    Resources::SetRoot(dataPath());
    SetResourceText("UI/Caption.json", R"({"kind": "template", "root": {"name": "Caption",
        "components": [{"type": "Engine.UI.Text", "members": {"font": {"asset": "Fonts/Title"}, "text": "Hi"}}]}})");
    SceneObject* caption = Instantiate(Resources::LoadTemplate("UI/Caption"));
    ASSERT_NE(caption, nullptr) << Dump(log());
    const auto& font = caption->GetComponent<UI::Text>()->font();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font, Resources::Load<UI::Font>("Fonts/Title"));
    // The label must be written with the font's path, so that the saved text can find the same
    // font again.
    EXPECT_EQ(Data::ContentWriter::WriteTemplate(*caption).find(R"("font": {"asset": "Fonts/Title"})") !=
                  std::string::npos,
              true);
}

TEST_F(ContentAssetFormsTest, APictureWhoseHeaderCannotBeReadIsDrawnAsMissingAndTheTemplateStillLoads)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(dataPath()) / "Textures";
    fs::create_directories(folder);
    auto png = Texture2D(6, 4).EncodeToPNG();
    auto garbled = png;
    // A PNG starts with 8 signature bytes and a 4-byte chunk length. Bytes 12 to 15 name the
    // header chunk and 16 to 28 hold its 13 bytes of data, so this loop spoils the name and the
    // data but leaves the signature and the length intact.
    for (std::size_t i = 12; i < 29; ++i)
        garbled[i] ^= 0x33; // the header chunk is no header any more
    auto huge = png;
    // Width is stored at byte 16 and height at byte 20, each as four bytes with the highest first.
    // 00 00 3E 80 is 0x3E80, which is 16000.
    for (std::size_t at : {16u, 20u}) { // 16000x16000 pixels declared in a file of a few dozen bytes
        huge[at] = 0;
        huge[at + 1] = 0;
        huge[at + 2] = 0x3E;
        huge[at + 3] = 0x80;
    }
    for (const auto& [name, bytes] : {std::pair{"Garbled", garbled}, std::pair{"Huge", huge}}) {
        // Binary mode keeps the bytes from being altered as line ends on some platforms. The
        // stream closes at the end of each round, so both files are complete before Resources
        // reads them.
        std::ofstream out(folder / (std::string(name) + ".png"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Resources::SetRoot(dataPath());
    SetResourceText("Templates/Frame.json", R"({"kind": "template", "root": {"name": "Frame",
        "components": [{"type": "Engine.UI.Image", "members": {"sprite": {"asset": "Textures/Garbled"}}}],
        "children": [{"name": "Back", "components": [{"type": "Engine.UI.Image",
                      "members": {"sprite": {"asset": "Textures/Huge"}}}]}]}})");
    // Loading and building the template three times gives a repeated error the chance to show up
    // in the count below.
    for (int i = 0; i < 3; ++i) {
        SceneObject* frame = Instantiate(Resources::LoadTemplate("Templates/Frame"));
        ASSERT_NE(frame, nullptr) << Dump(log());
    }
    // A failed picture still yields a texture object, marked by decodeFailed and white at the
    // pixel checked, so whatever draws it needs no null check.
    auto garbledTexture = Resources::Load<Texture2D>("Textures/Garbled");
    ASSERT_NE(garbledTexture, nullptr);
    EXPECT_TRUE(garbledTexture->decodeFailed());
    EXPECT_EQ(garbledTexture->GetPixel32(0, 0), (Color32{255, 255, 255, 255}));
    // One error a picture, however often it is asked for.
    EXPECT_EQ(log().Count(LogType::Error), 2) << Dump(log());
    EXPECT_TRUE(log().Contains(LogType::Error, "Garbled.png is not a readable PNG"));
    EXPECT_TRUE(log().Contains(LogType::Error, "declares 16000x16000 pixels"));
}

TEST_F(ContentAssetFormsTest, FaultyAnimatorsAndMaterialsNameTheirLine)
{
    // The error is a part of the logged message, not the whole of it, so the rows can leave out
    // the path and position where these don't matter.
    struct Case
    {
        const char* path;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"Animators/Bad", "{\"states\": [\n{\"name\": \"A\",\n \"length\": }]}",
         "animator controller Animators/Bad.json:3: malformed JSON: syntax error while parsing value"},
        {"Animators/Bad", "{\"kind\": \"material\", \"states\": []}", "the file must say \"kind\": \"animator\""},
        {"Animators/Bad", "{\"states\": [\n{\"name\": \"A\", \"length\": -1}]}",
         "state A (line 2): \"length\" must not be negative"},
        {"Materials/Bad", "{\"colors\": {\"_Color\": \"#12\"}}",
         "colour \"_Color\" must be a list of 3 or 4 numbers or \"#rrggbb[aa]\""},
        {"Materials/Bad", "{\"textures\": {\"_MainTex\": 3}}",
         "texture \"_MainTex\" must be a resource path or {\"asset\": path}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Several rows write to the same path, so each load must see the newest text and not a
        // result kept from an earlier row.
        SetResourceText(std::string(c.path) + ".json", c.text);
        log().Clear();
        // The folder at the start of the path decides which type is asked for, as rfind with
        // position 0 matches only at the beginning.
        bool loaded = std::string(c.path).rfind("Animators/", 0) == 0
                          ? Resources::Load<AnimatorController>(c.path) != nullptr
                          : Resources::Load<Material>(c.path) != nullptr;
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(log().Contains(LogType::Error, c.error)) << Dump(log());
    }
}

} // namespace
} // namespace Engine::Testing

// Every label of the interface reads against what is drawn under it: in each screen, popup and panel
// template, a label's colour and the colour of the image below its centre differ by at least 3:1 in
// contrast (the common guideline for large text). A label without an image under it is over the world
// and is not judged here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/input/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessTest.h"

namespace {

namespace fs = std::filesystem;
using Engine::Color;
using Engine::UI::RectTransform;

// Measures how well labels stand out by rebuilding, in numbers, the colour behind each of them. A
// template is instantiated under a canvas, its graphics are flattened into drawing order, and for
// each label the earlier images that contain its centre are stacked into one background colour.
// Label and background are then compared by relative luminance, and pairs below the limit are
// returned as readable lines. One test runs this over the interface folders; the other plants a
// poor label beside a good one to prove that the measurement can fail.
double Channel(double c)
{
    // Turns an sRGB channel in the range 0 to 1 into linear light, which the luminance weights
    // require. Mid grey 0.5 becomes about 0.214, so averaging or weighting the raw values would
    // give a different ratio.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(const Color& c)
{
    // The weights add up to 1, so white has luminance 1 and black 0. Alpha is ignored, which is
    // why callers blend translucent colours first.
    return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}
double Contrast(const Color& a, const Color& b)
{
    double la = Luminance(a), lb = Luminance(b);
    // The lighter colour is put on top, so the order of the arguments doesn't matter. Equal
    // colours give 1 and black with white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
Color Over(const Color& top, const Color& under)
{
    // The colour below is taken as solid and its alpha is not read: white at alpha 0.5 over black
    // gives 0.5 grey with alpha 1.
    return Color(top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
                 top.b * top.a + under.b * (1 - top.a), 1.0f);
}

// The sprite's mean colour over its opaque pixels, and how much of it is opaque.
struct Mean
{
    Color color;
    float coverage = 0;
};
Mean SpriteMean(const Engine::Sprite& sprite)
{
    // Keyed by texture and kept between templates, so a texture used by many images is summed
    // once. The mean covers the whole texture, so sprites sharing one texture share one result.
    static std::map<const Engine::Texture2D*, Mean> cache;
    const auto& texture = sprite.texture();
    // Without a texture the image counts as plain white and fully covered, which leaves its tint
    // to decide the colour.
    if (!texture)
        return {Color::white(), 1.0f};
    if (auto it = cache.find(texture.get()); it != cache.end())
        return it->second;
    double r = 0, g = 0, b = 0, a = 0;
    const auto& pixels = texture->GetPixels32();
    for (const auto& p : pixels) {
        // Colours are weighted by alpha so that the hidden colour of clear pixels doesn't shift
        // the mean. One solid red pixel among three clear ones gives pure red with a coverage of
        // 0.25.
        double alpha = p.a / 255.0;
        r += p.r / 255.0 * alpha, g += p.g / 255.0 * alpha, b += p.b / 255.0 * alpha, a += alpha;
    }
    Mean m{Color::white(), 0};
    // Keeps the divisions from running on zero. A fully clear or empty texture stays white with
    // coverage 0 and so adds no background.
    if (a > 0) {
        m.color = Color(static_cast<float>(r / a), static_cast<float>(g / a), static_cast<float>(b / a), 1.0f);
        m.coverage = static_cast<float>(a / static_cast<double>(pixels.size()));
    }
    return cache[texture.get()] = m;
}

struct Drawn
{
    Engine::SceneObject* object;
    Engine::UI::Graphic* graphic;
};

// The graphics in drawing order (parents before children, siblings in order).
void Collect(Engine::SceneObject* o, std::vector<Drawn>& out)
{
    // An object's own graphics go in before those of its children, so a smaller index means drawn
    // earlier. The label loop relies on this order.
    for (auto& c : o->components())
        if (auto* g = dynamic_cast<Engine::UI::Graphic*>(c.get()))
            out.push_back({o, g});
    // An inactive child is left out with everything below it. The object passed in first is not
    // tested for this.
    for (Engine::Transform* child : o->transform().children())
        if (child->gameObject().activeSelf())
            Collect(&child->gameObject(), out);
}

std::string PathOf(Engine::SceneObject* o, Engine::SceneObject* root)
{
    std::string path;
    // Names are put in front while climbing, and the root itself is left out. The walk also ends
    // at an object without a parent.
    for (; o && o != root; o = o->parent())
        path = "/" + o->name() + path;
    return path;
}

class TextContrastTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::Resources::SetRoot((fs::path(SourceDir()) / "assets").string());
    }

    // The labels of a template whose contrast with the image under them is below 3:1.
    std::vector<std::string> LowContrastLabels(const std::string& templatePath)
    {
        std::vector<std::string> out;
        Engine::SceneObject* canvasObject = RectTransform::CreateObject("Canvas");
        canvasObject->AddComponent<Engine::UI::Canvas>();
        auto* scaler = canvasObject->AddComponent<Engine::UI::CanvasScaler>();
        scaler->uiScaleMode = Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = glm::vec2(1080.0f, 1920.0f);
        auto tmpl = Engine::Resources::LoadTemplate(templatePath);
        Engine::SceneObject* root = tmpl ? Engine::Instantiate(tmpl, canvasObject) : nullptr;
        if (!root) // not an interface template (the content check reports broken ones)
            return out;
        Step(1);
        std::vector<Drawn> drawn;
        Collect(root, drawn);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            // Types derived from Text pass the cast too; the planted test depends on this for its
            // RichText labels.
            auto* text = dynamic_cast<Engine::UI::Text*>(drawn[i].graphic);
            if (!text || !text->enabled())
                continue;
            auto* rt = dynamic_cast<RectTransform*>(&drawn[i].object->transform());
            if (!rt)
                continue;
            auto corners = rt->GetWorldCorners();
            // Corners 0 and 2 are diagonal opposites, so their average is the centre. The
            // containment test below uses the same two as minimum and maximum, which holds for
            // rectangles that are not rotated or mirrored.
            glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
            // The topmost image drawn before the label that covers its centre, laid over what is under it.
            std::vector<const Drawn*> under;
            // Only graphics drawn before the label can lie under it; an image drawn later is not
            // considered.
            for (std::size_t j = 0; j < i; ++j) {
                auto* image = dynamic_cast<Engine::UI::Image*>(drawn[j].graphic);
                auto* irt = dynamic_cast<RectTransform*>(&drawn[j].object->transform());
                if (!image || !image->enabled() || !irt)
                    continue;
                auto c = irt->GetWorldCorners();
                if (centre.x >= c[0].x && centre.x <= c[2].x && centre.y >= c[0].y && centre.y <= c[2].y)
                    under.push_back(&drawn[j]);
            }
            if (under.empty())
                continue;
            Color background(0, 0, 0, 0);
            bool opaque = false;
            for (const Drawn* d : under) {
                auto* image = static_cast<Engine::UI::Image*>(d->graphic);
                Color tint = image->color();
                // An image without a sprite is a plain rectangle in its tint, so white with full
                // coverage leaves the tint unchanged.
                Mean mean = image->overrideSprite() ? SpriteMean(*image->overrideSprite()) : Mean{Color::white(), 1};
                // Coverage lowers the alpha, with some allowance for rounded corners and soft
                // edges: at 0.8 or more the sprite counts as solid. At 0.4 with an opaque tint the
                // alpha is 0.5, just enough to count as a background below.
                Color c(tint.r * mean.color.r, tint.g * mean.color.g, tint.b * mean.color.b,
                        tint.a * std::min(1.0f, mean.coverage * 1.25f));
                // Runs from the lowest image upwards. Until one reaches alpha 0.5 there is nothing
                // solid to blend with, so each image simply replaces the one before; after that
                // each is laid over the result. A layer at 0.3 followed by one at 0.9 leaves just
                // the second.
                background = opaque ? Over(c, background) : Color(c.r, c.g, c.b, c.a);
                opaque = opaque || c.a >= 0.5f;
            }
            // Faint images alone don't hide the world behind them, so such a label is skipped like
            // one with no image at all.
            if (!opaque)
                continue;
            background.a = 1.0f;
            // A translucent label is compared in the colour it takes on over the background, not
            // in its own.
            Color label = Over(text->color(), background);
            double contrast = Contrast(label, background);
            if (contrast < 3.0) {
                std::ostringstream line;
                line.precision(2);
                line << templatePath << PathOf(drawn[i].object, canvasObject) << ": contrast " << std::fixed << contrast
                     << ":1";
                out.push_back(line.str());
            }
        }
        Engine::Object::DestroyImmediate(canvasObject);
        return out;
    }
};

TEST_F(TextContrastTest, EveryLabelReadsAgainstTheImageUnderIt)
{
    std::vector<std::string> templates;
    const fs::path assets = fs::path(SourceDir()) / "assets";
    for (const char* folder : {"UI/Screens", "UI/Popups", "Templates/Screens", "Templates/Popups"})
        for (const auto& entry : fs::recursive_directory_iterator(assets / folder))
            if (entry.path().extension() == ".json")
                templates.push_back(fs::relative(entry.path(), assets).replace_extension().generic_string());
    // Directory iteration has no fixed order, so sorting keeps the failure report the same between
    // runs.
    std::sort(templates.begin(), templates.end());
    ASSERT_GT(templates.size(), 10u);
    std::string failures;
    for (const auto& path : templates)
        for (const auto& line : LowContrastLabels(path))
            failures += line + "\n";
    EXPECT_TRUE(failures.empty()) << failures;
}

TEST_F(TextContrastTest, APlantedWhiteLabelOnCreamIsFound)
{
    // The planted template lives in the test's data folder, away from the real assets. The
    // resource root moves there as well, so the panel picture it refers to has to be copied along.
    fs::path copy = fs::path(dataPath()) / "assets";
    fs::create_directories(copy / "UI/Frames");
    fs::copy_file(fs::path(SourceDir()) / "assets/UI/Frames/Panel.png", copy / "UI/Frames/Panel.png");
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before it is loaded.
    std::ofstream(copy / "Planted.json") << R"({"kind": "template", "version": 1, "root": {
        "name": "Planted", "transform": {"type": "Engine.UI.RectTransform", "members": {"sizeDelta": [600, 400]}},
        "components": [{"type": "Engine.UI.Image", "members": {"sprite": {"asset": "UI/Frames/Panel"}}}],
        "children": [
          {"name": "White", "transform": {"type": "Engine.UI.RectTransform", "members": {"sizeDelta": [400, 80]}},
           "components": [{"type": "Engine.UI.RichText", "members": {"color": [1, 1, 1, 1]}}]},
          {"name": "Dark", "transform": {"type": "Engine.UI.RectTransform", "members": {"sizeDelta": [400, 80]}},
           "components": [{"type": "Engine.UI.RichText", "members": {"color": [0.2, 0.2, 0.25, 1]}}]}]}})";
    Engine::Resources::SetRoot(copy.string());
    auto found = LowContrastLabels("Planted");
    // Both labels sit at the panel's centre. Exactly one find shows that the white one is caught
    // and that the dark one is not reported by mistake.
    ASSERT_EQ(found.size(), 1u) << (found.empty() ? "" : found[0]);
    EXPECT_NE(found[0].find("/White: contrast"), std::string::npos) << found[0];
}

} // namespace

// Every localized label of every template holds its text in every enabled language: set to that
// language's text (values filled in with wide numbers), it stays inside its rectangle, by shrinking or
// wrapping as its template says.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/data/ContentLoader.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/localization/Language.h"
#include "presentation/localization/LocalizationManager.h"
#include "presentation/widgets/LabelLocalization.h"
#include "tests/support/HeadlessTest.h"

namespace {

namespace fs = std::filesystem;
using Corvane::Localization::Language;
using Corvane::Localization::LocalizationManager;

// SetUp builds what a label needs to be measured: real glyphs in the default font, the
// localization manager and a canvas of fixed size. The test then hangs template copies under root.
class LabelFitTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // The labels measured with the font the game draws them with.
        const std::string file = Engine::GlyphAtlas::DefaultFontFile();
        // The skip returns from SetUp and the test body does not run, but TearDown still does, so
        // it must cope with glyphs that were never set.
        if (file.empty())
            GTEST_SKIP() << "the default font file is not installed: " << Engine::GlyphAtlas::DefaultFontPath;
        auto glyphs = Engine::GlyphAtlas::Open(file);
        ASSERT_TRUE(glyphs);
        Engine::UI::Font::GetDefault()->SetGlyphs(std::move(glyphs));
        // Has to come before the first LoadTemplate, which finds its file under this root.
        Engine::Resources::SetRoot((fs::path(SourceDir()) / "assets").string());
        auto made = Engine::Resources::LoadTemplate("Templates/Managers/LocalizationManager");
        ASSERT_TRUE(made);
        // Instantiating the template is what makes the manager available; the test body uses its
        // Instance without a further check.
        Engine::Instantiate(*made);
        ASSERT_TRUE(LocalizationManager::IsAvailable());
        // The reference screen the interface is laid out on.
        root = Engine::UI::RectTransform::CreateObject("Canvas");
        root->AddComponent<Engine::UI::Canvas>();
        static_cast<Engine::UI::RectTransform*>(&root->transform())->SetSizeDelta({1080.0f, 1920.0f});
    }

    void TearDown() override
    {
        // The default font is shared beyond this fixture, so the glyphs set in SetUp are taken out
        // again.
        Engine::UI::Font::GetDefault()->SetGlyphs(nullptr);
        HeadlessTest::TearDown();
    }

    static std::vector<std::string> Templates()
    {
        std::vector<std::string> out;
        for (const char* folder : {"UI", "Templates"})
            for (const auto& e : fs::recursive_directory_iterator(fs::path(SourceDir()) / "assets" / folder))
                if (e.is_regular_file() && e.path().extension() == ".json") {
                    std::string path = Engine::Resources::StripExtension(
                        fs::relative(e.path(), fs::path(SourceDir()) / "assets").generic_string());
                    if (Engine::Data::ContentLoader::IsTemplateFile(path))
                        out.push_back(path);
                }
        // Directory iteration has no fixed order; sorting keeps the failure report the same from
        // run to run.
        std::sort(out.begin(), out.end());
        return out;
    }

    // The text as a player could see it: values are numbers as wide as they get.
    static std::string Filled(const std::string& text)
    {
        // Matches a name in braces or @% with digits, so "{count} of @%12" turns into "88888 of
        // 88888". Static, so the pattern is compiled once.
        static const std::regex value(R"(\{[A-Za-z0-9_]+\}|@%[0-9]+)");
        return std::regex_replace(text, value, "88888");
    }

    Engine::SceneObject* root = nullptr;
};

// For each template, makes a copy, picks the labels with a fixed frame, then puts every enabled
// language's text into them and asks each whether it overflows.
TEST_F(LabelFitTest, EveryLocalizedLabelHoldsItsTextInEveryLanguage)
{
    LocalizationManager* lm = LocalizationManager::Instance();
    const auto languages = lm->EnabledLanguages();
    ASSERT_GE(languages.size(), 8u);
    int labels = 0;
    // Failures are gathered here and checked once at the end, so a single run names every label
    // that is too long instead of stopping at the first.
    std::string overflowing;
    for (const std::string& path : Templates()) {
        auto made = Engine::Resources::LoadTemplate(path);
        if (!made)
            continue;
        Engine::SceneObject* copy = Engine::Instantiate(*made, root);
        ASSERT_NE(copy, nullptr) << path;
        // Rectangles are read just below, so the layout has to be worked out now rather than in a
        // later frame.
        if (auto* rt = dynamic_cast<Engine::UI::RectTransform*>(&copy->transform()))
            Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
        std::vector<Corvane::Localization::LabelLocalization*> held;
        for (auto* loc : copy->GetComponentsInChildren<Corvane::Localization::LabelLocalization>(true)) {
            auto* text = loc->gameObject().GetComponent<Engine::UI::Text>();
            if (!text || loc->IgnoreLocalization || loc->MissingTID() ||
                loc->gameObject().GetComponent<Engine::UI::ContentSizeFitter>())
                continue; // no label, a text its owner sets, or a label that grows with its text
            auto* rt = text->rectTransform();
            if (!rt || rt->rect().width <= 0 || rt->rect().height <= 0)
                continue; // sized by its layout at run time
            // Only labels that passed both filters get here, so the language loop can use their
            // text and rectangle without null checks.
            held.push_back(loc);
        }
        labels += static_cast<int>(held.size());
        // With no labels held the list is empty, which spares the language switches for that
        // template.
        for (Language lang : held.empty() ? std::vector<Language>{} : languages) {
            // Switched before the texts are looked up, and outside the label loop so that it
            // happens once per language and template.
            lm->SetLanguage(lang);
            for (auto* loc : held) {
                auto* text = loc->gameObject().GetComponent<Engine::UI::Text>();
                auto* rt = text->rectTransform();
                const std::string shown = Filled(lm->Item(loc->localizationId));
                // Set by hand because the text to measure has its placeholders filled in;
                // Overflows then judges exactly this string.
                text->SetText(shown);
                if (text->Overflows())
                    overflowing += "\n" + path + " " + loc->gameObject().name() + " [" +
                                   Corvane::Localization::LanguageCode(lang) + "] \"" + shown + "\" at " +
                                   std::to_string(text->layoutFontSize()) + " px in " +
                                   std::to_string(static_cast<int>(rt->rect().width)) + " x " +
                                   std::to_string(static_cast<int>(rt->rect().height));
            }
        }
        // Destroyed at once so copies do not pile up under root. The pointers in held are dead
        // from here on, and the list ends with this pass of the loop.
        Engine::Object::DestroyImmediate(copy);
    }
    // Guards against an empty success: if the filters turned every label away, the check below
    // would pass without having measured anything.
    EXPECT_GT(labels, 20);
    EXPECT_EQ(overflowing, "") << "labels whose text leaves their frame";
}

} // namespace

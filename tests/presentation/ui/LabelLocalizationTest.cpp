/*
 * Checks that text labels show the right text and font for the current language, using small
 * English, French and Japanese tables and, where needed, a fonts configuration. The fixture loads
 * the localization scene, MakeLabel builds a label, and the tests refresh it or switch the
 * language and read the text component. A label remembers the values it was last given, so a
 * language change can fill them into the new text. The last test looks up fonts in a language
 * definition directly, without a scene.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "presentation/widgets/LocalizationHelper.h"
#include "presentation/widgets/TextLocalization.h"
#include "tests/presentation/localization/LocalizationTestScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Corvane::Localization::FontsManager;
using Corvane::Localization::Language;
using Corvane::Localization::LocalizationFonts;
using Corvane::Localization::LocalizationHelper;
using Corvane::Localization::LocalizationManager;
using Corvane::Localization::StyledTextComponentLocalization;
using Corvane::Localization::TextLocalization;
using Engine::UI::Font;

class LabelTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // The system language and the text tables have to be set before the load, since the
        // manager starts from them.
        Engine::Application::SetSystemLanguage("English");
        // One id and text per line, split by a semicolon. French has no TID_TITLE and Japanese has
        // only TID_HELLO, so tests that switch language have to pick their ids with care.
        SetResourceText("loc/en", "TID_HELLO;Hello\nTID_SCORE;@%1 of @%2\nTID_COST;costs {cost}\n"
                                  "TID_TITLE;{#{TITLE_ID}}\nTID_SELL;Sell\n");
        SetResourceText("loc/fr", "TID_HELLO;Bonjour\nTID_SCORE;@%1 sur @%2\nTID_COST;coute {cost}\nTID_SELL;Vendre\n");
        SetResourceText("loc/ja", "TID_HELLO;Konnichiwa\n");
        lm = LocalizationTestScene::Load(LocalizationTestScene::Languages({Language::en, Language::fr, Language::ja}));
        ASSERT_NE(lm, nullptr);
    }

    // Builds the label on an inactive object and activates it last, so the component wakes with
    // its id, keys and font already set. Without a font no text component is added here, and the
    // label brings its own.
    template <typename TLabel = TextLocalization>
    TLabel* MakeLabel(const std::string& id, Engine::SceneObject* parent = nullptr,
                      std::shared_ptr<Font> font = nullptr, std::vector<std::string> keys = {})
    {
        Engine::SceneObject* o = Engine::UI::RectTransform::CreateObject("Label " + id, parent);
        o->SetActive(false);
        if (font)
            o->AddComponent<Engine::UI::Text>();
        auto* label = o->AddComponent<TLabel>();
        label->localizationId = id;
        label->ReplaceKeys = std::move(keys);
        if (font) {
            if (auto* t = o->GetComponent<Engine::UI::Text>())
                t->SetFont(font);
        }
        o->SetActive(true);
        return label;
    }
    static std::string Shown(const Corvane::Localization::LabelLocalization& label)
    {
        return label.gameObject().GetComponent<Engine::UI::Text>()->text();
    }

    LocalizationManager* lm = nullptr;
};

// Covers the three kinds of text: plain, filled by position (@%1 takes the first value) and filled
// by name ({cost} takes the value under that key).
TEST_F(LabelTest, LabelsFollowTheLanguage)
{
    auto* plain = MakeLabel("TID_HELLO");
    auto* counted = MakeLabel("TID_SCORE", nullptr, nullptr, {"count", "total"});
    auto* priced = MakeLabel("TID_COST");
    Step();
    EXPECT_EQ(Shown(*plain), "Hello");
    counted->Refresh(std::vector<std::string>{"3", "5"});
    priced->RefreshTemplate({{"cost", "12"}});
    EXPECT_EQ(Shown(*counted), "3 of 5");
    EXPECT_EQ(Shown(*priced), "costs 12");

    // The labels change within this call, with no step in between.
    ASSERT_TRUE(lm->SetLanguage(Language::fr));
    EXPECT_EQ(Shown(*plain), "Bonjour");
    EXPECT_EQ(Shown(*counted), "3 sur 5") << "the remembered values show in the new language";
    EXPECT_EQ(Shown(*priced), "coute 12");

    // A plain refresh shows the plain text now; the dictionary comes back at the next change.
    priced->Refresh();
    // The braces show because a plain refresh fills nothing in, yet the remembered value is not
    // lost.
    EXPECT_EQ(Shown(*priced), "coute {cost}");
    ASSERT_TRUE(lm->SetLanguage(Language::en));
    EXPECT_EQ(Shown(*priced), "costs 12");
}

TEST_F(LabelTest, DefaultIdWarnsOnceAtStart)
{
    Engine::SceneObject* panel = Engine::UI::RectTransform::CreateObject("Panel");
    auto* label = MakeLabel(Corvane::Localization::LabelLocalization::DEFAULT_ID, panel);
    // Three frames, to show that the warning comes once and not on each frame.
    Step(3);
    EXPECT_EQ(Shown(*label), "TID_MISSING_ID");
    EXPECT_TRUE(label->MissingTID());
    EXPECT_EQ(log().Count(Engine::LogType::Warning), 1);
    EXPECT_TRUE(
        log().Contains(Engine::LogType::Warning, "Missing TID - SceneObject: Label TID_MISSING_ID - Parent: Panel"));
}

TEST_F(LabelTest, IgnoredLocalizationKeepsTheTextButFollowsTheFont)
{
    // Both fonts are listed under the id "main", one as the default and one for Japanese. That
    // shared id is what lets a label move from one to the other.
    auto latin = Font::Create("Latin");
    auto kana = Font::Create("Kana");
    auto config = std::make_shared<FontsManager>();
    config->DefaultLang.AddFont(latin, "main");
    FontsManager::LangDefinition ja;
    ja.Lang = Language::ja;
    ja.AddFont(kana, "main");
    config->Languages.push_back(ja);
    LocalizationFonts::SetConfiguration(config);

    auto* label = MakeLabel("TID_HELLO", nullptr, latin);
    // Set after the label woke but before its first step, so the authored text below is never
    // replaced.
    label->IgnoreLocalization = true;
    label->gameObject().GetComponent<Engine::UI::Text>()->SetText("as authored");
    Step();
    EXPECT_FALSE(label->MissingTID());
    ASSERT_TRUE(lm->SetLanguage(Language::ja));
    auto* text = label->gameObject().GetComponent<Engine::UI::Text>();
    EXPECT_EQ(text->text(), "as authored");
    EXPECT_EQ(text->font(), kana);
}

// The label's keys give the order: "count" fills @%1 and "total" fills @%2. A key with no value
// shows as a marked placeholder and logs one error, and the rest of the text is still filled.
TEST_F(LabelTest, DictionaryRefreshMapsReplaceKeysInOrder)
{
    auto* label = MakeLabel("TID_SCORE", nullptr, nullptr, {"count", "total"});
    Step();
    label->Refresh(Corvane::Localization::LabelValues{{"count", "7"}});
    EXPECT_EQ(Shown(*label), "7 of [!!!total!!!]");
    EXPECT_EQ(log().Count(Engine::LogType::Error), 1);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Missing replace paramater: total"));

    // With no keys there is nothing to map, so the extra value is ignored.
    auto* keyless = MakeLabel("TID_HELLO");
    keyless->Refresh(Corvane::Localization::LabelValues{{"count", "7"}});
    EXPECT_EQ(Shown(*keyless), "Hello");
}

TEST_F(LabelTest, HelperRefreshesDynamicAndTemplateLabelsUnderAnObject)
{
    Engine::SceneObject* panel = Engine::UI::RectTransform::CreateObject("Panel");
    auto* title = MakeLabel("TID_TITLE", panel);
    auto* score = MakeLabel("TID_SCORE", panel, nullptr, {"count", "total"});
    // Switched off before its first step, so the helper has to find and refresh a label that is
    // inactive and has not started.
    score->gameObject().SetActive(false);
    Step();
    auto dynamic = LocalizationHelper::RefreshDynamicLabels(panel, {{"count", "1"}, {"total", "2"}});
    ASSERT_EQ(dynamic.size(), 1u) << "only labels with replace keys, inactive ones included";
    EXPECT_EQ(dynamic[0].get(), score);
    EXPECT_EQ(Shown(*score), "1 of 2");
    EXPECT_EQ(Shown(*title), "{#{TITLE_ID}}") << "labels without replace keys are left alone";

    // The value goes in first and turns {#{TITLE_ID}} into {#TID_SELL}, which is then looked up as
    // a text id and gives "Sell". Both labels are returned, as this call does not filter by
    // replace keys.
    auto all = LocalizationHelper::RefreshTemplateLabels(panel, {{"TITLE_ID", "TID_SELL"}});
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(Shown(*title), "Sell");
    // The inner id is looked up again in the new language, so the remembered value TID_SELL now
    // gives the French word.
    ASSERT_TRUE(lm->SetLanguage(Language::fr));
    EXPECT_EQ(Shown(*title), "Vendre") << "a value can pick the text id";
}

TEST_F(LabelTest, RefreshBeforeStartBindsAndStartKeepsTheValues)
{
    auto latin = Font::Create("Latin");
    auto config = std::make_shared<FontsManager>();
    config->DefaultLang.AddFont(latin, "main");
    LocalizationFonts::SetConfiguration(config);
    // This font is a different object from the configured one and shares only its name. That is
    // enough to find the id "main", and after the first step the text uses the configured object.
    auto* label = MakeLabel("TID_SCORE", nullptr, Font::Create("Latin"), {"count", "total"});
    label->Refresh(std::vector<std::string>{"4", "9"});
    EXPECT_EQ(Shown(*label), "4 of 9");
    EXPECT_EQ(label->fontId(), std::optional<std::string>("main")) << "fonts are matched by name";
    Step();
    EXPECT_EQ(Shown(*label), "4 of 9");
    EXPECT_EQ(label->gameObject().GetComponent<Engine::UI::Text>()->font(), latin);
}

struct FontCase
{
    // Becomes part of the test name, so it has to be unique and made of letters and digits.
    const char* label;
    Language language;
    // Whether Japanese lists its font under "main", the id the label uses, or under another id.
    bool jaHasId;
    bool labelHasFont;
    // "latin", "kana" or "authored".
    const char* expected;
    bool logsError;
};

class FontsPerLanguage : public LabelTest, public ::testing::WithParamInterface<FontCase>
{};

TEST_P(FontsPerLanguage, LabelFontFollowsTheLanguageOrIsKept)
{
    const FontCase& c = GetParam();
    auto latin = Font::Create("Latin");
    auto kana = Font::Create("Kana");
    // Same name as the default font but a separate object, so the pointer checks below can tell a
    // font that was swapped in from one that was left alone.
    auto authored = Font::Create("Latin");
    auto config = std::make_shared<FontsManager>();
    config->DefaultLang.AddFont(latin, "main");
    FontsManager::LangDefinition ja;
    ja.Lang = Language::ja;
    if (c.jaHasId)
        ja.AddFont(kana, "main");
    else
        ja.AddFont(kana, "other");
    config->Languages.push_back(ja);
    LocalizationFonts::SetConfiguration(config);

    // Counted before the label exists, so errors logged while it wakes are included.
    int errorsBefore = log().Count(Engine::LogType::Error);
    auto* label = MakeLabel<StyledTextComponentLocalization>("TID_HELLO", nullptr);
    auto* text = label->gameObject().GetComponent<Engine::UI::RichText>();
    ASSERT_NE(text, nullptr) << "the component form adds its text component";
    if (c.labelHasFont)
        text->SetFont(authored);
    // MakeLabel has already activated the label, so its font was set late. The refresh comes after
    // that and before the first step.
    label->ForceRefresh(false);
    Step();
    ASSERT_TRUE(lm->SetLanguage(c.language));
    std::string shown = text->font() == latin      ? "latin"
                        : text->font() == kana     ? "kana"
                        : text->font() == authored ? "authored"
                                                   : "none";
    EXPECT_EQ(shown, c.expected);
    EXPECT_EQ(log().Count(Engine::LogType::Error) > errorsBefore, c.logsError) << Engine::Testing::Dump(log());
    EXPECT_EQ(text->text(), c.language == Language::ja ? "Konnichiwa" : "Bonjour");
}

// In the third case the label already moved to the default font in English. Japanese has no
// "main", so that font stays and an error is logged. In the last case there is no font to find an
// id for, which is an error too.
INSTANTIATE_TEST_SUITE_P(
    Fonts, FontsPerLanguage,
    ::testing::Values(FontCase{"FrenchUsesTheDefault", Language::fr, true, true, "latin", false},
                      FontCase{"JapaneseUsesItsOwn", Language::ja, true, true, "kana", false},
                      // It keeps the font it had in the last language.
                      FontCase{"JapaneseWithoutTheIdKeepsTheFont", Language::ja, false, true, "latin", true},
                      FontCase{"LabelWithoutFontKeepsNone", Language::ja, true, false, "none", true}),
    [](const auto& info) { return std::string(info.param.label); });

// Having no configuration is a valid setup: the font stays as it is, and no error is logged even
// when the language changes.
TEST_F(LabelTest, WithoutFontsConfigurationAuthoredFontsStay)
{
    auto authored = Font::Create("Anything");
    auto* label = MakeLabel("TID_HELLO", nullptr, authored);
    Step();
    ASSERT_TRUE(lm->SetLanguage(Language::ja));
    EXPECT_EQ(label->gameObject().GetComponent<Engine::UI::Text>()->font(), authored);
    EXPECT_EQ(log().Count(Engine::LogType::Error), 0);
}

TEST(FontsManagerTest, LookupsAndTheirErrors)
{
    FontsManager::LangDefinition def;
    auto a = Font::Create("Title");
    auto sameName = Font::Create("Title");
    // The inner try checks the message and throws again, so that the outer macro can check the
    // type as well.
    EXPECT_THROW(
        {
            try {
                def.GetFontId(a);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Fonts configurations not loaded yet!");
                throw;
            }
        },
        std::runtime_error);
    def.AddFont(a, "title");
    // The id is found by font name, while ContainsFont compares the object itself, so the same
    // font gives opposite answers here.
    EXPECT_EQ(def.GetFontId(sameName), "title");
    EXPECT_TRUE(def.ContainsFont(a));
    EXPECT_FALSE(def.ContainsFont(sameName));
    EXPECT_THROW(def.GetFontId(nullptr), std::invalid_argument);
    EXPECT_THROW(def.GetFont(std::nullopt, false), std::invalid_argument);
    // The flag picks how an unknown id is reported: null when false, an exception when true.
    EXPECT_EQ(def.GetFont(std::string("body"), false), nullptr);
    try {
        def.GetFont(std::string("body"), true);
        // Reached only if nothing was thrown. Without it, a missing exception would go unnoticed.
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Doesn't exist a configuration for id \"body\"!");
    }
    try {
        def.GetFontId(Font::Create("Body"));
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Doesn't exist a configuration for font \"Body\"!");
    }
    // The id already exists, so its font is replaced in place and the count stays at one.
    def.AddOrReplaceFont("title", sameName);
    EXPECT_EQ(def.GetFont(std::string("title"), true), sameName);
    EXPECT_EQ(def.Fonts.size(), 1u);
}

} // namespace

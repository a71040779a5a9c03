// The generic settings parser base and the parser context with its settings model.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tasks/engine/locks/MultipleUnlockDto.h"
#include "tasks/engine/runtime/TaskErrors.h"
#include "tasks/engine/triggers/BaseSettingsParser.h"
#include "tasks/engine/triggers/ParserContext.h"
#include "tasks/engine/triggers/TaskTriggersConfigDto.h"
#include "tests/support/HeadlessTest.h"
#include "tests/tasks/engine/support/TriggerState.h"

using namespace Corvane::TaskTriggers;

namespace {

using Config = TaskTriggersConfigDto<Corvane::Locks::MultipleUnlockDto>;

// Collects the trigger names, one per step.
class NamesParser : public BaseSettingsParser<Config>
{
public:
    using BaseSettingsParser::BaseSettingsParser;
    // The total is set before the first yield and the names follow one per advance, so a caller
    // can see the full count before any trigger is handled.
    Engine::Routine Map(std::shared_ptr<Config> data) override
    {
        totalObjects = data ? static_cast<std::int32_t>(data->TaskTriggers.size()) : 0;
        co_yield nullptr;
        for (const auto& trigger : data->TaskTriggers) {
            names.push_back(trigger->Name);
            ++numObjects;
            co_yield nullptr;
        }
    }
    std::vector<std::string> names;

protected:
    std::string ParserName() const override { return "NamesParser"; }
};

class SettingsParserBaseTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Corvane::TaskTriggers::Testing::RegisterTriggerTypes();
        // The configuration type is a template and is registered separately, for the unlock type
        // that Config uses.
        RegisterTaskTriggersConfigTypes<Corvane::Locks::MultipleUnlockDto>(Engine::Reflect::Registry::Instance());
    }
};

TEST_F(SettingsParserBaseTest, LoadsDeserializesThenMapsOneStepAtATime)
{
    SetResourceText("Data/names", R"(<config><taskTriggers><taskTrigger name="a" taskName="T"/>
        <taskTrigger name="b" taskName="T"/></taskTriggers></config>)");
    NamesParser parser("Data/names");
    Engine::Routine routine = parser.Parse();
    std::vector<int> totals;
    // Two advances pass before Map has counted, hence two zeros, then come the count and the two
    // names with a total of 2 each. The last MoveNext finds nothing more to do and returns false,
    // so it adds no entry.
    while (routine.MoveNext())
        totals.push_back(parser.TotalObjects());
    // Load, deserialize, count, then one name per step.
    EXPECT_EQ(totals, (std::vector<int>{0, 0, 2, 2, 2}));
    EXPECT_EQ(parser.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(parser.NumObjects(), 2);
}

TEST_F(SettingsParserBaseTest, ErrorsNameTheResourceOrTheParser)
{
    // Runs a parser to its end and returns the error text. Errors inside the routine come out of
    // MoveNext, which is why the loop stands within the try block.
    auto errorOf = [](NamesParser& parser) -> std::string {
        try {
            Engine::Routine routine = parser.Parse();
            while (routine.MoveNext()) {
            }
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(no error)";
    };
    NamesParser missing("Data/none");
    EXPECT_EQ(errorOf(missing), "Resource Data/none not found");
    SetResourceText("Data/empty", "");
    NamesParser empty("Data/empty");
    // An empty resource is found, but its text counts as not loaded, so the failure comes one
    // stage later and names the parser instead of the resource.
    EXPECT_EQ(errorOf(empty), "NamesParser must be loaded before deserialize");
    SetResourceText("Data/bad", "<config><taskTriggers><taskTrigger name=\"a></taskTriggers></config>");
    NamesParser bad("Data/bad");
    // A search that may only match at position 0 is a test for the beginning; the place of the
    // error in the text is left open.
    EXPECT_EQ(errorOf(bad).rfind("NamesParsererror, Parse error at (", 0), 0u);
}

// Keeps one object per type, and adding the same type again replaces it. A shared_ptr<void> still
// destroys the object as its real type, and a type never added gives null.
class MapSettingsModel : public ISettingsModel
{
protected:
    void AddSettingsOfType(std::type_index type, std::shared_ptr<void> settings) override { store[type] = settings; }
    std::shared_ptr<void> GetSettingsOfType(std::type_index type) const override
    {
        auto it = store.find(type);
        return it == store.end() ? nullptr : it->second;
    }

private:
    std::map<std::type_index, std::shared_ptr<void>> store;
};

TEST(ParserContextTest, HoldsTheSettingsModelAndOtherValuesByKey)
{
    auto model = std::make_shared<MapSettingsModel>();
    ParserContext context(model);
    EXPECT_EQ(context.SettingsModel(), model);
    EXPECT_TRUE(context[ParserContext::SettingsModelKey].has_value());
    // Reading an unknown key gives an empty value and does not throw.
    EXPECT_FALSE(context["absent"].has_value());
    context.Add("count", 3);
    EXPECT_EQ(std::any_cast<int>(context["count"]), 3);
    // Add refuses a key that is taken, and the constructor has already taken the one of the
    // settings model.
    EXPECT_THROW(context.Add("count", 4), Corvane::Tasks::ArgumentException);
    EXPECT_THROW(context.Add(ParserContext::SettingsModelKey, 1), Corvane::Tasks::ArgumentException);

    auto names = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"x"});
    model->AddSettings(names);
    // Added through the model after the context was built: the context shows it because both share
    // one model.
    EXPECT_EQ(context.SettingsModel()->GetSettings<std::vector<std::string>>(), names);
    EXPECT_EQ(context.SettingsModel()->GetSettings<int>(), nullptr);
}

} // namespace

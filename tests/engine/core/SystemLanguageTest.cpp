// The device language read from the process locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Application.h"

namespace {

using Engine::Application;

// The region changes the result only for Chinese in this table, where CN gives the simplified form
// and TW and HK the traditional one. Encoding and modifier suffixes are ignored, and so is the
// case of the language code.
TEST(SystemLanguageTest, LanguageOfALocaleName)
{
    struct Case
    {
        const char* locale;
        const char* language;
    } cases[] = {
        {"fr_FR.UTF-8", "French"},
        {"pt_BR", "Portuguese"},
        {"de", "German"},
        {"en_US.UTF-8@euro", "English"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_TW.Big5", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"ES_es", "Spanish"},
        {"C", "Unknown"},
        {"C.UTF-8", "Unknown"},
        {"POSIX", "Unknown"},
        {"", "Unknown"},
        {"xx_YY", "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Application::LanguageOfLocale(c.locale), c.language) << c.locale;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // The old value is copied before the change, since setenv may invalidate the pointer from
        // getenv. A null value means unset, both here and on restoring.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SystemLanguageTest, MessagesLocaleFollowsTheUsualPrecedence)
{
    ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "it_IT.UTF-8");
    EXPECT_EQ(Application::LocaleLanguage(), "Italian");
    {
        ScopedEnv m("LC_MESSAGES", "ja_JP.UTF-8");
        EXPECT_EQ(Application::LocaleLanguage(), "Japanese");
        ScopedEnv a("LC_ALL", "ko_KR.UTF-8");
        EXPECT_EQ(Application::LocaleLanguage(), "Korean");
        // Stacked on the earlier LC_ALL guard. Destruction runs in reverse, so each guard restores
        // what it found.
        ScopedEnv empty("LC_ALL", "");
        EXPECT_EQ(Application::LocaleLanguage(), "Japanese") << "an empty variable is not set";
    }
    ScopedEnv none("LANG", nullptr);
    EXPECT_EQ(Application::LocaleLanguage(), "Unknown");
}

} // namespace

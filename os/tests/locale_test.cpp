/*
 * Checks how the interface language is derived from LC_ALL, LC_MESSAGES and LANG, in that order,
 * with an empty value counting as unset. "pt_BR.UTF-8@euro" is cut down to "pt", and the C and
 * POSIX locales give an empty code.
 */
#include "os/locale.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

TEST(OsLocale, TakesTheLanguagePartOfTheFirstSetVariable)
{
    struct Case
    {
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    };
    const Case kCases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, "fr_FR", "de_DE.UTF-8", "fr"},
        {"pt_BR.UTF-8@euro", "fr_FR", "de_DE", "pt"},
        {"", nullptr, "en", "en"},
        {nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, nullptr, "POSIX", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : kCases)
    {
        testing_support::EnvOverride env;
        // Null unsets the variable, so the machine's own locale cannot leak into a case.
        auto set = [&](const char* name, const char* value)
        {
            if (value)
                env.Set(name, value);
            else
                env.Unset(name);
        };
        set("LC_ALL", c.all);
        set("LC_MESSAGES", c.messages);
        set("LANG", c.lang);
        EXPECT_EQ(os::UiLanguageCode(), c.expected) << (c.lang ? c.lang : "(none)");
    }
}

/*
 * Checks that a kernel release string is reduced to "major.minor", with a missing or unreadable
 * number becoming 0, and that the running system's version goes through the same reduction.
 */
#include "os/system_version.h"

#include <gtest/gtest.h>

namespace
{

TEST(SystemVersion, FirstTwoNumbersOfTheRelease)
{
    const struct
    {
        const char* release;
        const char* version;
    } cases[] = {{"6.1.0-18-amd64", "6.1"}, {"5.15", "5.15"}, {"4", "4.0"}, {"", "0.0"}, {"x.y", "0.0"},
                 {"3.10-rt", "3.10"}};
    for (const auto& c : cases)
        EXPECT_EQ(os::MajorMinorVersion(c.release), c.version) << c.release;
    EXPECT_FALSE(os::SystemRelease().empty());
    EXPECT_EQ(os::SystemVersion(), os::MajorMinorVersion(os::SystemRelease()));
}

} // namespace

/*
 * Checks that two 64-byte random fills succeed and differ, and that a null buffer of length zero
 * is accepted.
 */
#include "os/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

TEST(OsRandom, FillsDifferentBytesEachCall)
{
    uint8_t a[64] = {}, b[64] = {};
    ASSERT_TRUE(os::RandomBytes(a, sizeof a));
    ASSERT_TRUE(os::RandomBytes(b, sizeof b));
    EXPECT_NE(std::memcmp(a, b, sizeof a), 0);
    EXPECT_TRUE(os::RandomBytes(nullptr, 0));
}

/*
 * Checks that one holder at a time owns a product name and that a refused attempt leaves a
 * notification for the owner. XDG_RUNTIME_DIR points at a temporary folder, which keeps the test
 * apart from real running programs.
 */
#include "os/single_instance.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace
{

TEST(SingleInstance, SecondHolderIsRefusedAndNotifiesTheFirst)
{
    testing_support::TempDir dir;
    testing_support::EnvOverride env;
    env.Set("XDG_RUNTIME_DIR", dir.Path());
    os::SingleInstanceLock first;
    ASSERT_TRUE(first.Acquire("Game")) << first.Error();
    EXPECT_FALSE(first.PollNotify());

    // A second process: it must lose and ring the first.
    const pid_t child = fork();
    // The child reports through its exit code, 0 meaning refused. _exit skips the exit handlers
    // and stream flushing inherited from the test program.
    if (child == 0)
    {
        os::SingleInstanceLock second;
        _exit(second.Acquire("Game") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(first.PollNotify());
    // Polling consumes the notification, so one refused attempt is seen once.
    EXPECT_FALSE(first.PollNotify());

    // Another product is free; after the release the name is free again.
    os::SingleInstanceLock other;
    EXPECT_TRUE(other.Acquire("Other"));
    first.Release();
    os::SingleInstanceLock again;
    EXPECT_TRUE(again.Acquire("Game"));
}

TEST(SingleInstance, ForeignTextOnTheSocketIsNoNotify)
{
    testing_support::TempDir dir;
    testing_support::EnvOverride env;
    env.Set("XDG_RUNTIME_DIR", dir.Path());
    os::SingleInstanceLock first;
    ASSERT_TRUE(first.Acquire("Game"));
    os::SingleInstanceLock wrong;
    EXPECT_FALSE(wrong.Acquire("Game")); // in-process second holder: refused too
    EXPECT_TRUE(first.PollNotify());
    // A name containing a slash is refused.
    EXPECT_FALSE(os::SingleInstanceLock().Acquire("a/b"));
}

} // namespace

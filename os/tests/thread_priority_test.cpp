/*
 * Changes the priority of a second thread from outside and reads it back, checking that the
 * calling thread is unaffected and that a refused value leaves the old one in place.
 */
#include "os/thread_priority.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace
{

TEST(OsThreadPriority, AppliesToAnotherThreadAndReadsBack)
{
    std::promise<void> stop;
    // The worker blocks until stop is set, which keeps its handle valid throughout. The checks are
    // all EXPECT, so a failure still reaches the set_value and join at the end.
    std::thread worker([f = stop.get_future()]() mutable { f.wait(); });
    const auto handle = static_cast<os::NativeThreadHandle>(worker.native_handle());

    EXPECT_EQ(os::GetThreadPriorityValue(handle), os::kThreadPriorityNormal) << "new thread";
    // Lowering never needs a privilege.
    EXPECT_TRUE(os::SetThreadPriorityValue(handle, os::kThreadPriorityBelowNormal));
    EXPECT_EQ(os::GetThreadPriorityValue(handle), os::kThreadPriorityBelowNormal);
    EXPECT_TRUE(os::SetThreadPriorityValue(handle, os::kThreadPriorityIdle));
    EXPECT_EQ(os::GetThreadPriorityValue(handle), os::kThreadPriorityIdle);
    EXPECT_EQ(os::GetThreadPriorityValue(os::CurrentNativeThread()), os::kThreadPriorityNormal)
        << "only the worker changed";

    EXPECT_FALSE(os::SetThreadPriorityValue(handle, 7)) << "not a priority value";
    EXPECT_EQ(os::GetThreadPriorityValue(handle), os::kThreadPriorityIdle);

    stop.set_value();
    worker.join();
}

} // namespace

#include "os/clock.h"
#include "os/event.h"
#include "os/message_box.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

TEST(OsEvent, AutoResetWakesOnceManualStays)
{
    os::Event autoEvent;
    std::thread t([&] { autoEvent.Set(); });
    EXPECT_TRUE(autoEvent.Wait());
    t.join();
    EXPECT_FALSE(autoEvent.Wait(0));

    os::Event manual(os::Event::Reset::Manual);
    manual.Set();
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(1));
}

TEST(OsClock, FakeClockMovesOnlyWhenTold)
{
    os::FakeClock clock(100);
    EXPECT_EQ(clock.NowMs(), 100u);
    clock.Advance(5);
    EXPECT_EQ(clock.NowMs(), 105u);
    const uint64_t a = os::SystemClock().NowMs();
    EXPECT_GE(os::SystemClock().NowMs(), a);
}

struct RecordingBackend : os::IMessageBoxBackend
{
    std::string caption, text;
    void Show(const std::string& c, const std::string& t, os::MessageBoxKind) override
    {
        caption = c;
        text = t;
    }
};

TEST(OsMessageBox, BackendCanBeReplaced)
{
    RecordingBackend backend;
    os::IMessageBoxBackend* previous = os::SetMessageBoxBackend(&backend);
    os::ShowMessageBox("Caption", "Text", os::MessageBoxKind::Error);
    os::SetMessageBoxBackend(previous);
    EXPECT_EQ(backend.caption, "Caption");
    EXPECT_EQ(backend.text, "Text");
}

} // namespace

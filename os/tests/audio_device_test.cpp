#include "os/audio_device.h"
#include "os/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

struct Recorder
{
    struct Call
    {
        os::AudioFlow flow;
        os::AudioRole role;
        std::u16string id;
        std::thread::id thread;
    };
    std::mutex lock;
    std::vector<Call> calls;

    os::AudioDeviceWatcher::Callback Callback()
    {
        return [this](os::AudioFlow flow, os::AudioRole role, const std::u16string& id)
        {
            std::lock_guard<std::mutex> guard(lock);
            calls.push_back({flow, role, id, std::this_thread::get_id()});
        };
    }
    std::vector<Call> Calls()
    {
        std::lock_guard<std::mutex> guard(lock);
        return calls;
    }
};

} // namespace

TEST(AudioDeviceWatcher, InjectedChangesArriveOnAnotherThreadUntilStopped)
{
    Recorder recorder;
    os::AudioDeviceWatcher watcher;
    ASSERT_TRUE(watcher.Start(recorder.Callback()));
    EXPECT_TRUE(watcher.IsRunning());
    EXPECT_EQ(os::InjectAudioDeviceChange(os::AudioFlow::Capture, os::AudioRole::Multimedia, u"mic"), 1);
    const auto calls = recorder.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].flow, os::AudioFlow::Capture);
    EXPECT_EQ(calls[0].role, os::AudioRole::Multimedia);
    EXPECT_EQ(calls[0].id, u"mic");
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());

    watcher.Stop();
    EXPECT_FALSE(watcher.IsRunning());
    EXPECT_EQ(os::InjectAudioDeviceChange(os::AudioFlow::Render, os::AudioRole::Console, u"x"), 0);
    EXPECT_EQ(recorder.Calls().size(), 1u);
}

TEST(AudioDeviceWatcher, ReportsNothingAtStartAndADisconnectAsAChangeForEveryRole)
{
    Recorder recorder;
    std::atomic<bool> connected{true};
    os::AudioDeviceWatcher watcher;
    ASSERT_TRUE(watcher.Start(
        recorder.Callback(), [&] { return connected.load(); }, 5));
    os::SleepMs(60);
    EXPECT_TRUE(recorder.Calls().empty());

    connected = false;
    const uint64_t end = os::MonotonicMs() + 2000;
    while (recorder.Calls().size() < 3 && os::MonotonicMs() < end)
        os::SleepMs(2);
    os::SleepMs(30); // a device that stays disconnected is one change, not one per poll
    const auto calls = recorder.Calls();
    ASSERT_EQ(calls.size(), 3u);
    const std::u16string expected = []
    {
        std::u16string id;
        for (char c : os::DefaultAudioOutputName() + " #1")
            id += static_cast<char16_t>(static_cast<unsigned char>(c));
        return id;
    }();
    const os::AudioRole roles[] = {os::AudioRole::Console, os::AudioRole::Multimedia,
                                   os::AudioRole::Communications};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(calls[i].flow, os::AudioFlow::Render);
        EXPECT_EQ(calls[i].role, roles[i]);
        EXPECT_EQ(calls[i].id, expected);
    }
}

/*
 * Scripts the answers of a host resolver and checks what the internet monitor makes of them,
 * without asking a name server. The monitor polls on a thread of its own, while listeners of its
 * changed signal are called from DispatchChanges, so each test plays the main thread's frames by
 * calling that itself. ScriptedResolver is shared by both threads and locks its state; Recorder
 * has no lock, because it is filled from DispatchChanges. Most tests follow one order: attach the
 * listener, start polling, dispatch until enough answers were asked for, stop, then dispatch once
 * more for a change still waiting.
 */
#include "Game/Windows/Session/CInternetMonitor.h"

#include "Game/Services/ServiceRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace
{

using namespace std::chrono_literals;

// A resolver whose answers the test scripts: each call takes the next answer, and the last one
// repeats. "up" resolves the loopback address (numeric: no name server is asked).
class ScriptedResolver
{
public:
    // Fail makes the resolver return false, Empty makes it return true with no address in the
    // list, and Up gives a real address. Empty is kept apart from Fail because the monitor has to
    // treat a successful but empty result as unreachable too.
    enum Answer
    {
        Fail,
        Empty,
        Up
    };

    // The list needs at least one entry, since the index of the last answer is taken as size() -
    // 1.
    explicit ScriptedResolver(std::vector<Answer> answers) : m_Answers(std::move(answers)) {}

    // The returned function keeps a pointer to this object, so the resolver must outlive the
    // monitor. The tests get this by declaring the resolver first, as locals are destroyed in
    // reverse order.
    game::CInternetMonitor::Resolver Get()
    {
        return [this](const std::string& host, const std::string& port, std::vector<os::StreamAddress>& out)
        {
            Answer answer;
            {
                // The lock covers only the bookkeeping and ends before the resolving below, so
                // Calls() on the main thread does not wait for a lookup.
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Asked.emplace_back(host, port);
                // With the answers Fail and Up, call 0 takes index 0, call 1 takes index 1, and
                // call 2 and later stay at index 1.
                answer = m_Answers[std::min(m_Calls, m_Answers.size() - 1)];
                ++m_Calls;
            }
            out.clear();
            if (answer == Fail)
                return false;
            if (answer == Up)
                return os::ResolveStreamHost("127.0.0.1", "80", out);
            return true;
        };
    }

    size_t Calls()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Calls;
    }
    // Returns a copy made under the lock, so a test can walk through it while the thread adds more
    // entries.
    std::vector<std::pair<std::string, std::string>> Asked()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Asked;
    }

private:
    std::mutex m_Mutex;
    std::vector<Answer> m_Answers;
    size_t m_Calls = 0;
    std::vector<std::pair<std::string, std::string>> m_Asked;
};

// Runs frames (DispatchChanges) until the resolver has been asked `calls` times, then one more.
void DispatchUntil(game::CInternetMonitor& monitor, ScriptedResolver& resolver, size_t calls)
{
    // The count rises when an answer is asked for, before the monitor has dealt with it. That is
    // why the callers stop the monitor and dispatch again before they look at the result.
    while (resolver.Calls() < calls)
    {
        monitor.DispatchChanges();
        std::this_thread::sleep_for(1ms);
    }
}

// Keeps each announced value together with the thread it arrived on. The connected function points
// at this object, so nothing may be dispatched once the recorder is gone.
struct Recorder
{
    std::vector<bool> values;
    std::vector<std::thread::id> threads;
    void Attach(game::CInternetMonitor& monitor)
    {
        monitor.changed.Connect(this,
                                [this](bool value)
                                {
                                    values.push_back(value);
                                    threads.push_back(std::this_thread::get_id());
                                });
    }
};

TEST(InternetMonitor, RepeatedFailuresAreAnnouncedOnceOnTheMainThread)
{
    ScriptedResolver resolver({ScriptedResolver::Fail});
    game::CInternetMonitor monitor(resolver.Get(), 10ms);
    Recorder recorder;
    recorder.Attach(monitor);
    monitor.StartPolling({"127.0.0.1", "8765"});
    EXPECT_TRUE(monitor.IsAvailable()); // nothing is checked before the first interval

    // Polling is serial, so by the third request the first two failures have been handled; a
    // monitor that announced each failure would have recorded more than one value.
    DispatchUntil(monitor, resolver, 3);
    monitor.Stop();
    monitor.DispatchChanges();
    EXPECT_FALSE(monitor.IsAvailable());
    EXPECT_EQ(recorder.values, std::vector<bool>({false}));
    ASSERT_EQ(recorder.threads.size(), 1u);
    EXPECT_EQ(recorder.threads[0], std::this_thread::get_id());
}

TEST(InternetMonitor, ARecoveryIsAnnouncedOnceAndTheHostAndPortAreResolvedAsGiven)
{
    ScriptedResolver resolver({ScriptedResolver::Fail, ScriptedResolver::Up});
    game::CInternetMonitor monitor(resolver.Get(), 10ms);
    Recorder recorder;
    recorder.Attach(monitor);
    monitor.StartPolling({"127.0.0.1", "8765"});
    DispatchUntil(monitor, resolver, 4);
    monitor.Stop();
    monitor.DispatchChanges();
    EXPECT_TRUE(monitor.IsAvailable());
    EXPECT_EQ(recorder.values, std::vector<bool>({false, true}));
    for (const auto& asked : resolver.Asked())
        EXPECT_EQ(asked, std::make_pair(std::string("127.0.0.1"), std::string("8765")));
}

// The script is Empty, Empty, Up, and the expected record is one false followed by one true: the
// second empty answer adds nothing, and the recovery shows that polling went on after it.
TEST(InternetMonitor, AnEmptyResultIsUnreachableAndPollingGoesOn)
{
    ScriptedResolver resolver({ScriptedResolver::Empty, ScriptedResolver::Empty, ScriptedResolver::Up});
    game::CInternetMonitor monitor(resolver.Get(), 10ms);
    Recorder recorder;
    recorder.Attach(monitor);
    monitor.StartPolling({"entry.example", "443"});
    DispatchUntil(monitor, resolver, 4);
    monitor.Stop();
    monitor.DispatchChanges();
    EXPECT_EQ(recorder.values, std::vector<bool>({false, true}));
}

TEST(InternetMonitor, AnEmptyHostIsNeverCheckedAndStaysAvailable)
{
    ScriptedResolver resolver({ScriptedResolver::Fail});
    game::CInternetMonitor monitor(resolver.Get(), 1ms);
    // The inert entry address gives an empty host.
    game::CScopedService<game::IEntryAddress> entry(game::IEntryAddress::CreateDouble());
    // Without an argument the address comes from the installed entry address service. Twenty
    // milliseconds at a 1 ms interval leave room for many checks, so a count of 0 shows that the
    // empty host held them back.
    monitor.StartPolling();
    std::this_thread::sleep_for(20ms);
    monitor.DispatchChanges();
    EXPECT_TRUE(monitor.IsAvailable());
    EXPECT_EQ(resolver.Calls(), 0u);
}

TEST(InternetMonitor, StartPollingRunsOneThreadAndStopEndsASleepingThreadAtOnce)
{
    // With an interval of an hour no check falls due during the test, which is why no call is
    // expected. If Stop waited for the interval to pass, the test would hang here instead of
    // failing.
    ScriptedResolver resolver({ScriptedResolver::Up});
    game::CInternetMonitor monitor(resolver.Get(), std::chrono::hours(1));
    monitor.StartPolling({"127.0.0.1", "80"});
    monitor.StartPolling({"127.0.0.1", "80"});
    monitor.Stop(); // returns although the hour-long wait has not passed
    EXPECT_EQ(resolver.Calls(), 0u);
}

// The thread flaps as fast as it can while the main thread dispatches, subscribes and unsubscribes:
// the tsan preset checks that nothing is shared without the lock, and the announcements alternate.
TEST(InternetMonitor, StressFlappingThreadAgainstMainThreadDispatch)
{
    for (int round = 0; round < 5; ++round)
    {
        // Atomic because the polling thread counts while the loop below reads. It is declared
        // before the monitor, whose resolver holds a reference to it.
        std::atomic<int> calls{0};
        game::CInternetMonitor monitor(
            [&calls](const std::string&, const std::string&, std::vector<os::StreamAddress>& out)
            {
                out.clear();
                // Calls 0, 2, 4 and so on fail and the odd ones succeed, so the first change to
                // announce is a loss.
                if (calls.fetch_add(1) % 2 == 0)
                    return false;
                return os::ResolveStreamHost("127.0.0.1", "80", out);
            },
            std::chrono::milliseconds(0));
        std::vector<bool> seen;
        monitor.changed.Connect(&seen, [&seen](bool value) { seen.push_back(value); });
        monitor.StartPolling({"127.0.0.1", "80"});
        int tag = 0;
        while (calls.load() < 200)
        {
            monitor.changed.Connect(&tag, [](bool) {});
            monitor.DispatchChanges();
            monitor.changed.Disconnect(&tag);
            (void)monitor.IsAvailable();
        }
        monitor.Stop();
        monitor.DispatchChanges();
        bool expected = false;
        // Flaps between two dispatches may go unseen, so the number of values is left open. Their
        // order is not: false comes first, and two equal values in a row would mean a change was
        // announced twice.
        for (const bool value : seen)
        {
            ASSERT_EQ(value, expected);
            expected = !expected;
        }
    }
}

} // namespace

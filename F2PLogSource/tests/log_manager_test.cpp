/*
 * Checks the way of a record from a source through the process-wide F2PLogManager to its
 * listeners. Delivery can lag behind the logging call, so the tests wait with WaitForMessage or
 * Flush before they read what a CaptureListener collected. The manager also serves as a source
 * itself, under the name General. Because it is shared by the tests in the process, record ids are
 * compared with those of neighbouring records and not with fixed numbers.
 */
#include "CaptureListener.h"
#include "F2PLogSource/F2PLogManager.h"
#include "F2PLogSource/F2PLogSource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace
{

// The defaults, level 3 and verbosity 1, lie within the maxima of 3 that the AddLogger test gives
// its listener.
void Log(const F2PLogSource& source, const std::string& message, int32_t level = 3, int32_t verbosity = 1)
{
    F2P_LOG(source, level, verbosity, "Test::Log", message);
}

TEST(F2PLogSourceNames, FirstUnnamedSourcesAreNumberedFromZeroUnderGeneral)
{
    // Run in a fresh process: the counter is process-wide and other tests make sources too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, which must exit with code 0 and print text to stderr that
    // matches the pattern. The source "Net" is not added to a parent, so its full name has no
    // General prefix.
    EXPECT_EXIT(
        {
            F2PLogSource a;
            F2PLogSource b;
            F2PLogSource named("Net");
            F2PLogSource::AddLogger(F2PLogManager::Instance(), a);
            F2PLogSource::AddLogger(F2PLogManager::Instance(), b);
            std::fprintf(stderr, "[%s][%s][%s][%s]", a.FullName().c_str(), b.FullName().c_str(),
                         named.FullName().c_str(), F2PLogManager::Instance().FullName().c_str());
            std::exit(0);
        },
        testing::ExitedWithCode(0), "\\[General->UnName_0\\]\\[General->UnName_1\\]\\[Net\\]\\[General\\]");
}

TEST(F2PLogSourceNames, AddLoggerNamesTheChildAndLogsThroughTheParent)
{
    CaptureListener listener({0, 2, 9}, 3, 3);
    // Registered before the sources are linked, because AddLogger itself writes a record: two
    // links and one Log call make the three lines expected below.
    F2PLogManager::Instance().AddListener(&listener);
    F2PLogSource outer("Outer");
    F2PLogSource inner("Inner");
    F2PLogSource::AddLogger(F2PLogManager::Instance(), outer);
    F2PLogSource::AddLogger(outer, inner);
    EXPECT_EQ(inner.FullName(), "General->Outer->Inner");
    EXPECT_EQ(inner.Manager(), &F2PLogManager::Instance());
    Log(inner, "done");
    ASSERT_TRUE(listener.WaitForMessage("done"));
    const auto lines = listener.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], " General F2PLogSource::AddLogger Add inner logger Outer\n");
    // The link record comes from the parent, so adding Inner is logged under General->Outer.
    EXPECT_EQ(lines[1], " General->Outer F2PLogSource::AddLogger Add inner logger Inner\n");
    EXPECT_EQ(lines[2], " General->Outer->Inner Test::Log done\n");
    const F2PLogMessage first = listener.Records()[0];
    EXPECT_EQ(first.m_Level, 3);
    EXPECT_EQ(first.m_Verbosity, 1);
}

TEST(F2PLogManager, DeliversRecordsInOrderWithTheirFields)
{
    // Maxima of 10 let the third record through, which has level 7 and verbosity 5.
    CaptureListener listener({9}, 10, 10);
    F2PLogManager& manager = F2PLogManager::Instance();
    manager.AddListener(&listener);
    manager.AddListener(&listener); // a second registration changes nothing
    F2PLogSource::AddLog("here.cpp:1", "one\n", manager, 2, 0, "Fn");
    F2PLogSource::AddLog("here.cpp:2", "two\n\n", manager, 4, 1, "Fn");
    F2PLogSource::AddLog("here.cpp:3", "three", manager, 7, 5, "Fn");
    ASSERT_TRUE(listener.WaitForMessage("three"));
    ASSERT_TRUE(manager.Flush(5000));

    const auto records = listener.Records();
    ASSERT_EQ(records.size(), 3u);
    // One trailing newline is taken off the stored message and formatting adds one back: "two\n\n"
    // is stored as "two\n" and printed as " two\n\n", while "three" gains a newline only in its
    // line.
    EXPECT_EQ(records[0].m_Message, "one");
    EXPECT_EQ(records[1].m_Message, "two\n");
    EXPECT_EQ(records[0].m_Location, "here.cpp:1");
    EXPECT_EQ(records[0].m_Function, "Fn");
    EXPECT_EQ(records[0].m_SourceName, "General");
    EXPECT_EQ(records[0].m_SourceFullName, "General");
    EXPECT_EQ(records[1].m_Level, 4);
    EXPECT_EQ(records[1].m_Verbosity, 1);
    EXPECT_EQ(records[1].m_Id, records[0].m_Id + 1);
    EXPECT_EQ(records[2].m_Id, records[0].m_Id + 2);
    EXPECT_GE(records[2].m_Clock, records[0].m_Clock);
    EXPECT_GT(records[0].m_Time, 1600000000);
    EXPECT_EQ(listener.Lines(), (std::vector<std::string>{" one\n", " two\n\n", " three\n"}));

    manager.RemoveListener(&listener);
    Log(manager, "after removal");
    // Without this wait the count could still be 3 merely because the record had not been
    // delivered yet.
    ASSERT_TRUE(manager.Flush(5000));
    EXPECT_EQ(listener.Records().size(), 3u);
}

TEST(F2PLogManager, ConcurrentSourcesLoseNothingAndKeepTheirOrder)
{
    CaptureListener listener({9});
    F2PLogManager& manager = F2PLogManager::Instance();
    manager.AddListener(&listener);
    constexpr int kThreads = 4;
    constexpr int kEach = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [t, &manager]
            {
                for (int i = 0; i < kEach; ++i)
                    Log(manager, std::to_string(t) + ":" + std::to_string(i));
            });
    for (auto& thread : threads)
        thread.join();
    // The threads are joined first, so the flush covers all 4 * 250 = 1000 records.
    ASSERT_TRUE(manager.Flush(10000));

    const auto records = listener.Records();
    ASSERT_EQ(records.size(), size_t(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    for (size_t i = 0; i < records.size(); ++i)
    {
        if (i > 0)
        {
            EXPECT_EQ(records[i].m_Id, records[i - 1].m_Id + 1);
        }
        // Ids rise by exactly 1 over the whole stream, but message order is fixed only within a
        // thread: "2:17" must be the 18th record of thread 2, whatever other threads logged in
        // between.
        const std::string& m = records[i].m_Message;
        const int t = std::stoi(m.substr(0, m.find(':')));
        EXPECT_EQ(std::stoi(m.substr(m.find(':') + 1)), next[t]++);
    }
}

TEST(F2PLogManager, ASourceWithoutManagerCannotLog)
{
    F2PLogSource loose("Loose");
    testing::internal::CaptureStdout();
    // The notice goes to standard output before the call returns, and the message text itself is
    // not printed.
    Log(loose, "lost");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " Call AddLog on uninitialized F2PLogSource ");
}

TEST(F2PLogManager, ALocationIsTheFileNameAndLine)
{
    EXPECT_EQ(F2PLogLocation("/src/HttpBridge/main.cpp", 12), "main.cpp:12");
    EXPECT_EQ(F2PLogLocation("main.cpp", 3), "main.cpp:3");
}

} // namespace

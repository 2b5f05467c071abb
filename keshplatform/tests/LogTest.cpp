/*
 * Exercises the logging core through the shared Logger instance. A record, made by a macro or by
 * hand, passes the enabled levels and then the mask and filter of a sink, may be formatted, and
 * ends in a writer that stores or counts it for comparison. Since the Logger is shared, a test
 * adds its sinks and enables levels before it logs, or lets a capture object collect the records,
 * and the fixture clears both settings afterwards.
 */
#include "kesh/log/Log.h"

#include "testing/KeshLogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

using kesh::log::Logger;
using kesh::log::Record;
using kesh::log::Sink;

// Keeps texts and levels in step, one entry in both per record. The vectors have no lock, so it
// suits tests that log from one thread.
struct CountingWriter : kesh::log::IWriter
{
    void Write(const Record& record, const std::string& text) override
    {
        texts.push_back(text);
        levels.push_back(record.GetLevel());
    }
    std::vector<std::string> texts;
    std::vector<int> levels;
};

// Logs from inside its own writer, as a file sink that reports its own failures would.
struct NestingWriter : CountingWriter
{
    void Write(const Record& record, const std::string& text) override
    {
        // Stored before logging again, so the outer text is kept first. If the logger handed the
        // nested record back to this writer, the two would call each other without end.
        CountingWriter::Write(record, text);
        KESH_LOG(kesh::log::kWarning) << "nested";
    }
};

// The brackets show that a text went through the formatter, and calls shows how often it was made.
struct CountingFormatter : kesh::log::IFormatter
{
    std::string Format(const Record& record) override
    {
        ++calls;
        return "[" + record.GetText() + "]";
    }
    std::atomic<int> calls{0};
};

class LogCore : public ::testing::Test
{
protected:
    // The Logger outlives the test object, so sinks and levels left behind would leak into the
    // next test. The mask-zero test depends on this, as it sets no levels and expects silence.
    void TearDown() override
    {
        Logger::Instance().SetEnabledLevels(0);
        Logger::Instance().RemoveAllSinks();
    }
    // The default mask has all 32 bits set, so it takes any nonzero level. Filter and formatter
    // keep their defaults unless the test sets them.
    static Sink MakeSink(std::shared_ptr<kesh::log::IWriter> writer, uint32_t mask = 0xFFFFFFFFu)
    {
        Sink s;
        s.levelMask = mask;
        s.writer = std::move(writer);
        return s;
    }
};

TEST_F(LogCore, AppendAndAppendWordSpacing)
{
    Record words(8, "f", "file", 1);
    words.AppendWord("a");
    words.AppendWord(std::string("b"));
    EXPECT_EQ(words.GetText(), "a b");

    Record joined(8, "f", "file", 1);
    joined.Append("a");
    joined.Append("b");
    EXPECT_EQ(joined.GetText(), "ab");

    // The space depends on there being text already, not on an earlier call: after an empty
    // Append, "x" gets no leading space and 42 gets one.
    Record emptyFirst(8, "f", "file", 1);
    emptyFirst.Append("");
    emptyFirst.AppendWord("x");
    emptyFirst.AppendWord(42);
    EXPECT_EQ(emptyFirst.GetText(), "x 42");

    Record moved(std::move(emptyFirst));
    EXPECT_EQ(moved.GetText(), "x 42");
    // Reading the moved-from record is intended: the move must leave its text empty, not just in
    // some valid state.
    EXPECT_EQ(emptyFirst.GetText(), "");
}

TEST_F(LogCore, RecordCarriesSiteAndTime)
{
    // Time stamps count units of 100 nanoseconds since the system clock's epoch, hence
    // microseconds times 10.
    const auto before = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count() *
                        10;
    Record r(kesh::log::kError, "void f()", "f.cpp", 7);
    EXPECT_EQ(r.GetLevel(), 2);
    EXPECT_STREQ(r.GetFunction(), "void f()");
    EXPECT_EQ(r.GetLine(), 7);
    // The 10 units of slack equal one microsecond, and the upper bound on the next line is one
    // minute.
    EXPECT_GE(r.GetTimeStamp(), before - 10);
    EXPECT_LT(r.GetTimeStamp() - before, 10'000'000 * 60LL);
}

TEST_F(LogCore, MaskZeroRunsNoSinkAndBuildsNothing)
{
    auto writer = std::make_shared<CountingWriter>();
    ASSERT_TRUE(Logger::Instance().AddSink(MakeSink(writer)));
    int evaluated = 0;
    auto touch = [&]
    {
        ++evaluated;
        return "word";
    };
    // No level is enabled, so the streamed argument must not even be evaluated. The two checks
    // below have false conditions and would build their messages if levels were on.
    KESH_LOG(kesh::log::kError) << touch();
    KESH_CHECK(false, touch());
    KESH_CHECK_GT(0, 0, touch());
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(writer->texts.empty());
}

TEST_F(LogCore, FailedChecksBuildTheirText)
{
    testing_support::KeshLogCapture capture;
    const int res = 0;
    KESH_CHECK_GT(res, 0, "MultiByteToWideChar return must be greater than 0");
    // The macro puts the source text of the condition into the message, so renaming this variable
    // changes the expected string.
    const bool joinable = false;
    KESH_CHECK(joinable, "Can't get thread priority when thread is not joinable")
        << kesh::log::Attribute("priority", -2);
    // Checks that hold leave no record, which the count of 2 below confirms.
    KESH_CHECK(res == 0, "holds, so nothing is written");
    KESH_CHECK_EQ(res, 0, "holds too");

    const auto records = capture.Records();
    ASSERT_EQ(records.size(), 2u);
    // Failed checks are logged at level 64, apart from kError, which is 2.
    EXPECT_EQ(records[0].level, 64);
    EXPECT_EQ(records[0].text, "MultiByteToWideChar return must be greater than 0 "
                               "(Expected: (res) > (0), actual: 0 vs 0)");
    EXPECT_EQ(records[1].text, "Can't get thread priority when thread is not joinable (Expected: joinable)");
    EXPECT_EQ(records[1].Attr("priority"), "-2");
}

TEST_F(LogCore, LevelMasksAndLevelZero)
{
    auto errors = std::make_shared<CountingWriter>();
    auto all = std::make_shared<CountingWriter>();
    ASSERT_TRUE(Logger::Instance().AddSink(MakeSink(errors, kesh::log::kError)));
    ASSERT_TRUE(Logger::Instance().AddSink(MakeSink(all)));
    // Two gates apply in turn. "i" passes this one but not the mask of the errors sink; "w" stops
    // here, although the other sink's mask would take it.
    Logger::Instance().SetEnabledLevels(kesh::log::kError | kesh::log::kInfo);

    KESH_LOG(kesh::log::kError) << "e";
    KESH_LOG(kesh::log::kInfo) << "i";
    KESH_LOG(kesh::log::kWarning) << "w (level off)";
    // The record is admitted as kError but carries level 0, and 0 combined with any mask is 0, so
    // even the full mask misses it.
    KESH_LOG_AS(kesh::log::kError, kesh::log::kSuccess) << "ok (no sink takes level 0)";

    EXPECT_EQ(errors->texts, (std::vector<std::string>{"e"}));
    EXPECT_EQ(all->texts, (std::vector<std::string>{"e", "i"}));
}

TEST_F(LogCore, WriterLoggingInsideItsSinkSkipsItselfOnly)
{
    auto nesting = std::make_shared<NestingWriter>();
    auto other = std::make_shared<CountingWriter>();
    // The order of adding matters: this sink runs first, so its nested record reaches the other
    // sink before the outer one does.
    ASSERT_TRUE(Logger::Instance().AddSink(MakeSink(nesting)));
    ASSERT_TRUE(Logger::Instance().AddSink(MakeSink(other)));
    Logger::Instance().SetEnabledLevels(0xFF);

    KESH_LOG(kesh::log::kInfo) << "outer";

    EXPECT_EQ(nesting->texts, (std::vector<std::string>{"outer"}));
    // The other sink gets the nested record (written while the first sink ran) and the outer one.
    EXPECT_EQ(other->texts, (std::vector<std::string>{"nested", "outer"}));
}

TEST_F(LogCore, FilterAndSharedFormatter)
{
    struct OnlyLine7 : kesh::log::IFilter
    {
        bool Accept(const Record& r) override { return r.GetLine() == 7; }
    };
    auto formatter = std::make_shared<CountingFormatter>();
    auto a = std::make_shared<CountingWriter>();
    auto b = std::make_shared<CountingWriter>();
    auto filtered = std::make_shared<CountingWriter>();
    Sink sa = MakeSink(a), sb = MakeSink(b), sf = MakeSink(filtered);
    sa.formatter = formatter;
    sb.formatter = formatter;
    sf.filter = std::make_shared<OnlyLine7>();
    Logger& logger = Logger::Instance();
    ASSERT_TRUE(logger.AddSink(sa));
    ASSERT_TRUE(logger.AddSink(sb));
    ASSERT_TRUE(logger.AddSink(sf));
    logger.SetEnabledLevels(0xFF);

    Record r(kesh::log::kInfo, "f", "file", 3);
    r.AppendWord("hello");
    logger.Write(std::move(r));

    // Two sinks share this formatter, so the text is made once for the record and used for both.
    EXPECT_EQ(formatter->calls, 1);
    EXPECT_EQ(a->texts, (std::vector<std::string>{"[hello]"}));
    EXPECT_EQ(b->texts, (std::vector<std::string>{"[hello]"}));
    EXPECT_TRUE(filtered->texts.empty());
}

TEST_F(LogCore, SixtyFifthSinkIsRefused)
{
    Logger& logger = Logger::Instance();
    auto writer = std::make_shared<CountingWriter>();
    // The same writer may be added repeatedly; each addition takes up a place.
    for (size_t i = 0; i < Logger::kMaxSinks; ++i)
        ASSERT_TRUE(logger.AddSink(MakeSink(writer)));
    EXPECT_FALSE(logger.AddSink(MakeSink(writer)));
    EXPECT_FALSE(logger.AddSink(Sink{})) << "a sink without a writer";
    EXPECT_EQ(logger.GetSinkCount(), Logger::kMaxSinks);
    // One call removes all sinks that use this writer, taking the count from the maximum to 0.
    EXPECT_TRUE(logger.RemoveSink(writer));
    EXPECT_EQ(logger.GetSinkCount(), 0u);
}

TEST_F(LogCore, ConcurrentWritersAndSinkChanges)
{
    struct Counter : kesh::log::IWriter
    {
        void Write(const Record&, const std::string&) override { ++count; }
        // Atomic because several threads may be inside Write at once.
        std::atomic<int> count{0};
    };
    auto counter = std::make_shared<Counter>();
    Logger& logger = Logger::Instance();
    ASSERT_TRUE(logger.AddSink(MakeSink(counter)));
    logger.SetEnabledLevels(0xFF);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            []
            {
                for (int i = 0; i < 500; ++i)
                    KESH_LOG(kesh::log::kInfo) << i;
            });
    auto extra = std::make_shared<CountingWriter>();
    for (int i = 0; i < 50; ++i)
    {
        // Mask 0 matches no level, so extra's unlocked vectors stay untouched while the sink list
        // changes under the logging threads.
        logger.AddSink(MakeSink(extra, 0));
        logger.RemoveSink(extra);
    }
    for (auto& t : threads)
        t.join();
    // 4 threads times 500 records, read after the joins; changing other sinks must not cost this
    // one a record.
    EXPECT_EQ(counter->count, 2000);
}

} // namespace

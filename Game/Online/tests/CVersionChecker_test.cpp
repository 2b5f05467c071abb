// The local version, the version arithmetic and the server check driven tick by tick.

#include "Game/Online/CVersionChecker.h"
#include "OnlineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using game::CVersionChecker;
using testing_support::HttpReply;

// Text is split at the dots. A piece that does not start with a digit is dropped, so "1.b2.3"
// gives 1, 3; digits before a letter count, so "2b" gives 2. Empty pieces vanish, and a number too
// large for int32_t becomes INT32_MAX.
TEST(VersionChecker, ParsesFormatsAndCompares)
{
    struct Parse
    {
        std::string text;
        std::vector<int32_t> components;
    };
    const Parse parses[] = {
        {"1.4.7.1203", {1, 4, 7, 1203}},
        {"1.b2.3", {1, 3}},
        {"1.2b.3", {1, 2, 3}},
        {"", {}},
        {"..1..", {1}},
        {"99999999999.1", {INT32_MAX, 1}},
    };
    for (const Parse& p : parses)
        EXPECT_EQ(CVersionChecker::ParseVersion(p.text), p.components) << p.text;
    // The second argument limits how many components are written. Shorter versions are not padded,
    // and 0 means no limit.
    EXPECT_EQ(CVersionChecker::FormatVersion({1, 4, 7, 1203}, 3), "1.4.7");
    EXPECT_EQ(CVersionChecker::FormatVersion({1, 4}, 3), "1.4");
    EXPECT_EQ(CVersionChecker::FormatVersion({1, 4}, 0), "1.4");
    EXPECT_EQ(CVersionChecker::FormatVersion({}, 3), "");

    struct Order
    {
        std::string a, b;
        bool older;
    };
    // Components compare as numbers, so 9 is older than 10, and a missing component counts as
    // zero, so "1.2" and "1.2.0" are equal in both directions. The empty version is therefore
    // older than "0.0.1".
    const Order orders[] = {
        {"1.9", "1.10", true},  {"1.10", "1.9", false},  {"1.2", "1.2.0", false}, {"1.2.0", "1.2", false},
        {"1.2", "1.2.1", true}, {"1.2.1", "1.2", false}, {"1.2", "1.2", false},   {"", "0.0.1", true},
    };
    for (const Order& o : orders)
        EXPECT_EQ(
            CVersionChecker::IsOlder(CVersionChecker::ParseVersion(o.a), CVersionChecker::ParseVersion(o.b)),
            o.older)
            << o.a << " < " << o.b;
}

TEST(VersionChecker, LocalVersionComesFromVersionXml)
{
    testing_support::TempDir dir;
    struct Case
    {
        const char* xml; // null: no file
        std::string version, shortVersion;
    };
    // A missing id, another root element, broken XML and a missing file all fall back to "0.0.1".
    // The short form keeps the first three components.
    const Case cases[] = {
        {"<?xml?><version id='1.4.7.1203'/>", "1.4.7.1203", "1.4.7"},
        {"<?xml?><version/>", "0.0.1", "0.0.1"},
        {"<?xml?><other id='2.0'/>", "0.0.1", "0.0.1"},
        {"<version id='2.0'", "0.0.1", "0.0.1"},
        {nullptr, "0.0.1", "0.0.1"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // Each case has its own file name, so the case without a file cannot pick up one written
        // earlier.
        const std::string name = "v" + std::to_string(n++) + ".xml";
        if (c.xml != nullptr)
            dir.Write(name, c.xml);
        const CVersionChecker checker(ob::fs::CPath::FromUtf8(dir / name).m_Path);
        EXPECT_EQ(checker.GetLocalVersion(), c.version) << (c.xml ? c.xml : "no file");
        EXPECT_EQ(checker.GetShortLocalVersion(), c.shortVersion);
    }
    // The sample content's file.
    const std::string sampleFile = std::filesystem::path(OB_TEST_DATA_DIR "/../../../../content/version.xml")
                                       .lexically_normal()
                                       .string();
    const CVersionChecker sample(ob::fs::CPath::FromUtf8(sampleFile).m_Path);
    EXPECT_EQ(sample.GetShortLocalVersion(), "1.0.0");
}

// Drives one checker with local version 1.4.7 through its states by calling Tick, and collects
// what it signals in m_Results.
class VersionCheck : public online_test::OnlineTest
{
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        m_Settings.Set("server_url", m_Server.Url(""));
        m_Checker = std::make_unique<CVersionChecker>(
            ob::fs::CPath::FromUtf8(m_Dir.Write("version.xml", "<?xml?><version id='1.4.7'/>")).m_Path);
        m_Checker->m_Result.Connect([this](int result) { m_Results.push_back(result); });
    }
    void TearDown() override
    {
        m_Checker.reset();
        OnlineTest::TearDown();
    }
    // Ticks (10 ms frames) until the checker is idle again.
    void RunCheck()
    {
        m_Checker->StartCheck();
        // The deadline is real time, so a checker that hangs ends in a failed expectation. Each
        // pass sleeps about 1 ms but reports 10 ms, so the checker's own answer limit runs faster
        // than the clock.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do
        {
            m_Checker->Tick(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (m_Checker->GetState() != CVersionChecker::kIdle &&
                 std::chrono::steady_clock::now() < deadline);
        EXPECT_EQ(m_Checker->GetState(), CVersionChecker::kIdle);
    }

    std::unique_ptr<CVersionChecker> m_Checker;
    std::vector<int> m_Results;
};

TEST_F(VersionCheck, ANewerServerVersionShowsTheMessageAndSignalsItsResult)
{
    // Newer than 1.4.7 because 10 is above 4; compared as text it would be older.
    m_Server.Route("/version.txt", HttpReply(200, "1.10"));
    // The value the message box returns is the one the checker must pass on in its signal.
    m_Boxes->result = 2;
    RunCheck();
    EXPECT_EQ(m_Boxes->texts, std::vector<std::string>{"$6385"});
    EXPECT_EQ(m_Results, std::vector<int>{2});
    // Signed with no parameters: only the hash of the salt.
    EXPECT_EQ(m_Server.Requests().back().query, "hash=" + testing_support::Md5HexForTest(online_test::kSalt));
}

TEST_F(VersionCheck, TheSameOrAnOlderServerVersionShowsNothing)
{
    // A trailing zero component does not make the server's version newer than 1.4.7.
    m_Server.Route("/version.txt", HttpReply(200, "1.4.7.0"));
    RunCheck();
    EXPECT_TRUE(m_Boxes->texts.empty());
    EXPECT_TRUE(m_Results.empty());
}

TEST_F(VersionCheck, AFailedFetchSignalsOne)
{
    RunCheck(); // 404
    EXPECT_TRUE(m_Boxes->texts.empty());
    EXPECT_EQ(m_Results, std::vector<int>{1});
}

TEST_F(VersionCheck, NoAnswerInTimeEndsTheCheck)
{
    m_Server.Route("/version.txt",
                   [](const testing_support::HttpLoggedRequest&)
                   {
                       HttpReply reply(200, "9.0");
                       reply.stall = true;
                       return reply;
                   });
    m_Checker->StartCheck();
    // Ticks of zero length move the state on without using up answer time, so the limit below is
    // measured exactly.
    m_Checker->Tick(0);
    EXPECT_EQ(m_Checker->GetState(), CVersionChecker::kWaiting);
    // The limit itself still counts as waiting; it takes one more millisecond to give up.
    m_Checker->Tick(CVersionChecker::kAnswerTimeMs);
    EXPECT_EQ(m_Checker->GetState(), CVersionChecker::kWaiting);
    m_Checker->Tick(1);
    EXPECT_EQ(m_Checker->GetState(), CVersionChecker::kFinish);
    // Finishing is a state of its own, and it takes another tick to get back to idle. Unlike a
    // failed fetch, running out of time signals nothing.
    m_Checker->Tick(0);
    EXPECT_EQ(m_Checker->GetState(), CVersionChecker::kIdle);
    EXPECT_TRUE(m_Results.empty());
}

TEST_F(VersionCheck, ABoxClosedAfterTheCheckerWentSignalsNothing)
{
    m_Server.Route("/version.txt", HttpReply(200, "2.0"));
    // The box stays open and its close callback is kept in m_Boxes->open, while the checker
    // already goes back to idle.
    m_Boxes->closeAtOnce = false;
    RunCheck();
    ASSERT_EQ(m_Boxes->open.size(), 1u);
    m_Checker.reset();
    // The callback outlives the checker it came from, so closing the box now must neither reach
    // that object nor signal a result.
    m_Boxes->open.front()(0);
    EXPECT_TRUE(m_Results.empty());
}

} // namespace

// The decor quest: its configuration, the greenfires table, the mode machine from the schedule to
// the time-out, rounds paying greenfires, the decor earned and dropped, and restarts.

#include "DecorFixture.h"

#include "Game/Decor/CDecorQuest.h"
#include "Game/Events/CTimeClient.h"
#include "Game/Online/CHttpClient.h"
#include "Game/Services/DecorQuestWindows.h"
#include "Game/Services/IOnlineMessageBox.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/Windows/Rewards/CDropManager.h"
#include "os/calendar.h"
#include "os/file.h"
#include "testing/ChestServiceRecorders.h"
#include "testing/OnlineTestSupport.h"

#include <ctime>

namespace decor_test
{
namespace
{

class CRecordingQuestWindows final : public game::IDecorQuestWindows
{
public:
    struct Window
    {
        int m_Kind;
        std::function<void(int)> m_Closed;
    };
    void ShowQuestWindow(game::CDecorQuest&, int kind, std::function<void(int)> closed) override
    {
        m_Windows.push_back({kind, std::move(closed)});
    }
    void OpenRound(const game::DecorRoundArgs& args) override { m_Rounds.push_back(args); }
    void OpenFinishWindow(game::CDecorQuest&, int score, int time, int booster,
                          std::function<void()> closed) override
    {
        m_Finishes.push_back(score + time + booster);
        m_FinishClosed = std::move(closed);
    }
    // Closes the latest window of the kind; false when none is open.
    bool Close(int kind, int code)
    {
        for (auto it = m_Windows.rbegin(); it != m_Windows.rend(); ++it)
            if (it->m_Kind == kind)
            {
                auto closed = std::move(it->m_Closed);
                m_Windows.erase(std::next(it).base());
                if (closed)
                    closed(code);
                return true;
            }
        return false;
    }
    int Count(int kind) const
    {
        return static_cast<int>(std::count_if(m_Windows.begin(), m_Windows.end(),
                                              [kind](const Window& w) { return w.m_Kind == kind; }));
    }
    std::vector<Window> m_Windows;
    std::vector<game::DecorRoundArgs> m_Rounds;
    std::vector<int> m_Finishes;
    std::function<void()> m_FinishClosed;
};

inline const char kQuestXml[] =
    R"(<decor_quest id="dq" play_time="3600" continue_time="600" continue_price="25" fires_for_decor="4"
         games_per_session="3" show_window_cooldown="0" push="1">
         <greenfires><g from="1000" value="3"/><g from="0" value="1"/><g from="5000" value="5"/></greenfires>
       </decor_quest>)";

class DecorQuestTest : public DecorTest
{
protected:
    static constexpr int64_t kStart = game_test::CWorldTime::kStartWallMs / 1000;

    DecorQuestTest()
    {
        game::SetHttpClientOff(true);
        game::RegisterDecorQuestPlaceType();
    }
    ~DecorQuestTest() override
    {
        m_Quest.reset();
        game::CTimeClient::DestroyInstance();
        game::SetHttpClientOff(false);
    }

    void SetUp() override
    {
        DecorTest::SetUp();
        game::CFundsHolder::Destroy();
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string text = "<?xml version=\"1.0\"?><game/>";
        ASSERT_TRUE(config->ReadXml(text.data(), text.size()));
        game::CFundsHolder::Create(config).Load(m_Funds);
        m_World.m_Triggers->m_NewTriggersComplete = true;
        MapObject place = MapObject::Group("decorquest", "DecorQuest");
        for (const char* clip : {"hidden_appear", "hidden_loop", "hidden_disappear"})
            place.Child(HiddenClip(clip, "decor_clip"));
        place.Child(MapObject::Area("area", 800, 900, 20, 20));
        MapScene().Add(place);
        Schedule({{"spring", kStart - 60, kStart + 86400}});
    }

    struct Entry
    {
        std::string id;
        int64_t start;
        int64_t end;
    };
    static std::string Date(int64_t utc)
    {
        std::tm tm{};
        os::UtcCalendarTime(utc - game::kScheduleZoneSeconds, tm);
        char text[32];
        std::strftime(text, sizeof text, game::kScheduleTimeFormat, &tm);
        return text;
    }
    void Schedule(const std::vector<Entry>& entries)
    {
        std::string text = "<?xml version=\"1.0\"?><s>";
        for (const Entry& e : entries)
            text += "<e id=\"" + e.id + "\" start=\"" + Date(e.start) + "\" end=\"" + Date(e.end) +
                    "\" hog_id=\"hog_a\" hog_clip=\"hog_a_clip\"><decor id=\"decor_gone\"/><decor "
                    "id=\"decor_fountain\"/>"
                    "<decor id=\"decor_statue\"/></e>";
        m_Dir.Write("properties/decor_schedule.debug.xml", text + "</s>");
    }

    game::CDecorQuest& StartQuest(const std::string& xml = kQuestXml, int serverOffset = 0)
    {
        Start();
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        const std::string text = "<?xml version=\"1.0\"?>" + xml;
        EXPECT_TRUE(document->ReadXml(text.data(), text.size()));
        m_Quest = std::make_unique<game::CDecorQuest>(*m_Store, m_State.m_DecorQuest, m_Map->GetMapScene(),
                                                      document.get());
        m_Quest->GetScheduler().OnServerTime(static_cast<int32_t>(Now() / 1000) + serverOffset);
        return *m_Quest;
    }
    // A frame: the clocks, the map, then the quest's tick as the map window runs it.
    void Step(int64_t ms)
    {
        After(ms);
        m_Quest->Tick();
    }
    void RunToActive()
    {
        Step(1000);
        Step(4000);
        Step(0);
        ASSERT_EQ(m_Quest->GetMode(), game::CDecorQuest::kActive);
    }
    game::CDecorQuestState& Saved() { return m_State.m_DecorQuest; }
    int64_t Seconds() const { return Now() / 1000; }

    game::CFundsState m_Funds{nullptr, ob::ShortString("funds")};
    std::shared_ptr<game_test::CFolderScheduleHost> m_Host =
        std::make_shared<game_test::CFolderScheduleHost>(m_Dir.MakeFolder("properties"));
    std::shared_ptr<CRecordingQuestWindows> m_Windows = std::make_shared<CRecordingQuestWindows>();
    game::CScopedService<game::IScheduleHost> m_HostService{m_Host};
    game::CScopedService<game::IDecorQuestWindows> m_WindowsService{m_Windows};
    game::CScopedService<game::IOnlineMessageBox> m_Boxes{
        std::make_shared<testing_support::RecordingOnlineMessageBox>()};
    std::unique_ptr<game::CDecorQuest> m_Quest;
};

TEST_F(DecorQuestTest, ReadsItsConfigurationAndTheGreenfiresTable)
{
    game::CDecorQuest& quest = StartQuest();
    EXPECT_EQ(quest.GetPlayTime(), 3600);
    EXPECT_EQ(quest.GetContinuePrice(), 25);
    EXPECT_EQ(quest.GetShowWindowCooldown(), 14400000) << "0 keeps the default, in ms";
    EXPECT_EQ(m_World.m_Triggers->m_Added.size(), 1u) << "the element is the unlock trigger";
    const std::vector<std::pair<int, int>> table = {{999, 1}, {1000, 3}, {100000, 5}, {0, 1}};
    for (const auto& [score, fires] : table)
        EXPECT_EQ(quest.GetGreenfiresForScore(score), fires) << score;

    m_Quest.reset();
    game::CDecorQuest& other = StartQuest(
        R"(<decor_quest show_window_cooldown="60" play_time="1h"><greenfires><g from="100" value="2"/></greenfires></decor_quest>)");
    EXPECT_EQ(other.GetGreenfiresForScore(50), 0) << "below every threshold";
    EXPECT_EQ(other.GetShowWindowCooldown(), 60000);
    EXPECT_EQ(other.GetPlayTime(), 0);
    EXPECT_EQ(m_Log.Count("decor_quest.xml: \"play_time\" of \"decor_quest\" is not a number: '1h'"), 1u);
}

TEST_F(DecorQuestTest, UnlocksAfterMoreThanThreeSecondsThenStartsAnEntryOnce)
{
    game::CDecorQuest& quest = StartQuest();
    Step(1000);
    Step(3000);
    EXPECT_EQ(quest.GetMode(), game::CDecorQuest::kLocked) << "3 s is not more than 3 s";
    Step(1000);
    EXPECT_EQ(quest.GetMode(), game::CDecorQuest::kWaiting);
    Step(0);
    ASSERT_EQ(quest.GetMode(), game::CDecorQuest::kActive);
    EXPECT_STREQ(Saved().m_DecorId.Get().c_str(), "decor_fountain") << "the first known, unowned decor";
    EXPECT_STREQ(Saved().m_QuestId.Get().c_str(), "spring");
    EXPECT_EQ(Saved().m_Timer.Get(), Seconds() + 3600);
    EXPECT_EQ(Saved().m_Mode.Get(), 2);
    EXPECT_EQ(Saved().m_LastShowTime.Get(), Seconds() * 1000);
    EXPECT_STREQ(Saved().m_HogState.GetHogId().c_str(), "hog_a");
    EXPECT_EQ(m_Windows->Count(game::CDecorQuest::kAnnouncement), 1);
    EXPECT_GT(m_World.m_SaveManager->m_Stores, 0);
    EXPECT_EQ(quest.GetDecor(), &Decor("decor_fountain"));

    ASSERT_TRUE(m_Windows->Close(game::CDecorQuest::kAnnouncement, game::CDecorQuest::kExitGoTo));
    EXPECT_EQ(quest.GetPlace()->GetState(), game::CDecorQuestPlace::kAppearing);
    EXPECT_EQ(m_World.m_Screen->m_Calls.back(), "ScrollTo 810,910 500");

    // The same entry never starts a second period.
    quest.SetMode(game::CDecorQuest::kWaiting);
    Step(0);
    EXPECT_EQ(quest.GetMode(), game::CDecorQuest::kWaiting);
}

TEST_F(DecorQuestTest, AnEntryStartingAtTheLastScheduleTimeStartsNothing)
{
    Saved().m_Mode.Set(1);
    // The stated start of "spring", whatever the server's clock says.
    const int64_t stated = kStart - 60;
    Saved().m_LastScheduleTime.Set(stated);
    game::CDecorQuest& quest = StartQuest(kQuestXml, 1);
    Step(1000);
    EXPECT_EQ(quest.GetMode(), game::CDecorQuest::kWaiting);
    EXPECT_EQ(m_Windows->m_Windows.size(), 0u);
}

TEST_F(DecorQuestTest, ARoundPaysGreenfiresByTheTotalAlsoWhenLost)
{
    game::CDecorQuest& quest = StartQuest();
    RunToActive();
    m_Windows->Close(game::CDecorQuest::kAnnouncement, 0);
    Run(500);
    ASSERT_EQ(quest.GetPlace()->GetState(), game::CDecorQuestPlace::kShown);

    EXPECT_TRUE(quest.GetPlace()->OnClick({0, 0}));
    ASSERT_EQ(m_Windows->m_Rounds.size(), 1u);
    EXPECT_EQ(m_Windows->m_Rounds[0].m_State->GetPlayMode(), 3);
    EXPECT_EQ(m_Windows->m_Rounds[0].m_Observer, &quest);

    quest.OnHogFailed(600, 300, 99);
    ASSERT_EQ(m_Windows->m_Finishes, std::vector<int>{999});
    EXPECT_EQ(Saved().m_HogState.m_Score.Get(), 999);
    m_Windows->m_FinishClosed();
    EXPECT_EQ(quest.GetPendingGreenfires(), 1);
    Step(0);
    EXPECT_EQ(quest.GetPendingGreenfires(), 0);
    EXPECT_EQ(m_Map->GetDropManager().DroppedItems().size(), 1u) << "one drop per greenfire";
}

TEST_F(DecorQuestTest, EnoughGreenfiresEarnTheDecorWhichDropsIntoThePanel)
{
    game::CDecorQuest& quest = StartQuest();
    RunToActive();
    m_Windows->Close(game::CDecorQuest::kAnnouncement, 0);
    Run(500);
    Own("decor_statue");
    game::CFundsHolder::Instance()->AddResource(game::CGameResource(ob::ShortString("greenfire"), 1));
    quest.OnHogCompleted(1000, 0, 0);
    m_Windows->m_FinishClosed();
    Step(0);
    m_Map->GetDropManager().FinishAll();
    m_Map->GetDropManager().RemoveFinishedBatches();
    ASSERT_EQ(m_Windows->Count(game::CDecorQuest::kDecorEarned), 1) << "1 + 3 = fires_for_decor";

    m_Windows->Close(game::CDecorQuest::kDecorEarned, 0);
    EXPECT_EQ(Owned("greenfire"), 0);
    EXPECT_EQ(quest.GetMode(), game::CDecorQuest::kWaiting);
    EXPECT_STREQ(quest.GetPendingDecor().c_str(), "decor_fountain");
    Step(0);
    ASSERT_EQ(m_Map->GetDropManager().DroppedItems().size(), 1u);
    // The drop system hands the collected decor to its record.
    Decor("decor_fountain").OnCollected();
    EXPECT_TRUE(Decor("decor_fountain").IsAcquired());
    EXPECT_EQ(m_Panel->m_Calls, std::vector<std::string>{"open"});
    EXPECT_EQ(m_DecorScreen->m_Sent, std::vector<std::string>{"get_decor decor_fountain"});
}

TEST_F(DecorQuestTest, TheTimeOutLosesTheGreenfiresOrBuysMoreTime)
{
    game::CDecorQuest& quest = StartQuest();
    RunToActive();
    m_Windows->Close(game::CDecorQuest::kAnnouncement, 0);
    Run(500);
    game::CFundsHolder::Instance()->AddResource(game::CGameResource(ob::ShortString("greenfire"), 2));

    Step(3600 * 1000);
    ASSERT_EQ(m_Windows->Count(game::CDecorQuest::kTimeOut), 1);
    Step(0);
    EXPECT_EQ(m_Windows->Count(game::CDecorQuest::kTimeOut), 1) << "once while it is up";

    // Too few crystals: refused, nothing changes.
    game::CFundsHolder::Instance()->AddGems(20);
    EXPECT_FALSE(quest.PayContinuation());
    game::CFundsHolder::Instance()->AddGems(10);
    ASSERT_TRUE(quest.PayContinuation());
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 5);
    EXPECT_EQ(Saved().m_Timer.Get(), Seconds() + 600);
    m_Windows->Close(game::CDecorQuest::kTimeOut, game::CDecorQuest::kExitContinued);
    EXPECT_EQ(quest.GetMode(), game::CDecorQuest::kActive);
    EXPECT_EQ(Owned("greenfire"), 2) << "paying keeps them";

    Step(600 * 1000);
    ASSERT_EQ(m_Windows->Count(game::CDecorQuest::kTimeOut), 1);
    m_Windows->Close(game::CDecorQuest::kTimeOut, game::CDecorQuest::kExitOk);
    EXPECT_EQ(quest.GetMode(), game::CDecorQuest::kWaiting);
    EXPECT_EQ(Saved().m_Timer.Get(), 0);
    EXPECT_EQ(Owned("greenfire"), 0) << "declining loses them";
}

TEST_F(DecorQuestTest, ASavedActiveQuestReloadsShownAndTimesOutWhenPastItsTimer)
{
    Saved().m_Mode.Set(2);
    Saved().m_Timer.Set(kStart - 10);
    Saved().m_LastScheduleTime.Set(kStart - 60);
    game::CDecorQuest& quest = StartQuest();
    EXPECT_EQ(quest.GetMode(), game::CDecorQuest::kActive);
    EXPECT_EQ(quest.GetPlace()->GetState(), game::CDecorQuestPlace::kAppearing);
    Run(500);
    m_Quest->Tick();
    EXPECT_EQ(m_Windows->Count(game::CDecorQuest::kTimeOut), 1);
}

TEST_F(DecorQuestTest, AWindowClosingAfterTheQuestWentDoesNothing)
{
    StartQuest();
    RunToActive();
    m_Quest.reset();
    EXPECT_TRUE(m_Windows->Close(game::CDecorQuest::kAnnouncement, game::CDecorQuest::kExitGoTo));
    EXPECT_EQ(std::count(m_World.m_Screen->m_Calls.begin(), m_World.m_Screen->m_Calls.end(),
                         "ScrollTo 810,910 500"),
              0);
}

} // namespace
} // namespace decor_test

namespace decor_test
{
namespace
{

TEST_F(DecorQuestTest, TheSampleConfigurationsRead)
{
    std::string decors;
    std::string quest;
    ASSERT_TRUE(os::ReadWholeFile(DECOR_SAMPLE_CONFIG, decors));
    ASSERT_TRUE(os::ReadWholeFile(DECOR_QUEST_SAMPLE_CONFIG, quest));
    Start(decors.substr(decors.find("<decorstore")));
    EXPECT_EQ(m_Store->GetDecors().size(), 2u);
    EXPECT_EQ(m_Store->GetConditions().size(), 1u);
    game::CDecorQuest& sample = StartQuest(quest.substr(quest.find("<decor_quest")));
    EXPECT_EQ(sample.GetFiresForDecor(), 30);
    EXPECT_EQ(sample.GetGreenfiresForScore(1000), 3);
    EXPECT_EQ(m_Log.Count("[message][2]"), 0u) << m_Log.Text();
}

} // namespace
} // namespace decor_test

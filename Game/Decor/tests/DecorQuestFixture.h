/*
 * StartQuest builds the map and store through the base fixture, creates the quest over them and
 * hands its scheduler a server time; Step then moves the clocks and ticks the quest. The schedule
 * is a real file in the test's folder, with dates written relative to the test clock, so which
 * entry is running depends on that clock. Windows the quest opens are only recorded, and a test
 * plays the user by calling their stored callbacks. The HTTP client is switched off from
 * construction to destruction.
 */
#pragma once
// The decor quest's world: the decorations' world with the quest place "decorquest", a folder
// schedule of one running entry, the funds, and recording windows; the quest built over the test's
// map state from an XML text and ticked as the map window ticks it.

#include "Game/Decor/tests/DecorFixture.h"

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

#include <algorithm>
#include <ctime>

namespace decor_test
{

// Nothing is displayed: a window counts as open from ShowQuestWindow until Close removes it, and
// its callback waits in the record meanwhile.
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
        // The three figures are stored as one sum, so 100, 20 and 3 are recorded as 123.
        m_Finishes.push_back(score + time + booster);
        // Holds only the callback of the latest finish window; it is not run until a test calls
        // it.
        m_FinishClosed = std::move(closed);
    }
    // Closes the latest window of the kind; false when none is open.
    bool Close(int kind, int code)
    {
        // Searches from the back, so of two open windows of a kind the later one closes first.
        for (auto it = m_Windows.rbegin(); it != m_Windows.rend(); ++it)
            if (it->m_Kind == kind)
            {
                // The callback is taken out and the entry erased before the call, because the
                // callback may open another window and so change m_Windows, which would invalidate
                // the iterator.
                auto closed = std::move(it->m_Closed);
                // A reverse iterator's base is the element after the one it refers to, so it is
                // advanced once to erase the window found.
                m_Windows.erase(std::next(it).base());
                if (closed)
                    closed(code);
                return true;
            }
        return false;
    }
    // Counts windows still open, since closed ones have left the list.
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

// The greenfires thresholds are out of order, 1000, 0, 5000, so code that relied on the order in
// the file would show up.
inline const char kQuestXml[] =
    R"(<decor_quest id="dq" play_time="3600" continue_time="600" continue_price="25" fires_for_decor="4"
         games_per_session="3" show_window_cooldown="0" push="1">
         <greenfires><g from="1000" value="3"/><g from="0" value="1"/><g from="5000" value="5"/></greenfires>
       </decor_quest>)";

class DecorQuestTest : public DecorTest
{
protected:
    // The test clock's start in whole seconds, the unit the schedule dates use.
    static constexpr int64_t kStart = game_test::CWorldTime::kStartWallMs / 1000;

    DecorQuestTest()
    {
        game::SetHttpClientOff(true);
        game::RegisterDecorQuestPlaceType();
    }
    ~DecorQuestTest() override
    {
        // The quest was given references to the store and the map scene, so it must go before the
        // base destructor resets the store.
        m_Quest.reset();
        game::CTimeClient::DestroyInstance();
        game::SetHttpClientOff(false);
    }

    void SetUp() override
    {
        DecorTest::SetUp();
        // The funds holder is global. Dropping any earlier one and creating it anew from an empty
        // config ties it to this test's m_Funds.
        game::CFundsHolder::Destroy();
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string text = "<?xml version=\"1.0\"?><game/>";
        ASSERT_TRUE(config->ReadXml(text.data(), text.size()));
        game::CFundsHolder::Create(config).Load(m_Funds);
        m_World.m_Triggers->m_NewTriggersComplete = true;
        // Added to the scene description only; the object comes into being when StartQuest builds
        // the map.
        MapObject place = MapObject::Group("decorquest", "DecorQuest");
        for (const char* clip : {"hidden_appear", "hidden_loop", "hidden_disappear"})
            place.Child(HiddenClip(clip, "decor_clip"));
        place.Child(MapObject::Area("area", 800, 900, 20, 20));
        place.Child(MapObject::Area("progress", 800, 960, 4, 4));
        place.Child(HiddenClip("arrow", "decor_clip"));
        place.Child(MapObject::Area("icon", 840, 880, 4, 4));
        MapObject icons = MapObject::Group("hog_icons");
        for (const char* mode : {"text", "shape", "group"})
            icons.Child(MapObject::Area(mode, 0, 0, 4, 4));
        MapScene().Add(icons);
        MapScene().Add(place);
        // One entry that began a minute ago and ends a day after the start, so it is running from
        // the first tick.
        Schedule({{"spring", kStart - 60, kStart + 86400}});
    }

    struct Entry
    {
        std::string id;
        int64_t start;
        int64_t end;
    };
    // Shifts UTC into the schedule's zone by subtracting kScheduleZoneSeconds. With a zone value
    // of 3600, for example, 7200 would be written as one o'clock. The formatted text must fit 32
    // bytes with its terminator.
    static std::string Date(int64_t utc)
    {
        std::tm tm{};
        os::UtcCalendarTime(utc - game::kScheduleZoneSeconds, tm);
        char text[32];
        std::strftime(text, sizeof text, game::kScheduleTimeFormat, &tm);
        return text;
    }
    // Replaces the whole file, so a test wanting other entries calls it again before StartQuest.
    // Each entry lists decor_gone first, an id absent from kDecorsXml, ahead of the two that exist
    // there.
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

    // The offset, in seconds, sets the server time apart from the test clock: 3600 puts it an hour
    // ahead, and -61 with the clock at kStart puts it just before the default entry begins.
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
        // Time and map move first so that the tick sees the new clock. Needs StartQuest, as
        // m_Quest is null until then.
        After(ms);
        m_Quest->Tick();
    }
    // Five seconds in three ticks; the last one adds no time and only gives the quest another tick
    // to change mode. A failed check ends this helper, not the calling test.
    void RunToActive()
    {
        Step(1000);
        Step(4000);
        Step(0);
        ASSERT_EQ(m_Quest->GetMode(), game::CDecorQuest::kActive);
    }
    // Hides the base's Saved(id) inside this class and its tests; for a decor's state write
    // DecorTest::Saved(id).
    game::CDecorQuestState& Saved() { return m_State.m_DecorQuest; }
    int64_t Seconds() const { return Now() / 1000; }

    game::CFundsState m_Funds{nullptr, ob::ShortString("funds")};
    // Creates the "properties" folder while members are initialised, ahead of SetUp writing the
    // schedule into it.
    std::shared_ptr<game_test::CFolderScheduleHost> m_Host =
        std::make_shared<game_test::CFolderScheduleHost>(m_Dir.MakeFolder("properties"));
    std::shared_ptr<CRecordingQuestWindows> m_Windows = std::make_shared<CRecordingQuestWindows>();
    // These services take m_Host and m_Windows in their initialisers, so they must stay declared
    // below them.
    game::CScopedService<game::IScheduleHost> m_HostService{m_Host};
    game::CScopedService<game::IDecorQuestWindows> m_WindowsService{m_Windows};
    game::CScopedService<game::IOnlineMessageBox> m_Boxes{
        std::make_shared<testing_support::RecordingOnlineMessageBox>()};
    std::unique_ptr<game::CDecorQuest> m_Quest;
};

} // namespace decor_test

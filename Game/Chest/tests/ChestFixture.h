#pragma once
// The chest's world: the map kinds' world (held wall clock, economy descriptions, funds holder,
// prototypes) with a chest object on the map scene, three enabled hidden-object entries, map boosters
// in the funds holder, a schedule file in a properties folder, and recording stand-ins for the
// chest's windows, the round's windows, its feeds and the saves.

#include "Game/Chest/CChest.h"
#include "Game/Events/CTimeClient.h"
#include "Game/Map/CMapBoosters.h"
#include "Game/Map/tests/MapKindsFixture.h"
#include "Game/Online/CHttpClient.h"
#include "Game/Services/EconomyMap.h"
#include "Game/Services/IOnlineMessageBox.h"
#include "Game/Services/SaveManager.h"
#include "Game/State/Classes/CFundsState.h"
#include "os/calendar.h"
#include "testing/ChestServiceRecorders.h"
#include "testing/OnlineTestSupport.h"

namespace chest_test
{

using map_test::MapObject;

// Counts the requested saves without writing any.
class CountingSaves final : public game::ISaveManager
{
public:
    void StoreSessionSaveId() override { ++m_Stores; }
    int m_Stores = 0;
};

// Answers the economy's questions from the chest now on the map, so the funds code and the chest
// are tested together, and supplies the boosters.
class BoosterEconomyMap final : public game::IEconomyMap
{
public:
    std::optional<game::EconomyChestView> GetCurrentChest() const override
    {
        return game::GetCurrentChestView();
    }
    std::set<std::string> GetChestDropArtefacts(std::string_view scene) const override
    {
        return game::GetCurrentChestDropArtefacts(scene);
    }
    std::shared_ptr<game::IEconomyMapBoosters> CreateMapBoosterManager() override
    {
        // Two of these boosters are named in the default chest settings; "other_booster" is not,
        // although it has the same type and value as the score booster, so a mix-up by type would
        // show.
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        const std::string text =
            "<?xml version=\"1.0\"?><boosters>"
            "<b id=\"map_booster_hog_cost\" type=\"hog_cost\" value=\"50\" duration=\"3600\"/>"
            "<b id=\"map_booster_hog_score\" type=\"hog_score\" value=\"20\" duration=\"3600\"/>"
            "<b id=\"other_booster\" type=\"hog_score\" value=\"20\" duration=\"3600\"/>"
            "</boosters>";
        document->ReadXml(text.data(), text.size());
        return std::make_shared<game::CMapBoosterManager>(*document, nullptr);
    }
};

// The default settings for Start, which puts the XML declaration in front. The "Other" child in
// the requirements is there to be ignored.
inline const char kChestsXml[] =
    R"(<chests play_time="3600" cooldown="7200" continue_time="600" continue_price="25" score_for_chest="900"
         games_for_chest="3" push="1">
         <hogs><h id="hog_a"/><h id="hog_b"/></hogs>
         <boosters><b id="map_booster_hog_cost"/><b id="map_booster_hog_score"/></boosters>
         <Requirements><Resource type="wood" value="50"/><Other type="gold" value="9"/>
           <collections scenes_drop_for_artefact="1" passings_all="8"><c id="chest_key"/><c id="toolbox"/></collections>
         </Requirements>
       </chests>)";

class ChestTest : public map_test::MapKindsTest
{
protected:
    // The held clock's start in seconds, the unit of the schedule and of the chest's timers.
    static constexpr int64_t kStart = game_test::CWorldTime::kStartWallMs / 1000;

    // Online requests are off from before SetUp until the destructor has removed the time client.
    ChestTest() { game::SetHttpClientOff(true); }
    ~ChestTest() override
    {
        // The map goes first, by hand. It belongs to the base class, so otherwise it would outlive
        // this class's services and funds state, which its objects may still use.
        m_Map.reset();
        game::CTimeClient::DestroyInstance();
        game::SetHttpClientOff(false);
    }

    void SetUp() override
    {
        MapKindsTest::SetUp();
        // The holder again, now with the test's boosters and a funds state for crystals.
        game::CFundsHolder::Destroy();
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string text = "<?xml version=\"1.0\"?><game/>";
        ASSERT_TRUE(config->ReadXml(text.data(), text.size()));
        // The new holder gets its booster manager from the economy map registered below, which is
        // why Boosters can be used on the next line.
        game::CFundsHolder::Create(config).Load(m_Funds);
        Boosters().BindState(m_Funds);
        // The type has to be known before Start builds the map, or the "Chest" group in the scene
        // wouldn't become a chest object.
        game::RegisterChestType();
        m_World.m_Triggers->m_NewTriggersComplete = true;
        // Three different capacities, so a price taken from the wrong resource gives a wrong
        // number.
        m_World.m_Funds->m_Capacities = {{"wood", 300}, {"food", 600}, {"gold", 900}};
        m_Clips.AddClip("chest_clip", 400);

        // The clips start hidden, under the names the chest looks for, and share one clip content.
        // The "hog_a" and "hog_b" sets match the two ids in the default settings.
        MapObject chest = MapObject::Group("chest", "Chest");
        for (const char* clip : {"chest_show", "chest_open", "chest_timeout", "bubble_loop", "bubble_appear",
                                 "bubble_disappear", "hog_a_appear", "hog_a_show", "hog_a_disappear",
                                 "hog_b_appear", "hog_b_show", "hog_b_disappear"})
            chest.Child(HiddenClip(clip, "chest_clip"));
        chest.Child(MapObject::Clip("arrow", "clip", 500, 400).Flags(qe::kFlagHidden))
            .Child(MapObject::Area("area", 500, 500, 20, 20))
            .Child(MapObject::Area("icon", 520, 450, 4, 4))
            .Child(MapObject::Area("progress", 480, 560, 4, 4));
        MapObject icons = MapObject::Group("hog_icons");
        for (const char* mode : {"text", "shape", "group"})
            icons.Child(HiddenPart(mode));
        MapScene()
            .Add(icons)
            .Add(map_test::MapBuilding("e1", "HogEntry", 100, 100))
            .Add(map_test::MapBuilding("e2", "HogEntry", 200, 100))
            .Add(map_test::MapBuilding("e3", "HogEntry", 300, 100))
            .Add(chest);
        Config(
            R"(<Map><S><Buildings><HogEntry id="e1"/><HogEntry id="e2"/><HogEntry id="e3"/></Buildings></S></Map>)");
        // Enabled in the saved state before the map is built. A test that wants fewer entries
        // turns them off again before Start.
        for (const char* entry : {"e1", "e2", "e3"})
            m_State.GetHogEntryState(ob::ShortString(entry)).m_Enabled.Set(true);
        // Began a minute before the clock's start and runs for a day after it, so "spring" is the
        // current entry as soon as the server time is given.
        Schedule({{"spring", kStart - 60, kStart + 86400}}, "map_booster_hog_score");
    }

    game::CMapBoosterManager& Boosters()
    {
        return static_cast<game::CMapBoosterManager&>(*game::CFundsHolder::Instance()->GetMapBoosters());
    }

    struct Entry
    {
        std::string id;
        int64_t start; // UTC seconds
        int64_t end;
    };
    static std::string Date(int64_t utc)
    {
        std::tm tm{};
        // Dates in the file are written with the zone's offset taken off: with an offset of 3600,
        // 12:00 UTC would be written as 11:00.
        os::UtcCalendarTime(utc - game::kScheduleZoneSeconds, tm);
        char text[32];
        std::strftime(text, sizeof text, game::kScheduleTimeFormat, &tm);
        return text;
    }
    // Writes the whole schedule file. With no booster given, the entries have no booster child.
    // Start picks the current entry, so a schedule meant for it has to be written earlier.
    void Schedule(const std::vector<Entry>& entries, const std::string& booster = "")
    {
        std::string text = "<?xml version=\"1.0\"?><s>";
        for (const Entry& e : entries)
            text += "<e id=\"" + e.id + "\" start=\"" + Date(e.start) + "\" end=\"" + Date(e.end) + "\">" +
                    (booster.empty() ? "" : "<map_booster id=\"" + booster + "\"/>") + "</e>";
        m_Dir.Write("properties/chests_schedule.debug.xml", text + "</s>");
    }

    // Builds the map, binds the chest to the map state's and initialises it; the schedule's current
    // entry is picked with the server's clock equal to the local one.
    game::CChest& Start(const std::string& config = kChestsXml)
    {
        BuildMap();
        m_Chest = game::FindChestObject();
        // An ASSERT can't be used here, since it returns nothing and this method returns a
        // reference.
        EXPECT_NE(m_Chest, nullptr);
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        const std::string text = "<?xml version=\"1.0\"?>" + config;
        EXPECT_TRUE(document->ReadXml(text.data(), text.size()));
        // The order matters: Init works from the saved state and the settings, so both are given
        // first, and the server time comes last because it makes the scheduler pick an entry.
        m_Chest->BindState(m_State.m_Chest);
        m_Chest->UseConfig(document);
        m_Chest->Init();
        ServerTime();
        return *m_Chest;
    }
    // Tells the scheduler that the server's time is the held clock's present second. Call it again
    // after moving the clock to have the schedule looked at anew.
    void ServerTime() { m_Chest->GetScheduler().OnServerTime(static_cast<int32_t>(Now() / 1000)); }
    game::CChestState& Saved() { return m_State.m_Chest; }
    int64_t Seconds() const { return Now() / 1000; }
    // The whole chest: idle to searching.
    void RunToSearching()
    {
        // Two separate steps, so the chest can pass through its intermediate mode; the check then
        // stops this helper if searching wasn't reached.
        After(1000);
        After(4000);
        ASSERT_EQ(m_Chest->GetMode(), game::CChest::kSearching);
    }

    game::CFundsState m_Funds{nullptr, ob::ShortString("funds")};
    std::shared_ptr<game_test::CFolderScheduleHost> m_Host =
        std::make_shared<game_test::CFolderScheduleHost>(m_Dir.MakeFolder("properties"));
    std::shared_ptr<game_test::CRecordingChestWindows> m_Windows =
        std::make_shared<game_test::CRecordingChestWindows>();
    std::shared_ptr<game_test::CRecordingChestRoundWindows> m_Rounds =
        std::make_shared<game_test::CRecordingChestRoundWindows>();
    std::shared_ptr<game_test::CRecordingChestFeeds> m_Feeds =
        std::make_shared<game_test::CRecordingChestFeeds>();
    std::shared_ptr<CountingSaves> m_Saves = std::make_shared<CountingSaves>();
    // Members are built in the order they are declared, so the registrations stand after the
    // recorders they take. They also go first, before the recorders.
    game::CScopedService<game::IEconomyMap> m_EconomyMapService{std::make_shared<BoosterEconomyMap>()};
    game::CScopedService<game::IScheduleHost> m_HostService{m_Host};
    game::CScopedService<game::IChestWindows> m_WindowsService{m_Windows};
    game::CScopedService<game::IChestRoundWindows> m_RoundsService{m_Rounds};
    game::CScopedService<game::IChestFeeds> m_FeedsService{m_Feeds};
    game::CScopedService<game::ISaveManager> m_SavesService{m_Saves};
    game::CScopedService<game::IOnlineMessageBox> m_Boxes{
        std::make_shared<testing_support::RecordingOnlineMessageBox>()};
    // Not owned: it points at the object on the built map, is null until Start, and must not be
    // used once the map is gone.
    game::CChest* m_Chest = nullptr;
};

} // namespace chest_test

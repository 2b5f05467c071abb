// The event's description window (top players from the loopback server, the decoration banner, the
// checkpoint and reward rows, tabs, wheel, result codes, the openers) and the leaderboard window
// (its two requests, the rows, the load error, the close button), both outliving nothing they asked for.

#include "Game/Events/Windows/CEventDescriptionWindow.h"
#include "Game/Events/Windows/CEventLeaderboardWindowPC.h"

#include "Game/Decor/CDecorStore.h"
#include "Game/Decor/DecorMapDecorations.h"
#include "Game/Events/Map/tests/EventMapFixture.h"
#include "Game/Events/Windows/CEventTutorial.h"
#include "Game/Events/Windows/EventsWindowsServices.h"
#include "Game/Services/MapEventWindow.h"
#include "Game/Social/CAllianceScrollWidget.h"
#include "Game/State/Classes/CEventState.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Common/GameCreators.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/WidgetRegistrations.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CToolTipHelperWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "netlib/converters/JsonObject.h"
#include "os/text.h"
#include "testing/MapAssets.h"
#include "testing/PressWidget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{

using running_test::kNow;
using testing_support::HttpReply;

// Smallest template set the layouts need: every button built by Button() names template "b", which
// takes its caption label from "l". Renaming either id means changing Button() as well.
const char kTemplates[] = R"(<?xml version="1.0"?><GUITemplates><button_template id="b" label_template="l"/>
    <label_template id="l"/></GUITemplates>)";

// The id and text go into the XML unescaped, so they must not hold quotes, angle brackets or
// ampersands. Many layouts pass "-" as text: a label that still reads "-" later was never written
// by the window, while an empty string or a 0 was.
std::string Label(const std::string& id, const char* text = "")
{
    return "<label_widget id=\"" + id + "\" text=\"" + text + "\"/>";
}
// The children are raw XML placed inside the button, which is how a tab button gets its "select"
// image and the artefact button its id label. The fixed 40 by 20 size gives the button an area of
// its own.
std::string Button(const std::string& id, const std::string& children = "")
{
    return "<button_widget id=\"" + id + "\" button_template=\"b\" width=\"40\" height=\"20\">" + children +
           "</button_widget>";
}

// Two top-level boxes, the strip and one item of it, that DescriptionLayout() appends after the
// window. The checkpoint test expects children in each row's "gifts_area", so these ids have to
// stay as they are.
std::string GiftStripTemplates()
{
    return R"(<box_widget id="event_description_scroll_list" width="300" height="60"><scrolled_list id="scroll_list" width="300" height="60"/></box_widget>)"
           R"(<box_widget id="event_description_scroll_item" width="50" height="50"><image_widget id="frame"/><image_widget id="icon"/>)" +
           Button("button") +
           R"(<label_widget id="label"/><image_widget id="count_circle" hidden="true"/><label_widget id="art_counter"/>)"
           R"(<label_widget id="res_counter" hidden="true"/></box_widget>)";
}

// Builds the window first and then, as its siblings under the GUI root, the row boxes and the gift
// strip boxes. The rows are not part of the window: the lists start empty and the test counts what
// the window adds to them.
std::string DescriptionLayout()
{
    std::string xml =
        R"(<?xml version="1.0"?><GUI><window id="event_description_window" width="600" height="400">)"
        R"(<box_widget id="main_container" width="600" height="400">)";
    // Tab buttons 0 to 2 pair with page_0 to page_2 below. Page 0 has no scroll list, which the
    // wheel test relies on.
    for (int tab = 0; tab < 3; ++tab)
        xml += Button("tab_button_" + std::to_string(tab), R"(<image_widget id="select" hidden="true"/>)");
    // The label texts here are formats that the window fills in: "Top %i" becomes "Top 3" when the
    // bound is 3. The hints box starts hidden, so a test can tell that the window revealed it.
    xml +=
        R"(<box_widget id="page_0" width="600" height="300">)" + Label("event_name") +
        R"(<image_widget id="event_banner"/><image_widget id="banner_decoration"/><image_widget id="decor_icon"/>)"
        R"(<image_widget id="check_availability"/>)" +
        Label("places_label", "Top %i") + Label("desc_decor", "%s for top %i") +
        Button("artefact_button", Label("artefact_id")) + R"(<box_widget id="hints_widget" hidden="true"/>)";
    // Only the middle row starts visible. Rows 1 and 3 therefore show up as "shown" in a test only
    // if the window unhid them, and row 2 as "hidden" only if the window hid it.
    for (int row = 1; row <= 3; ++row)
    {
        const std::string n = std::to_string(row);
        xml += "<box_widget id=\"up_gamer_rating" + n + "\"" + (row == 2 ? "" : " hidden=\"true\"") + ">" +
               Label("place_gamer_event" + n, "-") + Label("name_gamer_event" + n, "-") +
               Label("score_gamer_event" + n, "-") + "</box_widget>";
    }
    xml +=
        R"(</box_widget><box_widget id="page_1" width="600" height="300">)"
        R"(<alliance_scroll_widget id="checkpoints_scroll_area" width="500" height="100"/></box_widget>)"
        R"(<box_widget id="page_2" width="600" height="300">)"
        R"(<alliance_scroll_widget id="rewards_scroll_area" width="500" height="100"/></box_widget></box_widget>)" +
        Button("close_button") + Button("go_to_event_button") + "</window>";
    // Boxes for one checkpoint row and one reward row. Both have a "value" label and a
    // "gifts_area", but only the checkpoint has the "score_widget" and "check_widget" pair, of
    // which one is hidden depending on the score.
    xml +=
        R"(<box_widget id="event_description_checkpoint" width="500" height="80">)"
        R"(<box_widget id="score_widget">)" +
        Label("value", "-") +
        R"(</box_widget><image_widget id="check_widget"/><box_widget id="gifts_area" width="300" height="60"/></box_widget>)"
        R"(<box_widget id="event_description_reward" width="500" height="80">)" +
        Label("value", "-") + R"(<box_widget id="gifts_area" width="300" height="60"/></box_widget>)";
    return xml + GiftStripTemplates() + "</GUI>";
}

// Both panels have ten rows with the same inner labels, but the row ids differ: "panel1" around
// the player, "panel_top_1" in the top ten. The glow image exists only around the player, where
// the player's own row is lit.
std::string LeaderboardLayout()
{
    std::string xml =
        R"(<?xml version="1.0"?><GUI><window id="leaderboard_pc_window" width="600" height="400">)";
    for (const bool top : {false, true})
    {
        xml += std::string("<box_widget id=\"") +
               (top ? "leaderboard_top_10_widget" : "leaderboard_my_place_widget") + "\">";
        for (int row = 1; row <= 10; ++row)
            xml += "<box_widget id=\"" + std::string(top ? "panel_top_" : "panel") + std::to_string(row) +
                   "\">" + Label("position", "-") + Label("name", "-") + Label("score", "-") +
                   (top ? "" : R"(<image_widget id="glow_panel_pc" hidden="true"/>)") + "</box_widget>";
        xml += "</box_widget>";
    }
    return xml + Button("close_button") + "</window></GUI>";
}

// The failure test finds "title", "message" and "ok_button" in this box by id, so the box must be
// laid out even though no test opens it directly.
std::string MessageBoxLayout()
{
    return R"(<?xml version="1.0"?><GUI><window id="message_box_ok">)" + Label("title") + Label("message") +
           R"(<box_widget id="green"/>)" + Button("ok_button") + "</window></GUI>";
}

// The store knows just these two decorations. The banner test also asks for "decor_gazebo", which
// must stay out of this list to cover a reward naming an unknown decoration.
const char kDecors[] = R"(<?xml version="1.0"?><decorstore><decors>
    <decor id="decor_fountain" title="601" image="fountain_icon"/>
    <decor id="decor_statue" title="603" image="statue_icon"/>
    </decors></decorstore>)";

// An end of 0 makes the range open: Reward(11, 0) is shown as "> 10". Each name is added with an
// amount of 1, and decoration ids go into the same resource list as "gold", which is where the
// window has to find them.
game::EventRewardData Reward(int from, int to, std::vector<const char*> resources = {"gold"})
{
    game::EventRewardData reward;
    reward.m_Start = from;
    reward.m_End = to;
    for (const char* name : resources)
        reward.m_Reward.m_Resources.emplace_back(name, 1);
    return reward;
}

// The gold is a tenth of the threshold in whole numbers, so 100, 300 and 600 give 10, 30 and 60.
// Below 10 the amount would become 0.
game::EventCheckpointData Checkpoint(int threshold)
{
    game::EventCheckpointData checkpoint;
    checkpoint.m_Threshold = threshold;
    checkpoint.m_Rewards.m_Resources.emplace_back("gold", threshold / 10);
    return checkpoint;
}

// The event screen's seam as the windows see it, with the position requests counted.
class PositionEventScreen final : public event_map_test::MessageEventScreen
{
public:
    // Writes into the log inherited from the base screen, so a test can check that closing the
    // leaderboard was what asked for the position last.
    void RequestPosition() override { log.push_back("position"); }
};

// Adds a root window, the three layouts and a sample event to the event map fixture. Windows are
// either held directly by a test or opened as modal children of m_Top; the tests drive both by
// hand, with Settle() for the network and Frames() for time.
class EventInfoWindows : public event_map_test::EventMapTest
{
protected:
    void SetUp() override
    {
        EventMapTest::SetUp();
        ob::gui::RegisterWidgetTypes();
        game::ProvideGenericWidgetCreators();
        game::ProvideSocialWidgetCreators();
        // Copies the two list creators from the game's own table into the engine registry, so the
        // layouts can name these types. The Provide calls above must run first, since they fill
        // the table that is read here.
        for (const char* type : {"alliance_scroll_widget", "scrolled_list"})
            ob::gui::WidgetTypeRegistry::Instance().Register(
                ob::ShortString(type), ob::gui::WidgetCreator(game::CGameCreators::Instance().Widget(type)));
        // The reported screen size matches the 1024 by 768 given to m_Top below; keep the two
        // equal. TearDown() puts an empty environment back.
        game::SetWindowEnvironment({[] { return 16; }, [] { return ob::misc::IntVector{1024, 768}; }, {}});
        ASSERT_TRUE(m_Assets.AddGui("event_description_window", DescriptionLayout(), kTemplates));
        ASSERT_TRUE(m_Assets.AddGui("leaderboard_pc_window", LeaderboardLayout(), kTemplates));
        ASSERT_TRUE(m_Assets.AddGui("message_box_window", MessageBoxLayout(), kTemplates));
        game::CEventTutorial::Instance().SetEnvironment({});
        m_Top = ob::misc::MakeRef<game::CWindow>();
        m_Top->SetSize(1024, 768);
        // The lambda captures the fixture, so TearDown() has to clear it before the fixture goes
        // away. Openers that are given no parent use this window as theirs.
        ob::core::SetRootWindowSource([this]() -> ob::gui::CBaseWidget* { return m_Top.get(); });
        m_Description.m_Id = "harvest";
        m_Description.m_Name = u"Harvest";
        // Many expectations rest on these numbers: the thresholds decide which rows count as
        // reached, and the three ranges read "1 - 3", "4 - 10" and "> 10". The banner test
        // replaces the rewards for each of its cases.
        m_Description.m_Checkpoints = {Checkpoint(100), Checkpoint(300), Checkpoint(600)};
        m_Description.m_Rewards = {Reward(1, 3), Reward(4, 10), Reward(11, 0)};
    }
    // Global pointers are cleared before what they point to is released: first the current store,
    // then the root window source. The base fixture goes last because the derived set-up was built
    // on top of it.
    void TearDown() override
    {
        game::SetCurrentDecorStoreForTests(nullptr);
        m_DecorStore.reset();
        ob::core::SetRootWindowSource(nullptr);
        m_Top = nullptr;
        game::SetWindowEnvironment({});
        EventMapTest::TearDown();
    }

    // The map's decor store with the fountain and the statue.
    void UseDecorStore()
    {
        // The parsed document lives only until this helper returns, while the store stays in
        // m_DecorStore. The global gets a plain pointer, so the fixture remains the owner and
        // TearDown() must unset it.
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        // The size leaves out the terminating zero of the array, so the parser sees only the XML
        // text.
        ASSERT_TRUE(document->ReadXml(kDecors, sizeof kDecors - 1));
        m_DecorStore = std::make_unique<game::CDecorStore>(nullptr, m_MapState, document.get());
        game::SetCurrentDecorStoreForTests(m_DecorStore.get());
    }
    // Polls the event client and updates the windows until nothing is on the wire.
    bool Settle()
    {
        // A limit of 20 seconds turns a request that never ends into a failed assertion instead of
        // a hung run. The steady clock keeps it independent of changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Waits for every stage: queued, on the wire, answered but not yet handed out, and waiting
        // to retry. Leaving one out could end the wait between two stages, before the window has
        // seen its reply.
        while (m_EventClient->PendingCount() + m_EventClient->CompletedCount() +
                       m_EventClient->QueuedCount() !=
                   0 ||
               m_EventClient->IsRetryWaiting())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            m_EventClient->Poll();
            m_Top->UpdateTree();
            // Gives the loopback server time to answer instead of spinning on Poll().
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Advances the test clock and the widget tree but does not poll the event client. Tests call
    // it after a close effect has ended, to let the removal and the result callback go through.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Time.Frame();
            m_Top->UpdateTree();
        }
    }
    // The argument is a complete JSON array in text form, and it goes in unchecked. That lets a
    // case send malformed entries inside a reply that is otherwise successful, with status 0.
    void ScriptUsers(const std::string& users)
    {
        Script("get-leaderboard", HttpReply(200, R"({"Response": {"status": 0, "users": )" + users + "}}"));
    }

    static ob::gui::CBaseWidget* Part(const ob::gui::CBaseWidget& root, const std::string& name)
    {
        return game::FindChildWidget(root, name.c_str());
    }
    static std::string Text(const ob::gui::CBaseWidget& root, const std::string& name)
    {
        auto* label = dynamic_cast<ob::gui::CLabelWidget*>(Part(root, name));
        return label != nullptr ? os::Utf16ToUtf8(label->GetText()) : "<none>";
    }
    // A closed widget may still be in the tree, only marked for removal until a later update, so
    // both states count as closed.
    static bool Closed(const ob::gui::CBaseWidget& root, const std::string& name)
    {
        const ob::gui::CBaseWidget* widget = Part(root, name);
        return widget == nullptr || widget->HasFlags(ob::gui::kWidgetPendingRemoval);
    }
    // A missing widget counts as not hidden. Where it matters that the widget exists, check that
    // separately.
    static bool Hidden(const ob::gui::CBaseWidget& root, const std::string& name)
    {
        const ob::gui::CBaseWidget* widget = Part(root, name);
        return widget != nullptr && widget->HasFlags(ob::gui::kWidgetHidden);
    }
    static void Press(game::CWindow& window, const char* name)
    {
        ob::gui::CBaseWidget* button = Part(window, name);
        ASSERT_NE(button, nullptr) << name;
        testing_support::PressWidget(*button);
    }
    // Joins the three labels into one string such as "1 P1 999", so a whole row is compared at
    // once. "- - -" means that the row was left as the layout made it.
    static std::string Row(const ob::gui::CBaseWidget& panel, const std::string& row)
    {
        const ob::gui::CBaseWidget* widget = Part(panel, row);
        if (widget == nullptr)
            return "<none>";
        return Text(*widget, "position") + " " + Text(*widget, "name") + " " + Text(*widget, "score");
    }

    game_test::CMapAssets m_Assets;
    game::GameWindowPtr m_Top;
    game::EventData m_Description;
    // Declared before m_DecorStore, which is constructed from it, so that the state outlives the
    // store.
    game::CMapState m_MapState{nullptr, ob::ShortString("map")};
    std::unique_ptr<game::CDecorStore> m_DecorStore;
    // Must stay above the scoped service, whose initializer reads it: members are constructed in
    // the order of their declaration.
    std::shared_ptr<PositionEventScreen> m_PositionScreen = std::make_shared<PositionEventScreen>();
    game::CScopedService<game::IEventScreen> m_PositionScreenService{m_PositionScreen};
};

// ---- the description window

TEST_F(EventInfoWindows, DescriptionShowsTheTopPlayersTheReplyNames)
{
    // The position goes to the window's constructor and shows up again in the request: a player in
    // place 1 asks for 2 entries, while places 2, 3 and 5 ask for 1.
    struct Case
    {
        const char* name;
        int position;
        std::string users;
        const char* limit;
        // "shown" or "hidden" or "closed" for up_gamer_rating1 to 3, then rows 1 to 3 as "place name score"
        std::vector<const char*> ratings;
        std::vector<std::string> rows;
    };
    const std::string longName(25, 'a');
    // A lone user goes to the middle row, not the first. A second without a score hides its row
    // and a third without one closes its row. "many" counts as no score, and the bare 7 ends the
    // list, so Di is not read. With no usable name, the middle row shows only a score of 0. Names
    // are unescaped, "%20" to a space and the stray "%FF" to a replacement character, and 25
    // letters are cut to 20 plus dots.
    const Case cases[] = {
        {"only empty names are no users",
         1,
         R"([{"guid": "a", "name": "", "score": 5, "position": 1}, {"id": "b", "score": 4, "position": 2}])",
         "2",
         {"hidden", "shown", "hidden"},
         {"- - -", "- - 0", "- - -"}},
        {"one player fills the middle row",
         5,
         R"([{"guid": "a", "name": "Ann%20Lee", "score": 30, "position": 4}])",
         "1",
         {"hidden", "shown", "hidden"},
         {"- - -", "4 Ann Lee 30", "- - -"}},
        {"a third without score closes its row",
         2,
         R"([{"guid": "a", "name": "Ann", "score": 30, "position": 1}, {"guid": "b", "name": "Bo", "score": 20, "position": 2},
             {"guid": "c", "name": "Cy", "score": 0, "position": 3}])",
         "1",
         {"shown", "shown", "closed"},
         {"1 Ann 30", "2 Bo 20", "- - -"}},
        {"a second without score hides its row; reading stops at a non-object",
         3,
         R"([{"guid": "a", "name": ")" + longName + R"(", "score": 30, "position": 1},
             {"guid": "b", "name": "Bo", "score": 0, "position": 2},
             {"guid": "c", "name": "Cy", "score": "many", "position": 3}, 7,
             {"guid": "d", "name": "Di", "score": 9, "position": 4}])",
         "1",
         {"shown", "hidden", "closed"},
         {"1 " + std::string(20, 'a') + "... 30", "- - -", "- - -"}},
        {"three players with scores",
         3,
         R"([{"guid": "a", "name": "Ann", "score": 30, "position": 1}, {"guid": "b", "name": "Bo", "score": 20, "position": 2},
             {"guid": "c", "name": "%E2%82%AC%FF", "score": 10, "position": 3}])",
         "1",
         {"shown", "shown", "shown"},
         {"1 Ann 30", "2 Bo 20", "3 \xE2\x82\xAC\xEF\xBF\xBD 10"}},
    };
    // Counts requests over all cases. Params() returns every request so far, so the size check
    // proves that each window sent exactly one and that the last entry belongs to this case.
    size_t asked = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptUsers(c.users);
        // The reply has to be scripted before this line, because the constructor already sends the
        // request.
        const auto window = ob::misc::MakeRef<game::CEventDescriptionWindow>(m_Description, c.position);
        ASSERT_TRUE(Settle());
        const std::vector<std::string> limits = Params("get-leaderboard", "limit");
        ASSERT_EQ(limits.size(), ++asked);
        EXPECT_EQ(limits.back(), c.limit);
        for (int row = 1; row <= 3; ++row)
        {
            const std::string n = std::to_string(row);
            const std::string rating = "up_gamer_rating" + n;
            // Closed is tested before hidden: row 3 starts hidden in the layout, so a row marked
            // for removal may carry both flags and would otherwise be reported as hidden.
            const std::string state = Closed(*window, rating)   ? "closed"
                                      : Hidden(*window, rating) ? "hidden"
                                                                : "shown";
            EXPECT_EQ(state, c.ratings[static_cast<size_t>(row - 1)]) << rating;
            EXPECT_EQ(Text(*window, "place_gamer_event" + n) + " " + Text(*window, "name_gamer_event" + n) +
                          " " + Text(*window, "score_gamer_event" + n),
                      c.rows[static_cast<size_t>(row - 1)])
                << "row " << n;
        }
    }
}

// The HTTP status is 200 but the body does not parse, so this covers the failure after a
// successful transfer. Row 1 starts hidden, and the window has to reveal it to show the error in
// its name label.
TEST_F(EventInfoWindows, DescriptionShowsErrorWhenTheTopPlayersFail)
{
    Script("get-leaderboard", HttpReply(200, "not json"));
    const auto window = ob::misc::MakeRef<game::CEventDescriptionWindow>(m_Description, 4);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Hidden(*window, "up_gamer_rating1"));
    EXPECT_EQ(Text(*window, "name_gamer_event1"), "Error");
}

TEST_F(EventInfoWindows, DescriptionClosedBeforeTheReplyTouchesNothing)
{
    ScriptUsers(R"([{"guid": "a", "name": "Ann", "score": 30, "position": 1}])");
    auto window = ob::misc::MakeRef<game::CEventDescriptionWindow>(m_Description, 1);
    // Makes sure the test means something: were the request already finished here, dropping the
    // window would prove nothing about a late reply.
    ASSERT_NE(m_EventClient->PendingCount() + m_EventClient->QueuedCount(), 0u)
        << "the request is on its way";
    window = nullptr;
    ASSERT_TRUE(Settle()) << "the reply arrives for a window that has gone";
    // One request reached the server, and it was not repeated after the window had gone. The
    // leaderboard window behaves differently and cancels its requests when it is released.
    EXPECT_EQ(Count("get-leaderboard"), 1u);
}

TEST_F(EventInfoWindows, DescriptionBannerIsTheLastDecorationRewards)
{
    UseDecorStore();
    // The schedule is written first and then rebuilt, so that the new one reads this entry.
    // Reading takes some polling, hence the wait for a non-empty list before the state of
    // "harvest_1" is touched.
    WriteSchedule({{"harvest", "harvest_1", kNow + 3600, kNow + 7200}});
    m_Schedule.reset();
    MakeSchedule();
    ASSERT_TRUE(Pump([&] { return !m_Schedule->GetEntries().empty(); }));
    State("harvest_1").m_Has.Set(true);

    struct Case
    {
        const char* name;
        std::vector<game::EventRewardData> rewards;
        int position;
        const char* decoration; // null: none
        bool available;
        const char* places;
        const char* text;
    };
    // In the first case the statue belongs to places 4 to 10, yet the labels say 3, the end of the
    // first range, and place 2 still counts as available. Place 7 lies beyond the only range, 1 to
    // 3, so the availability mark is closed while the decoration stays. A decoration unknown to
    // the store is treated like none.
    const Case cases[] = {
        {"two decorations: the later one",
         {Reward(1, 3, {"gold", "decor_fountain"}), Reward(4, 10, {"decor_statue"})},
         2,
         "decor_statue",
         true,
         "Top 3",
         " for top 3"},
        {"a place beyond every bound",
         {Reward(1, 3, {"decor_fountain"})},
         7,
         "decor_fountain",
         false,
         "Top 3",
         " for top 3"},
        {"no decoration", {Reward(1, 5), Reward(6, 0)}, 2, nullptr, true, "Top 5", "<6382>"},
        {"a decoration the store lacks",
         {Reward(1, 2, {"decor_gazebo"})},
         1,
         nullptr,
         true,
         "Top 2",
         "<6382>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Description.m_Rewards = c.rewards;
        const auto window = ob::misc::MakeRef<game::CEventDescriptionWindow>(m_Description, c.position);
        EXPECT_EQ(Text(*window, "event_name"), "Harvest");
        const game::CDecorItem* decoration = window->GetDecoration();
        // Null becomes "none" on both sides, so a missing decoration is compared as text and a
        // mismatch prints the ids.
        EXPECT_EQ(decoration != nullptr ? decoration->GetId().c_str() : "none",
                  std::string(c.decoration != nullptr ? c.decoration : "none"));
        // The hints and the decoration icon exclude each other: whichever does not apply is
        // closed. Without a decoration the hints must also have lost the hidden flag they start
        // with.
        EXPECT_EQ(Closed(*window, "hints_widget"), c.decoration != nullptr);
        EXPECT_EQ(Closed(*window, "decor_icon"), c.decoration == nullptr);
        if (c.decoration != nullptr)
            EXPECT_EQ(Closed(*window, "check_availability"), !c.available);
        else
            EXPECT_FALSE(Hidden(*window, "hints_widget"));
        EXPECT_EQ(Text(*window, "places_label"), c.places);
        if (c.decoration != nullptr)
        {
            EXPECT_EQ(Text(*window, "desc_decor"), c.text);
        }
        // Finishes this window's request before the next case changes the rewards and builds
        // another window.
        ASSERT_TRUE(Settle());
    }
}

TEST_F(EventInfoWindows, DescriptionRowsShowRangesAndReachedCheckpoints)
{
    EXPECT_EQ(os::Utf16ToUtf8(game::FormatPlaceRange(1, 3)), "1 - 3");
    // An end of 0 means no upper bound, and the text then names the place before the start: 11
    // gives "> 10".
    EXPECT_EQ(os::Utf16ToUtf8(game::FormatPlaceRange(11, 0)), "> 10");

    struct Case
    {
        int score;
        // per checkpoint 100, 300, 600: reached
        std::vector<bool> reached;
        int scrolledTo;
    };
    // A score equal to the threshold counts as reached: 300 ticks both 100 and 300. The list
    // scrolls to the first checkpoint not yet reached, so 0 goes to 100 and 300 goes to 600. With
    // all reached, as at 700, it stays on the last one.
    for (const Case& c : {Case{0, {false, false, false}, 100}, Case{300, {true, true, false}, 600},
                          Case{700, {true, true, true}, 600}})
    {
        SCOPED_TRACE(c.score);
        // The score comes from the schedule's current event, not from the constructor's arguments,
        // so the event must be set before the window is built.
        m_Schedule->SetCurrentEventForTests(MakeEvent(R"({"score": )" + std::to_string(c.score) + "}"));
        const auto window = ob::misc::MakeRef<game::CEventDescriptionWindow>(m_Description, 3);
        game::CAllianceScrollWidget* list = window->GetCheckpointsList();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetChildren().size(), 3u);
        // Added last to first, each in front of the one before: the list reads in checkpoint order.
        const int thresholds[] = {100, 300, 600};
        for (size_t i = 0; i < 3; ++i)
        {
            auto* row = dynamic_cast<game::CEventCheckpointWidget*>(list->GetChildren()[i].get());
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->GetCheckpoint().m_Threshold, thresholds[i]);
            const bool reached = c.reached[i];
            // The tick and the score box swap places. In a reached row the value label keeps the
            // layout's "-", as no number is needed there.
            EXPECT_EQ(Hidden(*row, "check_widget"), !reached) << thresholds[i];
            EXPECT_EQ(Hidden(*row, "score_widget"), reached) << thresholds[i];
            EXPECT_EQ(Text(*row, "value"), reached ? "-" : std::to_string(thresholds[i]));
            EXPECT_NE(Part(*row, "gifts_area")->GetChildren().size(), 0u) << "the gift strip";
        }
        ASSERT_NE(window->GetScrolledTo(), nullptr);
        EXPECT_EQ(window->GetScrolledTo()->GetCheckpoint().m_Threshold, c.scrolledTo);

        game::CAllianceScrollWidget* rewards = window->GetRewardsList();
        ASSERT_NE(rewards, nullptr);
        std::vector<std::string> ranges;
        for (const ob::gui::WidgetPtr& row : rewards->GetChildren())
            ranges.push_back(Text(*row, "value"));
        // Also checks the order: rewards appear from the best place down, like the checkpoints.
        EXPECT_EQ(ranges, (std::vector<std::string>{"1 - 3", "4 - 10", "> 10"}));
        ASSERT_TRUE(Settle());
    }
}

TEST_F(EventInfoWindows, DescriptionTabsWheelAndResults)
{
    auto window = ob::misc::MakeRef<game::CEventDescriptionWindow>(m_Description, 3);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(window->GetTabs().GetCurrentTab(), 0);
    game::CAllianceScrollWidget* list = window->GetCheckpointsList();
    const int32_t before = list->GetPosition().y;
    // The wheel event counts as handled even on tab 0, although nothing moves there.
    EXPECT_TRUE(window->OnMouseWheel({10, 90}, -1, 0, false));
    EXPECT_EQ(list->GetPosition().y, before) << "tab 0 has no list";

    Press(*window, "tab_button_1");
    EXPECT_EQ(window->GetTabs().GetCurrentTab(), 1);
    EXPECT_TRUE(window->OnMouseWheel({10, 90}, -1, 0, false));
    EXPECT_LT(list->GetPosition().y, before) << "the checkpoints list follows the wheel";

    struct Case
    {
        const char* button;
        bool eventWindowOpen;
        int result;
    };
    // The go button reports 1 only while the event window is not open; if it is already open the
    // result is 0, the same as for the close button.
    for (const Case& c : {Case{"go_to_event_button", false, 1}, Case{"go_to_event_button", true, 0},
                          Case{"close_button", false, 0}})
    {
        SCOPED_TRACE(std::string(c.button) + (c.eventWindowOpen ? " over the event window" : ""));
        m_PositionScreen->windowOpen = c.eventWindowOpen;
        // Starts at -1, which no case expects, so a callback that never ran cannot pass for a
        // result of 0.
        int result = -1;
        // The null parent sends the window to the root window set in SetUp(), and false opens it
        // at once instead of queueing it.
        auto* opened = game::OpenEventDescriptionWindow(m_Description, 3, false, nullptr,
                                                        [&result](int code) { result = code; });
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(m_Top->GetModalChild().get(), opened) << "over the root window";
        Press(*opened, c.button);
        // Ends the closing effect by hand. Until then the window remains the modal child, and the
        // two frames after it let the removal and the callback happen.
        opened->OnCloseEffectFinished();
        Frames(2);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(m_Top->GetModalChild(), nullptr);
        ASSERT_TRUE(Settle());
    }
}

TEST_F(EventInfoWindows, DescriptionOpeners)
{
    // With the queue flag set, the opener returns the window at once, but it becomes the modal
    // child only on the next frame.
    auto* queued = game::OpenEventDescriptionWindow(m_Description, 3, true);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(m_Top->GetModalChild(), nullptr) << "queued, not open yet";
    EXPECT_EQ(m_Top->QueuedCount(), 1u);
    Frames(1);
    EXPECT_EQ(m_Top->GetModalChild().get(), queued);
    m_Top->CloseModalChild();
    Frames(1);
    ASSERT_TRUE(Settle());

    // The map's info button: the running event's description and place.
    game::CScopedService<game::IMapEventWindow> inert{game::IMapEventWindow::CreateDouble()};
    // Installs the real services over the scoped double, so that the call below opens a real
    // description window.
    game::InstallEventsWindowsServices();
    const std::shared_ptr<game::CStandardEvent> event = MakeEvent(R"({"score": 50})");
    m_Schedule->SetCurrentEventForTests(event);
    event->SetPosition(1);
    int result = -1;
    game::Service<game::IMapEventWindow>()->OpenEventInfo(*m_Top, [&result](int code) { result = code; });
    auto* info = dynamic_cast<game::CEventDescriptionWindow*>(m_Top->GetModalChild().get());
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(Settle());
    // Place 1 is the one that asks for two entries, so "2" proves that the event's position was
    // passed on to the window.
    EXPECT_EQ(Params("get-leaderboard", "limit").back(), "2") << "the event's place 1";
    EXPECT_EQ(info->GetDescription().m_Checkpoints.size(), event->GetDescription().m_Checkpoints.size());
    m_PositionScreen->windowOpen = false;
    Press(*info, "go_to_event_button");
    info->OnCloseEffectFinished();
    Frames(2);
    EXPECT_EQ(result, 1);
    ASSERT_TRUE(Settle());
}

// ---- the leaderboard window

TEST_F(EventInfoWindows, LeaderboardAsksAroundThePlayerAndTheTopTen)
{
    // The pass without an event comes first, because the current event stays set once the second
    // pass has installed it.
    for (const bool running : {false, true})
    {
        SCOPED_TRACE(running ? "running event" : "no running event");
        if (running)
            m_Schedule->SetCurrentEventForTests(MakeEvent("{}"));
        const size_t before = Count("get-leaderboard");
        auto* window = game::OpenCenteredWindow<game::CEventLeaderboardWindowPC>(*m_Top);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(window->GetEventName(), running ? "harvest_1" : "");
        const std::vector<std::string> ids = Params("get-leaderboard", "event_id");
        const std::vector<std::string> limits = Params("get-leaderboard", "limit");
        // Both requests go out even with no event running, and then carry an empty event id. The
        // first asks for 9 entries around the player, the second for the top 10.
        ASSERT_EQ(ids.size(), before + 2);
        EXPECT_EQ(ids[before], running ? "harvest_1" : "");
        EXPECT_EQ(ids[before + 1], running ? "harvest_1" : "");
        EXPECT_EQ(limits[before], "9");
        EXPECT_EQ(limits[before + 1], "10");
        // Each window adds two requests but only one guid. The first pass has 0 before it and
        // expects 1; the second has 2 before it and expects 2 / 2 + 1 = 2.
        EXPECT_EQ(Params("get-leaderboard", "guid").size(), before / 2 + 1)
            << "only the first carries the guid";

        Press(*window, "close_button");
        EXPECT_EQ(m_PositionScreen->log.back(), "position") << "the event window asks the position again";
        window->OnCloseEffectFinished();
        Frames(2);
        EXPECT_EQ(m_Top->GetModalChild(), nullptr);
    }
}

TEST_F(EventInfoWindows, LeaderboardFillsItsFixedRows)
{
    // Builds users numbered from 1 with falling scores: P1 has 999, P2 has 998 and so on.
    const auto users = [](int count)
    {
        std::string json = "[";
        for (int i = 1; i <= count; ++i)
            json += std::string(i > 1 ? ", " : "") + R"({"guid": "u)" + std::to_string(i) +
                    R"(", "name": "P)" + std::to_string(i) + R"(", "score": )" + std::to_string(1000 - i) +
                    R"(, "position": )" + std::to_string(i) + "}";
        return json + "]";
    };
    struct Case
    {
        const char* name;
        std::string users;
        std::vector<std::string> rows; // rows 1 to 10 of the panel
    };
    std::vector<std::string> twelve;
    // Only ten rows are expected out of twelve users; the last two have no row to go to.
    for (int i = 1; i <= 10; ++i)
        twelve.push_back(std::to_string(i) + " P" + std::to_string(i) + " " + std::to_string(1000 - i));
    std::vector<std::string> untouched(10, "- - -");
    // An empty name skips its row without moving the others up: P3 stays in row 3. A non-object
    // entry instead ends the reading, so P4 is not shown.
    std::vector<std::string> gap = untouched;
    gap[0] = "1 P1 999";
    gap[2] = "3 P3 997";
    std::vector<std::string> stopped = untouched;
    stopped[0] = "1 P1 999";
    stopped[1] = "2 P2 998";
    // Fifteen letters fit unchanged, and the sixteenth brings the cut and the dots. "%zz" is no
    // valid escape and stays as it is, and a score that is an array reads as 0.
    std::vector<std::string> names = untouched;
    names[0] = "1 " + std::string(15, 'n') + " 5";
    names[1] = "2 " + std::string(15, 'm') + "... 4";
    names[2] = "3 %zz 0";
    const Case cases[] = {
        {"twelve users fill ten rows", users(12), twelve},
        {"an empty name leaves its row",
         R"([{"name": "P1", "score": 999, "position": 1}, {"name": "", "score": 998, "position": 2},
             {"name": "P3", "score": 997, "position": 3}])",
         gap},
        {"a non-object third ends the rows",
         R"([{"name": "P1", "score": 999, "position": 1}, {"name": "P2", "score": 998, "position": 2}, "x",
             {"name": "P4", "score": 996, "position": 4}])",
         stopped},
        {"names cut after fifteen; bad escapes stay",
         R"([{"name": ")" + std::string(15, 'n') + R"(", "score": 5, "position": 1},
             {"name": ")" +
             std::string(16, 'm') + R"(", "score": 4, "position": 2},
             {"name": "%zz", "score": [1], "position": 3}])",
         names},
    };
    for (const Case& c : cases)
        for (const auto panel : {game::CEventLeaderboardWindowPC::Panel::kAroundPlayer,
                                 game::CEventLeaderboardWindowPC::Panel::kTop})
        {
            const bool around = panel == game::CEventLeaderboardWindowPC::Panel::kAroundPlayer;
            SCOPED_TRACE(std::string(c.name) + (around ? ", around the player" : ", top ten"));
            // A new window for every case and panel, so that the rows start from "-" again. Its
            // own two requests must settle first, or their replies could arrive after FillRows()
            // and disturb the rows.
            const auto window = ob::misc::MakeRef<game::CEventLeaderboardWindowPC>();
            ASSERT_TRUE(Settle());
            const std::string json = R"({"status": 0, "users": )" + c.users + "}";
            window->FillRows(panel, 0, netlib::converters::JsonObject(Json(json)));
            const ob::gui::CBaseWidget* root = window->GetPanel(panel);
            ASSERT_NE(root, nullptr);
            for (int row = 1; row <= 10; ++row)
                EXPECT_EQ(Row(*root, (around ? "panel" : "panel_top_") + std::to_string(row)),
                          c.rows[static_cast<size_t>(row - 1)])
                    << "row " << row;
        }

    // The player's own row is lit in the panel around the player; a failed status changes nothing.
    const auto window = ob::misc::MakeRef<game::CEventLeaderboardWindowPC>();
    ASSERT_TRUE(Settle());
    const std::string mine =
        std::string(R"({"users": [{"guid": "other", "name": "A", "score": 3, "position": 1},
        {"guid": ")") +
        events_test::kGuid + R"(", "name": "Me", "score": 2, "position": 2}]})";
    using Panel = game::CEventLeaderboardWindowPC::Panel;
    // The middle argument is the status, and 5 means failure: the users in the reply are ignored.
    // This has to come before the successful call, while the rows are still untouched.
    window->FillRows(Panel::kAroundPlayer, 5, netlib::converters::JsonObject(Json(mine)));
    EXPECT_EQ(Row(*window->GetPanel(Panel::kAroundPlayer), "panel1"), "- - -");
    window->FillRows(Panel::kAroundPlayer, 0, netlib::converters::JsonObject(Json(mine)));
    // Every glow starts hidden, so row 1 shows that another player's row is left alone, and row 2,
    // which carries the player's guid, that the glow was switched on.
    EXPECT_TRUE(Hidden(*Part(*window->GetPanel(Panel::kAroundPlayer), "panel1"), "glow_panel_pc"));
    EXPECT_FALSE(Hidden(*Part(*window->GetPanel(Panel::kAroundPlayer), "panel2"), "glow_panel_pc"));
}

TEST_F(EventInfoWindows, LeaderboardFailureShowsTheErrorAndClosesWithTheBox)
{
    Script("get-leaderboard", HttpReply(200, "not json"));
    auto* window = game::OpenCenteredWindow<game::CEventLeaderboardWindowPC>(*m_Top);
    ASSERT_TRUE(Settle());
    // The error box is a modal child of the leaderboard, not of the root window, so two windows
    // have to close one after the other.
    auto* box = dynamic_cast<game::CMessageBox*>(window->GetModalChild().get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Text(*box, "message"), "$108");
    EXPECT_EQ(Text(*box, "title"), "");
    Press(*box, "ok_button");
    box->OnCloseEffectFinished();
    Frames(2);
    // Confirming the box starts closing the leaderboard too, but it stays the root's modal child
    // until its own closing effect has ended.
    ASSERT_EQ(m_Top->GetModalChild().get(), window) << "closing, with its effect";
    window->OnCloseEffectFinished();
    Frames(2);
    EXPECT_EQ(m_Top->GetModalChild(), nullptr);
}

TEST_F(EventInfoWindows, LeaderboardOverlayFollowsTheClientsBusyFlag)
{
    // The creator is shared by all windows, so it is reset at the end of the test to keep it from
    // affecting later ones.
    game::CWindow::SetNetworkPendingCreator(
        [](game::CWindow&) -> ob::gui::WidgetPtr
        { return ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("network_pending_widget"), 0, 0); });
    const auto window = ob::misc::MakeRef<game::CEventLeaderboardWindowPC>();
    // The signal is raised by hand, so the check does not depend on when the window's own requests
    // start and finish.
    m_EventClient->BusyChanged.Emit(true);
    EXPECT_NE(window->FindNetworkPendingWidget(), nullptr);
    m_EventClient->BusyChanged.Emit(false);
    // Removal may be immediate or deferred to a later update, so a widget that is only marked for
    // removal passes as well.
    EXPECT_TRUE(window->FindNetworkPendingWidget() == nullptr ||
                window->FindNetworkPendingWidget()->HasFlags(ob::gui::kWidgetPendingRemoval));
    game::CWindow::SetNetworkPendingCreator({});
    ASSERT_TRUE(Settle());
}

TEST_F(EventInfoWindows, LeaderboardClosedBeforeItsRepliesCancelsThem)
{
    auto window = ob::misc::MakeRef<game::CEventLeaderboardWindowPC>();
    ASSERT_NE(m_EventClient->PendingCount() + m_EventClient->QueuedCount(), 0u);
    window = nullptr;
    // Checked without polling in between: releasing the window itself must drop both requests, not
    // a later update of the client.
    EXPECT_EQ(m_EventClient->PendingCount() + m_EventClient->QueuedCount(), 0u);
    // No slot may remain connected, or the next change of the busy flag would call into a
    // destroyed window.
    EXPECT_EQ(m_EventClient->BusyChanged.SlotCount(), 0u);
    ASSERT_TRUE(Settle());
}

} // namespace

/*
 * SetUp builds the world in a fixed order: widget types and environment, templates, scene and
 * configuration, saved state, then the map, the funds and the parent window. A test opens a window
 * over m_Parent, presses its widgets by name, lets time pass with Tree, and then checks the
 * widgets, the opener or the lines in m_Journal. The service scopes are members and end with the
 * fixture, while TearDown resets the two globals that point back into it, the URL opener and the
 * window environment.
 */
#pragma once
// The building windows' world: the building kinds' world with a goal house of five levels, a
// sawmill, two blockers (one bound to a minigame listing buildings) and a store list; the templates
// the windows read; a parent window over which they open; a funds state with gems; and recording
// stand-ins of the statistics, the community links, the collections screen, the quest list and the
// URL opener, writing to one journal.

#include "Game/Map/CBlocker.h"
#include "Game/Map/CGoalHouse.h"
#include "Game/Map/CHouse.h"
#include "Game/Map/tests/MapKindsFixture.h"
#include "Game/Services/BuildingStatistics.h"
#include "Game/Services/CommunityLinks.h"
#include "Game/Services/IGameSession.h"
#include "Game/Services/MapQuestsList.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Windows/Collections/CRequirementsWidget.h"
#include "Game/Windows/Widgets/CCarouselWidget.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "os/url_opener.h"
#include "testing/CollectionsRecorders.h"
#include "testing/PressWidget.h"
#include "testing/WidgetQueries.h"
#include "testing/WindowsRecordingServices.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace building_windows_test
{

using map_test::MapBuilding;
using map_test::MapObject;

// Writes each call as one line, the event name followed by the arguments with spaces between them.
// Count 1, cluster "cluster_01" and building "goal_a" give "lights_change 1 cluster_01 goal_a",
// which a test can look up as plain text.
class RecordingStatistics final : public game::IBuildingStatistics
{
public:
    // Keeps a reference to the journal and no copy, so the journal must outlive the recorder.
    explicit RecordingStatistics(std::vector<std::string>& journal) : m_Journal(journal) {}
    void SendLightsChangeEvent(int count, std::string_view cluster, std::string_view building) override
    {
        // The views are copied into the line, so nothing recorded depends on the caller's strings.
        m_Journal.push_back("lights_change " + std::to_string(count) + " " + std::string(cluster) + " " +
                            std::string(building));
    }
    void SendLightsBuyEvent(int count, std::string_view cluster, std::string_view building) override
    {
        m_Journal.push_back("lights_buy " + std::to_string(count) + " " + std::string(cluster) + " " +
                            std::string(building));
    }
    void SendLightsGemsSpent(std::string_view quest, std::string_view item, int promo, int real) override
    {
        // The order in the line is quest, item, promo gems, real gems.
        m_Journal.push_back("lights_gems " + std::string(quest) + " " + std::string(item) + " " +
                            std::to_string(promo) + " " + std::to_string(real));
    }

private:
    std::vector<std::string>& m_Journal;
};

// Answers from two public fields that a test sets or reads directly. SetRewardTaken can only turn
// the flag on, so it stays on for the rest of the test, across several windows.
class ScriptedLinks final : public game::ICommunityLinks
{
public:
    std::string GetUrl(std::string_view setting) override
    {
        const auto found = urls.find(std::string(setting));
        // A setting the test did not fill in gives an empty address. The lookup uses find, so
        // asking for a setting does not add it to the map.
        return found != urls.end() ? found->second : std::string();
    }
    bool IsRewardTaken() override { return taken; }
    void SetRewardTaken() override { taken = true; }

    std::map<std::string, std::string> urls;
    bool taken = false;
};

// Records the two calls that change what the player sees. The other two answer that nothing was
// found or progressed and leave no line.
class RecordingQuestsList final : public game::IMapQuestsList
{
public:
    explicit RecordingQuestsList(std::vector<std::string>& journal) : m_Journal(journal) {}
    void RefreshQuestLines() override { m_Journal.push_back("refresh_quest_lines"); }
    void FlashPlainQuests() override { m_Journal.push_back("flash_plain_quests"); }
    ob::gui::WidgetPtr FindWidgetSpendingArtefact(std::string_view) override { return nullptr; }
    bool AddQuestConditionProgress(std::string_view, int32_t) override { return false; }

private:
    std::vector<std::string>& m_Journal;
};

class BuildingWindowsTest : public map_test::MapKindsTest, protected testing_support::WidgetQueries
{
protected:
    void SetUp() override
    {
        // The base world has to exist first: the scene, configuration and state used below come
        // from it.
        MapKindsTest::SetUp();
        ob::gui::RegisterWidgetTypes();
        // These widget types must be known before a window is made from a template that uses them,
        // such as the requirements strip in both upgrade windows.
        auto& registry = ob::gui::WidgetTypeRegistry::Instance();
        registry.Register(ob::ShortString("requirements_widget"),
                          ob::gui::WidgetCreator([] { return new game::CRequirementsWidget(); }));
        registry.Register(ob::ShortString("carousel_widget"),
                          ob::gui::WidgetCreator([] { return new game::CCarouselWidget(); }));
        registry.Register(ob::ShortString("list_box_widget"),
                          ob::gui::WidgetCreator([] { return new game::CListBoxWidget(); }));
        // Gives the windows a fixed screen of 1024 by 768, the size the parent gets below, and
        // collects the windows handed to the last callback in m_Roots. That callback captures
        // this, so the environment must be cleared before the fixture goes.
        game::SetWindowEnvironment({nullptr,
                                    [] {
                                        return ob::misc::IntVector{1024, 768};
                                    },
                                    [this](const ob::gui::WindowPtr& window) { m_Roots.push_back(window); }});
        // The same cost as fire_cost in the configuration below.
        m_Screen->fireCost = 1;
        // Only goal_a is given a cluster here.
        m_Screen->clusters["goal_a"] = "cluster_01";
        // The backend is kept as a raw pointer to a member, which TearDown takes back.
        os::SetUrlOpenerBackend(&m_Opener);
        // The virtual call reaches a derived fixture's answer, because SetUp runs after the whole
        // object has been constructed.
        if (PacksTemplates())
            AddTemplates();

        MapObject goal = MapBuilding("goal_a", "GoalHouse", 100, 100, {true, true, false, true});
        // Each building placed here appears under the same id in the Buildings list of the
        // configuration below. "ghost" is named in the blocks but never placed, which gives the
        // tests an unknown id.
        MapScene()
            .Add(goal)
            .Add(MapBuilding("house_a", "House", 400, 100))
            .Add(MapBuilding("blocker_a", "Blocker", 700, 100))
            .Add(MapBuilding("blocker_z", "Blocker", 900, 100))
            .Add(MapBuilding("blocker_n", "Blocker", 1100, 100))
            // Binds blocker_n with nothing to see to (blocker_a is bound again by the block after it).
            .Block({"north_block", "building", {{"id", "blocker_n"}, {"id", "blocker_a"}, {"id", "ghost"}}})
            .Block({"blocker_block",
                    "building",
                    {{"id", "blocker_a"},
                     {"id", "ghost"},
                     {"id", "house_a"},
                     {"id", "blocker_z"},
                     {"id", "goal_a"},
                     {"id", "house_a"}}});
        // The levels are chosen to cover different prices. For goal_a, level 1 costs 1 fire, level
        // 2 costs 5 wood, level 3 costs 5 wood and 2 hearts, and levels 4 and 5 are free. house_a
        // gets its levels through its type, sawmill: 10 wood for level 1, nothing for level 2. Of
        // the blockers, only blocker_a has a price, hearts and a boost cost.
        Config(R"(<Map><S><Buildings><GoalHouse id="goal_a"/><House id="house_a"/><Blocker id="blocker_a"/>
              <Blocker id="blocker_z"/><Blocker id="blocker_n"/></Buildings></S></Map>
            <StoreArtefacts fire_cost="1"><ArtefactsList id="goal_list"><A id="hammer"/><A id="ruby"/><A id="saw"/>
              <A id="nails"/></ArtefactsList><ArtefactsList id="one"><A id="saw"/></ArtefactsList></StoreArtefacts>
            <GoalHouses><GoalHouse id="goal_a" name_id="20" artefacts_list="goal_list">
              <Level id="1" build_time="60000" title_id="41" descr="42"><Requirements><Resource type="fire" value="1"/>
                </Requirements></Level>
              <Level id="2" build_time="60000"><Requirements><Resource type="wood" value="5"/></Requirements></Level>
              <Level id="3" build_time="60000" hearts="2"><Requirements><Resource type="wood" value="5"/>
                </Requirements></Level>
              <Level id="4" build_time="60000"/><Level id="5" build_time="60000"/>
            </GoalHouse></GoalHouses>
            <Houses><House id="house_a" type="sawmill"/></Houses>
            <HouseTypes><HouseType id="sawmill" product="wood" name_id="10">
              <Level id="1" time="3600000" value="20" build_time="90500"><Requirements>
                <Resource type="wood" value="10"/></Requirements></Level>
              <Level id="2" time="3600000" value="40" build_time="120000"/>
            </HouseType></HouseTypes>
            <Blockers><Blocker id="blocker_a" name_id="30" descr="31" build_time="7200000" boost_cost="10" hearts="3">
              <Requirements><Resource type="wood" value="5"/></Requirements></Blocker>
              <Blocker id="blocker_z" name_id="32" build_time="60000"/>
              <Blocker id="blocker_n" name_id="33" build_time="60000"/></Blockers>)");
        // The buildings are enabled in the saved state before BuildMap, so they are already
        // enabled when the map is made.
        m_State.GetGoalHouseState(ob::ShortString("goal_a")).m_Enabled.Set(true);
        m_State.GetHouseState(ob::ShortString("house_a")).m_Enabled.Set(true);
        m_State.GetBlockerState(ob::ShortString("blocker_a")).m_Enabled.Set(true);
        m_State.GetBlockerState(ob::ShortString("blocker_z")).m_Enabled.Set(true);
        m_State.GetBlockerState(ob::ShortString("blocker_n")).m_Enabled.Set(true);
        m_Funds.m_Saved.Set(true);
        // Comes after the scene, the configuration and the building states, which must be complete
        // by then.
        BuildMap();
        // Needs a live funds holder. From here on the holder works with m_Funds, which is why Gems
        // can change the amounts by writing to that state.
        game::CFundsHolder::Instance()->Load(m_Funds);
        m_Parent = ob::misc::MakeRef<window_test::TestWindow>("parent");
        m_Parent->SetSize(1024.0f, 768.0f);
    }
    void TearDown() override
    {
        // The parent is released first, while the opener and the environment that its windows may
        // use are still in place.
        m_Parent.reset();
        // m_Opener dies with the fixture; left in place, the global backend would point to a
        // destroyed object.
        os::SetUrlOpenerBackend(nullptr);
        // Drops the callback that captured this fixture.
        game::SetWindowEnvironment({});
    }

    // False where a test reads the built sample content's templates instead.
    virtual bool PacksTemplates() const { return true; }

    // Works only after SetUp has built the map. The cast is dereferenced directly, so the id must
    // belong to a building of exactly the kind asked for; the same holds for the two accessors
    // below.
    game::CGoalHouse& Goal() { return *dynamic_cast<game::CGoalHouse*>(Find("goal_a")); }
    game::CHouse& House() { return *dynamic_cast<game::CHouse*>(Find("house_a")); }
    // The default is the blocker with a price. blocker_z and blocker_n have neither price nor
    // hearts and serve the cases where there is no building to see to.
    game::CBlocker& Blocker(const char* name = "blocker_a")
    {
        return *dynamic_cast<game::CBlocker*>(Find(name));
    }

    // Sets the amounts and does not add to them. Real gems are put to zero, so none are left over
    // from an earlier call.
    void Gems(int gems)
    {
        m_Funds.m_Gems.Set(gems);
        m_Funds.m_RealGems.Set(0);
    }
    // Advances the clock before each update, so the windows over the parent see the new time in
    // the same step. Tests pass 200 to let a close effect run to its end.
    void Tree(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            m_Time.Frame();
            m_Parent->UpdateTree();
        }
    }

    // The part, failing the test when there is none.
    static ob::gui::CBaseWidget* Part(const ob::gui::CBaseWidget& root, const char* name)
    {
        return testing_support::ExpectedPart(root, name);
    }
    // A player's press at the named widget's place (testing/PressWidget.h).
    static void Press(ob::gui::CBaseWidget& root, const char* name)
    {
        ob::gui::CBaseWidget* widget = Part(root, name);
        // Stops before the null widget is used. ASSERT returns from this helper only, so the
        // calling test is marked as failed but goes on.
        ASSERT_NE(widget, nullptr) << name;
        testing_support::PressWidget(*widget);
    }
    // Looks for the exact whole line anywhere in the journal. It shows that something happened,
    // but not how often or in which order.
    bool Journaled(const std::string& line) const
    {
        return std::find(m_Journal.begin(), m_Journal.end(), line) != m_Journal.end();
    }

    // Must stay ahead of the recorders: members are constructed in order and destroyed in reverse,
    // and the recorders hold a reference to this vector.
    std::vector<std::string> m_Journal;
    // The services are held by their concrete types, so that tests can script and read them, while
    // the scopes below register them under their interfaces.
    std::shared_ptr<RecordingStatistics> m_Stats = std::make_shared<RecordingStatistics>(m_Journal);
    std::shared_ptr<ScriptedLinks> m_Links = std::make_shared<ScriptedLinks>();
    std::shared_ptr<RecordingQuestsList> m_QuestsList = std::make_shared<RecordingQuestsList>(m_Journal);
    std::shared_ptr<testing_support::CollectionsScreenStandIn> m_Screen =
        std::make_shared<testing_support::CollectionsScreenStandIn>(m_Journal);
    std::shared_ptr<testing_support::CRecordingGameSession> m_Session = MakeSession();
    // The scopes are declared after the services they take, because their initialisers copy those
    // pointers. They also end first, before the fixture lets go of the services.
    game::CScopedService<game::IBuildingStatistics> m_StatsScope{m_Stats};
    game::CScopedService<game::ICommunityLinks> m_LinksScope{m_Links};
    game::CScopedService<game::IMapQuestsList> m_QuestsScope{m_QuestsList};
    game::CScopedService<game::ICollectionsScreen> m_ScreenScope{m_Screen};
    game::CScopedService<game::IGameSession> m_SessionScope{m_Session};
    // Collects the addresses passed to it in m_Urls, where tests compare the whole list.
    os::RecordingUrlOpener m_Opener;
    game::CFundsState m_Funds{nullptr, ob::ShortString("funds_state")};
    window_test::TestWindowPtr m_Parent;
    // Holds on to the windows that the environment's callback received, until the fixture ends.
    std::vector<ob::gui::WindowPtr> m_Roots;

private:
    // A static function, so that the session is fully set up while the members are still being
    // initialised and before its scope registers it.
    static std::shared_ptr<testing_support::CRecordingGameSession> MakeSession()
    {
        auto session = std::make_shared<testing_support::CRecordingGameSession>();
        session->proofPurchase = false;
        return session;
    }
    // Refers to the button template "b", which Add defines for each template it registers. The
    // inner markup becomes the button's children, such as a price label.
    static std::string Button(const std::string& id, const std::string& inner = "")
    {
        return "<button_widget id=\"" + id + "\" button_template=\"b\" text=\"X\">" + inner +
               "</button_widget>";
    }
    static std::string Label(const std::string& id, const std::string& text = "")
    {
        return "<label_widget id=\"" + id + "\" text=\"" + text + "\"/>";
    }
    // A box holding widgets spans the screen, so that what it holds can be reached.
    static std::string Box(const std::string& id, const std::string& inner = "")
    {
        // An empty box is written without width and height; only one with content gets the full
        // 1024 by 768.
        return "<box_widget id=\"" + id + "\"" + (inner.empty() ? "" : " width=\"1024\" height=\"768\"") + ">" +
               inner + "</box_widget>";
    }
    // Wraps the body into a complete GUI document and registers it under the id. The body goes
    // through PlaceButtons first, because Press acts at a widget's place.
    void Add(const std::string& id, const std::string& body)
    {
        // Defines "b", the template Button asks for, and "l", the label template that "b" itself
        // refers to.
        const std::string styles = "<?xml version=\"1.0\"?><GUITemplates><button_template id=\"b\" "
                                   "label_template=\"l\"/><label_template id=\"l\"/></GUITemplates>";
        // A template that cannot be added fails the test and names its id, but ends only this
        // call.
        ASSERT_TRUE(m_Clips.AddGui(
            id, testing_support::PlaceButtons("<?xml version=\"1.0\"?><GUI>" + body + "</GUI>"), styles))
            << id;
    }
    // The ids of the templates and their parts have to match the names that the windows look up in
    // code, so renaming a part there means renaming it here too.
    void AddTemplates()
    {
        // A single row of the requirements strip, with the parts for its icon, amount, check mark
        // and buttons.
        Add("requirement_widget",
            "<box_widget id=\"requirement_widget\" width=\"60\" height=\"80\">" + Box("icon_back") +
                "<image_widget id=\"icon\"/>" + Label("name") + Label("amount") + Button("goto_button") +
                Box("check") + Button("skip_button", Label("skip_price")) + Label("artefact_id") +
                Box("artefact_button") + Box("clip_glow_button_for_upgrade") + "</box_widget>");
        // Registered under the id in CUpgradeGoalHouseWindow::kTemplate, with the parts its
        // constructor and Refresh fill, among them the marker list and the hearts box.
        Add("upgrade_goal_house_window",
            "<window id=\"upgrade_goal_house_window\">" + Box("title_image", Label("title_label")) +
                Label("upgrade_name_label") + Label("desc") + "<list_box_widget id=\"fenriks_list\"/>" +
                Box("requirements_header", Label("header")) + Box("heart", Label("label_hearts")) +
                "<requirements_widget id=\"requirements\"/>" + Button("upgrade_button") +
                Button("close_button") + Button("goto_button") + "</window>");
        // Three states, because the goal house window sets a marker to 0, 1 or 2. Each state has
        // its own "num" label, so the number can be written whichever state is chosen.
        std::string marker = "<state_widget id=\"upgrade_goal_house_state_widget\">";
        for (int i = 0; i < 3; ++i)
            marker +=
                "<state><box_widget width=\"32\" height=\"32\">" + Label("num") + "</box_widget></state>";
        Add("upgrade_goal_house_state_widget", marker + "</state_widget>");
        // Has no hearts box, since the production house window asks for resources and artefacts
        // only.
        Add("upgrade_house_window",
            "<window id=\"upgrade_house_window\">" + Box("upgrade_clock_image", Label("clock")) +
                Label("title_label") + "<image_widget id=\"current_upgrade_icon\"/>" +
                Label("current_upgrade_amount") + "<image_widget id=\"next_upgrade_icon\"/>" +
                Label("next_upgrade_amount") + Label("upgrade_clock_time") +
                "<requirements_widget id=\"requirements\"/>" +
                Button("ok_button", Label("button_text_label", "UPGRADE")) + Button("close_button") +
                "</window>");
        Add("artefact_widget", "<box_widget id=\"artefact_widget\" width=\"100\" height=\"120\">"
                               "<image_widget id=\"artefact_icon\"/>" +
                                   Label("artefact_name") + "</box_widget>");
        Add("store_artefacts_window",
            "<window id=\"store_artefacts_window\">" + Box("title_image", Label("title", "T")) +
                Label("subtitle", "S") +
                "<carousel_widget id=\"artefacts_list\" width=\"480\" height=\"140\"/>" +
                Button("left_button") + Button("right_button") +
                Button("ok_button", Label("price_label", "P") + "<image_widget id=\"currency\"/>") +
                Label("score", "score") +
                Box("buy_info", Label("buy_fires_label") + Button("search_button")) +
                Label("skip_price", "skip") + Button("skip_button") + Button("close_button") + "</window>");
        // The hearts box holds its label, so hiding the box hides the number as well.
        Add("window_blocker", "<window id=\"window_blocker\">" + Label("title") + Label("message") +
                                  "<image_widget id=\"icon\"/>" + Box("heart", Label("label_hearts")) +
                                  "<requirements_widget id=\"requirements\"/>" + Button("ok_button") +
                                  Button("cancel_button") + Button("goto_button") + "</window>");
        // Builds the slots building_0 to building_2. The block of blocker_a names house_a, goal_a
        // and house_a again, which is just enough to fill all three.
        std::string slots;
        for (int i = 0; i < 3; ++i)
            slots += Box("building_" + std::to_string(i),
                         Label("building_label") + "<image_widget id=\"building_icon\"/>");
        // The labels "access" and "to_remove_blocker" are the ones tests expect to be removed when
        // the access-denied panel is shown.
        Add("blocker_locked_window",
            "<window id=\"blocker_locked_window\">" + Box("subtitle_back", Label("sub")) + Label("title") +
                Box("title_image", Label("t")) + "<image_widget id=\"building_icon\"/>" +
                Label("building_descr") + Box("buildings_area", slots) + Label("access") +
                Label("to_remove_blocker") + Button("ok_button") + Button("follow_facebook_button") +
                Button("follow_odnoklassniki_button") + Button("follow_vkontakte_button") + "</window>");
        // The panel is a template of its own and not a part of the blocker window, where
        // GetAccessDenied returns null as long as there are buildings to show.
        Add("access_denied",
            "<box_widget id=\"access_denied\">" + Box("reward_string", Label("number")) + "</box_widget>");
        Add("after_blocker_window", "<window id=\"after_blocker_window\">" + Label("title_label") +
                                        Label("desc") + "<image_widget id=\"icon\"/>" +
                                        Button("show_blocker") + Button("close_button") + "</window>");
        // The "reward_string" box is expected at the first opening and must be gone once the
        // reward has been taken.
        Add("community_window", "<window id=\"community_window\">" + Box("reward_string", Label("number")) +
                                    Button("goto_button_fb") + Button("goto_button_ok") +
                                    Button("goto_button_vk") + Button("goto_button_gplus") + "</window>");
        // Starts in the state for unfinished work: "desc_2" is hidden, and "close_button" is both
        // hidden and disabled. The boost test checks that these are reversed when the work
        // finishes.
        Add("boost_window",
            "<window id=\"boost_window\">" + Box("title_image", Label("title_label")) +
                "<image_widget id=\"avatar\"/>" + Label("hours") + Label("minutes") + Label("seconds") +
                Label("price") + Label("desc_1") + Label("desc") +
                "<label_widget id=\"desc_2\" hidden=\"true\"/>" + Button("continue_button") +
                Button("end_button") +
                "<button_widget id=\"close_button\" button_template=\"b\" hidden=\"true\" disabled=\"true\"/>"
                "</window>");
    }
};

} // namespace building_windows_test

// Where each kind of entry flies on each screen, and how it reaches the player on arrival.

#include "RewardsFixture.h"

#include <string>
#include <vector>

namespace rewards_test
{
namespace
{

using game::CDropEntry;
using game::CEventArtefact;
using game::CGameArtefact;
using game::CGameResource;

enum Kind
{
    kResource,
    kArtefact,
    kEventArtefact,
};

// Lets a table row choose the entry's constructor by its kind. The image name of an event artefact
// is fixed, as the tables compare only targets and credits.
CDropEntry MakeEntry(Kind kind, const char* name, int32_t count, game::CDropManager* manager)
{
    switch (kind)
    {
    case kResource:
        return CDropEntry(CGameResource(name, count), manager);
    case kArtefact:
        return CDropEntry(CGameArtefact(name, count), manager);
    case kEventArtefact:
        // Leaves the switch for the return below it, so that the function ends in a return
        // whatever the value of kind.
        break;
    }
    return CDropEntry(CEventArtefact(ob::ShortString(name), ob::ShortString("img_ev"), count), manager);
}

// Adds the quest widget, the decor slot and one booster's place to the common fixture; the numbers
// (800, 400), (20, 600) and (900, 300) in the first table come from here.
class DropEntry : public RewardsTest
{
protected:
    void SetUp() override
    {
        RewardsTest::SetUp();
        m_Quest = AddTarget(*m_Window, "quest_widget", 800, 400, 70, 80);
        m_Slot = AddTarget(*m_Window, "slot_for_drop", 20, 600, 10, 10);
        // The only booster given a place. "map_booster_energyx2" is left out, which is why its row
        // expects zeros.
        m_Rewards.map->boosters["map_booster_x5"] = {900.0f, 300.0f};
        // The slot measures 10 by 10 while the decor row expects 60 by 60, so a size wrongly taken
        // from the slot would show.
        m_Rewards.map->decorSlot = m_Slot;
    }
    ob::gui::WidgetPtr m_Quest;
    ob::gui::WidgetPtr m_Slot;
};

TEST_F(DropEntry, TargetsOfTheMapScreens)
{
    struct Case
    {
        Kind kind;
        const char* name;
        // When set, the quest widget takes the place of the usual target: the hammer goes to (800,
        // 400) instead of (500, 20).
        bool questSpends;
        FloatVector position;
        FloatVector size;
    } const kCases[] = {
        {kResource, "wood", false, {300, 10}, {40, 40}},
        {kResource, "fire", false, {350, 10}, {40, 40}},
        {kResource, "heart", false, {110, 705}, {20, 20}}, // found below the panel
        {kResource, "hint_freezing", false, {600, 20}, {50, 50}},
        {kResource, "map_booster_x5", false, {900, 300}, {206, 198}},
        {kResource, "map_booster_energyx2", false, {0, 0}, {0, 0}}, // not in the panel
        {kResource, "decor_bench", false, {20, 600}, {60, 60}},     // the slot, sized as the collections
        {kResource, "stone", false, {0, 0}, {0, 0}},
        {kResource, "gold", false, {0, 0}, {0, 0}}, // "gold_for_drop" is missing
        {kArtefact, "hammer", false, {500, 20}, {60, 60}},
        {kArtefact, "wick", false, {600, 20}, {50, 50}}, // a hint collection's member
        {kArtefact, "hammer", true, {800, 400}, {70, 80}},
        {kEventArtefact, "ev_leaf", false, {0, 0}, {0, 0}},
    };
    // Both passes use the same window and expect the same targets. The map pass has to run first,
    // because the friend's pass takes the map window away and does not put it back.
    for (const bool friendScreen : {false, true})
    {
        if (friendScreen)
        {
            m_Rewards.map->mapWindow = nullptr;
            m_Rewards.map->friendScreen = m_Window.get();
        }
        for (const Case& c : kCases)
        {
            // Without this the quest widget of the first pass would still be registered in the
            // second, and the plain hammer row would get (800, 400).
            m_Rewards.map->questWidgets.clear();
            if (c.questSpends)
                m_Rewards.map->questWidgets[c.name] = m_Quest;
            const CDropEntry entry = MakeEntry(c.kind, c.name, 1, m_Drops.get());
            const FloatVector position = entry.GetTargetPosition();
            const FloatVector size = entry.GetTargetSize();
            SCOPED_TRACE(std::string(c.name) + (friendScreen ? " on the friend's map" : " on the map"));
            EXPECT_EQ(position.x, c.position.x);
            EXPECT_EQ(position.y, c.position.y);
            EXPECT_EQ(size.x, c.size.x);
            EXPECT_EQ(size.y, c.size.y);
        }
    }
    // The gold row asks for a position and a size in each pass, so the message may come more than
    // once.
    EXPECT_GE(m_Log.Count("drop target widget 'gold_for_drop' is missing"), 1u);
}

TEST_F(DropEntry, TargetsOfTheEventScreenAndOfOtherWindows)
{
    struct Case
    {
        Kind kind;
        const char* name;
        FloatVector position;
    } const kCases[] = {
        {kResource, "eventscore", {700, 10}}, {kResource, "eventfire", {350, 10}},
        {kResource, "energy", {750, 10}},     {kResource, "hog_booster_magnet", {600, 20}},
        {kResource, "wood", {0, 0}},          {kArtefact, "hammer", {500, 20}},
        {kArtefact, "oil", {600, 20}},        {kEventArtefact, "ev_leaf", {500, 20}},
    };
    // With no map window the manager's window counts as the event screen, and the same names lead
    // elsewhere: "wood" loses its target at (300, 10), while "ev_leaf" gains one at (500, 20).
    m_Rewards.map->mapWindow = nullptr;
    m_Rewards.events->screen = m_Window.get();
    for (const Case& c : kCases)
    {
        const FloatVector position = MakeEntry(c.kind, c.name, 1, m_Drops.get()).GetTargetPosition();
        EXPECT_EQ(position.x, c.position.x) << c.name;
        EXPECT_EQ(position.y, c.position.y) << c.name;
    }
    m_Rewards.events->screen = nullptr;
    EXPECT_EQ(MakeEntry(kResource, "wood", 1, m_Drops.get()).GetTargetPosition().x, 0.0f)
        << "a window of no screen has no targets";
}

// Each row credits one entry and then compares both the calls noted in the journal and what the
// player owns. Elements that go to an event, a quest or the decors must leave the player's funds
// at their starting values.
TEST_F(DropEntry, CreditGivesEachElementWhereItBelongs)
{
    struct Case
    {
        Kind kind;
        const char* name;
        int32_t count;
        bool event;
        bool questSpends;
        std::vector<std::string> journal;
        // Totals after the credit, not differences: the player starts with 30 wood and 2 hammers,
        // so 5 wood gives 35 and 1 hammer gives 3.
        int32_t wood, fire, hammer, gold;
    } const kCases[] = {
        {kResource, "wood", 5, false, false, {}, 35, 0, 2, 0},
        {kResource, "fire", 3, false, false, {}, 30, 3, 2, 0},
        {kResource,
         "eventfire",
         4,
         true,
         false,
         {"event_resource eventfire 4", "event_screen_refresh"},
         30,
         0,
         2,
         0},
        {kResource,
         "energy",
         2,
         true,
         false,
         {"event_resource energy 2", "event_screen_refresh"},
         30,
         0,
         2,
         0},
        {kResource, "eventscore", 9, true, false, {"event_score 9", "event_screen_refresh"}, 30, 0, 2, 0},
        {kResource, "eventscore", 9, false, false, {}, 30, 0, 2, 0}, // no event: logged, nothing
        {kResource, "decor_bench", 1, false, false, {"grant_decor decor_bench"}, 30, 0, 2, 0},
        {kResource, "decor_unknown", 1, false, false, {}, 30, 0, 2, 0},
        {kArtefact, "hammer", 1, false, false, {}, 30, 0, 3, 0},
        {kArtefact, "hammer", 2, false, true, {"quest_progress hammer 2"}, 30, 0, 2, 0},
        {kEventArtefact, "ev_leaf", 3, true, false, {"event_artefact ev_leaf 3"}, 30, 0, 2, 0},
        {kEventArtefact, "ev_leaf", 3, false, false, {}, 30, 0, 2, 0},
    };
    for (const Case& c : kCases)
    {
        // Every row counts from the same starting funds; if the first row's 35 wood were carried
        // over, the second would fail on its 30.
        Holder();
        // The journal is compared as a whole, so lines of an earlier row would break the
        // comparison.
        m_Rewards.journal.lines.clear();
        // An "eventscore" row without an event follows one with it; an event left running would
        // credit the second one too.
        m_Rewards.events->running.reset();
        if (c.event)
            m_Rewards.StartEvent();
        // Only this decor is known, so "decor_bench" is granted and "decor_unknown" is refused
        // with a log line.
        m_Rewards.map->decors = {"decor_bench"};
        m_Rewards.map->questWidgets.clear();
        // The window serves as the quest widget here: the credit depends on the name having one,
        // and no position is checked.
        if (c.questSpends)
            m_Rewards.map->questWidgets[c.name] = m_Window;
        MakeEntry(c.kind, c.name, c.count, m_Drops.get()).Credit();
        SCOPED_TRACE(std::string(c.name) + (c.event ? " during an event" : ""));
        EXPECT_EQ(m_Rewards.journal.lines, c.journal);
        EXPECT_EQ(Own("wood"), c.wood);
        EXPECT_EQ(Own("fire"), c.fire);
        EXPECT_EQ(OwnArtefact("hammer"), c.hammer);
    }
    // Two rows credit 9 of "eventscore", and exactly one message proves that the row with a
    // running event did not log it.
    EXPECT_EQ(m_Log.Count("no running event: 'eventscore' x 9 is not credited"), 1u);
    EXPECT_EQ(m_Log.Count("no such decor: 'decor_unknown'"), 1u);
}

// The collections remove by collection name ("tools"), while a head item ("toolbox") is recognised by
// its own name, so the count stays with these descriptions; the announcement is what the drop adds.
TEST_F(DropEntry, AQuestSpendingACollectionsHeadItemAnnouncesTheChangedFunds)
{
    game::CFundsHolder& holder = *game::CFundsHolder::Instance();
    holder.GetCollections().GetRegular().front().GetHeadItem().SetCount(3); // "toolbox"
    int announced = 0;
    // Connected after SetCount, so that a change announced by the preparation cannot be counted as
    // the credit's.
    holder.GetFundsChanged().Connect([&] { ++announced; });
    m_Rewards.map->questWidgets["toolbox"] = m_Window;
    MakeEntry(kArtefact, "toolbox", 2, m_Drops.get()).Credit();
    // Checked between the two credits, since the second would add to both the journal and the
    // counter.
    EXPECT_EQ(m_Rewards.journal.lines, std::vector<std::string>{"quest_progress toolbox 2"});
    EXPECT_EQ(announced, 1);
    MakeEntry(kArtefact, "toolbox", 2, m_Drops.get()).Credit();
    // Had the two credits of 2 been added to the artefacts, the count would be 3 + 2 + 2 = 7.
    EXPECT_EQ(OwnArtefact("toolbox"), 3) << "spent by the quest, never added to the player's artefacts";
}

} // namespace
} // namespace rewards_test

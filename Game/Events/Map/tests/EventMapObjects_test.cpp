// The event scene's map objects: the energy house's fill and collection, the hidden-object places'
// refresh and change fades, and the entity places' presence and highlight.

#include "Game/Events/Map/CEventEnergyHouse.h"
#include "Game/Events/Map/CEventHogPlace.h"
#include "Game/Events/Map/CStandardEntityPlace.h"
#include "Game/Events/Map/tests/EventMapFixture.h"
#include "Game/Windows/Base/tests/WindowFixture.h"

#include <gtest/gtest.h>

namespace
{

using event_map_test::EventMapTest;
using event_map_test::MapObject;

// Drives the event scene's map objects and the event behind them through taps, refreshes, window
// results and server replies, then reads back their states, recorded windows and request counts.
// SetUp adds objects to the scene description, and Start writes and loads it, so a test adds its
// own objects before Start. Replies are scripted before the call that sends the request, and
// Settle polls the client until they are handled. Clips and fades move on only while Run steps
// frames. Server times are written as offsets from T, so a case reads as seconds before or after
// one fixed moment.
constexpr int64_t T = running_test::kServerTime;

// Builds the "data" of a start reply with 1 energy held and a house that gains 1 per tick up to 5.
// The text in more lands inside the house's own object, right after time_end, so it has to begin
// with a comma.
std::string HouseData(int tickTime, int64_t endTime, const std::string& more = "")
{
    return R"({"resources": {"energy": 1}, "resourceHouses": {"energy": {"tick_value": 1, "max_value": 5, "tick_time": )" +
           std::to_string(tickTime) + R"(, "time_end": )" + std::to_string(endTime) + more + "}}}";
}

// Gives the scene one energy house with a child for each building state, bubble and progress
// layer. Tests feed Accrue a server time directly, so the fill needs no waiting.
class EnergyHouse : public EventMapTest
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it creates the scene that m_Scene points to.
        EventMapTest::SetUp();
        m_Scene->Add(MapObject::Group("house", "event_energy_house")
                         .Child(MapObject::Area("center", 95, 95, 10, 10))
                         .Child(MapObject::Clip("building_idle", "", 100, 100))
                         .Child(MapObject::Clip("building_working", "", 100, 100))
                         .Child(MapObject::Clip("building_boosted", "", 100, 100))
                         .Child(MapObject::Clip("bubble_idle", "", 100, 60))
                         .Child(MapObject::Clip("bubble_appear", "", 100, 60))
                         .Child(MapObject::Image("progress_back", "", 100, 150, 104, 14))
                         .Child(MapObject::Image("progress_bar", "", 100, 150, 100, 10))
                         .Child(MapObject::Image("progress_front", "", 100, 150, 104, 14)));
    }
    game::CEventEnergyHouse& House() { return Object<game::CEventEnergyHouse>("house"); }
    qe::CSceneObject* Part(const char* name) { return House().FindChild(ob::ShortString(name)); }
    // Calls the house directly at the middle of its "center" area (95 + 10 / 2 = 100), so the
    // scene's own picking of the tapped object is not part of these tests.
    bool Tap() { return House().OnClick({100, 100}); }
    // Until the event client has handled every request.
    bool Settle()
    {
        // Both counts have to be zero together, since a request that has left the pending ones may
        // still wait as completed with its handlers not yet run.
        return testing_support::PollUntil(
            *m_EventClient,
            [&] { return m_EventClient->PendingCount() + m_EventClient->CompletedCount() == 0; });
    }
};

TEST_F(EnergyHouse, StoredEnergyFollowsTheServerClock)
{
    // Five ticks of 600 make 3000, so the house is empty at T and full at T + 3000. At T + 1199
    // one whole tick has passed and 1 is stored; one second later the second tick is complete and
    // 2 are stored.
    Start(HouseData(600, T + 3000));
    game::CEventEnergyHouse& house = House();
    const struct
    {
        int64_t at;
        int32_t stored;
        int building;
    } cases[] = {
        {T, 0, game::CEventEnergyHouse::kBuildingWorking},
        {T + 1199, 1, game::CEventEnergyHouse::kBuildingWorking},
        {T + 1200, 2, game::CEventEnergyHouse::kBuildingWorking},
        {T + 3000, 5, game::CEventEnergyHouse::kBuildingIdle},
        {T + 90000, 5, game::CEventEnergyHouse::kBuildingIdle},
        {T - 90000, 0, game::CEventEnergyHouse::kBuildingWorking},
    };
    // One house goes through all the cases in order, and the time jumps back from T + 90000 to T -
    // 90000. The stored amount must therefore come from the given time and the end time, not from
    // adding to the previous amount, and it stays within 0 and 5 at both extremes.
    for (const auto& c : cases)
    {
        house.Accrue(c.at);
        EXPECT_EQ(house.GetData().m_Stored, c.stored) << c.at - T;
        EXPECT_EQ(house.GetBuildingState(), c.building) << c.at - T;
        // Compares two truth values: the idle clip must be hidden exactly when the building is in
        // another state, so one line covers both directions.
        EXPECT_EQ(Hidden(Part("building_idle")), c.building != game::CEventEnergyHouse::kBuildingIdle)
            << c.at - T;
        EXPECT_EQ(house.GetProgress().GetValue(), static_cast<float>(c.stored)) << c.at - T;
    }
    EXPECT_EQ(house.GetBubbleState(), game::CEventEnergyHouse::kBubbleNone) << "no energy waits at the end";
    // The last case left the house at 0 without a bubble, so going to 2 stored is a change from
    // nothing to something, which starts the appearing bubble.
    house.Accrue(T + 1200);
    EXPECT_EQ(house.GetBubbleState(), game::CEventEnergyHouse::kBubbleAppearing);
    EXPECT_FALSE(Hidden(Part("bubble_appear")));
    Run(32); // the appear clip has no length: it turns idle on the next frames
    EXPECT_EQ(house.GetBubbleState(), game::CEventEnergyHouse::kBubbleIdle);
    EXPECT_FALSE(Hidden(Part("bubble_idle")));
    EXPECT_TRUE(Hidden(Part("bubble_appear")));
}

TEST_F(EnergyHouse, WithoutATickTimeItFillsNothingAndATapShowsItsInfo)
{
    // With a tick time of 0 there is no fill to compute: the stored amount reads -1 rather than 0,
    // and the building stays working although the time is far past the end.
    Start(HouseData(0, T + 3000));
    game::CEventEnergyHouse& house = House();
    house.Accrue(T + 90000);
    EXPECT_EQ(house.GetData().m_Stored, -1);
    EXPECT_EQ(house.GetBuildingState(), game::CEventEnergyHouse::kBuildingWorking);
    EXPECT_TRUE(Hidden(Part("bubble_idle")) && Hidden(Part("bubble_appear")));

    // The tap counts as handled even while no event window is open, but it opens the info only
    // once one is. With nothing to collect it never turns into an "energy-click" request.
    EXPECT_TRUE(Tap());
    EXPECT_TRUE(m_MapWindows->log.empty()) << "no event window is open";
    m_MessageScreen->windowOpen = true;
    EXPECT_TRUE(Tap());
    EXPECT_EQ(m_MapWindows->log, std::vector<std::string>{"energy house info"});
    EXPECT_EQ(Count("energy-click"), 0u);
}

TEST_F(EnergyHouse, ACollectionIsRefusedAtTheWarehouseLimit)
{
    // The house is full, as its end time is T, and the event already holds 5 energy. What is held
    // decides the refusal, not the sum after collecting: the next test holds 1, collects the same
    // full house and ends at 6.
    Start(R"({"resources": {"energy": 5}, "resourceHouses": {"energy": {"tick_value": 1, "max_value": 5,
        "tick_time": 600, "time_end": )" +
          std::to_string(T) + "}}}");
    m_MessageScreen->windowOpen = true;
    House().Accrue(T);
    ASSERT_EQ(House().GetData().m_Stored, 5);
    Tap();
    EXPECT_EQ(m_MapWindows->log, std::vector<std::string>{"energy house info"})
        << "5 energy without a warehouse";
    EXPECT_FALSE(House().IsCollecting());
}

TEST_F(EnergyHouse, ACollectionAppliesTheReplyOnce)
{
    // An end time of T makes the house full at once: Accrue(T) stores 5 without moving any clock.
    Start(HouseData(600, T));
    m_MessageScreen->windowOpen = true;
    House().Accrue(T);
    // The reply names the new end "timeEnd", while the start data calls it "time_end". Its energy
    // of 6 is a total that replaces the held amount, not a gain on top of it.
    ScriptStatus("energy-click", 0,
                 R"("data": {"timeEnd": )" + std::to_string(T + 3000) + R"(, "resources": {"energy": 6}})");
    Tap();
    // Checked before Settle, because the reply is handled only while the client is polled. Until
    // then the house stays in its collecting state, which is what makes the second tap do nothing.
    EXPECT_TRUE(House().IsCollecting());
    EXPECT_EQ(House().GetBuildingState(), game::CEventEnergyHouse::kBuildingCollecting);
    Tap();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("energy-click"), 1u) << "a tap while collecting does nothing";
    EXPECT_FALSE(House().IsCollecting());
    EXPECT_EQ(m_Event->GetEnergy(), 6);
    EXPECT_EQ(House().GetData().m_EndTime, T + 3000);
    // The same moment is accrued again because the end has moved to T + 3000: all five ticks lie
    // ahead once more, so the stored amount falls from 5 to 0.
    House().Accrue(T);
    EXPECT_EQ(House().GetData().m_Stored, 0) << "the new end time empties the house";
    EXPECT_EQ(House().GetBuildingState(), game::CEventEnergyHouse::kBuildingWorking);
}

TEST_F(EnergyHouse, AFailedCollectionShowsTheMessageAndKeepsTheEnergy)
{
    Start(HouseData(600, T));
    m_MessageScreen->windowOpen = true;
    House().Accrue(T);
    // A non-zero status without data is a refusal. The building must return to idle, the state of
    // a full house, and the held energy must stay at the 1 it started with.
    ScriptStatus("energy-click", 3);
    Tap();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_MessageScreen->messages, std::vector<std::u16string>{u"$108"});
    EXPECT_EQ(House().GetBuildingState(), game::CEventEnergyHouse::kBuildingIdle);
    EXPECT_EQ(m_Event->GetEnergy(), 1);
    EXPECT_FALSE(House().IsCollecting());
}

// Supplies three hog places, the shared icon template and one change clip. A place belongs to a
// hog when its name is the hog's id, an underscore and the slot plus one: id "barn" in slot 0 is
// "barn_1".
class HogPlaces : public EventMapTest
{
protected:
    void SetUp() override
    {
        EventMapTest::SetUp();
        m_Scene->Add(MapObject::Group("arrow_layer"));
        // A place's icons come from this group, and the hog's mode picks the child to show:
        // "standard_text" shows "text" and "standard_shape" shows "shape".
        m_Scene->Add(MapObject::Group("hog_icons")
                         .Child(MapObject::Area("shape", 0, 0, 5, 5))
                         .Child(MapObject::Area("text", 0, 0, 5, 5)));
        m_Scene->Add(MapObject::Clip("clip_hog_change_1", "", 0, 0).Flags(2));
        // "barn_1" and "mill_1" compete for slot 0, so a hog change can move from one to the
        // other. "lonely_2" matches no hog in these tests and has to stay hidden.
        for (const char* name : {"barn_1", "mill_1", "lonely_2"})
            m_Scene->Add(MapObject::Group(name, "event_hog_place")
                             .Child(MapObject::Area("icon", 40, 40, 10, 10))
                             .Child(MapObject::Clip("arrow", "", 45, 10)));
    }
    game::CEventHogPlace& Place(const char* name) { return Object<game::CEventHogPlace>(name); }
    // Asks the places directly instead of emitting hogsChanged. Passing true skips the fades, so
    // the result can be checked without running frames.
    void RefreshAll(bool instant)
    {
        for (const char* name : {"barn_1", "mill_1", "lonely_2"})
            Place(name).Refresh(instant);
    }
    // The cast is unchecked, so icons has to be a place's icon group and not null. A child that is
    // not found counts as hidden.
    static bool Shows(qe::CSceneObject* icons, const char* child)
    {
        return !Hidden(static_cast<qe::CGroupObject*>(icons)->FindChild(ob::ShortString(child)));
    }
};

TEST_F(HogPlaces, AnInstantRefreshShowsThePlacesOfTheSlotsOnly)
{
    Start(R"({"hogs": {"X": {"slot": 0, "id": "barn", "mode": "standard_text"}}})");
    RefreshAll(true);
    EXPECT_FALSE(Place("barn_1").IsHidden());
    ASSERT_NE(Place("barn_1").GetIcons(), nullptr);
    EXPECT_TRUE(Shows(Place("barn_1").GetIcons(), "text"));
    EXPECT_FALSE(Shows(Place("barn_1").GetIcons(), "shape"));
    EXPECT_TRUE(Hidden(Place("barn_1").FindChild(ob::ShortString("icon"))));
    // The "icon" area starts at 40 and is 10 wide, so its middle is 40 + 10 / 2 = 45. The area
    // itself is hidden once the icons have taken its spot.
    EXPECT_FLOAT_EQ(Place("barn_1").GetIcons()->GetPosition().x, 45.0f)
        << "the icons stand where the icon was";
    EXPECT_TRUE(Place("lonely_2").IsHidden()) << "no hog of the event has its name";
    EXPECT_TRUE(Hidden(Place("lonely_2").GetIcons()));

    // The hog and slot stay the same and only the mode changes, so the refresh has to switch the
    // children of icons that already exist.
    m_Event->UpdateHogs(Json(R"({"hogs": {"X": {"slot": 0, "id": "barn", "mode": "standard_shape"}}})"),
                        true);
    RefreshAll(true);
    EXPECT_TRUE(Shows(Place("barn_1").GetIcons(), "shape"));
    EXPECT_FALSE(Shows(Place("barn_1").GetIcons(), "text"));
}

TEST_F(HogPlaces, ASlotsNewHogFadesInAfterTheOldOne)
{
    Start(R"({"hogs": {"X": {"slot": 0, "id": "barn"}}})");
    RefreshAll(true);
    ASSERT_TRUE(Place("mill_1").IsHidden());
    m_Event->UpdateHogs(Json(R"({"hogs": {"Z": {"slot": 0, "id": "mill"}}})"), false);
    // The places listen to this signal themselves, so no Refresh call is needed. The false it
    // carries leads to the fades, unlike RefreshAll(true).
    m_Event->hogsChanged.Emit(false);
    EXPECT_FALSE(Place("barn_1").IsHidden()) << "the old place fades out first";
    EXPECT_NE(Place("barn_1").m_Flags & qe::kFlagNoInput, 0) << "and takes no taps meanwhile";
    EXPECT_FALSE(Object<qe::CClipObject>("clip_hog_change_1").IsHidden());
    EXPECT_TRUE(Place("mill_1").IsHidden());
    // Run rounds up to whole 16 ms steps: 250 gives 16 frames, which must land inside the old
    // place's fade. Together with the next 19 frames the old place is out and the new one has
    // appeared; 35 more bring the new one to full alpha. A change in fade length means choosing
    // these times again.
    Run(250);
    EXPECT_GT(Place("barn_1").m_Alpha, 0.0f);
    EXPECT_LT(Place("barn_1").m_Alpha, 1.0f);
    EXPECT_TRUE(Place("mill_1").IsHidden());
    Run(300);
    EXPECT_TRUE(Hidden(Place("barn_1").GetIcons()));
    EXPECT_FALSE(Place("mill_1").IsHidden()) << "the new place fades in once the old one is out";
    Run(550);
    EXPECT_FLOAT_EQ(Place("mill_1").m_Alpha, 1.0f);
    // The input block set for the fade has to be lifted at its end, or the new place would be
    // visible but deaf to taps.
    EXPECT_EQ(Place("mill_1").m_Flags & qe::kFlagNoInput, 0);
    EXPECT_FALSE(Place("mill_1").IsFading());
}

TEST_F(HogPlaces, TheArrowIsClonedOnceOntoTheArrowLayer)
{
    Start(R"({"hogs": {"X": {"slot": 0, "id": "barn"}}})");
    Place("barn_1").ShowArrow();
    Place("barn_1").ShowArrow();
    Run(16);
    int arrows = 0;
    // The three places each own a child named "arrow", yet the expected count is 1, so Objects()
    // yields the clone on the layer and not those children.
    for (qe::CSceneObject* object : m_QeScene->Objects())
        arrows += object->GetName().Equals(ob::ShortString("arrow")) ? 1 : 0;
    EXPECT_EQ(arrows, 1);
}

// Holds one entity place whose highlight clips carry the place's own name as prefix: "tree_1"
// plays "tree_1_start", "tree_1_loop" and "tree_1_end". A renamed place needs its clips renamed
// too.
class EntityPlaces : public EventMapTest
{
protected:
    void SetUp() override
    {
        EventMapTest::SetUp();
        m_Scene->Add(MapObject::Group("tree_1", "standard_entity_place")
                         .Child(MapObject::Clip("clip", "", 0, 0))
                         .Child(MapObject::Clip("show_clip", "", 0, 0))
                         .Child(MapObject::Clip("hide_clip", "", 0, 0))
                         .Child(MapObject::Clip("tree_1_start", "", 0, 0))
                         .Child(MapObject::Clip("tree_1_loop", "", 0, 0))
                         .Child(MapObject::Clip("tree_1_end", "", 0, 0))
                         .Child(MapObject::Clip("arrow", "", 0, 0)));
    }
    game::CStandardEntityPlace& Place() { return Object<game::CStandardEntityPlace>("tree_1"); }
    // A missing child reads as not shown, so a check for false holds both for a hidden clip and
    // for one the place does not have.
    bool Shows(const char* child) { return !Hidden(Place().FindChild(ob::ShortString(child))); }
};

TEST_F(EntityPlaces, PresenceFollowsShowAndHide)
{
    Start("{}");
    game::CStandardEntityPlace& place = Place();
    EXPECT_EQ(place.GetPresence(), game::CStandardEntityPlace::kAbsent);
    EXPECT_FALSE(Shows("clip"));
    EXPECT_FALSE(place.OnClick({0, 0})) << "an absent place takes no tap";
    // Counts finished disappearances across the whole test. Going up at the right moments, and
    // only then, shows that each callback runs once or, when cancelled, not at all.
    int hidden = 0;
    place.Hide([&] { ++hidden; });
    EXPECT_EQ(hidden, 1) << "hiding an absent place ends at once";
    EXPECT_EQ(place.GetPresence(), game::CStandardEntityPlace::kAbsent);

    // Presence changes at once, while the pictures follow later: "show_clip" plays first and
    // "clip" takes over when it ends, within the two frames of Run(32).
    place.Show();
    EXPECT_EQ(place.GetPresence(), game::CStandardEntityPlace::kPresent);
    EXPECT_TRUE(Shows("show_clip"));
    EXPECT_FALSE(Shows("clip"));
    Run(32);
    EXPECT_TRUE(Shows("clip")) << "the clip follows the appear clip";
    EXPECT_FALSE(Shows("show_clip"));

    place.Hide([&] { ++hidden; });
    EXPECT_EQ(place.GetPresence(), game::CStandardEntityPlace::kDisappearing);
    EXPECT_FALSE(place.OnClick({0, 0}));
    // Showing again in the middle of the disappearance drops the pending callback with it. If it
    // still fired, the count would reach 2 after the next frames and the caller would take a
    // present place for a gone one.
    place.Show();
    EXPECT_EQ(place.GetPresence(), game::CStandardEntityPlace::kPresent)
        << "showing while disappearing appears again";
    Run(32);
    EXPECT_EQ(hidden, 1) << "the cancelled disappearance reports nothing";
    place.Show();
    place.Hide([&] { ++hidden; });
    Run(32);
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(place.GetPresence(), game::CStandardEntityPlace::kAbsent);
    EXPECT_TRUE(place.IsHidden());
}

TEST_F(EntityPlaces, TheHighlightRunsStartLoopAndEnd)
{
    Start("{}");
    game::CStandardEntityPlace& place = Place();
    // The place is still absent here, so the request is dropped and not remembered: after Show the
    // highlight has to be asked for again.
    place.SetHighlight(true);
    EXPECT_EQ(place.GetHighlight(), game::CStandardEntityPlace::kHighlightNone) << "only a present place";
    place.Show();
    place.SetHighlight(true);
    EXPECT_EQ(place.GetHighlight(), game::CStandardEntityPlace::kHighlightStart);
    EXPECT_TRUE(Shows("tree_1_start"));
    Run(32);
    EXPECT_EQ(place.GetHighlight(), game::CStandardEntityPlace::kHighlightLoop);
    EXPECT_TRUE(Shows("tree_1_loop"));
    EXPECT_FALSE(Shows("tree_1_start"));

    // The state is already none while the "_end" clip still plays, so GetHighlight tells what was
    // asked for and not what is still visible.
    place.SetHighlight(false);
    EXPECT_EQ(place.GetHighlight(), game::CStandardEntityPlace::kHighlightNone);
    EXPECT_TRUE(Shows("tree_1_end"));

    // Turning the highlight off during its start leaves a moment when the start clip ends with
    // nothing to loop. The two frames that follow must not switch the loop on.
    place.SetHighlight(true);
    place.SetHighlight(false); // during "_start"
    EXPECT_TRUE(Shows("tree_1_end"));
    Run(32);
    EXPECT_EQ(place.GetHighlight(), game::CStandardEntityPlace::kHighlightNone)
        << "the loop switch then does nothing";
    EXPECT_FALSE(Shows("tree_1_loop"));

    place.SetHighlight(true);
    // Hide accepts a null callback, for callers that do not wait for the end.
    place.Hide(nullptr);
    EXPECT_EQ(place.GetHighlight(), game::CStandardEntityPlace::kHighlightNone)
        << "hiding ends the highlight";
    EXPECT_TRUE(Shows("tree_1_end"));
    EXPECT_FALSE(Shows("tree_1_start"));
}

} // namespace

namespace
{

const char kTreeEntity[] =
    R"({"resources": {"eventfire": 20}, "entities": {"1": {"slot": 0, "id": "tree"}}})";

// Ties the event's entity to its place on the scene, so that a tap on the place reaches the event
// and a reply changes the entity.
class Entities : public EntityPlaces
{
protected:
    // Looks the entity up on each call, so after a reply it gives the one the event lists first
    // now. The event needs at least one entity.
    game::CStandardEventEntity& Tree() { return *m_Event->GetEntities()[0]; }
    void Bind()
    {
        // Start loads the scene, and Refresh then connects each entity to the place of its name;
        // taps count only after that, hence the two checks below. A failed ASSERT leaves only this
        // helper, not the test that called it.
        Start(kTreeEntity);
        m_Event->SetIdle(true);
        for (game::CStandardEventEntity* entity : m_Event->GetEntities())
            entity->Refresh();
        ASSERT_EQ(Tree().GetPlace(), static_cast<game::IStandardEntityPlace*>(&Place()));
        ASSERT_EQ(Place().GetPresence(), game::CStandardEntityPlace::kPresent);
    }
    bool Settle()
    {
        return testing_support::PollUntil(
            *m_EventClient,
            [&] { return m_EventClient->PendingCount() + m_EventClient->CompletedCount() == 0; });
    }
};

TEST_F(Entities, AHogOffersTheArtefactsThatAPresentEntityAsks)
{
    // No place is bound here: the offer depends on the event's data alone. The tree counts as
    // present from the start, and once it is marked absent its wish for acorns drops out, which
    // leaves the barn nothing to offer.
    Start(R"({"entities": {"1": {"slot": 0, "id": "tree"}}, "hogs": {"X": {"slot": 0, "id": "barn"}}})");
    const game::EventArtefactsCollection found = m_Event->FindHogArtefacts(ob::ShortString("barn"));
    ASSERT_EQ(found.m_Artefacts.size(), 1u) << "the tree asks for acorns, nobody for sheaves";
    EXPECT_EQ(found.m_Artefacts[0].GetName(), ob::ShortString("acorn"));
    EXPECT_TRUE(m_Event->FindHogArtefacts(ob::ShortString("mill")).m_Artefacts.empty()) << "no entry";
    Tree().SetPresent(false);
    EXPECT_TRUE(m_Event->FindHogArtefacts(ob::ShortString("barn")).m_Artefacts.empty());
}

TEST_F(Entities, TwoQuickTapsGiveOneWindowAndOneRequest)
{
    Bind();
    ScriptStatus("destroy-entity", 0,
                 R"("data": {"entities": {"2": {"slot": 0, "id": "tree", "level": 2}}})");
    // Both taps report that they were handled, but the first one has already ended the event's
    // idle state, so the second opens no other window.
    EXPECT_TRUE(Place().OnClick({0, 0}));
    EXPECT_TRUE(Place().OnClick({0, 0}));
    EXPECT_EQ(m_MapWindows->log, std::vector<std::string>{"entity info 0"});
    EXPECT_FALSE(m_Event->IsIdle());
    // Calling an empty std::function throws, so the test first makes sure that the window request
    // handed over its callback.
    ASSERT_TRUE(m_MapWindows->close);
    // A result of 1 confirms the destruction and sends the request; a result of 0, as in the next
    // test, only makes the event idle again.
    m_MapWindows->close(1);
    EXPECT_TRUE(m_Event->IsDestroyPending());
    Place().OnClick({0, 0});
    EXPECT_EQ(m_MapWindows->log.size(), 1u) << "a tap while the destroy request runs is ignored";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("destroy-entity"), 1u);
    EXPECT_TRUE(m_Event->IsIdle());
    EXPECT_EQ(Tree().GetLevel(), 2);
}

TEST_F(Entities, AWindowClosedWithoutResultDestroysNothing)
{
    Bind();
    Place().OnClick({0, 0});
    m_MapWindows->close(0);
    EXPECT_TRUE(m_Event->IsIdle());
    EXPECT_FALSE(m_Event->IsDestroyPending());
    // Gives the event one update in which a wrongly kept request could still go out before the
    // requests are counted.
    m_Event->Update();
    EXPECT_EQ(Count("destroy-entity"), 0u);
}

TEST_F(Entities, ARefusedDestroyShowsTheMessageAndRefreshesTheFunds)
{
    Bind();
    // The refusal makes the event ask for its start data again, so both replies are scripted up
    // front and one Settle covers both requests. The fresh data then sets the fire from 20 to 15.
    ScriptStatus("destroy-entity", 1);
    ScriptStatus("start-event", 0, R"("data": {"resources": {"eventfire": 15}})");
    m_Event->DestroyEntity(Tree());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_MessageScreen->messages, std::vector<std::u16string>{u"$108"});
    EXPECT_EQ(Count("start-event"), 1u);
    EXPECT_EQ(game::FindResourceByName(m_Event->GetResources(), "eventfire")->GetCount(), 15);
    EXPECT_TRUE(m_Event->IsIdle());
}

TEST_F(Entities, StageRewardsWaitForTheScoreDropsAndAnIdleScreen)
{
    Bind();
    ScriptStatus("destroy-entity", 0,
                 R"("data": {"score": 150, "entities": {"1": {"slot": 0, "id": "tree", "level": 2}},
                    "rewards": {"resources": {"gold": 30}}})");
    m_MessageScreen->windowOpen = true;
    m_Event->DestroyEntity(Tree());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_Event->GetQueuedStageRewards(), 1u) << "without drops in flight the reward queues at once";
    // The blocking conditions are raised one at a time, drops first and then the tutorial, so each
    // is seen to hold the reward back by itself. The reward leaves the queue in the first Update
    // with neither of them.
    m_MessageScreen->dropsInFlight = true;
    m_Event->Update();
    EXPECT_TRUE(m_MapWindows->stageRewards.empty()) << "drops still fly";
    m_MessageScreen->dropsInFlight = false;
    m_Tutorial->showing = true;
    m_Event->Update();
    EXPECT_TRUE(m_MapWindows->stageRewards.empty()) << "a tutorial step is showing";
    m_Tutorial->showing = false;
    m_Event->Update();
    ASSERT_EQ(m_MapWindows->stageRewards.size(), 1u);
    EXPECT_EQ(m_Event->GetQueuedStageRewards(), 0u);

    m_Event->ShowStageRewards(Json("{}"));
    EXPECT_EQ(m_MapWindows->stageRewards.size(), 1u) << "an empty stage reward shows nothing";
}

TEST_F(Entities, AnOvertakingDestroyReplyQueuesTheNoticeOverTheEventWindow)
{
    Bind();
    window_test::TestWindow eventWindow("event_window");
    m_MessageScreen->eventWindow = &eventWindow;
    // The reply carries an "overtaken" entry, and that entry is what makes the notice. The second
    // reply lacks it, so the count stays at 1: it is a running total, not a count per request.
    ScriptStatus("destroy-entity", 0,
                 R"("data": {"score": 500, "position": 3, "entities": {"1": {"slot": 0, "id": "tree"}},
                    "overtaken": {"score": 450, "position": 4, "fbid": "f1", "name": "Ann", "avatar": ""}})");
    m_Event->DestroyEntity(Tree());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(eventWindow.QueuedCount(), 1u);

    ScriptStatus("destroy-entity", 0, R"("data": {"entities": {"1": {"slot": 0, "id": "tree"}}})");
    m_Event->DestroyEntity(Tree());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(eventWindow.QueuedCount(), 1u) << "no overtaking, no notice";
    // The screen keeps a plain pointer to a window that lives only in this test, so the pointer is
    // cleared before the window goes away.
    m_MessageScreen->eventWindow = nullptr;
}

TEST_F(Entities, EveryPresentEntitysPlaceShowsItsPointer)
{
    // Added ahead of Bind because the level is written from the description at Start; a layer
    // added later would not be in the loaded scene.
    m_Scene->Add(MapObject::Group("arrow_layer"));
    Bind();
    const auto arrows = [&]
    {
        int count = 0;
        for (qe::CSceneObject* object : m_QeScene->Objects())
            count += object->GetName().Equals(ob::ShortString("arrow")) ? 1 : 0;
        return count;
    };
    // The absent case runs first because a pointer, once cloned, stays on the scene and would hide
    // a mistake here.
    Tree().SetPresent(false);
    m_Event->PointAtEntityPlaces();
    EXPECT_EQ(arrows(), 0) << "an absent entity's place shows none";
    Tree().SetPresent(true);
    m_Event->PointAtEntityPlaces();
    m_Event->PointAtEntityPlaces();
    Run(16);
    EXPECT_EQ(arrows(), 1) << "one pointer, cloned once";
}

TEST(EventHogPrices, BoostersAndStartedSlots)
{
    game::CFundRates full;
    full.AddResource(game::CGameResource(ob::ShortString("eventfire"), 10));
    // A booster is a percentage off the price to pay, while the shown full price stays at 10. With
    // 15 the price is 8.5 and comes out as 9; with 150 it stops at 0 instead of turning negative.
    // A slot already started costs nothing, and its shown price is 0 too.
    const struct
    {
        std::optional<int> booster;
        bool started;
        int32_t pay, shown;
    } cases[] = {
        {std::nullopt, false, 10, 10}, {15, false, 9, 10}, {100, false, 0, 10},
        {150, false, 0, 10},           {15, true, 0, 0},   {std::nullopt, true, 0, 0},
    };
    for (const auto& c : cases)
    {
        const game::EventHogPrices prices = game::MakeEventHogPrices(full, c.booster, c.started);
        // A price of zero still keeps its resource entry with a count of 0, so callers can read
        // the first entry without checking for an empty list.
        ASSERT_EQ(prices.m_ToPay.GetBaseResources().size(), 1u);
        EXPECT_EQ(prices.m_ToPay.GetBaseResources()[0].GetCount(), c.pay)
            << c.booster.value_or(-1) << c.started;
        EXPECT_EQ(prices.m_Full.GetBaseResources()[0].GetCount(), c.shown)
            << c.booster.value_or(-1) << c.started;
    }
}

TEST_F(Entities, AHogPriceIsPaidWholeOrNotAtAll)
{
    Start(R"({"resources": {"eventfire": 8, "energy": 2}})");
    game::CFundRates price;
    // Only the fire falls short, 9 against 8, while the energy would suffice. That the energy
    // stays at 2 shows that the whole price is checked before anything is taken.
    price.AddResource(game::CGameResource(ob::ShortString("eventfire"), 9));
    price.AddResource(game::CGameResource(ob::ShortString("energy"), 1));
    EXPECT_FALSE(m_Event->PayHogPrice(price));
    EXPECT_EQ(game::FindResourceByName(m_Event->GetResources(), "energy")->GetCount(), 2) << "nothing taken";
    // Lowers the fire, the first resource added, to what the event holds. Paying leaves 8 - 8 = 0
    // fire and the refund restores both amounts, so a refund has to get the same price that was
    // paid.
    price.GetRates()[0].m_Resources[0].SetCount(8);
    EXPECT_TRUE(m_Event->PayHogPrice(price));
    EXPECT_EQ(game::FindResourceByName(m_Event->GetResources(), "eventfire")->GetCount(), 0);
    m_Event->RefundHogPrice(price);
    EXPECT_EQ(game::FindResourceByName(m_Event->GetResources(), "eventfire")->GetCount(), 8);
    EXPECT_EQ(game::FindResourceByName(m_Event->GetResources(), "energy")->GetCount(), 2);
}

} // namespace

namespace
{

// Plays rounds on the barn's slot straight through the event's calls, without tapping a place.
class Rounds : public HogPlaces
{
protected:
    void StartBarn()
    {
        Start(R"({"resources": {"eventfire": 10}, "hogs": {"X": {"slot": 0, "id": "barn"}}})");
        ScriptStatus("start-hog", 0, R"("data": {"unique": "U-17", "resources": {"eventfire": 1}})");
        // Connected before the round starts, so the confirmation of the start is counted as well:
        // 1 after the start and 2 after the finish.
        m_Event->roundConfirmed.Connect([this] { ++m_Confirmed; });
        m_Event->StartRound(m_Event->FindHog("barn_1"), 15);
        ASSERT_TRUE(Settle());
    }
    bool Settle()
    {
        return testing_support::PollUntil(
            *m_EventClient,
            [&] { return m_EventClient->PendingCount() + m_EventClient->CompletedCount() == 0; });
    }
    std::vector<std::string> HogResults()
    {
        std::vector<std::string> results;
        // rfind with position 0 can match only at the beginning, so this is a prefix test that
        // leaves other statistics out.
        for (const std::string& sent : m_Statistics->sent)
            if (sent.rfind("hog_result", 0) == 0)
                results.push_back(sent);
        return results;
    }
    int m_Confirmed = 0;
};

TEST_F(Rounds, FinishSendsTheSumAndTheStartsUnique)
{
    StartBarn();
    EXPECT_EQ(Params("start-hog", "boosted"), std::vector<std::string>{"15"});
    EXPECT_EQ(m_Event->FindHog("barn_1")->m_Unique, "U-17");
    EXPECT_EQ(game::FindResourceByName(m_Event->GetResources(), "eventfire")->GetCount(), 1);
    EXPECT_EQ(m_Confirmed, 1);
    ASSERT_NE(m_Event->GetCurrentRound(), nullptr);

    ScriptStatus(
        "finish-hog", 0,
        R"("data": {"rewards": {"score_percents": 80, "resources": {"eventfire": 3, "eventscore": 50}}})");
    // The three parts travel as one sum, 100 + 20 + 5 = 125, together with the "unique" that the
    // start reply gave, which ties the result to that start.
    m_Event->FinishRound(100, 20, 5);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Params("finish-hog", "results"), std::vector<std::string>{"125"});
    EXPECT_EQ(Params("finish-hog", "unique"), std::vector<std::string>{"U-17"});
    EXPECT_EQ(m_Confirmed, 2);
    const game::EventRoundResult& result = m_Event->GetLastRoundResult();
    EXPECT_EQ(result.m_Score + result.m_TimeBonus + result.m_ComboBonus, 125);
    EXPECT_EQ(result.m_ScorePercents, 80);
    EXPECT_EQ(result.m_Resources.size(), 2u);
    // The last number is the event fire among the rewards, 3 here; the 50 "eventscore" does not go
    // into it.
    EXPECT_EQ(HogResults(), std::vector<std::string>{"hog_result event_harvest_1 stage_0 3"});

    // The round is released first and its rewards dropped afterwards, so the last result has to
    // outlive the round.
    m_Event->EndRound(true);
    EXPECT_EQ(m_Event->GetCurrentRound(), nullptr);
    ScriptStatus("start-event", 0, R"("data": {"resources": {"eventfire": 4}, "score": 125}})");
    m_Event->DropRoundRewards();
    EXPECT_EQ(m_Tutorial->stages, std::vector<std::string>{"stage_3a"}) << "the tutorial's step after a round";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("start-event"), 1u) << "the collected rewards refresh the funds";
    EXPECT_EQ(game::FindResourceByName(m_Event->GetResources(), "eventfire")->GetCount(), 4);
    EXPECT_EQ(m_Event->GetScore(), 125) << "and the score the server counted the round into";
}

TEST_F(Rounds, RewardsDecideTheRoundResultStatistics)
{
    // Rewards that hold only another resource send no statistic, while empty rewards send one with
    // 0. The two cases differ, so a missing fire entry alone does not decide it.
    const struct
    {
        const char* rewards;
        std::vector<std::string> sent;
    } cases[] = {
        {R"({"resources": {"gold": 5}})", {}},
        {"{}", {"hog_result event_harvest_1 stage_0 0"}},
        {R"({"resources": {"eventfire": 2}})", {"hog_result event_harvest_1 stage_0 2"}},
    };
    // One start serves all three finishes: finishing does not release the round, only EndRound or
    // closing its window does. The recorder is cleared on each pass, but the request parameters
    // add up to three zeros.
    StartBarn();
    for (const auto& c : cases)
    {
        m_Statistics->sent.clear();
        ScriptStatus("finish-hog", 0, std::string(R"("data": {"rewards": )") + c.rewards + "}");
        m_Event->FinishRound(0, 0, 0);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(HogResults(), c.sent) << c.rewards;
    }
    EXPECT_EQ(Params("finish-hog", "results"), (std::vector<std::string>{"0", "0", "0"}))
        << "an abort sends 0";
}

TEST_F(Rounds, ARefusedStartLeavesTheEventScreen)
{
    Start(R"({"hogs": {"X": {"slot": 0, "id": "barn"}}})");
    ScriptStatus("start-hog", 500);
    m_Event->StartRound(m_Event->FindHog("barn_1"), 0);
    ASSERT_TRUE(Settle());
    // The refusal takes the event off the schedule, but the fixture still owns it, so its slot can
    // be examined afterwards.
    EXPECT_FALSE(m_Schedule->HasCurrentEvent());
    EXPECT_TRUE(m_Event->FindHog("barn_1")->m_Unique.empty());
}

// Counts a missing entry as 0, so an event without any fire can be compared like one that has
// spent it.
int32_t Fire(const game::CStandardEvent& event)
{
    const game::CGameResource* fire = game::FindResourceByName(event.GetResources(), "eventfire");
    return fire != nullptr ? fire->GetCount() : 0;
}

game::CFundRates FirePrice(int32_t count)
{
    game::CFundRates price;
    price.AddResource(game::CGameResource(ob::ShortString("eventfire"), count));
    return price;
}

TEST_F(Rounds, AStartWindowClosedBeforeTheRoundFreesTheSlotAndRefunds)
{
    // 0 is the player backing out; 1 without an event window has nowhere to play the round.
    for (const int result : {0, 1})
    {
        // Each pass begins with a new event, so the second result does not inherit the slot or
        // funds of the first.
        Start(R"({"resources": {"eventfire": 10}, "hogs": {"X": {"slot": 0, "id": "barn"}}})");
        const std::shared_ptr<game::CEventHog> slot = m_Event->FindHog("barn_1");
        EXPECT_FALSE(m_Event->OnHogStartPressed(slot, FirePrice(11))) << "too little fire";
        EXPECT_FALSE(m_Event->IsRoundInProgress());
        EXPECT_EQ(Fire(*m_Event), 10);

        // Pressing start takes both the slot and the price before any request goes out: 10 - 4 =
        // 6. Closing without a round has to give both back, so the fire returns to 10 and no
        // "start-hog" is counted.
        ASSERT_TRUE(m_Event->OnHogStartPressed(slot, FirePrice(4)));
        EXPECT_EQ(m_Event->GetCurrentRound(), slot);
        EXPECT_EQ(Fire(*m_Event), 6);
        EXPECT_FALSE(m_Event->OnHogStartPressed(slot, FirePrice(4))) << "one round at a time";
        EXPECT_EQ(Fire(*m_Event), 6);

        m_Event->OnHogStartClosed(slot, FirePrice(4), result);
        EXPECT_FALSE(m_Event->IsRoundInProgress()) << result;
        EXPECT_EQ(Fire(*m_Event), 10) << result;
        EXPECT_EQ(Count("start-hog"), 0u) << result;
    }
}

TEST_F(Rounds, TheStartWindowWaitsForTheRoundAndTheEventWindow)
{
    Start(R"({"resources": {"eventfire": 10}, "hogs": {"X": {"slot": 0, "id": "barn"}}})");
    const std::shared_ptr<game::CEventHog> slot = m_Event->FindHog("barn_1");
    // The drops are finished even though no start window follows. During a round the log stays
    // empty, so the check for a running round comes before that step.
    m_Event->OpenHogStart(slot);
    EXPECT_EQ(m_MessageScreen->log, std::vector<std::string>{"finish drops"})
        << "no event window: no start window";
    EXPECT_FALSE(m_Event->IsRoundInProgress());

    ASSERT_TRUE(m_Event->OnHogStartPressed(slot, FirePrice(1)));
    m_MessageScreen->log.clear();
    m_Event->OpenHogStart(slot);
    EXPECT_TRUE(m_MessageScreen->log.empty()) << "a tap during a round is ignored";
    EXPECT_EQ(Fire(*m_Event), 9);
}

TEST_F(Rounds, RoundEndsWithoutAWindowSendNothingAndTheClosedWindowFreesTheSlot)
{
    StartBarn();
    // Both endings arrive while there is no event window, and neither may report a result. The
    // slot stays taken until the window's closing is reported below.
    m_Event->OnHogAborted();
    m_Event->OnHogCompleted(10, 0, 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("finish-hog"), 0u);

    std::vector<bool> changed;
    // Connected only now, so the list holds just the signal from closing the window. The braces
    // make a list of one false, which means exactly one signal that is not forced.
    m_Event->hogsChanged.Connect([&](bool force) { changed.push_back(force); });
    m_Event->OnHogWindowClosed(false);
    EXPECT_FALSE(m_Event->IsRoundInProgress());
    EXPECT_EQ(changed, std::vector<bool>{false});
}

TEST_F(HogPlaces, EverySlotsPlaceShowsItsPointer)
{
    Start(R"({"hogs": {"X": {"slot": 0, "id": "barn"}, "Y": {"slot": 1, "id": "mill"}}})");
    // Slot 1 looks for "mill_2", but the scene has only "mill_1"; a hog without a place is skipped
    // and the others still get their pointer.
    m_Event->PointAtHogPlaces();
    Run(16);
    int arrows = 0;
    for (qe::CSceneObject* object : m_QeScene->Objects())
        arrows += object->GetName().Equals(ob::ShortString("arrow")) ? 1 : 0;
    EXPECT_EQ(arrows, 1) << "barn_1 points; mill_2 has no place on the scene";
}

} // namespace

namespace
{

TEST_F(HogPlaces, ASlotLeftWithoutHogAndRefilledShowsItsIconsAgain)
{
    Start(R"({"hogs": {"X": {"slot": 0, "id": "barn"}}})");
    RefreshAll(true);
    // The id "gone" has no place on the scene, so slot 0 is filled but nothing shows it and the
    // barn's icons are hidden. When the barn returns, the place has to show those icons again and
    // not just itself.
    m_Event->UpdateHogs(Json(R"({"hogs": {"Y": {"slot": 0, "id": "gone"}}})"), false);
    RefreshAll(true);
    ASSERT_TRUE(Hidden(Place("barn_1").GetIcons()));
    m_Event->UpdateHogs(Json(R"({"hogs": {"X": {"slot": 0, "id": "barn"}}})"), false);
    RefreshAll(true);
    EXPECT_FALSE(Hidden(Place("barn_1").GetIcons()));
}

// The sample content's event scene makes the three types where the game expects them.
TEST_F(EventMapTest, TheSampleEventSceneHoldsTheEventObjects)
{
    m_Event = MakeEvent(R"({"hogs": {"X": {"slot": 0, "id": "hog_old_library"}}})");
    m_Schedule->SetCurrentEventForTests(m_Event);
    // Loads the sample levels with a loader of its own, so the fixture's built scene plays no
    // part. The level is local and is therefore gone before TearDown releases the event it was
    // created with.
    qe::CLevelLoader loader(ob::fs::CPath::FromUtf8(EVENT_SAMPLE_LEVELS));
    ASSERT_TRUE(loader.LoadLevel(ob::ShortString("event_harvest")));
    const std::unique_ptr<qe::CLevel> level = loader.CreateLevel(m_Event.get(), m_Event.get());
    ASSERT_NE(level, nullptr);
    qe::CScene* scene = level->FindScene(ob::ShortString("event_harvest_scene"));
    ASSERT_NE(scene, nullptr);
    // The cast checks two things at once: that an object of this name exists and that the loader
    // made it with the expected type.
    EXPECT_NE(dynamic_cast<game::CEventEnergyHouse*>(scene->FindObject(ob::ShortString("energy_house"))),
              nullptr);
    for (int slot = 1; slot <= 4; ++slot)
    {
        const std::string n = std::to_string(slot);
        EXPECT_NE(dynamic_cast<game::CEventHogPlace*>(
                      scene->FindObject(ob::ShortString(("hog_old_library_" + n).c_str()))),
                  nullptr);
        for (const char* entity : {"scarecrow_", "windmill_"})
            EXPECT_NE(dynamic_cast<game::CStandardEntityPlace*>(
                          scene->FindObject(ob::ShortString((entity + n).c_str()))),
                      nullptr);
    }
    auto& place =
        *dynamic_cast<game::CEventHogPlace*>(scene->FindObject(ob::ShortString("hog_old_library_1")));
    place.Refresh(true);
    EXPECT_FALSE(place.IsHidden());
    EXPECT_NE(place.GetIcons(), nullptr);
}

} // namespace

#include "outside/server/StandInServer.h"
#include "testing/TempDir.h"

#include <atomic>

namespace
{

// Both sides read this text: the server from its data folder and the event from the parsed
// document. A round costs 5 energy and yields 15 fire, the numbers the test below counts with.
const char kStandInDescription[] = R"(<?xml version="1.0" encoding="utf-8"?>
<standard_event id="harvest" name="Harvest">
  <hogs>
    <hog id="barn"><rewards><Resource type="eventfire" value="15"/></rewards></hog>
    <hog id="mill"><rewards><Resource type="eventfire" value="15"/></rewards></hog>
  </hogs>
  <hog_requirements><Resource type="energy" value="5"/></hog_requirements>
  <checkpoints><c id="100"/></checkpoints>
  <hog_fires><f from="0"/></hog_fires>
  <entities><entity id="well"><Level id="1" reward="10"/></entity></entities>
</standard_event>
)";

// The event's round calls made straight on the event against the stand-in server (start-event,
// the round's start, its finish, its end and the reward drop) leave the event's resources equal to
// the server's counters. It does not pass through the tap on a place, the start window, its price
// or the drop manager.
TEST_F(EventMapTest, RoundCallsAgainstTheStandInLeaveTheEventsResourcesAsTheServerCountsThem)
{
    testing_support::TempDir data;
    data.Write("events/s1/event.json", R"({"id": "harvest", "start": 100000, "end": 200000, "rivals": []})");
    data.Write("events/s1/harvest_standard_event.xml", kStandInDescription);
    // The moment lies between the event's start of 100000 and its end of 200000, so the event is
    // running. The value is declared before the server because the server's clock refers to it,
    // and it is atomic so that it may be read from another thread.
    std::atomic<int64_t> now{150000};
    outside::ServerConfig config;
    config.dataFolder = data.Path();
    config.clock = [&now] { return now.load(); };
    outside::StandInServer server(config);
    game::CEventClient client(server.Url("/entry.php"), &m_Clock);

    Json::Value started;
    const auto wait = [&client]
    {
        return testing_support::PollUntil(client, [&]
                                          { return client.PendingCount() + client.CompletedCount() == 0; });
    };
    // The handler is connected before the first poll, as the reply is delivered only while
    // polling. A status other than 0 leaves the data null, and the isObject check then stops the
    // test.
    game::EventRequestPtr request = client.StartEvent("s1");
    request->Succeeded.Connect([&](int status, const netlib::converters::JsonObject& reply)
                               { started = status == 0 ? reply.GetJsonValue()["data"] : Json::Value(); });
    ASSERT_TRUE(wait());
    ASSERT_TRUE(started.isObject());

    auto document = ob::core::CSettingsGroup::MakeEmpty();
    // One is taken off the size to leave out the string's terminating zero, which is not part of
    // the XML.
    ASSERT_TRUE(document->ReadXml(kStandInDescription, sizeof kStandInDescription - 1));
    const auto event =
        std::make_shared<game::CStandardEvent>(*document->GetFirstChild(), started, "s1", client);
    m_Schedule->SetCurrentEventForTests(event);
    const int32_t energy = event->GetEnergy();
    const int32_t score = event->GetScore();
    // This points into the event's own list, which later replies may replace, so the count is
    // copied now and the entry is looked up again at the end.
    const game::CGameResource* fire = game::FindResourceByName(event->GetResources(), "eventfire");
    const int32_t fireBefore = fire != nullptr ? fire->GetCount() : 0;
    const std::shared_ptr<game::CEventHog> slot = event->GetHogs()[0];
    ASSERT_FALSE(slot->m_Key.empty());

    event->StartRound(slot, 0);
    ASSERT_TRUE(wait());
    ASSERT_TRUE(m_Schedule->HasCurrentEvent()) << "the server took the round";
    EXPECT_FALSE(slot->m_Unique.empty());
    // The cost is the 5 energy from the description, already taken when the start has been
    // answered.
    EXPECT_EQ(event->GetEnergy(), energy - 5);
    event->FinishRound(120, 30, 0);
    ASSERT_TRUE(wait());
    ASSERT_TRUE(m_Schedule->HasCurrentEvent()) << "the server took the result";
    ASSERT_NE(game::FindResourceByName(event->GetLastRoundResult().m_Resources, "eventfire"), nullptr);
    event->EndRound(true);
    event->DropRoundRewards();
    ASSERT_TRUE(wait());

    Json::Value after;
    // Asks the server afresh, so the comparison runs against its own counters and not against what
    // the event remembers.
    request = client.StartEvent("s1");
    request->Succeeded.Connect([&](int, const netlib::converters::JsonObject& reply)
                               { after = reply.GetJsonValue()["data"]; });
    ASSERT_TRUE(wait());
    const game::ResourceList serverFunds = game::CGameEvent::ParseResources(after);
    // An empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(serverFunds.empty());
    for (const game::CGameResource& resource : serverFunds)
    {
        const game::CGameResource* held =
            game::FindResourceByName(event->GetResources(), resource.GetName().c_str());
        ASSERT_NE(held, nullptr) << resource.GetName().c_str();
        EXPECT_EQ(held->GetCount(), resource.GetCount()) << resource.GetName().c_str();
    }
    fire = game::FindResourceByName(event->GetResources(), "eventfire");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->GetCount(), fireBefore + 15);
    // The round's results, counted into the event's score by the server, reach the event's HUD.
    EXPECT_EQ(event->GetScore(), score + 150);
    EXPECT_EQ(event->GetScore(), after["score"].asInt());
    // The event was made with the client of this test, so the schedule lets go of it before the
    // client is destroyed.
    m_Schedule->SetCurrentEventForTests(nullptr);
}

} // namespace

// The decor store: reading the catalogue, binding saved places, look-ups, selection and previews,
// placing, moving, taking off and collecting decors.

#include "DecorFixture.h"

#include "Game/Windows/Rewards/CDropManager.h"
#include "qe/SceneObjects.h"

#include <algorithm>

namespace decor_test
{
namespace
{

// A missing object counts as not visible, so a lookup that finds no child fails an expectation
// instead of crashing the test.
bool Visible(const qe::CSceneObject* object)
{
    return object != nullptr && !object->IsHidden();
}

// The place itself must exist, since it is dereferenced; only the "idle" child may be missing.
bool IdleShown(const game::CDecorPlace* place)
{
    return Visible(place->FindChild(ob::ShortString("idle")));
}

TEST_F(DecorTest, ReadsTheCatalogueAndKeepsOnlyPlacesInTheScene)
{
    game::CDecorStore& store = Start();
    ASSERT_EQ(store.GetDecors().size(), 2u) << "every child of \"decors\" is a decor";
    const game::CDecorItem& fountain = Decor("decor_fountain");
    EXPECT_EQ(fountain.GetTitle(), 601);
    EXPECT_EQ(fountain.GetDescription(), 602);
    EXPECT_STREQ(fountain.GetImage().c_str(), "fountain_icon");
    EXPECT_STREQ(fountain.GetBigImage().c_str(), "fountain_big");
    EXPECT_STREQ(fountain.GetQuestIcon().c_str(), "fountain_quest");
    EXPECT_STREQ(fountain.GetPreview().c_str(), "fountain_preview");
    EXPECT_EQ(fountain.GetPlaces().size(), 3u) << "the place without a scene object is left out";
    EXPECT_STREQ(fountain.GetDefaultPlace().c_str(), "square");
    // The link runs both ways: the decor lists its places, and the scene object of a place knows
    // its decor.
    EXPECT_EQ(PlaceObject("fountain_garden")->GetDecor(), &fountain);

    const game::CDecorItem& statue = Decor("decor_statue");
    EXPECT_EQ(statue.GetDescription(), 0);
    EXPECT_EQ(statue.GetPlaces().size(), 1u) << "only children named \"place\" are places";
    // An unknown id gives null, so callers have to check the result.
    EXPECT_EQ(store.FindDecor("decor_none"), nullptr);
    EXPECT_STREQ(store.GetConditions().at(ob::ShortString("hill")).c_str(), "cluster_hill")
        << "a repeated id replaces the condition";
    EXPECT_EQ(m_State.m_Decors.Size(), 2u) << "a state per decor";
}

TEST_F(DecorTest, ANumberThatDoesNotReadIsShownOnceAndReadsZero)
{
    // The title is not a number while the description is, which shows that one bad attribute does
    // not spoil its neighbour.
    Start(R"(<decorstore><decors><d id="decor_a" title="x1" descr="7"/></decors></decorstore>)");
    EXPECT_EQ(Decor("decor_a").GetTitle(), 0);
    EXPECT_EQ(Decor("decor_a").GetDescription(), 7) << "the other attribute still reads";
    // The first count covers all messages of this kind and the second the exact text, so together
    // they prove that the bad value was reported once and nothing else was.
    EXPECT_EQ(m_Log.Count("[message][2]"), 1u) << m_Log.Text();
    EXPECT_EQ(m_Log.Count("properties/decors.xml: \"title\" of \"d\" is not a number: 'x1'"), 1u);
}

TEST_F(DecorTest, SavedPlacesLoadInstalledOrFallBack)
{
    // Saved states are prepared before Start because binding them to the catalogue happens there.
    Own("decor_fountain", "garden");
    // Makes the save contradict itself, with a place but no acquired flag; on loading the place
    // wins.
    Saved("decor_fountain").m_Acquired.Set(false);
    // No place called "roof" exists in the catalogue, so the statue has to end up at its only
    // place, "square".
    Own("decor_statue", "roof");
    Start();
    const game::CDecorItem& fountain = Decor("decor_fountain");
    EXPECT_TRUE(fountain.IsAcquired()) << "a saved place means acquired";
    EXPECT_EQ(fountain.GetCurrentPlace(), PlaceObject("fountain_garden"));
    // A decor loaded from a save stands there at once, with no flight or preview in between.
    EXPECT_EQ(PlaceObject("fountain_garden")->GetState(), game::CDecorPlace::kShown);
    EXPECT_TRUE(IdleShown(PlaceObject("fountain_garden")));

    const game::CDecorItem& statue = Decor("decor_statue");
    EXPECT_STREQ(statue.GetPlaceId().c_str(), "square")
        << "a place gone from the file falls back to the first";
    EXPECT_EQ(statue.GetCurrentPlace(), PlaceObject("statue_square"));
    EXPECT_EQ(m_Store->FindDecorAtPlace(ob::ShortString("garden")), &fountain);
}

TEST_F(DecorTest, ADecorWithoutPlacesLosesItsSavedPlace)
{
    // The place named in the save is in the catalogue, but its object is not in the scene, so the
    // place is left out. With no first place to fall back to, the saved id is cleared.
    Own("decor_a", "square");
    Start(
        R"(<decorstore><decors><d id="decor_a"><place id="square" object="gone"/></d></decors></decorstore>)");
    EXPECT_TRUE(Decor("decor_a").GetPlaceId().Empty());
    EXPECT_EQ(Decor("decor_a").GetCurrentPlace(), nullptr);
}

TEST_F(DecorTest, IsDecorItemLooksAtThePrefixOnly)
{
    EXPECT_TRUE(game::IsDecorItem("decor_fountain"));
    // The bare prefix is accepted, so a true result does not promise that a name follows or that
    // the decor exists.
    EXPECT_TRUE(game::IsDecorItem("decor_"));
    EXPECT_FALSE(game::IsDecorItem("my_decor_fountain"));
    // A text shorter than the prefix has to fail as well.
    EXPECT_FALSE(game::IsDecorItem("deco"));
}

TEST_F(DecorTest, APlaceIsAvailableWithoutConditionOrOnceItsClusterOpened)
{
    game::CDecorStore& store = Start();
    EXPECT_TRUE(store.IsPlaceAvailable(ob::ShortString("square")));
    EXPECT_FALSE(store.IsPlaceAvailable(ob::ShortString("hill")));
    // The condition is looked up on each call: opening the cluster after the store has loaded
    // changes the answer without a reload.
    m_State.GetClusterState(ob::ShortString("cluster_hill")).m_Enabled.Set(true);
    EXPECT_TRUE(store.IsPlaceAvailable(ob::ShortString("hill")));
}

TEST_F(DecorTest, SelectingPreviewsThePlacesAndZoomsOutOnce)
{
    Own("decor_statue", "square");
    // The camera starts closer than the target worked out below, so the selection has a reason to
    // zoom out.
    m_World.m_Screen->m_Camera.m_Zoom = 1.0f;
    game::CDecorStore& store = Start();
    // The zoom target depends on the scene size, so the size is set before the first selection.
    m_Map->GetMapScene()->m_Width = 2732;
    m_Map->GetMapScene()->m_Height = 1536;
    store.Select(ob::ShortString("decor_fountain"));
    EXPECT_STREQ(store.GetSelected().c_str(), "decor_fountain");
    EXPECT_EQ(PlaceObject("statue_square")->GetState(), game::CDecorPlace::kEmpty)
        << "the decor standing on a previewed place makes way";
    // All places are previewed, including the one that is unavailable; only the child shown on it
    // differs.
    for (const char* name : {"fountain_square", "fountain_garden", "fountain_hill"})
        EXPECT_EQ(PlaceObject(name)->GetState(), game::CDecorPlace::kPreview) << name;
    EXPECT_TRUE(Visible(PlaceObject("fountain_square")->FindChild(ob::ShortString("preview_enable"))));
    EXPECT_TRUE(Visible(PlaceObject("fountain_hill")->FindChild(ob::ShortString("preview_disable"))))
        << "the hill's cluster is closed";
    // 1366 x 768 of 2732 x 1536: w = 0.5, target = w + (1 - w) x 0.2.
    ASSERT_EQ(m_World.m_Screen->m_Calls.size(), 1u);
    // Looking for the text at position 0 only makes this a prefix test: 0.5 + 0.5 x 0.2 = 0.6 is
    // checked, and whatever follows the zoom is ignored.
    EXPECT_EQ(m_World.m_Screen->m_Calls[0].rfind("ZoomTo 0.600000", 0), 0u) << m_World.m_Screen->m_Calls[0];

    store.Select(ob::ShortString("decor_fountain"));
    EXPECT_EQ(m_World.m_Screen->m_Calls.size(), 1u) << "selecting the selected decor does nothing";

    store.Select(ob::ShortString("decor_unknown"));
    EXPECT_TRUE(store.GetSelected().Empty()) << "an unknown id only clears the selection";
    // Clearing the selection undoes the previews and puts back the decor that had made way for
    // them.
    EXPECT_EQ(PlaceObject("fountain_square")->GetState(), game::CDecorPlace::kEmpty);
    EXPECT_EQ(PlaceObject("statue_square")->GetState(), game::CDecorPlace::kShown) << "restored";

    // 0.4 is already below the target of 0.6. Going to the target would zoom in, so no second call
    // is expected.
    m_World.m_Screen->m_Camera.m_Zoom = 0.4f;
    store.Select(ob::ShortString("decor_fountain"));
    EXPECT_EQ(m_World.m_Screen->m_Calls.size(), 1u) << "already zoomed out further: the camera stays";
}

TEST_F(DecorTest, ADecorWithOnePlaceScrollsToIt)
{
    game::CDecorStore& store = Start();
    store.Select(ob::ShortString("decor_statue"));
    // This is the complete list of calls: a single place is scrolled to, and no zoom is asked for.
    EXPECT_EQ(m_World.m_Screen->m_Calls, std::vector<std::string>{"ScrollTo 510,510 500"});
}

TEST_F(DecorTest, AcceptingAFreePlaceFliesTheIconThenShowsTheDecor)
{
    Own("decor_fountain");
    game::CDecorStore& store = Start();
    // Selecting in the panel opens the previews whose buttons the test then uses.
    m_Panel->Select(ob::ShortString("decor_fountain"));
    game::CDecorPlace& garden = *PlaceObject("fountain_garden");
    // The flag tells cancel from accept: false accepts the place, true takes the decor off.
    Decor("decor_fountain").OnPlaceButton(garden, false);

    // The saved place is written before the flight begins, so the save already holds the new place
    // while the icon is still moving.
    EXPECT_STREQ(Saved("decor_fountain").m_Place.Get().c_str(), "garden") << "placed at once";
    EXPECT_EQ(Decor("decor_fountain").GetTransfer(), game::CDecorItem::kInstalling);
    EXPECT_EQ(m_Panel->m_Refreshes, 1) << "the item leaves the panel";
    EXPECT_TRUE(m_DecorScreen->m_InputOff) << "no map input during the flight";
    EXPECT_TRUE(garden.IsFlying());
    EXPECT_EQ(PlaceObject("fountain_square")->GetState(), game::CDecorPlace::kEmpty) << "previews closed";

    // The run is long enough for the icon to arrive; the arrival gives the input back, shows the
    // decor and clears both selections.
    Run(600);
    EXPECT_FALSE(m_DecorScreen->m_InputOff);
    EXPECT_FALSE(garden.IsFlying());
    EXPECT_EQ(garden.GetState(), game::CDecorPlace::kShown);
    EXPECT_EQ(Decor("decor_fountain").GetTransfer(), game::CDecorItem::kIdle);
    EXPECT_TRUE(m_Panel->m_Selected.empty()) << "the panel selects nothing";
    EXPECT_TRUE(store.GetSelected().Empty());
    EXPECT_EQ(Logged("show 4"), 1u) << "shown with its start clip";
}

TEST_F(DecorTest, WithoutAPanelIconTheDecorStandsAtOnce)
{
    Own("decor_fountain");
    Start();
    // Without an icon there is nothing to fly, and so no arrival that could finish the
    // installation later.
    m_Panel->m_NoIcons = true;
    game::CDecorPlace& garden = *PlaceObject("fountain_garden");
    Decor("decor_fountain").OnPlaceButton(garden, false);
    EXPECT_EQ(garden.GetState(), game::CDecorPlace::kShown);
    EXPECT_EQ(Decor("decor_fountain").GetTransfer(), game::CDecorItem::kIdle) << "not left half-installed";
    // The map input must not stay off, since only the end of a flight would turn it on again.
    EXPECT_FALSE(m_DecorScreen->m_InputOff);
}

TEST_F(DecorTest, AcceptingAnOccupiedPlaceSendsTheOtherDecorBack)
{
    Own("decor_statue", "square");
    Own("decor_fountain");
    Start();
    m_Panel->Select(ob::ShortString("decor_fountain"));
    // The statue stands on this very place, so accepting it starts two things at once: the
    // fountain moves in and the statue begins its way back.
    Decor("decor_fountain").OnPlaceButton(*PlaceObject("fountain_square"), false);

    game::CDecorItem& statue = Decor("decor_statue");
    EXPECT_EQ(statue.GetTransfer(), game::CDecorItem::kRemoving);
    // The flag is global and stays set until the drop has finished.
    EXPECT_TRUE(game::g_decorDropPending);
    EXPECT_EQ(m_Store->FindDecorAtPlace(ob::ShortString("square")), &Decor("decor_fountain"))
        << "the one on its way back no longer counts";
    ASSERT_EQ(m_Map->GetDropManager().DroppedItems().size(), 1u) << "the statue drops at its place";

    // Completing the drop runs its handler, which clears the statue's place and its transfer
    // state. The acquired flag is left alone, so the player keeps the decor.
    m_Map->GetDropManager().FinishAll();
    m_Map->GetDropManager().RemoveFinishedBatches();
    EXPECT_FALSE(game::g_decorDropPending);
    EXPECT_TRUE(statue.GetPlaceId().Empty());
    EXPECT_EQ(statue.GetTransfer(), game::CDecorItem::kIdle);
    EXPECT_TRUE(statue.IsAcquired()) << "back in the panel";
}

TEST_F(DecorTest, PlaceButtonsOnTheOwnOrAnUnavailablePlaceAndCancel)
{
    Own("decor_fountain", "square");
    game::CDecorStore& store = Start();
    game::CDecorItem& fountain = Decor("decor_fountain");

    // Unavailable: the information window and nothing else.
    m_Panel->Select(ob::ShortString("decor_fountain"));
    fountain.OnPlaceButton(*PlaceObject("fountain_hill"), false);
    ASSERT_EQ(m_World.m_Screen->Opened(), std::vector<std::string>{"info"});
    // The window is about the decor itself: 601 is its title and the text is its icon.
    EXPECT_EQ(m_World.m_Screen->m_Open[0].m_Value, 601);
    EXPECT_EQ(m_World.m_Screen->m_Open[0].m_Text, "fountain_icon");
    // A refused place leaves the previews open, so another place can be chosen straight away.
    EXPECT_EQ(PlaceObject("fountain_hill")->GetState(), game::CDecorPlace::kPreview);
    EXPECT_STREQ(fountain.GetPlaceId().c_str(), "square");

    // Its own place: the previews close, the decor stands.
    fountain.OnPlaceButton(*PlaceObject("fountain_square"), false);
    EXPECT_EQ(PlaceObject("fountain_hill")->GetState(), game::CDecorPlace::kEmpty);
    EXPECT_EQ(PlaceObject("fountain_square")->GetState(), game::CDecorPlace::kShown);

    // Moving: the new place shows at once.
    store.Select(ob::ShortString());
    // Selecting the decor that is already selected does nothing, so the empty selection before
    // this is what lets the previews open again.
    store.Select(ob::ShortString("decor_fountain"));
    fountain.OnPlaceButton(*PlaceObject("fountain_garden"), false);
    EXPECT_STREQ(fountain.GetPlaceId().c_str(), "garden");
    // A decor that already stands somewhere has no icon to fly from the panel, so its new place is
    // shown without waiting.
    EXPECT_EQ(PlaceObject("fountain_garden")->GetState(), game::CDecorPlace::kShown);
    EXPECT_EQ(PlaceObject("fountain_square")->GetState(), game::CDecorPlace::kEmpty);
    EXPECT_TRUE(m_Map->GetDropManager().DroppedItems().empty()) << "a move drops nothing";

    // Cancel takes it off and clears both selections.
    store.Select(ob::ShortString("decor_fountain"));
    // The decor stands in the garden while the button pressed belongs to the square: cancelling
    // takes the decor off wherever it stands.
    fountain.OnPlaceButton(*PlaceObject("fountain_square"), true);
    EXPECT_EQ(fountain.GetTransfer(), game::CDecorItem::kRemoving);
    EXPECT_TRUE(store.GetSelected().Empty());
    EXPECT_TRUE(m_Panel->m_Selected.empty());
    m_Map->GetDropManager().FinishAll();
    m_Map->GetDropManager().RemoveFinishedBatches();
    // The place is empty only after the drop has finished; until then the decor is in the removing
    // state.
    EXPECT_TRUE(fountain.GetPlaceId().Empty());
}

TEST_F(DecorTest, CollectingADecorAcquiresItOpensThePanelAndSelectsIt)
{
    game::CDecorStore& store = Start();
    game::CDecorItem& fountain = Decor("decor_fountain");
    // The first collection does everything together: it acquires the decor, opens the panel,
    // selects the decor in both panel and store, and sends the event once.
    fountain.OnCollected();
    EXPECT_TRUE(fountain.IsAcquired());
    EXPECT_EQ(m_Panel->m_Calls, std::vector<std::string>{"open"});
    EXPECT_EQ(m_Panel->m_Selected, "decor_fountain");
    EXPECT_STREQ(store.GetSelected().c_str(), "decor_fountain");
    EXPECT_EQ(m_DecorScreen->m_Sent, std::vector<std::string>{"get_decor decor_fountain"});

    // Collected again (it was taken off a place): only a refresh.
    const int refreshes = m_Panel->m_Refreshes;
    fountain.OnCollected();
    EXPECT_EQ(m_Panel->m_Refreshes, refreshes + 1);
    // The event is tied to the first acquisition, so taking a decor off and collecting it again
    // does not send another.
    EXPECT_EQ(m_DecorScreen->m_Sent.size(), 1u);
}

TEST_F(DecorTest, TappingAnInstalledDecor)
{
    Own("decor_fountain", "square");
    game::CDecorStore& store = Start();
    game::CDecorPlace& square = *PlaceObject("fountain_square");
    EXPECT_TRUE(square.OnClick({0, 0}));
    EXPECT_EQ(square.GetState(), game::CDecorPlace::kEffect) << "outside decor mode: the effect";
    // The effect ends by itself within this time, and the place goes back to its normal state.
    Run(600);
    EXPECT_EQ(square.GetState(), game::CDecorPlace::kShown);

    // Two flags are involved: the screen's mode and the store's own, which also shows the bubbles.
    // The test sets both.
    m_World.m_Screen->m_DecorMode = true;
    store.SetDecorMode(true);
    EXPECT_TRUE(square.IsBubbleShown());
    EXPECT_TRUE(square.OnClick({0, 0}));
    EXPECT_STREQ(store.GetSelected().c_str(), "decor_fountain") << "in decor mode: selected";
    // The tap selects the decor, and the selection turns its own place into a preview as well.
    EXPECT_EQ(square.GetState(), game::CDecorPlace::kPreview);
    EXPECT_FALSE(square.IsBubbleShown()) << "the preview ends the bubble";
    EXPECT_FALSE(square.OnClick({0, 0})) << "a previewing place takes no tap";

    store.SetDecorMode(false);
    EXPECT_EQ(square.GetState(), game::CDecorPlace::kShown) << "closing decor mode ends the previews";
}

TEST_F(DecorTest, TheStoreGoingFirstLeavesNoDanglingDropHandler)
{
    Own("decor_fountain", "square");
    Start();
    // Starts the drop, whose handler is now waiting for it to finish.
    Decor("decor_fountain").Remove();
    m_Panel.reset();
    // The store and its decors go away while the handler is still waiting.
    m_Store.reset();
    // Runs the handler after its decor is gone. There is no value left to compare, so getting
    // through these calls is the whole test.
    m_Map->GetDropManager().FinishAll();
    m_Map->GetDropManager().RemoveFinishedBatches();
    SUCCEED();
}

} // namespace
} // namespace decor_test

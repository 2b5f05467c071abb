// The entity info window over the event screen of a running standard event: the requirement slots
// from the entity's level and what the event holds, the apply road (payment, the fire's flight,
// the result the event's destroy request follows), leaving, pointing at the hidden-object places,
// and the energy house's info window with its countdown.

#include "Game/Events/Windows/CEventEnergyHouseInfoWindow.h"
#include "Game/Events/Windows/CStandardEventCollectionsWindow.h"
#include "Game/Events/Windows/StandardEntityInfoWindow.h"

#include "Game/Events/Map/CStandardEntityPlace.h"
#include "Game/Events/Map/tests/EventMapFixture.h"
#include "Game/Events/Running/CStandardEventEntity.h"
#include "Game/Events/Windows/CEventTutorial.h"
#include "Game/Events/Windows/CEventWindow.h"
#include "Game/Events/Windows/EventDialogsServices.h"
#include "Game/Events/Windows/tests/EventWindowLayouts.h"
#include "Game/Services/EventSideWindows.h"
#include "Game/Services/HogEventEnergyBank.h"
#include "Game/Social/CAllianceScrollWidget.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Common/GameCreators.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "Game/Windows/Widgets/WidgetRegistrations.h"
#include "engine/core/CGameConfig.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "os/text.h"
#include "testing/MapAssets.h"
#include "testing/PressWidget.h"
#include "testing/WidgetQueries.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using event_windows_test::Button;
using event_windows_test::kTemplates;
using testing_support::Part;
using testing_support::Text;

// Runs the event's dialogs against a real event built from this XML and a JSON reply, with the
// request client, scene and service doubles taken from the map fixture and the setup below. A test
// opens the event with chosen funds, gets a window by tapping an entity or through the side
// windows service, and presses widgets found by id. Closing, flights and follow-up requests move
// on only as Frames steps the clock, and Settle then drains the client so that requests can be
// counted. The expected numbers in the tests come from the requirement values here, so a change to
// one entity touches several tests. The last test stands apart and checks plain text formatting.
const char kDialogsEvent[] = R"(<?xml version="1.0" encoding="utf-8"?>
<standard_event id="harvest" name="Harvest" level="event_level" scene="event_scene" entity_req_title="Needs">
  <event_artefacts>
    <Evtefact id="acorn" name="Acorn" descr="A nut" icon="acorn_icon" value="1"/>
    <Evtefact id="sheaf" name="Sheaf" value="1"/>
    <Evtefact id="nut" name="Nut" value="1"/>
  </event_artefacts>
  <hogs><hog id="barn"/><hog id="mill"/></hogs>
  <hog_artefacts><hog id="barn"><Evtefact id="acorn"/></hog></hog_artefacts>
  <entities>
    <entity id="tree" name="Old tree" descr="Restore it">
      <Level id="1" reward="40" icon="tree_icon"><requirements><Resource id="eventfire" value="5"/><Evtefact id="acorn" value="2"/></requirements></Level>
    </entity>
    <entity id="well" name="Well">
      <Level id="1" reward="10"><requirements><Evtefact id="acorn" value="1"/><Evtefact id="sheaf" value="1"/><Evtefact id="nut" value="1"/><Resource id="eventfire" value="3"/><Resource id="eventfire" value="1"/></requirements></Level>
    </entity>
    <entity id="gate" name="Gate" descr="Open it">
      <Level id="1" reward="7" icon="gate_icon"><requirements><Resource id="eventfire" value="2"/><Evtefact id="acorn" value="1"/><Evtefact id="sheaf" value="3"/></requirements></Level>
    </entity>
    <entity id="statue" name="Statue">
      <Level id="1" reward="5"><requirements><Evtefact id="acorn" value="2"/></requirements></Level>
    </entity>
  </entities>
</standard_event>
)";

std::string EntityLayout()
{
    std::string xml =
        R"(<?xml version="1.0"?><GUI><window id="entity_info_window" width="400" height="300">)";
    for (const char* label : {"title", "message", "entity_req", "value_reward", "subtitle"})
        xml += std::string("<label_widget id=\"") + label + "\"/>";
    xml += R"(<image_widget id="icon" width="50" height="50"/>)";
    for (const char* button : {"apply_button", "cancel_button", "destroy_cheat"})
        xml += Button(button);
    // Three boxes is why a fourth requirement has nowhere to go. Their parts carry the same ids in
    // each box, and the window has its own "icon" too, so a test has to find the box first and
    // search inside it.
    for (int slot = 0; slot < 3; ++slot)
    {
        xml += "<box_widget id=\"gift_widget_" + std::to_string(slot) + "\" width=\"80\" height=\"80\">";
        xml += R"(<image_widget id="icon" x="10" y="10" width="30" height="30"/><label_widget id="name"/>)";
        xml += R"(<label_widget id="amount"/><image_widget id="icon_back"/><image_widget id="check"/>)";
        for (const char* button : {"goto_button", "request_button", "artefact_button"})
            xml += Button(button);
        xml += "</box_widget>";
    }
    return xml + "</window></GUI>";
}

// The bar's width of 160 is what the countdown test scales: half a tick left gives 80. The
// empty-house part starts hidden, so seeing it proves that the window revealed it.
std::string HouseLayout()
{
    return R"(<?xml version="1.0"?><GUI><window id="description_box_resource_window" width="300" height="200">
        <label_widget id="desc_building"/><label_widget id="energy_value"/><label_widget id="progress_time"/>
        <image_widget id="progress_bar" width="160" height="12"/><box_widget id="mode_house_empty" hidden="true"/>)" +
           Button("close_button") + "</window></GUI>";
}

std::string CollectionsLayout()
{
    std::string xml =
        R"(<?xml version="1.0"?><GUI><window id="event_artefact_collections_window" width="600" height="500">
        <box_widget id="main_container" width="600" height="500"><alliance_scroll_widget id="scroll_widget" width="560" height="400"/>
        </box_widget>)" +
        Button("close_button") + "</window>";
    // The window element is closed before this one, so the row is a separate top-level template
    // beside it and not a child of the window. The rows found in the scroll widget are therefore
    // put there by the code under test.
    xml += R"(<box_widget id="standard_event_artefact_collection_widget" width="540" height="100">)";
    for (const char* label : {"subtitle", "entity_name", "reward_score"})
        xml += std::string("<label_widget id=\"") + label + "\"/>";
    xml += R"(<image_widget id="entity_icon"/>)" + Button("entity_button") + Button("button_green");
    // These slots are numbered from 1, while the info window's gift boxes are numbered from 0. The
    // number is also the suffix of each part's id, so artefact_name_2 sits in artefact_widget_2.
    // The ids, with their spelling, must match what the rows look up.
    for (int slot = 1; slot <= 3; ++slot)
    {
        const std::string i = std::to_string(slot);
        xml += "<box_widget id=\"artefact_widget_" + i +
               "\" width=\"100\" height=\"90\"><image_widget id=\"artefact_icon_" + i +
               "\"/><label_widget id=\"artefact_name_" + i + "\"/><label_widget id=\"count_text_" + i +
               "\"/><image_widget id=\"check_image_" + i +
               "\" hidden=\"true\"/><image_widget id=\"artefact_back_" + i + "\"/>" +
               Button(("button_magnifer_" + i).c_str()) + Button(("artefact_button_" + i).c_str()) +
               "</box_widget>";
    }
    xml += "</box_widget>";
    xml +=
        R"(<box_widget id="event_description_scroll_list" width="300" height="60"><scrolled_list id="scroll_list" width="300" height="60"/></box_widget>)";
    // An item starts with its count circle and its resource counter hidden, so a visible one was
    // switched on by the strip. The label art_counter has no hidden flag of its own, which is why
    // the strip test asks the circle whether an artefact shows a count.
    xml +=
        R"(<box_widget id="event_description_scroll_item" width="50" height="50"><image_widget id="frame"/><image_widget id="icon"/>)" +
        Button("button") +
        R"(<label_widget id="label"/><image_widget id="count_circle" hidden="true"/><label_widget id="art_counter"/>)"
        R"(<label_widget id="res_counter" hidden="true"/></box_widget>)";
    return xml + "</GUI>";
}

std::string EventLayout()
{
    return R"(<?xml version="1.0"?><GUI><window id="event_window" width="1024" height="768">
        <label_widget id="label_eventfire"/><label_widget id="label_energy"/></window></GUI>)";
}

// A place that stands for the tapped entity; the window needs nothing of it.
class TappedPlace final : public game::IStandardEntityPlace
{
public:
    void Show() override {}
    void Hide(std::function<void()> onHidden) override
    {
        // The callback runs at once, as there is no hiding clip to wait for, and an empty one is
        // skipped because calling an empty std::function throws.
        if (onHidden)
            onHidden();
    }
    void SetHighlight(bool) override {}
    void SetEntity(game::CStandardEventEntity*) override {}
    std::string GetObjectName() const override { return "place"; }
};

// Keeps the services, layouts and event window that both groups of window tests need. Setup opens
// nothing: a test calls OpenEvent first, because Tap, Frames and Held all use the event or the
// window it creates.
class EntityInfo : public event_map_test::EventMapTest
{
protected:
    void SetUp() override
    {
        EventMapTest::SetUp();
        ob::gui::RegisterWidgetTypes();
        game::SetWindowEnvironment({[] { return 16; }, [] { return ob::misc::IntVector{1024, 768}; }, {}});
        ASSERT_TRUE(m_Assets.AddGui("event_window", EventLayout(), kTemplates));
        ASSERT_TRUE(m_Assets.AddGui("entity_info_window", EntityLayout(), kTemplates));
        ASSERT_TRUE(m_Assets.AddGui("description_box_resource_window", HouseLayout(), kTemplates));
        ASSERT_TRUE(m_Assets.AddGui("event_artefact_collections_window", CollectionsLayout(), kTemplates));
        game::ProvideGenericWidgetCreators();
        game::ProvideSocialWidgetCreators();
        // The layouts name these two widget types, so the type registry needs creators for them
        // before a window is built. The creators are looked up by the same names, which is why
        // both Provide calls come first.
        for (const char* type : {"alliance_scroll_widget", "scrolled_list"})
            ob::gui::WidgetTypeRegistry::Instance().Register(
                ob::ShortString(type), ob::gui::WidgetCreator(game::CGameCreators::Instance().Widget(type)));
        // This setup adds a map place for the tree alone. The collections tests build on that: the
        // tree counts as present on the map without being tapped, while the statue, although the
        // reply lists it, does not.
        m_Scene->Add(event_map_test::MapObject::Group("tree_1", "standard_entity_place")
                         .Child(event_map_test::MapObject::Clip("clip", "", 0, 0))
                         .Child(event_map_test::MapObject::Clip("show_clip", "", 0, 0))
                         .Child(event_map_test::MapObject::Clip("hide_clip", "", 0, 0))
                         .Child(event_map_test::MapObject::Clip("arrow", "", 0, 0)));
        game::CEventTutorial::Instance().SetEnvironment({});
        m_Installed = std::make_unique<game::CScopedService<game::IEventMapWindows>>(
            game::IEventMapWindows::CreateDouble());
        m_SideScope = std::make_unique<game::CScopedService<game::IEventSideWindows>>(
            game::IEventSideWindows::CreateDouble());
        m_BankScope = std::make_unique<game::CScopedService<game::IHogEventEnergyBank>>(
            game::IHogEventEnergyBank::CreateDouble());
        // Runs after the three scopes are in place. From here on the side windows service opens a
        // real collections window, which is how OpenCollections gets one.
        game::InstallEventDialogsServices();
    }
    // Undoes the setup from the top down: the window goes before the services it may call, the
    // scopes end in the reverse of their order of creation, and the base fixture is torn down
    // last.
    void TearDown() override
    {
        m_Window = nullptr;
        m_BankScope.reset();
        m_SideScope.reset();
        m_Installed.reset();
        game::SetWindowEnvironment({});
        // Without SetDebug the saved pointer is null, so restoring it unasked would wipe the
        // global settings for later tests.
        if (m_DebugOn)
            ob::core::CGameConfig::Instance().m_Settings = m_SavedConfig;
        // The event's scene wraps the level's scene, so it is detached while the base fixture
        // still holds the level. The check covers a test that ended before creating an event.
        if (m_Event)
            m_Event->SetScene(nullptr);
        EventMapTest::TearDown();
    }

    // Swaps the whole global settings group for one holding just the debug attribute, until
    // TearDown puts the old one back. Call it once per test: a second call would save the debug
    // settings as the ones to restore. It belongs before the window under test is opened.
    void SetDebug()
    {
        m_DebugOn = true;
        // Saved before the parse below, so that an assertion failing there still leaves TearDown
        // the right settings to restore.
        m_SavedConfig = ob::core::CGameConfig::Instance().m_Settings;
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string xml = R"(<?xml version="1.0"?><settings debug="1"/>)";
        ASSERT_TRUE(config->ReadXml(xml.data(), xml.size()));
        ob::core::CGameConfig::Instance().m_Settings = config;
    }

    // The event from the start reply's "data" with the three entities in slots 0 to 2, its scene
    // and the event window over it.
    void OpenEvent(const std::string& funds)
    {
        // The level name here and the scene name further down repeat the "level" and "scene"
        // attributes of the event's XML, so they have to change together.
        m_Builder.Write(m_Dir / "levels", "event_level");
        m_Loader = std::make_unique<qe::CLevelLoader>(ob::fs::CPath::FromUtf8(m_Dir / "levels"));
        ASSERT_TRUE(m_Loader->LoadLevel(ob::ShortString("event_level")));
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        // The array's size includes the terminating zero, which is not part of the document, hence
        // the minus one.
        ASSERT_TRUE(document->ReadXml(kDialogsEvent, sizeof kDialogsEvent - 1));
        // The funds are bare JSON members without outer braces. With an empty string the comma is
        // left out too, so the text starts directly with "entities" and the event holds nothing.
        // The slots do not follow the XML's order: the statue is in slot 2 and the gate in slot 3.
        const std::string data =
            "{" + funds + (funds.empty() ? "" : ", ") +
            R"("entities": {"1": {"slot": 0, "id": "tree"}, "2": {"slot": 1, "id": "well"},
                                      "3": {"slot": 2, "id": "statue"}, "4": {"slot": 3, "id": "gate"}}})";
        m_Event = std::make_shared<game::CStandardEvent>(*document->GetFirstChild(), Json(data), "harvest_1",
                                                         *m_EventClient);
        m_Schedule->SetCurrentEventForTests(m_Event);
        m_Level = m_Loader->CreateLevel(m_Event.get(), m_Event.get());
        ASSERT_NE(m_Level, nullptr);
        m_QeScene = m_Level->FindScene(ob::ShortString("event_scene"));
        m_Event->SetScene(std::make_shared<event_map_test::LoadedEventScene>(*m_QeScene));
        m_Window = game::CEventWindow::Open(m_Event);
        ASSERT_NE(m_Window, nullptr);
        m_Event->SetIdle(true);
    }
    // Taps the entity of that slot as its place would; the window the event opened.
    game::StandardEntityInfoWindow* Tap(int slot)
    {
        // The slot is used directly as an index into the event's entities: 0 is the tree, 1 the
        // well, 2 the statue, 3 the gate. The entity is marked present by hand, so the test need
        // not wait for the map to show it.
        game::CStandardEventEntity* entity = m_Event->GetEntities()[static_cast<size_t>(slot)];
        entity->SetPresent(true);
        m_Event->OnEntityTapped(&m_Place, entity);
        // A window of another type, or none, comes out as null, which the tests assert on. The
        // pointer is not owning: the window lives as the event window's modal child, so it must
        // not be used once closed and unlinked.
        return dynamic_cast<game::StandardEntityInfoWindow*>(m_Window->GetModalChild().get());
    }
    // Steps the clock and then updates the event window's whole tree, modal children included.
    // Close effects and flights need these frames; a press alone does not finish them.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Time.Frame();
            m_Window->UpdateTree();
        }
    }
    // Adds the requests still out to those completed but not yet handled, so a reply that has
    // arrived and not been dispatched still counts as work. Returns false if the client does not
    // run empty in time, so callers assert on it before counting requests.
    bool Settle()
    {
        return testing_support::PollUntil(
            *m_EventClient,
            [&] { return m_EventClient->PendingCount() + m_EventClient->CompletedCount() == 0; });
    }

    static ob::gui::CBaseWidget* Slot(const ob::gui::CBaseWidget& window, int slot)
    {
        return Part(window, ("gift_widget_" + std::to_string(slot)).c_str());
    }
    // A removed widget is first flagged and unlinked by a later update. Accepting both states lets
    // a test ask right after the window is built, before any frame has run.
    static bool Closed(const ob::gui::CBaseWidget* widget)
    {
        return widget == nullptr || widget->HasFlags(ob::gui::kWidgetPendingRemoval);
    }
    // The map fixture's Hidden asks of a scene object; these ask of a window's parts.
    static bool Hidden(const ob::gui::CBaseWidget& root, const char* name)
    {
        return testing_support::Hidden(root, name);
    }
    static bool Disabled(const ob::gui::CBaseWidget& root, const char* name)
    {
        return testing_support::Disabled(root, name);
    }
    static void Press(game::CWindow& /*window*/, ob::gui::CBaseWidget* button)
    {
        // The assertion returns from this helper before a null button is dereferenced, but it does
        // not end the calling test.
        ASSERT_NE(button, nullptr);
        testing_support::PressWidget(*button);
    }
    // A resource the event does not list and one with a count of zero both read as 0, so a test
    // can compare balances without caring whether an emptied entry is kept.
    int32_t Held(const char* resource) const
    {
        const game::CGameResource* found = game::FindResourceByName(m_Event->GetResources(), resource);
        return found != nullptr ? found->GetCount() : 0;
    }
    int32_t HeldArtefact(const char* name) const
    {
        const game::CEventArtefact* found = m_Event->GetOwnedArtefacts().Find(ob::ShortString(name));
        return found != nullptr ? found->GetCount() : 0;
    }

    game_test::CMapAssets m_Assets;
    std::unique_ptr<game::CScopedService<game::IEventMapWindows>> m_Installed;
    std::unique_ptr<game::CScopedService<game::IEventSideWindows>> m_SideScope;
    std::unique_ptr<game::CScopedService<game::IHogEventEnergyBank>> m_BankScope;
    ob::misc::CRefPtr<game::CEventWindow> m_Window;
    // The event is handed this object's address on each tap, so it is a member that lives as long
    // as the fixture and not a local of Tap.
    TappedPlace m_Place;
    // Holds the real settings only while m_DebugOn is set.
    ob::core::SettingsGroupPtr m_SavedConfig;
    bool m_DebugOn = false;
};

// The tree asks for 5 fire and 2 acorns, and the event holds 2 of each. The fire is short, so it
// loses its check mark and keeps its button; the acorns are met, so it is the other way round. Two
// requirements leave the third box over, and it is removed.
TEST_F(EntityInfo, SlotsShowTheLevelsRequirementsResourcesFirst)
{
    OpenEvent(R"("resources": {"eventfire": 2}, "artifacts": {"acorn": 2, "sheaf": 1})");
    game::StandardEntityInfoWindow* window = Tap(0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(*window, "title"), "Old tree");
    EXPECT_EQ(Text(*window, "message"), "Restore it");
    EXPECT_EQ(Text(*window, "entity_req"), "Needs");
    EXPECT_EQ(Text(*window, "value_reward"), "40");
    ob::gui::CBaseWidget* fire = Slot(*window, 0);
    ob::gui::CBaseWidget* acorn = Slot(*window, 1);
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(acorn, nullptr);
    EXPECT_EQ(Text(*fire, "amount"), "2/5");
    EXPECT_TRUE(Closed(Part(*fire, "icon_back"))) << "a resource has no back";
    EXPECT_TRUE(Closed(Part(*fire, "check")));
    EXPECT_FALSE(Closed(Part(*fire, "goto_button"))) << "the way to more fire stays";
    EXPECT_TRUE(Hidden(*fire, "request_button"));
    EXPECT_EQ(Text(*acorn, "name"), "Acorn");
    EXPECT_EQ(Text(*acorn, "amount"), "2/2");
    EXPECT_FALSE(Closed(Part(*acorn, "icon_back")));
    EXPECT_FALSE(Closed(Part(*acorn, "check")));
    EXPECT_TRUE(Closed(Part(*acorn, "goto_button")));
    EXPECT_TRUE(Closed(Slot(*window, 2)));
    EXPECT_TRUE(Disabled(*window, "apply_button")) << "one short requirement is enough";
    // The cheat button is in the layout either way. Without debug it must be both out of sight and
    // unable to take a press.
    EXPECT_TRUE(Hidden(*window, "destroy_cheat")) << "debug is off";
    EXPECT_TRUE(Disabled(*window, "destroy_cheat"));
}

// The well lists acorn, sheaf, nut, fire 3 and fire 1 in that order. The two fire entries add up
// to 4 and move to the front, giving fire, acorn, sheaf, nut, and the three boxes take the first
// three.
TEST_F(EntityInfo, MoreThanThreeRequirementsShowTheFirstThreeAndNoneHeldShowsZero)
{
    OpenEvent("");
    game::StandardEntityInfoWindow* window = Tap(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(*Slot(*window, 0), "amount"), "0/4") << "the fire comes first, its two entries as one";
    EXPECT_EQ(Text(*Slot(*window, 1), "name"), "Acorn");
    EXPECT_EQ(Text(*Slot(*window, 2), "name"), "Sheaf") << "the nut is not shown";
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(Closed(Part(*Slot(*window, slot), "goto_button"))) << slot;
    EXPECT_TRUE(Disabled(*window, "apply_button"));
}

// Paying takes 5 of the 7 fire and 2 of the 3 acorns, leaving 2 and 1. The balances are checked
// before any frame runs, so the payment happens in the press itself and does not wait for the
// flight.
TEST_F(EntityInfo, ApplyPaysFliesTheFireAndClosesWithOneAtTheFlightsEnd)
{
    OpenEvent(R"("resources": {"eventfire": 7}, "artifacts": {"acorn": 3})");
    // Scripts the reply to the destroy request, so that Settle has an answer to deliver.
    ScriptStatus("destroy-entity", 0);
    game::StandardEntityInfoWindow* window = Tap(0);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(Disabled(*window, "apply_button"));
    // The window reports 0 or 1 when it closes, so -1 stands for "has not closed yet". The tests
    // below use the same start value.
    int result = -1;
    window->closed.Connect([&result](int r) { result = r; });
    Press(*window, Part(*window, "apply_button"));
    // Disabled at once, so a second press during the flight cannot pay twice.
    EXPECT_TRUE(Disabled(*window, "apply_button"));
    EXPECT_EQ(Held("eventfire"), 2);
    EXPECT_EQ(HeldArtefact("acorn"), 1);
    EXPECT_EQ(m_Window->GetDropManager().FlyingItems().size(), 1u) << "the fire flies, the acorns do not";
    // Leaving during the flight keeps what was paid for.
    Press(*window, Part(*window, "cancel_button"));
    // Enough frames for the flight and then the close. The result has to be 1 although cancel was
    // pressed, and the count below shows that the two presses together led to a single destroy
    // request.
    Frames(200);
    EXPECT_EQ(result, 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("destroy-entity"), 1u);
}

// The statue asks for 2 acorns and no resource, and exactly 2 are held. The flight's end is what
// closes the window after a payment in fire, so here it stays open until cancel. The result is
// still 1 then, because the price has been paid.
TEST_F(EntityInfo, ArtefactsOnlyArePaidAndTheWindowStaysUntilLeft)
{
    OpenEvent(R"("artifacts": {"acorn": 2})");
    game::StandardEntityInfoWindow* window = Tap(2);
    ASSERT_NE(window, nullptr);
    int result = -1;
    window->closed.Connect([&result](int r) { result = r; });
    Press(*window, Part(*window, "apply_button"));
    EXPECT_EQ(HeldArtefact("acorn"), 0);
    EXPECT_TRUE(m_Window->GetDropManager().FlyingItems().empty());
    Frames(100);
    EXPECT_EQ(result, -1) << "nothing flew, so nothing closed it";
    Press(*window, Part(*window, "cancel_button"));
    Frames(100);
    EXPECT_EQ(result, 1);
}

// The apply button is enabled on opening, with 5 of 5 fire and 2 of 2 acorns. One fire is then
// spent elsewhere, so the press has to check the funds again and not rely on the button's state.
TEST_F(EntityInfo, FundsGoneSinceOpeningTakeNothing)
{
    OpenEvent(R"("resources": {"eventfire": 5}, "artifacts": {"acorn": 2})");
    game::StandardEntityInfoWindow* window = Tap(0);
    ASSERT_NE(window, nullptr);
    // A round's price paid meanwhile.
    game::CFundRates price;
    price.AddResource(game::CGameResource(ob::ShortString("eventfire"), 1));
    ASSERT_TRUE(m_Event->PayHogPrice(price));
    Press(*window, Part(*window, "apply_button"));
    EXPECT_EQ(Held("eventfire"), 4) << "all or nothing";
    EXPECT_EQ(HeldArtefact("acorn"), 2);
    EXPECT_EQ(window->GetResult(), 0);
    // No frames are run in this test, so the slot shows the new balance without waiting for an
    // update of the window.
    EXPECT_EQ(Text(*Slot(*window, 0), "amount"), "4/5");
    EXPECT_TRUE(m_Window->GetDropManager().FlyingItems().empty());
}

// The well's first box is the merged fire, of which nothing is held, so its button is there to
// press. The result 0 marks a close with nothing paid, and the empty modal slot shows that the
// event screen is free again.
TEST_F(EntityInfo, GoToClosesTheWindowWithZero)
{
    OpenEvent("");
    game::StandardEntityInfoWindow* window = Tap(1);
    ASSERT_NE(window, nullptr);
    int result = -1;
    window->closed.Connect([&result](int r) { result = r; });
    Press(*window, Part(*Slot(*window, 0), "goto_button"));
    Frames(100);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m_Window->GetModalChild(), nullptr);
}

// With no funds the normal road is closed, so only the cheat can have sent the request. It ends
// with 0 and not 1, as nothing was paid, and it uses a request of its own; both counts are checked
// so that the two are not mixed up.
TEST_F(EntityInfo, TheCheatDestroysWithDebugOn)
{
    SetDebug();
    OpenEvent("");
    game::StandardEntityInfoWindow* window = Tap(0);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Hidden(*window, "destroy_cheat"));
    int result = -1;
    window->closed.Connect([&result](int r) { result = r; });
    Press(*window, Part(*window, "destroy_cheat"));
    Frames(100);
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("destroy-entity-cheat"), 1u);
    EXPECT_EQ(Count("destroy-entity"), 0u);
}

TEST_F(EntityInfo, TheHouseCountsDownWhileEmptyAndStopsForGoodOnceStored)
{
    const struct
    {
        int64_t left;
        int64_t percent;
        int32_t tick;
    } cases[] = {{30, 50, 60}, {0, 0, 60}, {90, 100, 60}, {30, 0, 0}};
    // The end time is when the last of the three units is ready, so the wait for the next one is
    // the end less two full ticks less now. With a tick of 60, 1000 + 120 + 30 gives 30 left. The
    // percentage is the part of a tick still to wait: 30 of 60 is 50, and 90 of 60 is capped at
    // 100. A tick of zero gives 0 in place of a division by zero.
    for (const auto& c : cases)
    {
        game::EventEnergyHouseData data;
        data.m_TickTime = c.tick;
        data.m_MaxValue = 3;
        data.m_EndTime = 1000 + 2 * c.tick + c.left;
        const auto countdown = game::CEventEnergyHouseInfoWindow::ComputeCountdown(data, 1000);
        EXPECT_EQ(countdown.left, c.left) << c.left;
        EXPECT_EQ(countdown.percent, c.percent) << c.left << " " << c.tick;
    }

    OpenEvent("");
    auto empty = std::make_shared<game::EventEnergyHouseData>();
    empty->m_Stored = 0;
    empty->m_TickTime = 60;
    // With room for one unit no full ticks are taken off, so an end 30 seconds ahead is 30 seconds
    // left. That is half the tick of 60 and so half of the bar's 160.
    empty->m_MaxValue = 1;
    empty->m_EndTime = m_Schedule->GetServerTime() + 30;
    auto& window = *game::OpenCenteredWindow<game::CEventEnergyHouseInfoWindow>(*m_Window, empty);
    EXPECT_EQ(Text(window, "desc_building"), "$3721");
    EXPECT_EQ(Text(window, "energy_value"), "5");
    EXPECT_FALSE(Hidden(window, "mode_house_empty"));
    // Update is called directly, not through Frames, because Frames would also step the clock and
    // the exact time below would no longer hold.
    window.Update();
    EXPECT_EQ(Text(window, "progress_time"), "00:00:30");
    EXPECT_FLOAT_EQ(Part(window, "progress_bar")->GetSize().x, 80.0f);

    // The window shares this data object, so a change made here is what its next update sees.
    empty->m_Stored = 2;
    window.Update();
    EXPECT_TRUE(Hidden(window, "mode_house_empty"));
    empty->m_Stored = 0;
    // With the end moved on by 60, a countdown still running would show 00:01:30. The old text
    // staying in place proves that an emptied house does not start it again.
    empty->m_EndTime += 60;
    window.Update();
    EXPECT_EQ(Text(window, "progress_time"), "00:00:30") << "the countdown stopped for good";

    auto stored = std::make_shared<game::EventEnergyHouseData>();
    stored->m_Stored = 2;
    auto& full = *game::OpenCenteredWindow<game::CEventEnergyHouseInfoWindow>(*m_Window, stored);
    // The description depends on whether anything is stored at opening, so this one differs from
    // the first window's. The time label is empty in the layout and stays so, which shows that no
    // countdown was started.
    EXPECT_EQ(Text(full, "desc_building"), "$3847");
    full.Update();
    EXPECT_TRUE(Hidden(full, "mode_house_empty"));
    EXPECT_EQ(Text(full, "progress_time"), "");
}

// Adds access to the collections window and its rows on top of the same event setup. The rows are
// found by the entity's name and not by index, because their order is the reverse of the
// descriptions.
class Collections : public EntityInfo
{
protected:
    game::CStandardEventCollectionsWindow& OpenCollections()
    {
        // Opened through the service, as other screens would ask for it, so these tests also cover
        // the service's own wiring.
        game::Service<game::IEventSideWindows>()->OpenCollections(*m_Window);
        auto* window = dynamic_cast<game::CStandardEventCollectionsWindow*>(m_Window->GetModalChild().get());
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // The rows in the list's order: built from the last description to the first.
    std::vector<game::CStandardEventArtefactWidget*> Rows(const game::CStandardEventCollectionsWindow& window)
    {
        std::vector<game::CStandardEventArtefactWidget*> rows;
        if (window.GetScroll() != nullptr)
            for (const ob::gui::WidgetPtr& child : window.GetScroll()->GetChildren())
                if (auto* row = dynamic_cast<game::CStandardEventArtefactWidget*>(child.get()))
                    rows.push_back(row);
        return rows;
    }
    game::CStandardEventArtefactWidget* Row(const game::CStandardEventCollectionsWindow& window,
                                            const char* name)
    {
        for (game::CStandardEventArtefactWidget* row : Rows(window))
            if (Text(*row, "entity_name") == name)
                return row;
        // Null means no row shows that name, and the tests assert on it before using the row.
        return nullptr;
    }
    static bool SlotClosed(const ob::gui::CBaseWidget& row, int slot)
    {
        return Closed(Part(row, ("artefact_widget_" + std::to_string(slot)).c_str()));
    }
};

// The gate lists fire, acorn, sheaf; a row shows acorn, sheaf, fire, so the resource goes last
// here while the info window puts it first. Four rows appear although only one entity is on the
// map, as rows follow the event's descriptions.
TEST_F(Collections, RowsShowEachEntitysRequirementsArtefactsFirst)
{
    OpenEvent(R"("resources": {"eventfire": 2}, "artifacts": {"acorn": 1})");
    game::CStandardEventCollectionsWindow& window = OpenCollections();
    ASSERT_EQ(Rows(window).size(), 4u) << "a row per description";
    ASSERT_NE(Row(window, "Gate"), nullptr);
    game::CStandardEventArtefactWidget& gate = *Row(window, "Gate");
    EXPECT_EQ(Text(gate, "artefact_name_1"), "Acorn");
    EXPECT_EQ(Text(gate, "count_text_1"), "1/1");
    EXPECT_EQ(Text(gate, "count_text_2"), "0/3");
    EXPECT_EQ(Text(gate, "count_text_3"), "2/2") << "the fire after the artefacts";
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_FALSE(SlotClosed(gate, slot)) << slot;
    EXPECT_TRUE(Hidden(gate, "button_magnifer_1")) << "held in full";
    EXPECT_TRUE(Disabled(gate, "button_magnifer_1"));
    EXPECT_FALSE(Hidden(gate, "check_image_1"));
    EXPECT_TRUE(Hidden(gate, "check_image_2"));
    // A row hides the parts it does not need, where the info window removes them. That is why
    // these checks ask Hidden and not Closed.
    EXPECT_TRUE(Hidden(gate, "artefact_back_3")) << "a resource has no back";
    EXPECT_TRUE(Hidden(gate, "artefact_button_3"));
    EXPECT_TRUE(Disabled(gate, "button_green")) << "the sheaves are short";

    // The statue has a single requirement, so the two boxes left over are removed entirely.
    game::CStandardEventArtefactWidget* statue = Row(window, "Statue");
    ASSERT_NE(statue, nullptr);
    EXPECT_FALSE(SlotClosed(*statue, 1));
    EXPECT_TRUE(SlotClosed(*statue, 2));
    EXPECT_TRUE(SlotClosed(*statue, 3));
}

// The statue's 2 acorns are held, which is enough to enable the button, so its state says nothing
// about the map. Presence is looked at when the button is pressed, and the message box opens over
// the collections window, not in its place.
TEST_F(Collections, TheGreenButtonOfAnEntityNotOnTheMapExplainsAndKeepsTheWindow)
{
    OpenEvent(R"("artifacts": {"acorn": 2})");
    game::CStandardEventCollectionsWindow& window = OpenCollections();
    game::CStandardEventArtefactWidget* statue = Row(window, "Statue");
    ASSERT_NE(statue, nullptr);
    EXPECT_FALSE(statue->IsEntityPresent());
    EXPECT_FALSE(Disabled(*statue, "button_green"));
    testing_support::PressWidget(*Part(*statue, "button_green"));
    EXPECT_NE(dynamic_cast<game::CMessageBox*>(window.GetModalChild().get()), nullptr);
    EXPECT_FALSE(window.HasFlags(ob::gui::kWidgetPendingRemoval));
    // Gives a request that would be sent late the time to show up before it is counted as absent.
    Frames(60);
    EXPECT_EQ(Count("destroy-entity"), 0u);
}

TEST_F(Collections, TheMagnifierOfAResourceClosesAndPointsAtEveryPlace)
{
    OpenEvent("");
    game::CStandardEventCollectionsWindow& window = OpenCollections();
    game::CStandardEventArtefactWidget* gate = Row(window, "Gate");
    ASSERT_NE(gate, nullptr);
    int result = -1;
    window.closed.Connect([&result](int r) { result = r; });
    // Slot 3 of the gate is the fire, after the two artefacts, and with nothing held its magnifier
    // is active.
    testing_support::PressWidget(*Part(*gate, "button_magnifer_3"));
    Frames(100);
    EXPECT_EQ(result, 0) << "closed";
    // Names of no known form are ignored: the row's rule, raised directly, as no layout has them.
    game::CStandardEventCollectionsWindow& again = OpenCollections();
    game::CStandardEventArtefactWidget* row = Row(again, "Gate");
    ASSERT_NE(row, nullptr);
    // The three names cover a name without a slot number, a number beyond the row's three slots,
    // and an artefact button whose slot holds a resource.
    for (const char* name : {"x", "button_magnifer_9", "artefact_button_3"})
    {
        // A bare widget with just a name is enough, because the row decides by the sender's name
        // what was pressed.
        auto widget = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString(name), 0, 0);
        row->OnEvent("pressed", widget.get());
    }
    EXPECT_EQ(again.GetModalChild(), nullptr);
    EXPECT_FALSE(again.HasFlags(ob::gui::kWidgetPendingRemoval));
}

// The tree needs 5 fire and 2 acorns, and 9 and 4 are held. It is present through its map place,
// without a tap. The frames let the window close first, and the request is awaited after that.
TEST_F(Collections, ThePresentEntityWithEverythingHeldIsDestroyedOnceClosed)
{
    ScriptStatus("destroy-entity", 0);
    OpenEvent(R"("resources": {"eventfire": 9}, "artifacts": {"acorn": 4})");
    game::CStandardEventCollectionsWindow& window = OpenCollections();
    game::CStandardEventArtefactWidget* tree = Row(window, "Old tree");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->IsEntityPresent());
    EXPECT_FALSE(Disabled(*tree, "button_green"));
    testing_support::PressWidget(*Part(*tree, "button_green"));
    Frames(100);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("destroy-entity"), 1u);
}

TEST_F(Collections, TheStripBuildsArtefactsThenResourcesLastToFirst)
{
    OpenEvent("");
    game::CFund fund;
    // Each kind has one element with a count of 1 and one above it, so the test can tell the two
    // counting rules apart.
    fund.m_Resources = {game::CGameResource(ob::ShortString("gold"), 1),
                        game::CGameResource(ob::ShortString("wood"), 4)};
    fund.m_Artefacts = {game::CGameArtefact(ob::ShortString("idol"), 1),
                        game::CGameArtefact(ob::ShortString("mask"), 3)};
    const auto strip = ob::misc::MakeRef<game::CEventArtefactsWidget>(*m_Window, fund);
    const std::vector<const game::CFundElement*> tiles = strip->Tiles();
    ASSERT_EQ(tiles.size(), 4u);
    std::vector<std::string> names;
    for (const game::CFundElement* tile : tiles)
        names.emplace_back(tile->GetName().c_str());
    // The artefacts keep the fund's order and the resources are reversed: gold, wood becomes wood,
    // gold.
    EXPECT_EQ(names, (std::vector<std::string>{"idol", "mask", "wood", "gold"}));
    ASSERT_NE(strip->GetList(), nullptr);
    const auto& items = strip->GetList()->GetChildren();
    ASSERT_EQ(items.size(), 4u);
    std::vector<std::string> artefactCounts;
    std::vector<std::string> resourceCounts;
    for (const ob::gui::WidgetPtr& item : items)
    {
        // The circle shows that a count is in use, so the idol, with a count of 1, adds nothing to
        // the list and only the mask's 3 remains.
        if (!Hidden(*item, "count_circle"))
            artefactCounts.push_back(Text(*item, "art_counter"));
        if (!Hidden(*item, "res_counter"))
        {
            resourceCounts.push_back(Text(*item, "res_counter"));
            EXPECT_TRUE(Hidden(*item, "button")) << "a resource tile has no button";
        }
    }
    EXPECT_EQ(artefactCounts, std::vector<std::string>{"3"}) << "an artefact shows a count above 1 only";
    // Sorted because only the set of counts matters here; the order of the tiles was checked
    // above.
    std::sort(resourceCounts.begin(), resourceCounts.end());
    EXPECT_EQ(resourceCounts, (std::vector<std::string>{"1", "4"})) << "a resource shows its count even at 1";
}

// Both %s and %ls take the text, but only the first of them. Other specifiers, a second %s and a
// lone percent sign stay in the result as they are, so a format with "%d %n" is never read as
// asking for more arguments.
TEST(EventTextFormat, OnlyTheFirstTextPlaceholderIsFilled)
{
    const struct
    {
        const char16_t* format;
        const char16_t* expected;
    } cases[] = {
        {u"%s is not here", u"Gate is not here"},
        {u"Where is %ls?", u"Where is Gate?"},
        {u"%d %n %s %s", u"%d %n Gate %s"},
        {u"no placeholder", u"no placeholder"},
        {u"100%", u"100%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::FormatWithText(c.format, u"Gate"), c.expected) << os::Utf16ToUtf8(c.format);
    // The result is capped at 255 characters, so a 400 character text is cut and does not
    // overflow.
    EXPECT_EQ(game::FormatWithText(u"%s", ob::WString(400, u'x')).size(), 255u);
}

} // namespace

/*
 * Tests prepare saved state and scene objects, then call Start, which builds the map, the store
 * over it and the recording panel attached to that store. The scene is only a description until
 * then, so a derived fixture can still add objects in its own SetUp. The recording screen is
 * installed as a service for the fixture's lifetime and keeps what it is told in public fields.
 * Teardown runs backwards: panel, store, then the map below them.
 */
#pragma once
// The decorations' world: the map kinds' world with decor places on the map scene (two decors, three
// places, one of them behind a closed cluster), recording stand-ins for the decor screen and the
// panel, and the store built over the test's map state.

#include "Game/Decor/CDecorPlace.h"
#include "Game/Decor/CDecorStore.h"
#include "Game/Map/tests/MapKindsFixture.h"
#include "Game/Services/DecorScreen.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CWidget.h"

#include <string>
#include <vector>

namespace decor_test
{

using map_test::MapObject;

// Its fields are both the record and the controls: a test reads m_InputOff or m_Sent after a call,
// and may set m_ScreenSize beforehand.
class CRecordingDecorScreen final : public game::IDecorScreen
{
public:
    // Place buttons and flying icon copies become children of this widget, so tests find them
    // through m_Window.
    ob::gui::BaseWidgetPtr GetWindowWidget() override { return ob::gui::BaseWidgetPtr(m_Window.get()); }
    void SetInputOff(bool off) override { m_InputOff = off; }
    void SetDecorMode(bool on) override { m_DecorMode = on; }
    ob::misc::IntVector GetScreenSize() override { return m_ScreenSize; }
    // Stored as one string, for example "get_decor decor_fountain".
    void SendGetDecor(const std::string& id) override { m_Sent.push_back("get_decor " + id); }

    ob::gui::WidgetPtr m_Window{new ob::gui::CWidget(ob::ShortString("map_window"), 0, 0u)};
    bool m_InputOff = false;
    bool m_DecorMode = false;
    ob::misc::IntVector m_ScreenSize{1366, 768};
    std::vector<std::string> m_Sent;
};

// A panel that lists what the store asks of it; items have icons unless `m_NoIcons`.
class CRecordingPanel final : public game::IDecorPanel
{
public:
    // Attaches itself to the store and detaches in the destructor, so the store must outlive the
    // panel.
    explicit CRecordingPanel(game::CDecorStore& store) : m_Store(store) { m_Store.SetPanel(this); }
    ~CRecordingPanel() override { m_Store.SetPanel(nullptr); }

    // Makes a new 100 x 80 icon on each call and logs the request. With m_NoIcons it returns an
    // empty pointer and logs nothing, so the missing "icon ..." entry is expected then.
    ob::gui::WidgetPtr FindItemIcon(const ob::ShortString& id) override
    {
        if (m_NoIcons)
            return {};
        ob::gui::WidgetPtr icon(new ob::gui::CImageWidget(ob::ShortString("icon")));
        icon->SetSize(100, 80);
        icon->SetPosition(10, 600);
        m_Calls.push_back(std::string("icon ") + id.c_str());
        return icon;
    }
    // The id is recorded before it is passed on, so m_Selected is already up to date while the
    // store reacts.
    void Select(const ob::ShortString& id) override
    {
        m_Selected = id.c_str();
        m_Store.Select(id);
    }
    void Refresh() override { ++m_Refreshes; }
    void Open() override { m_Calls.push_back("open"); }
    void Relayout() override {}
    ob::gui::WidgetPtr GetDropSlot() override { return {}; }

    game::CDecorStore& m_Store;
    bool m_NoIcons = false;
    std::string m_Selected;
    int m_Refreshes = 0;
    std::vector<std::string> m_Calls;
};

// The data holds uneven cases on purpose of coverage: "nowhere" names an object SetUp never adds,
// one decor is a statue element with a spot among its places, the statue lacks a descr, and "hill"
// has two conditions, of which cluster_hill is in the scene.
inline const char kDecorsXml[] = R"(<decorstore>
  <decors>
    <decor id="decor_fountain" title="601" descr="602" image="fountain_icon" big_image="fountain_big"
           quest_icon="fountain_quest" preview="fountain_preview">
      <place id="square" object="fountain_square"/>
      <place id="garden" object="fountain_garden"/>
      <place id="hill" object="fountain_hill"/>
      <place id="nowhere" object="no_such_object"/>
    </decor>
    <statue id="decor_statue" title="603" image="statue_icon">
      <place id="square" object="statue_square"/>
      <spot id="garden" object="statue_garden"/>
    </statue>
  </decors>
  <places>
    <p id="hill" condition="cluster_01"/>
    <p id="hill" condition="cluster_hill"/>
  </places>
</decorstore>)";

class DecorTest : public map_test::MapKindsTest
{
protected:
    // The type has to be known before Start builds a map containing "Decoration" groups.
    DecorTest() { game::RegisterDecorPlaceType(); }
    ~DecorTest() override
    {
        // The panel's destructor calls into the store, so it goes first; the store goes before the
        // base fixture's map. The pending-drop flag is global and would otherwise carry over to
        // the next test.
        m_Panel.reset();
        m_Store.reset();
        game::g_decorDropPending = false;
    }

    void SetUp() override
    {
        MapKindsTest::SetUp();
        // The places' clips share this length of 400, which is why tests use Run(500) to get past
        // the end of one.
        m_Clips.AddClip("decor_clip", 400);
        MapScene()
            .Add(Place("fountain_square", 500, 500))
            .Add(Place("fountain_garden", 1500, 500))
            .Add(Place("fountain_hill", 2500, 500))
            .Add(Place("statue_square", 500, 500, false))
            .Add(Place("statue_garden", 1500, 500))
            .Add(map_test::MapCluster("cluster_hill", 2000, 0, 1000, 1000));
        Config(R"(<Map><S><Buildings/></S></Map>)");
    }

    // The area's corner is at x, y and it is 20 x 20, so a place at 500, 500 has its centre at
    // 510, 510. Passing false for backs leaves out back_1 and back_2, as for statue_square.
    static MapObject Place(const std::string& id, float x, float y, bool backs = true)
    {
        MapObject place = MapObject::Group(id, "Decoration");
        for (const char* clip : {"start", "idle", "end", "effect", "preview_enable", "preview_disable",
                                 "preview_used", "bubble_start", "bubble_loop", "bubble_end"})
            place.Child(HiddenClip(clip, "decor_clip"));
        if (backs)
            place.Child(HiddenClip("back_1", "decor_clip")).Child(HiddenClip("back_2", "decor_clip"));
        place.Child(MapObject::Area("area", x, y, 20, 20));
        return place;
    }

    // May be called again to rebuild map and store over the same m_State, as a reload would. Saved
    // values the store should find when it is built, such as those from Own, must be set before
    // the call.
    game::CDecorStore& Start(const std::string& xml = kDecorsXml)
    {
        // The store lives inside its map's lifetime.
        m_Panel.reset();
        m_Store.reset();
        BuildMap();
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        const std::string text = "<?xml version=\"1.0\"?>" + xml;
        EXPECT_TRUE(document->ReadXml(text.data(), text.size()));
        m_Store = std::make_unique<game::CDecorStore>(m_Map->GetMapScene(), m_State, document.get());
        m_Panel = std::make_unique<CRecordingPanel>(*m_Store);
        return *m_Store;
    }

    game::CDecorPlace* PlaceObject(const char* name) const
    {
        // Needs Start to have run. Gives null for an unknown name and for an object of another
        // type.
        return dynamic_cast<game::CDecorPlace*>(m_Map->GetMapScene()->FindObject(ob::ShortString(name)));
    }
    // Dereferences the lookup directly, so the id must be one from the store's XML.
    game::CDecorItem& Decor(const char* id) const { return *m_Store->FindDecor(id); }
    game::CDecorState& Saved(const char* id) { return m_State.m_Decors.GetDecorState(ob::ShortString(id)); }
    // Writes straight into the saved state, bypassing the store. Without a place the decor is
    // acquired but its place is the empty string.
    void Own(const char* id, const char* place = "")
    {
        Saved(id).m_Acquired.Set(true);
        Saved(id).m_Place.Set(ob::ShortString(place));
    }
    // The tag and level are added here, so callers pass just the text, such as "show 1".
    size_t Logged(const std::string& line) { return m_Log.Count("[CDecorPlace][1]: " + line); }

    std::shared_ptr<CRecordingDecorScreen> m_DecorScreen = std::make_shared<CRecordingDecorScreen>();
    // Its initialiser reads m_DecorScreen, so it must stay declared after it.
    game::CScopedService<game::IDecorScreen> m_DecorScreenService{m_DecorScreen};
    std::unique_ptr<game::CDecorStore> m_Store;
    std::unique_ptr<CRecordingPanel> m_Panel;
};

} // namespace decor_test

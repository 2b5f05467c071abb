#pragma once
// The collection windows' world: the economy windows' fixture (frames by hand, a funds holder over a
// saved state, the economy's recorders, the bank and store stand-ins) over this folder's
// descriptions, the collections' screen and statistics stand-ins, and every template the windows
// name packed from XML.

#include "Game/Economy/Windows/tests/EconomyWindowsFixture.h"

#include "Game/Windows/Collections/CArtefactsScrollWidget.h"
#include "Game/Windows/Collections/CCollectionWidget.h"
#include "engine/res/CStringsFactory.h"
#include "testing/CollectionsRecorders.h"
#include "testing/StringsTableFixture.h"

namespace collections_test
{

using econwin_test::Box;
using econwin_test::Button;
using econwin_test::Label;

// Writes a collection panel with four member slots, numbered from 1, under the given id; three
// templates share it. Part names inside a slot end in the slot's number, but "price_label" occurs
// in every buy button, so a test has to look for a price inside its own button.
inline std::string Panel(const std::string& id, bool assembleClip = true)
{
    // The root's attributes hold no '>', so the first one found further down ends the root's
    // opening tag, and the red button goes in right behind it. An id with a '>' in it would break
    // that.
    std::string xml = "<box_widget id=\"" + id + "\" width=\"300\" height=\"100\">" +
                      Label("collection_name") + Box("panel1") + Box("panel2");
    for (int i = 1; i <= 4; ++i)
    {
        const std::string n = std::to_string(i);
        xml += "<box_widget id=\"artefact_" + n + "\"><image_widget id=\"artefact_icon_" + n + "\"/>" +
               Label("artefact_name_" + n) + Box("count_circle_" + n) + Label("count_text_" + n) +
               Box("check_image_" + n) + "<box_widget id=\"button_artefact_buy_" + n + "\">" +
               Label("price_label") + "</box_widget>" + Button("button_magnifer_" + n) +
               Box("icon_magnifer_" + n) + "</box_widget>";
    }
    // The red button's label comes first in the tree.
    xml = xml.substr(0, xml.find('>') + 1) + "<button_widget id=\"buy_button_red\" button_template=\"b\">" +
          Label("price_label") + "</button_widget>" + xml.substr(xml.find('>') + 1);
    xml += Button("buy_button_green") + "<image_widget id=\"super_icon\"/>" + Box("super_count") +
           Label("super_count_text") + Label("subtitle") + Box("glow_clip");
    if (assembleClip)
        xml += Box("assemble_clip");
    return xml + "</box_widget>";
}

class CollectionsTest : public econwin_test::EconomyWindowsTest
{
protected:
    void SetUp() override
    {
        // The services, the widget type and the templates are laid over the base world, so it has
        // to stand first. The scroll widget's type is registered ahead of the templates, which
        // name it by its XML tag.
        EconomyWindowsTest::SetUp();
        ob::gui::WidgetTypeRegistry::Instance().Register(
            ob::ShortString("artefacts_scroll_widget"),
            ob::gui::WidgetCreator([] { return new game::CArtefactsScrollWidget(); }));
        m_ScreenScope = std::make_unique<game::CScopedService<game::ICollectionsScreen>>(m_Screen);
        m_StatsScope = std::make_unique<game::CScopedService<game::ICollectionsStatistics>>(m_Stats);
        // The numbers are the string ids the windows ask for. A first lamp assembled, for example,
        // is told with 2757, whose second %s is filled from 1063: "upgraded to bronze".
        testing_support::AddStringsTable(m_Strings, {{2757, u"%s upgraded to %s"},
                                                     {3570, u"%s assembled"},
                                                     {1063, u"bronze"},
                                                     {1064, u"silver"},
                                                     {1065, u"gold"},
                                                     {2144, u"Tokens are..."}});
        // A derived fixture that answers false here gets no hand-written templates and registers
        // its own packages instead.
        if (PacksTemplates())
            AddCollectionTemplates();
    }
    // Undoes SetUp backwards. Left to the destructor, the two scopes would outlast the base's
    // TearDown.
    void TearDown() override
    {
        m_StatsScope.reset();
        m_ScreenScope.reset();
        EconomyWindowsTest::TearDown();
    }

    // A holder with the gems, and hint kinds 0, 1, 2 for the lamp, totem and glass.
    game::CFundsHolder& Player(int gems, int realGems = 0)
    {
        // Gems are the earned part and realGems the bought part; spending takes the earned ones
        // first. Calling Player again in the same test starts over with a fresh holder, so earlier
        // artefacts are gone.
        game::CFundsHolder& holder = Holder(gems, realGems);
        int kind = 0;
        // The kind goes up only for heads that are hog hints, so another sort of head in the list
        // would not use up a number.
        for (game::CArtefactsCollection& collection : holder.GetCollections().GetHints())
            if (auto* hint = dynamic_cast<game::CHogHint*>(&collection.GetHeadItem()))
                hint->SetHintKind(kind++);
        return holder;
    }
    static void Give(const char* artefact, int count = 1)
    {
        game::CFundsHolder::Instance()->AddArtefact(game::CGameArtefact(artefact, count));
    }
    // Tells 0 from -1: 0 is an artefact the holder knows but has none of, -1 one it has no entry
    // for. A check against 0 therefore also proves that the name is known.
    static int Count(const char* artefact)
    {
        const game::CGameArtefact* own =
            game::CFundsHolder::Instance()->FindArtefact(ob::ShortString(artefact));
        return own != nullptr ? own->GetCount() : -1;
    }
    // Takes the collection's own name, such as "relics", not its head's, "relic_set". The name has
    // to be in one of the two lists, as the result is dereferenced.
    static game::CArtefactsCollection& Collection(const char* name)
    {
        game::CArtefactCollections& all = game::CFundsHolder::Instance()->GetCollections();
        // Regular collections are searched first, so a name in both lists would give the regular
        // one.
        game::CArtefactsCollection* found = game::FindCollection(all.GetRegular(), ob::ShortString(name));
        if (found == nullptr)
            found = game::FindCollection(all.GetHints(), ob::ShortString(name));
        return *found;
    }
    // Closing marks a widget for removal, and this reads the mark. A part that is not found counts
    // as not closed.
    static bool Closed(const ob::gui::CBaseWidget& root, const char* name)
    {
        const ob::gui::CBaseWidget* widget = Part(root, name);
        return widget != nullptr && widget->HasFlags(ob::gui::kWidgetPendingRemoval);
    }

    std::vector<std::string> m_Journal;
    std::shared_ptr<testing_support::CollectionsScreenStandIn> m_Screen =
        std::make_shared<testing_support::CollectionsScreenStandIn>(m_Journal);
    std::shared_ptr<testing_support::CollectionsStatisticsRecorder> m_Stats =
        std::make_shared<testing_support::CollectionsStatisticsRecorder>(m_Journal);
    std::unique_ptr<game::CScopedService<game::ICollectionsScreen>> m_ScreenScope;
    std::unique_ptr<game::CScopedService<game::ICollectionsStatistics>> m_StatsScope;
    ob::res::CStringsFactory m_Strings{false};

private:
    // The layouts' buttons get places and sizes, so that the presses land on them.
    void AddPlaced(const std::string& id, const std::string& gui, const std::string& styles)
    {
        AddGuiAsset(id, testing_support::PlaceButtons(gui), styles);
    }
    static std::string CloseButton() { return Button("close_button"); }
    void AddCollectionTemplates()
    {
        // The buttons written out below name template "b", which takes its label from "l"; the
        // same pair goes with each template.
        const std::string styles = "<GUITemplates><button_template id=\"b\" label_template=\"l\"/>"
                                   "<label_template id=\"l\"/></GUITemplates>";
        AddPlaced("info_window",
                  "<GUI><window id=\"info_window\">" + Label("title_label") + "<image_widget id=\"icon\"/>" +
                      Label("desc") + Button("ok_button") + "</window></GUI>",
                  styles);
        // Holds the parts of every sort of row; the strip closes or shows them to suit. The three
        // buttons must not overlap, or a press would land on the wrong one: in the 60 by 80 box
        // "goto_button" spans x 0 to 28 and "skip_button" 30 to 58, both at y 50 to 70, with
        // "artefact_button" above them at y 20 to 40.
        AddPlaced(
            "requirement_widget",
            "<GUI><box_widget id=\"requirement_widget\" width=\"60\" height=\"80\">"
            "<box_widget id=\"icon_back\" hidden=\"true\"/>"
            "<box_widget id=\"icon_frame\"><image_widget id=\"frame_item\"/></box_widget>"
            "<image_widget id=\"icon\"/>" +
                Label("name") + Label("amount") +
                "<button_widget id=\"goto_button\" button_template=\"b\" x=\"0\" y=\"50\" width=\"28\" "
                "height=\"20\"/>" +
                Box("check") +
                "<button_widget id=\"skip_button\" button_template=\"b\" x=\"30\" y=\"50\" width=\"28\" "
                "height=\"20\">" +
                Label("skip_price") + "</button_widget>" + Label("artefact_id") +
                "<button_widget id=\"artefact_button\" button_template=\"b\" x=\"0\" y=\"20\" width=\"28\" "
                "height=\"20\" hidden=\"true\" disabled=\"true\"/>"
                "<box_widget id=\"clip_glow_button_for_upgrade\" hidden=\"true\"/></box_widget></GUI>",
            styles);
        // The "ok_button" starts hidden, so a test that finds it shown knows that the window
        // itself turned it on.
        AddPlaced("artefact_info_window",
                  "<GUI><window id=\"artefact_info_window\">" + Label("title_label") + Label("desc") +
                      "<image_widget id=\"icon\"/>" + Label("price") + Label("count_text") +
                      Button("find_button") + Button("buy_button") +
                      "<button_widget id=\"ok_button\" button_template=\"b\" hidden=\"true\"/>" +
                      CloseButton() + "</window></GUI>",
                  styles);
        AddPlaced("artefact_collection_widget", "<GUI>" + Panel("artefact_collection_widget") + "</GUI>",
                  styles);
        AddPlaced("hint_collection_widget",
                  "<GUI>" + Panel("hint_collection_widget").insert(0, "") + "</GUI>", styles);
        // Packed without the clip, to cover the way an assembly ends when there is nothing to
        // play.
        AddPlaced("hint_buying_widget", "<GUI>" + Panel("hint_buying_widget", false) + "</GUI>", styles);
        AddPlaced(
            "artefact_collections_window",
            "<GUI><window id=\"artefact_collections_window\"><box_widget id=\"main_container\">"
            "<artefacts_scroll_widget id=\"scroll_widget\" width=\"300\" height=\"250\"/></box_widget>" +
                Label("score_number") + CloseButton() + Button("add_gems") + "</window></GUI>",
            styles);
        std::string hints = "<GUI><window id=\"hint_collections_window\"><box_widget id=\"main_container\">";
        // Names count from 1 while the window's tab index counts from 0: "tab_button_3" selects
        // tab 2.
        for (int k = 1; k <= 3; ++k)
        {
            const std::string n = std::to_string(k);
            hints += "<artefacts_scroll_widget id=\"page_" + n + "\" width=\"300\" height=\"250\"/>" +
                     Box("tab_select_" + n) + Button("tab_button_" + n) + Box("exclamation_" + n);
        }
        AddPlaced("hint_collections_window",
                  hints + "</box_widget>" + Label("gems_count") + Label("tokens_count") + CloseButton() +
                      Button("add_gems") + Button("what_are_tokens") + "</window></GUI>",
                  styles);
        // The window's buttons below the hint's panel, which the window puts at its top left.
        AddPlaced("hint_buying_hog_window",
                  "<GUI><window id=\"hint_buying_hog_window\" width=\"400\" height=\"300\">" +
                      Label("title") + Label("gems_count") +
                      "<button_widget id=\"close_button\" button_template=\"b\" x=\"300\" y=\"250\" "
                      "width=\"40\" height=\"20\"/>" +
                      Button("add_gems") + "</window></GUI>",
                  styles);
    }
};

} // namespace collections_test

// The sample content's layouts of the event's complete window and its checkpoint windows.

#include "Game/Events/Windows/CEventCompleteWindow.h"
#include "Game/Events/Windows/CEventNoticeWindows.h"

#include "Game/Events/EventData.h"
#include "Game/Purchase/CBank.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CStringsFactory.h"
#include "os/text.h"
#include "testing/ScreenBoxes.h"
#include "testing/StringsTableFixture.h"

#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Windows/Common/GameCreators.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "Game/Windows/Widgets/WidgetRegistrations.h"
#include "engine/gui/CWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

// Builds windows from the built sample content and checks two things: that the widgets looked up
// by name exist, and that the parts a player reads or presses are drawn inside their window and
// clear of each other. The fixture adds two widget types to the base fixture's setup, and a test
// then calls RegisterSamplePackages before it loads a template. Some tests build the real window
// classes; others fill a bare CWindow through LoadWindowTemplate, which checks a layout without a
// running event behind it. The geometry tests set the texts first and call DrawnBox afterwards, so
// that the filled window is what gets measured.
class EventStageSampleContent : public window_test::WindowFixture
{
protected:
    // ProvideGenericWidgetCreators runs before the registrations because the scrolled_list creator
    // is then fetched from CGameCreators. The registry is a shared instance, so both types stay
    // registered until TearDown removes them.
    void SetUp() override
    {
        WindowFixture::SetUp();
        game::ProvideGenericWidgetCreators();
        ob::gui::WidgetTypeRegistry::Instance().Register(
            ob::ShortString("scrolled_list"),
            ob::gui::WidgetCreator(game::CGameCreators::Instance().Widget("scrolled_list")));
        // A plain "widget" element in a layout becomes a bare CWidget with an empty name. The
        // registry hands out a new one per call.
        ob::gui::WidgetTypeRegistry::Instance().Register(
            ob::ShortString("widget"),
            ob::gui::WidgetCreator([] { return new ob::gui::CWidget(ob::ShortString(), 0, 0); }));
    }
    void TearDown() override
    {
        // Takes out exactly the types SetUp put in, before the base fixture goes down. A type
        // added to SetUp needs its name here too, or it stays in the shared registry for the tests
        // that follow.
        for (const char* type : {"widget", "scrolled_list"})
            ob::gui::WidgetTypeRegistry::Instance().Unregister(ob::ShortString(type));
        WindowFixture::TearDown();
    }
};

TEST_F(EventStageSampleContent, TheLayoutsHaveTheirWidgets)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    // A fatal assertion inside a helper returns from that helper alone, so the test has to ask for
    // the failure itself and stop. Without this it would go on to load templates from packages
    // that were not registered.
    if (HasFatalFailure())
        return;
    game::CFund fund;
    // One kind of artefact, two pieces of it. The list is expected to hold a single tile, as the
    // amount is written on the tile and does not multiply it.
    fund.m_Artefacts.emplace_back("hammer", 2);
    auto complete = ob::misc::MakeRef<game::CEventCompleteWindow>("harvest", u"Harvest", fund, 1);
    for (const char* name : {"main_container", "level_label", "list_button_left", "list_button_right"})
        EXPECT_NE(game::FindChildWidget(*complete, name), nullptr) << name;
    // Fatal, unlike the name checks above, because the following lines dereference the list and
    // take its front child.
    ASSERT_NE(complete->GetRewardsList(), nullptr);
    ASSERT_EQ(complete->GetRewardsList()->GetChildren().size(), 1u);
    const ob::gui::CBaseWidget& tile = *complete->GetRewardsList()->GetChildren().front();
    for (const char* name : {"icon", "count_circle", "count", "back", "artefact_id", "artefact_button"})
        EXPECT_NE(game::FindChildWidget(tile, name), nullptr) << name;

    // Stands in for a game window where the layout alone matters. The constructor uses EXPECT_TRUE
    // because the fatal ASSERT macros contain a return statement that a constructor cannot
    // compile; a template that fails to load is reported here and the lookups then fail by name.
    struct Layout : game::CWindow
    {
        Layout(const char* asset, const char* id) { EXPECT_TRUE(LoadWindowTemplate(asset, id)) << id; }
    };
    // The stage-complete window's places are the same as these.
    const auto next = ob::misc::MakeRef<Layout>("event_next_reward_window", "event_next_reward_window");
    for (int i = 1; i <= 4; ++i)
    {
        // The four places use the same inner names, so the parts are searched inside their own
        // slot. A search from the window could find reward1's icon while checking reward3.
        const ob::gui::CBaseWidget* slot =
            game::FindChildWidget(*next, ("reward" + std::to_string(i)).c_str());
        ASSERT_NE(slot, nullptr) << i;
        for (const char* part : {"icon_reward", "amount_reward", "icon_back", "reward_artefact_button"})
            EXPECT_NE(game::FindChildWidget(*slot, part), nullptr) << i << ": " << part;
    }
    // Asset and window id are separate columns because one asset can hold several windows:
    // event_next_reward_window supplies both the window with rewards and the one without. The
    // widgets column lists the names that window must contain.
    const struct
    {
        const char* asset;
        const char* id;
        std::vector<const char*> widgets;
    } layouts[] = {
        {"event_next_reward_window",
         "event_next_reward_window",
         {"title", "score_fest", "reward1", "reward4", "goto_button"}},
        {"event_next_reward_window", "event_no_reward_window", {"title"}},
        {"event_stage_completion_window",
         "event_stage_completion_window",
         {"title", "score_fest", "reward1", "reward4"}},
    };
    for (const auto& layout : layouts)
    {
        auto window = ob::misc::MakeRef<Layout>(layout.asset, layout.id);
        for (const char* name : layout.widgets)
            EXPECT_NE(game::FindChildWidget(*window, name), nullptr) << layout.id << ": " << name;
    }
}

// The reminder of the sample's event, whose rewards grant no decoration: the places line reads the
// prize's text with the first prize's last place, in the window.
TEST_F(EventStageSampleContent, TheBannerNamesTheFirstPrizesPlaces)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    ob::res::CStringsFactory strings{false};
    // The table must be in place before the banner is built, since the expected label text below
    // comes from this entry with its %i filled in.
    testing_support::AddStringsTable(strings, {{6382, u"TOP %i WIN A PRIZE"}});
    // Reads the event's own properties file from the content directory, so the expected number
    // comes from the same data the banner is given and the test survives a change of the prize's
    // places.
    auto file = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(file->LoadXmlFile(ob::fs::CPath::FromUtf8(
        std::string(OB_BUILT_CONTENT_DIR) + "/properties/events/harvest_moon_standard_event.xml")));
    const ob::core::CSettingsGroup* group = file->FindGroup(ob::ShortString("standard_event"));
    ASSERT_NE(group, nullptr);
    const game::EventData description = game::ReadEventDescription(*group);
    ASSERT_FALSE(description.m_Rewards.empty());
    // The first reward's m_End is the last place it covers. With m_End at 3 the label has to read
    // "TOP 3 WIN A PRIZE".
    const int32_t places = description.m_Rewards.front().m_End;
    ASSERT_GT(places, 1) << "a prize for more than the winner";
    const auto banner = ob::misc::MakeRef<game::CEventRemindWindow>(description, 0);
    auto* label = dynamic_cast<ob::gui::CLabelWidget*>(game::FindChildWidget(*banner, "places_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(os::Utf16ToUtf8(label->GetText()), "TOP " + std::to_string(places) + " WIN A PRIZE");
    // Both boxes are measured after the banner has filled its label, so a text too long for the
    // window shows up as a box that sticks out.
    const testing_support::ScreenBox window = testing_support::DrawnBox(*banner);
    EXPECT_TRUE(window.Holds(testing_support::DrawnBox(*label))) << testing_support::DrawnBox(*label);
}

// The event's collections window, centred on the screen as it opens, keeps its main container (which
// it centres across itself) on its own plate and in the screen's middle; and a row filled as the scarecrow's
// first level fills it keeps every text clear of the buttons and inside its slot.
TEST_F(EventStageSampleContent, TheCollectionsRowsStandInTheWindowAndTheirTextsClearOfTheirButtons)
{
    // Buttons take their pictures' size from the graphics factory; the screen is the design's.
    const ob::res::CGraphicsFactory images;
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    struct Layout : game::CWindow
    {
        Layout()
        {
            EXPECT_TRUE(
                LoadWindowTemplate("event_artefact_collections_window", "event_artefact_collections_window"));
        }
    };
    // At 4:3 and on the widest screen the game lays out for, where the window is narrower than the
    // screen.
    for (const ob::misc::IntVector screen : {window_test::DesignScreen::kSize, ob::misc::IntVector{2730, 1536}})
    {
        // The environment is set before the window is built, so the layout is made for this screen
        // from the start. The lambda keeps its own copy of the size, as the environment outlives
        // the loop's variable.
        game::SetWindowEnvironment({{}, [screen] { return screen; }, {}});
        const auto window = ob::misc::MakeRef<Layout>();
        // Centres the window by hand, halving the room left on both axes. CenterMainContainer is
        // called after this, once the window stands where the game would have it.
        window->SetPosition((static_cast<float>(screen.x) - window->GetSize().x) * 0.5f,
                            (static_cast<float>(screen.y) - window->GetSize().y) * 0.5f);
        window->CenterMainContainer();
        const ob::gui::CBaseWidget* container = game::FindChildWidget(*window, "main_container");
        ASSERT_NE(container, nullptr);
        const testing_support::ScreenBox plate = testing_support::DrawnBox(*window);
        const testing_support::ScreenBox inside = testing_support::DrawnBox(*container);
        EXPECT_TRUE(plate.Holds(inside)) << screen.x << ": " << plate << " " << inside;
        // The boxes are the window's own.
        const ob::misc::FloatVector at = window->GetPosition();
        // The screen expressed in the window's coordinates, found by subtracting the window's
        // position. For a window 2048 wide on the 2730 screen, at.x is 341 and the screen runs
        // from -341 to 2389.
        const testing_support::ScreenBox whole{"screen", -at.x, -at.y, screen.x - at.x, screen.y - at.y};
        EXPECT_TRUE(whole.Holds(inside)) << inside;
        // Converts the container's middle back to screen coordinates. In the same example a middle
        // of 1024 plus 341 gives 1365, which is half of 2730.
        EXPECT_FLOAT_EQ(at.x + (inside.left + inside.right) / 2, screen.x / 2.0f) << screen.x << ": " << inside;
    }
    // The loop leaves the environment at its last size, 2730 x 1536, so the design screen is set
    // up again before the row is measured.
    const window_test::DesignScreen design;

    // The row is tested on its own, without the window's list around it: an empty widget receives
    // the template's children through ApplyTemplate.
    auto row = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString(), 0, 0u);
    ASSERT_TRUE(ob::res::CGuiFactory::Instance()->ApplyTemplate(
        ob::ShortString("standard_event_artefact_collection_widget"), row.get()));
    // The assertion returns from the lambda and not from the test. A missing label is therefore
    // reported by name and the remaining texts are still filled in.
    const auto text = [&](const std::string& name, const char16_t* value)
    {
        auto* label = dynamic_cast<ob::gui::CLabelWidget*>(game::FindChildWidget(*row, name.c_str()));
        ASSERT_NE(label, nullptr) << name;
        label->SetText(value);
    };
    text("entity_name", u"SCARECROW");
    text("reward_score", u"40");
    // Names of the parts that must stay clear of each other. These four occur once per row; the
    // loop adds four more for each of three slots, which makes 16 parts.
    std::vector<std::string> clear = {"entity_name", "reward_score", "entity_button", "button_green"};
    for (int slot = 1; slot <= 3; ++slot)
    {
        const std::string i = std::to_string(slot);
        text("artefact_name_" + i, u"FESTIVAL FIRE");
        text("count_text_" + i, u"100/30");
        for (const char* part : {"artefact_name_", "count_text_", "artefact_button_", "button_magnifer_"})
            clear.push_back(part + i);
    }
    // Comes after the last text and before the first measurement, so that the boxes belong to the
    // row as it stands with its texts in.
    game::LayOut(*row);
    const testing_support::ScreenBox rowBox = testing_support::DrawnBox(*row);
    std::vector<testing_support::ScreenBox> boxes;
    for (const std::string& name : clear)
    {
        const ob::gui::CBaseWidget* part = game::FindChildWidget(*row, name.c_str());
        ASSERT_NE(part, nullptr) << name;
        boxes.push_back(testing_support::DrawnBox(*part));
        EXPECT_FALSE(boxes.back().Empty()) << boxes.back();
        EXPECT_TRUE(rowBox.Holds(boxes.back())) << rowBox << " " << boxes.back();
        // Names ending in a slot number get a further check against that slot. "count_text_2" has
        // its digit at index 11 of 12 characters and is compared with artefact_widget_2, while
        // "entity_name" has no digit and is held to the row alone.
        const size_t digit = name.find_last_of("123");
        if (name.find('_') != std::string::npos && digit == name.size() - 1)
        {
            const testing_support::ScreenBox slot = testing_support::DrawnBox(
                *game::FindChildWidget(*row, ("artefact_widget_" + name.substr(digit)).c_str()));
            EXPECT_TRUE(slot.Holds(boxes.back())) << slot << " " << boxes.back();
        }
    }
    // Starting b after a compares each pair once and never a box with itself: 16 boxes give 120
    // comparisons.
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(boxes[a].Overlaps(boxes[b])) << boxes[a] << " over " << boxes[b];
}

// The parts of a sample layout that a player reads or presses, with the texts the game gives them:
// each drawn inside the window, none over another.
void ExpectPartsApart(const ob::gui::CBaseWidget& window,
                      const std::vector<std::pair<const char*, const char16_t*>>& texts,
                      const std::vector<const char*>& parts)
{
    // Texts go in before anything is measured. The assertions here leave this function only, so a
    // caller continues with its own checks after a missing part.
    for (const auto& [name, text] : texts)
    {
        auto* label = dynamic_cast<ob::gui::CLabelWidget*>(game::FindChildWidget(window, name));
        ASSERT_NE(label, nullptr) << name;
        label->SetText(text);
    }
    const testing_support::ScreenBox plate = testing_support::DrawnBox(window);
    std::vector<testing_support::ScreenBox> boxes;
    for (const char* name : parts)
    {
        const ob::gui::CBaseWidget* part = game::FindChildWidget(window, name);
        ASSERT_NE(part, nullptr) << name;
        boxes.push_back(testing_support::DrawnBox(*part));
        // A part without a drawn area would say nothing about the layout in the containment and
        // overlap checks, so it counts as a failure in itself.
        EXPECT_FALSE(boxes.back().Empty()) << boxes.back();
        EXPECT_TRUE(plate.Holds(boxes.back())) << plate << " " << boxes.back();
    }
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(boxes[a].Overlaps(boxes[b])) << boxes[a] << " over " << boxes[b];
}

// The buttons that may carry the "select" mark; the description test accepts the mark on any one
// of them.
const char* const kTabs[] = {"tab_button_0", "tab_button_1", "tab_button_2"};

// The description window's first page as the sample's event (no decoration) fills it, and the
// energy bank with its two packs priced: no text over a picture, a button or another text.
TEST_F(EventStageSampleContent, TheDescriptionAndTheBankKeepTheirTextsApart)
{
    const ob::res::CGraphicsFactory images;
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    struct Layout : game::CWindow
    {
        // These windows have the same name for the asset and for the window in it, so one id
        // serves for both.
        explicit Layout(const char* id) { EXPECT_TRUE(LoadWindowTemplate(id, id)) << id; }
    };
    const auto description = ob::misc::MakeRef<Layout>("event_description_window");
    // Without a decoration the game closes its icon and the parts in it; the first tab is marked.
    ASSERT_NE(game::FindChildWidget(*game::FindChildWidget(*description, "decor_icon"), "artefact_button"),
              nullptr);
    // Shown by hand, as no game window runs here to pick a tab. The mark has to be visible for its
    // box to be measured further down.
    game::FindChildWidget(*description, "select")->ClearFlags(ob::gui::kWidgetHidden);
    // "select" is left out of the parts because it lies on a tab button and would count as an
    // overlap. It has its own check below.
    ExpectPartsApart(*description,
                     {{"event_name", u"HARVEST MOON"},
                      {"places_label", u"TOP 3"},
                      {"desc_decor", u"TOP 3 WIN A PRIZE"},
                      {"place_gamer_event2", u"1"},
                      {"name_gamer_event2", u"ADA"},
                      {"score_gamer_event2", u"1200"}},
                     {"tab_button_0", "tab_button_1", "tab_button_2", "event_name", "event_banner",
                      "places_label", "desc_decor", "place_gamer_event2", "name_gamer_event2",
                      "score_gamer_event2", "go_to_event_button", "close_button"});
    // The tab's mark is a badge in its button's corner.
    const testing_support::ScreenBox mark =
        testing_support::DrawnBox(*game::FindChildWidget(*description, "select"));
    EXPECT_FALSE(mark.Empty());
    EXPECT_TRUE(std::any_of(
        std::begin(kTabs), std::end(kTabs),
        [&](const char* tab)
        { return testing_support::DrawnBox(*game::FindChildWidget(*description, tab)).Holds(mark); }))
        << mark;
    const auto bank = ob::misc::MakeRef<Layout>("store_energy_window");
    ExpectPartsApart(*bank,
                     {{"energy_value", u"10"},
                      {"value_energy_1", u"10"},
                      {"bonus_energy_1", u"+0"},
                      {"value_energy_2", u"50"},
                      {"bonus_energy_2", u"+10"}},
                     {"energy_value", "close_button", "value_energy_1", "bonus_energy_1",
                      "buy_button_energy_1", "value_energy_2", "bonus_energy_2", "buy_button_energy_2"});
}

// Every pack of the sample's energy bank has its row in the bank's window: the window lists only the
// options whose key ("energy_" and the option's id) names one of its buy buttons.
TEST_F(EventStageSampleContent, EachEnergyPackHasItsRowInTheBank)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    auto file = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(file->LoadXmlFile(
        ob::fs::CPath::FromUtf8(std::string(OB_BUILT_CONTENT_DIR) + "/properties/events/BankEnergy.xml")));
    const ob::core::CSettingsGroup* group = file->FindGroup(ob::ShortString("EnergyBank"));
    ASSERT_NE(group, nullptr);
    CBank bank;
    // Fills the bank from the content's group under the name "energy", the same name GetOptions is
    // asked for on the next line.
    bank.Load(*group, "energy", "quantity");
    const CBank::Options options = bank.GetOptions("energy");
    // Pins the number of packs in the sample. Adding a third pack to the content fails here even
    // if the window already has a row for it.
    ASSERT_EQ(options.size(), 2u);
    struct Layout : game::CWindow
    {
        Layout() { EXPECT_TRUE(LoadWindowTemplate("store_energy_window", "store_energy_window")); }
    };
    const auto window = ob::misc::MakeRef<Layout>();
    // The option's key completes the widget names: "energy_1" leads to buy_button_energy_1,
    // value_energy_1 and bonus_energy_1.
    for (const auto& [key, option] : options)
        for (const std::string part : {"buy_button_", "value_", "bonus_"})
            EXPECT_NE(game::FindChildWidget(*window, (part + key).c_str()), nullptr) << part << key;
}

} // namespace

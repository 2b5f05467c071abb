#include "Game/Windows/Collections/tests/CollectionsFixture.h"

#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "testing/ScreenBoxes.h"

#include "Game/Windows/Collections/CArtefactCollectionsWindow.h"
#include "Game/Windows/Collections/CArtefactInfoWindow.h"
#include "Game/Windows/Collections/CRequirementsWidget.h"
#include "Game/Windows/Collections/HintWindows.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/gui/WidgetEventMask.h"

namespace
{

using namespace collections_test;

class CollectionsSampleContentTest : public CollectionsTest
{
protected:
    bool PacksTemplates() const override { return false; }
};

TEST_F(CollectionsSampleContentTest, EveryWindowFindsItsWidgets)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    Player(50);
    Give("idol");

    auto* info = game::OpenCenteredWindow<game::CArtefactInfoWindow>(*m_Parent, "mask", false, false);
    for (const char* name : {"title_label", "desc", "icon", "price", "count_text", "find_button",
                             "buy_button", "ok_button", "close_button"})
        EXPECT_NE(game::FindChildWidget(*info, name), nullptr) << name;
    EXPECT_EQ(Text(*info, "price"), "4");
    m_Parent->CloseModalChild();

    auto* collections = game::OpenCenteredWindow<game::CArtefactCollectionsWindow>(*m_Parent, "mask");
    ASSERT_NE(collections->GetScrollWidget(), nullptr);
    ASSERT_EQ(collections->GetScrollWidget()->GetPanels().size(), 3u);
    const game::CCollectionWidget* relics = collections->GetScrollWidget()->FindPanelByHeadName("relic_set");
    ASSERT_NE(relics, nullptr);
    // The panel reads its packed template: its parts are there.
    EXPECT_NE(game::FindChildWidget(*relics, "collection_name"), nullptr);
    EXPECT_NE(game::FindChildWidget(*relics, "artefact_icon_1"), nullptr);
    EXPECT_EQ(Text(*collections, "score_number"), "50");
    m_Parent->CloseModalChild();

    auto* hints = game::OpenCenteredWindow<game::CHintCollectionsWindow>(*m_Parent, false, 3, "totem_head");
    EXPECT_EQ(hints->GetSelectedTab(), 1);
    for (const char* name :
         {"gems_count", "tokens_count", "what_are_tokens", "tab_button_3", "exclamation_2"})
        EXPECT_NE(game::FindChildWidget(*hints, name), nullptr) << name;
    m_Parent->CloseModalChild();

    auto* buying = game::OpenCenteredWindow<game::CHintBuyingHogWindow>(*m_Parent, true, "hint_lamp", false);
    ASSERT_NE(buying->GetPanel(), nullptr);
    EXPECT_EQ(buying->GetPrice(), 11);
    m_Parent->CloseModalChild();

    const auto strip = ob::misc::MakeRef<game::CRequirementsWidget>();
    game::CFundRates price;
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    const std::string xml = "<?xml version=\"1.0\"?><price><Artefact type=\"mask\" value=\"1\"/></price>";
    ASSERT_TRUE(document->ReadXml(xml.data(), xml.size()));
    price.Load(*document->GetChildren().front());
    strip->Build(price, price, m_Parent.get(), false);
    ASSERT_EQ(strip->GetList()->GetItems().size(), 1u);
    EXPECT_EQ(Text(*strip->GetList()->GetItems()[0], "amount"), "0/1");

    const game::CArtefactWidget tile(*game::CFundsHolder::Instance()->FindArtefact(ob::ShortString("idol")));
    EXPECT_NE(game::FindChildWidget(tile, "artefact_icon"), nullptr);
}

// On the sample's panel the green button lies on the red one; while members are missing it is off,
// and a press on the red button through the window tree buys them and assembles the collection.
// Slots past the collection's members show nothing.
TEST_F(CollectionsSampleContentTest, APressOnTheRedButtonUnderTheHiddenGreenOneBuysTheMissingMembers)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    Player(50);
    Give("idol");
    auto* collections = game::OpenCenteredWindow<game::CArtefactCollectionsWindow>(*m_Parent, "");
    ASSERT_NE(collections->GetScrollWidget(), nullptr);
    Frames(*m_Parent, 2);
    const game::CCollectionWidget* relics = collections->GetScrollWidget()->FindPanelByHeadName("relic_set");
    ASSERT_NE(relics, nullptr);
    ob::gui::CBaseWidget* red = game::FindChildWidget(*relics, "buy_button_red");
    ASSERT_NE(red, nullptr);
    ASSERT_TRUE(Hidden(*relics, "buy_button_green"));
    // The relics have two members: the slots past them are off.
    EXPECT_FALSE(Hidden(*relics, "artefact_2"));
    EXPECT_TRUE(Hidden(*relics, "artefact_3"));
    EXPECT_TRUE(Hidden(*relics, "artefact_4"));
    const ob::misc::FloatVector at = red->GetAbsolutePosition(true);
    const ob::misc::FloatVector origin = m_Parent->GetAbsolutePosition(true);
    const ob::misc::IntVector point{static_cast<int32_t>(at.x - origin.x + red->GetSize().x / 2),
                                    static_cast<int32_t>(at.y - origin.y + red->GetSize().y / 2)};
    m_Parent->OnMouseDown(point, ob::gui::kMouseLeft, 0, false);
    m_Parent->OnMouseUp(point, ob::gui::kMouseLeft, 0, false);
    EXPECT_EQ(Count("relic_set"), 1);
    EXPECT_EQ(Count("idol"), 0);
}

// What a player reads in the collections window on the sample's templates and a screen of the
// design's size: the list stands in the screen's middle, and the members' names, the sample's
// longest among them, stay apart inside their slots.
TEST_F(CollectionsSampleContentTest, TheListStandsInTheScreensMiddleAndTheMembersNamesApart)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    const window_test::DesignScreen screen;
    constexpr ob::misc::IntVector kScreen = window_test::DesignScreen::kSize;
    m_Parent->SetSize(static_cast<float>(kScreen.x), static_cast<float>(kScreen.y));
    Player(50);
    Give("idol");
    auto* collections = game::OpenCenteredWindow<game::CArtefactCollectionsWindow>(*m_Parent, "");
    ASSERT_NE(collections->GetScrollWidget(), nullptr);
    const testing_support::ScreenBox list = testing_support::DrawnBox(*collections->GetScrollWidget());
    EXPECT_FLOAT_EQ((list.left + list.right) / 2, kScreen.x / 2.0f) << list;
    const game::CCollectionWidget* relics = collections->GetScrollWidget()->FindPanelByHeadName("relic_set");
    ASSERT_NE(relics, nullptr);
    // Two members shown side by side, each named as the sample's garden tools' watering can.
    std::vector<testing_support::ScreenBox> names;
    for (const char* slot : {"artefact_1", "artefact_2"})
    {
        const ob::gui::CBaseWidget* member = game::FindChildWidget(*relics, slot);
        ASSERT_NE(member, nullptr);
        const std::string name = std::string("artefact_name_") + slot[9];
        auto* label = dynamic_cast<ob::gui::CLabelWidget*>(game::FindChildWidget(*member, name.c_str()));
        ASSERT_NE(label, nullptr);
        label->SetText(u"WATERING CAN");
        names.push_back(testing_support::DrawnBox(*label));
        EXPECT_TRUE(testing_support::DrawnBox(*member).Holds(names.back())) << names.back() << " leaves " << slot;
    }
    EXPECT_EQ(testing_support::Overlapping(names), "");
}

// With the sample's pictures loaded (a button is never smaller than its picture), a panel's member
// buttons stay inside their slots, and no button or text of the panel lies on another.
TEST_F(CollectionsSampleContentTest, APanelsMemberButtonsStandClearOfItsDescriptionAndButtons)
{
    const ob::res::CGraphicsFactory images;
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    Player(50);
    auto* collections = game::OpenCenteredWindow<game::CArtefactCollectionsWindow>(*m_Parent, "");
    ASSERT_NE(collections->GetScrollWidget(), nullptr);
    Frames(*m_Parent, 2);
    game::CCollectionWidget* relics = collections->GetScrollWidget()->FindPanelByHeadName("relic_set");
    ASSERT_NE(relics, nullptr);
    auto* description = dynamic_cast<ob::gui::CLabelWidget*>(game::FindChildWidget(*relics, "super_descr"));
    ASSERT_NE(description, nullptr);
    // A description of a full line, as the sample's longest.
    description->SetText(u"THE RELICS OF THE OLD HOUSE");
    std::vector<testing_support::ScreenBox> parts =
        testing_support::DrawnBoxes(*relics, {"super_descr", "buy_button_red", "collection_name"});
    ASSERT_EQ(parts.size(), 3u);
    const testing_support::ScreenBox panel = testing_support::DrawnBox(*relics);
    for (const char* slot : {"artefact_1", "artefact_2"})
    {
        ob::gui::CBaseWidget* member = game::FindChildWidget(*relics, slot);
        ASSERT_NE(member, nullptr);
        const std::string n(1, slot[9]);
        const std::vector<testing_support::ScreenBox> buttons =
            testing_support::DrawnBoxes(*member, {"button_artefact_buy_" + n, "button_magnifer_" + n});
        ASSERT_EQ(buttons.size(), 2u) << slot << ": both members are missing";
        for (const testing_support::ScreenBox& button : buttons)
        {
            EXPECT_TRUE(testing_support::DrawnBox(*member).Holds(button)) << button << " leaves " << slot;
            parts.push_back(button);
        }
    }
    for (const testing_support::ScreenBox& part : parts)
        EXPECT_TRUE(panel.Holds(part)) << part << " leaves the panel " << panel;
    EXPECT_EQ(testing_support::Overlapping(parts), "");
}

} // namespace

namespace
{

using namespace collections_test;

// A screen of the game's height at a width of its own.
struct Screen
{
    explicit Screen(ob::misc::IntVector size)
    {
        game::SetWindowEnvironment({{}, [size] { return size; }, {}});
    }
    ~Screen() { game::SetWindowEnvironment({}); }
};

void PressAt(ob::gui::CWindow& root, const ob::gui::CBaseWidget& button)
{
    const ob::misc::FloatVector at = button.GetAbsolutePosition(true);
    const ob::misc::FloatVector origin = root.GetAbsolutePosition(true);
    const ob::misc::IntVector point{static_cast<int32_t>(at.x - origin.x + button.GetSize().x / 2),
                                    static_cast<int32_t>(at.y - origin.y + button.GetSize().y / 2)};
    root.OnMouseDown(point, ob::gui::kMouseLeft, 0, false);
    root.OnMouseUp(point, ob::gui::kMouseLeft, 0, false);
}

// The hints window on the sample's templates, at 4:3 and on the widest screen the game lays out for:
// its pages, tabs and buttons stand on its plate, its main container in the screen's middle, and a
// press on a tab where it is drawn selects that tab's page (a tab that stood off the plate sent the
// press to what lay under it). The map's collections window keeps its list in the middle as well.
TEST_F(CollectionsSampleContentTest, TheHintsWindowsPartsStandOnItsPlateOnEveryScreen)
{
    const ob::res::CGraphicsFactory images;
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    for (const ob::misc::IntVector size : {ob::misc::IntVector{2048, 1536}, ob::misc::IntVector{2730, 1536}})
    {
        SCOPED_TRACE(size.x);
        const Screen screen(size);
        m_Parent->SetSize(static_cast<float>(size.x), static_cast<float>(size.y));
        Player(50);
        auto* hints = game::OpenCenteredWindow<game::CHintCollectionsWindow>(*m_Parent, false, 0, "");
        Frames(*m_Parent, 2);
        // The boxes are the window's own; it stands where its opener put it.
        const ob::misc::FloatVector at = hints->GetPosition();
        const testing_support::ScreenBox plate = testing_support::DrawnBox(*hints);
        const testing_support::ScreenBox whole{"screen", -at.x, -at.y, size.x - at.x, size.y - at.y};
        EXPECT_TRUE(whole.Holds(plate)) << plate << " at " << at.x;
        const ob::gui::CBaseWidget* container = game::FindChildWidget(*hints, "main_container");
        ASSERT_NE(container, nullptr);
        const testing_support::ScreenBox middle = testing_support::DrawnBox(*container);
        EXPECT_TRUE(plate.Holds(middle)) << plate << " " << middle;
        EXPECT_FLOAT_EQ(at.x + (middle.left + middle.right) / 2, size.x / 2.0f) << middle << " at " << at.x;
        // What the player reads and presses above the pages: on the plate, none over another.
        std::vector<testing_support::ScreenBox> row;
        for (const char* name : {"gems_count", "tokens_count", "add_gems", "what_are_tokens", "close_button",
                                 "tab_button_1", "tab_button_2", "tab_button_3", "tab_select_1"})
        {
            const ob::gui::CBaseWidget* part = game::FindChildWidget(*hints, name);
            ASSERT_NE(part, nullptr) << name;
            row.push_back(testing_support::DrawnBox(*part));
            EXPECT_FALSE(row.back().Empty()) << row.back();
            EXPECT_TRUE(plate.Holds(row.back())) << plate << " " << row.back();
        }
        EXPECT_EQ(testing_support::Overlapping(row), "");
        for (const int tab : {1, 2, 0})
        {
            const ob::gui::CBaseWidget* button =
                game::FindChildWidget(*hints, ("tab_button_" + std::to_string(tab + 1)).c_str());
            ASSERT_NE(button, nullptr);
            PressAt(*m_Parent, *button);
            EXPECT_EQ(hints->GetSelectedTab(), tab);
            ASSERT_NE(hints->GetCurrentPage(), nullptr);
            EXPECT_EQ(hints->GetCurrentPage(), hints->GetPages()[tab]);
            const testing_support::ScreenBox page = testing_support::DrawnBox(*hints->GetCurrentPage());
            EXPECT_TRUE(middle.Holds(page)) << middle << " " << page;
        }
        EXPECT_EQ(m_Parent->GetModalChild().get(), hints) << "no other window opened";
        m_Parent->CloseModalChild();

        auto* collections = game::OpenCenteredWindow<game::CArtefactCollectionsWindow>(*m_Parent, "");
        ASSERT_NE(collections->GetScrollWidget(), nullptr);
        const testing_support::ScreenBox list = testing_support::DrawnBox(*collections->GetScrollWidget());
        EXPECT_FLOAT_EQ(collections->GetPosition().x + (list.left + list.right) / 2, size.x / 2.0f) << list;
        m_Parent->CloseModalChild();
    }
}

} // namespace

// A drag over the hints window's page belongs to the page (its list scrolls, when it holds more than
// it shows): the window itself stays where its opener centred it, and the panel's buttons with it.
TEST_F(CollectionsSampleContentTest, ADragOverTheHintsWindowsPageLeavesTheWindowWhereItStands)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    const Screen screen({2048, 1536});
    m_Parent->SetSize(2048.0f, 1536.0f);
    Player(50);
    auto* hints = game::OpenCenteredWindow<game::CHintCollectionsWindow>(*m_Parent, false, 1, "");
    Frames(*m_Parent, 2);
    const ob::misc::FloatVector at = hints->GetPosition();
    ASSERT_NE(hints->GetCurrentPage(), nullptr);
    const testing_support::ScreenBox page = testing_support::DrawnBox(*hints->GetCurrentPage());
    const ob::misc::IntVector from{static_cast<int32_t>(at.x + (page.left + page.right) / 2),
                                   static_cast<int32_t>(at.y + page.bottom - 20)};
    m_Parent->OnMouseDown(from, ob::gui::kMouseLeft, 0, false);
    for (int step = 1; step <= 10; ++step)
        m_Parent->OnMouseMove({from.x, from.y - 30 * step}, 0, false);
    m_Parent->OnMouseUp({from.x, from.y - 300}, ob::gui::kMouseLeft, 0, false);
    Frames(*m_Parent, 2);
    EXPECT_FLOAT_EQ(hints->GetPosition().x, at.x);
    EXPECT_FLOAT_EQ(hints->GetPosition().y, at.y);
    m_Parent->CloseModalChild();
}

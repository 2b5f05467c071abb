// The column of service buttons: the order of its layers, the arrows, the sale buttons that come and
// go with their sales, keyed buttons (also those added before the column exists), and the points
// over it.

#include "Game/Map/Windows/CServicesList.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Map/CMapBoosterWindows.h"
#include "Game/Map/CMapBoosters.h"
#include "Game/Sales/CSalesManager.h"
#include "Game/Services/EconomyMap.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/SaleWindows.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/State/Classes/CSalesManagerState.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "os/text.h"
#include "testing/ChestServiceRecorders.h"
#include "testing/GameWorldClock.h"
#include "testing/PressWidget.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// The column's owner: as the map window does, it hands the presses it gets to its services list.
class OwnerWindow : public game::CWindow
{
public:
    // The constructor loads the template by name, so the fixture must add the svc_owner asset and
    // register the scrolled_list type before it makes an owner.
    OwnerWindow() { LoadWindowTemplate("svc_owner", "svc_owner"); }
    // The routed list gets the press first. A true result ends the matter; with no route set, or
    // on false, the base window handles the event.
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override
    {
        if (!list || !list(name, sender))
            game::CWindow::OnEvent(name, sender);
    }
    // Empty unless a test routes presses. The tests store lambdas that capture local lists by
    // reference, and the owner outlives those locals, so each test resets this to null before its
    // list goes.
    std::function<bool(const char*, ob::gui::CBaseWidget*)> list;
};

// Stands in for the sale windows and opens nothing. It keeps the owner and the sale of the latest
// press on a sale button, so a test can compare both; scheduled openings are ignored.
class RecordingSaleWindows final : public game::ISaleWindows
{
public:
    void OpenScheduledSale(const std::shared_ptr<game::CSale>&) override {}
    void OpenSaleFromButton(ob::gui::CWindow& over, const std::shared_ptr<game::CSale>& sale) override
    {
        m_Over = &over;
        m_Sale = sale;
    }
    // Kept for comparison with the owner's address and not dereferenced here. It holds no
    // reference, so it may dangle once the window goes.
    ob::gui::CWindow* m_Over = nullptr;
    std::shared_ptr<game::CSale> m_Sale;
};

// The funds holder's map boosters: one booster from a document.
class BoosterMap final : public game::IEconomyMap
{
public:
    std::optional<game::EconomyChestView> GetCurrentChest() const override { return std::nullopt; }
    std::set<std::string> GetChestDropArtefacts(std::string_view) const override { return {}; }
    // Parses a one-booster document for the manager. The id hog_cost is what tests pass to Find,
    // and the button attribute names the booster_btn asset that SetUp adds, so the two names must
    // stay equal.
    std::shared_ptr<game::IEconomyMapBoosters> CreateMapBoosterManager() override
    {
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        const std::string xml =
            R"(<?xml version="1.0"?><boosters><b id="hog_cost" type="hog_cost" value="25" button="booster_btn"/></boosters>)";
        document->ReadXml(xml.data(), xml.size());
        return std::make_shared<game::CMapBoosterManager>(*document, nullptr);
    }
};

// Sets up what a services column needs: a fake clock, recorded sale windows, GUI assets with known
// sizes, a sales manager and an owner window. Tests then build either a CMapServicesList, which
// can take buttons before it is filled, or a bare CServicesList on the owner.
class ServicesList : public window_test::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The two scopes are different template types; holding them as shared_ptr<void> lets one
        // vector own both, and each still runs its own destructor when the vector is cleared.
        m_Scopes.emplace_back(std::make_shared<game::CScopedService<game::IGameClock>>(m_Clock));
        m_Scopes.emplace_back(std::make_shared<game::CScopedService<game::ISaleWindows>>(m_Windows));
        // The owner's layout names the scrolled_list tag, so its creator has to be known before
        // that layout is loaded below.
        ob::gui::WidgetTypeRegistry::Instance().Register(
            ob::ShortString("scrolled_list"),
            ob::gui::WidgetCreator([]() -> ob::gui::CWidget* { return new game::CScrolledList(); }));
        const std::string styles = R"(<GUITemplates><button_template id="b" label_template="l"/>
            <label_template id="l"/><label_template id="font_number_timer"/></GUITemplates>)";
        // The sizes matter to the point and arrow checks. The box starts at (800, 100) and the
        // list 40 lower, so the list covers x 800 to 900 and y 140 to 340 in the owner.
        AddGuiAsset("svc_owner",
                    R"(<GUI><window id="svc_owner" width="1000" height="700">
                        <box_widget id="second_one" x="800" y="100" width="120" height="500">
                          <button_widget id="services_list_arrow_up" button_template="b" x="0" y="0" width="100" height="30"/>
                          <scrolled_list id="services_list" orient="vertical" x="0" y="40" width="100" height="200"/>
                          <button_widget id="services_list_arrow_down" button_template="b" x="0" y="250" width="100" height="30"/>
                        </box_widget></window></GUI>)",
                    styles);
        AddGuiAsset("sale_info_button",
                    R"(<GUI><button_widget id="sale_info_button" button_template="b" width="100" height="60">
                        <label_widget id="time_label"/></button_widget></GUI>)",
                    styles);
        AddGuiAsset("chest_button_widget",
                    R"(<GUI><box_widget id="chest_button_widget" width="100" height="60"/></GUI>)", styles);
        // The root is a plain box: the press target is the nested start button, and the arrow
        // begins hidden, so a visible arrow in a test means that something has shown it.
        AddGuiAsset("booster_btn",
                    R"(<GUI><box_widget id="booster_btn" width="100" height="60">
                        <button_widget id="start" button_template="b" width="100" height="60"/>
                        <box_widget id="arrow" hidden="true"/></box_widget></GUI>)",
                    styles);
        AddGuiAsset("download_widget",
                    R"(<GUI><box_widget id="download_widget" width="100" height="60"/></GUI>)", styles);
        m_Owner = ob::misc::MakeRef<OwnerWindow>();

        // The manager works on the fixture's own sales state, so the state has to outlive it;
        // TearDown destroys the manager while the member is still alive. With requestAtOnce false,
        // creation does not ask the entry address for sales.
        game::CSalesManager::Options options;
        options.state = &m_SalesState;
        options.entryUrl = "http://0.0.0.0";
        options.requestAtOnce = false;
        m_Sales = &game::CSalesManager::Create(options);
    }
    // Takes things down in reverse: the window with its widgets first, then the manager, the
    // widget type and the services they may use, and the base fixture last.
    void TearDown() override
    {
        m_Owner = nullptr;
        game::CSalesManager::Destroy();
        ob::gui::WidgetTypeRegistry::Instance().Unregister(ob::ShortString("scrolled_list"));
        m_Scopes.clear();
        WindowFixture::TearDown();
    }
    // Builds a running sale by hand from a schedule state and a one-element document. It is not
    // added to the manager's own list, so a test decides itself how the column learns of it. The
    // sid keeps the states of different sales apart.
    game::SalePtr MakeSale(const char* sid, int64_t durationMs)
    {
        game::CSaleScheduleState& schedule = m_SalesState.GetScheduleState(ob::ShortString(sid));
        // The schedule's id is the same as the id in the document below, which ties the two
        // together.
        schedule.m_Id.Set(ob::ShortString("offer"));
        schedule.m_Dur.Set(durationMs);
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        const std::string xml = R"(<?xml version="1.0"?><sale id="offer" sale_button="sale_btn"/>)";
        EXPECT_TRUE(document->ReadXml(xml.data(), xml.size()));
        // The schedule and sale states live in m_SalesState, a fixture member, so they are still
        // there for as long as a test holds the sale.
        auto sale = std::make_shared<game::CSale>(*m_Sales, schedule, *document->GetFirstChild(),
                                                  m_SalesState.GetSaleState(ob::ShortString(sid)));
        // Activated at the fake clock's present moment, so a duration of 3600000 ms leaves exactly
        // one hour.
        sale->Activate();
        return sale;
    }
    // The funds holder with the one booster of BoosterMap, its states in `funds`.
    static game::CMapBoosterManager* MakeBoosters(game::CFundsState& funds)
    {
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string game = "<?xml version=\"1.0\"?><game/>";
        EXPECT_TRUE(config->ReadXml(game.data(), game.size()));
        // The economy map service has to be in place before this call, since the boosters come
        // from it. The tests therefore scope a BoosterMap first.
        game::CFundsHolder::Create(config).Load(funds);
        game::CMapBoosterManager* manager = game::CMapBoosterManager::Current();
        // Binding is skipped when there is no manager, and the null goes back to the caller, which
        // asserts on it.
        if (manager != nullptr)
            manager->BindState(funds);
        return manager;
    }
    // Gives the names in child order, which is the order the tests check. Children waiting for
    // removal are not filtered out.
    std::vector<std::string> Names(const game::CServicesList& list) const
    {
        std::vector<std::string> names;
        for (const ob::gui::WidgetPtr& child : list.GetList()->GetChildren())
            names.emplace_back(child->GetName().View());
        return names;
    }

    std::shared_ptr<game_test::CFakeGameClock> m_Clock =
        std::make_shared<game_test::CFakeGameClock>(game_test::CWorldTime::kStartWallMs);
    std::shared_ptr<RecordingSaleWindows> m_Windows = std::make_shared<RecordingSaleWindows>();
    std::vector<std::shared_ptr<void>> m_Scopes;
    game::CSalesManagerState m_SalesState{nullptr, ob::ShortString("sales")};
    game::CSalesManager* m_Sales = nullptr;
    ob::misc::CRefPtr<OwnerWindow> m_Owner;
    // Only the address is used, as the key of the chest's button; the value is not read.
    int m_Chest = 0;
};

// Follows one column through its life: a button added early, layers that decide the order, arrows
// that are not needed, a sale button pressed and then withdrawn, and keys that are released.
TEST_F(ServicesList, ShowsTheButtonsByLayerAndHidesTheArrowsWhenTheyFit)
{
    game::CMapServicesList services;
    // The chest shows its button before the map window builds its column.
    services.AddServiceButton(&m_Chest, "chest_button_widget", 4);
    // The column comes into being here, and the chest's button, asked for above, has to be carried
    // into it with its key.
    services.Fill(*m_Owner);
    game::CServicesList& list = *services.GetList();
    ASSERT_NE(list.GetList(), nullptr);
    // Added with a null key, so it takes a place in the column but is not counted by KeyCount.
    auto download = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("download_widget"), 0, 0u);
    download->SetLayer(game::kDownloadWidgetLayer);
    list.AddButton(download, nullptr);
    const game::SalePtr sale = MakeSale("s1", 3600000);
    list.AddSaleButton(sale);
    // The calls came in the order chest, download, sale, yet the sale stands first and the
    // download last: the layers set the order, not the time of adding.
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"sale_info_button", "chest_button_widget", "download_widget"}));
    EXPECT_TRUE(list.HasKey(&m_Chest));
    // Three buttons of 60 fit into 200.
    for (ob::gui::CBaseWidget* arrow : {list.GetArrowUp(), list.GetArrowDown()})
    {
        EXPECT_TRUE(arrow->HasFlags(ob::gui::kWidgetHidden));
        EXPECT_TRUE(arrow->HasFlags(ob::gui::kWidgetDisabled));
    }
    // Three buttons take 3 * 60 = 180 of the 200 units, so there is no next page and the list must
    // not start an animation.
    list.ScrollToNextPage();
    EXPECT_EQ(list.GetList()->GetState(), game::CScrolledList::kIdle);

    // The sale button shows the time left and opens the sale's window over the owner.
    ob::gui::CBaseWidget* button = list.GetList()->GetChildren().front().get();
    // No frame has run, so the button is updated by hand to fill in its label. The 3600000 ms left
    // on the still clock read as 01:00:00.
    button->Update();
    const auto* label =
        dynamic_cast<const ob::gui::CLabelWidget*>(game::FindChildWidget(*button, "time_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(os::Utf16ToUtf8(label->GetText()), "01:00:00");
    // The press travels from the button to the owner, from there through this lambda to the
    // services list, and ends in the recorder.
    m_Owner->list = [&](const char* name, ob::gui::CBaseWidget* sender) { return services.OnEvent(name, sender); };
    testing_support::PressWidget(*button);
    EXPECT_EQ(m_Windows->m_Over, m_Owner.get());
    EXPECT_EQ(m_Windows->m_Sale, sale);
    m_Owner->list = nullptr;

    // The sale ends: its button goes in the same frame.
    sale->End();
    // No frame or purge runs between the end of the sale and this check, so the button must leave
    // the child list at once.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"chest_button_widget", "download_widget"}));
    services.RemoveServiceButton(&m_Chest);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"download_widget"}));
    // The download widget is still shown, but it has no key; with the chest's key released nothing
    // is left to count.
    EXPECT_EQ(list.KeyCount(), 0u);
}

// Covers buttons that do not come from AddSaleButton: the event button, which repeated calls must
// not double, and a sale the column hears of through the manager's signal.
TEST_F(ServicesList, RunningSalesAndAnnouncedOnesGetButtonsAndTheEventButtonIsOne)
{
    game::CServicesList list(*m_Owner);
    list.SetEventButton(true, "harvest");
    list.SetEventButton(true, "harvest");
    EXPECT_EQ(list.GetList()->GetChildren().size(), 1u);
    list.SetEventButton(false, "harvest");
    // A removed child can stay in the list until a purge, so the purge comes before the count.
    list.GetList()->PurgeRemovedChildrenNow();
    EXPECT_EQ(list.GetList()->GetChildren().size(), 0u);
    EXPECT_EQ(list.GetEventButton(), nullptr);
    // The manager announces a sale it holds.
    const game::SalePtr sale = MakeSale("s2", 60000);
    // Shows that the manager does not list this sale, so the button below can come only from the
    // signal.
    EXPECT_TRUE(m_Sales->GetSales().empty());
    m_Sales->saleShown.Emit(sale);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"sale_info_button"}));
}

// Checks which points over the column count as hits when it is empty and when it overflows, then
// that a running scroll is left alone.
TEST_F(ServicesList, APointOverTheArrowsCountsOnlyWhileAnArrowShows)
{
    game::CServicesList list(*m_Owner);
    // The list starts at (800, 140) in the owner; the up arrow is 30 high.
    const ob::misc::IntVector aboveList{810, 125};
    const ob::misc::IntVector inList{810, 150};
    EXPECT_FALSE(list.IsPointOver(aboveList));
    EXPECT_FALSE(list.IsPointOver(inList)); // no items: nothing to hit
    for (int i = 0; i < 5; ++i)
    {
        // These widgets have no template to size them, so the size is set by hand. Five of them
        // need 5 * 60 = 300, more than the 200 available, and the arrows come into play.
        auto item = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("item"), 0, 0u);
        item->SetSize(100.0f, 60.0f);
        item->SetLayer(2);
        list.AddButton(item, nullptr);
    }
    // At the top of the list only the way down is open. The point above the list counts all the
    // same, although the up arrow there is hidden: one visible arrow is enough.
    EXPECT_FALSE(list.GetArrowDown()->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_TRUE(list.GetArrowUp()->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_TRUE(list.IsPointOver(aboveList));
    EXPECT_TRUE(list.IsPointOver(inList));
    // The list spans x 800 to 900 and the right edge is outside. Upwards the zone reaches one
    // arrow height over the list, to 140 - 30 = 110, so y 125 is in and y 105 is out.
    EXPECT_FALSE(list.IsPointOver({900, 150}));
    EXPECT_FALSE(list.IsPointOver({810, 105}));
    // A second press while the scroll runs does nothing.
    m_Owner->list = [&](const char* name, ob::gui::CBaseWidget* sender) { return list.OnEvent(name, sender); };
    testing_support::PressWidget(*list.GetArrowDown());
    EXPECT_EQ(list.GetList()->GetState(), game::CScrolledList::kAnimating);
    m_Owner->list = nullptr;
    list.ScrollToNextPage();
    EXPECT_EQ(list.GetList()->GetState(), game::CScrolledList::kAnimating);
}

// Follows the quantity of a booster: above zero it has a button keyed by the booster's address, at
// zero it has none. The list lives in an inner scope so that a change after its end can be tried
// too.
TEST_F(ServicesList, OwnedMapBoostersHaveButtonsThatOpenTheirInfoWindow)
{
    game::CScopedService<game::IEconomyMap> map{std::make_shared<BoosterMap>()};
    game::CFundsState funds(nullptr, ob::ShortString("funds_state"));
    game::CMapBoosterManager* manager = MakeBoosters(funds);
    ASSERT_NE(manager, nullptr);
    const std::shared_ptr<game::CMapBooster> booster = manager->Find("hog_cost");
    ASSERT_TRUE(booster);
    {
        game::CServicesList list(*m_Owner);
        EXPECT_EQ(list.KeyCount(), 0u); // not owned
        // The change itself must reach the list: the button is looked up straight away, without a
        // frame in between.
        booster->SetQuantity(2);
        ASSERT_TRUE(list.HasKey(booster.get()));
        ob::gui::CBaseWidget* button = list.FindByKey(booster.get());
        EXPECT_EQ(dynamic_cast<ob::gui::CWidget*>(button)->GetLayer(), game::kMapBoosterButtonLayer);
        m_Owner->list = [&](const char* name, ob::gui::CBaseWidget* sender) { return list.OnEvent(name, sender); };
        ob::gui::CBaseWidget* start = game::FindChildWidget(*button, "start");
        ASSERT_NE(start, nullptr);
        testing_support::PressWidget(*start);
        EXPECT_TRUE(dynamic_cast<game::CMapBoosterInfoWindow*>(m_Owner->GetModalChild().get()));
        // The info window is closed and the route cleared while the booster and the list are both
        // still there.
        m_Owner->CloseModalChild();
        m_Owner->list = nullptr;
        booster->SetQuantity(0);
        EXPECT_FALSE(list.HasKey(booster.get()));
    }
    // The list has gone: a change reaches nobody.
    booster->SetQuantity(1);
    // The holder was loaded from the local funds state and the local map service, so it is
    // destroyed before they go out of scope.
    game::CFundsHolder::Destroy();
}

// Ties a booster to its column through the services: where a dropped booster flies to, and when
// the arrow on its button shows.
TEST_F(ServicesList, ABoosterFliesToItsButtonWhoseArrowShowsWhenTheGameIsActivatedIdle)
{
    game::CScopedService<game::IEconomyMap> map{std::make_shared<BoosterMap>()};
    const auto host = std::make_shared<game_test::CFolderScheduleHost>("");
    game::CScopedService<game::IScheduleHost> hostService{host};
    // Registered as a service because the booster is not handed the column: it has to find it
    // there to answer GetButtonPosition.
    const auto services = std::make_shared<game::CMapServicesList>();
    game::CScopedService<game::IMapServicesList> servicesService{services};
    game::CFundsState funds(nullptr, ob::ShortString("funds_state"));
    game::CMapBoosterManager* manager = MakeBoosters(funds);
    ASSERT_NE(manager, nullptr);
    const std::shared_ptr<game::CMapBooster> booster = manager->Find("hog_cost");
    services->Fill(*m_Owner);
    game::CServicesList& list = *services->GetList();

    // Turns a point into a pair, which the test macros can compare and print.
    const auto at = [](const ob::misc::FloatVector& point) { return std::make_pair(point.x, point.y); };
    // Without a button the drop flies to the column itself.
    ASSERT_TRUE(booster->GetButtonPosition());
    // The quantity is still zero, so there is no button and the position is that of the list.
    EXPECT_EQ(at(*booster->GetButtonPosition()), at(list.GetList()->GetAbsolutePosition(false)));
    booster->SetQuantity(1);
    ob::gui::CBaseWidget* button = list.FindByKey(booster.get());
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(booster->GetButtonPosition());
    EXPECT_EQ(at(*booster->GetButtonPosition()), at(button->GetAbsolutePosition(false)));

    ob::gui::CBaseWidget* arrow = game::FindChildWidget(*button, "arrow");
    ASSERT_NE(arrow, nullptr);
    // The arrow starts hidden in the asset; activation with false must leave it so, and the same
    // call with true shows it.
    host->Activate(false);
    EXPECT_TRUE(arrow->HasFlags(ob::gui::kWidgetHidden));
    host->Activate(true);
    EXPECT_FALSE(arrow->HasFlags(ob::gui::kWidgetHidden));
    // A running booster shows none.
    game::SetWidgetHidden(arrow, true);
    // The arrow was hidden by hand just above, so if it is still hidden after the next activation,
    // that activation did not show it.
    booster->Activate();
    host->Activate(true);
    EXPECT_TRUE(arrow->HasFlags(ob::gui::kWidgetHidden));

    services->Clear();
    game::CFundsHolder::Destroy();
    // Clearing the column must also end its subscription to the schedule host, or the host would
    // go on calling a list that is gone.
    EXPECT_TRUE(host->m_Listeners.empty());
}

} // namespace

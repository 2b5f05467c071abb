// The sample's map boosters on the sample content's templates: an owned booster's button stands in
// the services column of the map window's layout and opens the booster's info window, which starts
// the booster.

#include "Game/Economy/CFundsHolder.h"
#include "Game/Map/CMapBoosterWindows.h"
#include "Game/Map/CMapBoosters.h"
#include "Game/Map/Windows/CServicesList.h"
#include "Game/Services/EconomyMap.h"
#include "Game/Services/GameClock.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/TextConv.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "engine/res/CStringsFactory.h"
#include "testing/GameWorldClock.h"
#include "testing/PressWidget.h"
#include "testing/WidgetQueries.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using testing_support::Hidden;

// The map screen's layout; as the map window does, it hands the presses it gets to its column.
class SampleMapWindow : public game::CWindow
{
public:
    SampleMapWindow() { LoadWindowTemplate("map_window", "map_window"); }
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override
    {
        if (list == nullptr || !list->OnEvent(name, sender))
            game::CWindow::OnEvent(name, sender);
    }
    game::CServicesList* list = nullptr;
};

// The funds holder's map boosters: the built sample's file.
class SampleBoosters final : public game::IEconomyMap
{
public:
    std::optional<game::EconomyChestView> GetCurrentChest() const override { return std::nullopt; }
    std::set<std::string> GetChestDropArtefacts(std::string_view) const override { return {}; }
    std::shared_ptr<game::IEconomyMapBoosters> CreateMapBoosterManager() override
    {
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        EXPECT_TRUE(document->LoadXmlFile(
            ob::fs::CPath::FromUtf8(std::string(OB_BUILT_CONTENT_DIR) + "/" + game::kMapBoostersPath)));
        return std::make_shared<game::CMapBoosterManager>(*document, nullptr);
    }
};

class MapBoostersSampleContent : public window_test::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Set after the fixture's start, which clears the services.
        m_Scopes.emplace_back(std::make_shared<game::CScopedService<game::IGameClock>>(m_Clock));
        m_Scopes.emplace_back(
            std::make_shared<game::CScopedService<game::IEconomyMap>>(std::make_shared<SampleBoosters>()));
        ob::gui::CWidgetTypeFactory& registry = ob::gui::WidgetTypeRegistry::Instance();
        registry.Register(ob::ShortString("widget"),
                          ob::gui::WidgetCreator([] { return new ob::gui::CWidget(ob::ShortString(), 0, 0); }));
        registry.Register(ob::ShortString("scrolled_list"),
                          ob::gui::WidgetCreator([]() -> ob::gui::CWidget* { return new game::CScrolledList(); }));
        RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
        // The boosters' pictures: the world map's star among them.
        ob::ShortString name;
        ASSERT_EQ(m_Manager.RegisterPackageFile(
                      ob::fs::CPath::FromUtf8(std::string(OB_BUILT_CONTENT_DIR) + "/packages/world_map.pkg"),
                      name, true),
                  ob::res::kResOk);
        // The game lays its windows out on a screen of 2048 x 1536 units.
        game::SetWindowEnvironment({[this] { return m_Step; }, [] { return ob::misc::IntVector{2048, 1536}; },
                                    [this](const ob::gui::WindowPtr& w) { m_Roots.push_back(w); }});
    }
    void TearDown() override
    {
        game::CFundsHolder::Destroy();
        m_Scopes.clear();
        ob::gui::WidgetTypeRegistry::Instance().Unregister(ob::ShortString("scrolled_list"));
        ob::gui::WidgetTypeRegistry::Instance().Unregister(ob::ShortString("widget"));
        WindowFixture::TearDown();
    }
    game::CMapBoosterManager* MakeBoosters()
    {
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string game = "<?xml version=\"1.0\"?><game/>";
        EXPECT_TRUE(config->ReadXml(game.data(), game.size()));
        game::CFundsHolder::Create(config).Load(m_Funds);
        game::CMapBoosterManager* manager = game::CMapBoosterManager::Current();
        if (manager != nullptr)
            manager->BindState(m_Funds);
        return manager;
    }

    // The pictures' sizes give the buttons without a size of their own theirs.
    ob::res::CGraphicsFactory m_Graphics;
    ob::res::CStringsFactory m_Strings{false};
    std::shared_ptr<game_test::CFakeGameClock> m_Clock =
        std::make_shared<game_test::CFakeGameClock>(game_test::CWorldTime::kStartWallMs);
    std::vector<std::shared_ptr<void>> m_Scopes;
    game::CFundsState m_Funds{nullptr, ob::ShortString("funds_state")};
};

TEST_F(MapBoostersSampleContent, AnOwnedBoostersButtonStandsInTheColumnAndItsInfoWindowStartsIt)
{
    if (HasFatalFailure())
        return;
    game::CMapBoosterManager* manager = MakeBoosters();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->GetBoosters().size(), 3u);
    auto window = ob::misc::MakeRef<SampleMapWindow>();
    game::LayOut(*window);
    {
        game::CServicesList list(*window);
        window->list = &list;
        ASSERT_NE(list.GetList(), nullptr);
        for (const std::shared_ptr<game::CMapBooster>& booster : manager->GetBoosters())
        {
            SCOPED_TRACE(booster->id.c_str());
            EXPECT_FALSE(booster->m_Button.Empty());
            booster->SetQuantity(1);
            ASSERT_TRUE(list.HasKey(booster.get()));
            ob::gui::CBaseWidget* button = list.FindByKey(booster.get());
            EXPECT_EQ(button->GetParent(), list.GetList());
            // The button has the column's width and holds what the booster's widget switches.
            EXPECT_GT(button->GetSize().x, 0.0f);
            EXPECT_LE(button->GetSize().x, list.GetList()->GetSize().x);
            EXPECT_FALSE(Hidden(*button, "start"));
            EXPECT_TRUE(Hidden(*button, "timer"));
            EXPECT_TRUE(Hidden(*button, "arrow"));
            // Each has the texts and the picture its info window shows.
            EXPECT_NE(booster->m_Title, 0);
            EXPECT_NE(booster->m_Descr, 0);
            EXPECT_FALSE(booster->m_Image.Empty());
        }

        // The chest's prize: a press on its button opens its info window, START starts it.
        const std::shared_ptr<game::CMapBooster> prize = manager->Find("map_booster_hog_cost");
        ASSERT_TRUE(prize);
        ob::gui::CBaseWidget* button = list.FindByKey(prize.get());
        ob::gui::CBaseWidget* press = game::FindChildWidget(*button, "button");
        ASSERT_NE(press, nullptr);
        testing_support::PressWidget(*press);
        auto* info = dynamic_cast<game::CMapBoosterInfoWindow*>(window->GetModalChild().get());
        ASSERT_NE(info, nullptr);
        for (const char* part : {"title", "desc", "icon", "duration_value", "start_button"})
            EXPECT_FALSE(Hidden(*info, part)) << part;
        for (const char* part : {"timeleft", "ok_button", "counter"})
            EXPECT_TRUE(Hidden(*info, part)) << part;
        // Its texts, in the interface's language, the description with the booster's value.
        EXPECT_EQ(testing_support::Text(*info, "title"), ob::WideToUtf8(m_Strings.GetString(prize->m_Title)));
        EXPECT_EQ(testing_support::Text(*info, "title").find("not found"), std::string::npos);
        EXPECT_NE(testing_support::Text(*info, "desc").find("25"), std::string::npos);
        EXPECT_EQ(testing_support::Text(*info, "duration_value"), "LASTS  01:00:00");
        ob::gui::CBaseWidget* start = game::FindChildWidget(*info, "start_button");
        ASSERT_NE(start, nullptr);
        testing_support::PressWidget(*start);
        EXPECT_TRUE(prize->active);
        EXPECT_TRUE(FramesUntil(*window, [&] { return window->GetModalChild() == nullptr; }, 100))
            << "the window closes once started";
        EXPECT_TRUE(Hidden(*button, "start"));
        EXPECT_FALSE(Hidden(*button, "timer"));
        window->list = nullptr;
    }
    for (const char* line : {"is missing", "does not read"})
        EXPECT_EQ(m_Log.Count(line), 0u) << line << "\n" << m_Log.Text();
}

// A chest's first prize on its way: its button takes its place in the column at once, hidden, and
// shows when the prize has landed.
TEST_F(MapBoostersSampleContent, APrizesButtonKeepsItsPlaceHiddenUntilItIsShown)
{
    if (HasFatalFailure())
        return;
    game::CMapBoosterManager* manager = MakeBoosters();
    ASSERT_NE(manager, nullptr);
    auto window = ob::misc::MakeRef<SampleMapWindow>();
    game::LayOut(*window);
    game::CServicesList list(*window);
    const std::shared_ptr<game::CMapBooster> prize = manager->Find("map_booster_hog_cost");
    const std::shared_ptr<game::CMapBooster> other = manager->Find("map_booster_hog_score");
    ASSERT_TRUE(prize && other);
    other->SetQuantity(1);
    prize->SetButtonShown(false);
    prize->SetQuantity(1);
    ob::gui::CBaseWidget* button = list.FindByKey(prize.get());
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->HasFlags(ob::gui::kWidgetHidden));
    ob::gui::CBaseWidget* otherButton = list.FindByKey(other.get());
    ASSERT_NE(otherButton, nullptr);
    EXPECT_FALSE(otherButton->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_NE(button->GetPosition().y, otherButton->GetPosition().y) << "each in its own place";
    prize->SetButtonShown(true);
    EXPECT_EQ(list.FindByKey(prize.get()), button);
    EXPECT_FALSE(button->HasFlags(ob::gui::kWidgetHidden));
}

} // namespace

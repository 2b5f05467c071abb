// The visit manager against the stand-in server: the friend-location button's whole road to the
// friend's map window, the camera it copies, the same friend again, no internet, the cache of other
// players' states, a friend save that is no game state, house clicks and the limits cheat.

#include "Game/Map/Windows/tests/MapWindowFixture.h"

#include "Game/Saves/CSaveSynchronizationManager.h"
#include "Game/State/Root/CGameState.h"
#include "Game/Visits/CVisit.h"
#include "Game/Visits/CVisitManager.h"
#include "Game/Visits/CVisitMapWindow.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/TextConv.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CToolTipHelperWidget.h"
#include "os/file.h"
#include "os/folders.h"
#include "outside/server/StandInServer.h"
#include "testing/KeshEntryForTest.h"
#include "testing/OnlineTestSupport.h"
#include "testing/PressWidget.h"

#include <chrono>
#include <thread>

namespace
{

using namespace map_window_test;

class VisitManagerTest : public MapWindowTest
{
protected:
    void SetUp() override
    {
        MapWindowTest::SetUp();
        ASSERT_TRUE(m_Clips.AddGui(game::CVisitMapWindow::kTemplate, FriendLayout(), Styles()));
        ASSERT_TRUE(m_Clips.AddGui(game::CVisitManager::kConnectionWindow,
                                   "<?xml version=\"1.0\"?><GUI><window id=\"friend_location_conn_window\">" +
                                       Button("cancel") + "</window></GUI>",
                                   Styles()));
        os::CreateFolders(m_Data.Path() + "/game");
        os::CreateFolders(m_Data.Path() + "/sync/fenrik");
        WriteGameScript(R"({"random_users": [{"guid": "friend-1", "name": "Ann", "avatar": ""}],
                            "location_rewards": {"*": {"wood": 5, "gold": "3"}}})");
        for (const char* friendGuid : {"friend-1", "friend-2", "friend-11"})
            WriteFriendSave(friendGuid, R"({"version": 1, "game_state": {"launch_count": 4}})");
        WriteFriendSave("friend-bad", R"({"version": 2, "game_state": {}})");
        config.dataFolder = m_Data.Path();
        m_StandIn = std::make_unique<outside::StandInServer>(config);
        m_Settings.Set("entry_url", m_StandIn->Url("/entry.php"));
        m_Sync = std::make_unique<game::CSaveSynchronizationManager>();

        game::CVisitManager::Environment environment;
        environment.internet = [this] { return &m_Monitor; };
        environment.synchronizer = [this]
        {
            m_SyncRequests++;
            return m_Sync.get();
        };
        environment.mapOptions = [this] { return Options(); };
        environment.guid = [] { return std::string("player-1"); };
        game::CVisitManager::CreateInstance(std::move(environment));
        Open();
        ob::core::SetRootWindowSource([this] { return m_Window.get(); });
    }
    void TearDown() override
    {
        ob::core::SetRootWindowSource(nullptr);
        m_Window.reset();
        game::CVisitManager::DestroyInstance();
        m_Sync.reset();
        game::LoadedStateCache::Clear();
        m_StandIn.reset();
        MapWindowTest::TearDown();
    }

    static std::string FriendLayout()
    {
        return "<?xml version=\"1.0\"?><GUI><window id=\"friend_location_quilo_window\">"
               "<box_widget id=\"one\"><box_widget id=\"wood\"><label_widget "
               "id=\"resource_value\"/></box_widget>"
               "</box_widget><label_widget id=\"label_friend\"/><label_widget id=\"label_sign\"/>" +
               PlacedButton("close_button", 100) + "</window></GUI>";
    }
    void WriteGameScript(const std::string& json)
    {
        const std::string path = m_Data.Path() + "/game/game.json";
        ASSERT_TRUE(os::WriteWholeFile(path, json.data(), json.size()));
    }
    void WriteFriendSave(const std::string& guid, const std::string& save)
    {
        const std::string document = R"({"version": 1, "data": {"progress_data": {"save": )" + save + "}}}";
        const std::string path = m_Data.Path() + "/sync/fenrik/" + guid + ".json";
        ASSERT_TRUE(os::WriteWholeFile(path, document.data(), document.size()));
    }

    // A frame of the game: the clocks, the map screen's tree, the visit tick and the synchroniser.
    void GameFrame()
    {
        WindowFrame();
        game::CVisitManager::Instance().Tick();
        m_Sync->Update();
    }
    template <class Done> bool FramesUntil(Done done, int frames = 3000)
    {
        for (int i = 0; i < frames; ++i)
        {
            if (done())
                return true;
            GameFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // A player's press on the friend's map once it has shown: until its fade-in ends, a blocker
    // over it takes every press.
    void Press(game::CVisitMapWindow& window, const char* name)
    {
        ASSERT_TRUE(FramesUntil([&] { return window.GetModalChild() == nullptr; })) << "the map never showed";
        ob::gui::CBaseWidget* widget = game::FindChildWidget(window, name);
        ASSERT_NE(widget, nullptr) << name;
        testing_support::PressWidget(*widget);
    }
    game::CVisitManager& Manager() { return game::CVisitManager::Instance(); }
    game::CVisitMapWindow* FriendWindow() { return Manager().GetVisitMapWindow(); }
    bool VisitOf(const std::string& guid)
    {
        return FriendWindow() != nullptr && Manager().GetCurrentVisit() != nullptr &&
               Manager().GetCurrentVisit()->GetFriend().guid == guid;
    }
    // The message box on top of everything, when there is one.
    game::CMessageBox* TopMessageBox() { return dynamic_cast<game::CMessageBox*>(ob::core::GetTopWindow()); }
    // The actions the stand-in answered, from its log, in order.
    size_t GameRequests() const
    {
        std::string log;
        os::ReadWholeFile(m_StandIn->LogFile(), log);
        return static_cast<size_t>(std::count(log.begin(), log.end(), '\n'));
    }
    game::FriendInfo Friend(const std::string& guid)
    {
        game::FriendInfo info;
        info.guid = guid;
        info.name = ob::Utf8ToWide(guid);
        return info;
    }

    testing_support::TempDir m_Data;
    outside::ServerConfig config;
    testing_support::ScopedGameSettings m_Settings;
    testing_support::KeshEntryForTest m_Entry;
    std::unique_ptr<outside::StandInServer> m_StandIn;
    std::unique_ptr<game::CSaveSynchronizationManager> m_Sync;
    int m_SyncRequests = 0;
};

TEST_F(VisitManagerTest, TheFriendLocationButtonShowsTheFriendsMapWithTheMapsCamera)
{
    m_Window->GetSceneView()->SetZoom(0.8f);
    m_Window->GetSceneView()->MoveTo({-300, -200});
    const float zoom = m_Window->GetSceneView()->GetZoom();
    const ob::misc::IntVector position = m_Window->GetSceneView()->GetPosition();

    Manager().VisitRandomFriend();
    ASSERT_TRUE(FramesUntil([&] { return VisitOf("friend-1"); }));
    game::CVisitMapWindow* window = FriendWindow();
    EXPECT_EQ(m_Window->GetModalChild().get(), window);
    EXPECT_TRUE(m_Window->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_EQ(window->GetSceneView()->GetZoom(), zoom);
    EXPECT_EQ(window->GetSceneView()->GetPosition().x, position.x);
    EXPECT_EQ(window->GetSceneView()->GetPosition().y, position.y);
    EXPECT_EQ(game::CVisitMap::Current(), window->GetVisitMap());
    EXPECT_EQ(Manager().GetCurrentVisit()->m_Used, 80);
    auto* sign = dynamic_cast<ob::gui::CLabelWidget*>(game::FindChildWidget(*window, "label_sign"));
    ASSERT_NE(sign, nullptr);
    // The helps left "of" the day's limit, each number apart from the word.
    EXPECT_EQ(sign->GetText(), u"20 " + game::MapString(203) + u" 100");
    auto* name = dynamic_cast<ob::gui::CLabelWidget*>(game::FindChildWidget(*window, "label_friend"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), u"Ann");
    EXPECT_EQ(m_SyncRequests, 1);

    // The player's own wood against the player's own capacity.
    Own("wood", 12);
    auto* wood = dynamic_cast<ob::gui::CLabelWidget*>(game::FindChildWidget(*window, "resource_value"));
    ASSERT_NE(wood, nullptr);
    // Without a capacity the amount stands alone.
    const int capacity = game::Service<game::ICurrentMap>()->GetResourceCapacity("wood");
    EXPECT_EQ(ob::WideToUtf8(wood->GetText()), capacity > 0 ? "12/" + std::to_string(capacity) : "12");

    // Escape is taken and changes nothing.
    EXPECT_TRUE(window->OnKeyDown(game::CVisitMapWindow::kEscape, 0, 0, false));
    EXPECT_EQ(FriendWindow(), window);

    // The same friend again: nothing is sent.
    const size_t before = GameRequests();
    Manager().VisitFriend(Friend("friend-1"));
    FramesUntil([] { return false; }, 40);
    EXPECT_EQ(GameRequests(), before);
    EXPECT_EQ(FriendWindow(), window);

    // A second friend from the first keeps the first's camera.
    window->GetSceneView()->SetZoom(0.9f);
    window->GetSceneView()->MoveTo({-120, -60});
    const float friendZoom = window->GetSceneView()->GetZoom();
    const ob::misc::IntVector friendPosition = window->GetSceneView()->GetPosition();
    Manager().VisitFriend(Friend("friend-2"));
    ASSERT_TRUE(FramesUntil([&] { return VisitOf("friend-2"); }));
    EXPECT_NE(FriendWindow(), window);
    EXPECT_EQ(FriendWindow()->GetSceneView()->GetZoom(), friendZoom);
    EXPECT_EQ(FriendWindow()->GetSceneView()->GetPosition().x, friendPosition.x);
    EXPECT_EQ(FriendWindow()->GetSceneView()->GetPosition().y, friendPosition.y);

    // Back to the first friend: its state comes from the cache, no sync request.
    Manager().VisitFriend(Friend("friend-1"));
    ASSERT_TRUE(FramesUntil([&] { return VisitOf("friend-1"); }));
    EXPECT_EQ(m_SyncRequests, 2);

    // The way back: the player's map shows again and the visit is over.
    Press(*FriendWindow(), "close_button");
    ASSERT_TRUE(
        FramesUntil([&] { return FriendWindow() == nullptr && m_Window->GetModalChild() == nullptr; }));
    EXPECT_FALSE(m_Window->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_EQ(Manager().GetCurrentVisit(), nullptr);

    // So the same friend can be visited again, and again after the next way back.
    Manager().VisitFriend(Friend("friend-1"));
    ASSERT_TRUE(FramesUntil([&] { return VisitOf("friend-1"); }));
    EXPECT_EQ(m_Window->GetModalChild().get(), FriendWindow());
    Press(*FriendWindow(), "close_button");
    ASSERT_TRUE(
        FramesUntil([&] { return FriendWindow() == nullptr && m_Window->GetModalChild() == nullptr; }));
    EXPECT_EQ(Manager().GetCurrentVisit(), nullptr);
    Manager().VisitFriend(Friend("friend-1"));
    ASSERT_TRUE(FramesUntil([&] { return VisitOf("friend-1"); }));
}

TEST_F(VisitManagerTest, OfflineOrWithoutAStateTheVisitEndsInTheNotice)
{
    // Offline: no request; the connection window closes and the screen lights up.
    m_Monitor.StartPolling({"127.0.0.1", "80"});
    m_Online = false;
    ASSERT_TRUE(FramesUntil([&] { return !m_Monitor.IsAvailable(); }));
    const size_t before = GameRequests();
    Manager().VisitFriend(Friend("friend-1"));
    EXPECT_NE(TopMessageBox(), nullptr);
    EXPECT_EQ(GameRequests(), before);
    EXPECT_EQ(Manager().GetCurrentVisit(), nullptr);
    m_Window->CloseModalChild();

    // Online again, a save that is no game state: the notice, nothing cached.
    m_Online = true;
    ASSERT_TRUE(FramesUntil([&] { return m_Monitor.IsAvailable(); }));
    Manager().VisitFriend(Friend("friend-bad"));
    ASSERT_TRUE(FramesUntil([&] { return TopMessageBox() != nullptr; }));
    EXPECT_EQ(Manager().GetCurrentVisit(), nullptr);
    EXPECT_EQ(game::LoadedStateCache::Find("friend-bad"), nullptr);
    EXPECT_EQ(Manager().GetConnectionWindow(), nullptr);
}

TEST_F(VisitManagerTest, AnEleventhFriendEvictsTheFirstState)
{
    const std::string text = R"({"version": 1, "game_state": {}})";
    for (int i = 1; i <= 10; ++i)
        ASSERT_NE(game::LoadedStateCache::Add("friend-" + std::to_string(i), text), nullptr);
    bool loaded = false;
    Manager().LoadFriendState("friend-11",
                              [&](std::shared_ptr<game::CGameState> state) { loaded = state != nullptr; });
    ASSERT_TRUE(FramesUntil([&] { return loaded; }));
    EXPECT_EQ(game::LoadedStateCache::Find("friend-1"), nullptr);
    EXPECT_NE(game::LoadedStateCache::Find("friend-2"), nullptr);
    EXPECT_NE(game::LoadedStateCache::Find("friend-11"), nullptr);

    bool empty = true;
    Manager().LoadFriendState("", [&](std::shared_ptr<game::CGameState> state) { empty = state == nullptr; });
    EXPECT_TRUE(empty);
}

TEST_F(VisitManagerTest, HouseClicksAndTheLimitsCheat)
{
    // Without a visit nothing is sent and nobody is called back.
    bool called = false;
    Manager().ClickHouse("mill", [&](bool, const std::map<std::string, int>&) { called = true; });
    FramesUntil([] { return false; }, 20);
    EXPECT_FALSE(called);

    Manager().VisitFriend(Friend("friend-1"));
    ASSERT_TRUE(FramesUntil([&] { return VisitOf("friend-1"); }));
    game::CVisit* visit = Manager().GetCurrentVisit();
    std::map<std::string, int> rewards;
    bool ok = false;
    visit->m_Used = 3;
    Manager().ClickHouse("mill",
                         [&](bool success, const std::map<std::string, int>& got)
                         {
                             called = true;
                             ok = success;
                             rewards = got;
                         });
    ASSERT_TRUE(FramesUntil([&] { return called; }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(rewards, (std::map<std::string, int>{{"wood", 5}}));
    EXPECT_EQ(visit->m_Used, 80) << "a good reply resets the visit";

    // "R": nothing with "debug" off; with it on the cheat, then location-info, then the reset.
    visit->m_Used = 7;
    const size_t before = GameRequests();
    FriendWindow()->OnKeyDown(game::CVisitMapWindow::kKeyR, 0, 0, false);
    FramesUntil([] { return false; }, 40);
    EXPECT_EQ(GameRequests(), before);
    m_Settings.Set("debug", "1");
    FriendWindow()->OnKeyDown(game::CVisitMapWindow::kKeyR, 0, 0, false);
    ASSERT_TRUE(FramesUntil([&] { return visit->m_Used == 80; }));
    EXPECT_EQ(GameRequests(), before + 2);
}

} // namespace

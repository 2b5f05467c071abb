// The sample schedules served by the stand-in server, on its clock: what the game sees of them.

#include "Game/Schedules/CAppearanceScheduler.h"

#include "Game/Events/CTimeClient.h"
#include "Game/Online/tests/OnlineFixture.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/ScheduleHost.h"
#include "Game/Services/UserIdentity.h"
#include "Game/State/Classes/CMapState.h"
#include "os/file.h"
#include "outside/server/StandInServer.h"
#include "testing/EventsServiceRecorders.h"
#include "testing/GameWorldClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{

// Supplies only the folder. Activation listeners are dropped, so nothing but Init and Advance
// drives the scheduler here.
class Host : public game::IScheduleHost
{
public:
    explicit Host(std::string folder) : m_Folder(std::move(folder)) {}
    std::string GetPropertiesFolder() override { return m_Folder; }
    void ConnectActivation(const void*, std::function<void(bool)>) override {}
    void DisconnectActivation(const void*) override {}
    std::string m_Folder;
};

// Its answers are fixed and its calls do nothing; the state is the part the test reads back, for
// the checksum.
class Owner : public game::IChestScheduleOwner
{
public:
    game::CChestState& GetChestState() override { return m_State; }
    int GetChestMode() const override { return 0; }
    int64_t GetShowWindowCooldown() const override { return 14400; }
    bool IsTimeUp() const override { return false; }
    void UpdateChest() override {}
    void OpenStartWindow() override {}
    void ShowOfflineInfo() override {}
    game::CChestState m_State{nullptr, ob::ShortString("chest")};
};

class ScheduleStandIn : public online_test::OnlineTest
{
};

TEST_F(ScheduleStandIn, TheSampleChestScheduleComesFromTheResourceFolderOnTheServersClock)
{
    std::string schedule;
    // Reads the schedule from the built content, so the expectations below follow that file and
    // must change with it.
    ASSERT_TRUE(os::ReadWholeFile(
        std::string(OB_BUILT_CONTENT_DIR) + "/serverdata/game/res/chests_schedule.xml", schedule));
    testing_support::TempDir data;
    // Declared before the server that reads from it, so the folder is removed only after the
    // server has gone.
    data.Write("game/res/chests_schedule.xml", schedule);
    // 2027-04-01T00:00:00 UTC on the server; the player's clock is a day behind.
    const int64_t serverNow = 1806537600;
    outside::ServerConfig config;
    config.dataFolder = data.Path();
    config.clock = [serverNow] { return static_cast<long long>(serverNow); };
    outside::StandInServer server(config);
    // Must be set before Init, which starts the download from this address.
    m_Settings.Set("resource_url", server.Url("/res"));

    // 86400 s behind the server, so the scheduler has to allow for the difference when it places
    // the entries on the local clock.
    auto clock = std::make_shared<game_test::CFakeGameClock>((serverNow - 86400) * 1000);
    game::CScopedService<game::IGameClock> clockService(clock);
    game::CScopedService<game::IScheduleHost> host(std::make_shared<Host>(m_Dir.MakeFolder("properties")));
    game::CScopedService<game::IUserIdentity> user(
        std::make_shared<testing_support::FixedUserIdentity>("g-1"));
    game::CTimeClient times(server.Url("/entry.php"));
    Owner owner;
    game::CChestScheduler scheduler(owner, &times);
    scheduler.Init();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits for the whole chain: the download, its parse, then the server's time. The loop also
    // ends at the deadline, and the assertion after it tells the two apart.
    while (scheduler.GetCurrentEntry() == nullptr && std::chrono::steady_clock::now() < deadline)
    {
        times.Poll();
        scheduler.Advance();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_NE(scheduler.GetCurrentEntry(), nullptr);
    EXPECT_EQ(std::string(scheduler.GetCurrentEntry()->m_Id.View()), "chest_2027_spring");
    EXPECT_EQ(std::string(scheduler.GetCurrentBooster().View()), "map_booster_hog_score");
    // Counts every entry read from the schedule, not just the current one.
    EXPECT_EQ(scheduler.GetEntries().size(), 3u);
    EXPECT_NE(owner.m_State.m_FileCrc.Get(), 0);
}

} // namespace

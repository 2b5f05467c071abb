// The program's entry: "--version" alone, and a start that the data-file check stops.

#include "Game/App/GameEntry.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/RandomSource.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Root/CGameState.h"

#include "engine/core/CGameConfig.h"
#include "engine/core/CTimeSystem.h"
#include "engine/core/app/CInputManager.h"
#include "engine/core/app/InputReplay.h"
#include "engine/graphics/CD3D9Context.h"
#include "kesh/Entry.h"
#include "os/folders.h"
#include "os/message_box.h"
#include "os/recording_render_device.h"
#include "testing/AppRecordingServices.h"
#include "testing/AppTestSupport.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// Runs game::RunGame against substituted surroundings and checks the exit code, the message boxes,
// the recorded service calls and the log. The fixture puts a box recorder, a user folder, a log
// capture and a render device in place before a test and takes them out afterwards, because these
// are process-wide and would otherwise reach later tests. Tests choose how a start fails by
// clearing a flag on the recording services before they call RunGame. The service check and the
// replay test leave RunGame out and call the start-up helpers directly.
struct Boxes : os::IMessageBoxBackend
{
    void Show(const std::string& caption, const std::string& text, os::MessageBoxKind) override
    {
        shown.push_back({caption, text});
    }
    std::vector<std::pair<std::string, std::string>> shown;
};

// The members are built before SetUp and destroyed after TearDown, so the raw pointers to m_Boxes
// and m_Device handed to process-wide objects stay valid for the whole test, provided TearDown
// withdraws them.
class GameEntryTest : public testing_support::TempTreeTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the user folder and the log file below are both
        // placed under m_AppData.
        TempTreeTest::SetUp();
        m_Folder = os::CurrentFolder();
        m_Previous = os::SetMessageBoxBackend(&m_Boxes);
        ob::core::CGameConfig& config = ob::core::CGameConfig::Instance();
        m_SavedFolder = config.m_UserFolder;
        config.m_UserFolder = ob::fs::CPath::FromUtf8(m_AppData);
        m_Log = std::make_unique<testing_support::LogCapture>(m_AppData + "/log.oblog");
        ob::graphics::CD3D9Context::Instance().SetBackend(&m_Device);
        // Starts with no factories, so the version test can take an unset sessionManager as proof
        // that the entry installed nothing.
        kesh::ClearServiceFactories();
    }
    void TearDown() override
    {
        kesh::ClearServiceFactories();
        ob::graphics::CD3D9Context::Instance().SetBackend(nullptr);
        // Ends the capture here, while the fixture's other replacements are being undone; left
        // alone it would last until the fixture's destructor.
        m_Log.reset();
        ob::core::CGameConfig::Instance().m_UserFolder = m_SavedFolder;
        os::SetMessageBoxBackend(m_Previous);
        os::SetCurrentFolder(m_Folder);
    }

    Boxes m_Boxes;
    os::IMessageBoxBackend* m_Previous = nullptr;
    std::string m_Folder;
    ob::fs::CPath m_SavedFolder;
    std::unique_ptr<testing_support::LogCapture> m_Log;
    os::RecordingRenderDevice m_Device;
    testing_support::AppServicesScope m_Scope;
};

TEST_F(GameEntryTest, VersionAnywhereShowsOnlyTheVersionBox)
{
    // The option is found inside a longer argument and after another one: "x--versionx" in third
    // place is enough, and the exit code is 0.
    EXPECT_EQ(game::RunGame({"fernhollow", "-windowed", "x--versionx"}), 0);
    ASSERT_EQ(m_Boxes.shown.size(), 1u);
    EXPECT_EQ(m_Boxes.shown[0].first, "Version");
    const std::string& text = m_Boxes.shown[0].second;
    // Compares only the tail of the text, so whatever precedes the revision line may change
    // without breaking the test.
    EXPECT_EQ(text.substr(text.size() - std::string("Game Template Rev.\n").size()), "Game Template Rev.\n");
    // Nothing else ran: no service factory for the platform entry, no start of the game.
    EXPECT_FALSE(kesh::GetServiceFactories().sessionManager);
    EXPECT_EQ(kesh::GetEntry(), nullptr);
    EXPECT_TRUE(m_Scope.services->record.empty());
    EXPECT_EQ(os::CurrentFolder(), m_Folder);
}

// Has no pure virtual functions, so the interface itself can be instantiated below as its own
// implementation.
struct IUnplugged
{
    virtual ~IUnplugged() = default;
    // A static member is initialised before the tests run, so the interface counts as declared for
    // the whole program even though nothing installs it.
    inline static const game::CServiceDeclaration<IUnplugged> kServiceDeclaration{};
};

// What the run tests look for: the start-up check names each declared interface that nothing
// installed, once, at error level; one installed is not named.
TEST_F(GameEntryTest, TheStartUpCheckNamesEachInterfaceNothingInstalled)
{
    const auto named = [](const std::vector<std::string>& names, const std::string& name)
    { return std::find(names.begin(), names.end(), name) != names.end(); };
    EXPECT_TRUE(named(game::ReportUninstalledServices(), "(anonymous namespace)::IUnplugged"));
    // The count is taken after a single call of the check; a second call before this line could
    // add another line and break the expected 1.
    EXPECT_EQ(m_Log->Count("[services][3]: Nothing installed for (anonymous namespace)::IUnplugged when the game "
                           "starts"),
              1u)
        << m_Log->Text();
    // From here to the end of the test the interface has an implementation, so the same check must
    // now leave it out.
    game::CScopedService<IUnplugged> plugged(std::make_shared<IUnplugged>());
    EXPECT_FALSE(named(game::ReportUninstalledServices(), "(anonymous namespace)::IUnplugged"));
}

TEST_F(GameEntryTest, ADataFileMismatchShowsItsBoxShutsDownAndExitsWithOne)
{
    // Has to be set before RunGame, which performs the check during the call and returns only
    // after shutting down.
    m_Scope.services->checksumOk = false;
    testing_support::TestShell shell;
    EXPECT_EQ(game::RunGame({"fernhollow"}, &shell), 1);
    ASSERT_EQ(m_Boxes.shown.size(), 1u);
    // The texts of "$796" and "$6207" (the sample strings hold neither, so the factory says so).
    EXPECT_NE(m_Boxes.shown[0].first.find("796"), std::string::npos);
    EXPECT_NE(m_Boxes.shown[0].second.find("6207"), std::string::npos);
    const auto& services = *m_Scope.services;
    // The order shows that the failed check still leads through the normal release of services,
    // while the loading window is never reached.
    EXPECT_LT(services.IndexOf("check resources checksum"), services.IndexOf("delete user manager"));
    EXPECT_EQ(services.Count("show loading window"), 0u);
    EXPECT_EQ(m_Log->Count("shutdown..."), 1u);
    EXPECT_EQ(kesh::GetEntry(), nullptr); // released
    EXPECT_EQ(game::CGameState::Get(), nullptr);
}

TEST_F(GameEntryTest, AStartWithoutItsDescriptionsShowsTheDataBoxAndExitsWithOne)
{
    m_Scope.services->staticDataOk = false;
    testing_support::TestShell shell;
    EXPECT_EQ(game::RunGame({"fernhollow"}, &shell), 1);
    // Stops the test on an empty list, since back() on an empty vector is undefined. Only the last
    // box is examined, so earlier ones are allowed.
    ASSERT_FALSE(m_Boxes.shown.empty());
    EXPECT_NE(m_Boxes.shown.back().second.find("6207"), std::string::npos);
    const auto& services = *m_Scope.services;
    EXPECT_EQ(services.Count("show intro window"), 0u);
    EXPECT_EQ(services.Count("create map window"), 0u);
    EXPECT_EQ(m_Log->Count("shutdown..."), 1u);
}

TEST(ReplaySources, AReplayRunsClockMovesWithTheReplayAloneAndItsDrawsFollowTheSeed)
{
    // The current clock and random source go into scoped holders before InstallReplaySources
    // changes what both of them deliver.
    game::CScopedService<game::IGameClock> clock(game::Service<game::IGameClock>());
    game::CScopedService<game::IRandomSource> random(game::Service<game::IRandomSource>());
    ob::core::InputReplay& replay = ob::core::InputReplay::Instance();
    // Two records, at 250 and 900 ms.
    ASSERT_TRUE(replay.Load({16, 0, 0, 0, 2,    0, 0, 0, 250, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0,
                             0,  0, 0, 0, 0x84, 3, 0, 0, 9,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ob::core::CTimeGroup root;
    ob::gui::CInputManager input;
    replay.Start(root);

    game::InstallReplaySources(42);
    EXPECT_EQ(game::WallClockMs(), game::kReplayStartMs);
    // At 300 only the record at 250 is due, so the clock reads start + 250 rather than start +
    // 300: it takes the record's time, not the group's.
    root.m_Time = 300;
    replay.Step(input, root, nullptr);
    EXPECT_EQ(game::WallClockMs(), game::kReplayStartMs + 250);
    root.m_Time = 5000;
    replay.Step(input, root, nullptr);
    EXPECT_EQ(game::WallClockMs(), game::kReplayStartMs + 900) << "still after the last record";
    std::vector<int> draws;
    for (int i = 0; i < 4; ++i)
        draws.push_back(game::Service<game::IRandomSource>()->Next());

    // Installing again with the same seed starts the sequence over, so the next four draws must
    // equal the first four.
    game::InstallReplaySources(42);
    std::vector<int> again;
    for (int i = 0; i < 4; ++i)
        again.push_back(game::Service<game::IRandomSource>()->Next());
    EXPECT_EQ(again, draws);
    replay.Load({16, 0, 0, 0, 0, 0, 0, 0});
}

} // namespace

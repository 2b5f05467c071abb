// The program's entry: "--version" alone, and a start that the data-file check stops.

#include "Game/App/GameEntry.h"
#include "Game/State/Root/CGameState.h"

#include "engine/core/CGameConfig.h"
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

namespace
{

struct Boxes : os::IMessageBoxBackend
{
    void Show(const std::string& caption, const std::string& text, os::MessageBoxKind) override
    {
        shown.push_back({caption, text});
    }
    std::vector<std::pair<std::string, std::string>> shown;
};

class GameEntryTest : public testing_support::TempTreeTest
{
protected:
    void SetUp() override
    {
        TempTreeTest::SetUp();
        m_Folder = os::CurrentFolder();
        m_Previous = os::SetMessageBoxBackend(&m_Boxes);
        ob::core::CGameConfig& config = ob::core::CGameConfig::Instance();
        m_SavedFolder = config.m_UserFolder;
        config.m_UserFolder = ob::fs::CPath::FromUtf8(m_AppData);
        m_Log = std::make_unique<testing_support::LogCapture>(m_AppData + "/log.oblog");
        ob::graphics::CD3D9Context::Instance().SetBackend(&m_Device);
        kesh::ClearServiceFactories();
    }
    void TearDown() override
    {
        kesh::ClearServiceFactories();
        ob::graphics::CD3D9Context::Instance().SetBackend(nullptr);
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
    EXPECT_EQ(game::RunGame({"fernhollow", "-windowed", "x--versionx"}), 0);
    ASSERT_EQ(m_Boxes.shown.size(), 1u);
    EXPECT_EQ(m_Boxes.shown[0].first, "Version");
    const std::string& text = m_Boxes.shown[0].second;
    EXPECT_EQ(text.substr(text.size() - std::string("Game Template Rev.\n").size()), "Game Template Rev.\n");
    // Nothing else ran: no service factory for the platform entry, no start of the game.
    EXPECT_FALSE(kesh::GetServiceFactories().sessionManager);
    EXPECT_EQ(kesh::GetEntry(), nullptr);
    EXPECT_TRUE(m_Scope.services->record.empty());
    EXPECT_EQ(os::CurrentFolder(), m_Folder);
}

TEST_F(GameEntryTest, ADataFileMismatchShowsItsBoxShutsDownAndExitsWithOne)
{
    m_Scope.services->checksumOk = false;
    testing_support::TestShell shell;
    EXPECT_EQ(game::RunGame({"fernhollow"}, &shell), 1);
    ASSERT_EQ(m_Boxes.shown.size(), 1u);
    // The texts of "$796" and "$6207" (the sample strings hold neither, so the factory says so).
    EXPECT_NE(m_Boxes.shown[0].first.find("796"), std::string::npos);
    EXPECT_NE(m_Boxes.shown[0].second.find("6207"), std::string::npos);
    const auto& services = *m_Scope.services;
    EXPECT_LT(services.IndexOf("check resources checksum"), services.IndexOf("delete user manager"));
    EXPECT_EQ(services.Count("show loading window"), 0u);
    EXPECT_EQ(m_Log->Count("shutdown..."), 1u);
    EXPECT_EQ(kesh::GetEntry(), nullptr); // released
    EXPECT_EQ(game::CGameState::Get(), nullptr);
}

} // namespace

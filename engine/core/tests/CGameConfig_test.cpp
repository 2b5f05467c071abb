/*
 * Checks how a configuration is built from game.xml in the current folder and from an optional
 * second file in the shared folder. The constructor does the loading, so a test writes its files
 * first, constructs the object and then looks at its fields, the folders made on disk and the log.
 * The first file fixes the company and product folders; the second may replace the settings tree
 * and override fields, but the folders stay. The fixture therefore switches the process to a
 * temporary working folder and restores the old one afterwards. The last test uses the
 * process-wide instances and can only compare them with each other.
 */
#include "engine/core/CGameConfig.h"
#include "engine/fs/CFileAccessPoints.h"
#include "os/folders.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using ob::core::CGameConfig;

// Application data, shared data and a working folder in a temporary tree; the test runs in "work".
class GameConfig : public testing_support::TempTreeTest
{
protected:
    void SetUp() override
    {
        TempTreeTest::SetUp();
        // Remembered before the switch: the current folder belongs to the whole process, and later
        // tests would otherwise start in this test's temporary tree.
        m_OldFolder = os::CurrentFolder();
        m_Work = m_Dir.MakeFolder("work");
        ASSERT_TRUE(os::SetCurrentFolder(m_Work));
        m_Log = std::make_unique<testing_support::LogCapture>(m_Dir / "test.oblog");
    }
    void TearDown() override { os::SetCurrentFolder(m_OldFolder); }

    // The first argument becomes the attributes of the settings element; the second is appended
    // after it, as further top-level elements.
    void WriteGameXml(const std::string& settings, const std::string& more = "")
    {
        m_Dir.Write("work/game.xml", "<?xml version=\"1.0\"?><settings " + settings + "/>" + more);
    }
    static std::string Utf8(const ob::WString& w) { return ob::WideToUtf8(w); }

    std::string m_OldFolder, m_Work;
    std::unique_ptr<testing_support::LogCapture> m_Log;
};

TEST_F(GameConfig, ReadsSettingsAndMakesTheFolders)
{
    WriteGameXml(R"(company="Acme" product="Game" version="12" window_title="T" full_version="1.2.3")",
                 "<other k='v'/>");
    CGameConfig config;
    EXPECT_EQ(Utf8(config.m_Company), "Acme");
    EXPECT_EQ(Utf8(config.m_Product), "Game");
    EXPECT_EQ(config.m_Version, 12u);
    // The file has no debug attribute, and a missing one reads as 0.
    EXPECT_EQ(config.m_Debug, 0u);
    EXPECT_EQ(Utf8(config.m_WindowTitle), "T");
    EXPECT_EQ(Utf8(config.m_FullVersion), "1.2.3");
    EXPECT_EQ(config.m_UserFolder.ToUtf8(), m_AppData + "/Acme/Game");
    EXPECT_EQ(config.m_SharedFolder.ToUtf8(), m_Shared + "/Acme/Game");
    EXPECT_EQ(config.m_UserFolder.m_AccessPoint, 0);
    // Elements beside settings are kept in the tree as well, so other code can look them up.
    EXPECT_NE(config.m_Settings->FindGroup("other"), nullptr);

    // Owner-only user folders; the shared folder is never writable by others.
    EXPECT_TRUE(os::IsFolder(m_AppData + "/Acme/Game"));
    // The mask drops the file type bits. The parent folder is checked too, since both levels are
    // created here.
    EXPECT_EQ(os::GetMode(m_AppData + "/Acme") & 0777, 0700u);
    EXPECT_EQ(os::GetMode(m_AppData + "/Acme/Game") & 0777, 0700u);
    EXPECT_TRUE(os::IsFolder(m_Shared + "/Acme/Game"));
    EXPECT_EQ(os::GetMode(m_Shared + "/Acme/Game") & 0002, 0u);
    EXPECT_EQ(os::GetMode(m_Shared + "/Acme") & 0002, 0u);
}

TEST_F(GameConfig, ExistingFoldersKeepTheirRights)
{
    // 0755 differs from the 0700 a new user folder gets, so any change of rights on an existing
    // folder would show.
    ASSERT_TRUE(os::CreateFolders(m_AppData + "/Acme/Game", 0755));
    WriteGameXml(R"(company="Acme" product="Game")");
    CGameConfig config;
    EXPECT_EQ(os::GetMode(m_AppData + "/Acme/Game") & 0777, 0755u);
}

TEST_F(GameConfig, DefaultsAndNumbers)
{
    struct Case
    {
        const char* settings;
        uint32_t debug;
        uint32_t version;
        size_t badLines;
    };
    // An empty value counts as 0 without a complaint, while "12abc" is refused as a whole: the
    // version stays 0, not 12, and one line is logged.
    const Case cases[] = {
        {R"(debug="")", 0, 0, 0},
        {R"(debug="2" version="7")", 2, 7, 0},
        {R"(version="12abc")", 0, 0, 1},
        {R"(debug="x" version="-")", 0, 0, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.settings);
        WriteGameXml(c.settings);
        // The log grows across the cases, so only the difference belongs to this one.
        const size_t before = m_Log->Count("is not a number");
        CGameConfig config;
        EXPECT_EQ(config.m_Debug, c.debug);
        EXPECT_EQ(config.m_Version, c.version);
        EXPECT_EQ(m_Log->Count("is not a number") - before, c.badLines);
        EXPECT_EQ(Utf8(config.m_Company), "Vestra Fernwick");
        // With an empty product the path ends in the slash that follows the default company.
        EXPECT_EQ(config.m_UserFolder.ToUtf8(), m_AppData + "/Vestra Fernwick/");
    }
}

TEST_F(GameConfig, AdditionalFileReplacesTheTreeButNotTheFolders)
{
    WriteGameXml(R"(company="Acme" product="Game" version="3")", "<shipped/>");
    // Both names exist in the shared folder; win.game.xml wins and game.xml is not read, or the
    // product would be "NotThisOne".
    m_Dir.Write("shared/Acme/Game/win.game.xml",
                R"(<?xml version="1.0"?><settings product="Other"/><extra/>)");
    m_Dir.Write("shared/Acme/Game/game.xml", R"(<?xml version="1.0"?><settings product="NotThisOne"/>)");
    CGameConfig config;
    EXPECT_EQ(Utf8(config.m_Product), "Other");
    EXPECT_EQ(Utf8(config.m_Company), "Acme");
    EXPECT_EQ(config.m_Version, 3u); // not set again: kept
    EXPECT_EQ(config.m_UserFolder.ToUtf8(), m_AppData + "/Acme/Game");
    EXPECT_EQ(config.m_SharedFolder.ToUtf8(), m_Shared + "/Acme/Game");
    // The tree is replaced, not merged: "shipped" is gone and exactly two groups remain, settings
    // and extra. Fields the second file leaves out keep their values from the first.
    EXPECT_EQ(config.m_Settings->FindGroup("shipped"), nullptr);
    EXPECT_NE(config.m_Settings->FindGroup("extra"), nullptr);
    EXPECT_EQ(config.m_Settings->CountGroups(""), 2);
    EXPECT_TRUE(config.m_Settings->GetName().Empty());
    EXPECT_EQ(
        m_Log->Count("[core][1]: Loading additional game.xml from '" + m_Shared + "/Acme/Game/win.game.xml'"),
        1u);
    // The folders were settled from the first file, so the new product name creates none.
    EXPECT_FALSE(os::PathExists(m_AppData + "/Acme/Other"));
}

TEST_F(GameConfig, SharedGameXmlStandsInForWinGameXml)
{
    WriteGameXml(R"(company="Acme" product="Game")");
    m_Dir.Write("shared/Acme/Game/game.xml", R"(<?xml version="1.0"?><settings window_title="Shared"/>)");
    CGameConfig config;
    EXPECT_EQ(Utf8(config.m_WindowTitle), "Shared");
    EXPECT_EQ(Utf8(config.m_Product), "Game");
    EXPECT_TRUE(config.Load()); // and again: game.xml, then the shared one
}

TEST_F(GameConfig, UnreadableAdditionalFileKeepsTheFirstTree)
{
    WriteGameXml(R"(company="Acme" product="Game")", "<shipped/>");
    // The text lacks the opening <?xml?> line, which is enough for the read to fail; the tree from
    // the first file must then survive.
    m_Dir.Write("shared/Acme/Game/win.game.xml", "<settings product='Broken'/>");
    CGameConfig config;
    EXPECT_EQ(Utf8(config.m_Product), "Game");
    EXPECT_NE(config.m_Settings->FindGroup("shipped"), nullptr);
    EXPECT_EQ(
        m_Log->Count("[core][3]: CSettings::LoadXml failed on file " + m_Shared + "/Acme/Game/win.game.xml"),
        1u);
}

TEST_F(GameConfig, NoGameXmlLeavesDefaultsAndEmptyFolders)
{
    CGameConfig config;
    EXPECT_EQ(m_Log->Count("[core][3]: CSettings::LoadXml failed on file game.xml"), 1u);
    EXPECT_EQ(Utf8(config.m_Company), "Vestra Fernwick");
    EXPECT_TRUE(config.m_Product.empty());
    // The company has its default, but without a file no folder is worked out from it or made on
    // disk.
    EXPECT_TRUE(config.m_UserFolder.Empty());
    EXPECT_TRUE(config.m_SharedFolder.Empty());
    EXPECT_TRUE(config.m_Settings->GetChildren().empty());
    EXPECT_FALSE(os::PathExists(m_AppData + "/Vestra Fernwick"));
}

TEST_F(GameConfig, TheAccessPointsReadTheConfiguredFolders)
{
    // Whichever test made the process-wide pair first, they agree with each other.
    WriteGameXml(R"(company="Acme" product="Game")");
    // Both objects live as long as the process and may have been created under another test's
    // settings, so the checks compare them with each other and not with "Acme" paths.
    ob::fs::CFileAccessPoints& points = ob::fs::CFileAccessPoints::Instance();
    const CGameConfig& config = CGameConfig::Instance();
    auto* shared = dynamic_cast<ob::fs::CFapFileManager*>(points.GetAccessPoint(0).get());
    // The cast gives null for another kind of access point; stopping here avoids reading through
    // it.
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->m_Kind, ob::fs::kFapCommonAppDataDir);
    EXPECT_EQ(shared->m_BaseFolder, config.m_SharedFolder);
    auto* user = dynamic_cast<ob::fs::CFapFileManager*>(points.TablePoint(3).get());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->m_BaseFolder, config.m_UserFolder);
}

} // namespace

/*
 * Builds a game pack holding a good package, a broken one and a text file, then registers, loads
 * and unregisters its contents through GamePackManager. The pack manager is given only the access
 * points, and the test checks its effect by looking packages up in a separate CResourceManager.
 * That manager is created first and outlives the pack manager.
 */
#include "engine/fs/CFileAccessPoints.h"
#include "engine/fs/GamePackManager.h"
#include "engine/res/CResourceManager.h"

#include "ResTestSupport.h"
#include "os/folders.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "tools/gamepack/GamePackWriter.h"

#include <gtest/gtest.h>

namespace
{

using namespace ob::res;

TEST(GamePackPackages, ThePackagesOfGamePackRegisterWithTheResourceManager)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.oblog");
    const std::string old = os::CurrentFolder();
    // The pack is written here and later looked up by its bare name, so this folder is made
    // current before the pack manager starts.
    ASSERT_TRUE(os::SetCurrentFolder(dir.Path()));
    {
        CResourceManager manager;
        res_test::RecordingFactory files("File");
        std::vector<ob::tools::GamePackFile> content = {
            {"gui/main.pkg",
             res_test::MakePackage("gui_main", {"profile1"}, {{"logo", "File", {{"logo-bytes"}}}})},
            {"gui/broken.pkg", res_test::Bytes("not a package")},
            {"gui/readme.txt", res_test::Bytes("text")},
        };
        std::vector<uint8_t> pack;
        std::string error;
        ASSERT_TRUE(ob::tools::BuildGamePack(content, pack, error)) << error;
        ASSERT_TRUE(os::WriteWholeFile(dir / "game.pack", pack.data(), pack.size()));

        ob::fs::AccessPointFolders folders;
        folders.m_SharedFolder = ob::fs::CPath(u"/nonexistent/ob_res_tests/shared");
        ob::fs::CFileAccessPoints points(folders);
        ob::fs::GamePackManager packs;
        packs.Init(points);
        ASSERT_TRUE(packs.RegisterGamePackPackages());
        auto it = manager.FindPackage(ob::ShortString("gui_main"));
        ASSERT_NE(it, manager.PackagesEnd());
        ob::fs::CGamePack* gamePack = packs.FindPack(ob::ShortString("game.pack"));
        // In pack order; the broken one under an empty name.
        ASSERT_EQ(gamePack->m_RegisteredPackages.size(), 2u);
        // The input list has main.pkg first, yet the broken package holds index 0, so pack order
        // is not input order. The text file gets no entry.
        EXPECT_TRUE(gamePack->m_RegisteredPackages[0].Empty());
        EXPECT_EQ(gamePack->m_RegisteredPackages[1], "gui_main");
        EXPECT_EQ(manager.LoadPackage(ob::ShortString("gui_main"), std::make_shared<PendingPackages>()),
                  kResOk);

        // The test reads gamePack after this call, so unregistering must end the mapping but keep
        // the pack object.
        packs.UnregisterGamePackPackages();
        EXPECT_EQ(manager.FindPackage(ob::ShortString("gui_main")), manager.PackagesEnd());
        EXPECT_FALSE(gamePack->IsMapped());
    }
    os::SetCurrentFolder(old);
}

} // namespace

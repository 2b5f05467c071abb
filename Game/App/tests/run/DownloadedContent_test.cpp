// The package the sample does not ship, downloaded in the running game on the product's path:
// content/replays/downloaded_content.xml, replayed through the run command. The content server
// refuses the package's file (the stand-in's fault switch) until the profile's progress window,
// opened from the services list's download widget, is open; then it serves it, the window closes by
// itself, and the first library round is played and stored. Judged from what the run left: the
// package on disk as the server holds it, the download manager's installed items, the item's saved
// state, the offer in the stored game and the server's request log.
#include "os/file.h"
#include "os/folders.h"
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>
#include <pugixml.hpp>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using testing_support::CountLines;
using testing_support::FileText;

constexpr const char* kPackageRequest = "GET /content/files/extras/packages/fernhollow_extras.pkg ";

class DownloadedContentTest : public testing_support::GameRunTest
{
protected:
    DownloadedContentTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}

    // The stand-ins' data folder beside the game's; scripts/run copies the sample's server data into
    // it and leaves other files, such as the fault switches, in place.
    std::string ServerData() const { return m_AppData + "/Vestra Fernwick/fernhollow.stand-ins/serverdata"; }

    // Both packages in the game's folder, byte for byte the server's files.
    static void ExpectPackagesAsServed(const std::string& game)
    {
        for (const std::string item : {"extras", "additional"})
        {
            const std::string package = "packages/fernhollow_" + item + ".pkg";
            std::string installed, served;
            ASSERT_TRUE(os::ReadWholeFile(game + "/" + package, installed)) << package;
            ASSERT_TRUE(os::ReadWholeFile(std::string(OB_BUILD_TREE) + "/content/serverdata/content/files/" +
                                              item + "/" + package,
                                          served));
            EXPECT_FALSE(installed.empty());
            EXPECT_EQ(installed, served) << package;
        }
    }
};

TEST_F(DownloadedContentTest, ThePackageRefusedUntilTheProgressWindowOpensIsDownloadedInstalledAndKept)
{
    ASSERT_TRUE(os::CreateFolders(ServerData(), 0700));
    const std::string faults = ServerData() + "/faults.txt";
    const std::string refuse = "/content/files/ status=503\n";
    ASSERT_TRUE(os::WriteFileAtomic(faults, refuse.data(), refuse.size()));

    const std::string replay = m_Dir / "downloaded_content.replay";
    ASSERT_TRUE(WriteReplayFromPlan("downloaded_content.xml", replay));
    testing_support::ChildProcess run;
    ASSERT_TRUE(Start(run, "downloaded_content", {"--replay", replay}));
    // While the file is refused the item stays offered; the player's tap on the widget opens the
    // progress window. From then on the server serves the file.
    const bool opened = WaitForLog("Window window_download_content opened");
    std::remove(faults.c_str());
    int code = -1;
    if (!run.Wait(testing_support::kReplayRunLimitMs, code))
        run.Stop();
    ASSERT_TRUE(opened) << FileText(m_Dir / "downloaded_content.out");
    const std::string log = GameLog();
    ASSERT_EQ(code, 0) << FileText(m_Dir / "downloaded_content.out") << "\n" << log;
    EXPECT_EQ(CountLines(log, "[CDownloadingProfile][1]: ShowProgressDialog"), 1) << log;
    EXPECT_EQ(CountLines(log, "Downloading of the item 'extras' has completed"), 1) << log;
    // A message box logs its template's name ("message_box_ok", ...).
    EXPECT_EQ(CountLines(log, "Window message_box_"), 0) << log;

    // Refused at least once, then served whole exactly once.
    const std::string requests = FileText(StandInsFolder() + "/server.log");
    EXPECT_GE(CountLines(requests, std::string(kPackageRequest) + "503 "), 1) << requests;
    EXPECT_EQ(CountLines(requests, std::string(kPackageRequest) + "200 "), 1) << requests;

    // Both packages installed in the game's folder, byte for byte the server's files.
    const std::string game = GameFolder();
    ASSERT_FALSE(game.empty());
    ExpectPackagesAsServed(game);

    // The download manager counts both packages installed. Its installer keeps the records of its
    // latest installations only (a new one after all were complete drops them), so the records
    // left are complete and without an error.
    pugi::xml_document config;
    ASSERT_TRUE(config.load_file((game + "/downloads/config/config.xml").c_str()));
    const pugi::xml_node manager = config.child("config").child("item_manager");
    EXPECT_EQ(std::string(manager.attribute("update_state").value()), "0");
    for (const char* item : {"extras", "additional"})
        EXPECT_TRUE(manager.find_child_by_attribute("item", "id", item)) << "no installed item " << item;
    EXPECT_TRUE(manager.child("installer").child("item")) << "no installation kept";
    for (const pugi::xml_node installation : manager.child("installer").children("item"))
    {
        EXPECT_TRUE(installation.attribute("is_completed").as_bool()) << installation.attribute("id").value();
        EXPECT_FALSE(installation.attribute("has_error").as_bool()) << installation.attribute("id").value();
    }

    // The item's own state: enabled, and back at 0 once the hot install completed.
    Json::Value local;
    ASSERT_TRUE(testing_support::ReadLocalState(game, local));
    const Json::Value& downloader = local["local_state"]["downloader_state"];
    EXPECT_EQ(downloader["current_profile"].asString(), "Fernhollow_PC");
    bool found = false;
    for (const Json::Value& profile : downloader["profiles"])
        for (const Json::Value& item : profile["items"])
            if (item["Id"].asString() == "extras")
            {
                found = true;
                EXPECT_TRUE(item["enabled"].asBool());
                EXPECT_EQ(item["state"].asInt(), 0);
            }
    EXPECT_TRUE(found) << downloader.toStyledString();

    // The stored game keeps the offer, and the round after the window was played: the window had
    // closed by itself, as nothing in the plan closes it.
    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored)) << log;
    const Json::Value& offers = stored["game_state"]["downloading_state"]["profiles"];
    ASSERT_EQ(offers.size(), 1u) << offers.toStyledString();
    EXPECT_EQ(offers[0]["Id"].asString(), "Fernhollow_PC");
    EXPECT_TRUE(offers[0]["enabled"].asBool());
    EXPECT_TRUE(testing_support::QuestComplete(stored, "q00_orange"));

    // A later start registers the installed package again and fetches nothing.
    ASSERT_TRUE(Run("later", {"--frames", "240"}));
    const std::string later = GameLog();
    EXPECT_EQ(CountLines(later, "Package fernhollow_extras registered"), 1) << later;
    EXPECT_EQ(CountLines(later, "Try to download: extras"), 0) << later;
    EXPECT_EQ(CountLines(FileText(StandInsFolder() + "/server.log"), std::string(kPackageRequest) + "200 "),
              1);
}

// The content server refuses one package's file twice: each time the manager reports the item's
// download failed, the game sets the item back and tries it again, and the file served at the third
// try installs. The other package's first reply is never
// sent: the transfer times out and the file downloader asks again by itself, the game seeing no
// error. A run of its own frames, no input: the packages download from the first frames on.
TEST_F(DownloadedContentTest, AnItemWhoseDownloadTheServerFailsIsTriedAgainLaterAndInstalled)
{
    ASSERT_TRUE(os::CreateFolders(ServerData(), 0700));
    const std::string faults =
        "/content/files/additional/packages/fernhollow_additional.pkg status=503 times=2\n"
        "/content/files/extras/packages/fernhollow_extras.pkg silent times=1\n";
    ASSERT_TRUE(os::WriteFileAtomic(ServerData() + "/faults.txt", faults.data(), faults.size()));

    ASSERT_TRUE(Run("retried", {"--frames", "900"}));
    const std::string log = GameLog();
    EXPECT_EQ(CountLines(log, "[dm][3]: DownloadMgr error: 14, state: 1"), 2) << log;
    EXPECT_EQ(CountLines(log, "Try to download: additional"), 3) << log;
    EXPECT_EQ(CountLines(log, "Downloading of the item 'additional' has completed"), 1) << log;
    EXPECT_EQ(CountLines(log, "Package fernhollow_additional registered"), 1) << log;
    EXPECT_EQ(CountLines(log, "Window message_box_"), 0) << log;

    // Both refusals, then the one whole transfer.
    const std::string request = "GET /content/files/additional/packages/fernhollow_additional.pkg ";
    const std::string requests = FileText(StandInsFolder() + "/server.log");
    EXPECT_EQ(CountLines(requests, request + "503 "), 2) << requests;
    EXPECT_EQ(CountLines(requests, request + "200 "), 1) << requests;
    // The withheld reply (logged with status 0 once the client hung up), then the file whole.
    EXPECT_EQ(CountLines(requests, std::string(kPackageRequest) + "0 "), 1) << requests;
    EXPECT_EQ(CountLines(requests, std::string(kPackageRequest) + "200 "), 1) << requests;
    EXPECT_EQ(CountLines(log, "Try to download: extras"), 1) << log;
    EXPECT_EQ(CountLines(log, "Package fernhollow_extras registered"), 1) << log;

    const std::string game = GameFolder();
    ASSERT_FALSE(game.empty());
    ExpectPackagesAsServed(game);

    // The manager counts it installed, its installation without an error; the item is back at 0.
    pugi::xml_document config;
    ASSERT_TRUE(config.load_file((game + "/downloads/config/config.xml").c_str()));
    const pugi::xml_node manager = config.child("config").child("item_manager");
    EXPECT_TRUE(manager.find_child_by_attribute("item", "id", "additional"));
    for (const pugi::xml_node installation : manager.child("installer").children("item"))
        EXPECT_FALSE(installation.attribute("has_error").as_bool()) << installation.attribute("id").value();
    Json::Value local;
    ASSERT_TRUE(testing_support::ReadLocalState(game, local));
    bool found = false;
    for (const Json::Value& profile : local["local_state"]["downloader_state"]["profiles"])
        for (const Json::Value& item : profile["items"])
            if (item["Id"].asString() == "additional")
            {
                found = true;
                EXPECT_TRUE(item["enabled"].asBool());
                EXPECT_EQ(item["state"].asInt(), 0);
            }
    EXPECT_TRUE(found) << local.toStyledString();
}

} // namespace

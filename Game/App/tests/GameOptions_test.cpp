// The game program's options: the headless run, the server addresses file and the shell's folder.

#include "Game/App/GameOptions.h"
#include "Game/Online/ServerSettings.h"

#include "engine/core/CSettingsGroup.h"
#include "os/folders.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using Args = std::vector<std::string>;

// Checks how command-line options are parsed and how a servers file is laid over the game's
// settings. Parsing fills a GameOptions or returns false with an error text, and a servers file is
// applied to a settings group in the same style. The failure cases matter as much as the good
// ones: a rejected file must leave the settings as they were. The settings tests share a fixture
// that loads a small configuration first, so replaced and untouched values can be told apart.
TEST(GameOptionsTest, TakesItsOwnOptionsLeavesOthersAndAnchorsRelativePathsAtTheWorkingFolder)
{
    game::GameOptions options;
    std::string error;
    ASSERT_TRUE(
        game::ParseGameOptions({"fernhollow", "-windowed", "--frames", "120", "--screenshot", "shot.png",
                                "--servers", "/run/servers.xml", "--shell-folder", "session", "other"},
                               options, error))
        << error;
    // Relative values get the working folder in front, so "shot.png" becomes here + "/shot.png",
    // while "/run/servers.xml" is absolute and stays as given.
    const std::string here = os::CurrentFolder();
    EXPECT_EQ(options.headless.frames, 120);
    EXPECT_EQ(options.headless.screenshot, here + "/shot.png");
    EXPECT_EQ(options.serversFile, "/run/servers.xml");
    EXPECT_EQ(options.shellFolder, here + "/session");
}

TEST(GameOptionsTest, AMissingOrWrongValueIsAnError)
{
    // Covers an option at the end with no value, a frame count of zero, one with trailing
    // characters, a negative one, and an empty path. "12x" must fail as a whole instead of being
    // read as 12.
    for (const Args& args : {Args{"g", "--frames"}, Args{"g", "--frames", "0"}, Args{"g", "--frames", "12x"},
                             Args{"g", "--frames", "-3"}, Args{"g", "--screenshot"},
                             Args{"g", "--servers", ""}, Args{"g", "--shell-folder"}})
    {
        // Fresh objects for each case, so an error text left by one case cannot satisfy the check
        // of the next.
        game::GameOptions options;
        std::string error;
        EXPECT_FALSE(game::ParseGameOptions(args, options, error)) << args.back();
        EXPECT_NE(error.find("--"), std::string::npos) << error;
    }
}

class ServerSettingsFileTest : public ::testing::Test
{
protected:
    // The size of the array includes the terminating zero, which is not part of the XML, hence the
    // - 1.
    void SetUp() override { ASSERT_TRUE(m_Root->ReadXml(kGameXml, sizeof(kGameXml) - 1)); }
    std::string Attribute(const char* key) { return game::GetSetting(m_Root.get(), ob::ShortString(key)); }

    static constexpr char kGameXml[] =
        R"(<?xml version="1.0"?><settings company="C" product="P" server_url="http://127.0.0.1:8480" resource_url="http://r/res"/>)";
    testing_support::TempDir m_Dir;
    ob::core::SettingsGroupPtr m_Root = ob::core::CSettingsGroup::MakeEmpty();
};

TEST_F(ServerSettingsFileTest, ItsAddressesReplaceThoseOfTheConfigurationAndTheDerivedOnesFollow)
{
    const std::string file = m_Dir.Write(
        "servers.xml",
        R"(<?xml version="1.0"?><settings server_url="http://127.0.0.1:41234" stat_url="http://127.0.0.1:41234/stat"/>)");
    std::string error;
    ASSERT_TRUE(game::ApplyServerSettings(file, *m_Root, error)) << error;
    // Derived addresses are worked out from the current server_url: once it changes from port 8480
    // to 41234, the entry address becomes the new one plus "/entry.php".
    EXPECT_EQ(game::GetEntryUrl(m_Root.get()), "http://127.0.0.1:41234/entry.php");
    EXPECT_EQ(game::GetVersionUrl(m_Root.get()), "http://127.0.0.1:41234/version.txt");
    EXPECT_EQ(Attribute("stat_url"), "http://127.0.0.1:41234/stat");
    // What the file does not name stays.
    EXPECT_EQ(game::GetResourceUrl(m_Root.get()), "http://r/res");
    EXPECT_EQ(Attribute("product"), "P");
}

TEST_F(ServerSettingsFileTest, AFileThatDoesNotReadOrNamesAnythingButAddressesChangesNothing)
{
    struct Case
    {
        const char* name;
        const char* content; // nullptr: no file
    };
    // The last case holds a valid server_url next to a key that is not an address. It must be
    // refused as a whole, so applying keys one by one until a bad one turns up would fail here.
    for (const Case& c :
         {Case{"missing", nullptr}, Case{"malformed", "<?xml?><settings server_url=\"http://x\""},
          Case{"no settings", "<?xml?><servers server_url=\"http://x\"/>"},
          Case{"other key", "<?xml?><settings server_url=\"http://x\" product=\"Other\"/>"}})
    {
        const std::string file =
            c.content ? m_Dir.Write(std::string(c.name) + ".xml", c.content) : m_Dir / "missing.xml";
        std::string error;
        EXPECT_FALSE(game::ApplyServerSettings(file, *m_Root, error)) << c.name;
        // The message has to contain the file's path, also when the file does not exist.
        EXPECT_NE(error.find(file), std::string::npos) << error;
        // The cases share one m_Root, so a change let through by one case would also show in those
        // after it.
        EXPECT_EQ(game::GetServerUrl(m_Root.get()), "http://127.0.0.1:8480") << c.name;
        EXPECT_EQ(Attribute("product"), "P") << c.name;
    }
}

} // namespace

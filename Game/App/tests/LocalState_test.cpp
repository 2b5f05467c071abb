// The local state file: defaults without a file, a round trip of every member, texts that change
// nothing, and a stopped write that leaves the old file whole. The game's folders come first.

#include "Game/App/CGamePaths.h"
#include "Game/App/CLocalState.h"

#include "engine/fs/CFileManager.h"
#include "os/file.h"
#include "os/folders.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <json/value.h>
#include <json/writer.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{

using game::CGamePaths;
using game::CLocalState;

// Checks that the local state survives a save and a load, and that bad input or a failed write
// does no damage. CGamePaths is pointed at a temporary folder first, since the state file's place
// follows from it. Two states are compared through the JSON text their Save produces, so a newly
// saved member is covered without a new comparison. The fixture destroys the shared CLocalState
// after a test, so values do not carry over into the next.
std::string Json(const gamestate::ISavable& state)
{
    Json::Value value;
    state.Save(value);
    return Json::StyledWriter().write(value);
}

class LocalStateTest : public ::testing::Test
{
protected:
    void SetUp() override { CGamePaths::Instance().Init(ob::fs::CPath::FromUtf8(m_Dir.Path())); }
    void TearDown() override { CLocalState::Destroy(); }
    std::string File() const { return m_Dir / "saves/local_state.save"; }

    testing_support::TempDir m_Dir;
    // Must stay declared after m_Dir: members are initialised in declaration order, and the log's
    // path is built from the folder.
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
};

TEST(GamePaths, MakeTheFoldersAndOneSavesPathWithOrWithoutATrailingSeparator)
{
    testing_support::TempDir dir;
    // The second round runs Init over folders that already exist, and must give the same paths
    // without a doubled separator.
    for (const std::string& root : {dir.Path(), dir.Path() + "/"})
    {
        CGamePaths::Instance().Init(ob::fs::CPath::FromUtf8(root));
        EXPECT_EQ(CGamePaths::Instance().GetSavesPath().ToUtf8(), dir / "saves") << root;
        EXPECT_EQ(CGamePaths::Instance().GetLocalStateFile().ToUtf8(), dir / "saves/local_state.save");
    }
    for (const char* folder : {"saves", "properties", "properties/events", "log"})
        EXPECT_TRUE(os::IsFolder(dir / folder)) << folder;
    EXPECT_EQ(CGamePaths::Instance().GetLogPath().ToUtf8(), dir / "log");
    EXPECT_EQ(CGamePaths::Instance().GetPropertiesPath().ToUtf8(), dir / "properties");
}

TEST_F(LocalStateTest, AFirstStartHasTheDefaults)
{
    CLocalState::Instance();
    CLocalState& state = *CLocalState::Get();
    // With no file present, the values checked after Load can only be the defaults.
    EXPECT_FALSE(game::LocalStateFileExists());
    state.Load();
    EXPECT_FLOAT_EQ(state.m_Sound.Get(), 0.7f);
    EXPECT_FLOAT_EQ(state.m_Music.Get(), 0.7f);
    EXPECT_FALSE(state.m_ScreenMode.Get());
    EXPECT_TRUE(state.m_ProofPurchase.Get());
    EXPECT_EQ(state.m_AuthWinShowingCount.Get(), 0);
}

TEST_F(LocalStateTest, SavingAndLoadingRoundTripsEveryMember)
{
    // A separate object from the shared one loaded below, with values that differ from the
    // defaults checked in the first-start test, such as 0.25 against 0.7 for the sound.
    CLocalState saved;
    saved.m_Sound.Set(0.25f);
    saved.m_Music.Set(0.5f);
    saved.m_ScreenMode.Set(true);
    saved.m_ProofPurchase.Set(false);
    saved.m_SessionSaveId.Set("session-7");
    saved.m_WindowsState.m_IsAddManagerFbRequest.Set(false);
    saved.m_AuthWinShowingCount.Set(3);
    ASSERT_TRUE(saved.Save());
    const std::string text = m_Dir.Read("saves/local_state.save");
    EXPECT_NE(text.find("\"local_state\" : {"), std::string::npos);
    EXPECT_NE(text.find("\"version\" : 1"), std::string::npos);
    // The mask keeps the permission bits of group and others: 0600 gives 0, while 0644 would give
    // 044 and fail.
    EXPECT_EQ(os::GetMode(File()) & 077, 0u); // the player's alone

    CLocalState::Instance();
    CLocalState& loaded = *CLocalState::Get();
    ASSERT_TRUE(game::LocalStateFileExists());
    loaded.Load();
    EXPECT_EQ(Json(loaded), Json(saved));
    EXPECT_TRUE(loaded.m_ScreenMode.Get());
}

TEST_F(LocalStateTest, TextsThatAreNotALocalStateOfVersionOneChangeNothing)
{
    struct Case
    {
        const char* what;
        const char* text;
    };
    // Every text carries a sound of 0.1, so a loader that skipped one of the checks would show up
    // as a changed value.
    const Case kCases[] = {
        {"not JSON", "{\"local_state\": {\"sound\": 0.1"},
        {"no local_state", R"({"version": 1, "sound": 0.1})"},
        {"no version", R"({"local_state": {"sound": 0.1}})"},
        {"version 2", R"({"local_state": {"sound": 0.1}, "version": 2})"},
    };
    for (const Case& c : kCases)
    {
        CLocalState state;
        // 0.3 is neither the default 0.7 nor the 0.1 in the texts, so both a reset and a partial
        // load would be noticed.
        state.m_Sound.Set(0.3f);
        state.LoadFromData(c.text, std::strlen(c.text));
        EXPECT_FLOAT_EQ(state.m_Sound.Get(), 0.3f) << c.what;
    }
    // Members absent from the text keep their values.
    CLocalState state;
    const std::string text = R"({"local_state": {"sound": 0.1, "screen_mode": true}, "version": 1})";
    state.LoadFromData(text.data(), text.size());
    EXPECT_FLOAT_EQ(state.m_Sound.Get(), 0.1f);
    EXPECT_TRUE(state.m_ScreenMode.Get());
    EXPECT_FLOAT_EQ(state.m_Music.Get(), 0.7f);
}

// A write that stops once the temporary file exists (here the file-size limit, as on a full disk)
// leaves the old file as it was.
TEST_F(LocalStateTest, AStoppedWriteLeavesTheOldFileWhole)
{
    CLocalState state;
    // The first save has to succeed before the limit is lowered, as it makes the old file that
    // must survive.
    ASSERT_TRUE(state.Save());
    const std::string before = m_Dir.Read("saves/local_state.save");
    // Makes the next save far larger than the 512-byte limit set below, so the write is bound to
    // stop partway.
    state.m_SessionSaveId.Set(std::string(4096, 'x'));

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that Save can report.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
    // again without privileges.
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = state.Save();
    // The limit applies to the whole process, so it is lifted before any check can write output,
    // and before the signal's old handling returns. The result of Save is kept in a variable for
    // that reason.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved);
    EXPECT_EQ(m_Dir.Read("saves/local_state.save"), before);
    std::vector<os::FolderEntry> entries;
    os::ListFolder(m_Dir / "saves", entries);
    EXPECT_EQ(entries.size(), 1u); // no temporary file left behind
}

} // namespace

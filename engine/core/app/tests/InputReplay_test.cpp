// Input replay from built files: timing against game time, file order, skipped kinds, the refused
// files and the hot-key toggle.
#include "testing/AppTestSupport.h"

#include "engine/core/CTimeSystem.h"
#include "engine/core/app/CCursorManager.h"
#include "engine/core/app/InputReplay.h"
#include "testing/ByteBuilder.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using ob::core::InputReplay;
using ob::misc::CRefPtr;
using ob::misc::MakeRef;
using testing_support::ByteBuilder;
using testing_support::RecordingRoot;

// One record as a test spells it out; ReplayFile writes the fields in this order and fills the
// gaps with zeros.
struct Rec
{
    int32_t time;
    // The low four bits choose the kind and the high four hold the modifiers: 0x15 plays as kind
    // 5, a key down, with modifier 1.
    uint8_t kindAndMods;
    // Key code or wheel amount, stored as raw 16 bits, so 0xFFFF comes back as a wheel step of -1.
    uint16_t value;
    int16_t x, y;
};

// A negative count writes the true number of records; any other value goes into the header as
// given, so a test can claim more records than the file holds.
std::vector<uint8_t> ReplayFile(const std::vector<Rec>& records, int32_t version = 16, int64_t count = -1)
{
    ByteBuilder b;
    b.I32(version).U32(count < 0 ? uint32_t(records.size()) : uint32_t(count));
    // Each record takes 16 bytes: time 4, kind 1, zero 1, value 2, x and y 2 each, zero 4.
    for (const Rec& r : records)
        b.I32(r.time).U8(r.kindAndMods).U8(0).U16(r.value).U16(uint16_t(r.x)).U16(uint16_t(r.y)).U32(0);
    return b.Take();
}

class InputReplayTest : public ::testing::Test
{
protected:
    InputReplayTest() : input(&shell), log(temp / "log.oblog")
    {
        input.SetCursors(&cursors);
        cursors.SetShell(&shell);
        // The offset (10, 20) and the scale 2 are what the system cursor check later multiplies
        // and adds by hand.
        input.SetViewport(10, 20, 800, 600, 2, 2);
        root = MakeRef<RecordingRoot>();
        input.SetPendingRoot(CRefPtr<ob::gui::CBaseWidget>(root.get()));
        // The step runs before the log is cleared, so anything the root records while being set up
        // stays out of the expectations.
        input.FrameStep();
        root->log.clear();
        // A start other than zero shows that record times count from Start: measured against 1000,
        // the records at 0 would play in the very first frame.
        group.m_Time = 1000;
    }

    // Moves game time on and does one replay step. It does not step the input manager; a test that
    // needs recognizers to advance calls input.FrameStep itself.
    void Frame(int32_t gameMs)
    {
        group.m_Time += gameMs;
        replay.Step(input, group, &shell);
    }

    // Declared before log, whose path is built from it; shell likewise comes before input, which
    // is constructed with its address.
    testing_support::TempDir temp;
    testing_support::TestShell shell;
    ob::gui::CCursorManager cursors;
    ob::gui::CInputManager input;
    testing_support::LogCapture log;
    CRefPtr<RecordingRoot> root;
    ob::core::CTimeGroup group;
    InputReplay replay;
};

TEST_F(InputReplayTest, RecordsPlayOnceTheirTimeIsBelowTheElapsedGameTimeInFileOrder)
{
    ASSERT_TRUE(replay.Load(ReplayFile({{0, 0x20, 0, 5, 6},       // down, left button, Ctrl
                                        {0, 0x09, 0, 0, 0},       // kind 9: skipped
                                        {0, 0x01, 0, 5, 6},       // up, same frame, after the down
                                        {30, 0x02, 0, 100, 50},   // move: the system cursor follows
                                        {30, 0x04, 0xFFFF, 1, 2}, // wheel -1
                                        {31, 0x15, 65, 0, 0}}))); // key down 'A', Shift
    replay.Start(group);
    EXPECT_TRUE(replay.IsPlaying());
    // Elapsed time is 0 and the comparison is strict, so even a record at time 0 has to wait.
    Frame(0);
    EXPECT_TRUE(root->log.empty()) << "no game time has passed";
    Frame(1);
    EXPECT_EQ(root->log, (std::vector<std::string>{"down 0 (5,6) m2 p0", "down 0 (5,6) m2 p1",
                                                   "up 0 (5,6) p0", "up 0 (5,6) p1"}));
    root->log.clear();
    Frame(30); // elapsed 31: the records at 30 play, the one at 31 waits
    EXPECT_EQ(root->log, (std::vector<std::string>{"move (100,50) m0 p0", "move (100,50) m0 p1",
                                                   "wheel -1 (1,2) p0", "wheel -1 (1,2) p1"}));
    const os::Point cursor = shell.fake.GetCursorPos();
    const os::Point origin = shell.fake.ClientOrigin();
    EXPECT_EQ(cursor.x, 100 * 2 + 10 + origin.x);
    EXPECT_EQ(cursor.y, 50 * 2 + 20 + origin.y);
    root->log.clear();
    Frame(1);
    EXPECT_EQ(root->log, (std::vector<std::string>{"keydown 65 m1 d0 p0"}));
    EXPECT_FALSE(replay.IsPlaying()) << "stops after the last record";
}

TEST_F(InputReplayTest, AReplayedClickIsATapAsAWindowClickIs)
{
    // The recognizers see the press and the release in window pixels; the tap reaches the root in
    // its own units, where screens that act on taps alone (a map, a round's scene) take it.
    input.Recognizers().Add(std::make_shared<ob::gui::gestures::CTapGestureRecognizer>());
    ASSERT_TRUE(
        replay.Load(ReplayFile({{0, 0x02, 0, 40, 30}, {10, 0x00, 0, 40, 30}, {70, 0x01, 0, 40, 30}})));
    replay.Start(group);
    // With steps of 10 ms the press at 10 plays in the second frame, at elapsed 20, and the
    // release at 70 in the eighth, at 80, so ten frames cover the whole click.
    for (int i = 0; i < 10; ++i)
    {
        Frame(10);
        input.FrameStep();
    }
    EXPECT_NE(std::find(root->log.begin(), root->log.end(), "tap (40,30) p0"), root->log.end())
        << testing::PrintToString(root->log);
}

TEST_F(InputReplayTest, AnEmptyReplayStopsAtTheNextFrame)
{
    ASSERT_TRUE(replay.Load(ReplayFile({})));
    replay.Start(group);
    Frame(1);
    EXPECT_FALSE(replay.IsPlaying());
}

TEST_F(InputReplayTest, AWrongVersionOrACountBeyondTheFileIsRefusedWithTheMessage)
{
    // The count 1u << 28 times 16 bytes is 2^32, which is 0 in 32 bits; a size check done in 32
    // bits would let that empty file through.
    const std::vector<std::vector<uint8_t>> bad = {
        ReplayFile({{0, 0, 0, 0, 0}}, 15),
        ReplayFile({{0, 0, 0, 0, 0}}, 16, 2),
        ReplayFile({}, 16, 1u << 28),
        {16, 0, 0}, // too short for a header
    };
    for (const auto& file : bad)
    {
        // A good file goes in first, so the empty list afterwards proves that a refused load drops
        // the old records.
        ASSERT_TRUE(replay.Load(ReplayFile({{0, 0, 0, 0, 0}})));
        EXPECT_FALSE(replay.Load(file));
        EXPECT_TRUE(replay.Records().empty());
    }
    EXPECT_NE(log.Text().find("Ошибка"), std::string::npos);
    EXPECT_NE(log.Text().find("Невозможно загрузить файл с данными!"), std::string::npos);
}

TEST_F(InputReplayTest, TheToggleReplaysThePreviousRecordsWithoutAFileAndStopsWhenPressedAgain)
{
    const std::string path = temp / "replay";
    // The second key at 500 ms keeps the replay running through the short frames below.
    const std::vector<uint8_t> file = ReplayFile({{0, 0x05, 13, 0, 0}, {500, 0x05, 14, 0, 0}});
    temp.Write("replay", std::string(file.begin(), file.end()));
    replay.Toggle(group, path);
    EXPECT_TRUE(replay.IsPlaying());
    EXPECT_EQ(replay.Records().size(), 2u);
    replay.Toggle(group, path);
    EXPECT_FALSE(replay.IsPlaying());

    // Without the file: the records loaded before play again from the start.
    replay.Toggle(group, temp / "missing");
    EXPECT_TRUE(replay.IsPlaying());
    // Elapsed time is 1, so the key at 0 plays again while the one at 500 waits.
    Frame(1);
    EXPECT_EQ(root->log, (std::vector<std::string>{"keydown 13 m0 d0 p0"}));
}

} // namespace

// The keypoint timeline of the clip object base on a recording object, with the time system
// stepped by the test and an audio manager double that records what sound points start.

#include "ClipTestSupport.h"

#include "engine/sound/CBaseAudioManager.h"

#include <gtest/gtest.h>

#include <set>

using namespace clip_test;
using ob::ShortString;

namespace
{

// Audio double that plays nothing: it hands out handles 1, 2, 3 and so on, keeps the set of those
// still playing, and logs names, stops and start positions. A test changes the public fields
// between frames to steer lengths and failures.
class FakeAudio : public ob::sound::CBaseAudioManager
{
public:
    explicit FakeAudio(ob::core::CTimeSystem& time) : CBaseAudioManager(time) {}

    int32_t PlaySound(const ShortString& name, float, float, int32_t, int32_t, float) override
    {
        // The name is logged before the failure switch is read, so a refused play still counts as
        // an attempt. The 0 returned then is the "no sound" handle, as real handles start at 1.
        plays.emplace_back(name.View());
        if (failPlays)
            return 0;
        playing.insert(++last);
        return last;
    }
    double GetLength(const ShortString&) override { return lengthByName; }
    double GetLength(int32_t) const override { return lengthByHandle; }
    bool IsPlaying(int32_t h) const override { return playing.count(h) != 0; }
    bool Stop(int32_t h, float) override
    {
        playing.erase(h);
        stops.push_back(h);
        return true;
    }
    bool SetPlayPosition(int32_t, float seconds) override
    {
        positions.push_back(seconds);
        return true;
    }

    std::vector<std::string> plays;
    std::set<int32_t> playing;
    std::vector<int32_t> stops;
    std::vector<float> positions;
    // The default length is far longer than the delays in these tests, so a sound point reached
    // late is still started unless a test shortens it.
    double lengthByName = 10000.0;
    double lengthByHandle = 10000.0;
    bool failPlays = false;
    int32_t last = 0;
};

// Shared set-up for the timeline tests. Time moves when a test calls Frame, so each evaluation
// happens at an exact millisecond, and sounds and events are compared as whole ordered lists.
class ClipObjectTimeline : public ::testing::Test
{
protected:
    void SetUp() override { CClipObject::SetAudioManager(&m_Audio); }
    void TearDown() override
    {
        CClipObject::SetAudioManager(nullptr);
        // The sound list is static and shared by the clip objects, so an entry left behind would
        // leak into the next test. Tests that start sounds stop their objects for this reason.
        EXPECT_TRUE(CClipObject::s_Sounds.empty());
    }

    // Loads the node into the object, starts it and evaluates at 0.
    void Start(RecordingObject& object, const OneNodeClip& clip)
    {
        // The listener goes in before the first evaluation, or the events of the key at 0 would be
        // missed. Resume comes before Play because a stopped object is evaluated by different
        // rules from a running one.
        object.Load(clip.record, nullptr);
        object.SetKeyPointListener(&m_Events);
        object.Resume();
        object.Play(0, true, ClipTransform::Identity());
    }
    void Frame(RecordingObject& object, uint64_t ms)
    {
        // The clock is stepped before the update, so the object sees the new time; a step of 0
        // evaluates again at the same time.
        m_Time.Step(ms);
        object.Update(ClipTransform::Identity());
    }

    // Must stay declared before the audio double, which is constructed with a reference to the
    // time system inside it.
    ClipTime m_Time;
    FakeAudio m_Audio{m_Time.time};
    EventLog m_Events;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(ClipObjectTimeline, LoopHandlesTheLastKeyThenTheFirstInOneEvaluation)
{
    // The arguments after the key times are the repeat mode, the direction and whether each key
    // gets a sound point. Events and sounds are named after the key time, "e500" and "s500", so
    // the logs show which keys were passed.
    const OneNodeClip clip(NodeWithKeys({0, 500, 1000}, 1, 0, true));
    RecordingObject object;
    Start(object, clip);
    EXPECT_EQ(object.GetLength(), 1000);
    Frame(object, 500);
    // This step lands exactly on the length, 1000, which is both the end of one cycle and the
    // start of the next; both keys must fire, in that order.
    Frame(object, 500);
    EXPECT_EQ(m_Audio.plays, (Strings{"s0", "s500", "s1000", "s0"}));
    EXPECT_EQ(m_Events.ids, (Strings{"e0", "e500", "e1000", "e0"}));
    Frame(object, 500);
    EXPECT_EQ(m_Events.ids.back(), "e500") << "the second cycle goes on";
    // Ends the sounds still tracked for this object, as TearDown expects the shared list to be
    // empty.
    object.Stop();
}

TEST_F(ClipObjectTimeline, PingPongPassesTheKeysThereAndBack)
{
    const OneNodeClip clip(NodeWithKeys({0, 1000, 2000}, 2));
    RecordingObject object;
    Start(object, clip);
    // There and back counts as one cycle, twice the 2000 between the outer keys.
    EXPECT_EQ(object.GetLength(), 4000);
    for (int i = 0; i < 5; ++i)
        Frame(object, 1000);
    // The key at the turning point, 2000, is passed once and not once for each way. The frame at
    // 3000 passes the middle key on the way back, 4000 the first key, and 5000 is already 1000
    // into the second cycle.
    EXPECT_EQ(m_Events.ids, (Strings{"e0", "e1000", "e2000", "e1000", "e0", "e1000"}));
}

TEST_F(ClipObjectTimeline, DirectionOneStartsAtTheLastKey)
{
    const OneNodeClip clip(NodeWithKeys({0, 1000, 2000}, 0, 1));
    RecordingObject object;
    Start(object, clip);
    Frame(object, 1000);
    Frame(object, 1000);
    // Elapsed time still runs forwards from 0 while the keys are taken from the far end: elapsed
    // 0, 1000 and 2000 meet the keys at 2000, 1000 and 0.
    EXPECT_EQ(m_Events.ids, (Strings{"e2000", "e1000", "e0"}));
    EXPECT_EQ(object.position.x, 0.0f);
}

TEST_F(ClipObjectTimeline, PlayOnceKeepsTheLastKeyAndFiresNothingMore)
{
    const OneNodeClip clip(NodeWithKeys({0, 1000}, 0, 0, true));
    RecordingObject object;
    Start(object, clip);
    Frame(object, 1000);
    // The count of applied positions is the evidence here: comparing the position alone could not
    // tell an object left alone from one given the same value again.
    const size_t applied = object.positions.size();
    Frame(object, 1000);
    Frame(object, 5000);
    EXPECT_EQ(object.positions.size(), applied) << "nothing is applied after the end";
    EXPECT_EQ(object.position.x, 1000.0f);
    EXPECT_EQ(m_Events.ids, (Strings{"e0", "e1000"}));
    EXPECT_EQ(m_Audio.plays, (Strings{"s0", "s1000"}));
    object.Stop();
}

TEST_F(ClipObjectTimeline, InterpolationHoldsColoursAndPlayFlags)
{
    // The first segment, 0 to 1000, interpolates; the second, 1000 to 2000, is held by its
    // starting key. The different play flags 4 and 8 show which key supplied them.
    ClipNode node = NodeWithKeys({0, 1000, 2000});
    node.m_Keys[0].m_Color = {0, 0, 0, 0};
    node.m_Keys[0].m_PlayFlags = 4;
    node.m_Keys[1].m_Color = {255, 255, 255, 255};
    node.m_Keys[1].m_Interpolate = false;
    node.m_Keys[1].m_PlayFlags = 8;
    node.m_Keys[2].m_Position = {5000, 0};
    const OneNodeClip clip(node);
    RecordingObject object;
    Start(object, clip);
    EXPECT_EQ(object.play, 4);
    Frame(object, 500);
    EXPECT_EQ(object.color, (ob::misc::Color{127, 127, 127, 127})) << "0 to 255 at 0.5 truncates";
    // Halfway between x 0 and x 1000, since NodeWithKeys places each key at an x equal to its
    // time.
    EXPECT_EQ(object.position.x, 500.0f);
    EXPECT_EQ(object.play, 0) << "interpolated frames pass no play flags";
    Frame(object, 500);
    EXPECT_EQ(object.play, 8) << "a passed key's play flags";
    // Taken on the key at 1000, so that the frame at 1500, in the middle of the held segment, can
    // be shown to apply nothing.
    const size_t applied = object.positions.size();
    Frame(object, 500);
    EXPECT_EQ(object.positions.size(), applied) << "\"itpl\" false holds until the next key";
    Frame(object, 500);
    EXPECT_EQ(object.position.x, 5000.0f) << "where the next values appear at once";
}

TEST_F(ClipObjectTimeline, SeekPassesEveryKeyBetweenAndPlayOnlyTheKeyAtItsTime)
{
    const OneNodeClip clip(NodeWithKeys({0, 1000, 2000, 3000}));
    RecordingObject seeking;
    Start(seeking, clip);
    seeking.Seek(2000, true, ClipTransform::Identity());
    // Start already passed the key at 0, so the seek adds the two keys after it, up to and
    // including the one at the target time.
    EXPECT_EQ(m_Events.ids, (Strings{"e0", "e1000", "e2000"}));

    m_Events.ids.clear();
    RecordingObject playing;
    playing.Load(clip.record, nullptr);
    playing.SetKeyPointListener(&m_Events);
    playing.Resume();
    playing.Play(2000, true, ClipTransform::Identity());
    // A fresh object started at 2000 does not run through the keys before it, unlike the seek
    // above; its log holds the one key that lies on the start time.
    EXPECT_EQ(m_Events.ids, (Strings{"e2000"}));
    EXPECT_EQ(playing.GetObjectTime(), 2000);
}

TEST_F(ClipObjectTimeline, AnEventAtKeyTimeMinusOneFiresOnEveryInterpolatedFrame)
{
    ClipNode node = NodeWithKeys({0, 1000});
    // The event list is replaced, so no event is tied to a real key time and the log counts the
    // frames between keys.
    node.m_Events = {{-1, ShortString("frame")}};
    const OneNodeClip clip(node);
    RecordingObject object;
    Start(object, clip);
    // Twelve steps reach 1200: nine lie between the keys, the tenth lands on the key at 1000, and
    // the last two come after the end.
    for (int i = 0; i < 12; ++i)
        Frame(object, 100);
    EXPECT_EQ(m_Events.ids, Strings(9, "frame")) << "100 to 900; not on the keys, not after the end";
}

TEST_F(ClipObjectTimeline, ZeroLengthLoopsAndSegmentsReturn)
{
    const OneNodeClip clip(NodeWithKeys({0, 0, 0}, 1));
    RecordingObject object;
    Start(object, clip);
    // With a cycle length of 0 a loop has no time to wrap by, so repeating until the elapsed time
    // is used up would not finish; the three keys are passed once in all.
    EXPECT_EQ(object.GetLength(), 0);
    Frame(object, 100);
    Frame(object, 100);
    EXPECT_EQ(m_Events.ids, Strings(3, "e0")) << "every key passed once, then the end";

    // Going from 500 down to 200 gives a negative segment, the other case in which stepping from
    // key to key could fail to advance.
    const OneNodeClip backwards(NodeWithKeys({500, 200}, 2));
    RecordingObject other;
    Start(other, backwards);
    Frame(other, 1000);
    Frame(other, 1000);
    SUCCEED() << "keys running backwards in a ping-pong do not hang";

    // Key times at the ends of the 32-bit range keep every step defined.
    for (int32_t mode : {0, 1, 2})
    {
        // The outer keys are 4294967295 apart, more than a signed 32-bit difference can hold, and
        // the three repeat modes each step over that distance in their own way.
        const OneNodeClip extreme(NodeWithKeys({INT32_MIN, 0, INT32_MAX}, mode));
        RecordingObject far;
        Start(far, extreme);
        Frame(far, 1000);
        far.Seek(INT32_MAX, true, ClipTransform::Identity());
        far.Stop();
        // The object is stopped by now, so this seek takes the extreme key times through the
        // stopped evaluation as well as the running one.
        far.Seek(5, true, ClipTransform::Identity());
        far.Play(INT32_MIN, true, ClipTransform::Identity());
    }
}

TEST_F(ClipObjectTimeline, OneKeyAppliesOnceWhenRunningAndAlwaysWhenStopped)
{
    ClipNode node = NodeWithKeys({300});
    // The two events tell the two states apart: a running object reports key time 0 for its single
    // key, a stopped one reports -1.
    node.m_Events = {{0, ShortString("zero")}, {-1, ShortString("stopped")}};
    const OneNodeClip clip(node);
    RecordingObject running;
    Start(running, clip);
    Frame(running, 100);
    Frame(running, 100);
    // The clock gets no further than 200, yet the key at 300 has been applied: with a single key
    // its own time is not waited for.
    EXPECT_EQ(running.positions.size(), 1u + 1u) << "Load's position, then the key once";
    EXPECT_EQ(m_Events.ids, (Strings{"zero"})) << "a single key passes key time 0";

    m_Events.ids.clear();
    RecordingObject stopped;
    stopped.Load(clip.record, nullptr);
    stopped.SetKeyPointListener(&m_Events);
    // There is no Resume here, so the object stays stopped and each seek applies the key and fires
    // its event again.
    for (int i = 0; i < 3; ++i)
    {
        stopped.Seek(i * 10, true, ClipTransform::Identity());
    }
    EXPECT_EQ(stopped.positions.size(), 1u + 3u);
    EXPECT_EQ(m_Events.ids, Strings(3, "stopped"));
}

TEST_F(ClipObjectTimeline, AStoppedObjectEvaluatesInArrayOrder)
{
    // Loop mode and direction 1 are set on purpose: a stopped object ignores both, so x still
    // grows from the first key to the second and time 20000 does not wrap round.
    ClipNode node = NodeWithKeys({0, 10000}, 1, 1);
    node.m_Keys[0].m_PlayFlags = 4;
    node.m_Keys[0].m_FlipFlags = 1;
    node.m_Keys[1].m_PlayFlags = 8;
    node.m_Keys[1].m_FlipFlags = 2;
    const OneNodeClip clip(node);
    RecordingObject object;
    object.Load(clip.record, nullptr);
    // The fraction f is time / 10000. Close to either end the nearby key supplies its play flags,
    // while in between they are 0; the flip stays with the first key until f is almost 1.
    struct Case
    {
        int32_t time;
        float x;
        int32_t play;
        int32_t flip;
    } const cases[] = {
        {5, 5.0f, 4, 1},         // f 0.0005: the first key's flags
        {5000, 5000.0f, 0, 1},   // between: no play flags
        {9995, 9995.0f, 8, 2},   // f 0.9995: the second key's
        {20000, 10000.0f, 0, 2}, // past the end: the last key, play flags cleared
    };
    for (const Case& c : cases)
    {
        object.Seek(c.time, true, ClipTransform::Identity());
        EXPECT_FLOAT_EQ(object.position.x, c.x) << c.time;
        EXPECT_EQ(object.play, c.play) << c.time;
        EXPECT_EQ(object.flip, c.flip) << c.time;
    }
    // The last case left x at 10000, so an unchanged count proves that the early seek did not
    // touch the object at all.
    const size_t applied = object.positions.size();
    object.Seek(-5, true, ClipTransform::Identity());
    EXPECT_EQ(object.positions.size(), applied) << "before the first key nothing is applied";
}

TEST_F(ClipObjectTimeline, PauseStopAndResumeRunTheOwnTimer)
{
    const OneNodeClip clip(NodeWithKeys({0, 1000, 2000}));
    RecordingObject object;
    Start(object, clip);
    EXPECT_FALSE(object.GetTimer());
    Frame(object, 400);
    object.Pause();
    ASSERT_TRUE(object.GetTimer()) << "made by Pause";
    EXPECT_EQ(object.GetTimer()->m_Paused, 1);
    EXPECT_EQ(object.GetState(), CClipObject::kPaused);
    object.Pause();
    EXPECT_EQ(object.GetTimer()->m_Paused, 1) << "never above 1";
    // The clock moves 5000 ms while the object is paused, and none of it may count: the object
    // stays at 400, and the 600 after Resume bring it to 1000 exactly.
    Frame(object, 5000);
    EXPECT_EQ(object.GetObjectTime(), 400);
    object.Resume();
    EXPECT_EQ(object.GetTimer()->m_Paused, 0);
    Frame(object, 600);
    EXPECT_EQ(object.GetObjectTime(), 1000);
    EXPECT_EQ(m_Events.ids, (Strings{"e0", "e1000"}));

    object.Stop();
    EXPECT_EQ(object.GetState(), CClipObject::kStopped);
    EXPECT_EQ(object.GetObjectTime(), 0);
    // A last time of -1 lies before the key at 0, which is why the key fires once more when the
    // object resumes, although the clock has not moved.
    EXPECT_EQ(object.GetLastTime(), -1);
    m_Events.ids.clear();
    object.Resume();
    Frame(object, 0);
    EXPECT_EQ(m_Events.ids, (Strings{"e0"})) << "a stopped object resumes from 0";

    // A copy runs on a timer of its own.
    std::unique_ptr<CClipObject> copy(object.Clone());
    ASSERT_TRUE(copy->GetTimer());
    // With a shared timer, pausing the copy would also pause the original. The keys, by contrast,
    // are compared as equal between the two.
    EXPECT_NE(copy->GetTimer().Get(), object.GetTimer().Get());
    EXPECT_EQ(copy->GetObjectTime(), object.GetObjectTime());
    EXPECT_EQ(copy->GetKeys(), object.GetKeys());
}

TEST_F(ClipObjectTimeline, LoadTakesTheRecordsValues)
{
    ClipNode node = NodeWithKeys({0, 100}, 2, 1, true);
    node.m_Position = {3, 4};
    // Corner offsets of one unit each way give a square of side 2 round the position (3, 4), which
    // the hit tests below rely on.
    node.m_Corners = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
    node.m_Angle = 0.5f;
    node.m_Color = {1, 2, 3, 4};
    node.m_Additive = true;
    node.m_Flip = 2;
    node.m_UserFlags = 9;
    node.m_Visible = false;
    node.m_Path = "nowhere";
    const OneNodeClip clip(node);

    // A path lookup that finds nothing but remembers the name it was asked for, which proves that
    // Load did ask before it left the object without a path.
    struct NoPaths : CClipObject::LoadPathHelper
    {
        CPathObject* FindPath(const ShortString& name) override
        {
            asked = std::string(name.View());
            return nullptr;
        }
        std::string asked;
    } paths;
    RecordingObject object;
    object.Load(clip.record, &paths);
    EXPECT_EQ(object.position.x, 3.0f);
    EXPECT_EQ(object.corners[2].x, 1.0f);
    EXPECT_EQ(object.rotation, 0.5f);
    EXPECT_EQ(object.color, (ob::misc::Color{1, 2, 3, 4}));
    EXPECT_TRUE(object.additive);
    EXPECT_EQ(object.flip, 2);
    EXPECT_EQ(object.GetUserFlags(), 9);
    EXPECT_FALSE(object.IsVisible());
    EXPECT_EQ(object.GetRepeatMode(), 2);
    EXPECT_EQ(object.GetDirection(), 1);
    EXPECT_EQ(paths.asked, "nowhere");
    EXPECT_EQ(object.GetPath(), nullptr) << "a path naming no path leaves the object unbound";
    // The angle of 0.5 does not matter to either point: (3.5, 4.5) is about 0.71 from the centre,
    // inside at any rotation, and (5, 4) is 2 away, beyond the corners at about 1.41.
    EXPECT_TRUE(object.HitTest({3.5f, 4.5f}));
    EXPECT_FALSE(object.HitTest({5.0f, 4.0f}));

    std::vector<ShortString> names;
    EXPECT_EQ(object.CollectDependencies(names, ShortString()), 0u);
    // Two names for the two sound points; the image-less recording object adds nothing of its own
    // and neither does the path.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].View(), "s0");

    // Values the fields do not define leave them as they are.
    node.m_RepeatMode = 7;
    node.m_Direction = -1;
    const OneNodeClip odd(node);
    object.Load(odd.record, nullptr);
    // The second Load went into the same object, so 2 and 1 are what the first Load stored; 7 and
    // -1 were both passed over.
    EXPECT_EQ(object.GetRepeatMode(), 2);
    EXPECT_EQ(object.GetDirection(), 1);
}

TEST_F(ClipObjectTimeline, SoundPointsStartLateTrackAndMute)
{
    ClipNode node = NodeWithKeys({0, 1000});
    // Three sound points share one key time: the empty id is passed over, the second is played,
    // and the third is dropped because one has already matched.
    node.m_Sounds = {{1000, ShortString("")}, {1000, ShortString("late")}, {1000, ShortString("ignored")}};
    const OneNodeClip clip(node);
    RecordingObject object;
    Start(object, clip);
    m_Audio.lengthByName = -1.0; // not measured yet: asked again by handle
    m_Audio.lengthByHandle = 2000.0;
    Frame(object, 1300);
    EXPECT_EQ(m_Audio.plays, (Strings{"late"})) << "the first match with an id";
    ASSERT_EQ(m_Audio.positions.size(), 1u);
    // The key at 1000 is reached at 1300, so the sound starts 300 ms in, given in seconds. The
    // length by handle, 2000, is longer than that delay, so it is still worth starting.
    EXPECT_FLOAT_EQ(m_Audio.positions[0], 0.3f);
    ASSERT_EQ(CClipObject::s_Sounds.size(), 1u);
    EXPECT_EQ(CClipObject::s_Sounds[0].first, &object);

    // Reached later than its length: not started.
    RecordingObject second;
    Start(second, clip);
    // At 1600 the key is 600 ms late, past the 500 ms length, so the count of plays stays at the
    // one from the first object.
    m_Audio.lengthByName = 500.0;
    Frame(second, 1600);
    EXPECT_EQ(m_Audio.plays.size(), 1u);

    // Muted: nothing new starts.
    RecordingObject muted;
    Start(muted, clip);
    muted.SetMuted(true);
    m_Audio.lengthByName = 10000.0;
    // The frame lands on the key at 1000 and the length is long again, so muting is the one
    // remaining reason for silence.
    Frame(muted, 1000);
    EXPECT_EQ(m_Audio.plays.size(), 1u);

    // Stop ends the tracked sound; a failed play is ignored.
    object.Stop();
    // Handle 1 is the first that the double gave out, which is the sound this object started.
    EXPECT_EQ(m_Audio.stops, (std::vector<int32_t>{1}));
    EXPECT_TRUE(CClipObject::s_Sounds.empty());
    m_Audio.failPlays = true;
    RecordingObject failing;
    Start(failing, clip);
    Frame(failing, 1000);
    // A handle of 0 must not be tracked, or the list would hold an entry that no Stop on the audio
    // manager could match.
    EXPECT_TRUE(CClipObject::s_Sounds.empty());
}

TEST(ClipPathParam, WrapAndTheShorterWayRoundAClosedPath)
{
    struct Wrap
    {
        float k, w;
    } const wraps[] = {{1.0f, 1.0f}, {1.5f, 0.5f},   {-0.25f, 0.75f},
                       {0.3f, 0.3f}, {2.25f, 0.25f}, {1.0005f, 1.0005f}};
    // Whole turns are dropped, 2.25 to 0.25, and negative values come in from the other end, -0.25
    // to 0.75. A value of 1 stays 1 rather than becoming 0, and so does one just above it, 1.0005,
    // within a small tolerance.
    for (const Wrap& c : wraps)
        EXPECT_FLOAT_EQ(WrapPathParam(c.k), c.w) << c.k;

    // On a closed path 0 and 1 are the same point, so from 0.9 to 0.1 the way through the join is
    // 0.2 long and the direct way 0.8. At f 0.75 that gives 0.9 + 0.15 = 1.05, wrapped to 0.05. In
    // the tie, 0.2 - 0.25 = -0.05 becomes 0.95.
    struct Lerp
    {
        float a, b, f;
        bool closed;
        float k;
    } const lerps[] = {
        {0.9f, 0.1f, 0.5f, true, 1.0f},   // forward through 1.0, distance 0.2
        {0.9f, 0.1f, 0.75f, true, 0.05f}, // and wrapped past it
        {0.9f, 0.1f, 0.5f, false, 0.5f},  // an open path goes straight
        {0.1f, 0.9f, 0.75f, true, 0.95f}, // backwards through 0, then wrapped
        {0.2f, 0.7f, 0.5f, true, 0.95f},  // a tie goes backwards
        {0.2f, 0.4f, 0.5f, true, 0.3f},
    };
    for (const Lerp& c : lerps)
        EXPECT_NEAR(InterpolatePathParam(c.a, c.b, c.f, c.closed), c.k, 1e-5f) << c.a << " to " << c.b;
}

TEST(ClipTransformTest, PointsAndCorners)
{
    ClipTransform t;
    t.m_Identity = false;
    t.m_ScaleX = 2.0f;
    t.m_ScaleY = 3.0f;
    t.m_TranslateX = 10.0f;
    t.m_TranslateY = 20.0f;
    t.m_OffsetX = 1.0f;
    t.m_Angle = 0.0f;
    const FloatVector p = t.Apply({1.0f, 1.0f});
    // The steps are offset, scale, turn, translate: (1, 1) moves to (2, 1), scales to (4, 3), is
    // not turned at angle 0, and lands on (14, 23). Any other order would give different numbers.
    EXPECT_FLOAT_EQ(p.x, 14.0f);
    EXPECT_FLOAT_EQ(p.y, 23.0f);
    t.m_Angle = 1.5707963f;
    const FloatVector q = t.Apply({0.0f, 1.0f}); // (1, 1) scaled to (2, 3), turned a quarter to (-3, 2)
    EXPECT_NEAR(q.x, 7.0f, 1e-4f);
    EXPECT_NEAR(q.y, 22.0f, 1e-4f);

    const Corners c{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    // The second argument is the object's own rotation. The transform still holds its quarter turn
    // here, yet the corners are scaled and not turned by it.
    const Corners same = t.TransformCorners(c, 0.0f);
    EXPECT_FLOAT_EQ(same[0].x, 2.0f);
    EXPECT_FLOAT_EQ(same[1].y, 3.0f);
    // Turned by a quarter, the object's x axis lies along the clip's y axis, so its x offsets take
    // the factor 3 and its y offsets the factor 2.
    const Corners turned = t.TransformCorners(c, 1.5707963f); // the object's own axes swap the scales
    EXPECT_NEAR(turned[0].x, 3.0f, 1e-4f);
    EXPECT_NEAR(turned[1].y, 2.0f, 1e-4f);
    // The identity transform hands the corners back unchanged, whatever rotation is passed.
    EXPECT_EQ(ClipTransform::Identity().TransformCorners(c, 1.0f)[0].x, 1.0f);
}

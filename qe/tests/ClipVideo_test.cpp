/*
 * Checks hit testing, playback, loading and release of clip and video objects against a level
 * built in memory. The fixture writes a level of two scenes to a temporary directory, loads it
 * through the level loader and keeps a pointer to scene "s", whose three objects the tests look up
 * by id. Assets don't come from disk: a test hands a description and a heap buffer straight to the
 * video or clip factory, then drives the objects with Start, Update or LoadResources. Factory
 * services and engine hooks are process-wide, so each test that installs them also puts them back
 * before it ends.
 */
#include "qe/CLevelLoader.h"
#include "qe/CScene.h"
#include "qe/CSceneObjectState.h"
#include "qe/SceneObjects.h"
#include "qe/tests/LevelBytes.h"

#include "engine/graphics/CVideo.h"
#include "engine/misc/anim/ClipServices.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CClipsFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CVideosFactory.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using namespace qe_test;
using ob::ShortString;

// A player that only counts: its position moves 40 ms per update.
class FakeVideo : public ob::graphics::CVideo
{
public:
    void Close() override {}
    void Pause() override {}
    void Resume() override {}
    void Seek(uint32_t ms) override { time = ms; }
    void Draw(ob::graphics::CRenderer&, float, float, float, float, const ob::misc::Color&) override {}
    // The positions run 40, 80, 120, so the third update is the first to pass the 100 ms that
    // GetDuration reports.
    void Update() override { time += 40; }
    uint32_t GetTime() const override { return time; }
    uint32_t GetDuration() const override { return 100; }
    uint32_t GetWidth() const override { return 16; }
    uint32_t GetHeight() const override { return 8; }
    void SetLoop(bool) override {}
    uint32_t time = 0;
};

// Gives each test a freshly loaded level whose scene "s" is found but not yet opened, so a test
// decides itself when resources load.
class ClipVideo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The blocks must be written in file order, because each header leaves count and size
        // words that the matching End call patches from the bytes written since. The counts are
        // passed by hand: 3 objects in "s", 0 in "empty" and 2 scenes in the level have to agree
        // with the calls made here.
        ByteBuilder b;
        const size_t script = Container(b);
        const Counted level = LevelHeader(b, "cv", "");
        const Counted scene = SceneHeader(b, "s", "", 1, 1, 100, 100);
        Clip(b, "plain", 1, "clip_a", 50, 50, 20, 10, false, true);
        Video(b, "loop", 2, "vid", 50, 50, 32, 16, true, true);
        Video(b, "once", 3, "vid", 50, 50, 32, 16, false, false);
        EndScene(b, scene, 3);
        const Counted empty = SceneHeader(b, "empty", "", 2, 0, 10, 10);
        EndScene(b, empty, 0);
        const auto bytes = EndLevel(b, script, level, 2);
        // The content is the binary level in spite of the .xml ending; the loader is asked only
        // for the id "cv" and has to arrive at this name within its "levels" directory.
        m_Dir.Write("levels/level_cv.xml", std::string(bytes.begin(), bytes.end()));
        ASSERT_TRUE(m_Loader.LoadLevel(ShortString("cv")));
        m_Level = m_Loader.CreateLevel(nullptr, nullptr);
        m_Scene = m_Level->FindScene(ShortString("s"));
    }

    // Members are built in this order and destroyed in reverse. The log and the loader take their
    // paths from m_Dir, so it has to come first, and the level goes before the loader that created
    // it.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    qe::CLevelLoader m_Loader{ob::fs::CPath::FromUtf8(m_Dir / "levels")};
    std::unique_ptr<qe::CLevel> m_Level;
    // Points into m_Level and is not owned here, so it is valid only as long as the level is.
    qe::CScene* m_Scene = nullptr;
};

TEST_F(ClipVideo, APlainClipIsHitAnywhereInItsRectangleUnlessASizeIs0)
{
    // The cast is unchecked and relies on SetUp having written "plain" with Clip.
    auto* clip = static_cast<qe::CClipObject*>(m_Scene->FindObject(ShortString("plain")));
    clip->m_Clip.m_Position = {50, 50};
    clip->m_Clip.m_Size = {20, 10};
    clip->m_Clip.m_Rect = {0, 0, 40, 20}; // its own size: two pixels per scene unit
    // The position is the centre: with size 20 x 10 around (50, 50) the rectangle covers x 40 to
    // 60 and y 45 to 55. The first two points lie one unit inside opposite corners, the next two
    // one unit outside the right and bottom edges.
    EXPECT_TRUE(clip->HitTest({41, 46}));
    EXPECT_TRUE(clip->HitTest({59, 54}));
    EXPECT_FALSE(clip->HitTest({61, 50}));
    EXPECT_FALSE(clip->HitTest({50, 56}));
    // A zero in either the clip's own rectangle or its displayed size has to give no hit, even at
    // the centre. The width is restored before the size is cleared so that each case is tested
    // alone.
    clip->m_Clip.m_Rect.w = 0;
    EXPECT_FALSE(clip->HitTest({50, 50}));
    clip->m_Clip.m_Rect.w = 40;
    clip->m_Clip.m_Size = {0, 10};
    EXPECT_FALSE(clip->HitTest({50, 50}));
}

TEST_F(ClipVideo, ANonLoopingVideoDropsItsPlayerAtTheEnd)
{
    ob::res::CResourceManager manager;
    ob::res::VideoServices services;
    // The create service ignores the bytes and returns a player from new; the destroy service
    // below is its counterpart and deletes it, so tests must not delete a player themselves.
    services.create = [](const ShortString&, const uint8_t*, uint32_t, const uint8_t*, uint32_t,
                         bool& ok) -> ob::graphics::CVideo*
    {
        ok = true;
        return new FakeVideo();
    };
    services.rewind = [](ob::graphics::CVideo* video) { video->Seek(0); };
    services.destroy = [](ob::graphics::CVideo* video) { delete video; };
    ob::res::CVideosFactory::SetVideoServices(services);
    ob::res::CVideosFactory videos;
    auto* desc = new ob::res::CCommonAssetDesc(ShortString("Video"), ShortString("vid"), ShortString("p"));
    desc->ReleaseProfile();
    desc->m_File.Assign("vid.webm");
    auto* data = new ob::res::CAssetData();
    // The four bytes are only there to give the asset a buffer, since the fake player never reads
    // them. They come from new[], which the heap array kind records for whoever frees them.
    data->m_Buffers[0] = {new uint8_t[4]{1, 2, 3, 4}, 4, ob::fs::kFileBufferHeapArray};
    data->m_Count = 1;
    ASSERT_EQ(videos.OnNewResource(desc, data), 0u);

    auto* loop = static_cast<qe::CVideoObject*>(m_Scene->FindObject(ShortString("loop")));
    auto* once = static_cast<qe::CVideoObject*>(m_Scene->FindObject(ShortString("once")));
    once->Start();
    ASSERT_NE(once->m_Player, nullptr);
    EXPECT_TRUE(once->HitTest({35, 43})); // the 32 x 16 rectangle around (50, 50)
    // The rectangle covers x 34 to 66, so a point exactly on the right edge no longer counts as a
    // hit.
    EXPECT_FALSE(once->HitTest({66, 50}));
    // At 40 ms each, four updates are enough to pass the 100 ms duration with one to spare, which
    // also covers an update after the player has gone.
    for (int i = 0; i < 4; ++i)
        once->Update();
    EXPECT_EQ(once->m_Player, nullptr); // 100 ms reached
    // Without a player there is nothing to hit, not even at the centre.
    EXPECT_FALSE(once->HitTest({50, 50}));

    loop->Start();
    // The same four updates as for "once", but SetUp wrote this object with its loop value true,
    // so reaching the end must not cost it the player.
    for (int i = 0; i < 4; ++i)
        loop->Update();
    EXPECT_NE(loop->m_Player, nullptr);
    // The factory lets the player go: the object forgets it instead of using it (AddressSanitizer).
    videos.ReleaseResource(ShortString("vid"));
    loop->Update();
    EXPECT_EQ(loop->m_Player, nullptr);
    // The services outlive this test's factory object, so they are emptied for the tests that
    // follow.
    ob::res::CVideosFactory::SetVideoServices({});
}

TEST_F(ClipVideo, PreloadLoadsAClosedSceneStepByStep)
{
    ob::res::CResourceManager manager;
    qe::CScene* empty = m_Level->FindScene(ShortString("empty"));
    m_Level->Preload(empty);
    // Asking a second time must not queue the scene twice.
    m_Level->Preload(empty);
    EXPECT_EQ(m_Level->PreloadQueue().size(), 1u);
    // The limit of four rounds turns a scene that never finishes loading into a failed expectation
    // below instead of an endless loop.
    for (int i = 0; i < 4 && !empty->ResourcesLoaded(); ++i)
    {
        manager.Update();
        m_Level->Update();
    }
    EXPECT_TRUE(empty->ResourcesLoaded());

    // An open scene leaves the queue.
    m_Level->Preload(m_Scene);
    m_Scene->Open();
    m_Level->Update();
    // Other scenes may still be queued, so the test looks for this one instead of expecting an
    // empty queue.
    for (qe::CScene* queued : m_Level->PreloadQueue())
        EXPECT_NE(queued, m_Scene);
    // Collecting dependencies leaves an open scene with its resources bound.
    std::vector<ShortString> names;
    EXPECT_EQ(m_Scene->CollectDependencies(names, ShortString()), 0u);
    EXPECT_TRUE(m_Scene->ResourcesLoaded());
    m_Scene->Close(true);
    EXPECT_FALSE(m_Scene->ResourcesLoaded());
}

} // namespace

namespace
{

// The length hook is a plain function pointer and can't carry state, so its calls are counted in a
// global.
int g_LengthCalls = 0;
int32_t CountingLength(const ob::misc::anim::CClip&)
{
    ++g_LengthCalls;
    return 500;
}

// The number of length hook calls stands for the number of preparations: it has to stay at 1
// through loading, updating and restoring a state, and reach 2 only after a release and a new
// load.
TEST_F(ClipVideo, AClipIsPreparedOnceByWhicheverCallComesFirst)
{
    ob::res::CResourceManager manager;
    ob::misc::anim::RegisterClipServices();
    // The process-wide factory, which clips make on their first load.
    ob::res::CClipsFactory& clips = *ob::res::CClipsFactory::Instance();
    const std::string xml = R"(<?xml version="1.0" encoding="utf-8"?><Clip w="8" h="8">)"
                            R"(<image id="pic" vis="true" p="3 3" py="-2 -2 2 -2 2 2 -2 2">)"
                            R"(<kp t="0" p="3 3" py="-2 -2 2 -2 2 2 -2 2" c="-1"/>)"
                            R"(<kp t="500" p="5 5" py="-2 -2 2 -2 2 2 -2 2" c="-1"/></image></Clip>)";
    auto* desc = new ob::res::CCommonAssetDesc(ShortString("Clip"), ShortString("clip_a"), ShortString("p"));
    desc->ReleaseProfile();
    desc->m_File.Assign("clip_a.xml");
    auto* data = new ob::res::CAssetData();
    auto* copy = new uint8_t[xml.size() + 1];
    std::memcpy(copy, xml.data(), xml.size());
    data->m_Buffers[0] = {copy, static_cast<uint32_t>(xml.size()), ob::fs::kFileBufferHeapArray};
    data->m_Count = 1;
    // The asset has to be in the factory before LoadResources runs, because the clip object finds
    // it by the id "clip_a" that SetUp gave it.
    ASSERT_EQ(clips.OnNewResource(desc, data), 0u);

    qe::RegisterEngineHooks(&CountingLength);
    g_LengthCalls = 0;
    auto* clip = static_cast<qe::CClipObject*>(m_Scene->FindObject(ShortString("plain")));
    // A false result means that loading isn't complete yet, not that it failed; the flag and the
    // id show that the clip itself is already in place.
    EXPECT_FALSE(clip->LoadResources()); // loaded and prepared; its one part preloads next
    EXPECT_TRUE(clip->m_ClipFlags & qe::CClipObject::kPrepared);
    EXPECT_EQ(clip->m_Clip.m_Id, "clip_a");
    EXPECT_TRUE(clip->LoadResources());
    clip->Update();
    qe::CSceneObjectState playing(nullptr, ShortString());
    // 1 is the guid that SetUp wrote for "plain".
    playing.m_Id.Set(1);
    playing.m_Flags.Set(1 << 30);
    EXPECT_TRUE(clip->LoadState(playing));
    EXPECT_EQ(g_LengthCalls, 1);

    std::vector<ShortString> names;
    EXPECT_EQ(clip->CollectDependencies(names, ShortString()), 0u);
    // Has to be an ASSERT, because front() on an empty vector is undefined.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "clip_a");

    clip->ReleaseResources(); // prepared again after the next load, not before
    EXPECT_FALSE(clip->m_ClipFlags & qe::CClipObject::kPrepared);
    clip->Update();
    EXPECT_EQ(g_LengthCalls, 1);
    // As with the first load, a single call may return false while the clip's part is still
    // loading.
    while (!clip->LoadResources())
    {
    }
    EXPECT_EQ(g_LengthCalls, 2);
    clip->ReleaseResources();
    // Registering without an argument takes the counting function out again, so later tests don't
    // run through it.
    qe::RegisterEngineHooks();
    // This factory is the shared instance and survives the test, so "clip_a" has to be taken out
    // by hand.
    clips.ReleaseResource(ShortString("clip_a"));
    ob::res::CClipsFactory::SetClipServices({});
}

} // namespace

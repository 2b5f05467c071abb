/*
 * Builds small levels byte by byte, loads them through the level loader and checks how the
 * resulting scenes and objects behave. The Scene fixture writes one level to a temporary folder,
 * and its tests work on the main scene: look-ups, stepwise loading, hit tests, queued changes,
 * sorting, saved states and clicks handed to a script. LoadLevel has to come before CreateLevel,
 * which builds from what was loaded, and queued or sorted changes show only after Update. Two
 * further suites set up a loader of their own, one for the sample content folder and one with a
 * render effects registry swapped in while the test runs.
 */
#include "qe/CLevelLoader.h"
#include "qe/CLevelState.h"
#include "qe/CScene.h"
#include "qe/SceneObjects.h"
#include "qe/tests/LevelBytes.h"

#include "engine/graphics/CRenderEffectsRegistry.h"
#include "engine/graphics/CRenderPipelineControl.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

using namespace qe_test;
using ob::ShortString;

// Scene "main" (main scene): a group of two images and a clip, a clip, a triangle area, a looping and a plain
// video, and a second image named like the first child of the group; scene "side" without objects.
std::vector<uint8_t> SceneLevelBytes()
{
    // The number after each object's name is its guid: 10 for the group, 11, 12 and 18 for its
    // children, 13 to 17 for the rest. The tests compare these values, so an object added here
    // needs a guid of its own.
    ByteBuilder b;
    const size_t script = Container(b);
    const Counted level = LevelHeader(b, "lv", "");
    // The header calls return marks, and the number of objects or scenes is given only with the
    // matching End call.
    const Counted main = SceneHeader(b, "main", "", 500, 1, 200, 100);
    // The group states its three children at its start. They do not count for the scene: EndScene
    // is told 6, the group itself and the five objects after it.
    const size_t group = BeginGroup(b, "g", 10, 3);
    Image(b, "a", 11, "img_a", 10, 10, 4, 4);
    Image(b, "a", 12, "img_b", 20, 20, 4, 4);
    Clip(b, "gc", 18, "clip_g", 0, 0, 4, 4, false, false);
    EndGroup(b, group);
    Clip(b, "c", 13, "clip_c", 50, 50, 10, 10, false, true);
    Area(b, "tri", 14, {{0, 0}, {10, 0}, {10, 10}});
    Video(b, "loop", 15, "vid", 0, 0, 8, 8, true, true);
    Video(b, "once", 16, "vid", 0, 0, 8, 8, true, false);
    Image(b, "img", 17, "img_c", 0, 0, 4, 4);
    EndScene(b, main, 6);
    const Counted side = SceneHeader(b, "side", "", 501, 0, 10, 10);
    EndScene(b, side, 0);
    return EndLevel(b, script, level, 2);
}

// Gives each test a level of its own, so a test may change flags, depths and object lists without
// touching the next one.
class Scene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp and gtest then skips the test body, so the tests use
        // m_Level and m_Main without checking them again.
        const auto bytes = SceneLevelBytes();
        // The loader is asked for "lv" and reads levels/level_lv.xml. The content is binary in
        // spite of the file's extension.
        m_Dir.Write("levels/level_lv.xml", std::string(bytes.begin(), bytes.end()));
        ASSERT_TRUE(m_Loader.LoadLevel(ShortString("lv"))) << m_Log.Text();
        m_Level = m_Loader.CreateLevel(nullptr, nullptr);
        ASSERT_NE(m_Level, nullptr);
        m_Main = m_Level->FindScene(ShortString("main"));
        ASSERT_NE(m_Main, nullptr);
    }

    // Looks among the working copies of the main scene, not the prototypes, and gives null once
    // the object is gone.
    qe::CSceneObject* Object(const char* name) { return m_Main->FindObject(ShortString(name)); }

    // The order of the members matters: the log and the loader take their paths from m_Dir, and in
    // the reverse order of destruction the level goes before the loader, the log and the folder.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    qe::CLevelLoader m_Loader{ob::fs::CPath::FromUtf8(m_Dir / "levels")};
    std::unique_ptr<qe::CLevel> m_Level;
    // Not owned; points into m_Level and is valid only as long as that level.
    qe::CScene* m_Main = nullptr;
};

TEST_F(Scene, BuildsPrototypesWorkingCopiesAndFallbacks)
{
    ASSERT_EQ(m_Level->Scenes().size(), 2u);
    EXPECT_EQ(m_Level->GetName(), "lv");
    ASSERT_EQ(m_Main->Objects().size(), 6u);
    // Depths fall with the position: the group at index 0 gets -1, the last image at index 5 gets
    // -6. Prototypes stay at 0 and are separate objects, so a change to a working copy leaves them
    // alone.
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(m_Main->Objects()[i]->m_Depth, -1.0f - static_cast<float>(i));
        EXPECT_EQ(m_Main->Prototypes()[i]->m_Depth, 0.0f);
        EXPECT_NE(m_Main->Objects()[i], m_Main->Prototypes()[i]);
    }
    EXPECT_EQ(Object("c")->GetType(), qe::kTypeClip);
    EXPECT_EQ(Object("tri")->GetType(), qe::kTypeArea);
    // The level holds one image and one group to hand out when a typed look-up fails, so such a
    // look-up does not return null.
    ASSERT_NE(m_Level->FallbackImage(), nullptr);
    EXPECT_EQ(m_Level->FallbackGroup()->GetScene(), m_Main);

    // Typed look-ups: the first of two equal names, the message and the fallback otherwise.
    auto* group = static_cast<qe::CGroupObject*>(Object("g"));
    EXPECT_EQ(group->GetImage(ShortString("a"))->GetGuid(), 11u);
    EXPECT_EQ(group->GetImage(ShortString("gc")), m_Level->FallbackImage()); // there, but a clip
    EXPECT_EQ(group->GetClip(ShortString("gc"))->GetGuid(), 18u);
    EXPECT_EQ(m_Main->GetGroup(ShortString("c")), m_Level->FallbackGroup());
    // Read after the failed look-ups, since each of them adds its message. For a look-up inside a
    // group the group's name stands in the Scene field, here 'g'.
    const std::string log = m_Log.Text();
    EXPECT_NE(
        log.find("[message][1]: caption: Error\nmessage: Can't find object or object has different type.\n"
                 "Id: 'gc'  Type: 'Image'  Scene: 'g'."),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("Id: 'c'  Type: 'Group'  Scene: 'main'."), std::string::npos);
    EXPECT_EQ(m_Main->CloneObject(ShortString("nothing")), nullptr);
    // The caller owns a clone until it is inserted into a scene, hence the unique_ptr. It keeps
    // the guid of its prototype.
    std::unique_ptr<qe::CSceneObject> clone(m_Main->CloneObject(ShortString("tri")));
    EXPECT_EQ(clone->GetGuid(), 14u);
}

TEST_F(Scene, GroupsLoadStepwiseAndStatesNeedTheirGuid)
{
    // Three children make a pass of four calls: false three times, then true. A caller has to
    // repeat the call until it gives true and must stop there, because the next call begins a new
    // pass.
    auto* group = static_cast<qe::CGroupObject*>(Object("g"));
    EXPECT_FALSE(group->LoadResources()); // a new pass always starts with one false step
    EXPECT_FALSE(group->LoadResources());
    EXPECT_FALSE(group->LoadResources());
    EXPECT_TRUE(group->LoadResources());
    EXPECT_FALSE(group->LoadResources()); // and a finished one starts again

    // The state carries guid 99 while the group has 10, so it is refused as a whole and the flags
    // stay 0 instead of becoming 2.
    qe::CSceneObjectState other(nullptr, ShortString());
    other.m_Id.Set(99);
    other.m_Flags.Set(2);
    EXPECT_FALSE(group->LoadState(other));
    EXPECT_EQ(group->m_Flags, 0);

    // Without children there is nothing to step through: the first call already gives true, the
    // size is zero and no point hits.
    qe::CGroupObject empty(m_Main);
    EXPECT_TRUE(empty.LoadResources());
    EXPECT_EQ(empty.GetSize().x, 0.0f);
    EXPECT_FALSE(empty.HitTest({0, 0}));
}

TEST_F(Scene, AreaCrossings)
{
    // The triangle has the corners (0, 0), (10, 0) and (10, 10). On the line y = 3 it reaches from
    // x = 3 to x = 10, so (8, 3) is inside; on y = 6 it begins at x = 6, so (2, 6) is not.
    qe::CSceneObject* tri = Object("tri");
    EXPECT_TRUE(tri->HitTest({5, 5}));   // on the edge from (0, 0) to (10, 10)
    EXPECT_TRUE(tri->HitTest({8, 3}));   // inside
    EXPECT_FALSE(tri->HitTest({2, 6}));  // outside, left of the diagonal
    EXPECT_FALSE(tri->HitTest({20, 5})); // beyond

    // A vertex that only touches the line through the point is not a crossing.
    auto* peak = static_cast<qe::CAreaObject*>(tri);
    // The tip (5, 0) is the only point on the line y = 0, so points left and right of it must both
    // miss. On y = 5 the sides are crossed at x = 2.5 and x = 7.5, which puts (5, 5) inside.
    peak->m_Points = {{0, 10}, {5, 0}, {10, 10}};
    EXPECT_FALSE(peak->HitTest({2, 0}));
    EXPECT_FALSE(peak->HitTest({8, 0}));
    EXPECT_TRUE(peak->HitTest({5, 5}));
    // Two points enclose no area, so even a point on the line between them misses. The position
    // still works and lies halfway between x = 0 and x = 10.
    peak->m_Points = {{0, 0}, {10, 10}};
    EXPECT_FALSE(peak->HitTest({5, 5}));
    EXPECT_EQ(peak->GetPosition().x, 5.0f);
}

TEST_F(Scene, QueuesInsertAndRemoveAtTheNextUpdate)
{
    // InsertObject only queues. A null second argument means the end of the list, an object means
    // the place before it, so the clone queued before "g" becomes the first.
    const size_t before = m_Main->Objects().size();
    qe::CSceneObject* appended = m_Main->CloneObject(ShortString("img"));
    m_Main->InsertObject(appended, nullptr, false);
    qe::CSceneObject* first = m_Main->CloneObject(ShortString("img"));
    m_Main->InsertObject(first, Object("g"), false);
    qe::CSceneObject* cancelled = m_Main->CloneObject(ShortString("img"));
    m_Main->InsertObject(cancelled, nullptr, false);
    m_Main->RemoveObject(cancelled); // taken out of the queue, not inserted, not deleted
    // RemoveObject gave the queued object back to the caller, so it has to be deleted here.
    delete cancelled;
    EXPECT_EQ(m_Main->Objects().size(), before);
    m_Main->Update();
    // Two of the three queued clones arrive, which makes 8 objects out of 6.
    ASSERT_EQ(m_Main->Objects().size(), before + 2);
    EXPECT_EQ(m_Main->Objects().front(), first);
    EXPECT_EQ(m_Main->Objects().back(), appended);

    qe::CSceneObject* tri = Object("tri");
    // An object already in the scene is deleted by the scene at the next Update. Queuing it twice
    // must count once, and the pointer must not be used after that Update.
    m_Main->RemoveObject(tri);
    m_Main->RemoveObject(tri); // deleted once (AddressSanitizer)
    m_Main->Update();
    EXPECT_EQ(Object("tri"), nullptr);
    EXPECT_EQ(m_Main->Objects().size(), before + 1);

    // Queued inserts left at destruction are deleted with the scene (LeakSanitizer).
    m_Main->InsertObject(m_Main->CloneObject(ShortString("img")), nullptr, true);
}

TEST_F(Scene, SortsByDepthThenGuidWithinTheEpsilon)
{
    qe::CSceneObject* c = Object("c");     // guid 13
    qe::CSceneObject* img = Object("img"); // guid 17
    // Puts the other objects far below the two under test, since greater depths come first and the
    // checks look at indices 0 and 1.
    for (qe::CSceneObject* o : m_Main->Objects())
        o->m_Depth = -10.0f;
    m_Main->m_SortByDepth = true;

    // The next float above 0.5 is 2^-24 away, half the float epsilon of 2^-23. The depths count as
    // equal and guid 17 goes before guid 13, although c is slightly greater.
    c->m_Depth = std::nextafter(0.5f, 1.0f);
    img->m_Depth = 0.5f;
    m_Main->Update();
    EXPECT_EQ(m_Main->Objects()[0], img); // equal depths: the greater guid first
    EXPECT_EQ(m_Main->Objects()[1], c);

    // From 1.0 the next float is exactly 2^-23 away. That already counts as a difference, so the
    // greater depth of c decides and the guids do not matter.
    c->m_Depth = std::nextafter(1.0f, 2.0f);
    img->m_Depth = 1.0f;
    m_Main->Update();
    EXPECT_EQ(m_Main->Objects()[0], c); // exactly the epsilon apart: by depth
    EXPECT_EQ(m_Main->Objects()[1], img);
}

TEST_F(Scene, VisitsVideosAndStatesRoundTrip)
{
    for (int i = 0; i < 3; ++i)
    {
        m_Main->Open();
        EXPECT_TRUE(m_Main->IsOpen());
        m_Main->Close(false);
    }
    // The count stops at 2: three rounds give 2, and the state saved after two more opens below
    // still holds 2.
    EXPECT_EQ(m_Main->Visits(), 2u);

    auto* loop = static_cast<qe::CVideoObject*>(Object("loop"));
    auto* once = static_cast<qe::CVideoObject*>(Object("once"));
    m_Main->Open();
    m_Main->Close(false); // videos left as they were
    EXPECT_TRUE(loop->m_VideoFlags & qe::CVideoObject::kPlayOnOpen);
    EXPECT_TRUE(once->m_VideoFlags & qe::CVideoObject::kPlayOnOpen);
    m_Main->Open();
    m_Main->Close(true); // stopped: only the looping one starts again at the next open
    EXPECT_TRUE(loop->m_VideoFlags & qe::CVideoObject::kPlayOnOpen);
    EXPECT_FALSE(once->m_VideoFlags & qe::CVideoObject::kPlayOnOpen);

    // The clip plays without being started here. Together with the changes below it gives the
    // saved state values that differ from those of a fresh level.
    auto* clip = static_cast<qe::CClipObject*>(Object("c"));
    EXPECT_TRUE(clip->IsPlaying());
    Object("img")->m_Flags = qe::kFlagHidden;
    Object("img")->m_Depth = 3.5f;
    // Taken by index, because child 1 is the second object named "a" and a look-up by name would
    // give the first.
    static_cast<qe::CGroupObject*>(Object("g"))->Children()[1]->m_Flags = qe::kFlagNoInput;

    qe::CLevelState state(nullptr, ShortString("level"));
    m_Level->SaveState(state);
    EXPECT_EQ(state.m_LevelId.Get(), "lv");
    ASSERT_EQ(state.m_SceneStates.Size(), 2u);
    const qe::CSceneState& saved = state.m_SceneStates.At(0);
    EXPECT_EQ(saved.m_Visited.Get(), 2);
    // Bit 30 of the saved flags marks a playing clip or a video that plays at the next open. Clip
    // 13 and the looping video 15 have it; the stopped video 16 does not.
    EXPECT_EQ(saved.FindObjectState(13)->m_Flags.Get(), 1 << 30);
    EXPECT_EQ(saved.FindObjectState(15)->m_Flags.Get(), 1 << 30);
    EXPECT_EQ(saved.FindObjectState(16)->m_Flags.Get(), 0);
    ASSERT_EQ(saved.m_Groups.Size(), 1u);

    // A fresh level from the same data takes it all back.
    auto again = m_Loader.CreateLevel(nullptr, nullptr);
    EXPECT_TRUE(again->LoadState(state));
    qe::CScene* main = again->FindScene(ShortString("main"));
    EXPECT_EQ(main->Visits(), 2u);
    EXPECT_EQ(main->FindObject(ShortString("img"))->m_Flags, qe::kFlagHidden);
    EXPECT_EQ(main->FindObject(ShortString("img"))->m_Depth, 3.5f);
    EXPECT_EQ(static_cast<qe::CGroupObject*>(main->FindObject(ShortString("g")))->Children()[1]->m_Flags,
              qe::kFlagNoInput);
    EXPECT_FALSE(static_cast<qe::CVideoObject*>(main->FindObject(ShortString("once")))->m_VideoFlags &
                 qe::CVideoObject::kPlayOnOpen);
    // Saves into the used state and loads into the level that already took the first one. Loading
    // must therefore also stop a playing clip, not only start one.
    clip->Stop();
    m_Level->SaveState(state);
    EXPECT_TRUE(again->LoadState(state));
    EXPECT_FALSE(static_cast<qe::CClipObject*>(main->FindObject(ShortString("c")))->IsPlaying());
}

// Writes down the calls in the order they arrive, so a test can compare the whole sequence at
// once.
struct RecordingScript : qe::ISceneScript
{
    void OnSceneEvent(bool active) override { events.push_back(active ? "active" : "inactive"); }
    bool OnClick(qe::CSceneObject* object, const ShortString& held) override
    {
        events.push_back("click " + std::string(object->GetName().c_str()) + " " + held.c_str());
        return take;
    }
    bool OnPress(qe::CSceneObject* object, const ShortString&) override
    {
        events.push_back("press " + std::string(object->GetName().c_str()));
        return take;
    }
    void DrawCheats(ob::graphics::CRenderer&) override {}
    std::vector<std::string> events;
    // The answer to clicks and presses, which the scene passes on as its own result.
    bool take = true;
};

TEST_F(Scene, ClicksGoToTheSceneScriptWhateverTheObjectsFlags)
{
    // Without a script nobody takes the click, although the triangle lies under the point.
    EXPECT_FALSE(m_Main->OnClick({5, 5}, ShortString()));
    EXPECT_FALSE(m_Main->OnPress({5, 5}, ShortString()));

    RecordingScript script;
    m_Main->m_SceneScript = &script;
    Object("tri")->m_Flags = qe::kFlagNoInput; // no input of its own, still offered to the script
    EXPECT_TRUE(m_Main->OnClick({5, 5}, ShortString("key")));
    EXPECT_FALSE(m_Main->OnClick({50, 90}, ShortString())); // nothing there
    // The press is still offered and recorded; only the result changes to false.
    script.take = false;
    EXPECT_FALSE(m_Main->OnPress({5, 5}, ShortString()));
    m_Main->Open();
    m_Main->Close(false);
    EXPECT_EQ(script.events, (std::vector<std::string>{"click tri key", "press tri", "active", "inactive"}));
    // The script is a local of this test while the scene lives until the fixture is torn down, so
    // the pointer has to be cleared first.
    m_Main->m_SceneScript = nullptr;
}

TEST_F(Scene, CustomTypesComeFromTheRegistryOrFallBack)
{
    ByteBuilder b;
    const size_t script = Container(b);
    const Counted level = LevelHeader(b, "ct", "");
    const Counted scene = SceneHeader(b, "s", "", 1, 1, 10, 10);
    Image(b, "mask", 1, "m", 0, 0, 1, 1, 0, false, false, {}, "", 0, "mask_begin");
    Image(b, "end", 2, "m", 0, 0, 1, 1, 0, false, false, {}, "", 0, "mask_end");
    // No type of this name is registered. The group must still be built, as a plain group, with a
    // line in the log.
    const size_t g = BeginGroup(b, "house", 3, 0, {}, "", "unknown_type");
    EndGroup(b, g);
    EndScene(b, scene, 3);
    const auto bytes = EndLevel(b, script, level, 1);
    m_Dir.Write("levels/level_ct.xml", std::string(bytes.begin(), bytes.end()));
    // The fixture's loader takes a second level while m_Level, made from the first, is still
    // alive.
    ASSERT_TRUE(m_Loader.LoadLevel(ShortString("ct")));
    auto made = m_Loader.CreateLevel(nullptr, nullptr);
    qe::CScene* s = made->FindScene(ShortString("s"));
    EXPECT_NE(dynamic_cast<qe::CMaskBeginObject*>(s->FindObject(ShortString("mask"))), nullptr);
    EXPECT_NE(dynamic_cast<qe::CMaskEndObject*>(s->FindObject(ShortString("end"))), nullptr);
    EXPECT_EQ(s->FindObject(ShortString("house"))->GetType(), qe::kTypeGroup);
    EXPECT_NE(m_Log.Text().find("[qe][3]: object type is not registered: 'unknown_type', using base type"),
              std::string::npos);
}

} // namespace

namespace
{

TEST(SampleLevel, TheContentFoldersLevelConvertsAndBuilds)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log{dir / "test.oblog"};
    // Reads the real sample folder, so changes to that content can break the names and the point
    // checked below. The temporary folder only holds the log.
    qe::CLevelLoader loader(ob::fs::CPath::FromUtf8(std::string(OB_SAMPLE_CONTENT_DIR) + "/levels"));
    ASSERT_TRUE(loader.LoadLevel(ob::ShortString("demo"))) << log.Text();
    auto level = loader.CreateLevel(nullptr, nullptr);
    ASSERT_EQ(level->Scenes().size(), 2u);
    qe::CScene* hall = level->FindScene(ob::ShortString("hall"));
    ASSERT_NE(hall, nullptr);
    EXPECT_TRUE(hall->FindObject(ob::ShortString("exit"))->HitTest({1300, 700}));
    EXPECT_STREQ(hall->FindObject(ob::ShortString("door"))->GetRecord().Label(), "Door");
    auto* masked = static_cast<qe::CGroupObject*>(
        level->FindScene(ob::ShortString("yard"))->FindObject(ob::ShortString("masked")));
    EXPECT_NE(dynamic_cast<qe::CMaskBeginObject*>(masked->FindChild(ob::ShortString("mask"))), nullptr);
}

} // namespace

namespace
{

TEST(RenderEffectProperty, TheFirstRenderEffectPropertyGivesTheObjectItsOwnControl)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log{dir / "test.oblog"};
    const std::string effects = dir.Write("effects.xml", R"(<?xml version="1.0"?>
<RenderEffects><effect id="tint" class="colorize" blend_color="#255 255 0 0"/></RenderEffects>)");
    // A registry of the test's own takes the place of the global one, so "tint" is the only effect
    // known while the level is built.
    ob::graphics::CRenderEffectsRegistry registry;
    ob::graphics::CRenderEffectsRegistry* previous =
        ob::graphics::CRenderEffectsRegistry::ReplaceInstance(&registry);
    registry.LoadEffects(ob::fs::CPath::FromUtf8(effects));

    ByteBuilder b;
    const size_t script = Container(b);
    const Counted level = LevelHeader(b, "fx", "");
    const Counted scene = SceneHeader(b, "s", "", 1, 1, 10, 10);
    // The first render_effect entry has to win over the second: "none" is not in the registry and
    // would leave the object without a control, as the next image shows.
    Image(b, "tinted", 1, "", 0, 0, 1, 1, 0, false, false,
          {{"other", "x"}, {"render_effect", "tint"}, {"render_effect", "none"}});
    Image(b, "unknown", 2, "", 0, 0, 1, 1, 0, false, false, {{"render_effect", "none"}});
    EndScene(b, scene, 2);
    const auto bytes = EndLevel(b, script, level, 1);
    dir.Write("levels/level_fx.xml", std::string(bytes.begin(), bytes.end()));
    qe::CLevelLoader loader(ob::fs::CPath::FromUtf8(dir / "levels"));
    ASSERT_TRUE(loader.LoadLevel(ShortString("fx")));
    {
        // The inner block destroys the level and its effect controls while the test's registry is
        // still in place.
        auto made = loader.CreateLevel(nullptr, nullptr);
        qe::CScene* s = made->FindScene(ShortString("s"));
        qe::CSceneObject* tinted = s->FindObject(ShortString("tinted"));
        ASSERT_NE(tinted->GetRenderEffect(), nullptr);
        // The working copy is a clone of the prototype: a control of its own.
        EXPECT_NE(tinted->GetRenderEffect(), s->Prototypes()[0]->GetRenderEffect());
        EXPECT_NE(s->Prototypes()[0]->GetRenderEffect(), nullptr);
        EXPECT_EQ(s->FindObject(ShortString("unknown"))->GetRenderEffect(), nullptr);
    }
    ob::graphics::CRenderEffectsRegistry::ReplaceInstance(previous);
}

} // namespace

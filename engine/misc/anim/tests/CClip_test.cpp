// Clips loaded from XML through the clips factory: objects by kind, the running start, both draw
// modes on the recording device, hit tests with pixels, copies, nesting and the nested clip object.

#include "engine/graphics/CAlphamasksFactory.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/misc/anim/CClip.h"
#include "engine/misc/anim/CClipViewObject.h"
#include "engine/misc/anim/CImageObject.h"
#include "engine/misc/anim/CTextObject.h"
#include "engine/misc/anim/ClipServices.h"
#include "engine/misc/anim/ClipsXmlParser.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CClipsFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CXmlAssetDesc.h"
#include "engine/res/ResultCodes.h"
#include "engine/sound/CBaseAudioManager.h"
#include "testing/RendererTestSupport.h"

#include "ClipTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace clip_test;
using ob::ShortString;

namespace
{

// Audio double for whole clips: plays do not fail, handles count up from 1, and pauses and resumes
// go to separate lists, so a test can count how many sounds each call reached, nested ones
// included.
class FakeAudio : public ob::sound::CBaseAudioManager
{
public:
    explicit FakeAudio(ob::core::CTimeSystem& time) : CBaseAudioManager(time) {}
    int32_t PlaySound(const ShortString& name, float, float, int32_t, int32_t, float) override
    {
        plays.emplace_back(name.View());
        playing.insert(++last);
        return last;
    }
    // Both lengths are long, so no sound is taken to be over before it starts.
    double GetLength(const ShortString&) override { return 10000.0; }
    double GetLength(int32_t) const override { return 10000.0; }
    bool IsPlaying(int32_t h) const override { return playing.count(h) != 0; }
    bool Stop(int32_t h, float) override
    {
        playing.erase(h);
        return true;
    }
    bool Pause(int32_t h, bool pause) override
    {
        (pause ? paused : resumed).push_back(h);
        return true;
    }
    std::vector<std::string> plays;
    std::set<int32_t> playing;
    std::vector<int32_t> paused, resumed;
    int32_t last = 0;
};

// Wraps bytes as loaded asset data in the form the factories take. The buffer is marked as a heap
// array to match the new[] here; the mark and the allocation have to change together.
ob::res::CAssetData* HeapData(const std::string& bytes)
{
    auto* data = new ob::res::CAssetData();
    // The extra byte keeps the allocation non-empty for an empty string; it is not part of the
    // size stored below.
    auto* copy = new uint8_t[bytes.size() + 1];
    std::memcpy(copy, bytes.data(), bytes.size());
    data->m_Buffers[0] = {copy, static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferHeapArray};
    data->m_Count = 1;
    return data;
}

// A 4 x 4 still image whose pixel (1, 2) is transparent, in a texture of the recording device.
std::shared_ptr<ob::graphics::CTexture> MakeImage(const char* id)
{
    auto* surface = new ob::graphics::CSurface(4, 4, 0);
    EXPECT_EQ(surface->CreateTexture(), 0u);
    uint32_t pixels[16];
    for (uint32_t& p : pixels)
        p = 0xFF336699u;
    // Row 2, column 1 of a four-pixel row, index 9: the same colour as the others with alpha 0, so
    // a hit test there can differ through alpha alone.
    pixels[2 * 4 + 1] = 0x00336699u;
    EXPECT_TRUE(surface->UploadPixels(pixels));
    auto* desc = new ob::res::CImageAssetDesc();
    desc->m_Id = ShortString(id);
    // Initial, logical and image sizes are all 4, so there is no trimming or scaling between the
    // quad and the pixels.
    desc->m_InitialSize.m_Width = desc->m_LogicalSize.m_Width = desc->m_ImageSize.m_Width = 4;
    desc->m_InitialSize.m_Height = desc->m_LogicalSize.m_Height = desc->m_ImageSize.m_Height = 4;
    desc->m_TexRect = {0.0f, 0.0f, 1.0f, 1.0f};
    desc->m_Finished = 1;
    return std::make_shared<ob::graphics::CTexture>(surface, desc, nullptr);
}

// One node of each kind, plus an image without "vis". The image id resolves to nothing and the
// nested clip names "child", so this clip needs that one registered too.
const char* kMixed = R"(<?xml version="1.0" encoding="utf-8"?>
<Clip w="40" h="40">
  <path id="track" vis="true" p="20 20" py="-20 -20 20 -20 20 20 -20 20">
    <p p1="0 0" p2="0 0" a="0 0"/><p p1="1 1" p2="1 1" a="1 1"/>
  </path>
  <image id="pic" i_id="no_such_image" vis="true" p="20 20" py="-20 -20 20 -20 20 20 -20 20">
    <kp t="0" p="20 20" py="-20 -20 20 -20 20 20 -20 20" c="-1"/><kp t="500" p="20 20" py="-20 -20 20 -20 20 20 -20 20" c="-1"/>
    <sd k="0" id="start_sound"/>
  </image>
  <text id="label" vis="true" tx="hi" bnd="0 0 10 10"/>
  <clip id="inner" clip_id="child" vis="true" p="10 10" py="-5 -5 5 -5 5 5 -5 5"/>
  <image id="hidden" i_id="x"/>
</Clip>)";

// The nested clip has a sound on its key at 0, which makes it possible to hear whether updates,
// pauses and resumes get through to the inner level.
const char* kChild = R"(<?xml version="1.0" encoding="utf-8"?>
<Clip w="10" h="10">
  <image id="deep" vis="true" p="5 5" py="-5 -5 5 -5 5 5 -5 5">
    <kp t="0" p="5 5" py="-5 -5 5 -5 5 5 -5 5" c="-1"/><kp t="1000" p="5 5" py="-5 -5 5 -5 5 5 -5 5" c="-1"/>
    <sd k="0" id="deep_sound"/>
  </image>
</Clip>)";

// Builds an 8 x 8 clip with one 4 x 4 image centred at (x, y). The single key repeats the image's
// own position and corners, so evaluating it does not move the image. It has no image id; tests
// set the picture themselves.
std::string Image(const char* id, bool absolute, float x, float y)
{
    return std::string(R"(<?xml version="1.0" encoding="utf-8"?><Clip w="8" h="8")") +
           (absolute ? R"( absolute_transform="true")" : "") + ">" + R"(<image id="pic" vis="true" p=")" +
           std::to_string(x) + " " + std::to_string(y) + R"(" py="-2 -2 2 -2 2 2 -2 2"><kp t="0" p=")" +
           std::to_string(x) + " " + std::to_string(y) +
           R"(" py="-2 -2 2 -2 2 2 -2 2" c="-1"/></image></Clip>)" + (id ? "" : "");
}

// Loads clips through the real factory, with the recording renderer underneath and fake time and
// sound. The clip services and the audio manager are set through static calls, so they outlive a
// test unless TearDown takes them back.
class ClipTest : public graphics_test::RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // The services are registered before the first Add, as the factory needs them to turn the
        // XML it is given into clip data.
        ob::misc::anim::RegisterClipServices();
        CClipObject::SetAudioManager(&m_Audio);
        Add("mixed", kMixed);
        Add("child", kChild);
    }
    void TearDown() override
    {
        // The audio double is a member of this fixture, so the static pointer to it must be
        // cleared before the fixture is destroyed.
        CClipObject::SetAudioManager(nullptr);
        ob::res::CClipsFactory::SetClipServices({});
        RendererTest::TearDown();
    }
    void Add(const char* id, const std::string& xml)
    {
        auto* desc = new ob::res::CCommonAssetDesc(ShortString("Clip"), ShortString(id), ShortString("p"));
        // The file name has no "_b_" prefix, which marks the data as XML still to be converted.
        desc->ReleaseProfile();
        desc->m_File.Assign((std::string(id) + ".xml").c_str());
        ASSERT_EQ(m_Clips.OnNewResource(desc, HeapData(xml)), ob::res::kResOk) << id;
    }
    // As the packager leaves it: the converted block under a "_b_" file name.
    void AddPacked(const char* id, const std::string& xml)
    {
        std::vector<uint8_t> block;
        // The block is binary and may hold zero bytes, so it is passed on below by iterator range,
        // which keeps its full length.
        ASSERT_TRUE(ClipsXmlParser(xml.data(), xml.size(), block));
        auto* desc = new ob::res::CCommonAssetDesc(ShortString("Clip"), ShortString(id), ShortString("p"));
        desc->ReleaseProfile();
        desc->m_File.Assign((std::string("_b_") + id + ".xml").c_str());
        ASSERT_EQ(m_Clips.OnNewResource(desc, HeapData(std::string(block.begin(), block.end()))),
                  ob::res::kResOk);
    }
    // A missing image is reported here, but null is still returned, so callers that use the result
    // at once depend on the clip having a "pic".
    CImageObject* Pic(CClip& clip)
    {
        auto* image = dynamic_cast<CImageObject*>(clip.FindObject("pic"));
        EXPECT_NE(image, nullptr);
        return image;
    }

    ClipTime m_Time;
    // Built from the time system in the member above, so the order of these two declarations
    // matters.
    FakeAudio m_Audio{m_Time.time};
    ob::res::CClipsFactory m_Clips;
};

} // namespace

TEST_F(ClipTest, MixedClipLoadsByKindAndRunsFromTimeZero)
{
    AddPacked("packed", kMixed);
    CClip packed;
    ASSERT_TRUE(packed.Load(ShortString("packed")));
    // The converted block must give the same three root objects as the XML loaded below.
    EXPECT_EQ(packed.Objects().size(), 3u);
    packed.ClearAll();

    CClip clip;
    ASSERT_TRUE(clip.Load(ShortString("mixed")));
    ASSERT_EQ(clip.Paths().size(), 1u);
    ASSERT_EQ(clip.Objects().size(), 3u); // the node without "vis" makes nothing
    EXPECT_STREQ(clip.Objects()[0]->GetTypeName(), "image");
    EXPECT_STREQ(clip.Objects()[1]->GetTypeName(), "text");
    EXPECT_STREQ(clip.Objects()[2]->GetTypeName(), "clip");
    EXPECT_EQ(clip.FindObject("hidden"), nullptr);
    EXPECT_EQ(clip.FindObject("deep"), nullptr); // root objects only
    EXPECT_NE(clip.FindPath("track"), nullptr);
    EXPECT_EQ(clip.m_Size.x, 40.0f);
    EXPECT_EQ(clip.Objects()[0]->GetState(), CClipObject::kRunning);

    // An unknown image: no resource name, and nothing drawn.
    EXPECT_TRUE(Pic(clip)->GetResourceName().Empty());

    clip.Update();
    // The first update is at time 0 and passes the key at 0 on both levels. The image comes before
    // the nested clip in the object list, hence the order of the sounds.
    EXPECT_EQ(m_Audio.plays, (std::vector<std::string>{"start_sound", "deep_sound"}));

    std::vector<CClipObject*> all;
    CollectClipObjects(all, clip);
    // Three root objects and the one inside the nested clip. The inner object follows the view
    // that holds it, which is last in the list, so it has index 3.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(RecordId(all[3]->GetRecord()).View(), "deep");

    std::vector<ShortString> names;
    EXPECT_EQ(clip.CollectDependencies(names, ShortString("mixed")), 0u);
    bool child = false, sound = false;
    // Looks for the two names anywhere in the list, so the test does not depend on the order in
    // which dependencies are collected.
    for (const ShortString& n : names)
    {
        child |= n.View() == "child";
        sound |= n.View() == "start_sound";
    }
    EXPECT_TRUE(child && sound);
}

TEST_F(ClipTest, UnknownClipIsEmpty)
{
    CClip clip;
    EXPECT_FALSE(clip.Load(ShortString("nothing")));
    EXPECT_TRUE(clip.Objects().empty());
    EXPECT_TRUE(clip.Paths().empty());
}

// In normal mode the renderer's transform places the image; in absolute mode the object's own
// coordinates already include the clip's placement. The two routes must reach the same vertices
// and leave the renderer's stacks as they found them.
TEST_F(ClipTest, BothDrawModesPutAnImageOnTheSamePixelsAndPopWhatTheyPush)
{
    Add("normal", Image("normal", false, 3, 3));
    Add("absolute", Image("absolute", true, 3, 3));
    Begin();
    const auto image = MakeImage("img");
    std::vector<os::RenderVertex> drawn[2];
    const char* ids[2] = {"normal", "absolute"};
    for (int i = 0; i < 2; ++i)
    {
        CClip clip;
        ASSERT_TRUE(clip.Load(ShortString(ids[i])));
        Pic(clip)->SetImage(image);
        clip.SetPosition({100, 50});
        // The scale is given as a size: 16 on a clip 8 wide doubles it.
        clip.SetScale({16, 16});
        Begin();
        const int32_t depth = m_Renderer->StateStack().TransformDepth();
        clip.Draw(*m_Renderer);
        // An unmatched push would shift whatever is drawn after the clip, and the vertices of this
        // clip alone would not show it.
        EXPECT_EQ(m_Renderer->StateStack().TransformDepth(), depth);
        EXPECT_EQ(m_Renderer->StateStack().ClipDepth(), -1);
        drawn[i] = Drawn();
        // A fatal check, because the loop below indexes twelve vertices in both lists.
        ASSERT_EQ(drawn[i].size(), 12u) << ids[i];
    }
    for (size_t v = 0; v < 12; ++v)
    {
        EXPECT_NEAR(drawn[0][v].x, drawn[1][v].x, 0.01f);
        EXPECT_NEAR(drawn[0][v].y, drawn[1][v].y, 0.01f);
    }
    // The image at (3, 3) of an 8 x 8 clip centred at (100, 50) at twice the size: (94..102, 44..52).
    float minX = 1e9f, maxX = -1e9f;
    for (const os::RenderVertex& v : drawn[0])
    {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    // The image centre lies 1 left of the clip centre (4, 4), doubled to 2, so at 98; half its
    // width doubles to 4, giving 94 to 102. The vertices arrive shifted by half a pixel.
    EXPECT_NEAR(minX, 94.0f - 0.5f, 0.01f);
    EXPECT_NEAR(maxX, 102.0f - 0.5f, 0.01f);
}

TEST_F(ClipTest, AbsoluteModeMovesPausedObjectsAtOnce)
{
    Add("normal", Image("normal", false, 3, 3));
    Add("absolute", Image("absolute", true, 3, 3));
    CClip normal, absolute;
    ASSERT_TRUE(normal.Load(ShortString("normal")));
    ASSERT_TRUE(absolute.Load(ShortString("absolute")));
    // Paused objects are not carried along by their timelines, so any change of position below
    // comes from SetPosition itself.
    normal.PauseAll();
    absolute.PauseAll();
    const FloatVector before = Pic(normal)->GetPosition();
    normal.SetPosition({30, 40});
    // In normal mode an object's position is relative to the clip, so moving the clip leaves it
    // alone; the absolute object has to be moved along with it.
    EXPECT_EQ(Pic(normal)->GetPosition().x, before.x);
    const FloatVector abs = Pic(absolute)->GetPosition();
    absolute.SetPosition({30, 40});
    EXPECT_NEAR(Pic(absolute)->GetPosition().x, abs.x + 30, 1e-3f);
    EXPECT_NEAR(Pic(absolute)->GetPosition().y, abs.y + 40, 1e-3f);
}

TEST_F(ClipTest, HitTestsTheImagePixelsAndSkipsTinyClips)
{
    Add("img", Image("img", false, 4, 4));
    CClip clip;
    ASSERT_TRUE(clip.Load(ShortString("img")));
    CImageObject* pic = Pic(clip);
    Begin();
    const auto image = MakeImage("img4");
    pic->SetImage(image);
    // The clip's parent space is the clip space here (normal mode, no nesting): the image covers
    // (2..6, 2..6), one unit per pixel. Pixel (1, 2) is transparent: point (3.5, 4.5).
    EXPECT_FALSE(image->m_Surface->m_Pixels); // no pixel copy yet: read back from the texture
    // The quad starts at (2, 2), so this point is 1.5 and 2.5 into the image, which is pixel (1,
    // 2). The quad test passes, and the pixel's zero alpha decides.
    EXPECT_FALSE(clip.HitTest({3.5f, 4.5f}));
    // The first test that needed pixels read them back and kept them with the surface, so the ones
    // after it need not ask the texture again.
    EXPECT_TRUE(image->m_Surface->m_Pixels);
    EXPECT_TRUE(clip.HitTest({2.5f, 2.5f}));
    EXPECT_TRUE(clip.HitTest({5.5f, 4.5f}));
    EXPECT_FALSE(clip.HitTest({7.0f, 7.0f})); // outside the quad

    pic->SetVisible(false);
    EXPECT_FALSE(clip.HitTest({2.5f, 2.5f}));
    pic->SetVisible(true);

    // One tiny axis is enough to refuse the hit, however large the other is; dividing by such a
    // scale would throw the point far away.
    clip.SetScale({0.05f, 100.0f});
    EXPECT_FALSE(clip.HitTest({2.5f, 2.5f}));
}

TEST_F(ClipTest, AnAlphaMaskAnswersBeforeThePixels)
{
    Add("img", Image("img", false, 4, 4));
    CClip clip;
    ASSERT_TRUE(clip.Load(ShortString("img")));
    Begin();
    Pic(clip)->SetImage(MakeImage("img4"));
    ob::res::CResourceManager manager;
    ob::res::CAlphamasksFactory masks;

    // A bindump with one uniform, opaque mask for "img4".
    using F = ob::res::AlphamaskFormat;
    // A header and one entry with no mask bits after it: the uniform flag says that a single value
    // stands for the whole 4 x 4 mask.
    std::vector<uint8_t> bindump(F::kHeaderSize + F::kEntrySize, 0);
    bindump[0] = 'A';
    bindump[1] = 'P';
    bindump[2] = 'H';
    bindump[3] = F::kRevision;
    bindump[4] = 1;
    uint8_t* entry = bindump.data() + F::kHeaderSize;
    ShortString name("img4");
    // The hash is brought up to date before the name is stored, so that the entry can be matched
    // with the image's id.
    name.UpdateHash();
    name.WriteStored(entry + F::kName);
    entry[F::kWidth] = 4;
    entry[F::kHeight] = 4;
    entry[F::kUniform] = 1;
    entry[F::kValue] = 1;
    auto* desc = new ob::res::CCommonAssetDesc(ob::res::kTypeAlphamasks, ShortString("masks"), ShortString());
    // The "_b_" prefix marks the file as already packed, so the bytes are taken as a bindump.
    desc->m_File = "_b_masks.xml";
    ASSERT_EQ(masks.OnNewResource(desc, HeapData(std::string(bindump.begin(), bindump.end()))),
              ob::res::kResOk);

    EXPECT_TRUE(clip.HitTest({3.5f, 4.5f}));                  // the transparent pixel: the mask says opaque
    EXPECT_FALSE(Pic(clip)->GetImage()->m_Surface->m_Pixels); // and no pixel was read
}

TEST_F(ClipTest, CopiesHaveTheirOwnPaths)
{
    // The image is bound to the path by name and its key gives a path parameter, k, instead of a
    // position.
    Add("bound", R"(<?xml version="1.0" encoding="utf-8"?>
<Clip w="10" h="10">
  <path id="track" vis="true" p="5 5" py="-5 -5 5 -5 5 5 -5 5"><p a="0 0"/><p a="1 1"/></path>
  <image id="pic" vis="true" path="track" snap="true"><kp t="0" k="0.5"/></image>
</Clip>)");
    CClip clip;
    ASSERT_TRUE(clip.Load(ShortString("bound")));
    ASSERT_EQ(Pic(clip)->GetPath(), clip.FindPath("track"));
    CClip copy(clip);
    ASSERT_EQ(copy.Objects().size(), 1u);
    CPathObject* path = copy.FindPath("track");
    ASSERT_NE(path, nullptr);
    EXPECT_NE(path, clip.FindPath("track"));
    // The copied object must be bound to the path of its own clip; a pointer kept to the source's
    // path would dangle once the source is destroyed.
    EXPECT_EQ(Pic(copy)->GetPath(), path);

    CClip assigned;
    // Assignment has to bind the paths again just as the copy constructor does, and is checked
    // here on a copy of a copy.
    assigned = copy;
    EXPECT_EQ(Pic(assigned)->GetPath(), assigned.FindPath("track"));
}

TEST_F(ClipTest, NestedClipFollowsItsKeysAndItsPauses)
{
    CClip clip;
    ASSERT_TRUE(clip.Load(ShortString("mixed")));
    auto* view = dynamic_cast<CClipViewObject*>(clip.FindObject("inner"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetClip().m_Size.x, 10.0f);
    EXPECT_EQ(view->GetPlayFlags(), 0);
    // A nested clip has no play flags of its own: the setter is accepted and the getter still
    // gives 0.
    view->SetPlayFlags(5);
    EXPECT_EQ(view->GetPlayFlags(), 0);

    // Mirrored corners: the same positive size.
    view->SetCorners({FloatVector{6, 4}, FloatVector{-6, 4}, FloatVector{-6, -4}, FloatVector{6, -4}});
    // Width and height come from the distances between corners, 6 to -6 and 4 to -4, so swapped
    // corners still give 12 by 8. The first corner reads back as -6, meaning that the mirroring is
    // not kept.
    EXPECT_EQ(view->GetClip().m_Size.x, 12.0f);
    EXPECT_EQ(view->GetClip().m_Size.y, 8.0f);
    EXPECT_EQ(view->GetCorners()[0].x, -6.0f);
    view->ResetSize();
    // Back to the size the nested clip was loaded with, not the size before the last change.
    EXPECT_EQ(view->GetClip().m_Size.x, 10.0f);

    clip.Update(); // the deep sound starts
    // One sound from the outer image and one from the nested image, so the counts of 2 below can
    // be met only if the nested level is reached as well.
    ASSERT_EQ(m_Audio.playing.size(), 2u);
    clip.PauseAll();
    const CClipObject* deep = view->GetClip().Objects()[0];
    EXPECT_EQ(deep->GetState(), CClipObject::kPaused);
    EXPECT_EQ(m_Audio.paused.size(), 2u); // both sounds, the nested one through the view
    clip.ResumeAll();
    EXPECT_EQ(deep->GetState(), CClipObject::kRunning);
    EXPECT_EQ(m_Audio.resumed.size(), 2u);

    // A copy of the view copies the nested clip.
    std::unique_ptr<CClipObject> clone(view->Clone());
    auto* copied = dynamic_cast<CClipViewObject*>(clone.get());
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->GetClip().Objects().size(), 1u);
    // The objects inside must be new ones; sharing them would let the copy and the original pause
    // and free each other's contents.
    EXPECT_NE(copied->GetClip().Objects()[0], deep);
}

TEST_F(ClipTest, UnknownNestedClipIsEmptyButPlaced)
{
    Add("outer", R"(<?xml version="1.0" encoding="utf-8"?>
<Clip w="10" h="10"><clip id="v" clip_id="missing" vis="true">
  <kp t="0" p="1 2" py="-3 -3 3 -3 3 3 -3 3"/></clip></Clip>)");
    CClip clip;
    ASSERT_TRUE(clip.Load(ShortString("outer")));
    auto* view = dynamic_cast<CClipViewObject*>(clip.FindObject("v"));
    ASSERT_NE(view, nullptr);
    // The view itself is still made when its clip is unknown, so the outer clip loads and keeps
    // its list of objects.
    EXPECT_TRUE(view->GetClip().Objects().empty());
    // Position and corners come from the key at 0, as the node carries none of its own.
    EXPECT_EQ(view->GetPosition().x, 1.0f);
    EXPECT_EQ(view->GetCorners()[2].x, 3.0f);
    // The point is the very centre of the view's quad, yet there is no object inside to be hit: a
    // view answers through its contents.
    EXPECT_FALSE(clip.HitTest({1.0f, 2.0f}));
}

TEST_F(ClipTest, SelfNestingStopsWithALogLine)
{
    Add("self", R"(<?xml version="1.0" encoding="utf-8"?>
<Clip w="10" h="10"><clip id="v" clip_id="self" vis="true"/></Clip>)");
    Add("a", R"(<?xml version="1.0" encoding="utf-8"?>
<Clip w="10" h="10"><clip id="v" clip_id="b" vis="true"/></Clip>)");
    Add("b", R"(<?xml version="1.0" encoding="utf-8"?>
<Clip w="10" h="10"><clip id="v" clip_id="a" vis="true"/></Clip>)");
    CClip self;
    // Nesting inside itself does not make the load fail; the view is created and its clip left
    // empty, which ends the recursion.
    ASSERT_TRUE(self.Load(ShortString("self")));
    auto* view = dynamic_cast<CClipViewObject*>(self.FindObject("v"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetClip().Objects().empty());
    EXPECT_EQ(
        m_Log.Count("[res][3]: Clip 'self' contains itself (self -> self); the nested clip stays empty"), 1u);

    CClip a;
    ASSERT_TRUE(a.Load(ShortString("a")));
    auto* b = dynamic_cast<CClipViewObject*>(a.FindObject("v"));
    ASSERT_NE(b, nullptr);
    // The first step, a to b, is a legal nesting and is loaded in full. The chain is cut where "a"
    // would come up a second time, so the view inside b exists but holds nothing.
    ASSERT_EQ(b->GetClip().Objects().size(), 1u);
    auto* again = dynamic_cast<CClipViewObject*>(b->GetClip().Objects()[0]);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->GetClip().Objects().empty());
    // The message lists the whole chain from the outermost clip, and it appears once because the
    // loading stops at the first repeat.
    EXPECT_EQ(m_Log.Count("[res][3]: Clip 'a' contains itself (a -> b -> a); the nested clip stays empty"),
              1u);
}

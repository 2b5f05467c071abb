// The particle clip object: scale from corners, play flags on the system timer, Resume, warm-up,
// clones and drawing with the emitter fixed or following.

#include "ClipTestSupport.h"
#include "ParticleTestSupport.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/misc/anim/CClip.h"
#include "engine/misc/anim/CParticleObject.h"
#include "engine/misc/anim/ClipServices.h"
#include "engine/res/CClipsFactory.h"
#include "testing/RendererTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace ob::misc::anim;
using ob::graphics::CParticleSystem;
using ob::graphics::ResetParticleRandom;
using ob::misc::FloatVector;

// Ten births per second from an emitter 20 x 20. Both life limits are 5000 ms, longer than the
// tests that use it run, so LiveCount equals the number of births. The zero variation colours keep
// randomness out of the colour.
constexpr const char* kSteady =
    "emission=\"10\" flags=\"2048\" emiter_size=\"20 20\" life_time_max=\"5000\" "
    "life_time_min=\"5000\" size=\"1 1 1 0 0\" var_color=\"0\" base_var_color=\"0\"";

// A visible particle node bound to "steady". Despite its name, fixEmit = true makes the emitter
// follow the object, and false leaves it where the description puts it.
ClipNode ParticleNode(bool fixEmit, bool scale, int32_t advance = 0)
{
    ClipNode node;
    node.m_Kind = kClipNodeParticle;
    node.m_Id = "fx";
    node.m_Visible = true;
    node.m_ResourceId = "steady";
    node.m_FixEmit = fixEmit;
    node.m_Scale = scale;
    node.m_AdvanceTime = advance;
    return node;
}

// Corners in the order top left, top right, bottom right, bottom left about the origin. The side
// is twice the argument: Square(25) is 50 across, which gives a scale of 1 and leaves the rate at
// 10.
Corners Square(float half)
{
    return Corners{FloatVector{-half, -half}, FloatVector{half, -half}, FloatVector{half, half},
                   FloatVector{-half, half}};
}

// The time system is a static pointer of CClipObject to a member of this fixture, so TearDown has
// to clear it before the fixture goes away. The random state is global too and is reset for each
// test.
class ParticleObjectTest : public ::testing::Test, public particle_test::ParticleWorld
{
protected:
    void SetUp() override
    {
        ResetParticleRandom();
        CClipObject::SetTimeSystem(&m_Time);
        m_Clock.Advance(20);
        m_Time.Step();
        Add("steady", kSteady);
    }
    void TearDown() override { CClipObject::SetTimeSystem(nullptr); }
    void Step(uint64_t ms)
    {
        m_Clock.Advance(ms);
        m_Time.Step();
    }
};

TEST_F(ParticleObjectTest, CornersScaleTheRateOrTheParticles)
{
    clip_test::OneNodeClip clip(ParticleNode(true, false));
    CParticleObject object;
    object.Load(clip.record, nullptr);
    EXPECT_EQ(object.GetResourceName(), "steady");
    EXPECT_FLOAT_EQ(object.GetBaseEmission(), 10.0f);
    // The scale is 100 / 50 = 2 on both axes. Without the scale flag the emitter grows and the
    // rate follows its area: 10 x 2 x 2 = 40 births per second from an emitter 20 x 2 = 40 wide,
    // with particles drawn at their own size.
    object.SetCorners(Square(50)); // 100 apart; the natural 20 counts as 50
    EXPECT_FLOAT_EQ(object.GetScale().x, 2.0f);
    EXPECT_FLOAT_EQ(object.GetScale().y, 2.0f);
    EXPECT_FLOAT_EQ(object.System().m_Desc.m_Emission, 40.0f);
    EXPECT_FLOAT_EQ(object.System().m_Desc.m_EmiterSize[0], 40.0f);
    EXPECT_FLOAT_EQ(object.System().m_DrawScale.x, 1.0f);
    const Corners back = object.GetCorners();
    EXPECT_FLOAT_EQ(back[0].x, -50.0f);
    EXPECT_FLOAT_EQ(back[2].y, 50.0f);

    clip_test::OneNodeClip scaled(ParticleNode(true, true));
    CParticleObject big;
    big.Load(scaled.record, nullptr);
    // With the scale flag the same corners enlarge the drawn particles and leave the rate at 10.
    big.SetCorners(Square(50));
    EXPECT_FLOAT_EQ(big.System().m_Desc.m_Emission, 10.0f);
    EXPECT_FLOAT_EQ(big.System().m_DrawScale.x, 2.0f);
    EXPECT_FLOAT_EQ(big.System().m_DrawScale.y, 2.0f);

    clip_test::OneNodeClip loose(ParticleNode(false, true));
    CParticleObject still;
    still.Load(loose.record, nullptr);
    // With an emitter that doesn't follow, the corners reach neither the rate, the emitter size
    // nor the draw scale, even though the scale flag is set.
    still.SetCorners(Square(50));
    EXPECT_FLOAT_EQ(still.System().m_Desc.m_Emission, 10.0f);
    EXPECT_FLOAT_EQ(still.System().m_DrawScale.x, 1.0f);
    EXPECT_FLOAT_EQ(still.System().m_Desc.m_EmiterSize[0], 20.0f);

    // A negative scale keeps the corner order.
    object.SetCorners(
        Corners{FloatVector{50, 50}, FloatVector{-50, 50}, FloatVector{-50, -50}, FloatVector{50, -50}});
    EXPECT_FLOAT_EQ(object.GetCorners()[0].x, -50.0f);
    // ResetSize returns to the description's own rate of 10, so the base emission must be kept
    // apart from the scaled one.
    object.ResetSize();
    EXPECT_FLOAT_EQ(object.GetScale().x, 1.0f);
    EXPECT_FLOAT_EQ(object.System().m_Desc.m_Emission, 10.0f);
}

TEST_F(ParticleObjectTest, TheEmitterFollowsOnlyWithFixEmit)
{
    clip_test::OneNodeClip follows(ParticleNode(true, false));
    CParticleObject a;
    a.Load(follows.record, nullptr);
    // Position and rotation are passed down into the system's description, so particles are born
    // at the object.
    a.SetPositionRaw({30, 40});
    a.SetRotation(0.5f);
    EXPECT_FLOAT_EQ(a.System().m_Desc.m_Pos[0], 30.0f);
    EXPECT_FLOAT_EQ(a.System().m_Rotation, 0.5f);

    clip_test::OneNodeClip fixed(ParticleNode(false, false));
    CParticleObject b;
    b.Load(fixed.record, nullptr);
    // The object itself moves, as GetPosition shows, but the emitter stays at the origin. The
    // offset is applied when drawing instead (see FixedEmittersAreDrawnAtTheObject).
    b.SetPositionRaw({30, 40});
    b.SetRotation(0.5f);
    EXPECT_FLOAT_EQ(b.System().m_Desc.m_Pos[0], 0.0f);
    EXPECT_FLOAT_EQ(b.System().m_Rotation, 0.0f);
    EXPECT_FLOAT_EQ(b.GetPosition().x, 30.0f);

    std::vector<ob::ShortString> names;
    EXPECT_EQ(a.CollectDependencies(names, ob::ShortString()), 0u);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], "steady");
    // Additive drawing is stored as bit 0x200 of the system's description flags.
    a.SetAdditive(true);
    EXPECT_TRUE(a.IsAdditive());
    EXPECT_EQ(a.System().m_Desc.m_Flags & 0x200, 0x200);
}

// A play flag of 1 on a later key means the effect starts there. Resume therefore leaves the
// particle timer paused, and births begin only when the object's time reaches 500 ms.
TEST_F(ParticleObjectTest, AStoppedObjectWaitsForItsStartKey)
{
    ClipNode node = ParticleNode(true, false);
    KeyPoint k0;
    k0.m_Time = 0;
    k0.m_Color = {255, 255, 255, 255};
    k0.m_Corners = Square(25);
    // The second key copies the first, so only its time and play flag differ and no movement or
    // resizing interferes with the count.
    KeyPoint k1 = k0;
    k1.m_Time = 500;
    k1.m_PlayFlags = 1;
    node.m_Keys = {k0, k1};
    clip_test::OneNodeClip clip(node);
    CParticleObject object;
    object.Load(clip.record, nullptr);
    object.Resume();
    EXPECT_EQ(object.System().GetTimer()->m_Paused, 1);
    // The object's own time runs on while the particle timer is paused, so the four frames must
    // not save up births for later.
    for (int frame = 0; frame < 4; ++frame) // up to 400 ms
    {
        Step(100);
        object.UpdateFrame();
        object.Update(ClipTransform::Identity());
        EXPECT_EQ(object.System().LiveCount(), 0) << frame;
    }
    Step(100); // the start key passes
    object.UpdateFrame();
    object.Update(ClipTransform::Identity());
    EXPECT_EQ(object.System().GetTimer()->m_Paused, 0);
    // The effect's time counts from the start key, so 300 ms at 10 per second gives 3 particles;
    // counting from Resume would give 8.
    Step(300);
    object.UpdateFrame();
    object.Update(ClipTransform::Identity());
    EXPECT_EQ(object.System().LiveCount(), 3);

    // Without a start key the effect runs at once.
    clip_test::OneNodeClip plain(ParticleNode(true, false));
    CParticleObject other;
    other.Load(plain.record, nullptr);
    other.SetCorners(Square(25));
    other.Resume();
    Step(200);
    other.UpdateFrame();
    EXPECT_EQ(other.System().LiveCount(), 2);
}

// Walks through the play flags on an object with a warm-up of 1000 ms: 2 restarts a running
// effect, 4 stops and empties it, and 1 starts it again. Both 1 and 2 run the warm-up anew.
TEST_F(ParticleObjectTest, PlayFlagsRestartAndStop)
{
    clip_test::OneNodeClip clip(ParticleNode(true, false, 1000));
    CParticleObject object;
    object.Load(clip.record, nullptr);
    object.SetCorners(Square(25));
    object.Resume();
    ASSERT_EQ(object.GetState(), CClipObject::kRunning);

    // The random sequence is reset here and again before the fresh system, so both draw the same
    // numbers and their particles can be compared by position.
    ResetParticleRandom();
    object.SetPlayFlags(2);
    EXPECT_EQ(object.GetPlayFlags(), 2);
    // A restart looks as after Advance (1000) on a fresh system.
    ResetParticleRandom();
    CParticleSystem fresh(m_Time.CreateTimer(nullptr));
    ASSERT_TRUE(fresh.Load(ob::ShortString("steady")));
    // The fresh system gets the object's position, since birth points depend on it.
    fresh.SetEmitterPosition(0, 0);
    fresh.Advance(1000);
    ASSERT_EQ(object.System().LiveCount(), fresh.LiveCount());
    // 1000 ms of warm-up at 10 per second gives 10 particles, and the warm-up counts as elapsed
    // time on the timer.
    EXPECT_EQ(object.System().LiveCount(), 10);
    EXPECT_FLOAT_EQ(object.System().Particles()[3].m_Position.x, fresh.Particles()[3].m_Position.x);
    EXPECT_EQ(object.System().GetTimer()->m_Elapsed, 1000);

    object.SetPlayFlags(4);
    EXPECT_EQ(object.System().LiveCount(), 0);
    EXPECT_EQ(object.System().GetTimer()->m_Paused, 1);
    // A restart acts only on a running effect; while paused the object stays empty until flag 1
    // arrives.
    object.SetPlayFlags(2); // paused: no restart
    EXPECT_EQ(object.System().LiveCount(), 0);
    object.SetPlayFlags(1);
    EXPECT_EQ(object.System().GetTimer()->m_Paused, 0);
    EXPECT_EQ(object.System().LiveCount(), 10);

    // A clone runs on a timer of its own.
    std::unique_ptr<CClipObject> copy(object.Clone());
    auto* clone = static_cast<CParticleObject*>(copy.get());
    EXPECT_NE(clone->System().GetTimer(), object.System().GetTimer());
    EXPECT_EQ(clone->System().LiveCount(), 10);
    EXPECT_STREQ(clone->GetTypeName(), "particle");
}

TEST_F(ParticleObjectTest, ClipsMakeParticleObjects)
{
    ob::misc::anim::RegisterClipServices();
    ob::res::CClipsFactory clips;
    // The eight py numbers are the four corners of a 50 x 50 square, which gives a scale of 1 and
    // keeps the rate at 10 per second.
    const std::string xml = R"(<?xml version="1.0"?><Clip w="100" h="100">
  <particle id="fx" vis="true" p_id="steady" adv_time="200" fix_emit="true" py="-25 -25 25 -25 25 25 -25 25"/>
</Clip>)";
    auto* data = new ob::res::CAssetData();
    // The array has no terminator, so the clip reader has to stop at the given size.
    auto* copy = new uint8_t[xml.size()];
    std::memcpy(copy, xml.data(), xml.size());
    data->m_Buffers[0] = {copy, static_cast<uint32_t>(xml.size()), ob::fs::kFileBufferHeapArray};
    data->m_Count = 1;
    auto* desc = new ob::res::CCommonAssetDesc(ob::ShortString("Clip"), ob::ShortString("sparkle"),
                                               ob::ShortString("p"));
    desc->ReleaseProfile();
    desc->m_File.Assign("sparkle.xml");
    ASSERT_EQ(clips.OnNewResource(desc, data), ob::res::kResOk);

    CClip clip;
    ASSERT_TRUE(clip.Load(ob::ShortString("sparkle")));
    // The cast gives null unless the particle element really became a CParticleObject.
    auto* fx = dynamic_cast<CParticleObject*>(clip.FindObject("fx"));
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->GetResourceName(), "steady");
    EXPECT_EQ(fx->GetWarmUp(), 200);
    EXPECT_TRUE(fx->EmitterFollows());
    // The clip starts it: no start key, so the warm-up of 200 ms at 10 per second has run.
    EXPECT_EQ(fx->System().LiveCount(), 2);
    // The clip services are static, so they are emptied again for the tests that follow.
    ob::res::CClipsFactory::SetClipServices({});
}

class ParticleObjectDraws : public graphics_test::RendererTest, public particle_test::ParticleWorld
{
protected:
    // The base set-up comes first, before Begin and the particle state. "dot" is a burst of one
    // particle of size 1, so with the 20 x 10 texture each draw makes a single quad reaching 10
    // and 5 units from its centre.
    void SetUp() override
    {
        RendererTest::SetUp();
        Begin();
        ResetParticleRandom();
        CClipObject::SetTimeSystem(&m_Time);
        Add("dot",
            "emission=\"1\" flags=\"4096\" life_time_max=\"5000\" life_time_min=\"5000\" size=\"1 1 1 0 0\" "
            "var_color=\"0\" base_var_color=\"0\"");
        m_Texture =
            std::make_shared<ob::graphics::CTexture>(new ob::graphics::CSurface(20, 10, 0), nullptr, nullptr);
    }
    void TearDown() override
    {
        CClipObject::SetTimeSystem(nullptr);
        RendererTest::TearDown();
    }
    // The one-node clip is kept in the fixture, so the record the object was loaded from outlives
    // the object, which is a local of the test.
    std::unique_ptr<CParticleObject> Make(bool fixEmit)
    {
        ClipNode node = ParticleNode(fixEmit, false);
        node.m_ResourceId = "dot";
        m_Clips.push_back(std::make_unique<clip_test::OneNodeClip>(node));
        auto object = std::make_unique<CParticleObject>();
        object->Load(m_Clips.back()->record, nullptr);
        object->System().UseTexture(m_Texture);
        object->SetCorners(Square(25)); // the record's corners are 0: no emission until sized
        return object;
    }
    std::shared_ptr<ob::graphics::CTexture> m_Texture;
    std::vector<std::unique_ptr<clip_test::OneNodeClip>> m_Clips;
};

TEST_F(ParticleObjectDraws, FixedEmittersAreDrawnAtTheObject)
{
    auto fixed = Make(false);
    fixed->System().Emit(0); // born at the description's position (0, 0)
    // The particle is born at the origin before the object moves, so only the draw can bring it to
    // (30, 40). Its top left is then 30 - 10 = 20 and 40 - 5 = 35; the 0.5 added back is the
    // half-pixel shift of the vertices.
    fixed->SetPositionRaw({30, 40});
    fixed->Draw(*m_Renderer);
    auto v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x + 0.5f, 20.0f);
    EXPECT_FLOAT_EQ(v[0].y + 0.5f, 35.0f);

    // A following emitter carries the position already; a flip mirrors about it.
    auto follows = Make(true);
    // The order is reversed here: a following emitter must be moved before the birth for the
    // particle to start at the object. Adding the position again at the draw would put the corner
    // at 50 instead of 20.
    follows->SetPositionRaw({30, 40});
    follows->System().Emit(0);
    follows->Draw(*m_Renderer);
    v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x + 0.5f, 20.0f);
    // Flipping mirrors x about the object's 30, so the corner at 20 goes to 40.
    follows->SetFlipFlags(1);
    follows->Draw(*m_Renderer);
    v = Drawn();
    EXPECT_FLOAT_EQ(v[0].x + 0.5f, 40.0f);

    // Tinted: the colour modulates; alpha 0 or hidden draws nothing.
    follows->SetFlipFlags(0);
    follows->SetColor({255, 255, 255, 128});
    follows->Draw(*m_Renderer);
    v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].diffuse >> 24, 128u);
    // The tint applies to this draw only: the renderer's own colour has alpha 255 again
    // afterwards.
    EXPECT_EQ(m_Renderer->StateStack().GetColor().a, 255);
    follows->SetColor({255, 255, 255, 0});
    follows->Draw(*m_Renderer);
    EXPECT_TRUE(Drawn().empty());
}

} // namespace

/*
 * Drives the batching render device against a fake backend that records each call, then reads the
 * record back. Pushed or reserved vertices gather in one batch. Setters store pending state, which
 * the next push or reservation compares with the applied state, flushing the batch first if
 * something differs. Drawing counts between BeginScene and Present, so tests usually open with
 * StartFrame, push, call Flush and look at m_Draws. Failures are scripted through the fake's
 * result fields before the call under test.
 */
#include "DeviceTestSupport.h"

#include <vector>

namespace
{

using graphics_test::FakeDeviceTest;
using Kind = os::RecordingRenderDevice::CallKind;
using os::RenderState;
using namespace ob::graphics;

class Device : public FakeDeviceTest
{
protected:
    // InitStates and BeginScene send a full set of states and a clear. Wiping the record last
    // makes the counts in a test start at zero, so they cover the test's own calls.
    void StartFrame()
    {
        ASSERT_TRUE(m_Device->InitStates());
        ASSERT_TRUE(m_Device->BeginScene());
        m_Fake.ClearRecord();
    }
    // Two triangles in six vertices. The x given here becomes the x of the first vertex, which
    // lets a test recognise a quad inside a recorded draw.
    void PushQuad(float x = 0)
    {
        os::RenderVertex v[6];
        Quad(v, x, 0, 8, 8);
        m_Device->PushVertices(os::kTriangleList, v, 6);
    }
};

TEST_F(Device, SameStateQuadsShareOneDraw)
{
    StartFrame();
    m_Device->SetPendingTexture(0, 7);
    PushQuad(0);
    // Setting the value already applied is no change, so the second quad joins the first: 2 x 6 =
    // 12 vertices, or 4 triangles.
    m_Device->SetPendingTexture(0, 7);
    PushQuad(10);
    m_Device->Flush();
    ASSERT_EQ(m_Fake.m_Draws.size(), 1u);
    EXPECT_EQ(m_Fake.m_Draws[0].vertices.size(), 12u);
    EXPECT_EQ(m_Fake.m_Draws[0].primitiveCount, 4u);
    EXPECT_EQ(m_Fake.m_Draws[0].texture0, 7u);

    m_Fake.ClearRecord();
    m_Device->SetPendingTexture(0, 8);
    PushQuad(0);
    // The quad with texture 8 is still batched here. The push below finds 9 pending, flushes that
    // quad under 8 and only then applies 9, which gives two draws.
    m_Device->SetPendingTexture(0, 9);
    PushQuad(10);
    m_Device->Flush();
    ASSERT_EQ(m_Fake.m_Draws.size(), 2u);
    EXPECT_EQ(m_Fake.m_Draws[0].texture0, 8u);
    EXPECT_EQ(m_Fake.m_Draws[1].texture0, 9u);
    // Only the texture changed, so only the texture is sent.
    EXPECT_EQ(m_Fake.Count(Kind::StageState), 0u);
    EXPECT_EQ(m_Fake.Count(Kind::RenderState), 0u);
}

TEST_F(Device, LongPushSplitsIntoWholeTriangles)
{
    StartFrame();
    std::vector<os::RenderVertex> line(2);
    m_Device->PushVertices(os::kLineList, line.data(), 2);
    PushQuad(); // a type change flushes the line
    std::vector<os::RenderVertex> many(6001);
    m_Device->PushVertices(os::kTriangleList, many.data(), 6001);
    m_Device->Flush();
    ASSERT_EQ(m_Fake.m_Draws.size(), 3u);
    EXPECT_EQ(m_Fake.m_Draws[0].type, os::kLineList);
    // 6 batched, 5994 free: 5994 more go first (a full batch of 2000 triangles), then the other 7.
    EXPECT_EQ(m_Fake.m_Draws[1].primitiveCount, 2000u);
    // Seven vertices remain after the full batch: 7 / 3 gives 2 whole triangles, and the odd
    // vertex adds no primitive.
    EXPECT_EQ(m_Fake.m_Draws[2].primitiveCount, 2u);
}

TEST_F(Device, ReservedVerticesJoinTheBatchLikePushedOnes)
{
    EXPECT_EQ(m_Device->ReserveVertices(os::kTriangleList, 6), nullptr); // outside the scene
    StartFrame();
    m_Device->SetPendingTexture(0, 7);
    PushQuad(0);
    m_Device->SetPendingTexture(0, 8); // a state change flushes before the room is given
    os::RenderVertex* room = m_Device->ReserveVertices(os::kTriangleList, 6);
    // Fatal on null, because Quad writes straight through the pointer.
    ASSERT_NE(room, nullptr);
    Quad(room, 20, 0, 8, 8);
    PushQuad(40); // same state: the same draw
    // Too little room left for whole vertices: none given, so the caller pushes them.
    std::vector<os::RenderVertex> fill(CD3D9Device::kBatchVertices - 12 - 3);
    // The batch already holds the 12 vertices of two quads, so this fill brings it to
    // kBatchVertices - 3. Three free places cannot take the six asked for next.
    m_Device->PushVertices(os::kTriangleList, fill.data(), static_cast<uint32_t>(fill.size()));
    EXPECT_EQ(m_Device->ReserveVertices(os::kTriangleList, 6), nullptr);
    m_Device->Flush();
    ASSERT_EQ(m_Fake.m_Draws.size(), 2u);
    EXPECT_EQ(m_Fake.m_Draws[0].texture0, 7u);
    EXPECT_EQ(m_Fake.m_Draws[1].texture0, 8u);
    ASSERT_GE(m_Fake.m_Draws[1].vertices.size(), 12u);
    EXPECT_EQ(m_Fake.m_Draws[1].vertices[0].x, 20.0f);
    EXPECT_EQ(m_Fake.m_Draws[1].vertices[6].x, 40.0f);
    // 12 + (kBatchVertices - 15) = kBatchVertices - 3, so the refused reservation added no
    // vertices to the draw.
    EXPECT_EQ(m_Fake.m_Draws[1].vertices.size(), CD3D9Device::kBatchVertices - 3);
}

TEST_F(Device, ValueSetAndSetBackDoesNotFlush)
{
    StartFrame();
    PushQuad(0);
    m_Device->SetPendingBlend(BlendAdditive);
    m_Device->SetPendingTexture(0, 5);
    m_Device->SetPendingBlend(BlendNormal);
    m_Device->SetPendingTexture(0, 0);
    // The flag records that a setter ran, not that a value differs. The next push compares the
    // values, finds them equal to the applied ones, clears the flag and keeps the batch.
    EXPECT_TRUE(m_Device->m_Dirty);
    PushQuad(10);
    EXPECT_FALSE(m_Device->m_Dirty);
    m_Device->Flush();
    EXPECT_EQ(m_Fake.m_Draws.size(), 1u);
}

TEST_F(Device, FollowRgbAlphaTracksTheColourMode)
{
    StartFrame();
    // In this mode the alpha factors are taken from the colour blend mode, so the later
    // SetPendingBlend calls move both pairs.
    m_Device->SetPendingAlphaBlend(AlphaBlendFollowRGB);
    m_Device->SetPendingBlend(BlendAdditive);
    PushQuad();
    EXPECT_EQ(m_Fake.LastRenderState(RenderState::SrcBlendAlpha), os::kBlendSrcAlpha);
    EXPECT_EQ(m_Fake.LastRenderState(RenderState::DestBlendAlpha), os::kBlendOne);
    EXPECT_EQ(m_Fake.LastRenderState(RenderState::DestBlend), os::kBlendOne);

    m_Fake.ClearRecord();
    m_Device->SetPendingBlend(BlendNone);
    PushQuad();
    EXPECT_EQ(m_Fake.LastRenderState(RenderState::SrcBlendAlpha), os::kBlendOne);
    EXPECT_EQ(m_Fake.LastRenderState(RenderState::DestBlendAlpha), os::kBlendZero);
    EXPECT_EQ(m_Fake.LastRenderState(RenderState::SrcBlend), os::kBlendOne);
    EXPECT_EQ(m_Fake.LastRenderState(RenderState::DestBlend), os::kBlendZero);
    // Destination before source, alpha before colour.
    const auto states = m_Fake.CallsOf(Kind::RenderState);
    // All four factors differ from the additive ones: both sources go from SrcAlpha to One and
    // both destinations from One to Zero. A factor that stayed equal would not be sent, and the
    // indexes below would shift.
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0].a, static_cast<uint32_t>(RenderState::DestBlendAlpha));
    EXPECT_EQ(states[1].a, static_cast<uint32_t>(RenderState::SrcBlendAlpha));
    EXPECT_EQ(states[2].a, static_cast<uint32_t>(RenderState::DestBlend));
    EXPECT_EQ(states[3].a, static_cast<uint32_t>(RenderState::SrcBlend));
}

TEST_F(Device, InitStatesAndBeginSceneForceEverything)
{
    ASSERT_TRUE(m_Device->InitStates());
    EXPECT_EQ(m_Fake.LastRenderState(RenderState::SrcBlend), os::kBlendSrcAlpha);
    EXPECT_EQ(m_Fake.LastRenderState(RenderState::DestBlend), os::kBlendInvSrcAlpha);
    EXPECT_EQ(m_Fake.LastRenderState(RenderState::DestBlendAlpha), os::kBlendOne); // additive alpha
    EXPECT_EQ(m_Fake.Count(Kind::VertexFormat), 1u);

    // From here on the record holds what BeginScene sends by itself.
    m_Fake.ClearRecord();
    ASSERT_TRUE(m_Device->BeginScene());
    const auto clears = m_Fake.CallsOf(Kind::Clear);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].a, 0xFF000000u);
    EXPECT_TRUE(m_Device->m_AcceptingDraws);
    // Nothing changed since InitStates, yet every tabled entry of both stages is sent again.
    EXPECT_EQ(m_Fake.Count(Kind::StageState), 14u);
    EXPECT_EQ(m_Fake.Count(Kind::SamplerState), 10u);
    EXPECT_EQ(m_Fake.Count(Kind::Texture), 2u);
    EXPECT_EQ(m_Fake.Count(Kind::RenderTarget), 1u);
    EXPECT_EQ(m_Fake.Count(Kind::Program), 1u);
    EXPECT_EQ(m_Fake.Count(Kind::RenderState), 4u);
}

TEST_F(Device, DroppedScreenDrawsLeaveRenderTargetsDrawingAndTheStateApplied)
{
    m_Device->m_DropScreenDraws = true;
    StartFrame();
    m_Device->SetPendingTexture(0, 7);
    PushQuad(0);
    EXPECT_TRUE(m_Device->Clear(ob::misc::Color{0, 0, 0, 255}));
    // The drop applies while target 0, the screen, is set. Any draw or clear into target 5 goes
    // through as usual.
    m_Device->SetPendingRenderTarget(5);
    PushQuad(0);
    EXPECT_TRUE(m_Device->Clear(ob::misc::Color{0, 0, 0, 0}));
    m_Device->SetPendingRenderTarget(0);
    PushQuad(10);
    m_Device->Flush();
    // Only what went into the target: one draw, one clear; the screen's texture still reached the
    // device.
    ASSERT_EQ(m_Fake.m_Draws.size(), 1u);
    EXPECT_EQ(m_Fake.m_Draws[0].texture0, 7u);
    EXPECT_EQ(m_Fake.Count(Kind::Clear), 1u);
    // Texture 7 was sent for the dropped quad. The quad in the target needs the same texture, so
    // it is not sent again; had the drop skipped the state too, the applied and real textures
    // would disagree.
    EXPECT_EQ(m_Fake.Count(Kind::Texture), 1u);

    // The flag takes effect in the middle of a frame, with no new BeginScene.
    m_Device->m_DropScreenDraws = false;
    m_Fake.ClearRecord();
    PushQuad(0);
    m_Device->Flush();
    EXPECT_EQ(m_Fake.m_Draws.size(), 1u) << "the screen draws again";
}

TEST_F(Device, DrawsOutsideTheSceneAreIgnored)
{
    ASSERT_TRUE(m_Device->InitStates());
    // InitStates alone does not open the device for drawing, so this quad is discarded and does
    // not turn up in the scene begun below.
    PushQuad();
    m_Device->Flush();
    EXPECT_TRUE(m_Fake.m_Draws.empty());
    ASSERT_TRUE(m_Device->BeginScene());
    PushQuad();
    EXPECT_TRUE(m_Device->Present()); // flushes
    EXPECT_EQ(m_Fake.m_Draws.size(), 1u);
    EXPECT_FALSE(m_Device->m_AcceptingDraws);
    PushQuad();
    m_Device->Flush();
    EXPECT_EQ(m_Fake.m_Draws.size(), 1u);
}

TEST_F(Device, PresentWaitsOnTheQueryAndAFailedQueryIsTriedOnce)
{
    StartFrame();
    m_Fake.m_QueryPendingPolls = 3;
    EXPECT_TRUE(m_Device->Present());
    // Three polls answer pending and the fourth finds the query done: 3 + 1 = 4.
    EXPECT_EQ(m_Fake.Count(Kind::GetQueryData), 4u);
    EXPECT_EQ(m_Fake.Count(Kind::ReleaseQuery), 1u);

    // A query that cannot be created does not make Present fail. The first of the three frames
    // logs it and switches m_UseEventQuery off, so the other two do not try.
    m_Fake.m_CreateQueryResult = os::kRenderNotAvailable;
    for (int frame = 0; frame < 3; ++frame)
    {
        ASSERT_TRUE(m_Device->BeginScene());
        EXPECT_TRUE(m_Device->Present());
    }
    EXPECT_EQ(m_Fake.Count(Kind::CreateQuery), 2u); // the good one and the failed one
    EXPECT_FALSE(m_Device->m_UseEventQuery);
    EXPECT_EQ(m_Log.Count("[graphics][2]: Create query failed, result: 8876086a"), 1u);
    // The record has run since StartFrame: one Present before the loop and three in it.
    EXPECT_EQ(m_Fake.Count(Kind::Present), 4u);
}

TEST_F(Device, FailuresAreLogged)
{
    m_Fake.m_BeginSceneResult = os::kRenderDeviceLost;
    EXPECT_FALSE(m_Device->BeginScene());
    EXPECT_EQ(m_Log.Count("[graphics][0]: Begin scene failed, result: 88760868"), 1u);

    m_Fake.m_CreateResult = os::kRenderFailed;
    EXPECT_FALSE(m_Context.CreateOrReset(nullptr, 10, 10, false)); // a reset: the device exists
    EXPECT_EQ(m_Log.Count("[graphics][3]: Reset D3D device failed, result: 80004005"), 1u);
    // With the device gone, the same CreateOrReset call takes the create path instead of the reset
    // path, and the log message changes with it.
    m_Context.ReleaseDevice(true);
    EXPECT_FALSE(m_Context.CreateOrReset(nullptr, 10, 10, false));
    EXPECT_EQ(m_Log.Count("[graphics][3]: Create D3D device failed, result: 80004005"), 1u);
    EXPECT_EQ(m_Context.m_Device, nullptr);
}

TEST_F(Device, CooperativeLevelComesFromTheBackend)
{
    m_Fake.m_CooperativeLevel = os::kRenderDeviceLost;
    // The backend's code comes back unchanged, so a caller can tell a lost device from one that is
    // ready to be reset.
    EXPECT_EQ(m_Context.m_Device->TestCooperativeLevel(), os::kRenderDeviceLost);
    m_Fake.m_CooperativeLevel = os::kRenderDeviceNotReset;
    EXPECT_EQ(m_Context.m_Device->TestCooperativeLevel(), os::kRenderDeviceNotReset);
}

TEST_F(Device, DisplayModesKeepDuplicates)
{
    m_Fake.m_DisplayModes = {{1024, 768, 60}, {1024, 768, 75}, {800, 600, 60}};
    // The entry already in the list must be gone afterwards: enumeration replaces the contents and
    // does not append.
    std::vector<DisplayMode> modes{{1, 1, true}};
    EXPECT_TRUE(m_Context.EnumerateDisplayModes(modes));
    // The two 1024 x 768 modes differ only in their third value, which the result does not carry.
    // They come out equal, and both are kept in the backend's order.
    const std::vector<DisplayMode> expected{{1024, 768, true}, {1024, 768, true}, {800, 600, true}};
    EXPECT_EQ(modes, expected);
}

} // namespace

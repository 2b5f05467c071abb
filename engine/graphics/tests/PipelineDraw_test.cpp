// Begin and End of controls and effects on the recording device: which targets receive which
// draws, what the state stack holds, and when shader constants are written.

#include "testing/RendererTestSupport.h"

#include "engine/graphics/CEngineRenderPipelineHost.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CRenderPipelineControl.h"
#include "engine/graphics/CShader.h"
#include "engine/graphics/CShadersFactory.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/RenderEffects.h"
#include "engine/res/CResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace ob::graphics;
using ob::misc::Color;
using ob::misc::FloatVector;

// Puts a real pipeline host, backed by empty graphics and shader factories, on top of the
// recording renderer. Controls find the host through the global IRenderPipelineHost::Set, so each
// test installs its own and puts the earlier one back.
class PipelineDraw : public graphics_test::RendererTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because the host is built on *m_Renderer.
        RendererTest::SetUp();
        m_Manager = std::make_unique<ob::res::CResourceManager>();
        m_Graphics = std::make_unique<ob::res::CGraphicsFactory>();
        m_Shaders = std::make_unique<ob::res::CShadersFactory>();
        m_Host = std::make_unique<CEngineRenderPipelineHost>(*m_Renderer, m_Graphics.get(), m_Shaders.get());
        // Set returns the host it replaces, which TearDown needs in order to restore it.
        m_PreviousHost = IRenderPipelineHost::Set(m_Host.get());
        Frame();
    }
    void TearDown() override
    {
        // The global pointer is switched back before the host is destroyed, or it would be left
        // dangling. The rest goes in reverse order of creation, since the host was given raw
        // pointers to both factories, and the renderer it refers to is torn down last.
        IRenderPipelineHost::Set(m_PreviousHost);
        m_Host.reset();
        m_Shaders.reset();
        m_Graphics.reset();
        m_Manager.reset();
        RendererTest::TearDown();
    }
    void Frame() { Begin(); }
    // The drawable: a 10 x 10 quad at (x, y) in its local coordinates.
    void DrawSprite(float x = 0, float y = 0)
    {
        const FloatVector q[4] = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}};
        m_Renderer->FillQuad(q, Color{255, 0, 0, 255});
    }
    // Flushes first, so that quads still held in a batch reach the fake device, then copies the
    // record and clears it. Each call therefore returns only the draws made since the one before.
    std::vector<os::RecordingRenderDevice::Draw> Draws()
    {
        m_Renderer->Device().Flush();
        auto draws = m_Fake.m_Draws;
        m_Fake.ClearRecord();
        return draws;
    }
    // Gives 0 for a control without a target, the same value that a recorded draw carries when it
    // goes to the screen.
    static os::TextureHandle Texture(const CRenderPipelineControl& c)
    {
        return c.m_Target != nullptr ? c.m_Target->m_Texture : 0;
    }
    CRenderStateStack& Stack() { return m_Renderer->StateStack(); }

    std::unique_ptr<ob::res::CResourceManager> m_Manager;
    std::unique_ptr<ob::res::CGraphicsFactory> m_Graphics;
    std::unique_ptr<ob::res::CShadersFactory> m_Shaders;
    std::unique_ptr<CEngineRenderPipelineHost> m_Host;
    IRenderPipelineHost* m_PreviousHost = nullptr;
};

// Counts its hooks, and the order in which a composite reaches it.
class Probe : public CRenderPipelineControl
{
public:
    // The log is borrowed and must outlive the probe. With the default mode the hooks run without
    // a state push or a target.
    Probe(std::string name, std::vector<std::string>* log, int mode = kModeNone)
        : CRenderPipelineControl(mode), m_Name(std::move(name)), m_Log(log)
    {
    }
    void OnBegin(CRenderer&) override { m_Log->push_back("begin " + m_Name); }
    void OnEnd(CRenderer&) override { m_Log->push_back("end " + m_Name); }
    std::string m_Name;
    std::vector<std::string>* m_Log;
};

TEST_F(PipelineDraw, ModeOnePushesAndPopsAndDrawsNothingElse)
{
    CRenderPipelineControl c;
    const int32_t depth = Stack().TransformDepth();
    c.Begin(*m_Renderer);
    EXPECT_TRUE(c.m_Active);
    // This control adds exactly one level to the state stack between Begin and End, while the
    // probe below, with kModeNone, leaves the depth as it is.
    EXPECT_EQ(Stack().TransformDepth(), depth + 1);
    c.End(*m_Renderer);
    EXPECT_FALSE(c.m_Active);
    EXPECT_EQ(Stack().TransformDepth(), depth);
    EXPECT_TRUE(Draws().empty());

    std::vector<std::string> log;
    Probe none("p", &log);
    none.Begin(*m_Renderer);
    EXPECT_EQ(Stack().TransformDepth(), depth);
    none.End(*m_Renderer);
    EXPECT_EQ(log, (std::vector<std::string>{"begin p", "end p"}));
    EXPECT_TRUE(Draws().empty());
}

TEST_F(PipelineDraw, NothingWhileTheDeviceDropsDraws)
{
    std::vector<std::string> log;
    Probe p("p", &log, 2);
    // Mode 2 would normally switch the render target, so a null target after Begin shows that
    // nothing was started. End must then do nothing as well, or it would undo a state that was
    // never pushed.
    m_Renderer->Device().m_AcceptingDraws = false;
    p.Begin(*m_Renderer);
    EXPECT_FALSE(p.m_Active);
    p.End(*m_Renderer);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(m_Renderer->m_RenderTarget, nullptr);
    m_Renderer->Device().m_AcceptingDraws = true;
}

TEST_F(PipelineDraw, ModeTwoDrawsIntoItsTargetAndCompositesIt)
{
    CRenderPipelineControl c(2);
    ASSERT_NE(c.m_Target, nullptr);
    EXPECT_EQ(c.m_Target->m_Width, 200);
    c.Begin(*m_Renderer);
    EXPECT_EQ(m_Renderer->m_RenderTarget, c.m_Target);
    DrawSprite();
    c.End(*m_Renderer);
    EXPECT_EQ(m_Renderer->m_RenderTarget, nullptr);
    const auto draws = Draws();
    // The sprite goes into the control's own texture, and End then draws that texture to the
    // screen as a second quad.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].target, Texture(c));
    EXPECT_EQ(draws[1].target, 0u);
    EXPECT_EQ(draws[1].texture0, Texture(c));
}

TEST_F(PipelineDraw, OnceKeepsTheProcessedImage)
{
    CRenderPipelineControl c(3);
    const os::TextureHandle first = Texture(c);
    c.Begin(*m_Renderer);
    DrawSprite();
    c.End(*m_Renderer);
    EXPECT_TRUE(c.m_IsCaptured);
    const os::TextureHandle second = Texture(c);
    // The control now holds a different texture: End ran the first target through the state into a
    // second one and kept that as the finished image.
    EXPECT_NE(second, first);
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].target, first);  // the subtree
    EXPECT_EQ(draws[1].target, second); // the first target through the state
    EXPECT_EQ(draws[1].texture0, first);
    EXPECT_EQ(draws[2].target, 0u); // shown
    EXPECT_EQ(draws[2].texture0, second);

    // Frame 2: none of the subtree, one quad; a nested control is never begun.
    Frame();
    std::vector<std::string> log;
    Probe nested("n", &log, 1);
    c.Begin(*m_Renderer);
    // This sprite must leave no trace in the record, because a captured control drops whatever is
    // drawn between its Begin and End.
    DrawSprite();
    nested.Begin(*m_Renderer);
    EXPECT_FALSE(nested.m_Active);
    nested.End(*m_Renderer);
    c.End(*m_Renderer);
    EXPECT_TRUE(log.empty());
    draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].target, 0u);
    EXPECT_EQ(draws[0].texture0, second);
    // End has to turn drawing back on, or everything after a captured control would vanish too.
    EXPECT_TRUE(m_Renderer->Device().m_AcceptingDraws);

    // The same mode again takes a fresh capture.
    c.SetMode(3);
    Frame();
    c.Begin(*m_Renderer);
    DrawSprite();
    c.End(*m_Renderer);
    // Three draws again, as in the first frame: subtree, processing and display.
    EXPECT_EQ(Draws().size(), 3u);
}

TEST_F(PipelineDraw, RelativeCaptureLandsInPlaceAndClipsComeBack)
{
    // The 200 x 100 target shows a 100 x 50 source, so one local unit is two device pixels. The
    // translation (30, 10) thus becomes (60, 20), and the 10 x 10 sprite covers 20 x 20 pixels.
    m_Renderer->SetSourceSize(100, 50); // view scale 2
    CRenderPipelineControl c(4);
    c.SetRelative(true);
    std::vector<std::vector<os::RenderVertex>> shown;
    for (int frame = 0; frame < 2; ++frame)
    {
        Frame();
        m_Renderer->PushState();
        ob::misc::FloatMatrix at;
        at.SetTranslation(30, 10);
        m_Renderer->SetTransform(at);
        // The clip spans 0 to 50 in local units: the sprite at the origin is inside it, the later
        // one at x = 100 is wholly outside.
        const FloatVector clip[4] = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
        Stack().PushClipQuad(clip);
        c.Begin(*m_Renderer);
        DrawSprite();
        c.End(*m_Renderer);
        EXPECT_FALSE(m_Renderer->m_NoClipping);
        // If End failed to bring the enclosing clip back, this sprite would show up as a third
        // draw in frame 0 and as the last one in both frames.
        DrawSprite(100, 0); // outside the enclosing clip: nothing
        m_Renderer->PopState();
        auto draws = Draws();
        // Only the first frame is checked for both of its draws; for later frames the last draw,
        // the one that reaches the screen, is what counts.
        if (frame == 0)
        {
            ASSERT_EQ(draws.size(), 2u);
            // In the target the drawable sits at its top-left corner at the view's scale.
            float maxX = -1e9f, maxY = -1e9f, minX = 1e9f;
            for (const auto& v : draws[0].vertices)
            {
                maxX = std::max(maxX, v.x);
                maxY = std::max(maxY, v.y);
                minX = std::min(minX, v.x);
            }
            EXPECT_LE(minX, 0.0f);
            // The far edge is 10 units times 2, less the half-pixel offset: 20 - 0.5 = 19.5. The
            // translation must not appear here, since a relative capture starts at the target's
            // corner.
            EXPECT_FLOAT_EQ(maxX, 19.5f);
            EXPECT_FLOAT_EQ(maxY, 19.5f);
        }
        ASSERT_FALSE(draws.empty());
        shown.push_back(draws.back().vertices);
        EXPECT_EQ(draws.back().target, 0u);
    }
    // Both frames must put the image at the same place, whether it was captured just now or
    // earlier.
    ASSERT_EQ(shown[0].size(), shown[1].size());
    for (size_t i = 0; i < shown[0].size(); ++i)
    {
        EXPECT_FLOAT_EQ(shown[0][i].x, shown[1][i].x);
        EXPECT_FLOAT_EQ(shown[0][i].y, shown[1][i].y);
    }
    EXPECT_FLOAT_EQ(shown[0][0].x, 60 - 0.5f); // the drawable's place in device pixels
    EXPECT_FLOAT_EQ(shown[0][0].y, 20 - 0.5f);
}

TEST_F(PipelineDraw, SnapshotRunsTheStateEveryFrameOnceOnlyFirst)
{
    for (int mode : {3, 4})
    {
        SCOPED_TRACE(mode);
        CSaturationEffect e;
        ASSERT_TRUE(e.m_EffectShader);
        e.SetMode(mode);
        std::vector<int32_t> writes;
        for (int frame = 0; frame < 3; ++frame)
        {
            Frame();
            e.m_Saturation = 0.1f * frame;
            // Marked dirty in every frame, so a count of 0 means that the state did not run at
            // all, not that its value was unchanged.
            e.m_Dirty = true;
            const int32_t before = e.m_EffectShader->m_ChangeCount;
            e.Begin(*m_Renderer);
            DrawSprite();
            e.End(*m_Renderer);
            // m_ChangeCount keeps growing, so the difference gives the constant writes of this
            // frame alone.
            writes.push_back(e.m_EffectShader->m_ChangeCount - before);
        }
        if (mode == 4)
            EXPECT_EQ(writes, (std::vector<int32_t>{2, 2, 2}));
        else
            EXPECT_EQ(writes, (std::vector<int32_t>{2, 0, 0}));
    }
}

TEST_F(PipelineDraw, SharedShaderIsResentWhenAnotherWroteInBetween)
{
    CColorizeEffect a, b;
    a.m_BlendColor = {255, 0, 0, 255};
    b.m_BlendColor = {0, 0, 255, 255};
    ASSERT_TRUE(a.m_EffectShader);
    // Both effects hold the same shader object, so each one's constants overwrite the other's.
    ASSERT_EQ(a.m_EffectShader, b.m_EffectShader);
    const auto& shader = a.m_EffectShader;
    auto drawWith = [&](CRenderPipelineControl& e)
    {
        const int32_t before = shader->m_ChangeCount;
        e.Begin(*m_Renderer);
        DrawSprite();
        e.End(*m_Renderer);
        return shader->m_ChangeCount - before;
    };
    for (int frame = 0; frame < 2; ++frame)
    {
        Frame();
        // Neither colour changes between frames, yet each effect must write again, because the
        // other was the last to use the shader.
        EXPECT_EQ(drawWith(a), 1);
        EXPECT_EQ(drawWith(b), 1);
    }
    Frame();
    EXPECT_EQ(drawWith(a), 1);
    EXPECT_EQ(drawWith(a), 0);      // nothing changed since its own write
    // Clearing the flag forces a write even though this effect was also the last writer.
    shader->m_ConstantsSet = false; // the device dropped them
    EXPECT_EQ(drawWith(a), 1);
}

TEST_F(PipelineDraw, MaskViewIsSentOnlyAfterAMove)
{
    // The effect gets only a raw pointer; the shared_ptr is declared first so that the texture
    // outlives it.
    auto mask = std::make_shared<CTexture>(new CSurface(8, 8, 0), nullptr, nullptr);
    CRenderMaskEffect e(mask.get());
    ASSERT_TRUE(e.m_EffectShader);
    auto drawAt = [&](float x)
    {
        m_Renderer->PushState();
        ob::misc::FloatMatrix at;
        at.SetTranslation(x, 0);
        m_Renderer->SetTransform(at);
        const int32_t before = e.m_EffectShader->m_ChangeCount;
        e.Begin(*m_Renderer);
        // Between Begin and End the mask's surface is the current mask on the state stack.
        EXPECT_EQ(Stack().GetMask(), mask->m_Surface);
        DrawSprite();
        e.End(*m_Renderer);
        m_Renderer->PopState();
        return e.m_EffectShader->m_ChangeCount - before;
    };
    EXPECT_EQ(drawAt(5), 1);
    EXPECT_EQ(drawAt(5), 0);
    // A new frame alone is no reason to send the view again; only the changed translation, 5 to 6,
    // causes another write.
    Frame();
    EXPECT_EQ(drawAt(5), 0);
    EXPECT_EQ(drawAt(6), 1);
}

TEST_F(PipelineDraw, CompositeBeginsLastToFirstAndEndsFirstToLast)
{
    std::vector<std::string> log;
    CCompositeEffect composite;
    composite.m_Effects.emplace_back(new Probe("B", &log));
    composite.m_Effects.emplace_back(new Probe("C", &log));
    composite.Begin(*m_Renderer);
    composite.End(*m_Renderer);
    // The effect added last is the outermost: it begins first and ends last, so the pairs nest as
    // the state stack requires.
    EXPECT_EQ(log, (std::vector<std::string>{"begin C", "begin B", "end B", "end C"}));
}

TEST_F(PipelineDraw, ARefusedTargetDrawsStraightAndIsRetried)
{
    m_Fake.m_Caps = {64, 64}; // the device refuses a 200 x 100 texture
    // The limits are reset after each change of the caps, so that the next texture request is
    // judged by the new ones.
    CSurface::ResetDeviceLimits();
    CRenderPipelineControl c(2);
    EXPECT_EQ(c.m_Target, nullptr);
    c.Begin(*m_Renderer);
    // Without a target the control still becomes active, and the sprite goes straight to the
    // screen as a single draw.
    EXPECT_TRUE(c.m_Active);
    DrawSprite();
    c.End(*m_Renderer);
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].target, 0u);
    // One message covers both the construction and the first Begin.
    EXPECT_EQ(m_Log.Count("render target"), 1u);
    m_Fake.m_Caps = {4096, 4096};
    CSurface::ResetDeviceLimits();
    c.Begin(*m_Renderer);
    // Begin asks for the missing target again, so a control recovers once the device can supply
    // the texture, and the usual two draws return.
    EXPECT_NE(c.m_Target, nullptr);
    DrawSprite();
    c.End(*m_Renderer);
    EXPECT_EQ(Draws().size(), 2u);
}

} // namespace

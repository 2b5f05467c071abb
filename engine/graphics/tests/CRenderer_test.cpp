/*
 * Runs the renderer on a fake device and a fake host and checks three things: the mapping from
 * source to window size, the frame and device-loss cycle, and the vertices that draws produce. A
 * frame has to be started with BeginFrame before drawing, which the drawing fixture does in SetUp.
 * Draw tests then issue calls and take the resulting vertices with Drawn(), whose positions
 * include the half-pixel shift, so many checks add 0.5 back. Quads come as six vertices in a fixed
 * order, with the top left first and the bottom right last.
 */
#include "testing/RendererTestSupport.h"

#include "engine/graphics/CImage.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace
{

using namespace ob::graphics;
using graphics_test::RendererTest;
using ob::misc::Color;
using ob::misc::FloatVector;

TEST_F(RendererTest, AspectMapping)
{
    struct Case
    {
        int sw, sh;
        uint32_t w, h;
        uint8_t mode;
        float kx, ky, ox, oy;
    };
    // In mode 1 the smaller ratio fits the picture and the rest becomes bars. 2732 x 1536 on 1024
    // x 768 scales by 1024 / 2732, giving a height of 575.7, cut to 575, and bars of (768 - 575) /
    // 2 = 96.5. Mode 0 stretches each axis on its own. In the third case the height limits: 2048
    // of 2732 columns are used, with 342 on each side.
    const Case cases[] = {
        {2732, 1536, 1024, 768, 1, 1024.0f / 2732, 575.0f / 1536, 0.0f, 96.5f},
        {2732, 1536, 1024, 768, 0, 1024.0f / 2732, 768.0f / 1536, 0.0f, 0.0f},
        {1024, 768, 2732, 1536, 1, std::trunc(1536 * (1024.0f / 768)) / 1024, 1536.0f / 768,
         (2732 - std::trunc(1536 * (1024.0f / 768))) * 0.5f, 0.0f},
        {800, 600, 800, 600, 1, 1, 1, 0, 0},
        {1000, 500, 2001, 1000, 1, 2001.0f / 1000, 1000.0f / 500, 0, 0}, // within 0.001: no bars
    };
    for (const Case& c : cases)
    {
        // The window size is set before SetSourceSize, since the mapping checked below is worked
        // out from both sizes.
        m_Renderer->m_Width = c.w;
        m_Renderer->m_Height = c.h;
        m_Renderer->SetScaleMode(c.mode);
        m_Renderer->SetSourceSize(c.sw, c.sh);
        EXPECT_FLOAT_EQ(m_Renderer->m_AspectK.x, c.kx) << c.sw << " on " << c.w;
        EXPECT_FLOAT_EQ(m_Renderer->m_AspectK.y, c.ky) << c.sw << " on " << c.w;
        EXPECT_FLOAT_EQ(m_Renderer->m_AspectOffset.x, c.ox) << c.sw << " on " << c.w;
        EXPECT_FLOAT_EQ(m_Renderer->m_AspectOffset.y, c.oy) << c.sw << " on " << c.w;
    }
    // The last mapping went to the input manager.
    ASSERT_EQ(m_Host.m_Viewport.size(), 6u);
    EXPECT_FLOAT_EQ(m_Host.m_Viewport[2], 2001.0f);
}

TEST_F(RendererTest, FirstFrameCreatesTheDeviceFromTheClientSize)
{
    // The client size is only given to the host; the renderer must take it over by itself when
    // BeginFrame makes the device.
    m_Host.m_ClientW = 1024;
    m_Host.m_ClientH = 768;
    m_Renderer->SetSourceSize(2732, 1536);
    ASSERT_TRUE(m_Renderer->BeginFrame());
    EXPECT_EQ(m_Fake.m_Creations, 1);
    EXPECT_EQ(m_Renderer->m_Width, 1024u);
    EXPECT_FLOAT_EQ(m_Renderer->m_AspectOffset.y, 96.5f);
    float rect[4];
    m_Renderer->GetViewRect(rect);
    // The height of the view is the cut 575 rows, not the full 768 of the window.
    EXPECT_FLOAT_EQ(rect[3], 575.0f);
    EXPECT_EQ(
        m_Log.Count("CRenderer::InitGraphics called with m_SourceWidth=2732 m_SourceHeight=1536 m_Width=1024 "
                    "m_Height=768 m_IsFullscreen=0"),
        1u);
}

TEST_F(RendererTest, DeviceLossCycle)
{
    ASSERT_TRUE(m_Renderer->BeginFrame());
    m_Renderer->Device().Present();
    m_Fake.m_CooperativeLevel = os::kRenderDeviceLost;
    m_Renderer->m_PendingModeChange = true;
    // While the device is lost each attempt fails and logs once, and the pending mode change must
    // survive all of them, because it can only be carried out later.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(m_Renderer->BeginFrame());
    EXPECT_TRUE(m_Renderer->m_PendingModeChange);
    EXPECT_FALSE(m_Renderer->m_ModeReapplied);
    EXPECT_EQ(m_Log.Count("Test cooperative level failed, result: 88760868"), 3u);

    // Windowed: the pending change is the frame draw's; not-reset means a reset here.
    m_Fake.m_CooperativeLevel = os::kRenderDeviceNotReset;
    const int resets = m_Fake.m_Resets;
    m_Fake.m_CooperativeLevel = os::kRenderDeviceNotReset;
    // In a window CheckDevice resets the device in place and does not ask the host for a mode
    // change, although one is still pending.
    EXPECT_TRUE(m_Renderer->CheckDevice());
    EXPECT_EQ(m_Fake.m_Resets, resets + 1);
    EXPECT_FALSE(m_Renderer->m_NeedReset);
    EXPECT_TRUE(m_Host.m_Changes.empty());

    // Full screen with a pending change: the device goes and the mode is selected again.
    m_Renderer->m_IsFullscreen = true;
    m_Renderer->m_PendingIs32BitColor = false;
    EXPECT_TRUE(m_Renderer->CheckDevice());
    EXPECT_FALSE(m_Renderer->m_PendingModeChange);
    EXPECT_TRUE(m_Renderer->m_ModeReapplied);
    EXPECT_EQ(m_Context.m_Device, nullptr);
    ASSERT_EQ(m_Host.m_Changes.size(), 1u);
    EXPECT_TRUE(m_Host.m_Changes[0].fullscreen);
    // The colour depth comes from the pending value set above, not from the current mode.
    EXPECT_FALSE(m_Host.m_Changes[0].is32);
    EXPECT_EQ(m_Host.m_Changes[0].width, 0);
    // The flag has to stay set here: the device is gone, and this is what remains to tell the next
    // frame to build one.
    EXPECT_TRUE(m_Renderer->m_NeedReset);

    // The mode change found nothing to do: the next frame makes the device itself.
    m_Fake.m_CooperativeLevel = os::kRenderOk;
    EXPECT_TRUE(m_Renderer->BeginFrame());
    EXPECT_NE(m_Context.m_Device, nullptr);

    // A failed scene start forces a new InitGraphics.
    m_Renderer->Device().Present();
    m_Fake.m_BeginSceneResult = os::kRenderFailed;
    EXPECT_FALSE(m_Renderer->BeginFrame());
    EXPECT_TRUE(m_Renderer->m_NeedReset);
}

TEST_F(RendererTest, RenderTargetsAndShaderReset)
{
    ASSERT_TRUE(m_Renderer->BeginFrame());
    // A surface without the render target flag is remembered as the current target, but the device
    // gets no texture for it.
    CSurface plain(16, 16, 0);
    m_Renderer->SetRenderTarget(&plain);
    EXPECT_EQ(m_Renderer->m_RenderTarget, &plain);
    EXPECT_EQ(m_Renderer->Device().m_PendingRenderTarget, 0u);
    CSurface target(16, 16, CSurface::kFlagRenderTarget);
    ASSERT_EQ(target.CreateTexture(), 0u);
    m_Renderer->SetRenderTarget(&target);
    // Without this check two zero handles would compare equal below and prove nothing.
    ASSERT_NE(target.m_Texture, 0u);
    EXPECT_EQ(m_Renderer->Device().m_PendingRenderTarget, target.m_Texture);
    // This also leaves the renderer without a pointer to the local surfaces, which end with the
    // test.
    m_Renderer->SetRenderTarget(nullptr);
    EXPECT_EQ(m_Renderer->Device().m_PendingRenderTarget, 0u);
    EXPECT_EQ(m_Renderer->m_RenderTarget, nullptr);

    // Stage 1 gets a texture and the state stack an extra level, so that the reset has something
    // to undo in both places.
    m_Renderer->Device().SetPendingTexture(1, 5);
    m_Renderer->PushState();
    m_Renderer->ResetShaderState();
    EXPECT_EQ(m_Renderer->Device().m_PendingStages[1].Texture(), 0u);
    EXPECT_EQ(m_Renderer->Device().m_PendingShader, nullptr);
    EXPECT_EQ(m_Renderer->StateStack().TransformDepth(), 0);
    m_Renderer->Device().Present();
}

class Draws : public RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        Begin();
        // 30 x 30 pixels, so each of the nine cells is 10 x 10 and covers a third of the texture
        // on each axis.
        m_Texture = std::make_shared<CTexture>(new CSurface(30, 30, 0), nullptr, nullptr);
    }
    std::shared_ptr<CTexture> m_Texture;
    const Color m_White{255, 255, 255, 255};
};

TEST_F(Draws, NineCellTiling)
{
    const ob::res::TexRect whole{0, 0, 1, 1};
    // 90 / 10 = 9 columns and 60 / 10 = 6 rows, with six vertices a cell.
    m_Renderer->DrawTexturedRectTiled(m_Texture.get(), {0, 0, 90, 60}, whole, m_White);
    auto v = Drawn();
    ASSERT_EQ(v.size(), 9u * 6u * 6u); // six rows of nine cells
    // The second cell of the top row is an edge cell at natural size.
    EXPECT_FLOAT_EQ(v[6].x + 0.5f, 10.0f);
    EXPECT_FLOAT_EQ(v[7].x - v[6].x, 10.0f);
    EXPECT_FLOAT_EQ(v[6].u, 1.0f / 3);

    m_Renderer->DrawTexturedRectTiled(m_Texture.get(), {0, 0, 95, 60}, whole, m_White);
    v = Drawn();
    ASSERT_EQ(v.size(), 10u * 6u * 6u);
    // Width 95 leaves 75 between the two corner cells: seven whole edges and one of 5 pixels. The
    // short cell is cut rather than squeezed, so its u covers half of a third, 1/6, and the
    // closing corner still ends at 95.
    const os::RenderVertex* partial = &v[8 * 6]; // after the corner and 7 edges
    EXPECT_FLOAT_EQ(partial[1].x - partial[0].x, 5.0f);
    EXPECT_NEAR(partial[1].u - partial[0].u, 1.0f / 6, 1e-6f);
    EXPECT_FLOAT_EQ(v[9 * 6 + 1].x + 0.5f, 95.0f);

    // A width of 20 has room for the two corner columns only, and 30 x 30 is the texture's own
    // size. Both are drawn as one stretched quad instead of cells.
    for (const ob::graphics::FloatRect r : {FloatRect{0, 0, 20, 60}, FloatRect{0, 0, 30, 30}})
    {
        m_Renderer->DrawTexturedRectTiled(m_Texture.get(), r, whole, m_White);
        v = Drawn();
        ASSERT_EQ(v.size(), 6u);
        EXPECT_FLOAT_EQ(v[5].y + 0.5f, r.height);
    }
}

TEST_F(Draws, ColourRulesAndEarlyExits)
{
    const ob::res::TexRect whole{0, 0, 1, 1};
    m_Renderer->SetColor({200, 100, 50, 255});
    m_Renderer->DrawTexturedRect(m_Texture.get(), {0, 0, 10, 10}, whole, m_White);
    m_Renderer->DrawTexturedRect(m_Texture.get(), {0, 0, 10, 10}, whole, {254, 255, 255, 255});
    m_Renderer->DrawTexturedRect(nullptr, {0, 0, 10, 10}, whole, m_White);
    m_Renderer->DrawTexturedRect(m_Texture.get(), {0, 0, 10, 10}, whole, {255, 255, 255, 0});
    auto v = Drawn();
    // Two of the four draws count: the one without a texture and the one with alpha 0 add no
    // vertices.
    ASSERT_EQ(v.size(), 12u);
    // Pure white takes the current colour unchanged: 200, 100, 50 are C8, 64, 32, after the alpha
    // byte FF.
    EXPECT_EQ(v[0].diffuse, 0xFFC86432u);
    // One step away from white the colour is multiplied by the current one instead.
    Color modulated{254, 255, 255, 255};
    modulated.Modulate({200, 100, 50, 255});
    EXPECT_EQ(v[6].diffuse, ColorToArgb(modulated));
    m_Renderer->SetColor({255, 255, 255, 0});
    // Here the draw colour is opaque and the renderer's own alpha is 0, which is enough to skip
    // the quad. The temporary array lives until the call has returned.
    m_Renderer->FillQuad(std::array<FloatVector, 4>{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}.data(), m_White);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(Draws, FilledQuadsClampAndLinesClip)
{
    const FloatVector quad[4] = {{-50, -50}, {300, -50}, {300, 300}, {-50, 300}};
    m_Renderer->FillQuad(quad, {255, 0, 0, 255});
    auto v = Drawn();
    // Still two triangles: the corners are moved onto the 200 x 100 area, where clipping could
    // have added vertices.
    ASSERT_EQ(v.size(), 6u);
    for (const auto& p : v)
    {
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 200.0f);
        EXPECT_LE(p.y, 100.0f);
        EXPECT_EQ(p.diffuse, 0xFFFF0000u);
    }
    m_Renderer->PushState();
    const FloatVector clip[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    m_Renderer->StateStack().PushClipQuad(clip);
    m_Renderer->DrawLine({0, 30}, {100, 30}, m_White);
    v = Drawn();
    ASSERT_GE(v.size(), 2u);
    // The line from 0 to 100 is cut to 10 to 50 and then shifted by half a pixel. min and max are
    // used so that the order of the ends does not matter.
    EXPECT_NEAR(std::min(v[0].x, v[1].x), 9.5f, 0.01f);
    EXPECT_NEAR(std::max(v[0].x, v[1].x), 49.5f, 0.01f);
    m_Renderer->PopState();
}

// A rectangle draw gives what the general mapping (TransformVertices: transform, clip, shift) gives
// for its six vertices, bit for bit, whether or not the clip leaves it whole.
TEST_F(Draws, RectanglesMapAsTheGeneralMappingMapsThem)
{
    using ob::misc::FloatMatrix;
    FloatMatrix scaled;
    scaled.m00 = 1.5f;
    scaled.m11 = 1.5f;
    // The fractional offsets make rounding visible, so a different order of additions would show
    // in the bit comparison. The first rectangle lands on x 35.3 to 84.8 and y 25.1 to 56.6,
    // inside the clip.
    scaled.m20 = 20.3f;
    scaled.m21 = 10.1f;
    FloatMatrix turned;
    turned.SetRotation(0.4f);
    turned.m20 = 60;
    FloatMatrix unturned;
    unturned.SetRotation(0.0f);
    const FloatMatrix none;
    struct Case
    {
        const char* name;
        // References to the matrices above, which therefore have to outlive the table.
        const FloatMatrix& clipTransform; // the transform the clip is pushed under
        const FloatMatrix& transform;
        FloatRect rect;
        int vertices; // -1: as many as the general clip makes
    };
    const Case cases[] = {
        {"inside a rectangle", none, scaled, {10, 10, 33, 21}, 6},
        {"turned inside a rectangle", none, turned, {10, 10, 20, 20}, 6},
        {"negative zero in the transform", none, unturned, {10.25f, 10, 20, 20}, 6},
        {"across the clip's edge", none, scaled, {100, 10, 40, 20}, -1},
        {"inside a turned clip", turned, turned, {10, 10, 20, 20}, -1},
        {"outside the clip", none, scaled, {150, 70, 10, 10}, 0},
    };
    const ob::res::TexRect uv{0.125f, 0.25f, 0.75f, 1.0f};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Renderer->PushState();
        // The clip quad is mapped by the transform in force when it is pushed, so this one is set
        // first and the one for drawing afterwards.
        m_Renderer->SetTransform(c.clipTransform);
        const FloatVector clip[4] = {{5, 5}, {190, 5}, {190, 90}, {5, 90}};
        m_Renderer->StateStack().PushClipQuad(clip);
        m_Renderer->SetTransform(c.transform);
        m_Renderer->DrawTexturedRect(m_Texture.get(), c.rect, uv, {255, 255, 255, 200});
        const auto drawn = Drawn();

        const FloatRect& r = c.rect;
        // The same corner order as the draw uses: top left, top right, bottom left, then bottom
        // left, top right, bottom right. Any other order would fail the comparison even with equal
        // corners.
        const float xs[6] = {r.x, r.x + r.width, r.x, r.x, r.x + r.width, r.x + r.width};
        const float ys[6] = {r.y, r.y, r.y + r.height, r.y + r.height, r.y, r.y + r.height};
        const float us[6] = {uv.m_Left, uv.m_Right, uv.m_Left, uv.m_Left, uv.m_Right, uv.m_Right};
        const float vs[6] = {uv.m_Top, uv.m_Top, uv.m_Bottom, uv.m_Bottom, uv.m_Top, uv.m_Bottom};
        os::RenderVertex six[6];
        for (int i = 0; i < 6; ++i)
        {
            six[i].x = xs[i];
            six[i].y = ys[i];
            six[i].u = us[i];
            six[i].v = vs[i];
            // The colour is copied from the draw, so the comparison of whole vertices is about
            // positions and texture coordinates.
            six[i].diffuse = drawn.empty() ? 0 : drawn[0].diffuse;
        }
        uint32_t count = 6;
        // Has to come before PopState, which would take away the clip and transform the draw was
        // made under. The count is updated to what the clip leaves.
        const os::RenderVertex* expected = m_Renderer->StateStack().TransformVertices(six, count, false);
        m_Renderer->PopState();
        if (c.vertices >= 0)
        {
            EXPECT_EQ(count, static_cast<uint32_t>(c.vertices));
        }
        ASSERT_EQ(drawn.size(), count);
        // With nothing drawn the pointers may not be valid for memcmp, so the count is tested
        // first.
        EXPECT_TRUE(count == 0 || std::memcmp(drawn.data(), expected, count * sizeof(os::RenderVertex)) == 0);
    }
}

TEST_F(Draws, QuadInnerPointAndImageHandles)
{
    const ob::res::TexRect whole{0, 0, 1, 1};
    const FloatVector trapezoid[4] = {{0, 0}, {40, 0}, {30, 20}, {10, 20}};
    m_Renderer->DrawTexturedQuad(m_Texture.get(), trapezoid, whole, m_White);
    auto v = Drawn();
    // Four triangles meet in an inner point. Here it is the mean of the corners, (0 + 40 + 30 +
    // 10) / 4 = 20 and (0 + 0 + 20 + 20) / 4 = 10, and not the crossing of the diagonals, which
    // lies at y = 13.3.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[0].x + 0.5f, 20.0f);
    EXPECT_FLOAT_EQ(v[0].y + 0.5f, 10.0f);
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    const FloatVector line[4] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    m_Renderer->DrawTexturedQuad(m_Texture.get(), line, whole, m_White);
    v = Drawn();
    // All corners on one line: the inner point is the top midpoint; clipping is off, so all 12 stay.
    ASSERT_EQ(v.size(), 12u);
    // The midpoint of the first two corners, (0 + 10) / 2 = 5; the mean of all four would be 15.
    EXPECT_FLOAT_EQ(v[0].x + 0.5f, 5.0f);

    CImage image(m_Texture);
    image.m_Scale = 2.0f;
    image.m_Color = {255, 255, 255, 255};
    ob::misc::FloatMatrix move;
    move.SetTranslation(5, 7);
    image.Draw(*m_Renderer, {0, 0, 10, 10}, move);
    v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x + 0.5f, 5.0f);
    // The 10-pixel rectangle doubled by the scale and moved by 5 ends at 25.
    EXPECT_FLOAT_EQ(v[5].x + 0.5f, 25.0f);
    // Draw applies the matrix for its own quad only; the renderer's transform must be as before.
    EXPECT_EQ(m_Renderer->StateStack().GetTransform().m20, 0.0f);
    image.SetSourceRect({0, 15, 0, 15});
    image.Draw(*m_Renderer, {0, 0, 10, 10}, move); // zero source width: the whole first rectangle
    v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[5].v, 1.0f);
    // A scale of zero leaves no area, and the image adds no vertices at all.
    image.m_Scale = 0.0f;
    image.Draw(*m_Renderer, {0, 0, 10, 10}, move);
    EXPECT_TRUE(Drawn().empty());
}

} // namespace

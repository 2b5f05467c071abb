// The renderer's draw operations: every one builds its vertices in source units, maps and clips
// them through the state stack, binds the current state on the device and pushes into its batch.

#include "engine/graphics/CImage.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTextRender.h"
#include "engine/graphics/CTexture.h"
#include "engine/res/CAnimImageAssetDescV3.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ob::graphics
{

using misc::Color;
using misc::FloatVector;

namespace
{

os::RenderVertex Vertex(float x, float y, float u, float v, uint32_t diffuse)
{
    os::RenderVertex out;
    out.x = x;
    out.y = y;
    out.z = 0.0f;
    out.rhw = 1.0f;
    out.diffuse = diffuse;
    out.specular = 0;
    out.u = u;
    out.v = v;
    return out;
}

// The trim applies to animation data whose frames have a size.
bool IsTrimmed(const CTexture& texture)
{
    return texture.m_AnimDesc != nullptr && texture.m_AnimDesc->m_Parts.m_FrameSize.m_Width != 0 &&
           texture.m_AnimDesc->m_Parts.m_FrameSize.m_Height != 0 &&
           texture.m_AnimDesc->m_Parts.m_InitialFrameSize.m_Width != 0 &&
           texture.m_AnimDesc->m_Parts.m_InitialFrameSize.m_Height != 0;
}

} // namespace

// Either alpha at zero is enough to drop the draw, so both colours are tested before a vertex is
// built or device state is touched.
bool CRenderer::SkipDraw(const Color& color) const
{
    return color.a == 0 || m_StateStack->GetColor().a == 0;
}

uint32_t CRenderer::UntexturedColor(const Color& color) const
{
    // Runs of draws share their colours: the last pair's result is kept (compared as words).
    const Color& state = m_StateStack->GetColor();
    // Each Color is copied into one eight-byte word and key starts uninitialised, so this relies
    // on Color being exactly eight bytes: a larger one would overrun its word, a smaller one would
    // leave stray bytes in the comparison.
    uint64_t key[2];
    std::memcpy(&key[0], &color, sizeof(Color));
    std::memcpy(&key[1], &state, sizeof(Color));
    if (m_ColorMemo.m_Valid && key[0] == m_ColorMemo.m_Key[0] && key[1] == m_ColorMemo.m_Key[1])
        return m_ColorMemo.m_Argb;
    Color c = color;
    c.Modulate(state);
    m_ColorMemo = {{key[0], key[1]}, ColorToArgb(c), true};
    return m_ColorMemo.m_Argb;
}

uint32_t CRenderer::TexturedColor(const Color& color) const
{
    // Full white leaves the state colour as it is, so the multiplication and the memo are passed
    // by. Components above 255 also count as full: (300, 255, 255, 255) gives the plain state
    // colour.
    if (color.r >= 255 && color.g >= 255 && color.b >= 255 && color.a >= 255)
        return ColorToArgb(m_StateStack->GetColor());
    return UntexturedColor(color);
}

void CRenderer::PrepareUntexturedDraw()
{
    // Slot 0 is cleared explicitly, otherwise the texture of an earlier textured draw would stay
    // pending. Slot 1 carries the mask, or 0 to remove an earlier one.
    m_Device->SetPendingTexture(0, 0);
    CSurface* mask = m_StateStack->GetMask();
    m_Device->SetPendingTexture(1, mask != nullptr ? mask->GetTexture() : 0);
}

bool CRenderer::SetTexScale(CShader* shader, float x, float y)
{
    if (shader == nullptr || !HasDevice())
        return false;
    return IRenderServices::Get().SetTexScale(*shader, x, y);
}

void CRenderer::PrepareTexturedDraw(CSurface* surface)
{
    std::shared_ptr<CShader> shader = m_StateStack->GetShader();
    // The texel size depends on the surface, so it is written again for each draw with such a
    // shader: a 256 by 128 surface gives 1/256 and 1/128. A zero side skips the write, as it
    // cannot be divided by.
    if (shader && surface != nullptr && IRenderServices::Get().NeedsTexelSize(*shader) &&
        surface->m_Width != 0 && surface->m_Height != 0)
        SetTexScale(shader.get(), 1.0f / surface->m_Width, 1.0f / surface->m_Height);
    m_Device->SetPendingShader(shader.get());
    m_Device->SetPendingBlend(m_StateStack->GetBlendMode());
    m_Device->SetPendingAlphaBlend(m_StateStack->GetAlphaBlendMode());
    // Shader and blend modes are pending by now, but while the device takes no draws, GetTexture
    // is not called on the surface or the mask.
    if (!m_Device->m_AcceptingDraws)
        return;
    m_Device->SetPendingTexture(0, surface != nullptr ? surface->GetTexture() : 0);
    CSurface* mask = m_StateStack->GetMask();
    m_Device->SetPendingTexture(1, mask != nullptr ? mask->GetTexture() : 0);
}

void CRenderer::DrawLine(const FloatVector& p1, const FloatVector& p2, const Color& color)
{
    if (SkipDraw(color))
        return;
    const uint32_t diffuse = UntexturedColor(color);
    const os::RenderVertex v[2] = {Vertex(p1.x, p1.y, 0, 0, diffuse), Vertex(p2.x, p2.y, 0, 0, diffuse)};
    uint32_t count = 2;
    // count goes in as 2 and comes back as the number left after clipping; below 2 no segment
    // remains. The returned vertices belong to the state stack, so they are pushed before anything
    // else is transformed.
    const os::RenderVertex* out = m_StateStack->TransformVertices(v, count, m_NoClipping);
    if (count < 2)
        return;
    // m_UseSimpleShader replaces the stack's shader for untextured draws; PrepareTexturedDraw does
    // not look at it.
    std::shared_ptr<CShader> shader =
        m_UseSimpleShader ? IRenderServices::Get().GetSimpleShader() : m_StateStack->GetShader();
    m_Device->SetPendingShader(shader.get());
    m_Device->SetPendingBlend(m_StateStack->GetBlendMode());
    m_Device->SetPendingAlphaBlend(m_StateStack->GetAlphaBlendMode());
    PrepareUntexturedDraw();
    m_Device->PushVertices(os::kLineList, out, count);
}

void CRenderer::FillQuad(const FloatVector quad[4], const Color& color)
{
    if (SkipDraw(color))
        return;
    const uint32_t d = UntexturedColor(color);
    // Corners run around the outline, and the quad is split along the diagonal from corner 0 to
    // corner 2. Corners given row by row would make the two triangles overlap.
    const os::RenderVertex v[6] = {
        Vertex(quad[0].x, quad[0].y, 0, 0, d), Vertex(quad[1].x, quad[1].y, 0, 0, d),
        Vertex(quad[2].x, quad[2].y, 0, 0, d), Vertex(quad[0].x, quad[0].y, 0, 0, d),
        Vertex(quad[2].x, quad[2].y, 0, 0, d), Vertex(quad[3].x, quad[3].y, 0, 0, d)};
    uint32_t count = 6;
    const os::RenderVertex* mapped = m_StateStack->TransformVertices(v, count, m_NoClipping);
    if (count < 3)
        return;
    // The mapped vertices are the stack's; clamping edits them before they are pushed.
    auto* out = const_cast<os::RenderVertex*>(mapped);
    // The loop runs to the returned count, since clipping may change it from six. With m_Width at
    // 800, an x of 803.5 becomes 800 and -2 becomes 0.
    for (uint32_t i = 0; i < count; ++i)
    {
        out[i].x = std::clamp(out[i].x, 0.0f, static_cast<float>(m_Width));
        out[i].y = std::clamp(out[i].y, 0.0f, static_cast<float>(m_Height));
    }
    std::shared_ptr<CShader> shader =
        m_UseSimpleShader ? IRenderServices::Get().GetSimpleShader() : m_StateStack->GetShader();
    m_Device->SetPendingShader(shader.get());
    m_Device->SetPendingBlend(m_StateStack->GetBlendMode());
    m_Device->SetPendingAlphaBlend(m_StateStack->GetAlphaBlendMode());
    PrepareUntexturedDraw();
    m_Device->PushVertices(os::kTriangleList, out, count);
    if (m_Observer != nullptr)
        m_Observer->OnTriangles(*m_StateStack, out, count);
}

void CRenderer::PushTriangles(CSurface* surface, const os::RenderVertex* vertices, uint32_t count)
{
    const os::RenderVertex* out = m_StateStack->TransformVertices(vertices, count, m_NoClipping);
    if (count <= 2)
        return;
    // Preparing after the clip test means that a draw clipped away entirely changes no pending
    // state.
    PrepareTexturedDraw(surface);
    m_Device->PushVertices(os::kTriangleList, out, count);
    if (m_Observer != nullptr)
        m_Observer->OnTriangles(*m_StateStack, out, count);
}

// Callers must have refused a null texture, since its surface is read without a check. The surface
// itself may be null and then binds texture 0.
void CRenderer::PushTexturedRect(CTexture* texture, float x, float y, float w, float h,
                                 const res::TexRect& uv, uint32_t d)
{
    FloatVector p[4];
    // The mapped corners are top left, top right, bottom left, bottom right, unlike the outline
    // order that FillQuad and DrawTexturedQuad take.
    if (m_StateStack->MapUnclippedRect(x, y, w, h, p, m_NoClipping))
    {
        // The vertices TransformVertices would give (the same products, nothing to clip), written
        // straight into the device's batch when it has the room.
        PrepareTexturedDraw(texture->m_Surface);
        // State is prepared before vertices are reserved, because these enter the batch directly
        // and must fall under this draw's texture and shader. Without room the result is null, and
        // PushRectVertices builds the same six in a local array.
        if (os::RenderVertex* out = m_Device->ReserveVertices(os::kTriangleList, 6))
        {
            WriteRectVertices(out, p, uv, d);
            if (m_Observer != nullptr)
                m_Observer->OnTriangles(*m_StateStack, out, 6);
        }
        else
            PushRectVertices(p, uv, d);
        return;
    }
    const os::RenderVertex v[6] = {
        Vertex(x, y, uv.m_Left, uv.m_Top, d),        Vertex(x + w, y, uv.m_Right, uv.m_Top, d),
        Vertex(x, y + h, uv.m_Left, uv.m_Bottom, d), Vertex(x, y + h, uv.m_Left, uv.m_Bottom, d),
        Vertex(x + w, y, uv.m_Right, uv.m_Top, d),   Vertex(x + w, y + h, uv.m_Right, uv.m_Bottom, d),
    };
    PushTriangles(texture->m_Surface, v, 6);
}

void CRenderer::WriteRectVertices(os::RenderVertex* v, const FloatVector p[4], const res::TexRect& uv,
                                  uint32_t d)
{
    // Half a unit comes off both coordinates, so a corner mapped to (100, 40) is written as (99.5,
    // 39.5). TransformVertices has to agree with this offset, or a rectangle would shift as soon
    // as it needed clipping.
    v[0] = Vertex(p[0].x - 0.5f, p[0].y - 0.5f, uv.m_Left, uv.m_Top, d);
    v[1] = Vertex(p[1].x - 0.5f, p[1].y - 0.5f, uv.m_Right, uv.m_Top, d);
    v[2] = Vertex(p[2].x - 0.5f, p[2].y - 0.5f, uv.m_Left, uv.m_Bottom, d);
    v[3] = v[2];
    v[4] = v[1];
    v[5] = Vertex(p[3].x - 0.5f, p[3].y - 0.5f, uv.m_Right, uv.m_Bottom, d);
}

void CRenderer::PushRectVertices(const FloatVector p[4], const res::TexRect& uv, uint32_t d)
{
    os::RenderVertex v[6];
    WriteRectVertices(v, p, uv, d);
    m_Device->PushVertices(os::kTriangleList, v, 6);
    if (m_Observer != nullptr)
        m_Observer->OnTriangles(*m_StateStack, v, 6);
}

void CRenderer::DrawTexturedRect(CTexture* texture, const FloatRect& rect, const res::TexRect& uv,
                                 const Color& color)
{
    if (texture == nullptr || SkipDraw(color))
        return;
    PushTexturedRect(texture, rect.x, rect.y, rect.width, rect.height, uv, TexturedColor(color));
}

void CRenderer::DrawTexturedQuad(CTexture* texture, const FloatVector p[4], const res::TexRect& uv,
                                 const Color& color)
{
    if (texture == nullptr || SkipDraw(color))
        return;
    // T, B, L and R are the midpoints of the sides; d1 and d2 join opposite ones, and E is their
    // cross product.
    const FloatVector T{(p[0].x + p[1].x) / 2, (p[0].y + p[1].y) / 2};
    const FloatVector B{(p[3].x + p[2].x) / 2, (p[3].y + p[2].y) / 2};
    const FloatVector L{(p[0].x + p[3].x) / 2, (p[0].y + p[3].y) / 2};
    const FloatVector R{(p[1].x + p[2].x) / 2, (p[1].y + p[2].y) / 2};
    const FloatVector d1{B.x - T.x, B.y - T.y};
    const FloatVector d2{R.x - L.x, R.y - L.y};
    const float E = d1.x * d2.y - d1.y * d2.x;
    FloatVector C = T;
    // A cross product near zero means a quad with almost no area, where dividing by E would blow
    // up; the centre then stays at T.
    if (std::fabs(E) >= 0.001f)
    {
        // Finds where the two midpoint lines meet. For corners (0,0), (100,0), (100,50), (0,50), T
        // is (50,0), L is (0,25), E is -5000, s is -2500 / -5000 = 0.5 and C is (50,25).
        const float s = ((T.y - L.y) * d2.x - (T.x - L.x) * d2.y) / E;
        C = {T.x + s * d1.x, T.y + s * d1.y};
    }
    const uint32_t d = TexturedColor(color);
    const os::RenderVertex c =
        Vertex(C.x, C.y, (uv.m_Left + uv.m_Right) / 2, (uv.m_Top + uv.m_Bottom) / 2, d);
    const os::RenderVertex q0 = Vertex(p[0].x, p[0].y, uv.m_Left, uv.m_Top, d);
    const os::RenderVertex q1 = Vertex(p[1].x, p[1].y, uv.m_Right, uv.m_Top, d);
    const os::RenderVertex q2 = Vertex(p[2].x, p[2].y, uv.m_Right, uv.m_Bottom, d);
    const os::RenderVertex q3 = Vertex(p[3].x, p[3].y, uv.m_Left, uv.m_Bottom, d);
    // Four triangles around the centre, one per side, spread the distortion of a quad that is not
    // a parallelogram; two would show a crease along their diagonal.
    const os::RenderVertex v[12] = {c, q0, q3, c, q1, q0, c, q2, q1, c, q3, q2};
    PushTriangles(texture->m_Surface, v, 12);
}

void CRenderer::DrawTexturedRectTiled(CTexture* texture, const FloatRect& rect, const res::TexRect& uv,
                                      const Color& color)
{
    if (texture == nullptr || SkipDraw(color))
        return;
    const res::TexRect& first = texture->GetFrameRect(0);
    const float spanU = first.m_Right - first.m_Left;
    const float spanV = first.m_Bottom - first.m_Top;
    if (spanU == 0.0f || spanV == 0.0f)
        return;
    // Natural size of the uv range, measured against frame 0: a texture 180 wide and a range
    // covering half of that frame's span give nw = 90.
    const float nw = static_cast<float>(texture->GetWidth()) * (uv.m_Right - uv.m_Left) / spanU;
    const float nh = static_cast<float>(texture->GetHeight()) * (uv.m_Bottom - uv.m_Top) / spanV;
    if (nw == 0.0f || nh == 0.0f)
        return;
    // Tiling needs room for three columns and three rows at natural size. A target smaller on
    // either axis, or exactly equal, is stretched as one rectangle.
    if (nw > rect.width || nh > rect.height || (rect.width == nw && rect.height == nh))
    {
        DrawTexturedRect(texture, rect, uv, color);
        return;
    }
    // The outer thirds are drawn once at each end and the middle third repeats. With nw at 90 and
    // a width of 200, cw is 30, nx is floor(140 / 30) = 4 and rx is 200 - 180 = 20, so the columns
    // add up as 30 + 120 + 20 + 30.
    const float cw = nw / 3, ch = nh / 3;
    const float du = (uv.m_Right - uv.m_Left) / 3, dv = (uv.m_Bottom - uv.m_Top) / 3;
    const float us[4] = {uv.m_Left, uv.m_Left + du, uv.m_Left + 2 * du, uv.m_Right};
    const float vs[4] = {uv.m_Top, uv.m_Top + dv, uv.m_Top + 2 * dv, uv.m_Bottom};
    const int nx = static_cast<int>(std::floor((rect.width - 2 * cw) / cw));
    const float rx = rect.width - static_cast<float>(nx + 2) * cw;
    const int ny = static_cast<int>(std::floor((rect.height - 2 * ch) / ch));
    const float ry = rect.height - static_cast<float>(ny + 2) * ch;
    const uint32_t d = TexturedColor(color);

    // One row of cells at y with height h over texture rows [v0, v1].
    auto row = [&](float y, float h, float v0, float v1)
    {
        float x = rect.x;
        PushTexturedRect(texture, x, y, cw, h, {us[0], v0, us[1], v1}, d);
        x += cw;
        for (int i = 0; i < nx; ++i, x += cw)
            PushTexturedRect(texture, x, y, cw, h, {us[1], v0, us[2], v1}, d);
        // The remainder shows only its share of the middle third, such as 20 / 30 of du, so the
        // pattern is cut and not squeezed. Under one unit it gets no cell, and the end column
        // follows the last whole one directly.
        if (rx >= 1.0f)
        {
            PushTexturedRect(texture, x, y, rx, h, {us[1], v0, us[1] + du * rx / cw, v1}, d);
            x += rx;
        }
        PushTexturedRect(texture, x, y, cw, h, {us[2], v0, us[3], v1}, d);
    };
    float y = rect.y;
    row(y, ch, vs[0], vs[1]);
    y += ch;
    for (int j = 0; j < ny; ++j, y += ch)
        row(y, ch, vs[1], vs[2]);
    if (ry >= 1.0f)
    {
        row(y, ry, vs[1], vs[1] + dv * ry / ch);
        y += ry;
    }
    row(y, ch, vs[2], vs[3]);
}

void CRenderer::DrawImage(CTexture* texture, int32_t frame, const Color& color)
{
    if (texture == nullptr)
        return;
    const float w = static_cast<float>(texture->GetWidth());
    const float h = static_cast<float>(texture->GetHeight());
    FloatRect rect{0, 0, w, h};
    if (IsTrimmed(*texture))
    {
        // The offsets are in target units and the fractions shrink the full size: with w at 200,
        // an offset of 20 and a width fraction of 0.5, the drawn part runs from x 20 to 120.
        const FrameTrim t = texture->GetFrameTrim(frame, w, h);
        rect = {t.m_OffsetX, t.m_OffsetY, w * t.m_WidthFraction, h * t.m_HeightFraction};
    }
    DrawTexturedRect(texture, rect, texture->GetFrameRect(frame), color);
}

void CRenderer::DrawImageFrame(CTexture* texture, const FloatRect& r, int32_t frame, const Color& color)
{
    if (texture == nullptr)
        return;
    FloatRect rect = r;
    if (IsTrimmed(*texture))
    {
        const FrameTrim t = texture->GetFrameTrim(frame, r.width, r.height);
        rect = {r.x + t.m_OffsetX, r.y + t.m_OffsetY, r.width * t.m_WidthFraction,
                r.height * t.m_HeightFraction};
    }
    DrawTexturedRect(texture, rect, texture->GetFrameRect(frame), color);
}

void CRenderer::DrawImageFrameQuad(CTexture* texture, const FloatVector quad[4], int32_t frame,
                                   const Color& color)
{
    if (texture == nullptr)
        return;
    FloatVector q[4] = {quad[0], quad[1], quad[2], quad[3]};
    if (IsTrimmed(*texture))
    {
        const FrameTrim t =
            texture->GetFrameTrim(frame, std::fabs(quad[2].x - quad[0].x), std::fabs(quad[2].y - quad[0].y));
        // Each corner is scaled about corner 0, then shifted. The anchor is read from quad because
        // the first pass overwrites q[0]. With corner 0 at x 10, a corner at 210, fraction 0.5 and
        // offset 20, x becomes 10 + 100 + 20 = 130.
        for (FloatVector& p : q)
            p = {quad[0].x + (p.x - quad[0].x) * t.m_WidthFraction + t.m_OffsetX,
                 quad[0].y + (p.y - quad[0].y) * t.m_HeightFraction + t.m_OffsetY};
    }
    DrawTexturedQuad(texture, q, texture->GetFrameRect(frame), color);
}

void CRenderer::DrawImageFrameTiled(CTexture* texture, const FloatRect& r, int32_t frame, const Color& color)
{
    if (texture == nullptr)
        return;
    FloatRect rect = r;
    if (IsTrimmed(*texture))
    {
        // Trimming comes before tiling, so the cells fill just the part of r that the trimmed
        // frame covers.
        const FrameTrim t = texture->GetFrameTrim(frame, r.width, r.height);
        rect = {r.x + t.m_OffsetX, r.y + t.m_OffsetY, r.width * t.m_WidthFraction,
                r.height * t.m_HeightFraction};
    }
    DrawTexturedRectTiled(texture, rect, texture->GetFrameRect(frame), color);
}

namespace
{

res::TexRect SourceUv(const CTexture& texture, const SourceRect& s)
{
    // The divisor is the surface's size, not the texture's GetWidth: on a surface 512 wide, x 128
    // and width 64 give 0.25 to 0.375.
    const float tw = texture.m_Surface != nullptr ? static_cast<float>(texture.m_Surface->m_Width) : 0.0f;
    const float th = texture.m_Surface != nullptr ? static_cast<float>(texture.m_Surface->m_Height) : 0.0f;
    if (tw == 0.0f || th == 0.0f)
        return {};
    return {s.x / tw, s.y / th, (s.x + s.width) / tw, (s.y + s.height) / th};
}

} // namespace

void CRenderer::DrawImageRect(CTexture* texture, const FloatRect& rect, const SourceRect& source,
                              const Color& color)
{
    if (texture == nullptr || SkipDraw(color))
        return;
    // A source without width or height selects frame 0. No frame trim is applied on this path.
    const res::TexRect uv =
        source.width != 0 && source.height != 0 ? SourceUv(*texture, source) : texture->GetFrameRect(0);
    PushTexturedRect(texture, rect.x, rect.y, rect.width, rect.height, uv, TexturedColor(color));
}

void CRenderer::DrawImageRectTiled(CTexture* texture, const FloatRect& rect, const SourceRect& source,
                                   const Color& color)
{
    if (texture == nullptr)
        return;
    // There is no fallback to frame 0 here: an empty source has no uv span, so the natural size
    // comes out as 0 and nothing is drawn.
    DrawTexturedRectTiled(texture, rect, SourceUv(*texture, source), color);
}

void CRenderer::DrawText(CFont* font, const WChar* text, float x, float y, const Color& textColor,
                         const Color& backgroundColor)
{
    if (text == nullptr || text[0] == 0)
        return;
    // The casts cut toward zero: 10.9 becomes 10 and -0.5 becomes 0.
    const int32_t box[4] = {static_cast<int32_t>(x), static_cast<int32_t>(y), 1000, 1000};
    const Color none{0, 0, 0, 0};
    m_TextRender->DrawText(*this, font, text, box, 0, textColor, backgroundColor, none, none, -1, -1);
}

void CRenderer::DrawString(CFont* font, const WString& text, float x, float y, const Color& textColor,
                           const Color& backgroundColor)
{
    if (text.empty())
        return;
    DrawText(font, text.c_str(), x, y, textColor, backgroundColor);
}

} // namespace ob::graphics

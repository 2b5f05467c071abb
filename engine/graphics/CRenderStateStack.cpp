/*
 * Maps source-unit vertices to target pixels and clips them under nested drawing state.
 * TransformVertices applies the cached product of top transform and view, passes the result to
 * ClipTriangles, then shifts it by half a pixel; MapUnclippedRect is the shortcut for a rectangle
 * that needs no clipping. PushClipQuad uses the same product, so regions and vertices meet in
 * target pixels. ClipTriangles tries cheap tests against a rectangular region before it falls back
 * to IntersectPolygons. The measured rectangle is cached by level and m_ClipWrites, so code that
 * writes a clip level must also raise that counter.
 */
#include "engine/graphics/CRenderStateStack.h"

#include "engine/diag/CLog.h"
#include "engine/graphics/CD3D9Device.h"
#include "engine/graphics/RenderServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ob::graphics
{

using misc::FloatMatrix;
using misc::FloatVector;

namespace
{

constexpr float kBand = 0.1f;

// Gives the distance from the line times the length of the edge that made it. For the edge (0,0)
// to (10,0) ClipByLine builds (0, -10, 0), so the point (5, -2) gives 20 and is inside, while (5,
// 2) gives -20 and is outside.
float Side(const float line[3], const FloatVector& p)
{
    return line[0] * p.x + line[1] * p.y + line[2];
}

// Clips poly by the line through (a, b) into out.
void ClipByLine(const CClipPolygon& poly, const FloatVector& a, const FloatVector& b, CClipPolygon& out)
{
    out.m_Last = -1;
    const int n = poly.Count();
    if (n < 2)
        return;
    const float line[3] = {b.y - a.y, a.x - b.x, -((b.y - a.y) * a.x + (a.x - b.x) * a.y)};
    // Starting from the last point lets the first pass handle the closing edge.
    FloatVector prev = poly.m_Points[static_cast<size_t>(n - 1)];
    float prevSide = Side(line, prev);
    for (int i = 0; i < n; ++i)
    {
        const FloatVector cur = poly.m_Points[static_cast<size_t>(i)];
        const float side = Side(line, cur);
        const bool prevInside = prevSide > -kBand && std::fabs(prevSide) >= kBand;
        const bool prevOutside = prevSide <= -kBand;
        // Called only when prev and cur lie on opposite sides and both outside the band, so the
        // divisor is at least 0.2 in size. With prevSide 30 and side -10, t is 0.75.
        auto crossing = [&]()
        {
            const float t = prevSide / (prevSide - side);
            return FloatVector{prev.x + (cur.x - prev.x) * t, prev.y + (cur.y - prev.y) * t};
        };
        // A point in the band is kept as it stands and causes no crossing on either of its edges,
        // which avoids near-duplicate points where the polygon touches the line.
        if (std::fabs(side) < kBand)
            out.Append(cur);
        else if (side <= -kBand)
        {
            if (prevInside)
                out.Append(crossing());
        }
        else
        {
            if (prevOutside)
                out.Append(crossing());
            out.Append(cur);
        }
        prev = cur;
        prevSide = side;
    }
}

bool Near(float a, float b)
{
    return std::fabs(a - b) <= 0.5f;
}

} // namespace

// The clip polygon must be convex, as the subject is cut by each edge's whole line. out is written
// only just before a return and a is a copy of subject, so out may be the same object as either
// input.
void IntersectPolygons(const CClipPolygon& clip, const CClipPolygon& subject, CClipPolygon& out)
{
    const int n = clip.Count();
    if (n < 3)
    {
        out.m_Last = -1;
        return;
    }
    const auto& p = clip.m_Points;
    // Twice the signed area of the first three points. ClipByLine keeps the positive side, so the
    // walk must put the interior there: the square (0,0), (10,0), (10,10), (0,10) gives 100 and is
    // walked backwards, its first edge (0,0) to (0,10) keeping x > 0.
    const float orientation = (p[2].y - p[0].y) * (p[1].x - p[0].x) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    CClipPolygon a = subject;
    CClipPolygon b;
    for (int e = 0; e < n; ++e)
    {
        FloatVector from, to;
        if (orientation > kBand)
        {
            // (p0, p_last), (p_last, p_last-1), ..., (p1, p0)
            const int i = (n - e) % n;
            const int j = n - 1 - e;
            from = p[static_cast<size_t>(i)];
            to = p[static_cast<size_t>(j)];
        }
        else
        {
            // (p_last, p0), (p0, p1), ..., (p_last-1, p_last)
            const int i = (e + n - 1) % n;
            from = p[static_cast<size_t>(i)];
            to = p[static_cast<size_t>(e)];
        }
        if (a.Count() < 2)
        {
            out.m_Last = -1;
            return;
        }
        ClipByLine(a, from, to, b);
        std::swap(a, b);
    }
    out = a;
}

CRenderStateStack::CRenderStateStack()
{
    Reset();
}

// The view transform is left alone, so a reset at the start of a frame keeps the mapping to the
// target. Shaders are cleared on each level because a pop leaves its reference behind, which would
// keep the shader alive.
void CRenderStateStack::Reset()
{
    for (auto& shader : m_Shaders)
        shader.reset();
    m_TransformTop = m_ColorTop = m_BlendTop = m_AlphaBlendTop = m_ShaderTop = m_MaskTop = 0;
    m_ClipTop = -1;
    m_TransformOver = m_ColorOver = m_ClipOver = m_BlendOver = m_AlphaBlendOver = m_ShaderOver = m_MaskOver =
        0;
    m_Transforms[0].SetIdentity();
    m_Colors[0] = misc::Color{255, 255, 255, 255};
    m_BlendModes[0] = BlendNormal;
    m_AlphaBlendModes[0] = AlphaBlendAdditive;
    m_Masks[0] = nullptr;
}

// After Reset 31 pushes fit; the 32nd is refused and counted, so the first pop after it only takes
// overflow from 1 to 0. On false there is no new level to copy into.
bool CRenderStateStack::Push(int32_t& top, int32_t& overflow, const char* name)
{
    if (top + 1 >= kDepth)
    {
        ++overflow;
        ob::diag::CLog::Instance().Write(
            "renderer", 3, "Render state stack '%s' is full (%d levels); push refused", name, kDepth);
        return false;
    }
    ++top;
    return true;
}

// Refused pushes are the innermost ones, so they are undone first. top may sink to -1, which Top()
// reads as level 0.
void CRenderStateStack::Pop(int32_t& top, int32_t& overflow)
{
    if (overflow > 0)
        --overflow;
    else if (top >= 0)
        --top;
}

void CRenderStateStack::PushState()
{
    PushTransform();
    PushColor();
    // If PushClipQuad opens level 0 after a PushState that found no clip, the matching PopState
    // removes that level and the stack is empty again.
    if (m_ClipTop >= 0 && Push(m_ClipTop, m_ClipOver, "clip"))
    {
        m_Clips[static_cast<size_t>(m_ClipTop)] = m_Clips[static_cast<size_t>(m_ClipTop - 1)];
        // A pop followed by a push can bring back the same level number with another region; only
        // this counter shows TopClipRect the difference.
        ++m_ClipWrites;
    }
    // A stack popped below its base reads level 0, so a push from there copies level 0 onto itself.
    if (Push(m_BlendTop, m_BlendOver, "blend"))
        m_BlendModes[m_BlendTop] = m_BlendModes[Top(m_BlendTop - 1)];
    if (Push(m_AlphaBlendTop, m_AlphaBlendOver, "alpha blend"))
        m_AlphaBlendModes[m_AlphaBlendTop] = m_AlphaBlendModes[Top(m_AlphaBlendTop - 1)];
    if (Push(m_ShaderTop, m_ShaderOver, "shader"))
        m_Shaders[m_ShaderTop] = m_Shaders[Top(m_ShaderTop - 1)];
    if (Push(m_MaskTop, m_MaskOver, "mask"))
        m_Masks[m_MaskTop] = m_Masks[Top(m_MaskTop - 1)];
}

void CRenderStateStack::PopState()
{
    PopTransform();
    PopColor();
    if (m_ClipTop >= 0 || m_ClipOver > 0)
        Pop(m_ClipTop, m_ClipOver);
    Pop(m_BlendTop, m_BlendOver);
    Pop(m_AlphaBlendTop, m_AlphaBlendOver);
    Pop(m_ShaderTop, m_ShaderOver);
    Pop(m_MaskTop, m_MaskOver);
}

void CRenderStateStack::PushColor()
{
    if (Push(m_ColorTop, m_ColorOver, "colour"))
        m_Colors[m_ColorTop] = m_Colors[Top(m_ColorTop - 1)];
}

void CRenderStateStack::PopColor()
{
    Pop(m_ColorTop, m_ColorOver);
}

void CRenderStateStack::MultiplyTop(const FloatMatrix& m)
{
    FloatMatrix& top = m_Transforms[Top(m_TransformTop)];
    // top is both destination and right operand, so this relies on Product reading its operands
    // before it overwrites them.
    m.Product(top, top);
}

// The copy of the top transform is the key that Combined compares byte by byte, so pushes, pops
// and setters need not invalidate anything; only a new view does.
const FloatMatrix& CRenderStateStack::Recombine()
{
    const FloatMatrix& top = GetTransform();
    m_CombinedFrom = top;
    top.Product(m_Combined, m_View);
    m_CombinedKept = top.KeptByIdentity();
    m_CombinedValid = true;
    return m_Combined;
}

// A negative answer is cached too. The points must run round the outline from a horizontal edge:
// (0,0), (10,0), (10,5), (0,5) passes, while the same rectangle listed from (0,0), (0,5) does not
// and gets the general clipping.
const CRenderStateStack::ClipRect& CRenderStateStack::MeasureClipRect()
{
    ClipRect r;
    r.m_Level = m_ClipTop;
    r.m_Writes = m_ClipWrites;
    const CClipPolygon* clip = GetClip();
    if (clip != nullptr && clip->Count() == 4)
    {
        const auto& p = clip->m_Points;
        r.m_IsRect =
            Near(p[0].y, p[1].y) && Near(p[2].y, p[3].y) && Near(p[0].x, p[3].x) && Near(p[1].x, p[2].x);
        r.m_MinX = r.m_MaxX = p[0].x;
        r.m_MinY = r.m_MaxY = p[0].y;
        for (size_t i = 1; i < 4; ++i)
        {
            r.m_MinX = std::min(r.m_MinX, p[i].x);
            r.m_MaxX = std::max(r.m_MaxX, p[i].x);
            r.m_MinY = std::min(r.m_MinY, p[i].y);
            r.m_MaxY = std::max(r.m_MaxY, p[i].y);
        }
    }
    m_ClipRect = r;
    return m_ClipRect;
}

std::shared_ptr<CShader> CRenderStateStack::GetShader() const
{
    std::shared_ptr<CShader> shader = m_Shaders[Top(m_ShaderTop)];
    if (shader)
        IRenderServices::Get().RestoreShader(*shader);
    return shader;
}

// Narrows the current level in place and adds a level only when the stack is empty, so PushState
// must come first if the old region is to return. The corners must run round the outline, because
// neighbouring points become the region's edges.
void CRenderStateStack::PushClipQuad(const FloatVector quad[4])
{
    ++m_ClipWrites;
    const FloatMatrix& m = Combined();
    CClipPolygon q;
    for (int i = 0; i < 4; ++i)
        q.Append(m.Transform(quad[i]));
    if (m_ClipTop < 0)
    {
        if (m_ClipOver > 0)
            return;
        m_ClipTop = 0;
        m_Clips[0] = q;
        return;
    }
    CClipPolygon& c = m_Clips[static_cast<size_t>(m_ClipTop)];
    if (c.m_Last == -1)
        return;
    if (c.Count() == 4)
    {
        bool same = true;
        for (size_t i = 0; i < 4 && same; ++i)
            same = Near(c.m_Points[i].x, q.m_Points[i].x) && Near(c.m_Points[i].y, q.m_Points[i].y);
        // Taking the quad as it is skips the clipping and keeps the four points that the rectangle
        // test needs. Corners must match in the same order.
        if (same)
        {
            c = q;
            return;
        }
    }
    CClipPolygon result;
    IntersectPolygons(c, q, result);
    if (result.Count() < 3)
        result.m_Last = -1;
    c = result;
}

// count comes back as the size after clipping, which can be 0 or larger than before. The returned
// pointer holds until the next call, and vertices must not point into that buffer, since the
// resize may move it.
const os::RenderVertex* CRenderStateStack::TransformVertices(const os::RenderVertex* vertices,
                                                             uint32_t& count, bool noClip)
{
    const FloatMatrix& m = Combined();
    m_Output.resize(count);
    os::RenderVertex* out = m_Output.data();
    for (uint32_t i = 0; i < count; ++i)
    {
        const FloatVector p = m.Transform({vertices[i].x, vertices[i].y});
        out[i] = vertices[i];
        out[i].x = p.x;
        out[i].y = p.y;
    }
    if (!noClip)
        ClipTriangles(m_Output);
    // Direct3D 9 puts pixel centres at whole coordinates, hence the half pixel. It comes after
    // clipping because clip regions are kept unshifted.
    for (os::RenderVertex& v : m_Output)
    {
        v.x -= 0.5f;
        v.y -= 0.5f;
    }
    count = static_cast<uint32_t>(m_Output.size());
    return m_Output.data();
}

bool CRenderStateStack::MapUnclippedRect(float x, float y, float w, float h, FloatVector mapped[4],
                                         bool noClip)
{
    const FloatMatrix& m = Combined();
    // FloatMatrix::Transform's sums, (x m00 + y m10) + m20, with each product taken once.
    const float x1 = x + w, y1 = y + h;
    const float x0a = x * m.m00, x1a = x1 * m.m00, y0a = y * m.m10, y1a = y1 * m.m10;
    const float x0b = x * m.m01, x1b = x1 * m.m01, y0b = y * m.m11, y1b = y1 * m.m11;
    const FloatVector a{x0a + y0a + m.m20, x0b + y0b + m.m21};
    const FloatVector b{x1a + y0a + m.m20, x1b + y0b + m.m21};
    const FloatVector c{x0a + y1a + m.m20, x0b + y1b + m.m21};
    const FloatVector d{x1a + y1a + m.m20, x1b + y1b + m.m21};
    mapped[0] = a;
    mapped[1] = b;
    mapped[2] = c;
    mapped[3] = d;
    if (noClip || m_ClipTop < 0)
        return true;
    // ClipTriangles's rectangle test, on the corners (the rectangle's triangles have no other
    // points): a region that is a rectangle of some size, holding every corner.
    const ClipRect& rect = TopClipRect();
    // ClipTriangles drops everything for a region thinner than half a pixel, so that case must not
    // count as unclipped. mapped is already filled in when the answer is false.
    if (!rect.m_IsRect || rect.m_MaxX - rect.m_MinX < 0.5f || rect.m_MaxY - rect.m_MinY < 0.5f)
        return false;
    // A NaN would slip through the minima and maxima; such a rectangle takes the general way.
    const float sum = ((a.x + b.x) + (c.x + d.x)) + ((a.y + b.y) + (c.y + d.y));
    if (sum != sum)
        return false;
    // By value (std::min's references compile to selects through memory).
    auto lo = [](float p, float q) { return q < p ? q : p; };
    auto hi = [](float p, float q) { return p < q ? q : p; };
    const float loX = lo(lo(a.x, b.x), lo(c.x, d.x));
    const float hiX = hi(hi(a.x, b.x), hi(c.x, d.x));
    const float loY = lo(lo(a.y, b.y), lo(c.y, d.y));
    const float hiY = hi(hi(a.y, b.y), hi(c.y, d.y));
    return (loX >= rect.m_MinX) & (hiX <= rect.m_MaxX) & (loY >= rect.m_MinY) & (hiY <= rect.m_MaxY);
}

void CRenderStateStack::ClipTriangles(std::vector<os::RenderVertex>& vertices)
{
    const CClipPolygon* clip = GetClip();
    if (clip == nullptr)
        return;
    if (clip->Count() < 3)
    {
        vertices.clear();
        return;
    }
    if (vertices.size() <= 1)
        return;
    const ClipRect& rect = TopClipRect();
    if (rect.m_IsRect)
    {
        const float minX = rect.m_MinX, maxX = rect.m_MaxX, minY = rect.m_MinY, maxY = rect.m_MaxY;
        if (maxX - minX < 0.5f || maxY - minY < 0.5f)
        {
            vertices.clear();
            return;
        }
        bool allInside = true, anyRightOfMin = false, anyLeftOfMax = false, anyBelowMin = false,
             anyAboveMax = false;
        for (const os::RenderVertex& v : vertices)
        {
            // Without branches: every vertex tests all five.
            allInside &= (v.x >= minX) & (v.x <= maxX) & (v.y >= minY) & (v.y <= maxY);
            anyRightOfMin |= v.x > minX;
            anyLeftOfMax |= v.x < maxX;
            anyBelowMin |= v.y > minY;
            anyAboveMax |= v.y < maxY;
        }
        // Must come before the next test: vertices all at x = minX are inside, yet leave
        // anyRightOfMin false.
        if (allInside)
            return;
        // Each flag says that some vertex lies strictly on the inner side of one bound. With minX
        // 10 and no x above 10 the whole list is outside; a list spread over several sides goes on
        // to the general clipping.
        if (!anyRightOfMin || !anyLeftOfMax || !anyBelowMin || !anyAboveMax)
        {
            vertices.clear();
            return;
        }
    }
    // A line that is neither kept nor dropped whole becomes a triangle with a repeated corner, so
    // it can leave as three or more vertices.
    if (vertices.size() == 2)
        vertices.push_back(vertices[1]);

    // Clipped vertices take their fields other than x, y, u and v from here, so those fields
    // should be equal across the list.
    const os::RenderVertex first = vertices[0];
    m_Clipped.clear();
    const size_t triangles = vertices.size() / 3;
    CClipPolygon triangle;
    CClipPolygon result;
    for (size_t t = 0; t < triangles; ++t)
    {
        const os::RenderVertex* v = &vertices[t * 3];
        triangle.m_Last = -1;
        for (int i = 0; i < 3; ++i)
            triangle.Append({v[i].x, v[i].y});
        IntersectPolygons(*clip, triangle, result);
        if (result.Count() < 3)
            continue;
        // The plane of (x, y) -> u and -> v through the three vertices.
        const double x0 = v[0].x, y0 = v[0].y;
        const double dx1 = v[1].x - x0, dy1 = v[1].y - y0, dx2 = v[2].x - x0, dy2 = v[2].y - y0;
        const double det = dx1 * dy2 - dx2 * dy1;
        // Solves for the gradients by Cramer's rule. With corners (0,0), (10,0), (0,10) and u of
        // 0, 1, 0, det is 100, gx 0.1 and gy 0, so x = 5 gives u = 0.5. A padded line has det 0
        // and takes the first vertex's value.
        auto plane = [&](double a0, double a1, double a2, double x, double y)
        {
            if (std::fabs(det) < 1e-12)
                return a0;
            const double da1 = a1 - a0, da2 = a2 - a0;
            const double gx = (da1 * dy2 - da2 * dy1) / det;
            const double gy = (dx1 * da2 - dx2 * da1) / det;
            return a0 + gx * (x - x0) + gy * (y - y0);
        };
        const int n = result.Count();
        auto emit = [&](int i)
        {
            const FloatVector q = result.m_Points[static_cast<size_t>(i)];
            os::RenderVertex out = first;
            out.x = q.x;
            out.y = q.y;
            // Holds rounding at the corners within the texture; it also means that repeating
            // coordinates above 1 do not survive clipping.
            out.u = static_cast<float>(std::clamp(plane(v[0].u, v[1].u, v[2].u, q.x, q.y), 0.0, 1.0));
            out.v = static_cast<float>(std::clamp(plane(v[0].v, v[1].v, v[2].v, q.x, q.y), 0.0, 1.0));
            m_Clipped.push_back(out);
        };
        // A fan from point 0, valid because the result is convex: five points give three
        // triangles, nine vertices.
        for (int i = 1; i + 1 < n; ++i)
        {
            emit(0);
            emit(i);
            emit(i + 1);
        }
    }
    // Swapping leaves the old storage in m_Clipped for the next call to reuse.
    vertices.swap(m_Clipped);
}

} // namespace ob::graphics

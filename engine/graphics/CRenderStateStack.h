#pragma once
// The renderer's drawing state: seven fixed-depth stacks (transform, colour, clip polygon, blend
// mode, alpha-blend mode, shader, mask) and the view transform from source units to target pixels.
// Every drawable pushes, changes the top entries, draws and pops. The stack also maps draw vertices
// to target pixels and clips them against the current clip polygon.

#include "engine/graphics/Color.h"
#include "engine/graphics/FloatMatrix.h"
#include "engine/graphics/Vectors.h"
#include "os/render_device.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace ob::graphics
{

class CShader;
class CSurface;

// A convex clip region in target pixels. The region of one level is the intersection of at most
// one quad per nesting level, so it can grow by four points per level; room is sized for that.
struct CClipPolygon
{
    static constexpr int kMaxPoints = 4 * 33 + 8;

    std::array<misc::FloatVector, kMaxPoints> m_Points{};
    int32_t m_Last = -1; // -1: empty, everything clipped

    int32_t Count() const { return m_Last + 1; }
    void Append(const misc::FloatVector& p)
    {
        if (m_Last + 1 < kMaxPoints)
            m_Points[static_cast<size_t>(++m_Last)] = p;
    }
};

// Convex clipping of subject against clip, edge by edge (points within 0.1 of an edge's line count
// as on it). Fewer than three points in the result is an empty region for the callers.
void IntersectPolygons(const CClipPolygon& clip, const CClipPolygon& subject, CClipPolygon& out);

class CRenderStateStack
{
public:
    static constexpr int kDepth = 32;

    CRenderStateStack();

    // Empties every stack and pushes the defaults; the clip stack stays empty.
    void Reset();
    // Copies every top one level up; the clip stack only when it is not empty.
    void PushState();
    void PopState();
    void PushTransform()
    {
        if (m_TransformTop + 1 < kDepth)
        {
            ++m_TransformTop;
            m_Transforms[m_TransformTop] = m_Transforms[Top(m_TransformTop - 1)];
        }
        else
            Push(m_TransformTop, m_TransformOver, "transform");
    }
    void PopTransform()
    {
        if (m_TransformOver == 0 && m_TransformTop >= 0)
            --m_TransformTop;
        else
            Pop(m_TransformTop, m_TransformOver);
    }
    void PushColor();
    void PopColor();

    // top <- m x top: m applies to points before the current transform.
    void MultiplyTransform(const misc::FloatMatrix& m)
    {
        // Drawables pass the identity for "no local transform"; the product would be top itself.
        if (m.IsIdentity() && KeptByIdentity(m_Transforms[Top(m_TransformTop)]))
            return;
        MultiplyTop(m);
    }
    void SetTransform(const misc::FloatMatrix& m) { m_Transforms[Top(m_TransformTop)] = m; }
    void SetColor(const misc::Color& c) { m_Colors[Top(m_ColorTop)] = c; }
    void SetBlendMode(int32_t mode) { m_BlendModes[Top(m_BlendTop)] = mode; }
    void SetAlphaBlendMode(int32_t mode) { m_AlphaBlendModes[Top(m_AlphaBlendTop)] = mode; }
    void SetShader(std::shared_ptr<CShader> shader) { m_Shaders[Top(m_ShaderTop)] = std::move(shader); }
    void SetMask(CSurface* mask) { m_Masks[Top(m_MaskTop)] = mask; }

    // Intersects the current clip region with a quad given in source units.
    void PushClipQuad(const misc::FloatVector quad[4]);

    const misc::FloatMatrix& GetTransform() const { return m_Transforms[Top(m_TransformTop)]; }
    const misc::Color& GetColor() const { return m_Colors[Top(m_ColorTop)]; }
    int32_t GetBlendMode() const { return m_BlendModes[Top(m_BlendTop)]; }
    int32_t GetAlphaBlendMode() const { return m_AlphaBlendModes[Top(m_AlphaBlendTop)]; }
    CSurface* GetMask() const { return m_Masks[Top(m_MaskTop)]; }
    // The top shader; its device objects are restored first (the shaders' hook of the renderer).
    std::shared_ptr<CShader> GetShader() const;
    // The top shader without restoring it.
    const std::shared_ptr<CShader>& PeekShader() const { return m_Shaders[Top(m_ShaderTop)]; }
    bool HasClip() const { return m_ClipTop >= 0; }
    const CClipPolygon* GetClip() const
    {
        return m_ClipTop >= 0 ? &m_Clips[static_cast<size_t>(m_ClipTop)] : nullptr;
    }
    int32_t ClipDepth() const { return m_ClipTop; }
    int32_t TransformDepth() const { return m_TransformTop; }

    void SetViewTransform(const misc::FloatMatrix& m)
    {
        m_View = m;
        m_CombinedValid = false;
    }
    const misc::FloatMatrix& GetViewTransform() const { return m_View; }

    // Maps count vertices to target pixels (top transform, then the view), clips them unless noClip
    // and shifts them by -0.5. The result lives in the stack's reused output buffer.
    const os::RenderVertex* TransformVertices(const os::RenderVertex* vertices, uint32_t& count, bool noClip);
    // Clips a triangle list (a two-vertex line counts as a degenerate triangle) in place.
    void ClipTriangles(std::vector<os::RenderVertex>& vertices);
    // Maps the corners of the rectangle (x, y, w, h) in source units, top-left, top-right,
    // bottom-left, bottom-right, to target pixels as TransformVertices maps the points (x, y),
    // (x + w, y), (x, y + h), (x + w, y + h), without the half-pixel shift. True when clipping would
    // keep the rectangle's triangles as they are (no clip, noClip, or a rectangular clip region
    // holding every corner); false leaves the rectangle to TransformVertices.
    bool MapUnclippedRect(float x, float y, float w, float h, misc::FloatVector mapped[4], bool noClip);

private:
    // The top clip level's region when it is an axis-aligned rectangle (four points, within half a
    // pixel), kept for the level until a clip level is written again.
    struct ClipRect
    {
        int32_t m_Level = -2;
        uint64_t m_Writes = 0;
        bool m_IsRect = false;
        float m_MinX = 0, m_MaxX = 0, m_MinY = 0, m_MaxY = 0;
    };

    static size_t Top(int32_t top) { return top < 0 ? 0 : static_cast<size_t>(top); }
    // The top transform times the view, made again only when either changed.
    const misc::FloatMatrix& Combined()
    {
        const misc::FloatMatrix& top = GetTransform();
        if (m_CombinedValid && std::memcmp(&top, &m_CombinedFrom, sizeof(misc::FloatMatrix)) == 0)
            return m_Combined;
        return Recombine();
    }
    const misc::FloatMatrix& Recombine();
    bool KeptByIdentity(const misc::FloatMatrix& top) const
    {
        if (m_CombinedValid && std::memcmp(&top, &m_CombinedFrom, sizeof(misc::FloatMatrix)) == 0)
            return m_CombinedKept;
        return top.KeptByIdentity();
    }
    void MultiplyTop(const misc::FloatMatrix& m);
    const ClipRect& TopClipRect()
    {
        if (m_ClipRect.m_Level == m_ClipTop && m_ClipRect.m_Writes == m_ClipWrites)
            return m_ClipRect;
        return MeasureClipRect();
    }
    const ClipRect& MeasureClipRect();
    bool Push(int32_t& top, int32_t& overflow, const char* name);
    static void Pop(int32_t& top, int32_t& overflow);

    misc::FloatMatrix m_Transforms[kDepth];
    misc::Color m_Colors[kDepth];
    CClipPolygon m_Clips[kDepth];
    int32_t m_BlendModes[kDepth] = {};
    int32_t m_AlphaBlendModes[kDepth] = {};
    std::shared_ptr<CShader> m_Shaders[kDepth];
    CSurface* m_Masks[kDepth] = {};
    int32_t m_TransformTop = -1, m_ColorTop = -1, m_ClipTop = -1, m_BlendTop = -1, m_AlphaBlendTop = -1,
            m_ShaderTop = -1, m_MaskTop = -1;
    // Pushes refused at full depth; the matching pops undo nothing.
    int32_t m_TransformOver = 0, m_ColorOver = 0, m_ClipOver = 0, m_BlendOver = 0, m_AlphaBlendOver = 0,
            m_ShaderOver = 0, m_MaskOver = 0;
    misc::FloatMatrix m_View;
    misc::FloatMatrix m_CombinedFrom;
    misc::FloatMatrix m_Combined;
    bool m_CombinedValid = false;
    bool m_CombinedKept = false; // m_CombinedFrom.KeptByIdentity()
    uint64_t m_ClipWrites = 0;
    ClipRect m_ClipRect;
    std::vector<os::RenderVertex> m_Output;
    std::vector<os::RenderVertex> m_Clipped;
};

} // namespace ob::graphics

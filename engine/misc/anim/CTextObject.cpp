/*
 * Lays out a localised string in a box and draws it, with an optional background, through a matrix
 * that maps the box onto a quad. A new text is localised into m_DisplayText, then Layout measures
 * it and hands the grown box to SetBounds, which scales the object's quad and its keypoint quads
 * by the same ratio. Layout measures with a shared text renderer, whereas Draw uses the renderer's
 * own. Without a font Layout leaves the box alone, so the font has to be set before the text, as
 * Load does.
 */
#include "engine/misc/anim/CTextObject.h"

#include "engine/TextConv.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CFontsFactory.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTextRender.h"
#include "engine/graphics/CTexture.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CStringsFactory.h"

#include <algorithm>
#include <cmath>

namespace ob::misc::anim
{

namespace
{

// Null when there is no resource manager or when the factory found for fonts is of another class,
// since dynamic_cast then yields null.
ob::res::CFontsFactory* FontsFactory()
{
    ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance();
    if (manager == nullptr)
        return nullptr;
    return dynamic_cast<ob::res::CFontsFactory*>(manager->FindFactory(ob::res::kTypeFont));
}

// Layout needs no renderer: one measuring text renderer serves every text object.
ob::graphics::CTextRender& Measurer()
{
    static ob::graphics::CTextRender render;
    return render;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, where a plain cast would drop the
// fraction.
int32_t RoundHalfAway(float v)
{
    return static_cast<int32_t>(std::round(v));
}

// Guards divisions by a box or quad extent. The absolute value lets a negative width pass, while
// anything within 0.001 of zero counts as empty.
bool Usable(float extent)
{
    return std::fabs(extent) > 0.001f;
}

} // namespace

uint32_t TextRendererFlags(int32_t textFlags)
{
    // The default 0x1492 gives 0x248: its low six bits 0x12 become 0x240, and wrap 0x1000 shifted
    // down by 9 becomes 0x8. The anchor bits are masked out, as they matter to ResizeAnchored and
    // not to the text renderer.
    return (static_cast<uint32_t>(textFlags & 0x3F) << 5) | ((static_cast<uint32_t>(textFlags) >> 9) & 8u);
}

// Corners 0 and 3 form the left edge, 1 and 2 the right, 0 and 1 the top. Each axis tests its
// anchor flags in order, so left wins over center and center over right; an axis without an anchor
// flag keeps its size whatever factor is passed.
void ResizeAnchored(OrientedRect& quad, int32_t flags, float sx, float sy)
{
    // Taken before the corners move, because the position's place within the old quad has to be
    // found again in the new one.
    const FloatVector unit = quad.WorldToUnit(quad.m_Position);
    Corners& c = quad.m_Corners;

    const float w = c[2].x - c[0].x;
    const float w2 = sx * w;
    if (flags & kTextAnchorLeft)
        c[1].x = c[2].x = c[0].x + w2;
    else if (flags & kTextAnchorCenter)
    {
        // The growth is split between both edges: at w = 100 and sx = 1.5, d is 25 and each edge
        // moves out by 25.
        const float d = (w2 - w) / 2;
        c[1].x += d;
        c[2].x += d;
        c[0].x -= d;
        c[3].x -= d;
    }
    else if (flags & kTextAnchorRight)
        c[0].x = c[3].x = c[1].x - w2;

    const float h = c[2].y - c[0].y;
    const float h2 = sy * h;
    if (flags & kTextAnchorTop)
        c[2].y = c[3].y = c[0].y + h2;
    else if (flags & kTextAnchorMiddle)
    {
        const float d = (h2 - h) / 2;
        c[2].y += d;
        c[3].y += d;
        c[0].y -= d;
        c[1].y -= d;
    }
    else if (flags & kTextAnchorBottom)
        c[0].y = c[1].y = c[2].y - h2;

    // The position moves to the same relative spot in the resized quad, and the corners shift back
    // by that move. Example without rotation: x offsets -50 to 50, position 100, left anchor, sx =
    // 2. The right offset becomes 150, the middle then lies at 150, and the offsets end as -100 to
    // 100 around it, so the left edge is still at 50.
    const FloatVector moved = quad.UnitToWorld(unit.x, unit.y);
    for (FloatVector& corner : c)
        corner = {corner.x + quad.m_Position.x - moved.x, corner.y + quad.m_Position.y - moved.y};
    quad.m_Position = moved;
}

void CTextObject::SetText(const WString& text)
{
    // A wide text has no ANSI source, so the old one is dropped rather than left describing a text
    // no longer shown.
    m_SourceText.clear();
    ob::res::CStringsFactory* strings = ob::res::CStringsFactory::Instance();
    m_DisplayText = strings != nullptr ? strings->Localize(text) : text;
    Layout();
}

void CTextObject::SetTextAnsi(const std::string& text)
{
    m_SourceText = text;
    ob::res::CStringsFactory* strings = ob::res::CStringsFactory::Instance();
    m_DisplayText = strings != nullptr ? strings->LocalizeAnsi(text) : ob::AnsiToWide(text);
    Layout();
}

void CTextObject::SetFont(const ob::ShortString& name)
{
    ob::res::CFontsFactory* fonts = FontsFactory();
    // An empty name leaves the current font too, so loading a record without a font name does not
    // clear one set earlier.
    if (fonts == nullptr || name.Empty())
        return;
    if (std::shared_ptr<ob::graphics::CFont> font = fonts->FindFont(name))
        m_Font = std::move(font);
}

// Keypoint quads take the same factors as the object's own, each with its own angle, so a key
// applied later does not bring back the old size.
void CTextObject::ResizeQuads(float sx, float sy)
{
    OrientedRect quad = GetTransform();
    ResizeAnchored(quad, m_TextFlags, sx, sy);
    m_Position = quad.m_Position;
    m_Corners = quad.m_Corners;
    for (KeyPoint& key : MutableKeys())
    {
        OrientedRect k;
        k.m_Position = key.m_Position;
        k.m_Corners = key.m_Corners;
        k.m_Rotation = key.m_Angle;
        ResizeAnchored(k, m_TextFlags, sx, sy);
        key.m_Position = k.m_Position;
        key.m_Corners = k.m_Corners;
    }
}

void CTextObject::SetBounds(const Rect& rect)
{
    // The quads follow the ratio of new to old box: from 100 x 20 to 150 x 20 they scale by 1.5
    // and 1. If the old box lacks extent on one axis or both, the new one is only stored, as
    // happens on the first call for a fresh object.
    if (Usable(m_Bounds[2]) && Usable(m_Bounds[3]))
        ResizeQuads(rect[2] / m_Bounds[2], rect[3] / m_Bounds[3]);
    m_Bounds = rect;
}

void CTextObject::Layout()
{
    if (m_Font == nullptr)
        return;
    const int32_t box[4] = {RoundHalfAway(m_Bounds[0]), RoundHalfAway(m_Bounds[1]),
                            RoundHalfAway(m_Bounds[2]), RoundHalfAway(m_Bounds[3])};
    const uint32_t flags = TextRendererFlags(m_TextFlags);
    int32_t width = 0;
    int32_t height = 0;
    // Without wrap the text may widen the box: a 100 x 20 box with a text of 130 x 18 becomes 130
    // x 20.
    if ((m_TextFlags & kTextWrap) == 0)
    {
        int32_t extent[2] = {0, 0};
        Measurer().MeasureText(m_Font.get(), m_DisplayText.c_str(), box, flags, extent);
        width = std::max(extent[0], box[2]);
        height = extent[1];
    }
    else
    {
        // With wrap the width is fixed and the height reaches down to the last character's lower
        // edge. An empty text has no last character, so height stays 0 here and the box keeps its
        // own below.
        width = box[2];
        int32_t c[4] = {0, 0, 0, 0};
        const int32_t last = static_cast<int32_t>(m_DisplayText.size()) - 1;
        if (last >= 0 && Measurer().GetCharPosition(m_Font.get(), m_DisplayText.c_str(), box, flags, last, c))
            height = c[1] + c[3];
    }
    height = std::max(height, box[3]);
    SetBounds({0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
}

// Brings the object's quad to the size of the box. Keypoint quads are scaled by the same factors,
// so they keep their proportion to it instead of each being set to the box size.
void CTextObject::ResetSize()
{
    const float qw = m_Corners[2].x - m_Corners[0].x;
    const float qh = m_Corners[2].y - m_Corners[0].y;
    // A quad without extent cannot be scaled to the box: that axis is left as it is.
    ResizeQuads(Usable(qw) ? m_Bounds[2] / qw : 1.0f, Usable(qh) ? m_Bounds[3] / qh : 1.0f);
}

OrientedRect CTextObject::GetTransform() const
{
    OrientedRect rect;
    rect.m_Position = m_Position;
    rect.m_Corners = m_Corners;
    rect.m_Rotation = m_Rotation;
    return rect;
}

// A nonzero result from the font or the base class becomes 0x80000000, yet collecting carries on,
// so names holds what could be gathered.
uint32_t CTextObject::CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& name)
{
    uint32_t result = 0;
    if (m_Font != nullptr && !m_Font->m_Name.Empty())
    {
        names.push_back(m_Font->m_Name);
        if (m_Font->CollectDependencies(names, m_Font->m_Name) != 0)
            result = 0x80000000u;
    }
    if (CClipObject::CollectDependencies(names, name) != 0)
        result = 0x80000000u;
    return result;
}

void CTextObject::Load(const ClipRecordView& record, LoadPathHelper* paths)
{
    ClipNode node;
    // A failed Read can leave the node partly filled, so loading goes on with plain defaults
    // instead.
    if (!record.Read(node))
        node = ClipNode();
    // Order matters: font and flags come first because the Layout run by SetTextAnsi needs them.
    // On a fresh object SetBounds only stores the box; the text follows the base loader, so any
    // growth scales the quads in place by then.
    SetFont(node.m_Font);
    m_TextFlags = node.m_TextFlags;
    SetBounds(node.m_Bounds);
    ob::res::CGraphicsFactory* graphics = ob::res::CGraphicsFactory::Instance();
    m_Background = graphics != nullptr ? graphics->GetImage(node.m_Background) : nullptr;
    m_BackgroundColor = node.m_BackgroundColor;
    m_Insets = node.m_Insets;
    CClipObject::Load(record, paths);
    SetTextAnsi(std::string(node.m_Text.View()));
}

bool CTextObject::PrepareResources()
{
    // The texture is requested ahead of Draw and the returned value is not kept. A missing font or
    // texture is no failure.
    if (m_Font != nullptr && m_Font->m_Texture && m_Font->m_Texture->m_Surface != nullptr)
        m_Font->m_Texture->m_Surface->GetTexture();
    return true;
}

void CTextObject::Draw(ob::graphics::CRenderer& renderer)
{
    if (!IsVisible())
        return;
    // A box without extent would scale by infinity.
    if (!Usable(m_Bounds[2]) || !Usable(m_Bounds[3]))
        return;
    const float qw = m_Corners[2].x - m_Corners[0].x;
    const float qh = m_Corners[2].y - m_Corners[0].y;

    ob::misc::FloatMatrix m;
    // Maps box units to quad units: a 100 wide box on a 200 wide quad gives m00 = 2. A horizontal
    // flip turns this into -2 with a shift of 200, so x = 0 lands at 200 and x = 100 at 0.
    m.m00 = qw / m_Bounds[2];
    m.m11 = qh / m_Bounds[3];
    if (m_FlipFlags & 1)
    {
        m.m00 = -m.m00;
        m.m20 = qw;
    }
    if (m_FlipFlags & 2)
    {
        m.m11 = -m.m11;
        m.m21 = qh;
    }
    // The steps are appended in the order they act. The corner offset comes before the rotation so
    // that the quad turns about m_Position and not about its own corner.
    ob::misc::FloatMatrix step;
    step.SetTranslation(m_Corners[0].x, m_Corners[0].y);
    m *= step;
    step.SetRotation(m_Rotation);
    m *= step;
    step.SetTranslation(m_Position.x, m_Position.y);
    m *= step;

    renderer.PushTransform();
    renderer.StateStack().MultiplyTransform(m);
    if (m_Additive != 0)
    {
        renderer.PushState();
        renderer.StateStack().SetBlendMode(3);
    }
    if (m_Background && m_Background->m_Desc != nullptr)
    {
        // The tint multiplies the colour in force and is popped before the text is drawn, which
        // takes m_Color instead.
        renderer.PushColor();
        Color c = renderer.StateStack().GetColor();
        c.Modulate(m_BackgroundColor);
        renderer.SetColor(c);
        // The insets are left, top, right and bottom and push the frame outwards: a 100 x 20 box
        // at 0, 0 with insets of 5 gives a frame at -5, -5 of 110 x 30.
        const ob::graphics::FloatRect dest{m_Bounds[0] - m_Insets[0], m_Bounds[1] - m_Insets[1],
                                           m_Bounds[2] + m_Insets[0] + m_Insets[2],
                                           m_Bounds[3] + m_Insets[1] + m_Insets[3]};
        renderer.DrawTexturedRectTiled(m_Background.get(), dest, m_Background->m_Desc->m_TexRect,
                                       Color{255, 255, 255, 255});
        renderer.PopColor();
    }
    if (m_Font != nullptr)
    {
        // Layout leaves whole numbers in the box, so after it these casts lose nothing.
        const int32_t box[4] = {static_cast<int32_t>(m_Bounds[0]), static_cast<int32_t>(m_Bounds[1]),
                                static_cast<int32_t>(m_Bounds[2]), static_cast<int32_t>(m_Bounds[3])};
        const Color none{0, 0, 0, 0};
        renderer.TextRender().DrawText(renderer, m_Font.get(), m_DisplayText.c_str(), box,
                                       TextRendererFlags(m_TextFlags), m_Color, none, none, none, -1, -1);
    }
    if (m_Additive != 0)
        renderer.PopState();
    renderer.PopTransform();
}

} // namespace ob::misc::anim

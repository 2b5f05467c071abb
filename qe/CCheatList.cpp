/*
 * Draws square markers for script blocks near their scene objects and forces a block when its
 * marker is clicked. Markers live in two lists, ready and waiting, each sorted by block address so
 * that inserting, removing and finding use a binary search. A marker's position is fixed when it
 * is built, from the object's position and the number of markers already on that object. Hovering
 * stores the tooltip position, which a later Draw uses. The lists own the markers but not the
 * blocks, and hover, tooltip and click all go through the block pointer, so a marker has to be
 * removed before its block is destroyed.
 */
#include "qe/CCheatList.h"

#include "engine/TextConv.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CTextRender.h"
#include "engine/gui/CLabelWidget.h"
#include "qe/CSceneObject.h"
#include "qe/SceneObjects.h"
#include "qe/scripts/Blocks.h"

#include <algorithm>

namespace qe
{

using scripts::CBlockBase;

namespace
{

constexpr ob::misc::Color kReadyFill{255, 255, 255, 255};
constexpr ob::misc::Color kWaitingFill{200, 0, 0, 255};
constexpr ob::misc::Color kEdge{0, 0, 0, 255};
constexpr ob::misc::Color kTipText{255, 255, 255, 255};
constexpr ob::misc::Color kTipBack{0, 0, 0, 255};

// m_LookedUp is separate from the pointer so that a failed lookup is remembered too; otherwise a
// missing font would be searched for and reported again on every call.
struct CachedFont
{
    bool m_LookedUp = false;
    std::shared_ptr<ob::graphics::CFont> m_Font;
};

// Never destroyed: a font released at exit, after the engine it draws with, could touch it.
CachedFont& Cached()
{
    static CachedFont* cached = new CachedFont();
    return *cached;
}

// Measuring needs no renderer: one text renderer serves every tooltip.
ob::graphics::CTextRender& Measurer()
{
    static ob::graphics::CTextRender render;
    return render;
}

// std::less gives a total order over unrelated pointers, which the built-in < does not promise.
// Insert, Remove and Find share this ordering, and the binary search depends on it.
bool BlockBefore(const std::unique_ptr<CCheat>& cheat, const CBlockBase* block)
{
    return std::less<const CBlockBase*>()(cheat->m_Block, block);
}

CCheat* Find(const std::vector<std::unique_ptr<CCheat>>& list, const CBlockBase* block)
{
    // lower_bound yields the first marker not before the block, which may belong to another block,
    // hence the equality test.
    const auto at = std::lower_bound(list.begin(), list.end(), block, BlockBefore);
    return at != list.end() && (*at)->m_Block == block ? at->get() : nullptr;
}

} // namespace

// ---- one marker ----

CCheat::CCheat(CBlockBase* block, const CSceneObject* object, bool ready, int index)
    : m_Block(block), m_Object(reinterpret_cast<uintptr_t>(object)), m_Ready(ready)
{
    // The marker still exists and goes into its list after this message; only the placement below
    // is skipped.
    if (object == nullptr)
    {
        ob::diag::ShowMessage(1, "CCheat ctr", "Can't find scene object in block '%s'!",
                              block->Record().Id().c_str());
        return;
    }
    switch (object->GetType())
    {
    case kTypeArea:
    case kTypeImage:
    case kTypeGroup:
    {
        const ob::misc::FloatVector p = object->GetPosition();
        // The cast truncates toward zero: a position of 100.9 gives 88, and 5.5 gives -6.
        m_X = static_cast<int32_t>(p.x - 12.0f);
        m_Y = static_cast<int32_t>(p.y - 12.0f);
        break;
    }
    case kTypeClip:
    {
        // The cast to CClipObject relies on the type tag just tested.
        const ob::misc::FloatVector& p = static_cast<const CClipObject*>(object)->m_Clip.m_Position;
        m_X = static_cast<int32_t>(p.x - 12.0f);
        m_Y = static_cast<int32_t>(p.y - 12.0f);
        break;
    }
    default: // videos keep the corner at (0, 0)
        break;
    }
    // The index is the count of markers already on the object. The first stays at the base corner,
    // the next four move to its four sides, and from index 5 on they share the base corner again.
    // Videos are spread in the same way, around (0, 0).
    switch (index)
    {
    case 1:
        m_X -= kSpread;
        break;
    case 2:
        m_X += kSpread;
        break;
    case 3:
        m_Y -= kSpread;
        break;
    case 4:
        m_Y += kSpread;
        break;
    default:
        break;
    }
}

bool CCheat::Contains(const ob::misc::IntVector& point) const
{
    // The right and bottom edges are exclusive: with m_X 88 and a width of 10, x from 88 to 97
    // hits and 98 misses.
    return point.x >= m_X && point.x < m_X + m_Width && point.y >= m_Y && point.y < m_Y + m_Height;
}

bool CCheat::OnHover(const ob::misc::IntVector& point, ob::graphics::CFont* font)
{
    // Hovering exists only for the tooltip, so without a font no marker reports a hit.
    if (font == nullptr)
        return false;
    m_Hovered = Contains(point);
    if (!m_Hovered)
        return false;
    m_TipX = point.x;
    m_TipY = point.y;
    const ob::WString id = ob::AnsiToWide(m_Block->Record().Id().c_str());
    // The large box together with kTextNoWrap lets the id be measured as a single line.
    const int32_t box[4] = {0, 0, 4096, 4096};
    int32_t extent[2] = {0, 0};
    if (Measurer().MeasureText(font, id.c_str(), box, ob::graphics::kTextNoWrap, extent))
    {
        // Moves the text so that it ends at the pointer, on an axis only where its start stays
        // above zero. With the pointer at (300, 15) and text 80 by 20, x becomes 220 while y stays
        // 15. If measuring fails, the text starts at the pointer.
        if (m_TipY - extent[1] > 0)
            m_TipY -= extent[1];
        if (m_TipX - extent[0] > 0)
            m_TipX -= extent[0];
    }
    return true;
}

void CCheat::DrawSquare(ob::graphics::CRenderer& renderer) const
{
    const auto x0 = static_cast<float>(m_X);
    const auto y0 = static_cast<float>(m_Y);
    const auto x1 = static_cast<float>(m_X + m_Width);
    const auto y1 = static_cast<float>(m_Y + m_Height);
    // Corners run around the square, so joining each to the next, with the modulo leading from 3
    // back to 0, draws a closed outline.
    const ob::misc::FloatVector quad[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    renderer.FillQuad(quad, m_Ready ? kReadyFill : kWaitingFill);
    for (int i = 0; i < 4; ++i)
        renderer.DrawLine(quad[i], quad[(i + 1) % 4], kEdge);
}

void CCheat::DrawTip(ob::graphics::CRenderer& renderer, ob::graphics::CFont* font) const
{
    if (font == nullptr || !m_Hovered)
        return;
    renderer.DrawString(font, ob::AnsiToWide(m_Block->Record().Id().c_str()), static_cast<float>(m_TipX),
                        static_cast<float>(m_TipY), kTipText, kTipBack);
}

// ---- the lists ----

ob::graphics::CFont* CCheatList::CheatFont()
{
    CachedFont& cached = Cached();
    if (!cached.m_LookedUp)
    {
        cached.m_LookedUp = true;
        cached.m_Font = ob::gui::FindGuiFont(ob::ShortString("cheatfont"));
        if (!cached.m_Font)
            ob::diag::ShowMessage(1, "Warning",
                                  "Font 'cheatfont' is not found. Cheat's tooltips are disabled.");
    }
    // The cache keeps the reference, so callers may use this raw pointer until ForgetCheatFont is
    // called.
    return cached.m_Font.get();
}

void CCheatList::ForgetCheatFont()
{
    // Resets the flag along with the pointer, so the next CheatFont call looks the font up again.
    Cached() = CachedFont();
}

int CCheatList::CountOnObject(const CSceneObject* object) const
{
    // The object's address is compared as a plain number and never dereferenced. Both lists count,
    // because their markers share the space around one object.
    const auto id = reinterpret_cast<uintptr_t>(object);
    const auto same = [id](const std::unique_ptr<CCheat>& cheat) { return cheat->m_Object == id; };
    return static_cast<int>(std::count_if(m_Ready.begin(), m_Ready.end(), same) +
                            std::count_if(m_Waiting.begin(), m_Waiting.end(), same));
}

void CCheatList::Insert(Markers& list, CBlockBase* block, const CSceneObject* object, bool ready)
{
    const auto at = std::lower_bound(list.begin(), list.end(), block, BlockBefore);
    // A block already in this list keeps its marker, position included, even if another object is
    // passed now. The other list is not consulted.
    if (at != list.end() && (*at)->m_Block == block)
        return;
    // Counted before inserting, so an object's first marker gets 0. A null object skips the count,
    // which would otherwise match the other markers without an object.
    const int index = object != nullptr ? CountOnObject(object) : 0;
    list.insert(at, std::make_unique<CCheat>(block, object, ready, index));
}

void CCheatList::Remove(Markers& list, CBlockBase* block)
{
    const auto at = std::lower_bound(list.begin(), list.end(), block, BlockBefore);
    // A block without a marker is ignored. Erasing destroys the marker, so pointers obtained from
    // FindReady or FindWaiting for it become invalid.
    if (at != list.end() && (*at)->m_Block == block)
        list.erase(at);
}

void CCheatList::InsertReady(CBlockBase* block, const CSceneObject* object)
{
    Insert(m_Ready, block, object, true);
}

void CCheatList::InsertWaiting(CBlockBase* block, const CSceneObject* object)
{
    Insert(m_Waiting, block, object, false);
}

void CCheatList::RemoveReady(CBlockBase* block)
{
    Remove(m_Ready, block);
}

void CCheatList::RemoveWaiting(CBlockBase* block)
{
    Remove(m_Waiting, block);
}

const CCheat* CCheatList::FindReady(const CBlockBase* block) const
{
    return Find(m_Ready, block);
}

const CCheat* CCheatList::FindWaiting(const CBlockBase* block) const
{
    return Find(m_Waiting, block);
}

void CCheatList::Draw(ob::graphics::CRenderer& renderer)
{
    if (!m_Enabled)
        return;
    ob::graphics::CFont* font = CheatFont();
    // Ready markers are drawn after waiting ones. Within a list the squares come before the tips,
    // so a tip is not covered by its neighbours.
    for (const Markers* list : {&m_Waiting, &m_Ready})
    {
        for (const auto& cheat : *list)
            cheat->DrawSquare(renderer);
        for (const auto& cheat : *list)
            cheat->DrawTip(renderer, font);
    }
}

bool CCheatList::OnHover(const ob::misc::IntVector& point)
{
    if (!m_Enabled)
        return false;
    ob::graphics::CFont* font = CheatFont();
    // The walk stops at the first hit, with waiting markers asked before ready ones, the same
    // order as in OnClick.
    for (const Markers* list : {&m_Waiting, &m_Ready})
        for (const auto& cheat : *list)
            if (cheat->OnHover(point, font))
                return true;
    return false;
}

bool CCheatList::OnClick(const ob::misc::IntVector& point)
{
    if (!m_Enabled)
        return false;
    CBlockBase* block = nullptr;
    for (const Markers* list : {&m_Waiting, &m_Ready})
    {
        // Uses Contains rather than the marker's OnHover, so clicks work even when the tooltip
        // font is missing.
        const auto at =
            std::find_if(list->begin(), list->end(),
                         [&](const std::unique_ptr<CCheat>& cheat) { return cheat->Contains(point); });
        if (at != list->end())
        {
            block = (*at)->m_Block;
            break;
        }
    }
    if (block == nullptr)
        return false;
    // Outside the walk: forcing the block moves markers between the lists.
    block->Force();
    return true;
}

} // namespace qe

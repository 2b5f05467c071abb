/*
 * Ties a counted surface to the descriptions that say how its texels are cut into frames. The
 * constructor and Assign both end in Complete, which finishes descriptions that are not finished
 * yet, and Release leaves every pointer null. GetFrameIndex turns a time into a sequence position,
 * and the frame queries map that position through PartOf to an atlas part. Position and part are
 * separate numbers, since a sequence may show one part several times.
 */
#include "engine/graphics/CTexture.h"

#include "engine/graphics/CSurface.h"
#include "engine/res/CAnimImageAssetDescV3.h"

#include <algorithm>

namespace ob::graphics
{

namespace
{

// Subtracts the delays in turn and answers the position at which r goes below 0, or -1.
int32_t Walk(const res::CXmlAnimSequence& s, int64_t r, bool backward)
{
    const int32_t n = std::min<int32_t>(s.m_ItemCount, res::CXmlAnimSequence::kMaxItems);
    for (int32_t k = 0; k < n; ++k)
    {
        const int32_t i = backward ? n - 1 - k : k;
        // With delays 100, 50 and 200, r = 99 gives position 0 and r = 100 gives 1. Backwards, r =
        // 120 is used up by the last item and gives 2. An item with a zero delay is never the
        // answer.
        r -= s.m_Items[i].m_Delay;
        if (r < 0)
            return i;
    }
    return -1;
}

} // namespace

CTexture::CTexture(CSurface* surface, res::CImageAssetDesc* desc, res::CAnimImageAssetDescV3* anim)
    : m_Surface(surface), m_Desc(desc), m_AnimDesc(anim)
{
    if (m_Surface != nullptr)
        ++m_Surface->m_References;
    // An animation description is itself an image description, so when it comes alone it fills
    // both roles. The pointers are then equal, which Release, Complete and HoldDescriptions test
    // for so as not to handle one object twice.
    if (m_Desc == nullptr && m_AnimDesc != nullptr)
        m_Desc = m_AnimDesc;
    if (m_Desc == nullptr)
        MakeDefaultDesc();
    HoldDescriptions();
    Complete();
}

void CTexture::HoldDescriptions()
{
    m_DescHolds[0] = m_Desc != nullptr ? m_Desc->SharedHold() : nullptr;
    m_DescHolds[1] = m_AnimDesc != nullptr && m_AnimDesc != m_Desc ? m_AnimDesc->SharedHold() : nullptr;
}

CTexture::~CTexture()
{
    Release();
}

void CTexture::MakeDefaultDesc()
{
    auto* desc = new res::CImageAssetDesc();
    desc->m_Type = "Image";
    if (m_Surface != nullptr)
    {
        desc->m_ImageSize.m_Width = m_Surface->m_Width;
        desc->m_ImageSize.m_Height = m_Surface->m_Height;
    }
    desc->m_Owned = 1;
    m_Desc = desc;
}

void CTexture::Complete()
{
    if (m_AnimDesc != nullptr)
    {
        if (m_AnimDesc->m_Finished == 0 || m_AnimDesc->m_AnimFinished == 0)
        {
            m_AnimDesc->Finish();
            m_AnimDesc->CImageAssetDesc::Finish();
        }
    }
    if (m_Desc != nullptr && m_Desc != m_AnimDesc && m_Desc->m_Finished == 0)
        m_Desc->Finish();
}

void CTexture::Release()
{
    if (m_Surface != nullptr)
    {
        CSurface* surface = m_Surface;
        if (surface->m_References > 0)
            --surface->m_References;
        // The surface must not keep pointing at a description deleted below.
        const bool descGoes = m_Desc != nullptr && m_Desc->m_Owned != 0;
        if (surface->m_References == 0 || (descGoes && surface->m_Desc == m_Desc))
            surface->ForgetDescription();
        if (surface->m_References == 0)
        {
            if (ISurfaceHost* host = CSurface::Host())
                host->ReleaseSurface(surface);
            else
                surface->Destroy();
        }
    }
    // When the pointers are equal, the object is left to the call below; deleting it here as well
    // would free it twice.
    if (m_AnimDesc != nullptr && m_AnimDesc != m_Desc)
        res::CXmlAssetDesc::DeleteIfOwned(m_AnimDesc);
    res::CXmlAssetDesc::DeleteIfOwned(m_Desc);
    m_Surface = nullptr;
    m_Desc = nullptr;
    m_AnimDesc = nullptr;
    // The holds go last: they may be all that keeps an unowned description alive, and its
    // ownership flag is read through the raw pointer above.
    m_DescHolds[0].reset();
    m_DescHolds[1].reset();
}

void CTexture::Assign(const CTexture& other)
{
    if (&other == this)
        return;
    // other counts a reference of its own, so a surface that both textures use outlives this call.
    Release();
    m_Surface = other.m_Surface;
    if (m_Surface != nullptr)
        ++m_Surface->m_References;
    if (other.m_Desc == nullptr)
        MakeDefaultDesc();
    else if (other.m_Desc->m_Owned == 0)
    {
        m_Desc = other.m_Desc;
        m_AnimDesc = other.m_AnimDesc;
        m_DescHolds[0] = other.m_DescHolds[0];
        m_DescHolds[1] = other.m_DescHolds[1];
    }
    else if (other.m_AnimDesc != nullptr)
    {
        // Each texture deletes the descriptions it owns, so sharing an owned pointer would end in
        // a double delete. The single copy serves as both m_Desc and m_AnimDesc.
        m_AnimDesc = new res::CAnimImageAssetDescV3(*other.m_AnimDesc);
        m_AnimDesc->m_Owned = 1;
        m_Desc = m_AnimDesc;
    }
    else
    {
        m_Desc = new res::CImageAssetDesc(*other.m_Desc);
        m_Desc->m_Owned = 1;
    }
    Complete();
}

uint32_t CTexture::GetWidth() const
{
    if (m_AnimDesc != nullptr)
        return m_AnimDesc->m_Parts.m_FrameSize.m_Width;
    return m_Desc != nullptr ? m_Desc->m_InitialSize.m_Width : 0;
}

uint32_t CTexture::GetHeight() const
{
    if (m_AnimDesc != nullptr)
        return m_AnimDesc->m_Parts.m_FrameSize.m_Height;
    return m_Desc != nullptr ? m_Desc->m_InitialSize.m_Height : 0;
}

int32_t CTexture::GetFrameIndex(uint32_t ms) const
{
    if (m_AnimDesc == nullptr)
        return 0;
    const res::CXmlAnimSequence& s = m_AnimDesc->m_Sequence;
    const uint32_t total = s.m_TotalTime;
    const int32_t n = std::min<int32_t>(s.m_ItemCount, res::CXmlAnimSequence::kMaxItems);
    if (total == 0) // descriptions guarantee a total; a damaged one shows its first position
        return 0;
    const uint32_t within = ms % total;
    const bool odd = ((ms / total) & 1) != 0;
    using Seq = res::CXmlAnimSequence;
    switch (s.m_SequenceType)
    {
    case Seq::kOnce:
        // From the total onwards the last position stays shown, where Walk could run out of delays
        // and answer -1.
        if (static_cast<int32_t>(ms) >= static_cast<int32_t>(total))
            return n - 1;
        return Walk(s, ms, false);
    case Seq::kLoop:
        return Walk(s, within, false);
    case Seq::kPingPong:
        // Even passes run forwards and odd ones backwards. With delays 100, 50 and 200 and a total
        // of 350, ms = 470 is 120 into pass 1, so the walk from the end gives position 2, where
        // kLoop gives 1.
        return Walk(s, within, odd);
    case Seq::kBackwardLoop:
        return Walk(s, within, true);
    case Seq::kBackwardPingPong:
        return Walk(s, within, !odd);
    default:
        return 0;
    }
}

uint32_t CTexture::PartOf(int32_t position) const
{
    const res::CXmlAnimSequence& s = m_AnimDesc->m_Sequence;
    const uint32_t n = std::min<uint32_t>(s.m_ItemCount, res::CXmlAnimSequence::kMaxItems);
    // The cast turns -1 into a huge unsigned number, so one comparison catches negative and too
    // large positions alike.
    const uint32_t item = static_cast<uint32_t>(position) < n ? static_cast<uint32_t>(position) : 0;
    const uint32_t part = s.m_Items[item].m_Number;
    const uint32_t parts = std::min<uint32_t>(m_AnimDesc->m_Parts.m_Count, res::CXmlAnimPartsV2::kMaxParts);
    return part < parts ? part : 0;
}

const res::TexRect& CTexture::GetFrameRect(int32_t position) const
{
    if (m_AnimDesc == nullptr)
        return m_Desc->m_TexRect;
    return m_AnimDesc->m_Parts.m_PartUV[PartOf(position)];
}

FrameTrim CTexture::GetFrameTrim(int32_t position, float width, float height) const
{
    if (m_AnimDesc == nullptr)
        return FrameTrim{};
    const res::CXmlAnimPartsV2& parts = m_AnimDesc->m_Parts;
    const res::CXmlAnimPart& part = parts.m_Parts[PartOf(position)];
    FrameTrim trim;
    // A part at 50 in a frame 200 wide, drawn 100 wide, starts at 25. The fractions below are
    // taken of the initial frame size instead, because part sizes are measured against that.
    trim.m_OffsetX = width * part.m_DrawX / parts.m_FrameSize.m_Width;
    trim.m_OffsetY = height * part.m_DrawY / parts.m_FrameSize.m_Height;
    trim.m_WidthFraction = static_cast<float>(part.m_Width) / parts.m_InitialFrameSize.m_Width;
    trim.m_HeightFraction = static_cast<float>(part.m_Height) / parts.m_InitialFrameSize.m_Height;
    return trim;
}

uint32_t* CTexture::GetPixel(uint32_t x, uint32_t y, int32_t position) const
{
    if (m_Surface == nullptr || !m_Surface->m_Pixels || m_Desc == nullptr)
        return nullptr;
    const res::TexRect& rect = GetFrameRect(position == -1 ? 0 : position);
    const uint32_t w =
        m_AnimDesc != nullptr ? m_AnimDesc->m_Parts.m_FrameSize.m_Width : m_Desc->m_InitialSize.m_Width;
    const uint32_t h =
        m_AnimDesc != nullptr ? m_AnimDesc->m_Parts.m_FrameSize.m_Height : m_Desc->m_InitialSize.m_Height;
    if (x >= w || y >= h)
        return nullptr;
    const uint32_t logicalW = m_Desc->m_LogicalSize.m_Width;
    const uint32_t logicalH = m_Desc->m_LogicalSize.m_Height;
    const uint32_t initialW = m_Desc->m_InitialSize.m_Width;
    const uint32_t initialH = m_Desc->m_InitialSize.m_Height;
    if (initialW == 0 || initialH == 0)
        return nullptr;
    // Multiplying before dividing keeps the integer result precise: x = 101 with a logical width
    // of 1024 and an initial width of 2048 gives 50, where dividing first would give 0. A left
    // edge of 0.25 on a surface 1024 wide adds 256, so tx is 306.
    const uint32_t tx =
        x * logicalW / initialW + static_cast<uint32_t>(std::max(0.0f, m_Surface->m_Width * rect.m_Left));
    const uint32_t ty =
        y * logicalH / initialH + static_cast<uint32_t>(std::max(0.0f, m_Surface->m_Height * rect.m_Top));
    if (tx >= logicalW || ty >= logicalH)
        return nullptr;
    // The copy holds the surface's texels and no more.
    if (tx >= m_Surface->m_Width || ty >= m_Surface->m_Height)
        return nullptr;
    // Rows follow each other at the surface's width. The pointer leads into the surface's own
    // copy, so it must not be kept longer than that copy.
    return m_Surface->m_Pixels.get() + static_cast<size_t>(ty) * m_Surface->m_Width + tx;
}

} // namespace ob::graphics

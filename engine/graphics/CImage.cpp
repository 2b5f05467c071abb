/*
 * Keeps a drawable handle's placement state in step with the image resource it shows. Construction
 * from an id asks the connected source for the resource, and every constructor but the copying one
 * ends in Reset, as does SetImage, so a newly shown resource starts from default placement at its
 * own size. Sub-rectangle and frame queries then work from that resource, and each copes with a
 * handle that has none.
 */
#include "engine/graphics/CImage.h"

#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/res/CAnimImageAssetDescV3.h"

namespace ob::graphics
{

namespace
{

// A function-local static is built on first use, so the source can be set or read during static
// initialisation of other units.
CImage::ImageSource& Source()
{
    static CImage::ImageSource source;
    return source;
}

} // namespace

void CImage::SetImageSource(ImageSource source)
{
    Source() = std::move(source);
}

CImage::CImage(const ShortString& id)
{
    // Calling an empty std::function throws, so without a connected source the handle simply
    // starts with no resource.
    if (Source())
        m_Resource = Source()(id);
    Reset();
}

CImage::CImage(std::shared_ptr<CTexture> resource) : m_Resource(std::move(resource))
{
    Reset();
}

// The sub-rectangle is cloned because each handle owns its own; the resource is shared between the
// copies.
CImage::CImage(const CImage& other)
    : m_FrameTimer(other.m_FrameTimer), m_DestRect(other.m_DestRect),
      m_SourceRect(other.m_SourceRect ? std::make_unique<SourceRect>(*other.m_SourceRect) : nullptr),
      m_Transform(other.m_Transform), m_Scale(other.m_Scale), m_Color(other.m_Color), m_Flags(other.m_Flags),
      m_Resource(other.m_Resource)
{
}

CImage& CImage::operator=(const CImage& other)
{
    if (&other == this)
        return *this;
    m_FrameTimer = other.m_FrameTimer;
    m_DestRect = other.m_DestRect;
    m_SourceRect = other.m_SourceRect ? std::make_unique<SourceRect>(*other.m_SourceRect) : nullptr;
    m_Transform = other.m_Transform;
    m_Scale = other.m_Scale;
    m_Color = other.m_Color;
    m_Flags = other.m_Flags;
    m_Resource = other.m_Resource;
    return *this;
}

CImage::~CImage() = default;

void CImage::SetImage(std::shared_ptr<CTexture> resource)
{
    m_Resource = std::move(resource);
    Reset();
}

// Without a resource only the timer is dropped, and placement, colour and flags keep their values.
// m_SourceRect is not touched in either case.
void CImage::Reset()
{
    if (m_Resource && m_Resource->IsAnimated())
    {
        if (m_FrameTimer)
        {
            m_FrameTimer->m_Elapsed = 0;
            m_FrameTimer->m_Speed = 1.0f;
        }
        else
            m_FrameTimer.Assign(core::CTimeSystem::Instance().CreateTimer(nullptr));
    }
    else
        m_FrameTimer.Reset();
    if (m_Resource)
    {
        m_Transform.SetIdentity();
        m_Scale = 1.0f;
        m_Color = misc::Color{};
        // Must be zeroed before FetchSize, which fills only sides that are exactly 0; otherwise
        // the previous image's size would stay.
        m_DestRect = FloatRect{};
        FetchSize();
        m_Flags = 0;
    }
}

void CImage::FetchSize()
{
    if (!m_Resource)
        return;
    if (m_DestRect.width == 0.0f)
        m_DestRect.width = static_cast<float>(m_Resource->GetWidth());
    if (m_DestRect.height == 0.0f)
        m_DestRect.height = static_cast<float>(m_Resource->GetHeight());
}

void CImage::SetSourceRect(const IntRect& rect)
{
    if (m_Resource && m_Resource->IsAnimated())
        return;
    if (rect.width == -1 || rect.height == -1)
    {
        m_SourceRect.reset();
        return;
    }
    if (!m_SourceRect)
        m_SourceRect = std::make_unique<SourceRect>();
    // Stored as 16 bits, so values must lie within -32768 to 32767 to survive the cast.
    m_SourceRect->x = static_cast<int16_t>(rect.x);
    m_SourceRect->y = static_cast<int16_t>(rect.y);
    m_SourceRect->width = static_cast<int16_t>(rect.width);
    m_SourceRect->height = static_cast<int16_t>(rect.height);
}

const SourceRect* CImage::GetSourceRect() const
{
    if (m_SourceRect)
        return m_SourceRect.get();
    // Shared by all handles: copy the result before calling again on any handle that has no
    // sub-rectangle.
    static SourceRect shared;
    shared = SourceRect{};
    if (!m_Resource || m_Resource->m_Desc == nullptr)
        return &shared;
    // An animated resource yields its first part, whatever frame the timer has reached.
    const res::TexRect& r = m_Resource->m_AnimDesc != nullptr ? m_Resource->m_AnimDesc->m_Parts.m_PartUV[0]
                                                              : m_Resource->m_Desc->m_TexRect;
    const float w = m_Resource->m_Surface != nullptr ? m_Resource->m_Surface->m_Width : 0.0f;
    const float h = m_Resource->m_Surface != nullptr ? m_Resource->m_Surface->m_Height : 0.0f;
    // Edges are fractions of the surface: at width 256, left 0.25 and right 0.75 give x 64 and
    // width 128. Casts drop any fraction.
    shared.x = static_cast<int16_t>(static_cast<int32_t>(w * r.m_Left));
    shared.y = static_cast<int16_t>(static_cast<int32_t>(h * r.m_Top));
    shared.width = static_cast<int16_t>(static_cast<int32_t>((r.m_Right - r.m_Left) * w));
    shared.height = static_cast<int16_t>(static_cast<int32_t>((r.m_Bottom - r.m_Top) * h));
    return &shared;
}

uint32_t CImage::CollectDependencies(std::vector<ShortString>& names, const ShortString&)
{
    if (m_Resource && m_Resource->m_Desc != nullptr)
        names.push_back(m_Resource->m_Desc->m_Id);
    return 0;
}

int32_t CImage::CurrentFrame() const
{
    if (!m_Resource || !m_Resource->IsAnimated() || !m_FrameTimer)
        return 0;
    return m_Resource->GetFrameIndex(static_cast<uint32_t>(m_FrameTimer->m_Elapsed));
}

} // namespace ob::graphics

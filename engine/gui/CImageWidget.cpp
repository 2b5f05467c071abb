/*
 * Shows one image inside a widget and fits it by a stretch type. The image's destination
 * rectangle, in widget coordinates, is the shared state: ApplyStretch computes it from the
 * widget's size and the image's extents, and Draw uses it as it stands. Whatever changes the size,
 * the image or the stretch type must therefore call ApplyStretch afterwards, as the constructors,
 * SetSize, SetImage and ReadTemplate do.
 */
#include "engine/gui/CImageWidget.h"

#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/gui/TemplateValues.h"

#include <algorithm>
#include <cmath>

namespace ob::gui
{

namespace
{

graphics::CImage ImageNamed(std::string_view name)
{
    if (name.empty())
        return graphics::CImage();
    return graphics::CImage(ShortString(CutTemplateName(name)));
}

} // namespace

CImageWidget::CImageWidget(const ShortString& name) : CImageWidget(ShortString(), name) {}

CImageWidget::CImageWidget(const ShortString& imageName, const ShortString& name)
    : CWidget(name, 0, 0), m_Image(ImageNamed(imageName.View()))
{
    Resize(m_Image.m_DestRect.width, m_Image.m_DestRect.height, false);
    ApplyStretch();
}

// Unlike the constructors that take a name, this one also marks the widget disabled.
CImageWidget::CImageWidget(const graphics::CImage& image, const ShortString& name)
    : CWidget(name, 0, 0), m_Image(image)
{
    Resize(m_Image.m_DestRect.width, m_Image.m_DestRect.height, false);
    ApplyStretch();
    SetFlags(kWidgetDisabled);
}

CImageWidget::CImageWidget(const CImageWidget& other)
    : CWidget(other), m_Image(other.m_Image), m_StretchType(other.m_StretchType)
{
}

CImageWidget::~CImageWidget() = default;

void CImageWidget::SetSize(float width, float height, bool arrangeAbsolute)
{
    Resize(width, height, arrangeAbsolute);
    ApplyStretch();
}

void CImageWidget::SetSize(float width, float height)
{
    Resize(width, height, false);
    ApplyStretch();
}

// Just the unstretched type reports the image's extents; for the other types the image follows the
// widget, so 0 x 0 is given.
misc::FloatVector CImageWidget::GetNaturalSize()
{
    if (m_StretchType == kStretchNo)
        return {m_Image.m_DestRect.width, m_Image.m_DestRect.height};
    return {0.0f, 0.0f};
}

// The widget keeps its size; the new image is fitted into it.
void CImageWidget::SetImage(const ShortString& imageName)
{
    m_Image = ImageNamed(imageName.View());
    ApplyStretch();
}

// Reads the texture's own size, which stretching does not alter, and gives 0 x 0 when the image
// has no texture.
misc::IntVector CImageWidget::GetImageSize() const
{
    const std::shared_ptr<graphics::CTexture>& resource = m_Image.Resource();
    if (!resource)
        return {0, 0};
    return {static_cast<int32_t>(resource->GetWidth()), static_cast<int32_t>(resource->GetHeight())};
}

// The rectangle is both input and output, so its extents are saved in w and h before being
// overwritten. They are the current extents, not the texture's.
void CImageWidget::ApplyStretch()
{
    const misc::FloatVector size = GetSize();
    graphics::FloatRect& rect = m_Image.m_DestRect;
    const float w = rect.width;
    const float h = rect.height;
    // An image larger than the widget gets a negative origin and sticks out equally on both sides:
    // 200 wide in 100 starts at x = -50.
    const auto centre = [&](float width, float height) {
        rect = {(size.x - width) / 2.0f, (size.y - height) / 2.0f, width, height};
    };
    const auto proportional = [&]
    {
        // An extent of 0 would be a divisor below, so an empty rectangle is centred unscaled.
        if (w == 0.0f || h == 0.0f)
        {
            centre(w, h);
            return;
        }
        // The smaller ratio makes both axes fit: a 200 x 100 image in a 100 x 100 widget gives
        // min(1, 0.5) = 0.5, so 100 x 50 at (0, 25).
        const float d = std::min(size.y / h, size.x / w);
        centre(d * w, d * h);
    };
    switch (m_StretchType)
    {
    case kStretchMaximum:
        rect = {0.0f, 0.0f, size.x, size.y};
        break;
    case kStretchProportional:
        proportional();
        break;
    case kStretchOnlyDecrease:
        // One axis that is too large is enough to scale both down; an image that fits keeps its
        // size, so 50 x 50 in 100 x 100 sits at (25, 25).
        if (w > size.x || h > size.y)
            proportional();
        else
            centre(w, h);
        break;
    default:
        centre(w, h);
        break;
    }
    m_Image.FetchSize();
}

// The word's index becomes the stretch type, so the table order must match the kStretch values;
// "only_decrease" gives 2. The match is exact, and an unknown word leaves out unchanged.
bool CImageWidget::ParseStretchType(const std::string& word, uint32_t& out)
{
    static constexpr const char* kWords[] = {"maximum", "proportional", "only_decrease", "no"};
    for (uint32_t i = 0; i < 4; ++i)
        if (word == kWords[i])
        {
            out = i;
            return true;
        }
    return false;
}

void CImageWidget::ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    // The base class reads first, so the size tested below includes what it set; the image then
    // supplies just the axes still at 0.
    CWidget::ReadTemplate(element, templates);
    m_Image = ImageNamed(element.GetAttributeValue(ShortString("image")));
    misc::FloatVector size = GetSize();
    if (size.x == 0.0f)
        size.x = m_Image.m_DestRect.width;
    if (size.y == 0.0f)
        size.y = m_Image.m_DestRect.height;
    SetSize(size.x, size.y);
    const std::string& stretch = element.GetAttributeValue(ShortString("stretch_type"));
    uint32_t type = 0;
    // A missing or unknown word keeps the present type. A new one needs another fit, because
    // SetSize above used the old type.
    if (!stretch.empty() && ParseStretchType(stretch, type))
    {
        m_StretchType = type;
        ApplyStretch();
    }
}

bool CImageWidget::Prefetch()
{
    const std::shared_ptr<graphics::CTexture>& resource = m_Image.Resource();
    // GetTexture carries the surface's own loading mark, so a load under way is not started again.
    if (resource && resource->m_Surface != nullptr)
        resource->m_Surface->GetTexture();
    return true;
}

void CImageWidget::Draw(graphics::CRenderer& renderer)
{
    // The image goes first, so the children appear on top of it.
    m_Image.Draw(renderer, m_Image.m_DestRect, m_Image.m_Transform);
    CWidget::Draw(renderer);
}

misc::CRefPtr<CBaseWidget> CImageWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>(new CImageWidget(*this));
}

uint32_t CImageWidget::CollectDependencies(std::vector<ShortString>& names, const ShortString& id)
{
    // A nonzero result from the image is reported at once as the top bit, and the base class is
    // not asked.
    if (m_Image.CollectDependencies(names, ShortString()) != 0)
        return 0x80000000u;
    return CWidget::CollectDependencies(names, id);
}

} // namespace ob::gui

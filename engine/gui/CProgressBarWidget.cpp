/*
 * Keeps two image children in step with the bar's size and its fraction. Size changes go through
 * Resized, while value and image changes go straight to UpdateBar, which sets the fill part's
 * width and its image rectangle together. ReadTemplate hands over the images before it settles the
 * size, because a missing extent comes from the fill image. A copied bar starts with null part
 * pointers until BindParts looks them up, so the methods test the parts before using them.
 */
#include "engine/gui/CProgressBarWidget.h"

#include "engine/gui/PartNames.h"
#include "engine/gui/TemplateValues.h"

#include <boost/pointer_cast.hpp>

#include <cmath>

namespace ob::gui
{

namespace
{

const ShortString& kFrameName = parts::kProgressBarFrame;
const ShortString& kFillName = parts::kProgressBarProgress;

ImageWidgetPtr MakePart(const ShortString& name)
{
    ImageWidgetPtr part = misc::MakeRef<CImageWidget>(ShortString(), name);
    part->SetTemplateIdApplies(false);
    return part;
}

graphics::CImage ImageNamed(const std::string& name)
{
    if (name.empty())
        return graphics::CImage();
    return graphics::CImage(ShortString(CutTemplateName(name)));
}

void TakeImage(CImageWidget& part, const graphics::CImage& image)
{
    // The part gets its own copy, so the stretch and the flag leave the caller's image as it was.
    part.GetImage() = image;
    part.ApplyStretch();
    part.GetImage().m_Flags |= graphics::CImage::kFlagTiled;
}

} // namespace

CProgressBarWidget::CProgressBarWidget(const ShortString& name)
    : CWidget(name, 0, 0), m_FrameImage(MakePart(kFrameName)), m_FillImage(MakePart(kFillName))
{
    AddChild(m_FrameImage);
    AddChild(m_FillImage);
    m_FillImage->SetFlags(kWidgetClipChildren);
}

CProgressBarWidget::CProgressBarWidget(const CProgressBarWidget& other)
    : CWidget(other), m_Progress(other.m_Progress)
{
}

CProgressBarWidget::~CProgressBarWidget() = default;

void CProgressBarWidget::SetSize(float width, float height, bool arrangeAbsolute)
{
    Resize(width, height, arrangeAbsolute);
    Resized();
}

void CProgressBarWidget::SetSize(float width, float height)
{
    Resize(width, height, false);
    Resized();
}

void CProgressBarWidget::Resized()
{
    if (m_FrameImage)
    {
        const misc::FloatVector size = GetSize();
        m_FrameImage->SetSize(size.x, size.y);
    }
    UpdateBar();
}

void CProgressBarWidget::SetProgress(float fraction)
{
    m_Progress = fraction;
    UpdateBar();
}

void CProgressBarWidget::SetImages(const graphics::CImage& frame, const graphics::CImage& fill)
{
    if (m_FrameImage)
        TakeImage(*m_FrameImage, frame);
    if (m_FillImage)
        TakeImage(*m_FillImage, fill);
    UpdateBar();
}

void CProgressBarWidget::UpdateBar()
{
    if (!m_FillImage)
        return;
    const misc::FloatVector size = GetSize();
    // At 200 x 20 and progress 0.25 the part becomes 50 x 20 while its image still spans 200 x 20,
    // so the left quarter shows. The fraction is used as given, with no clamp.
    m_FillImage->SetSize(m_Progress * size.x, size.y);
    graphics::CImage& image = m_FillImage->GetImage();
    image.m_DestRect = {0.0f, 0.0f, size.x, size.y};
    image.FetchSize();
}

void CProgressBarWidget::ReadTemplate(const core::CSettingsGroup& element,
                                      const core::CSettingsGroup& templates)
{
    const graphics::CImage frame = ImageNamed(element.GetAttributeValue(ShortString("frame")));
    const graphics::CImage fill = ImageNamed(element.GetAttributeValue(ShortString("progress")));
    SetImages(frame, fill);
    CWidget::ReadTemplate(element, templates);
    misc::FloatVector size = GetSize();
    const misc::IntVector natural = m_FillImage ? m_FillImage->GetImageSize() : misc::IntVector{0, 0};
    // Tested after the base reading, which may set the size. Each axis is filled on its own: a
    // size of 0 x 12 with a 150 x 16 fill image gives 150 x 12.
    if (std::fabs(size.x) < 0.001f)
        size.x = static_cast<float>(natural.x);
    if (std::fabs(size.y) < 0.001f)
        size.y = static_cast<float>(natural.y);
    SetSize(size.x, size.y);
}

misc::CRefPtr<CBaseWidget> CProgressBarWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>(new CProgressBarWidget(*this));
}

void CProgressBarWidget::BindParts(CBaseWidget& source)
{
    CWidget::BindParts(source);
    // A child that is absent or not an image widget leaves a null pointer here.
    m_FrameImage = boost::dynamic_pointer_cast<CImageWidget>(FindChild(kFrameName));
    m_FillImage = boost::dynamic_pointer_cast<CImageWidget>(FindChild(kFillName));
}

uint32_t CProgressBarWidget::CollectDependencies(std::vector<ShortString>& names, const ShortString& id)
{
    // The first part with a nonzero result ends the collection, so later names are not added. Any
    // nonzero result is reported as 0x80000000.
    if (m_FrameImage && m_FrameImage->CollectDependencies(names, ShortString()) != 0)
        return 0x80000000u;
    if (m_FillImage && m_FillImage->CollectDependencies(names, ShortString()) != 0)
        return 0x80000000u;
    return CWidget::CollectDependencies(names, id) != 0 ? 0x80000000u : 0u;
}

} // namespace ob::gui

/*
 * Keeps a tiled frame image fitted to a container widget and draws it over the children. Both
 * SetSize overloads resize through the base and then refit the frame, so the constructor and
 * ReadTemplate must go through SetSize once the frame image is known. Mouse input stops at the
 * box, and a press is passed on to the parent as an event.
 */
#include "engine/gui/CImageBoxWidget.h"

#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/gui/StyleTemplates.h"
#include "engine/gui/TemplateValues.h"

namespace ob::gui
{

namespace
{

// The tiled flag is set for an empty name too, so frames made here are drawn in the same mode
// whether or not they name an image.
graphics::CImage FrameNamed(std::string_view name)
{
    graphics::CImage image =
        name.empty() ? graphics::CImage() : graphics::CImage(ShortString(CutTemplateName(name)));
    image.m_Flags = graphics::CImage::kFlagTiled;
    return image;
}

} // namespace

CImageBoxWidget::CImageBoxWidget(const ShortString& imageName, const ShortString& name, int32_t, uint32_t)
    : CWidget(name, 0, 0), m_Frame(FrameNamed(imageName.View()))
{
    SetSize(m_Frame.m_DestRect.width, m_Frame.m_DestRect.height);
}

CImageBoxWidget::CImageBoxWidget(const CImageBoxWidget& other) : CWidget(other), m_Frame(other.m_Frame) {}

CImageBoxWidget::~CImageBoxWidget() = default;

// The widget's size has to be written first, because FetchSize then fills extents that are 0. With
// a 64 x 48 image and a 200 x 0 widget the frame becomes 200 x 48, while the widget's own height
// stays 0.
void CImageBoxWidget::FitFrame()
{
    const misc::FloatVector size = GetSize();
    m_Frame.m_DestRect = {0.0f, 0.0f, size.x, size.y};
    m_Frame.FetchSize();
}

void CImageBoxWidget::SetSize(float width, float height, bool arrangeAbsolute)
{
    Resize(width, height, arrangeAbsolute);
    FitFrame();
}

void CImageBoxWidget::SetSize(float width, float height)
{
    Resize(width, height, false);
    FitFrame();
}

bool CImageBoxWidget::OnMouseMove(const misc::IntVector&, uint32_t, bool)
{
    return true;
}

bool CImageBoxWidget::OnMouseDown(const misc::IntVector&, int32_t, uint32_t, bool)
{
    // A box without a parent raises no event but still swallows the press.
    if (CBaseWidget* parent = GetParent())
        parent->OnEvent("on_mouse_down", this);
    return true;
}

bool CImageBoxWidget::OnMouseWheel(const misc::IntVector&, int32_t, uint32_t, bool)
{
    return true;
}

void CImageBoxWidget::ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& style = FindStyleTemplate(templates, "imagebox", element);
    WidgetInsets insets;
    if (const core::CSettingsGroup* named = style.FindNamedGroup(ShortString("insets")))
    {
        insets.left = TemplateFloat("left", named->GetAttributeValue(ShortString("left")));
        insets.top = TemplateFloat("top", named->GetAttributeValue(ShortString("top")));
        insets.right = TemplateFloat("right", named->GetAttributeValue(ShortString("right")));
        insets.bottom = TemplateFloat("bottom", named->GetAttributeValue(ShortString("bottom")));
    }
    // Set even when the style has no "insets" group, so the default insets then replace earlier
    // ones.
    SetInsets(insets);

    m_Frame = FrameNamed(element.GetAttributeValue(ShortString("frame_image")));
    // Each axis is filled on its own: a 300 x 0 box with a 64 x 48 frame becomes 300 x 48. This
    // comes before the base class reads the element, which thus starts from the final insets and
    // size.
    misc::FloatVector size = GetSize();
    if (size.x == 0.0f)
        size.x = m_Frame.m_DestRect.width;
    if (size.y == 0.0f)
        size.y = m_Frame.m_DestRect.height;
    SetSize(size.x, size.y);

    CWidget::ReadTemplate(element, templates);
}

bool CImageBoxWidget::Prefetch()
{
    const std::shared_ptr<graphics::CTexture>& resource = m_Frame.Resource();
    // Called for the loading it triggers; the returned texture is not needed here.
    if (resource && resource->m_Surface != nullptr)
        resource->m_Surface->GetTexture();
    return true;
}

void CImageBoxWidget::Draw(graphics::CRenderer& renderer)
{
    CWidget::Draw(renderer);
    m_Frame.Draw(renderer, m_Frame.m_DestRect, m_Frame.m_Transform);
}

misc::CRefPtr<CBaseWidget> CImageBoxWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>(new CImageBoxWidget(*this));
}

uint32_t CImageBoxWidget::CollectDependencies(std::vector<ShortString>& names, const ShortString& id)
{
    // A nonzero result from the frame ends the collection at once, before the base class adds its
    // own names.
    if (m_Frame.CollectDependencies(names, ShortString()) != 0)
        return 0x80000000u;
    return CWidget::CollectDependencies(names, id);
}

} // namespace ob::gui

// Where a widget meets its layout box and the GUI template factory.

#include "engine/gui/CBaseWidget.h"

#include "engine/gui/CLayoutBox.h"
#include "engine/gui/CWidget.h"
#include "engine/gui/CWindow.h"
#include "engine/gui/TemplateValues.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/ResultCodes.h"

namespace ob::gui
{

namespace
{

// ReadTemplate as a catch point of the template-number policy.
bool ApplyTemplateElement(CBaseWidget& widget, const ShortString& templateId,
                          const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    try
    {
        widget.ReadTemplate(element, templates);
    }
    catch (const CTemplateValueError& error)
    {
        LogTemplateValueError(templateId.View(), error);
        return false;
    }
    return true;
}

bool ApplyFactoryTemplate(CBaseWidget& widget, const ShortString& templateId,
                          const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    if (!ApplyTemplateElement(widget, templateId, element, templates))
        return false;
    // A window finishes itself once its whole template is read.
    if (auto* window = dynamic_cast<CWindow*>(&widget))
        window->OnTemplateRead();
    return true;
}

uint32_t CollectTemplateDependencies(res::CGuiFactory& factory, const ShortString& templateId,
                                     std::vector<ShortString>& names)
{
    const misc::CRefPtr<CWindow> window = misc::MakeRef<CWindow>();
    if (!factory.ApplyTemplate(templateId, window.get()))
        return 0x80000000;
    return window->CollectDependencies(names, ShortString()) == res::kResOk ? res::kResOk : 0x80000000;
}

// Whenever widgets are part of the program, the GUI factory applies its templates through them.
[[maybe_unused]] const bool s_ServicesInstalled =
    (res::CGuiFactory::SetWidgetServices({&ApplyFactoryTemplate, &CollectTemplateDependencies}), true);

} // namespace

void CBaseWidget::ArrangeLayoutBox(bool arrangeAbsolute)
{
    // Held: the layout may replace the widget's box while it runs.
    const LayoutBoxPtr box = m_LayoutBox;
    box->Distribute();
    box->Arrange(0.0f, 0.0f, true, arrangeAbsolute);
}

void CBaseWidget::RemoveFromLayoutBox(CWidget& child)
{
    m_LayoutBox->RemoveChildBox(child.GetLayoutBox());
    // Also the boxes of earlier template reads that still name it.
    m_LayoutBox->RemoveWidgetBoxes(&child);
}

void CBaseWidget::ReadLayoutBox(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    const LayoutBoxPtr box = std::make_shared<CLayoutBox>(this);
    // Read again: the new box takes the old one's place in the parent's tree, which would otherwise
    // keep arranging the children this read lets go.
    if (m_Parent != nullptr && m_Parent->m_LayoutBox)
        m_Parent->m_LayoutBox->ReplaceWidgetBox(this, box);
    m_LayoutBox = box;
    box->ReadTemplate(element, templates, *this);
}

void CBaseWidget::DropLayoutBox()
{
    // The box may stay in the parent's tree until it is replaced: it must name no child any more.
    if (m_LayoutBox)
        m_LayoutBox->ClearChildBoxes();
    m_LayoutBox.reset();
}

void CBaseWidget::CloneLayoutBoxInto(CBaseWidget& clone)
{
    m_LayoutBox->Clone(&clone, &clone);
}

bool CBaseWidget::LoadTemplate(const ShortString& name)
{
    res::CGuiFactory* factory = res::CGuiFactory::Instance();
    if (factory == nullptr)
        return false;
    const res::GuiTemplateGroup* group = factory->FindTemplate(name);
    if (group == nullptr)
        return false;
    return ApplyTemplateElement(*this, name, *group->Find(name), *group->templates);
}

} // namespace ob::gui

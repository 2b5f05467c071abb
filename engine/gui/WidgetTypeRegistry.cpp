#include "engine/gui/WidgetTypeRegistry.h"

#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CCheckboxWidget.h"
#include "engine/gui/CClipButtonWidget.h"
#include "engine/gui/CClipWidget.h"
#include "engine/gui/CComboBoxWidget.h"
#include "engine/gui/CDragBoxWidget.h"
#include "engine/gui/CEditWidget.h"
#include "engine/gui/CFlashWidget.h"
#include "engine/gui/CImageBoxWidget.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CListWidget.h"
#include "engine/gui/CProgressBarWidget.h"
#include "engine/gui/CRenderControlWidget.h"
#include "engine/gui/CScrollWidget.h"
#include "engine/gui/CSliderWidget.h"
#include "engine/gui/CTabWidget.h"
#include "engine/gui/CTableWidget.h"
#include "engine/gui/CViewWidget.h"
#include "engine/gui/CWidget.h"

namespace ob::gui
{

bool CWidgetTypeFactory::Register(const ShortString& type, const WidgetCreator& creator)
{
    return m_Creators.insert(std::make_pair(type, creator)).second;
}

bool CWidgetTypeFactory::Unregister(const ShortString& type)
{
    return m_Creators.erase(type) != 0;
}

bool CWidgetTypeFactory::IsRegistered(const ShortString& type) const
{
    return m_Creators.find(type) != m_Creators.end();
}

CWidget* CWidgetTypeFactory::CreateObject(const ShortString& type) const
{
    const auto it = m_Creators.find(type);
    if (it == m_Creators.end())
        return nullptr;
    return it->second();
}

void RegisterWidgetTypes()
{
    CWidgetTypeFactory& registry = WidgetTypeRegistry::Instance();
    // The built-in types in the table's order; the first registration of a name wins.
    registry.Register(ShortString("label_widget"), MakeWidgetCreator<CLabelWidget>());
    registry.Register(ShortString("image_widget"), MakeWidgetCreator<CImageWidget>());
    registry.Register(
        ShortString("button_widget"),
        WidgetCreator([]() -> CWidget*
                      { return new CButtonWidget(graphics::CImage(), WidgetPtr(), ShortString(), 0, 0); }));
    registry.Register(ShortString("checkbox_widget"), MakeWidgetCreator<CCheckboxWidget>());
    registry.Register(ShortString("scroll_widget"), MakeWidgetCreator<CScrollWidget>());
    registry.Register(ShortString("list_widget"), MakeWidgetCreator<CListWidget>());
    registry.Register(ShortString("combobox_widget"), MakeWidgetCreator<CComboBoxWidget>());
    registry.Register(ShortString("edit_widget"), MakeWidgetCreator<CEditWidget>());
    registry.Register(ShortString("slider_widget"), MakeWidgetCreator<CSliderWidget>());
    registry.Register(ShortString("tab_widget"), MakeWidgetCreator<CTabWidget>());
    registry.Register(ShortString("table_widget"), MakeWidgetCreator<CTableWidget>());
    registry.Register(
        ShortString("image_box_widget"),
        WidgetCreator([]() -> CWidget* { return new CImageBoxWidget(ShortString(), ShortString()); }));
    registry.Register(ShortString("progress_bar_widget"), MakeWidgetCreator<CProgressBarWidget>());
    registry.Register(ShortString("clip_widget"), MakeWidgetCreator<CClipWidget>());
    registry.Register(ShortString("drag_box_widget"), MakeWidgetCreator<CDragBoxWidget>());
    registry.Register(ShortString("box_widget"), WidgetCreator(
                                                     []() -> CWidget*
                                                     {
                                                         // The plain concrete widget: layer 0, event mask 0,
                                                         // anchors left and top.
                                                         return new CWidget(ShortString(), 0, 0);
                                                     }));
    registry.Register(ShortString("render_control_widget"), MakeWidgetCreator<CRenderControlWidget>());
    registry.Register(ShortString("clip_button_widget"), MakeWidgetCreator<CClipButtonWidget>());
    registry.Register(ShortString("view_widget"), MakeWidgetCreator<CViewWidget>());
    registry.Register(ShortString("flash_widget"), MakeWidgetCreator<CFlashWidget>());
}

} // namespace ob::gui

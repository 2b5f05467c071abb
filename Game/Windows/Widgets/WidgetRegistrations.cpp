#include "Game/Windows/Widgets/WidgetRegistrations.h"

#include "Game/Windows/Widgets/CCarouselWidget.h"
#include "Game/Windows/Widgets/CListScrollWidget.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "Game/Windows/Widgets/CustomWidgets.h"

#include "engine/gui/WidgetTypeRegistry.h"

namespace game
{

void RegisterGenericWidgetTypes()
{
    ob::gui::CWidgetTypeFactory& registry = ob::gui::WidgetTypeRegistry::Instance();
    registry.Unregister(ob::ShortString("button_widget"));
    registry.Register(
        ob::ShortString("button_widget"),
        ob::gui::WidgetCreator([]() -> ob::gui::CWidget* { return new CCustomButtonWidget(); }));
    registry.Register(ob::ShortString("carousel_widget"),
                      ob::gui::WidgetCreator([]() -> ob::gui::CWidget* { return new CCarouselWidget(); }));
    registry.Register(ob::ShortString("scrolled_list"),
                      ob::gui::WidgetCreator([]() -> ob::gui::CWidget* { return new CScrolledList(); }));
    registry.Register(ob::ShortString("list_box_widget"),
                      ob::gui::WidgetCreator([]() -> ob::gui::CWidget* { return new CListBoxWidget(); }));
    registry.Register(ob::ShortString("list_scroll_widget"),
                      ob::gui::WidgetCreator([]() -> ob::gui::CWidget* { return new CListScrollWidget(); }));
    registry.Register(ob::ShortString("custom_image_widget"),
                      ob::gui::WidgetCreator([]() -> ob::gui::CWidget* { return new CCustomImageWidget(); }));
    registry.Register(ob::ShortString("avatar_image_widget"),
                      ob::gui::WidgetCreator([]() -> ob::gui::CWidget* { return new CAvatarImageWidget(); }));
}

} // namespace game

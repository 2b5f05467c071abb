/*
 * Fills the shared CGameCreators instance with one small factory per type name; no widget is built
 * here, only when a caller looks up a name and runs the creator it gets.
 */
#include "Game/Windows/Widgets/WidgetRegistrations.h"

#include "Game/Windows/Common/GameCreators.h"
#include "Game/Windows/Widgets/CCarouselWidget.h"
#include "Game/Windows/Widgets/CListScrollWidget.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "Game/Windows/Widgets/CustomWidgets.h"

namespace game
{

void ProvideGenericWidgetCreators()
{
    CGameCreators& creators = CGameCreators::Instance();
    // As with the creators below, the result is a bare new object, so the caller has to take it
    // over, for example in a CRefPtr.
    creators.ProvideWidget("button_widget", [] { return new CCustomButtonWidget(); });
    creators.ProvideWidget("list_box_widget", [] { return new CListBoxWidget(); });
    creators.ProvideWidget("scrolled_list", [] { return new CScrolledList(); });
    creators.ProvideWidget("list_scroll_widget", [] { return new CListScrollWidget(); });
    creators.ProvideWidget("avatar_image_widget", [] { return new CAvatarImageWidget(); });
    creators.ProvideWidget("carousel_widget", [] { return new CCarouselWidget(); });
    creators.ProvideWidget("custom_image_widget", [] { return new CCustomImageWidget(); });
}

} // namespace game

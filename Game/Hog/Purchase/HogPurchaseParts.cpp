/*
 * Small lookups that the purchase windows build on, all tolerant of absent parts. Without a funds
 * holder the numbers read as 0 and the booster as null, so callers need no holder check for
 * display but must test the booster pointer.
 */
#include "Game/Hog/Purchase/HogPurchaseParts.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CWindow.h"
#include "engine/res/CStringsFactory.h"

namespace game::hog_purchase
{

// The pointer refers to the holder's own list, so the windows look it up when needed and do not
// store it.
CHogBooster* FindBooster(const ob::ShortString& name)
{
    CFundsHolder* holder = CFundsHolder::Instance();
    return holder != nullptr ? holder->GetHogBoosters().Find(name) : nullptr;
}

int32_t PlayerGems()
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    return holder != nullptr ? holder->GetGems() : 0;
}

int32_t PlayerCount(const ob::ShortString& resource)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    return holder != nullptr ? holder->GetResource(resource).GetCount() : 0;
}

ob::WString StringById(int32_t id)
{
    ob::res::CStringsFactory* strings = ob::res::CStringsFactory::Instance();
    if (id == 0 || strings == nullptr)
        return {};
    return strings->GetString(id);
}

void SetText(const ob::gui::CBaseWidget& root, const char* name, const ob::WString& text)
{
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(root, name)))
        label->SetText(text);
}

void SetShown(const ob::gui::CBaseWidget& root, const char* name, bool shown)
{
    ob::gui::CBaseWidget* widget = FindChildWidget(root, name);
    if (widget == nullptr)
        return;
    // The two directions are not mirror images: showing also clears the disabled flag, while
    // hiding leaves it as it was.
    if (shown)
        widget->ClearFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);
    else
        widget->SetFlags(ob::gui::kWidgetHidden);
}

ob::gui::CWindow* OwningWindow(ob::gui::CBaseWidget& widget)
{
    // The search starts at the widget itself, so a window passed in is its own answer.
    for (ob::gui::CBaseWidget* at = &widget; at != nullptr; at = at->GetParent())
        if (auto* window = dynamic_cast<ob::gui::CWindow*>(at))
            return window;
    return nullptr;
}

} // namespace game::hog_purchase

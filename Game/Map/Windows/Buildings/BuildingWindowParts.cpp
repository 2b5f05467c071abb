/*
 * Gives the building windows lookups and widget helpers that accept a missing map, building,
 * button or funds holder and answer with null, an empty name, zero or false instead. Drops are
 * reached through the current map and hearts through the funds holder. Nothing is kept between
 * calls, so the answers reflect the state at that moment.
 */
#include "Game/Map/Windows/Buildings/BuildingWindowParts.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Map/Building.h"
#include "Game/Map/CCluster.h"
#include "Game/Map/CMap.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Rewards/CDropManager.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"

namespace game::building_windows
{

CDropManager* ActiveDropManager()
{
    CMap* map = CMap::Current();
    return map != nullptr ? map->GetActiveDropManager() : nullptr;
}

void FinishActiveDrops()
{
    if (CDropManager* drops = ActiveDropManager())
        drops->FinishAll();
}

std::string ClusterName(const Building* building)
{
    if (building == nullptr || building->GetCluster() == nullptr)
        return {};
    return std::string(building->GetCluster()->GetName().View());
}

std::string BuildingName(const Building* building)
{
    return building != nullptr ? std::string(building->GetName().View()) : std::string();
}

bool HasHearts(int needed)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    // Without a funds holder the player counts as holding 0 hearts, so a need of 0 still passes
    // and a need of 1 fails.
    const int held = holder != nullptr ? holder->GetResource(ob::ShortString("heart")).GetCount() : 0;
    return needed <= held;
}

bool IsWidgetDisabled(const ob::gui::CBaseWidget* widget)
{
    if (widget == nullptr)
        return false;
    // A button is asked for its state, so this test must come before the general flag test.
    if (const auto* button = dynamic_cast<const ob::gui::CButtonWidget*>(widget))
        return button->GetState() == ob::gui::kButtonDisabled;
    return widget->HasFlags(ob::gui::kWidgetDisabled);
}

void SetButtonCaption(ob::gui::CBaseWidget* button, const ob::WString& text)
{
    if (button == nullptr)
        return;
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(*button, "button_text_label")))
    {
        // The label child wins: once it is written, the button's own label keeps its old text.
        label->SetText(text);
        return;
    }
    if (auto* plain = dynamic_cast<ob::gui::CButtonWidget*>(button))
        if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(plain->GetLabel().get()))
            label->SetText(text);
}

} // namespace game::building_windows

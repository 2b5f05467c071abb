/*
 * Shows a panel over a house on the map with its stock, boost price and buttons, and turns button
 * presses into calls on the house. Create binds the panel to a house, loads the template and
 * places it; after that Update moves it along with the house and rewrites its figures. The panel
 * does not own the house: its code reaches it through GetHouse(), which gives null once the
 * house's alive token has expired. A press goes to the map window first, then to the house, and
 * ends with a request to close the panel.
 */
#include "Game/Map/Windows/CHouseWidget.h"

#include "Game/Map/CHouse.h"
#include "Game/Map/Windows/CMapWindow.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/TextConv.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "qe/actions/Actions.h"

#include <string_view>

namespace game
{

namespace
{

// Looks in two steps because a name can repeat: "info_value" exists under both "collect_widget"
// and "boost_widget", and the holder decides which one is meant. Gives null when either step finds
// nothing. The pointer is not an owning one.
ob::gui::CBaseWidget* Part(const ob::gui::CBaseWidget& root, const char* holder, const char* name)
{
    const ob::gui::WidgetPtr parent = root.FindChild(ob::ShortString(holder));
    return parent ? parent->FindChild(ob::ShortString(name)).get() : nullptr;
}

// A null widget or one that is not a label is passed over, since the cast then gives null.
void SetLabel(ob::gui::CBaseWidget* widget, const std::string& text)
{
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(widget))
        label->SetText(ob::Utf8ToWide(text));
}

// Disabled both ways: the flag and the button's own state.
void EnableButton(ob::gui::CBaseWidget* widget, bool enabled)
{
    if (widget == nullptr)
        return;
    if (enabled)
        widget->ClearFlags(ob::gui::kWidgetDisabled);
    else
        widget->SetFlags(ob::gui::kWidgetDisabled);
    if (auto* button = dynamic_cast<ob::gui::CButtonWidget*>(widget))
        button->SetDisabled(!enabled);
}

// The button goes and its holder is hidden and disabled.
void RemoveOption(ob::gui::CBaseWidget* button, ob::gui::CBaseWidget* hidden)
{
    // The button is not deleted; it stays in the tree and only stops working.
    if (auto* plain = dynamic_cast<ob::gui::CButtonWidget*>(button))
        plain->SetDisabled(true);
    // The caller chooses how much disappears: the whole holder, or just the button when the same
    // widget is passed twice.
    if (hidden != nullptr)
        hidden->SetFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);
}

// A house may be collected in work and when full.
bool CanCollect(const CHouse& house)
{
    return house.GetHouseState() == CHouse::kWork || house.GetHouseState() == CHouse::kIdle;
}

} // namespace

// The template is not loaded here, because filling it needs the house, which Create sets
// afterwards.
CHouseWidget::CHouseWidget() : CWidget(ob::ShortString(kTemplate), 0, 0u) {}

CHouseWidget::~CHouseWidget()
{
    // Skipped when the house has died first or ForgetHouse() has cut the link.
    if (CHouse* house = GetHouse())
        house->AddReleasedPanel(this);
    m_Actions.AbortAll();
}

// The house and its token must be set before ApplyTemplate(), which picks buttons by the house's
// product, level and trigger.
ob::misc::CRefPtr<CHouseWidget> CHouseWidget::Create(CHouse& house)
{
    ob::misc::CRefPtr<CHouseWidget> panel(new CHouseWidget());
    panel->m_House = &house;
    panel->m_HouseAlive = house.GetAliveToken();
    panel->ApplyTemplate();
    if (panel->GetLayoutBox())
    {
        const ob::misc::FloatVector size = panel->GetSize();
        panel->SetSize(size.x, size.y, true);
    }
    panel->Follow();
    return panel;
}

// The copy is bound to no house and has no template loaded, so GetHouse() gives null for it and
// Refresh() and Follow() return at once.
ob::misc::CRefPtr<ob::gui::CBaseWidget> CHouseWidget::Clone()
{
    ob::misc::CRefPtr<CHouseWidget> copy(new CHouseWidget());
    return ob::misc::CRefPtr<ob::gui::CBaseWidget>(copy.get());
}

// The token is tested before the raw pointer is handed out, as m_House alone cannot tell that the
// house is gone.
CHouse* CHouseWidget::GetHouse() const
{
    return m_HouseAlive.expired() ? nullptr : m_House;
}

void CHouseWidget::ForgetHouse()
{
    m_House = nullptr;
    m_HouseAlive.reset();
}

void CHouseWidget::ApplyTemplate()
{
    LoadTemplate(ob::ShortString(kTemplate));
    Refresh();
    // Shows the one collect button that matches the house's product.
    SetWidgetHidden(GetCollectButton(), false);
    CHouse* house = GetHouse();
    if (house == nullptr)
        return;
    const int next = house->GetLevel() + 1;
    // The upgrade is blocked when the next level would pass the last index: with a count of 5,
    // level 3 can still go to 4, but level 4 cannot go to 5.
    m_UpgradeBlocked = next >= house->GetLevelCount();
    // Before the trigger is complete, only unlocking is offered. The early return leaves the
    // unlock option in place and skips the choice between the plain and red buttons, whose holder
    // is already hidden.
    if (!house->IsTriggerComplete())
    {
        ob::gui::CBaseWidget* upgrade = FindChild(ob::ShortString("upgrade_widget")).get();
        RemoveOption(Part(*this, "upgrade_widget", "upgrade_button"), upgrade);
        if (auto* icon = dynamic_cast<ob::gui::CImageWidget*>(
                FindChildRecursive(ob::ShortString("unlock_button_icon")).get()))
        {
            icon->SetStretchType(ob::gui::CImageWidget::kStretchMaximum);
            icon->SetImage(house->GetIcon());
        }
        return;
    }
    RemoveOption(Part(*this, "unlock_widget", "unlock_button"),
                 FindChild(ob::ShortString("unlock_widget")).get());
    ob::gui::CBaseWidget* plain = Part(*this, "upgrade_widget", "upgrade_button");
    ob::gui::CBaseWidget* red = Part(*this, "upgrade_widget", "upgrade_button_red");
    // Both buttons share one holder, so the unwanted button itself is hidden; hiding the holder
    // would remove the other one too.
    if (m_UpgradeBlocked)
        RemoveOption(plain, plain);
    else
        RemoveOption(red, red);
}

// Runs on each Follow(), so it must stay cheap to repeat. The labels are rewritten each time,
// while visibility and button states change only when the price or the stock differs from the last
// one seen.
void CHouseWidget::Refresh()
{
    CHouse* house = GetHouse();
    if (house == nullptr)
        return;
    const CHouseState* state = house->GetHouseStateRecord();
    // A house without a state record counts as holding nothing.
    const int stored = state != nullptr ? state->m_ProductValue.Get() : 0;
    SetLabel(Part(*this, "collect_widget", "info_value"),
             std::to_string(stored) + "/" + std::to_string(house->GetProductionValue()));
    const int price = house->GetBoostPrice();
    ob::gui::CBaseWidget* priceLabel = Part(*this, "boost_widget", "info_value");
    SetLabel(priceLabel, std::to_string(price));
    // A price below 1 means there is no boost to sell: the label and the crystal are hidden and
    // the button is disabled.
    if (price != m_LastBoostPrice)
    {
        m_LastBoostPrice = price;
        SetWidgetHidden(priceLabel, price < 1);
        SetWidgetHidden(Part(*this, "boost_widget", "crystal"), price < 1);
        EnableButton(GetBoostButton(), price >= 1);
    }
    if (stored != m_LastStored)
    {
        m_LastStored = stored;
        EnableButton(GetCollectButton(), stored >= 1);
    }
}

// Centres the panel on a point given relative to the window. With x = 400, a window at 100 and a
// panel 60 wide, the left edge lands at 400 + 100 - 30 = 470.
void CHouseWidget::PlaceAt(ob::gui::CBaseWidget& window, const ob::misc::IntVector& point)
{
    const ob::misc::FloatVector size = GetSize();
    const ob::misc::FloatVector origin = window.GetPosition();
    SetPosition(static_cast<float>(point.x) + origin.x - size.x / 2.0f,
                static_cast<float>(point.y) + origin.y - size.y / 2.0f);
    // Follow() comes through here on each update, so the panel is added only when the window is
    // not yet its parent.
    if (GetParent() != &window)
        window.AddChild(ob::gui::WidgetPtr(this));
}

void CHouseWidget::Follow()
{
    CMapWindow* map = CMapWindow::Current();
    CHouse* house = GetHouse();
    // Without a map window or a living house the panel keeps its place and its last figures.
    if (map == nullptr || house == nullptr)
        return;
    PlaceAt(*map, map->MapObjectToScreen(*house, 100.0f));
    Refresh();
}

ob::gui::CBaseWidget* CHouseWidget::GetCollectButton() const
{
    const CHouse* house = GetHouse();
    if (house == nullptr)
        return nullptr;
    // A product "wood" gives "collect_wood", one of the names OnEvent answers to. A new product
    // needs a button in the template and its name in that list.
    const std::string name = "collect_" + house->GetProductName();
    return Part(*this, "collect_widget", name.c_str());
}

ob::gui::CBaseWidget* CHouseWidget::GetBoostButton() const
{
    return Part(*this, "boost_widget", "boost_button");
}

void CHouseWidget::ShowArrowHint(const std::string& name)
{
    const ob::gui::WidgetPtr arrow = FindChildRecursive(ob::ShortString(name.c_str()));
    if (!arrow)
        return;
    m_ArrowHint = arrow;
    arrow->ClearFlags(ob::gui::kWidgetHidden);
    // The arrow stays visible for the delay, then fades from full to zero alpha. Both steps
    // advance only through m_Actions.Update().
    const qe::actions::ActionPtr delay(new qe::actions::CDelayAction(3000));
    const qe::actions::ActionPtr fade(new qe::actions::CAlphaAction(arrow, 1.0f, 0.0f, 500));
    m_Actions.Enqueue(new qe::actions::CSequenceAction(delay, fade), nullptr, nullptr, true);
}

void CHouseWidget::Update()
{
    m_Actions.Update();
    Follow();
}

void CHouseWidget::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    // Events other than a press, or a press without a sender, take the base class's path and never
    // reach the house or the close request.
    if (std::string_view(name) != "pressed" || sender == nullptr)
    {
        CWidget::OnEvent(name, sender);
        return;
    }
    CMapWindow* map = CMapWindow::Current();
    // The panel may be released by what the map window does with the press.
    const ob::misc::CRefPtr<CHouseWidget> keep(this);
    if (map != nullptr)
        map->OnEvent(name, sender);
    const std::string_view pressed = sender->GetName().c_str();
    // The house is looked up after the map window has handled the press, so one that died during
    // that call is not touched.
    if (CHouse* house = GetHouse())
    {
        if (pressed == "collect_gold" || pressed == "collect_wood" || pressed == "collect_food" ||
            pressed == "collect_button")
        {
            if (CanCollect(*house))
                house->Collect();
        }
        else if (pressed == "boost_button")
            house->Boost();
        else if (pressed == "upgrade_button" || pressed == "upgrade_button_red")
        {
            // The flag from ApplyTemplate() decides, not the button's colour: a blocked house gets
            // an information window, and another opens its upgrade.
            if (m_UpgradeBlocked)
            {
                if (map != nullptr)
                    ShowInfoWindow(*map, house->GetNameId(), house->GetIcon(), u"$1726");
            }
            else
                house->OpenUpgrade();
        }
        else if (pressed == "unlock_button")
            house->Unlock();
    }
    // Reached for any press, even one with an unknown name or without a living house. The map's
    // panel is checked again because the calls above may already have closed it.
    if (map != nullptr && map->GetHouseWidget() != nullptr)
        map->RequestCloseHouse();
}

} // namespace game

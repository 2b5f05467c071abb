/*
 * Shows what an entity's current level costs, lets the player pay for it and sends the resource
 * icons flying from the slots. The constructor fills the texts and calls FillSlots, which maps
 * slot widgets to the cost elements they show; OnEvent uses those maps to tell which slot a press
 * belongs to. Apply pays through the event and sets m_Applied, which blocks a second payment and
 * decides the result on cancel. GoTo closes the window and leaves the event to point out where the
 * element can be found.
 */
#include "Game/Events/Windows/StandardEntityInfoWindow.h"

#include "Game/Events/Running/CStandardEvent.h"
#include "Game/Events/Running/CStandardEventEntity.h"
#include "Game/Events/StandardEventData.h"
#include "Game/Events/Windows/CEventTutorial.h"
#include "Game/Events/Windows/CEventWindow.h"
#include "Game/Misc/Misc.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Rewards/CDropEntry.h"
#include "Game/Windows/Rewards/CDropManager.h"

#include <string>
#include <string_view>

namespace game
{

namespace
{

// A widget marked for removal can still be found in the tree, so a null test alone is not enough.
bool IsClosed(const ob::gui::CBaseWidget* widget)
{
    return widget == nullptr || widget->HasFlags(ob::gui::kWidgetPendingRemoval);
}

ob::gui::CBaseWidget* FindSlot(const ob::gui::CBaseWidget& window, int index)
{
    const std::string name = "gift_widget_" + std::to_string(index);
    return FindChildWidget(window, name.c_str());
}

// A null widget is simply not found, because only non-null widgets are put into the maps. Callers
// can pass the result of a failed search straight in.
const CFundElement* Lookup(const std::unordered_map<const ob::gui::CBaseWidget*, const CFundElement*>& map,
                           const ob::gui::CBaseWidget* widget)
{
    const auto found = map.find(widget);
    return found != map.end() ? found->second : nullptr;
}

} // namespace

StandardEntityInfoWindow::StandardEntityInfoWindow(std::shared_ptr<CStandardEvent> event,
                                                   CStandardEventEntity& entity)
    : m_Event(std::move(event)), m_Entity(entity)
{
    // A layout missing from every template group leaves the window empty.
    LoadWindowTemplate(kLayout, kLayout);

    const StandardEntityData* data = m_Entity.GetData();
    if (data != nullptr)
    {
        SetPartText(*this, "title", data->m_Name);
        SetPartText(*this, "message", data->m_Description);
    }
    SetPartText(*this, "entity_req", m_Event->GetDescription().m_EntityRequirementTitle);

    // Null when the entity has no data for its level; the icon and reward then keep what the
    // template gives them, and FillSlots disables paying.
    m_Level = m_Entity.GetLevelData();
    if (m_Level != nullptr)
    {
        SetPartImage(*this, "icon", m_Level->m_Icon);
        SetPartText(*this, "value_reward", ToWStringInt(m_Level->m_Reward));
    }
    FitLabelBoxToText(*this, "subtitle");
    FillSlots();
    // Runs after the texts are set and the unused slots are marked, so that the layout works with
    // the final content. Show repeats it.
    LayOut(*this);

    CEventTutorial::Instance().RequestStep(*this, "stage_3b");

    if (IsDebugDisabled())
        if (ob::gui::CBaseWidget* cheat = FindChildWidget(*this, "destroy_cheat"))
        {
            // OnEvent does not ask about debug mode again, so with debugging off the button has to
            // be hidden and disabled here.
            cheat->SetFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);
            SetWidgetDisabled(cheat, true);
        }
}

StandardEntityInfoWindow::~StandardEntityInfoWindow() = default;

// Runs at construction and again after a failed payment, so the maps are cleared first. Their
// values point into the level's requirement lists and are not owned by the window.
void StandardEntityInfoWindow::FillSlots()
{
    m_Icons.clear();
    m_ArtefactButtons.clear();
    m_GotoButtons.clear();
    m_RequestButtons.clear();
    int index = 0;
    if (m_Level != nullptr)
    {
        // Resources come first and artefacts continue with the same index, so 2 resources and 1
        // artefact take slots 0, 1 and 2. A requirement the player holds none of counts as 0.
        for (const CGameResource& requirement : m_Level->m_ResourceRequirements)
        {
            const CGameResource* held =
                FindResourceByName(m_Event->GetResources(), requirement.GetName().c_str());
            FillSlot(index++, requirement, held != nullptr ? held->GetCount() : 0);
        }
        for (const CEventArtefact& requirement : m_Level->m_ArtefactRequirements.m_Artefacts)
        {
            const CEventArtefact* held = m_Event->GetOwnedArtefacts().Find(requirement.GetName());
            FillSlot(index++, requirement, held != nullptr ? held->GetCount() : 0);
        }
    }
    else
    {
        // A level its description does not list cannot be paid.
        SetWidgetDisabled(FindChildWidget(*this, "apply_button"), true);
    }
    // The index is now the first unused slot. After 3 requirements, slots 3 to kSlots - 1 are
    // removed.
    for (; index < kSlots; ++index)
        MarkWidgetRemoved(FindSlot(*this, index));
}

void StandardEntityInfoWindow::FillSlot(int index, const CFundElement& element, int32_t held)
{
    if (index >= kSlots)
        return;
    ob::gui::CBaseWidget* slot = FindSlot(*this, index);
    if (slot == nullptr)
        return;
    if (ob::gui::CBaseWidget* icon = FindChildWidget(*slot, "icon"))
        m_Icons[icon] = &element;
    SetPartText(*slot, "name", element.GetTitle());
    SetPartImage(*slot, "icon", element.GetImage());
    const int32_t needed = element.GetCount();
    ob::WString amount = ToWStringInt(held);
    amount += u"/";
    amount += ToWStringInt(needed);
    SetPartText(*slot, "amount", amount);
    if (element.GetKind() == kFundResource)
        MarkWidgetRemoved(FindChildWidget(*slot, "icon_back"));

    ob::gui::CBaseWidget* gotoButton = FindChildWidget(*slot, "goto_button");
    ob::gui::CBaseWidget* requestButton = FindChildWidget(*slot, "request_button");
    // Holding 2 of 5 shows "2/5", removes the check mark, disables paying for the whole window and
    // keeps the goto button. Holding 5 of 5 keeps the check mark and removes both buttons. One
    // short slot is enough to block paying, and nothing here enables the button again.
    if (held < needed)
    {
        MarkWidgetRemoved(FindChildWidget(*slot, "check"));
        SetWidgetDisabled(FindChildWidget(*this, "apply_button"), true);
        SetWidgetHidden(requestButton, true);
    }
    else
    {
        MarkWidgetRemoved(gotoButton);
        MarkWidgetRemoved(requestButton);
    }
    // A closed button leaves the tree at the next update; its address must not stand for a later one.
    if (!IsClosed(gotoButton))
        m_GotoButtons[gotoButton] = &element;
    if (!IsClosed(requestButton))
        m_RequestButtons[requestButton] = &element;
    if (ob::gui::CBaseWidget* artefactButton = FindChildWidget(*slot, "artefact_button"))
        m_ArtefactButtons[artefactButton] = &element;
}

void StandardEntityInfoWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view pressed = sender->GetName().View();
    if (pressed == "apply_button")
    {
        // A press that arrives after a successful payment must not charge the entity's level
        // twice.
        if (m_Applied)
            return;
        SetWidgetDisabled(sender, true);
        // Set before Apply, which puts it back to 0 if the payment is refused.
        SetResult(1);
        Apply();
        return;
    }
    if (pressed == "cancel_button")
    {
        // What was paid stays paid: the entity goes.
        SetResult(m_Applied ? 1 : 0);
        Close();
        return;
    }
    if (pressed == "destroy_cheat")
    {
        if (m_Applied)
            return;
        m_Event->DestroyEntityCheat(m_Entity);
        SetResult(0);
        Close();
        return;
    }
    // Slots share the same child names, so the button's address, not its name, tells which
    // requirement was pressed.
    if (const CFundElement* element = Lookup(m_GotoButtons, sender))
    {
        GoTo(*element);
        return;
    }
    if (Lookup(m_RequestButtons, sender) != nullptr)
        return;
    if (const CFundElement* element = Lookup(m_ArtefactButtons, sender))
        ShowInfoWindow(*this, element->GetTitle(), element->GetImage(), element->GetDescription());
}

void StandardEntityInfoWindow::Show()
{
    CWindow::Show();
    LayOut(*this);
}

void StandardEntityInfoWindow::Apply()
{
    // The payment is the real check; the button state only reflects what was held when the slots
    // were filled. A missing level is refused before the event is asked to pay.
    if (m_Level == nullptr || !m_Event->PayEntityLevel(*m_Level))
    {
        // The funds changed since the window opened: nothing is taken, the slots show what is held.
        SetResult(0);
        FillSlots();
        return;
    }
    m_Applied = true;

    CEventWindow* eventWindow = CEventWindow::Current();
    CDropManager* drops = eventWindow != nullptr ? &eventWindow->GetDropManager() : nullptr;
    if (drops != nullptr)
    {
        drops->m_BatchTags.push_back(reinterpret_cast<uintptr_t>(this));
        const ob::misc::FloatVector origin = GetAbsolutePosition(false);
        // The slots' order: resources fly in the order they are listed.
        for (int index = 0; index < kSlots; ++index)
        {
            ob::gui::CBaseWidget* slot = FindSlot(*this, index);
            ob::gui::CBaseWidget* icon = slot != nullptr ? FindChildWidget(*slot, "icon") : nullptr;
            const CFundElement* element = Lookup(m_Icons, icon);
            // Only resources fly. Slots without an icon or an entry in the map, and artefact
            // slots, are skipped.
            if (element == nullptr || element->GetKind() != kFundResource)
                continue;
            ob::misc::FloatVector from{0.0f, 0.0f};
            ob::misc::FloatVector size{0.0f, 0.0f};
            // An icon that is going away has no usable place, so its flight starts at the window's
            // own origin with zero size.
            if (!IsClosed(icon))
            {
                const ob::misc::FloatVector at = icon->GetAbsolutePosition(false);
                // Positions are made relative to the window: an icon at (340, 220) in a window at
                // (100, 50) starts from (240, 170).
                from = {at.x - origin.x, at.y - origin.y};
                size = icon->GetSize();
            }
            const CDropEntry entry(*element, drops);
            drops->FlyFromWindow(element->GetCount(), from, size, entry, *this);
        }
    }
    // Outside the drops block because the event window's figures must follow the payment whether
    // or not anything flew.
    if (eventWindow != nullptr)
        eventWindow->UpdateInfo();
}

void StandardEntityInfoWindow::GoTo(const CFundElement& element)
{
    Close();
    // The handler holds the event weakly: it does not prolong the event's life, and does nothing
    // if the event has ended by the time the window closes.
    const std::weak_ptr<CStandardEvent> event = m_Event;
    if (element.GetKind() != kFundResource)
    {
        const auto* held = dynamic_cast<const CEventArtefact*>(&element);
        // Copied by value because the handler runs once the window has closed and should not
        // depend on the level data the element points into. An element that is not a
        // CEventArtefact is turned into one from its name, image and count.
        const CEventArtefact artefact =
            held != nullptr ? *held
                            : CEventArtefact(element.GetName(), element.GetImage(), element.GetCount());
        closed.Connect(
            [event, artefact](int)
            {
                if (const std::shared_ptr<CStandardEvent> alive = event.lock())
                    alive->PointAtHogPlacesFor(artefact);
            });
        return;
    }
    // For a resource the element itself is not passed on: the event points at its places in
    // general, not at those for one artefact.
    closed.Connect(
        [event](int)
        {
            if (const std::shared_ptr<CStandardEvent> alive = event.lock())
                alive->PointAtHogPlaces();
        });
}

} // namespace game

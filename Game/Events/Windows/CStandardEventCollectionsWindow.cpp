/*
 * Builds and runs the event's collections window, one row per entity description, and the strip of
 * fund tiles. The window fills its scroll list on the first show; each row compares what the event
 * says is held with what the entity's level needs, and sets up its slots and buttons from that
 * once, in its constructor. Row buttons that act on the event connect a handler to the window's
 * closed signal and then close it, so the action runs when that signal fires. The remaining
 * buttons open message or information windows over the window and leave it open.
 */
#include "Game/Events/Windows/CStandardEventCollectionsWindow.h"

#include "Game/Events/Running/CStandardEvent.h"
#include "Game/Events/Running/CStandardEventEntity.h"
#include "Game/Events/StandardEventData.h"
#include "Game/Social/CAllianceScrollWidget.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "engine/diag/CLog.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CStringsFactory.h"

#include <string>
#include <string_view>

namespace game
{

namespace
{

// Id of the string used as the format when the green button is pressed for an entity that is not
// on the map; the entity's name fills its placeholder.
constexpr int32_t kNotOnMapText = 6117;

ob::gui::CBaseWidget* Part(const ob::gui::CBaseWidget& root, const std::string& name)
{
    return FindChildWidget(root, name.c_str());
}

// Slot parts are named by a prefix and a number from 1, so prefix "count_text_" with index 2 gives
// "count_text_2". The result is a temporary: callers may pass its c_str() into a call but must not
// keep it.
std::string Numbered(const char* prefix, int index)
{
    return prefix + std::to_string(index);
}

// Held is not capped at the need: 7 held of 5 reads "7/5".
ob::WString HeldOfNeeded(int32_t held, int32_t needed)
{
    return ToWStringInt(held) + u"/" + ToWStringInt(needed);
}

// A missing factory and a template that fails to apply are reported the same way, and construction
// goes on, so code after this call must cope with parts that are not found.
void ApplyWidgetTemplate(ob::gui::CBaseWidget& widget, const char* name)
{
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    if (factory == nullptr || !factory->ApplyTemplate(ob::ShortString(name), &widget))
        ob::diag::ShowMessage(1, "game", "Widget template '%s' is missing or does not read", name);
}

// Decides how a tile looks: everything but a resource counts as an artefact, and so does a
// resource whose name starts with "decor_".
bool IsArtefactStyle(const CFundElement& element)
{
    return element.GetKind() != kFundResource || element.GetName().View().starts_with("decor_");
}

} // namespace

// The scan copies character by character and stops looking for placeholders after the first hit.
// With the argument "Oak", "%d: %s, %s" becomes "%d: Oak, %s". The length limit applies to the
// finished text, so a long argument can be cut too.
ob::WString FormatWithText(const ob::WString& format, const ob::WString& argument, size_t maxLength)
{
    ob::WString out;
    bool replaced = false;
    for (size_t i = 0; i < format.size(); ++i)
    {
        if (!replaced && format[i] == u'%')
        {
            if (format.compare(i, 2, u"%s") == 0)
            {
                out += argument;
                replaced = true;
                // Skips the "s"; the loop's own increment then moves past the placeholder. The
                // three-character form below needs a step of two for the same reason.
                ++i;
                continue;
            }
            if (format.compare(i, 3, u"%ls") == 0)
            {
                out += argument;
                replaced = true;
                i += 2;
                continue;
            }
        }
        out.push_back(format[i]);
    }
    if (out.size() > maxLength)
        out.resize(maxLength);
    return out;
}

// ---- the window

CStandardEventCollectionsWindow::CStandardEventCollectionsWindow(std::shared_ptr<CStandardEvent> event)
    : m_Event(std::move(event))
{
    LoadWindowTemplate(kLayout, kLayout);
    // Stays null when the layout has no such widget or it is of another type; Show and
    // OnMouseWheel both check for that.
    m_Scroll = dynamic_cast<CAllianceScrollWidget*>(FindChildWidget(*this, "scroll_widget"));
    CenterMainContainer();
    for (const ob::gui::WidgetPtr& child : GetChildren())
        if (child != nullptr && child->GetName().View() == "main_container")
        {
            m_MainContainer = child.get();
            break;
        }
    LayOut(*this);
}

CStandardEventCollectionsWindow::~CStandardEventCollectionsWindow() = default;

// The base class shows the window on each call, while the rows are made once. They therefore keep
// the counts and presence found at the first show.
void CStandardEventCollectionsWindow::Show()
{
    CWindow::Show();
    if (m_RowsBuilt || m_Scroll == nullptr)
        return;
    // Without this flag a second show would append every row again.
    m_RowsBuilt = true;
    const std::vector<const StandardEntityData*> descriptions = m_Event->GetEntityDescriptions();
    // Walks the descriptions backwards, so the last one becomes the first row added. Entries are
    // dereferenced unchecked and must not be null; each row also keeps a pointer to its
    // description, which has to outlive it.
    for (auto it = descriptions.rbegin(); it != descriptions.rend(); ++it)
    {
        const auto row = ob::misc::MakeRef<CStandardEventArtefactWidget>(*this, m_Event, **it);
        row->UpdateTree();
        LayOut(*row);
        m_Scroll->AddChild(row);
    }
    m_Scroll->ArrangeItems(1);
}

void CStandardEventCollectionsWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    if (sender != nullptr && std::string_view(name) == "pressed" &&
        sender->GetName().View() == "close_button")
        Close();
}

// The base class gets the wheel first. Only a non-broadcast move that it leaves unhandled is
// passed on to the list.
bool CStandardEventCollectionsWindow::OnMouseWheel(const ob::misc::IntVector& point, int32_t notches,
                                                   uint32_t modifiers, bool broadcast)
{
    if (broadcast)
        return CWindow::OnMouseWheel(point, notches, modifiers, broadcast);
    if (CWindow::OnMouseWheel(point, notches, modifiers, broadcast))
        return true;
    return m_Scroll != nullptr && m_Scroll->OnMouseWheel(point, notches, modifiers, false);
}

// ---- a row

CStandardEventArtefactWidget::CStandardEventArtefactWidget(CStandardEventCollectionsWindow& window,
                                                           std::shared_ptr<CStandardEvent> event,
                                                           const StandardEntityData& description)
    : ob::gui::CWidget(ob::ShortString(), 0, 0), m_Window(&window), m_Event(std::move(event)),
      m_Description(&description)
{
    ApplyWidgetTemplate(*this, kTemplate);
    // An entity counts as present only if it says so and also has a place and data whose id
    // matches this description.
    for (const CStandardEventEntity* entity : m_Event->GetEntities())
        if (entity->IsPresent() && entity->GetPlace() != nullptr && entity->GetData() != nullptr &&
            entity->GetData()->m_Id.View() == description.m_Id.View())
            m_Present = true;
    // Without a level the row stops here: the template's texts stay as they are and both slot maps
    // stay empty.
    m_Level = m_Event->FindEntityLevel(description.m_Id.c_str());
    if (m_Level == nullptr)
        return;

    FitLabelBoxToText(*this, "subtitle");
    SetPartText(*this, "entity_name", description.m_Name);
    SetPartImage(*this, "entity_icon", m_Level->m_Icon);
    SetPartText(*this, "reward_score", ToWStringInt(m_Level->m_Reward));

    // Goes false on the first shortfall in either loop below and decides at the end whether the
    // green button is enabled.
    bool allHeld = true;
    int index = 1;
    // A satisfied slot swaps its magnifier button for the check mark.
    const auto markHeld = [this](int slot)
    {
        SetWidgetShownAndEnabled(Part(*this, Numbered("button_magnifer_", slot)), false);
        SetWidgetHidden(Part(*this, Numbered("check_image_", slot)), false);
    };
    // Both loops share index, so artefacts take the first slots and resources continue after them.
    // With 2 artefacts and 2 resources, the artefacts fill slots 1 and 2, the first resource takes
    // slot 3, and the second is only counted.
    for (const CEventArtefact& requirement : m_Level->m_ArtefactRequirements.m_Artefacts)
    {
        const CEventArtefact* owned = m_Event->GetOwnedArtefacts().Find(requirement.GetName());
        // Something the player does not own counts as 0 held.
        const int32_t held = owned != nullptr ? owned->GetCount() : 0;
        if (held < requirement.GetCount())
            allHeld = false;
        // Requirements past the last slot are not shown, but they still count.
        if (index > kSlots)
            continue;
        SetPartImage(*this, Numbered("artefact_icon_", index).c_str(), requirement.GetImage());
        SetPartText(*this, Numbered("artefact_name_", index).c_str(), requirement.GetTitle());
        SetPartText(*this, Numbered("count_text_", index).c_str(),
                    HeldOfNeeded(held, requirement.GetCount()));
        if (!m_Present)
            SetWidgetDisabled(Part(*this, Numbered("button_magnifer_", index)), true);
        if (held >= requirement.GetCount())
            markHeld(index);
        // Keyed by slot number, which is also the digit that ends the slot's button names; OnEvent
        // looks the requirement up by it.
        m_Artefacts.emplace(index, requirement);
        ++index;
    }
    for (const CGameResource& requirement : m_Level->m_ResourceRequirements)
    {
        const CGameResource* owned =
            FindResourceByName(m_Event->GetResources(), requirement.GetName().c_str());
        const int32_t held = owned != nullptr ? owned->GetCount() : 0;
        if (held < requirement.GetCount())
            allHeld = false;
        if (index > kSlots)
            continue;
        SetPartImage(*this, Numbered("artefact_icon_", index).c_str(), requirement.GetImage());
        SetPartText(*this, Numbered("artefact_name_", index).c_str(), requirement.GetTitle());
        // A resource slot has no artefact backing and no button for an information window.
        SetWidgetHidden(Part(*this, Numbered("artefact_back_", index)), true);
        SetWidgetShownAndEnabled(Part(*this, Numbered("artefact_button_", index)), false);
        SetPartText(*this, Numbered("count_text_", index).c_str(),
                    HeldOfNeeded(held, requirement.GetCount()));
        if (held >= requirement.GetCount())
            markHeld(index);
        m_Resources.emplace(index, requirement);
        ++index;
    }
    // Drops the slots left over: with a single requirement index is 2 here, so slots 2 and 3 go.
    for (; index <= kSlots; ++index)
        MarkWidgetRemoved(Part(*this, Numbered("artefact_widget_", index)));
    // Absence from the map does not disable the button; OnEvent answers that case with a message.
    if (!allHeld)
        SetWidgetDisabled(Part(*this, "button_green"), true);
}

void CStandardEventArtefactWidget::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view pressed = sender->GetName().View();
    if (pressed == "button_green")
    {
        if (!m_Present)
        {
            ob::WString format;
            if (ob::res::CStringsFactory* strings = ob::res::CStringsFactory::Instance())
                if (const ob::WChar* text = strings->GetString(kNotOnMapText))
                    format = text;
            ShowMessageBox(*m_Window, ob::WString(), FormatWithText(format, m_Description->m_Name), 0, true);
            return;
        }
        // The handler captures values instead of this, because the row belongs to the window's
        // tree and may be gone when the signal fires. The weak pointer turns the action into
        // nothing if the event has ended by then. Connecting must come before Close, or the
        // handler could miss the signal.
        const std::weak_ptr<CStandardEvent> event = m_Event;
        const std::string id = m_Description->m_Id.c_str();
        const StandardEntityLevelData* level = m_Level;
        m_Window->closed.Connect(
            [event, id, level](int)
            {
                if (const std::shared_ptr<CStandardEvent> alive = event.lock())
                    alive->DestroyEntityByLevel(id, level);
            });
        m_Window->Close();
        return;
    }
    if (pressed == "entity_button")
    {
        ShowInfoWindow(*m_Window, m_Description->m_Name,
                       m_Level != nullptr ? m_Level->m_Icon : ob::ShortString(),
                       m_Description->m_Description);
        return;
    }
    // The names handled from here end in an underscore and a slot digit, and the check keeps the
    // two-character cut below in range. "button_magnifer_2" gives index 2 and prefix
    // "button_magnifer".
    if (pressed.size() < 2)
        return;
    const char last = pressed.back();
    // Accepts '1' to '3' with three slots. Only one digit is read, so kSlots cannot exceed 9 with
    // this scheme.
    if (last < '1' || last > '0' + kSlots)
        return;
    const int index = last - '0';
    const std::string_view prefix = pressed.substr(0, pressed.size() - 2);
    const auto artefact = m_Artefacts.find(index);
    if (prefix == "artefact_button")
    {
        if (artefact != m_Artefacts.end())
            ShowInfoWindow(*m_Window, artefact->second.GetTitle(), artefact->second.GetImage(),
                           artefact->second.GetDescription());
        return;
    }
    if (prefix == "button_magnifer")
    {
        const std::weak_ptr<CStandardEvent> event = m_Event;
        // A slot found in the artefact map points at the places for that artefact; a slot missing
        // from it, such as one showing a resource, uses the general call.
        if (artefact != m_Artefacts.end())
        {
            // Copied because the map entry dies with the row.
            const CEventArtefact wanted = artefact->second;
            m_Window->closed.Connect(
                [event, wanted](int)
                {
                    if (const std::shared_ptr<CStandardEvent> alive = event.lock())
                        alive->PointAtHogPlacesFor(wanted);
                });
        }
        else
            m_Window->closed.Connect(
                [event](int)
                {
                    if (const std::shared_ptr<CStandardEvent> alive = event.lock())
                        alive->PointAtHogPlaces();
                });
        m_Window->Close();
    }
}

// ---- the gift strip

CEventArtefactsWidget::CEventArtefactsWidget(CWindow& window, const CFund& fund)
    : ob::gui::CWidget(ob::ShortString(), 0, 0), m_Resources(fund.m_Resources), m_Artefacts(fund.m_Artefacts),
      m_Collections(fund.m_Collections), m_Window(&window)
{
    ApplyWidgetTemplate(*this, kTemplate);
    m_List = dynamic_cast<CScrolledList*>(FindChildWidget(*this, "scroll_list"));
    // Iterates the strip's own copies of the lists, since the tiles keep pointers to these
    // elements. The lists must not change once tiles exist.
    for (const CGameArtefact& artefact : m_Artefacts)
        BuildScrollItem(artefact);
    // Artefacts keep their order but resources are added in reverse: A1, A2 with R1, R2 gives
    // tiles A1, A2, R2, R1.
    for (auto it = m_Resources.rbegin(); it != m_Resources.rend(); ++it)
        BuildScrollItem(*it);
    if (m_List != nullptr)
        m_List->Arrange();
    LayOut(*this);
}

CEventArtefactsWidget::~CEventArtefactsWidget() = default;

// Fills a tile in one of two styles, then records its element both by button, for OnEvent, and by
// build order.
void CEventArtefactsWidget::BuildScrollItem(const CFundElement& element)
{
    const auto tile = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString(), 0, 0);
    tile->LoadTemplate(ob::ShortString(kItemTemplate));
    ob::gui::CBaseWidget* button = FindChildWidget(*tile, "button");
    if (IsArtefactStyle(element))
    {
        // A single item shows no counter; the badge appears from 2 upwards.
        if (element.GetCount() > 1)
        {
            SetWidgetHidden(FindChildWidget(*tile, "count_circle"), false);
            SetPartText(*tile, "art_counter", ToWStringInt(element.GetCount()));
        }
        SetPartText(*tile, "label", element.GetTitle());
    }
    else
    {
        // A plain resource shows just its icon and count, and hiding the button leaves it nothing
        // to press.
        SetWidgetHidden(FindChildWidget(*tile, "frame"), true);
        SetWidgetHidden(button, true);
        SetWidgetHidden(FindChildWidget(*tile, "label"), true);
        SetPartText(*tile, "res_counter", ToWStringInt(element.GetCount()));
        SetWidgetHidden(FindChildWidget(*tile, "res_counter"), false);
    }
    SetPartImage(*tile, "icon", element.GetImage());
    LayOut(*tile);
    // Without a list in the template the tile hangs directly on the strip.
    if (m_List != nullptr)
        m_List->AddChild(tile);
    else
        AddChild(tile);
    if (button != nullptr)
        m_Buttons[button] = &element;
    m_Order.push_back(&element);
}

// Finds the element by the address of the pressed button; presses from other widgets are ignored.
void CEventArtefactsWidget::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const auto found = m_Buttons.find(sender);
    if (found == m_Buttons.end())
        return;
    const CFundElement& element = *found->second;
    // Buttons are recorded for plain resources as well, so the kind is tested again before an
    // information window opens.
    if (element.GetKind() == kFundArtefact || element.GetName().View().starts_with("decor_"))
        ShowInfoWindow(*m_Window, element.GetTitle(), element.GetImage(), element.GetDescription());
}

} // namespace game

/*
 * Shows the outcome of a finished event and turns a fund of rewards into tiles in a paged list.
 * The constructor loads the layout, looks up the list and its two buttons, then builds the tiles,
 * resources before artefacts. A tile with an info button carries its reward's id as label text,
 * and OnEvent reads that id back when the button is pressed, so no table of tiles is kept. Update
 * compares the paging buttons with the list each frame, while the paging itself happens in
 * OnEvent.
 */
#include "Game/Events/Windows/CEventCompleteWindow.h"

#include "Game/Decor/CDecorStore.h"
#include "Game/Decor/DecorMapDecorations.h"
#include "Game/Map/Building.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Collections/CArtefactInfoWindow.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "os/text.h"

#include <string_view>

namespace game
{

namespace
{

// A resource counts too when its name starts with the decor prefix, so a decoration from the
// fund's resource list gets the same tile as an artefact.
bool IsArtefactStyle(const CFundElement& element)
{
    return element.GetKind() == kFundArtefact || element.GetName().View().starts_with(kDecorPrefix);
}

// Only a change reaches the button, so its state images are not reset every frame.
void SyncDisabled(ob::gui::CBaseWidget* widget, bool disabled)
{
    if (widget == nullptr)
        return;
    const auto* button = dynamic_cast<const ob::gui::CButtonWidget*>(widget);
    // A button tells through its state whether it is disabled, any other widget through its flag.
    const bool now = button != nullptr ? button->GetState() == ob::gui::kButtonDisabled
                                       : widget->HasFlags(ob::gui::kWidgetDisabled);
    if (now != disabled)
        SetWidgetDisabled(widget, disabled);
}

ob::WString LabelText(const ob::gui::CBaseWidget& root, const char* name)
{
    // A missing child and a child that is not a label both give an empty text.
    const auto* label = dynamic_cast<const ob::gui::CLabelWidget*>(FindChildWidget(root, name));
    return label != nullptr ? label->GetText() : ob::WString();
}

} // namespace

CEventCompleteWindow::CEventCompleteWindow(const std::string& eventId, const ob::WString& eventName,
                                           const CFund& rewards, int place)
    : m_EventId(eventId.c_str()), m_EventName(eventName), m_Place(place)
{
    LoadWindowTemplate(kLayout, kLayout);
    CenterMainContainer();
    SetPartText(*this, "level_label", ToWStringInt(place));
    m_Left = FindChildWidget(*this, "list_button_left");
    m_Right = FindChildWidget(*this, "list_button_right");
    m_List = FindWindowPart<CScrolledList>(*this, "rewards_list");
    if (m_List)
    {
        for (const CGameResource& resource : rewards.m_Resources)
            BuildTile(resource);
        for (const CGameArtefact& artefact : rewards.m_Artefacts)
            BuildTile(artefact);
        // Arranged once, after the last tile is in.
        m_List->Arrange();
    }
    LayOut(*this);
}

CEventCompleteWindow::~CEventCompleteWindow() = default;

// Adds to m_List without a check, so it may be called only once the list has been found.
void CEventCompleteWindow::BuildTile(const CFundElement& element)
{
    const auto tile = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString(), 0, 0);
    tile->LoadTemplate(ob::ShortString(kTileTemplate));
    SetPartImage(*tile, "icon", element.GetImage());
    const bool artefactStyle = IsArtefactStyle(element);
    if (!artefactStyle)
        SetWidgetHidden(FindChildWidget(*tile, "back"), true);
    // A count of 1 leaves the circle and its text as the template has them; a count of 5 reveals
    // the circle and writes "5".
    if (element.GetCount() > 1)
    {
        SetWidgetHidden(FindChildWidget(*tile, "count_circle"), false);
        SetPartText(*tile, "count", ToWStringInt(element.GetCount()));
    }
    if (artefactStyle)
    {
        // OnEvent looks for this label inside the pressed button and converts the text back to
        // UTF-8, so the name must go in unchanged.
        SetPartText(*tile, "artefact_id", os::Utf8ToUtf16(element.GetName().c_str()));
        if (ob::gui::CBaseWidget* button = FindChildWidget(*tile, "artefact_button"))
        {
            SetWidgetDisabled(button, false);
            button->ClearFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);
        }
    }
    LayOut(*tile);
    m_List->AddChild(tile);
}

// Over this window, not the map's: the map's info window would take this window's place as the map's
// modal child.
void CEventCompleteWindow::ShowDecorationInfo(const std::string& id)
{
    // Without a store, or for an id the store does not know, no window opens.
    const CDecorStore* store = CurrentDecorStore();
    const CDecorItem* decor = store != nullptr ? store->FindDecor(id) : nullptr;
    if (decor == nullptr)
        return;
    ShowInfoWindow(*this, decor->GetTitle(), decor->GetImage(),
                   decor->GetDescription() != 0 ? MapString(decor->GetDescription()) : ob::WString());
}

void CEventCompleteWindow::Update()
{
    CWindow::Update();
    if (!m_List)
        return;
    // The left button pages towards the later tiles.
    SyncDisabled(m_Left.get(), !m_List->HasNextPage());
    SyncDisabled(m_Right.get(), !m_List->HasPreviousPage());
}

void CEventCompleteWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view pressed = sender->GetName().View();
    if (pressed == "artefact_button")
    {
        const std::string id = os::Utf16ToUtf8(LabelText(*sender, "artefact_id"));
        if (std::string_view(id).starts_with(kDecorPrefix))
        {
            ShowDecorationInfo(id);
            return;
        }
        // Opened centred on this window, then centred again on the owner when there is one.
        CArtefactInfoWindow* info = OpenCenteredWindow<CArtefactInfoWindow>(*this, id, true);
        if (const ob::gui::CBaseWidget* owner = GetOwner())
            CenterInParent(*info, *owner);
        return;
    }
    if (pressed == "list_button_left")
    {
        // A press during the scroll animation is dropped, but the branch still returns, so it does
        // not fall through to Close.
        if (m_List && m_List->HasNextPage() && m_List->GetState() != CScrolledList::kAnimating)
            m_List->ScrollToNextPage();
        return;
    }
    if (pressed == "list_button_right")
    {
        if (m_List && m_List->HasPreviousPage() && m_List->GetState() != CScrolledList::kAnimating)
            m_List->ScrollToPreviousPage();
        return;
    }
    Close();
}

} // namespace game

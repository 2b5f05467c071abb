/*
 * Builds the message, dialog and info windows, turns button presses into results and closing, and
 * places windows over a parent before opening or queueing them. The constructors load their
 * template first, since the parts they fill come from it. A press arrives in OnEvent, or for the
 * info window through its event signal. Where a window is laid out, that comes before centring,
 * which needs the final size, and opening or queueing comes last.
 */
#include "Game/Windows/Base/MessageBoxes.h"

#include "Game/Services/IGameSession.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "engine/TextConv.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CToolTipHelperWidget.h"

#include <string>

namespace game
{

namespace
{

// The order is the meaning of templateIndex, and the bound of 3 in CheckedTemplateIndex is the
// length of this array.
constexpr const char* kMessageBoxTemplates[] = {"message_box_ok", "message_box_ok_cancel",
                                                "message_box_yes_no"};

// Keeps the array lookup inside its entries: 2 passes unchanged, while -1 and 3 are both logged
// and become 0.
int CheckedTemplateIndex(int index)
{
    if (index >= 0 && index < 3)
        return index;
    ob::diag::ShowMessage(1, "game", "Message box template index %d is not 0, 1 or 2; 0 is used", index);
    return 0;
}

// Compares the text, not the pointers. Null is tested first because a string_view must not be
// built from it.
bool IsPressed(const char* name)
{
    return name != nullptr && std::string_view(name) == "pressed";
}

// Laid out, centred over the parent and queued there, as a window or as a notice; an engine window
// has no queue and opens it at once.
void QueueCentered(ob::gui::CWindow& parent, const ob::gui::WindowPtr& window, bool notice)
{
    if (!window)
        return;
    LayOut(*window);
    CenterOver(*window, parent);
    // Inside this namespace CWindow is game::CWindow, which has the queues; the cast gives null
    // for a plain engine window.
    auto* game = dynamic_cast<CWindow*>(&parent);
    if (game == nullptr)
        parent.ShowModal(window);
    else if (notice)
        game->QueueNotice(window);
    else
        game->QueueWindow(window);
}

} // namespace

// ---- Message box ----

CMessageBox::CMessageBox(const ob::WString& title, const ob::WString& message, int templateIndex, bool green)
{
    LoadWindowTemplate("message_box_window", kMessageBoxTemplates[CheckedTemplateIndex(templateIndex)]);
    SetPartText(*this, "title", title);
    SetPartText(*this, "message", message);
    // A template without a "green" widget is accepted, hence the test on the pointer.
    if (!green)
        if (ob::gui::CBaseWidget* widget = FindWindowPart<ob::gui::CBaseWidget>(*this, "green"))
            widget->SetFlags(ob::gui::kWidgetHidden);
}

int CMessageBox::ResultOfButton(std::string_view buttonName)
{
    if (buttonName == "yes_button")
        return kMessageBoxYes;
    if (buttonName == "no_button")
        return kMessageBoxNo;
    if (buttonName == "cancel_button")
        return kMessageBoxCancel;
    // An unknown name gives 0, the same value as the ok button, so a listener cannot tell the two
    // apart.
    return kMessageBoxOk;
}

void CMessageBox::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    // The base goes first, so listeners of the event signal hear the press while GetResult still
    // gives the old value.
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || !IsPressed(name))
        return;
    // Set before either way of closing, because the closed signal carries this value.
    SetResult(ResultOfButton(sender->GetName().View()));
    // Before the game data are loaded there is no frame budget for effects: closed at once.
    if (Service<IGameSession>()->HasGameStarted())
        PlayCloseEffect();
    else
        SetFlags(ob::gui::kWidgetPendingRemoval);
}

// ---- Dialog box ----

void CDialogBox::LoadTemplate()
{
    LoadWindowTemplate("dialog_box", "dialog_box");
}

void CDialogBox::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || !IsPressed(name))
        return;
    // Not Close: a tutorial step does not hold a dialog open.
    PlayCloseEffect();
    // Whichever button was pressed, the ok button is enabled again; a dialog without one skips
    // this.
    if (auto* ok = dynamic_cast<ob::gui::CButtonWidget*>(FindChildWidget(*this, "ok_button")))
        ok->SetDisabled(false);
    // A third button has closed the dialog as well by now, but the result keeps its earlier value,
    // 0 unless something set it.
    const std::string_view sent = sender->GetName().View();
    if (sent == "ok_button")
        SetResult(1);
    else if (sent == "cancel_button")
        SetResult(0);
}

// Uses the window's size as it stands and does not lay it out, so the window must already have its
// final size.
void CDialogBox::ShowOver(const ob::gui::WindowPtr& window, ob::gui::CWindow& parent)
{
    if (!window)
        return;
    const ob::misc::FloatVector at = parent.GetPosition();
    const ob::misc::FloatVector parentSize = parent.GetSize();
    const ob::misc::FloatVector size = window->GetSize();
    // With a parent at x 100 and 800 wide and a window 300 wide, x becomes 100 + (800 - 300) / 2 =
    // 350. A window wider than the parent starts to the left of it.
    window->SetPosition(at.x + (parentSize.x - size.x) / 2.0f, at.y + (parentSize.y - size.y) / 2.0f);
    parent.ShowModal(window);
}

// ---- Info window ----

CInfoWindow::CInfoWindow(const ob::WString& title, const ob::ShortString& icon,
                         const ob::WString& description)
{
    LoadWindowTemplate("info_window", "info_window");
    TileImageToBox(*this, "title_image"); // logs a missing widget itself
    SetPartText(*this, "title_label", title);
    SetPartImage(*this, "icon", icon);
    SetPartText(*this, "desc", description);
    // The signal is a member of this window, so the captured pointer is not kept beyond the
    // window's life. No result is set here, so a press leaves it at 0 by default.
    event.Connect(
        [this](CWindow*, const char* name, ob::gui::CBaseWidget*)
        {
            if (IsPressed(name))
                PlayCloseEffect();
        });
    // Comes after the texts and the icon are in place. ShowInfoWindow relies on it, as it only
    // centres and opens.
    LayOut(*this);
}

// ---- Opening ----

MessageBoxPtr CreateMessageBox(const ob::WString& title, const ob::WString& message)
{
    MessageBoxPtr box = ob::misc::MakeRef<CMessageBox>(title, message, 0, true);
    LayOut(*box);
    const ob::misc::IntVector screen = GetScreenSize();
    CenterOnScreen(*box, screen.x, screen.y);
    return box;
}

MessageBoxPtr CreateMessageBox(const ob::WString& message)
{
    return CreateMessageBox(ob::WString(), message);
}

CMessageBox* ShowMessageBox(ob::gui::CWindow& parent, const ob::WString& title, const ob::WString& message,
                            int templateIndex, bool green)
{
    return OpenCenteredWindow<CMessageBox>(parent, title, message, templateIndex, green);
}

CMessageBox* ShowMessageBox(ob::gui::CWindow& parent, const ob::WString& message, int templateIndex,
                            bool green)
{
    return ShowMessageBox(parent, ob::WString(), message, templateIndex, green);
}

void QueueCenteredWindow(ob::gui::CWindow& parent, const ob::gui::WindowPtr& window)
{
    QueueCentered(parent, window, false);
}

void QueueCenteredNotice(ob::gui::CWindow& parent, const ob::gui::WindowPtr& window)
{
    QueueCentered(parent, window, true);
}

void ShowOnTopWindow(const ob::gui::WindowPtr& window)
{
    if (!window)
        return;
    ob::gui::CWindow* top = ob::core::GetTopWindow();
    if (top == nullptr)
    {
        // There is nothing to centre over, so the window becomes the root at the position it came
        // with.
        SetApplicationRootWindow(window);
        return;
    }
    // No layout happens here, so centring works with the size the window arrives with.
    CenterOver(*window, *top);
    top->ShowModal(window);
}

CInfoWindow* ShowInfoWindow(ob::gui::CWindow& parent, const ob::WString& title, const ob::ShortString& icon,
                            const ob::WString& description)
{
    // This local reference keeps the window alive until the parent has taken its own.
    const ob::misc::CRefPtr<CInfoWindow> window = ob::misc::MakeRef<CInfoWindow>(title, icon, description);
    CenterOver(*window, parent);
    parent.ShowModal(window);
    return window.get();
}

CInfoWindow* ShowInfoWindow(ob::gui::CWindow& parent, int titleStringId, const ob::ShortString& icon,
                            const ob::WString& description)
{
    // The id travels as ordinary title text: 42 becomes "$42" and goes through the same
    // constructor as a literal title.
    return ShowInfoWindow(parent, ob::Utf8ToWide("$" + std::to_string(titleStringId)), icon, description);
}

} // namespace game

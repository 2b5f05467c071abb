#pragma once
// The game's general dialogs on the window base: the message box (title, message, one of three
// button sets; the pressed button is the result), the ok/cancel dialog base, the info window, and
// the functions that build one and open it over another window.
//
// "Centred over the parent" is in the parent's coordinates (a modal child is placed relative to its
// owner); "opened" hands the parent a counted reference (ShowModal), and the plain pointers these
// functions answer stay valid while the parent holds the window.

#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Base/WindowParts.h"
#include "engine/WChar.h"

#include <utility>

namespace game
{

// Result codes of a message box.
enum MessageBoxResult : int
{
    kMessageBoxOk = 0, // "ok_button" and any other button
    kMessageBoxCancel = 1,
    kMessageBoxYes = 2,
    kMessageBoxNo = 3,
};

// Template indexes: 0 "message_box_ok", 1 "message_box_ok_cancel", 2 "message_box_yes_no".
class CMessageBox : public CWindow
{
public:
    // An index outside 0 to 2 is logged and uses 0. With green false the "green" widget is hidden.
    CMessageBox(const ob::WString& title, const ob::WString& message, int templateIndex, bool green);

    // "pressed": the sender's result, then closed: with the effect once the game has started,
    // before that at once.
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

    static int ResultOfButton(std::string_view buttonName);
};

// The ok/cancel dialog base: "ok_button" gives 1, "cancel_button" 0, other buttons keep the result.
class CDialogBox : public CWindow
{
public:
    CDialogBox() = default;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    // Reads the template "dialog_box" of the asset "dialog_box"; derived dialogs with their own
    // template do not call it.
    using CWindow::LoadTemplate;
    virtual void LoadTemplate();

    // Places the window in the middle of the parent, the parent's position included, and opens it.
    static void ShowOver(const ob::gui::WindowPtr& window, ob::gui::CWindow& parent);
};

// Title, icon and description; any pressed button closes it.
class CInfoWindow : public CWindow
{
public:
    CInfoWindow(const ob::WString& title, const ob::ShortString& icon, const ob::WString& description);
};

using MessageBoxPtr = ob::misc::CRefPtr<CMessageBox>;

// Index 0, green, laid out and centred on the screen; not opened.
MessageBoxPtr CreateMessageBox(const ob::WString& title, const ob::WString& message);
MessageBoxPtr CreateMessageBox(const ob::WString& message);
// Laid out, centred over the parent and opened as its modal child.
CMessageBox* ShowMessageBox(ob::gui::CWindow& parent, const ob::WString& title, const ob::WString& message,
                            int templateIndex, bool green);
CMessageBox* ShowMessageBox(ob::gui::CWindow& parent, const ob::WString& message, int templateIndex,
                            bool green);
// Over everything: the root window when there is none, else the modal child of the top-most window.
void ShowOnTopWindow(const ob::gui::WindowPtr& window);
CInfoWindow* ShowInfoWindow(ob::gui::CWindow& parent, const ob::WString& title, const ob::ShortString& icon,
                            const ob::WString& description);
// The title is the text of the string id ("$" and the id).
CInfoWindow* ShowInfoWindow(ob::gui::CWindow& parent, int titleStringId, const ob::ShortString& icon,
                            const ob::WString& description);

// Builds a T from the arguments, lays it out, centres it over the parent (a closed window or parent
// counting as size 0, so a window larger than its parent gets a negative offset) and opens it there as
// the parent's modal child, replacing one the parent had. `ShowChildWindow` is the same opener.
template <typename T, typename... Args> T* OpenCenteredWindow(ob::gui::CWindow& parent, Args&&... args)
{
    const ob::misc::CRefPtr<T> window = ob::misc::MakeRef<T>(std::forward<Args>(args)...);
    LayOut(*window);
    CenterOver(*window, parent);
    parent.ShowModal(window);
    return window.get();
}

template <typename T, typename... Args> T* ShowChildWindow(ob::gui::CWindow& parent, Args&&... args)
{
    return OpenCenteredWindow<T>(parent, std::forward<Args>(args)...);
}

// Lays the window out, centres it over the parent and queues it there: a game window opens its queued
// windows one at a time as modal children; any other window opens it at once.
void QueueCenteredWindow(ob::gui::CWindow& parent, const ob::gui::WindowPtr& window);

template <typename T, typename... Args> T* QueueCenteredWindow(ob::gui::CWindow& parent, Args&&... args)
{
    const ob::misc::CRefPtr<T> window = ob::misc::MakeRef<T>(std::forward<Args>(args)...);
    QueueCenteredWindow(parent, window);
    return window.get();
}

// The same for a notice (CWindow::QueueNotice): it waits behind the parent's queued windows.
void QueueCenteredNotice(ob::gui::CWindow& parent, const ob::gui::WindowPtr& window);

template <typename T, typename... Args> T* QueueCenteredNotice(ob::gui::CWindow& parent, Args&&... args)
{
    const ob::misc::CRefPtr<T> window = ob::misc::MakeRef<T>(std::forward<Args>(args)...);
    QueueCenteredNotice(parent, window);
    return window.get();
}

} // namespace game

/*
 * Shows one window template in two modes and implements the IDownloadingWindows that opens it. The
 * constructors remove the widgets their mode does not need, and only ShowProgress sets
 * m_ProgressBar, so a null pointer marks the offer mode and turns off the work in Update. Button
 * presses arrive in OnEvent, which sets the result before CloseWindow; in progress mode Update
 * also closes the window when the content is ready. The class at the end chooses the parent of
 * each window and connects the caller's callback.
 */
#include "Game/Dlc/CDownloadingWindow.h"

#include "Game/Dlc/CDownloadingItem.h"
#include "Game/Dlc/CDownloadingProfile.h"
#include "Game/Online/CStatistics.h"
#include "Game/Services/DownloadingHost.h"
#include "Game/Services/HogMapWindow.h"
#include "Game/Services/IGameSession.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Session/CInternetMonitor.h"

#include "engine/TextConv.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CProgressBarWidget.h"
#include "engine/gui/CToolTipHelperWidget.h"

#include <algorithm>

namespace game
{

namespace
{
constexpr const char* kTemplate = "window_download_content";
} // namespace

// A profile with all items enabled was accepted already, so it gets the progress mode. Otherwise
// the progress bar and the OK button go, and the download and cancel buttons stay for the offer.
CDownloadingWindow::CDownloadingWindow(std::shared_ptr<CDownloadingProfile> profile)
    : m_Profile(std::move(profile))
{
    Build();
    if (m_Profile != nullptr && m_Profile->AreAllItemsEnabled())
    {
        ShowProgress();
        return;
    }
    RemoveChildWidget(*this, "progress");
    RemoveChildWidget(*this, "ok_button_frame");
    if (m_Profile != nullptr)
    {
        SetDescription(m_Profile->GetOfferText());
        SetPartText(*this, "title", m_Profile->GetHeaderText());
    }
}

// A mandatory item gets its own title and OK label and loses the close button; any other item
// keeps the template's. The casts allow for a template without that button or label.
CDownloadingWindow::CDownloadingWindow(std::shared_ptr<CDownloadingItem> item, const ob::WString&)
    : m_Item(std::move(item))
{
    Build();
    ShowProgress();
    if (m_Item != nullptr && m_Item->IsMandatory())
    {
        SetPartText(*this, "title", u"$796");
        if (auto* ok = dynamic_cast<ob::gui::CButtonWidget*>(FindChildWidget(*this, "ok_button")))
            if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(ok->GetLabel().get()))
                label->SetText(u"$1076");
        RemoveChildWidget(*this, "close_button");
    }
}

// Runs after m_Profile or m_Item is set, because the monitor comes from their context, and before
// any widget is looked up, because the template creates the children.
void CDownloadingWindow::Build()
{
    // The profile's monitor: the one its items follow.
    const std::shared_ptr<CDownloadingProfile> owner = m_Profile != nullptr ? m_Profile
                                                       : m_Item != nullptr  ? m_Item->GetProfile()
                                                                            : nullptr;
    m_Monitor = owner != nullptr && owner->GetContext().monitor != nullptr ? owner->GetContext().monitor
                                                                           : &CInternetMonitor::Instance();
    LoadWindowTemplate(kTemplate, kTemplate);
    FitLabelBoxToText(*this, "title_image");
}

void CDownloadingWindow::ShowProgress()
{
    // Stays null if the template has no such bar; Update then returns early and does not close the
    // window by itself.
    m_ProgressBar = dynamic_cast<ob::gui::CProgressBarWidget*>(FindChildWidget(*this, "progress"));
    RemoveChildWidget(*this, "download_button_frame");
    RemoveChildWidget(*this, "cancel_button_frame");
    if (m_Item != nullptr)
        SetDescription(m_Item->IsMandatory() ? ob::WString(u"$107") : m_Item->GetProgressText());
    else if (m_Profile != nullptr)
    {
        SetDescription(m_Profile->GetProgressText());
        SetPartText(*this, "title", m_Profile->GetHeaderText());
    }
}

void CDownloadingWindow::SetDescription(const ob::WString& text)
{
    SetPartText(*this, "desc", text);
}

bool CDownloadingWindow::IsNetworkAvailable() const
{
    return m_Monitor->IsAvailable();
}

float CDownloadingWindow::ClampProgress(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// Listeners of `closed` receive the result, so callers set it before this.
void CDownloadingWindow::CloseWindow()
{
    // The close effect needs the game's frames, which run once the game data are loaded.
    if (Service<IGameSession>()->HasGameStarted())
        PlayCloseEffect();
    else
        SetFlags(ob::gui::kWidgetPendingRemoval);
}

// Only presses count. A press from any sender other than the two named buttons, or from none,
// closes the window with the result unchanged.
void CDownloadingWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    // The null test must come first, since a string_view cannot be built from a null pointer.
    if (name == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view pressed = sender != nullptr ? sender->GetName().View() : std::string_view();
    if (pressed == "download_button")
    {
        if (!IsNetworkAvailable())
        {
            // Returns without closing or setting a result, so the player can press the button
            // again once the network is back.
            ShowMessageBox(*this, u"$2342", 0, false);
            return;
        }
        SetResult(1);
        if (m_Profile != nullptr)
        {
            // The items are enabled before the save, so the acceptance is part of the stored
            // state.
            m_Profile->EnableAllItems();
            Service<IDownloadingHost>()->SaveLocalState();
            // The kind of connection is not told apart here.
            CStatistics::SendDownloadingResource("wifi");
            CStatistics::SendDownloadingStart();
        }
    }
    else if (pressed == "ok_button")
        SetResult(1);
    CloseWindow();
}

// The two kinds end at different points: an item window waits until the item is installed, a
// profile window only until all items are downloaded.
void CDownloadingWindow::Update()
{
    CWindow::Update();
    if (m_ProgressBar == nullptr)
        return;
    bool done = false;
    if (m_Item != nullptr)
    {
        // The reading is clamped first: 1.2 shows as 1.0 and -0.1 as 0.0.
        m_ProgressBar->SetProgress(ClampProgress(m_Item->GetProgress()));
        m_ProgressBar->UpdateBar();
        done = m_Item->IsInstalled();
    }
    else if (m_Profile != nullptr)
    {
        m_ProgressBar->SetProgress(ClampProgress(m_Profile->GetProgress()));
        done = m_Profile->AreAllItemsDownloaded();
    }
    if (done)
    {
        // Cleared before closing, so later updates, such as those during the close effect, return
        // early and CloseWindow is not called from here again.
        m_ProgressBar = nullptr;
        CloseWindow();
    }
}

// The check applies to the progress mode only; an offer stays open without a network and tests it
// when the download button is pressed.
void CDownloadingWindow::CreateTutorialWidget()
{
    CWindow::CreateTutorialWidget();
    if (IsNetworkAvailable() || m_ProgressBar == nullptr)
        return;
    if (CMessageBox* box = ShowMessageBox(*this, u"$2741", 0, false))
    {
        // The callback holds a counted reference, so this window still exists when the message box
        // closes, even if it was removed in the meantime.
        const ob::misc::CRefPtr<CWindow> self(this);
        box->closed.Connect(
            [self](int)
            {
                if (auto* window = dynamic_cast<CDownloadingWindow*>(self.get()))
                    window->CloseWindow();
            });
    }
}

namespace
{

// An empty function is not connected, because calling an empty std::function throws.
void OnWindowClosed(CWindow& window, std::function<void(int)> onClosed)
{
    if (onClosed)
        window.closed.Connect(std::move(onClosed));
}

class CGameDownloadingWindows : public IDownloadingWindows
{
public:
    // Without a top window nothing opens and onClosed is not called.
    void OpenItemWindow(std::shared_ptr<CDownloadingItem> item, std::function<void(int)> onClosed) override
    {
        ob::gui::CWindow* parent = ob::core::GetTopWindow();
        if (parent == nullptr)
            return;
        CDownloadingWindow* window =
            OpenCenteredWindow<CDownloadingWindow>(*parent, std::move(item), ob::WString());
        OnWindowClosed(*window, std::move(onClosed));
    }
    bool QueueOfferWindow(std::shared_ptr<CDownloadingProfile> profile, const ob::WString& description,
                          std::function<void(int)> onClosed) override
    {
        const ob::gui::WindowPtr map = Service<IHogMapWindow>()->GetMapWindow();
        CWindow* owner = AsGameWindow(map.get());
        // Tested before the profile and the callback are moved from, so a refused offer has used
        // up neither.
        if (owner == nullptr)
            return false;
        const ob::misc::CRefPtr<CDownloadingWindow> window =
            ob::misc::MakeRef<CDownloadingWindow>(std::move(profile));
        // Replaces the text the constructor set. Text comes before LayOut and LayOut before
        // CenterOver, so the final content is what gets measured and centred. The callback is
        // connected before the window is queued and so cannot miss its closing.
        window->SetDescription(description);
        LayOut(*window);
        CenterOver(*window, *owner);
        OnWindowClosed(*window, std::move(onClosed));
        owner->QueueWindow(window);
        return true;
    }
    void OpenProgressWindow(std::shared_ptr<CDownloadingProfile> profile, void* parent) override
    {
        // The pointer must have been an ob::gui::CWindow* when it became void*; a pointer to
        // another base or derived type could yield a wrong address after this cast.
        if (parent != nullptr)
            OpenCenteredWindow<CDownloadingWindow>(*static_cast<ob::gui::CWindow*>(parent),
                                                   std::move(profile));
    }
    void ShowRestartMessage(std::function<void(int)> onClosed) override
    {
        // Over the map window; before there is one, over whatever shows.
        const ob::gui::WindowPtr map = Service<IHogMapWindow>()->GetMapWindow();
        CWindow* owner = AsGameWindow(map.get());
        const MessageBoxPtr box = CreateMessageBox(u"", u"$2344");
        // Connected before the branch, so the callback works whether the box is queued on the map
        // window or shown on top.
        OnWindowClosed(*box, std::move(onClosed));
        if (owner != nullptr)
        {
            LayOut(*box);
            CenterOver(*box, *owner);
            owner->QueueWindow(box);
        }
        else
            ShowOnTopWindow(box);
    }
};

} // namespace

std::shared_ptr<IDownloadingWindows> MakeDownloadingWindows()
{
    return std::make_shared<CGameDownloadingWindows>();
}

} // namespace game

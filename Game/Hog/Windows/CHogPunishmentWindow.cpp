/*
 * Runs a countdown as long as the clip on top of the host's window and flags itself for removal at
 * zero. A pause stops three things together, the countdown, the host and the clip, and a continue
 * answer starts all three again. An end answer flags removal and leaves the call to the host's
 * FinishRound to the closed signal. The pause and end paths check the host's alive token before
 * they call it.
 */
#include "Game/Hog/Windows/CHogPunishmentWindow.h"

#include "Game/Hog/HogWidgetParts.h"
#include "Game/Hog/Windows/CHogPauseWindow.h"
#include "Game/Hog/Windows/HogWindowParts.h"
#include "Game/Hog/Windows/IHogPunishmentHost.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/ITutorial.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Base/WindowParts.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CClipWidget.h"
#include "engine/gui/KeyCodes.h"

#include <algorithm>
#include <cstring>

namespace game
{

CHogPunishmentWindow::CHogPunishmentWindow(IHogPunishmentHost& host, const ob::ShortString& avatarImage)
    : m_Host(host), m_HostAlive(host.GetAliveToken()), m_Avatar(avatarImage)
{
    LoadWindowTemplate("hog_punishment_window", "hog_punishment_window");
    LayOut(*this);
    const CWindow& covered = m_Host.GetHostWindow();
    const ob::misc::FloatVector size = covered.GetSize();
    // The window takes the covered window's size before the clip is centred, so the clip is placed
    // within the final area and not the template's.
    SetSize(size.x, size.y);
    SetPosition(covered.GetPosition());
    if (ob::gui::CClipWidget* widget = ClipWidget())
    {
        CenterChild(*this, *widget);
        // A clip that does not load closes the window on its first frame, like one of length 0.
        m_RemainingMs = std::max(0, GetClipLength(widget->GetClip()));
    }
}

ob::gui::CClipWidget* CHogPunishmentWindow::ClipWidget() const
{
    return FindWindowPart<ob::gui::CClipWidget>(*this, "punishment_clip_widget");
}

void CHogPunishmentWindow::Update()
{
    CWindow::Update();
    // The countdown stands still during a pause, which keeps it in step with the halted clip.
    if (m_Paused || HasFlags(ob::gui::kWidgetPendingRemoval))
        return;
    // The step never exceeds what is left: with 5 ms remaining, a 16 ms frame subtracts 5. The
    // value therefore lands on exactly 0, and the equality test below is enough.
    m_RemainingMs -= std::min(std::max(GetFrameStepMs(), 0), m_RemainingMs);
    if (m_RemainingMs == 0)
        SetFlags(ob::gui::kWidgetPendingRemoval);
}

void CHogPunishmentWindow::PausePunishment(bool paused)
{
    m_Paused = paused;
    // The window's own flag and clip are switched even if the host is gone; only the host's call
    // depends on the token.
    if (m_HostAlive.lock() != nullptr)
        m_Host.SetPaused(paused, true);
    if (ob::gui::CClipWidget* widget = ClipWidget())
        PauseClipRootObjects(widget->GetClip(), paused);
    if (paused)
        OpenPauseWindow();
}

void CHogPunishmentWindow::OpenPauseWindow()
{
    CHogPauseWindow* pause = OpenCenteredWindow<CHogPauseWindow>(*this, m_Avatar);
    // The pause window is this window's child and may close while this one is destroyed.
    std::weak_ptr<int> alive = m_Alive;
    pause->closed.Connect(this,
                          [this, alive](int result)
                          {
                              if (alive.lock() != nullptr)
                                  OnPauseWindowClosed(result);
                          });
}

void CHogPunishmentWindow::OnPauseWindowClosed(int result)
{
    if (result == CHogPauseWindow::kResultContinue)
    {
        m_Paused = false;
        // Two checks are made because the token can still be alive while the host is already being
        // torn down.
        if (m_HostAlive.lock() != nullptr && !m_Host.IsDestroying())
            m_Host.SetPaused(false, true);
        if (ob::gui::CClipWidget* widget = ClipWidget())
            PauseClipRootObjects(widget->GetClip(), false);
    }
    else if (result == CHogPauseWindow::kResultEnd)
    {
        // m_Paused stays true on this path, so the countdown does not resume while the window goes
        // away.
        SetFlags(ob::gui::kWidgetPendingRemoval);
        // The round is left only once this window is gone, so the host never drops a live child.
        IHogPunishmentHost* host = &m_Host;
        // The handler gets its own copies of the host pointer and token, so it reads no member of
        // this window when it runs at closing time.
        std::weak_ptr<const void> alive = m_HostAlive;
        closed.Connect(this,
                       [host, alive](int)
                       {
                           if (alive.lock() != nullptr && !host->IsDestroying())
                               host->FinishRound(false, false, true, 0, 0, 0);
                       });
    }
}

void CHogPunishmentWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (name == nullptr || sender == nullptr || std::strcmp(name, "pressed") != 0)
        return;
    if (std::strcmp(sender->GetName().c_str(), "close") == 0 && Service<ITutorial>()->IsKeyInputEnabled())
        PausePunishment(true);
}

bool CHogPunishmentWindow::OnKeyDown(int32_t key, uint32_t modifiers, intptr_t systemData, bool flag)
{
    // With the pause window open, keys take the base class path. Handling Escape here as well
    // would open a second pause window.
    if (GetModalChild() != nullptr)
        return CWindow::OnKeyDown(key, modifiers, systemData, flag);
    if (key == ob::gui::kKeyEscape && !flag)
    {
        PausePunishment(true);
        return true;
    }
    return false;
}

CHogPunishmentWindow* OpenHogPunishmentWindow(IHogPunishmentHost& host, const ob::ShortString& avatarImage)
{
    ob::diag::ShowMessage(1, "Punish", "Start Punish");
    const ob::misc::CRefPtr<CHogPunishmentWindow> window =
        ob::misc::MakeRef<CHogPunishmentWindow>(host, avatarImage);
    // The local reference ends with this function and the caller gets a plain pointer, so the
    // window then lives only as long as the host's side holds it.
    host.GetHostWindow().ShowModal(window);
    return window.get();
}

} // namespace game

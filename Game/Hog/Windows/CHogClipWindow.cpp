/*
 * Counts a clip's length down frame by frame and turns the end of the countdown into a window
 * result. The constructor takes the time from the loaded clip, Update drains it and Close empties
 * it, so a skipped clip and a finished one meet in the same branch of Update. That branch either
 * raises the pending overlay or, once m_CloseWhenDone is set, picks the result and flags the
 * window for removal.
 */
#include "Game/Hog/Windows/CHogClipWindow.h"

#include "Game/Economy/CFundElement.h"
#include "Game/Hog/HogWidgetParts.h"
#include "Game/Hog/Windows/HogWindowParts.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/EventLeave.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Base/WindowParts.h"
#include "engine/WideFormat.h"
#include "engine/gui/CClipWidget.h"
#include "engine/misc/anim/CTextObject.h"

#include <algorithm>
#include <cstring>

namespace game
{

namespace
{

constexpr uint32_t kStartTextString = 3692;
constexpr size_t kStartTextLimit = 256;

} // namespace

CHogClipWindow::CHogClipWindow(const ob::ShortString& clipName, int32_t roundTimeMs) : m_ClipName(clipName)
{
    LoadWindowTemplate("hog_start_clip_window", "hog_start_clip_window");
    LayOut(*this);
    ob::gui::CClipWidget* widget = ClipWidget();
    // m_RemainingMs keeps its initial 0 here, so the first Update already treats the clip as
    // ended.
    if (widget == nullptr)
        return;
    widget->SetClip(clipName);
    CenterChild(*this, *widget);
    if (std::strcmp(clipName.c_str(), "hidden_show_start") == 0)
    {
        // The text is optional: a missing object or one of another type gives null and is skipped.
        // The division drops the fraction, so 90500 ms shows 90.
        if (auto* text = dynamic_cast<ob::misc::anim::CTextObject*>(widget->GetClip().FindObject("text  1")))
            text->SetText(ob::FormatPlaceholders(kStartTextLimit, LocalizedText(kStartTextString).c_str(),
                                                 roundTimeMs / 1000));
    }
    // A clip that did not load measures -1: the window then waits at 0 until it may close.
    m_RemainingMs = std::max(0, GetClipLength(widget->GetClip()));
}

ob::gui::CClipWidget* CHogClipWindow::ClipWidget() const
{
    return FindWindowPart<ob::gui::CClipWidget>(*this, "hog_start_clip_widget");
}

void CHogClipWindow::RestartClip()
{
    if (ob::gui::CClipWidget* widget = ClipWidget())
        RestartClipRootObjects(widget->GetClip());
}

void CHogClipWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    // Only the overlay's cancel button is answered; the event signal stays quiet for this window.
    if (name == nullptr || sender == nullptr || std::strcmp(name, "pressed") != 0)
        return;
    if (std::strcmp(sender->GetName().c_str(), "network_pending_cancel_button") == 0)
        Service<IEventLeave>()->LeaveEvent(true);
}

void CHogClipWindow::Close()
{
    // Nothing is closed here; the next Update sees 0 and applies the usual end-of-clip rules,
    // including the wait for the owner.
    m_RemainingMs = 0;
}

void CHogClipWindow::Update()
{
    CWindow::Update();
    // The step is clamped at both ends: a negative one counts as 0, and with 10 ms left a 16 ms
    // step takes only 10, so the value never drops below 0.
    m_RemainingMs -= std::min(std::max(GetFrameStepMs(), 0), m_RemainingMs);
    if (m_RemainingMs > 0 || HasFlags(ob::gui::kWidgetPendingRemoval))
        return;
    // This branch is reached again on each frame until the owner allows the close.
    if (!m_CloseWhenDone)
    {
        ShowNetworkPending();
        return;
    }
    if (std::strcmp(m_ClipName.c_str(), "hidden_show_start") == 0)
        SetResult(kResultStart);
    else if (std::strcmp(m_ClipName.c_str(), "hidden_load") == 0)
        SetResult(kResultLoad);
    else
        SetResult(kResultOther);
    // Once the flag is set, later updates return early, so the result is chosen only once.
    SetFlags(ob::gui::kWidgetPendingRemoval);
}

} // namespace game

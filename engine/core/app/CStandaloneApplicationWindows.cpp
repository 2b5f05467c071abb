/*
 * Drives one window over an os::IWindowSystem and pumps its messages to the application. Each pass
 * of the loop takes at most one message, and WindowProc puts it in a record chosen by the nesting
 * depth. Dispatch then answers it directly or lets the application handle it through
 * GetCurrentMessage. Sizes, coordinates and cursor calls go through the same window layer, with
 * the desktop mode cached here. The application pointer may be null: messages then get default
 * processing and no frames run.
 */
#include "engine/core/app/CStandaloneApplicationWindows.h"

#include "engine/core/CGameConfig.h"
#include "engine/diag/CLog.h"
#include "os/text.h"

namespace ob::core
{

namespace
{

// Not owned: the constructor sets it and the destructor clears it.
CStandaloneApplicationWindows* g_Shell = nullptr;

} // namespace

CStandaloneApplicationWindows::CStandaloneApplicationWindows()
    : CStandaloneApplicationWindows(os::CreateSdlWindowSystem())
{
}

CStandaloneApplicationWindows::CStandaloneApplicationWindows(std::unique_ptr<os::IWindowSystem> windows)
    : m_Windows(std::move(windows)), m_Instance(std::make_unique<os::SingleInstanceLock>())
{
    // Cached because GetDesktopSize answers from this copy; only a display change that differs
    // from the renderer's mode refreshes it.
    m_DesktopMode = m_Windows->GetDesktopMode();
    g_Shell = this;
}

CStandaloneApplicationWindows::~CStandaloneApplicationWindows()
{
    // A shell constructed later has replaced the pointer, and destroying the older one must not
    // clear it.
    if (g_Shell == this)
        g_Shell = nullptr;
}

CStandaloneApplicationWindows* CStandaloneApplicationWindows::Instance()
{
    return g_Shell;
}

bool CStandaloneApplicationWindows::Init()
{
    // There is no window class to register; the window layer makes windows of one kind.
    m_ClassRegistered = true;
    // ConfigureGesture does nothing in this class, so the loop has an effect only where a subclass
    // overrides it.
    for (int gesture = 1; gesture <= 7; ++gesture)
        ConfigureGesture(gesture, false);
    return true;
}

// Makes the window, or restyles and moves the existing one, so a switch between full screen and
// windowed keeps the same window. The colour-depth argument is ignored. Width and height mean the
// client area; for a windowed mode the frame is added before placing.
bool CStandaloneApplicationWindows::CreateMainWindow(bool fullscreen, bool, int width, int height)
{
    int x = 0;
    int y = 0;
    int outerWidth = width;
    int outerHeight = height;
    // Full screen skips this block and keeps position 0,0 and the bare size.
    if (!fullscreen)
    {
        WinRect outer{0, 0, width, height};
        WindowSizeForClient(outer);
        outerWidth = outer.right - outer.left;
        outerHeight = outer.bottom - outer.top;
        // Centres the outer size in the work area. With work area 0,40 to 1920,1080 and an outer
        // size of 816x639, x = 960 - 408 + 0 = 552 and y = 520 - 319 + 40 = 241. Adding the work
        // area's left and top keeps the window clear of a bar docked there.
        const os::Rect work = m_Windows->GetWorkArea();
        const int workWidth = work.right - work.left;
        const int workHeight = work.bottom - work.top;
        // Integer halves truncate toward zero, as the window was always placed.
        x = workWidth / 2 - outerWidth / 2 + work.left;
        y = workHeight / 2 - outerHeight / 2 + work.top;
    }

    if (m_Windows->HasWindow())
    {
        // The frame style changes before the position, since the outer size computed above already
        // counts on it.
        if (!m_Windows->SetFramed(!fullscreen))
            return false;
        const bool rendererFullscreen =
            m_Application != nullptr && m_Application->GetRendererMode().fullscreen;
        // True only when the renderer is in full screen at this moment and a windowed mode is
        // asked for; other changes pass false.
        const bool move = rendererFullscreen && !fullscreen;
        if (!m_Windows->SetWindowPos(x, y, outerWidth, outerHeight, move, fullscreen))
            return false;
    }
    else
    {
        const std::string title =
            m_Application != nullptr ? os::Utf16ToUtf8(m_Application->GetTitle()) : std::string();
        if (!m_Windows->CreateWindow(title, x, y, outerWidth, outerHeight, fullscreen))
            return false;
        if (fullscreen)
            m_Windows->SetWindowPos(x, y, outerWidth, outerHeight, false, true);
    }
    // Full screen keeps the display awake, a window lets it sleep.
    m_Windows->KeepDisplayOn(fullscreen);
    return true;
}

void CStandaloneApplicationWindows::Destroy()
{
    // Makes a call without a window do nothing, in which case the instance lock is not released
    // either.
    if (!m_Windows->HasWindow())
        return;
    m_Windows->DestroyWindow();
    m_ClassRegistered = false;
    m_Instance->Release();
}

// Returns false only when another instance is known to run. An empty product name skips the check
// and leaves the notify message unregistered.
bool CStandaloneApplicationWindows::CheckSingleInstance()
{
    const std::string product = os::Utf16ToUtf8(CGameConfig::Instance().m_Product);
    if (product.empty())
        return true;
    // Registered before the lock is tried, so the id is set whichever way the attempt ends.
    m_NotifyMessage = os::RegisterMessage("Notify" + product);
    if (m_Instance->Acquire(product))
        return true;
    if (m_Instance->AnotherInstanceRuns())
        return false;
    // No lock could be made at all: as a mutex that cannot be created, this is no second instance.
    diag::CLog::Instance().Write("app", 2, "single instance check skipped: %s", m_Instance->Error().c_str());
    return true;
}

bool CStandaloneApplicationWindows::GetDesktopSize(int& width, int& height)
{
    width = m_DesktopMode.width;
    height = m_DesktopMode.height;
    return true;
}

// Depth counts the messages being handled, so the innermost record is at depth - 1: depth 1 gives
// record 0 and depth 256 gives record 255. Depth 257 means the overflow record is in use, and
// depth 0 gives null.
MessageRecord* CStandaloneApplicationWindows::GetCurrentMessage()
{
    if (m_Depth > kMaxMessageDepth)
        return &m_Overflow;
    return m_Depth > 0 ? &m_Records[static_cast<size_t>(m_Depth - 1)] : nullptr;
}

void CStandaloneApplicationWindows::DefaultProcessing()
{
    if (MessageRecord* record = GetCurrentMessage())
        DefaultProcess(*record);
}

void CStandaloneApplicationWindows::DefaultProcess(MessageRecord& record)
{
    // Clears any result set earlier, so a handler that wants its own result must set it after
    // default processing.
    record.result = 0;
    if (record.message == os::kWmSysCommand)
    {
        // Windows uses the low four bits of a system command internally, so they are masked off:
        // 0xF122 compares as 0xF120.
        switch (record.wparam & 0xFFF0)
        {
        case os::kScRestore:
            m_Windows->Restore();
            break;
        case os::kScMinimize:
            m_Windows->Minimize();
            break;
        default:
            break;
        }
    }
}

void CStandaloneApplicationWindows::GetClientRect(WinRect& rect)
{
    int width = 0;
    int height = 0;
    m_Windows->GetClientSize(width, height);
    rect = {0, 0, width, height};
}

// Grows the rectangle to the right and down only; left and top stay. A caller must therefore take
// the size from the differences, as CreateMainWindow does.
void CStandaloneApplicationWindows::WindowSizeForClient(WinRect& rect)
{
    // The frame of a windowed-mode window: what the layer reports for a framed window (nothing
    // before the first window exists, or for a frameless one).
    const os::Rect frame = m_Windows->FrameExtents();
    rect.right = rect.left + (rect.right - rect.left) + frame.left + frame.right;
    rect.bottom = rect.top + (rect.bottom - rect.top) + frame.top + frame.bottom;
}

void CStandaloneApplicationWindows::GetWorkArea(WinRect& rect)
{
    const os::Rect work = m_Windows->GetWorkArea();
    // Only the size survives, moved to origin 0,0: a work area of 0,40 to 1920,1080 becomes 0,0 to
    // 1920,1040.
    rect = {0, 0, work.right - work.left, work.bottom - work.top};
}

void CStandaloneApplicationWindows::ScreenToClient(WinPoint& point)
{
    const os::Point origin = m_Windows->ClientOrigin();
    point.x -= origin.x;
    point.y -= origin.y;
}

void CStandaloneApplicationWindows::ClientToScreen(WinPoint& point)
{
    const os::Point origin = m_Windows->ClientOrigin();
    point.x += origin.x;
    point.y += origin.y;
}

void CStandaloneApplicationWindows::SetSystemCursor(const SystemCursor& cursor, bool showNow)
{
    // Stored even when it is not shown now; the next ShowSystemCursor(true) picks it up.
    m_SystemCursor = cursor;
    if (showNow)
        ShowSystemCursor(true);
}

void CStandaloneApplicationWindows::ShowSystemCursor(bool show)
{
    // Named cursors do not exist here; the standard id stands for them.
    if (!m_Windows->ShowCursor(show ? m_SystemCursor.m_Id : 0) && !m_NoCursorsReported)
    {
        // Limits the log to one line per shell, since the cursor may be switched often.
        m_NoCursorsReported = true;
        diag::CLog::Instance().Write("app", 2, "the display has no system cursors (cursor %i)",
                                     m_SystemCursor.m_Id);
    }
    // Records what was asked for, even when the layer could not do it.
    m_SystemCursorShown = show;
}

void CStandaloneApplicationWindows::PostMessage(uint32_t message, uint64_t wparam, int64_t lparam)
{
    m_Windows->PostMessage({message, wparam, lparam, 0});
}

void CStandaloneApplicationWindows::RunMessageLoop()
{
    // A LeaveLoop made before the loop starts cancels this one run. The flag is cleared at the
    // end, so the next run proceeds, whereas m_Quit stays set and ends later runs at once.
    if (!m_LeaveLoop)
    {
        while (!m_Quit)
        {
            // Turns a signal from another instance into a posted message, so it reaches OnNotify
            // through the window procedure like other messages. PollNotify comes first in the
            // condition and is therefore polled even without a registered id.
            if (m_Instance->PollNotify() && m_NotifyMessage != 0)
                PostMessage(m_NotifyMessage, 0, 0);
            os::Message message;
            if (m_Windows->PeekMessage(message))
            {
                // Set before dispatch, so a handler asking for the last message time gets that of
                // its own message.
                m_LastMessageTime = message.time;
                WindowProc(message);
            }
            // Quit may have been called by the handler; no further frame is run then. LeaveLoop is
            // tested only after the frame, so that pass is completed.
            if (m_Quit)
                break;
            if (m_Application != nullptr)
            {
                m_Application->UpdateFrame();
                m_Application->RenderFrame();
            }
            if (m_LeaveLoop)
                break;
        }
    }
    m_LeaveLoop = false;
}

int64_t CStandaloneApplicationWindows::WindowProc(const os::Message& message)
{
    if (m_Depth >= kMaxMessageDepth)
    {
        // Out of records: this message is only default-processed.
        diag::CLog::Instance().Write("app", 3,
                                     "window messages nested deeper than %i: message 0x%x default-processed",
                                     kMaxMessageDepth, message.id);
        // Default processing may enter this procedure again and overwrite the single overflow
        // record, so the outer contents are saved and put back.
        MessageRecord saved = m_Overflow;
        m_Overflow = {m_Windows->NativeHandle(), message.id, message.wparam, message.lparam, 0, true};
        ++m_Depth;
        DefaultProcess(m_Overflow);
        --m_Depth;
        const int64_t result = m_Overflow.result;
        m_Overflow = saved;
        return result;
    }
    // The reference stays valid through nested calls: the array never moves, and deeper messages
    // use higher slots.
    MessageRecord& record = m_Records[static_cast<size_t>(m_Depth)];
    record = {m_Windows->NativeHandle(), message.id, message.wparam, message.lparam, 0, true};
    ++m_Depth;
    const int64_t result = Dispatch(record);
    record.inProgress = false;
    // Frees the slot for the next message at this level, which is why the result was copied out
    // first.
    --m_Depth;
    return result;
}

// Returning from inside the switch keeps the message from the application; breaking out of it lets
// OnMessage see it. The record starts with result 0, which is returned unless a handler changes
// it.
int64_t CStandaloneApplicationWindows::Dispatch(MessageRecord& record)
{
    if (m_Application == nullptr || !m_Windows->HasWindow())
    {
        DefaultProcess(record);
        return record.result;
    }
    switch (record.message)
    {
    case os::kWmGetMinMaxInfo:
        // Maximised = the current size and place: the window never grows that way.
        return 1;
    case os::kWmPaint:
        m_Application->RenderFrame();
        return 0;
    case os::kWmEraseBkgnd:
        return 1;
    case os::kWmSettingChange:
    case os::kWmDwmNcRenderingChanged:
    {
        const auto mode = m_Application->GetRendererMode();
        // In a window, the renderer is asked to set its mode again with the same colour depth. In
        // full screen, the message goes on to the application.
        if (!mode.fullscreen)
        {
            m_Application->SetPendingScreenModeChange(mode.is32BitColor);
            return 1;
        }
        break;
    }
    case os::kWmDisplayChange:
    {
        // The message carries the bit depth in wparam and the new width and height in the low and
        // high words of lparam. If the renderer already runs at 1920x1080 in 32 bits and the
        // message says the same, nothing is done.
        const bool is32 = record.wparam == 32;
        const auto mode = m_Application->GetRendererMode();
        if (os::LoWord(record.lparam) == mode.width && os::HiWord(record.lparam) == mode.height &&
            is32 == mode.is32BitColor)
            return 1;
        m_DesktopMode = m_Windows->GetDesktopMode();
        m_Application->SetPendingScreenModeChange(is32);
        return 1;
    }
    default:
        break;
    }
    // The zero test keeps message id 0 from matching while no id is registered. The application
    // still receives the message afterwards.
    if (m_NotifyMessage != 0 && record.message == m_NotifyMessage)
        OnNotify();
    m_Application->OnMessage();
    return record.result;
}

void CStandaloneApplicationWindows::OnNotify()
{
    // Another instance started: come to the front.
    if (m_Windows->IsMinimized())
        m_Windows->Restore();
    m_Windows->Raise();
}

} // namespace ob::core

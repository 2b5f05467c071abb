#pragma once
// ob::core::CStandaloneApplicationWindows: the shell over the window layer (os/window.h), with the
// message loop and the window procedure. The application it drives is the IShellApplication given
// with SetApplication (the engine's application object gives itself in its Init).
//
// The window procedure may be entered again from inside itself (a message sent while another is
// handled): each entry has one of 256 message records. Deeper nesting gets default processing only
// and one log line.
//
// Main thread only. A process-wide pointer to the one shell is set by the constructor.

#include "engine/core/app/CSystemIntegration.h"
#include "os/single_instance.h"

#include <array>
#include <memory>

namespace ob::core
{

class CStandaloneApplicationWindows : public CSystemIntegration
{
public:
    static constexpr int kMaxMessageDepth = 256;

    // On the SDL window layer, or on the one given (tests give a fake).
    CStandaloneApplicationWindows();
    explicit CStandaloneApplicationWindows(std::unique_ptr<os::IWindowSystem> windows);
    ~CStandaloneApplicationWindows() override;

    // The shell of the process (the last one constructed), or null.
    static CStandaloneApplicationWindows* Instance();

    void SetApplication(IShellApplication* application) { m_Application = application; }

    bool Init() override;
    void Run() override { RunMessageLoop(); }
    void Quit() override { m_Quit = true; }
    void Destroy() override;
    bool CheckSingleInstance() override;
    void LeaveLoop() override { m_LeaveLoop = true; }
    bool CreateMainWindow(bool fullscreen, bool is32BitColor, int width, int height) override;
    bool GetDesktopSize(int& width, int& height) override;
    MessageRecord* GetCurrentMessage() override;
    void DefaultProcessing() override;
    void GetClientRect(WinRect& rect) override;
    void WindowSizeForClient(WinRect& rect) override;
    void GetWorkArea(WinRect& rect) override;
    void ScreenToClient(WinPoint& point) override;
    void ClientToScreen(WinPoint& point) override;
    void ConfigureGesture(int, bool) override {}
    void SetCursorPos(const WinPoint& point) override { m_Windows->SetCursorPos(point); }
    void GetCursorPos(WinPoint& point) override { point = m_Windows->GetCursorPos(); }
    void SetSystemCursor(const SystemCursor& cursor, bool showNow) override;
    const SystemCursor& GetSystemCursor() const override { return m_SystemCursor; }
    void ShowSystemCursor(bool show) override;
    bool IsSystemCursorShown() const override { return m_SystemCursorShown; }

    void SetCapture(bool capture) override { m_Windows->SetCapture(capture); }
    bool IsKeyDown(int32_t virtualKey) const override { return m_Windows->IsKeyDown(virtualKey); }
    uint32_t GetLastMessageTime() const override { return m_LastMessageTime; }
    void GetDpi(float& x, float& y) const override { m_Windows->GetDpi(x, y); }
    void PostMessage(uint32_t message, uint64_t wparam, int64_t lparam) override;
    void* NativeWindow() const override { return m_Windows->NativeHandle(); }

    // The loop: at most one message per pass, then the application's UpdateFrame and RenderFrame,
    // until Quit (for good) or LeaveLoop (this run only).
    void RunMessageLoop();
    // The window procedure for one message; returns its result.
    int64_t WindowProc(const os::Message& message);

    uint32_t NotifyMessage() const { return m_NotifyMessage; }
    bool IsQuitting() const { return m_Quit; }
    int MessageDepth() const { return m_Depth; }
    os::IWindowSystem& Windows() { return *m_Windows; }

private:
    int64_t Dispatch(MessageRecord& record);
    void OnNotify();
    // Default processing of one record (DefWindowProc's part that means something here).
    void DefaultProcess(MessageRecord& record);

    std::unique_ptr<os::IWindowSystem> m_Windows;
    IShellApplication* m_Application = nullptr;
    bool m_Quit = false;
    bool m_LeaveLoop = false;
    uint32_t m_NotifyMessage = 0;
    std::unique_ptr<os::SingleInstanceLock> m_Instance;
    os::DesktopMode m_DesktopMode;
    SystemCursor m_SystemCursor;
    bool m_SystemCursorShown = true;
    bool m_NoCursorsReported = false;
    std::array<MessageRecord, kMaxMessageDepth> m_Records{};
    int m_Depth = 0;
    MessageRecord m_Overflow; // the record of a message nested too deep
    uint32_t m_LastMessageTime = 0;
    bool m_ClassRegistered = false;
};

} // namespace ob::core

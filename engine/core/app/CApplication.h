#pragma once
// ob::core::CApplication: the engine's one application object. It owns the renderer and the input
// manager, creates the process-wide services (thread pool, audio manager, resource manager, game
// packs, every asset factory) each only when missing, loads "main_package" of its resource profile,
// keeps the window title and the window-state flags, and gives the game its virtual hooks. The shell
// (CSystemIntegration) pumps the messages and calls UpdateFrame and RenderFrame once per pass.
//
// The game derives from it, constructs the object on the stack of its entry function, stores its
// shell in m_SystemIntegration, then calls Init and its first ChangeScreenMode.
//
// Main thread only.

#include "engine/ObString.h"
#include "engine/core/app/CInputManager.h"
#include "engine/core/app/CSystemIntegration.h"
#include "engine/core/app/HeadlessRun.h"
#include "engine/graphics/RenderServices.h"
#include "engine/res/CResourceManager.h"
#include "os/clock.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ob::graphics
{
class CRenderer;
class CEngineRenderPipelineHost;
} // namespace ob::graphics

namespace ob::mt
{
class CThreadPool;
}

namespace ob::res
{
class CResourceFactory;
}

namespace ob::core
{
class CTimeGroup;
}

namespace ob::core
{

class CApplication : public IShellApplication
{
public:
    static constexpr int32_t kRunStateShutDown = 4;

    explicit CApplication(const ShortString& profile);
    ~CApplication() override;
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    virtual bool Init();
    virtual void Shutdown();
    virtual void OnClose() {}
    virtual void SaveAll() {}
    virtual bool ChangeScreenMode(bool fullscreen, bool is32BitColor, int width, int height);
    void OnMessage() override;
    virtual void OnScreenModeChanged(bool, bool, int, int) {}
    virtual void OnBeforeScreenModeChange(bool, bool, int, int) {}
    virtual void OnActivate(bool /*focused*/) {}
    virtual void Draw(graphics::CRenderer& renderer);
    virtual void Update() {}
    // After the frame is drawn, letterbox included, and before it is presented (screenshots).
    virtual void OnFrameDrawn(graphics::CRenderer& /*renderer*/) {}

    void UpdateFrame() override;
    void RenderFrame() override;
    WString GetTitle() const override { return m_Title; }
    ScreenMode GetRendererMode() const override;
    void SetPendingScreenModeChange(bool is32BitColor) override;

    void UpdateFocusState();
    void FitWindowToScreen(int& width, int& height);

    // After options.frames updated frames, the frame drawn then is written to options.screenshot
    // (when named) and the application closes as on the window's close (OnClose, then Quit). A
    // replay (loaded beforehand, LoadHeadlessReplay) starts at the first frame and ends the run
    // the same way once it played out and settled.
    void SetHeadlessRun(const HeadlessOptions& options);
    const HeadlessOptions& GetHeadlessRun() const { return m_Headless; }
    // Whether a headless run wrote its screenshot.
    bool HeadlessShotWritten() const { return m_HeadlessShotWritten; }
    // A quit asked for while a headless run that writes a screenshot is going (a fatal message
    // box's): the run ends after the next frame, its screenshot written, without a second close.
    // False when there is no such run, and the caller quits as usual.
    bool EndHeadlessRunAfterNextFrame();

    void SetRootWindow(const gui::CInputManager::RootPtr& window) { m_InputManager->SetPendingRoot(window); }
    gui::CInputManager::RootPtr GetRootWindow() const { return m_InputManager->GetRoot(); }

    graphics::CRenderer& Renderer() { return *m_Renderer; }
    gui::CInputManager& Input() { return *m_InputManager; }

    // Pauses (true) or resumes all Flash movies; the video and Flash host connects it.
    static void SetFlashPauseAll(std::function<void(bool)> pauseAll);

    // What the constructor and Shutdown created and deleted, in order ("create X" / "delete X").
    const std::vector<std::string>& ServiceLog() const { return m_ServiceLog; }

    int32_t m_RunState = 0;
    CSystemIntegration* m_SystemIntegration = nullptr;
    bool m_Minimized = false;
    bool m_Active = true;
    bool m_SessionLocked = false;
    bool m_Focused = true;
    bool m_AudioPausedByApp = false;
    bool m_ShutDown = false;
    int32_t m_Width = 1024;
    int32_t m_Height = 768;
    WString m_Title;
    res::PendingPackagesPtr m_PackageList;
    bool m_RedrawRequest = false;

private:
    void PauseMedia(bool pause);
    // Before the replay's step (played false): starts it on the first frame; after it: the end
    // and the settle time.
    void StepHeadlessReplay(const CTimeGroup& root, bool played);
    void FinishHeadlessFrame(graphics::CRenderer& renderer);
    // The headless run ends with the frame about to be drawn (its last, whose picture the
    // screenshot takes).
    bool HeadlessRunEndsThisFrame() const;
    void Note(const std::string& line) { m_ServiceLog.push_back(line); }
    void CreateFactories();
    void BuildTitle();

    // The renderer's host: the main window, its client size, mode changes and the input viewport.
    class RendererHost : public graphics::IRendererHost
    {
    public:
        explicit RendererHost(CApplication& app) : m_App(app) {}
        void* MainWindow() override;
        bool GetClientSize(int& width, int& height) override;
        void ChangeScreenMode(bool fullscreen, bool is32Bit, int width, int height) override;
        void SetInputViewport(float x, float y, float width, float height, float kx, float ky) override;

    private:
        CApplication& m_App;
    };

    RendererHost m_RendererHost{*this};
    std::unique_ptr<graphics::CRenderer> m_Renderer;
    std::unique_ptr<gui::CInputManager> m_InputManager;
    std::unique_ptr<mt::CThreadPool> m_ThreadPool;
    std::unique_ptr<res::CResourceManager> m_ResourceManager;
    bool m_CreatedAudio = false;
    // The factories this application made, by name, in creation order.
    std::vector<std::pair<std::string, std::unique_ptr<res::CResourceFactory>>> m_Factories;
    std::unique_ptr<graphics::CEngineRenderPipelineHost> m_PipelineHost;
    bool m_RendererConnected = false;
    std::vector<std::string> m_ServiceLog;
    HeadlessOptions m_Headless;
    // A replay run's engine clock: a fixed step a frame, so that game time (and all that reads it:
    // the replay's timing, a round's clock and score) is the same however fast the machine runs.
    std::unique_ptr<os::FakeClock> m_ReplayClock;
    int m_HeadlessFrames = 0;
    bool m_HeadlessDone = false;
    bool m_HeadlessEndRequested = false;
    bool m_ReplayStarted = false;
    int32_t m_ReplayEndedAt = -1; // root time when the replay's last record played
    bool m_ReplaySettled = false;
    bool m_HeadlessShotWritten = false;
};

// The process's application (set by the constructor, never cleared).
extern CApplication* g_Application;

} // namespace ob::core

/*
 * Owns the running game from start to end: the constructor builds the services, the resource
 * factories and the renderer, Init ties them to the window shell, and Shutdown takes them down
 * again. Between those, OnMessage turns window messages into state, UpdateFrame advances replay,
 * time, sound and resources, and RenderFrame draws the result. Three flags, for active, minimized
 * and locked session, are folded by UpdateFocusState into a single focus that pauses time and
 * media. Headless runs use the same frame path: UpdateFrame counts frames and steps the replay,
 * and RenderFrame decides when the run is over. The shell pointer must be set before Init, which
 * fails without it.
 */
#include "engine/core/app/CApplication.h"

#include "engine/core/CGameConfig.h"
#include "engine/core/CTimeSystem.h"
#include "engine/core/app/CCursorManager.h"
#include "engine/core/app/CStandaloneApplicationWindows.h"
#include "engine/core/app/FramePacer.h"
#include "engine/core/app/InputReplay.h"
#include "engine/core/app/ScreenModes.h"
#include "engine/diag/CLog.h"
#include "engine/fs/GamePackManager.h"
#include "engine/graphics/CAlphamasksFactory.h"
#include "engine/graphics/CEngineRenderPipelineHost.h"
#include "engine/graphics/CFlash.h"
#include "engine/graphics/CFontsFactory.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CShadersFactory.h"
#include "engine/graphics/CVideo.h"
#include "engine/graphics/ConnectRenderer.h"
#include "engine/graphics/FlashSoundConnect.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CClipButtonWidget.h"
#include "engine/gui/CEditWidget.h"
#include "engine/gui/CToolTipHelperWidget.h"
#include "engine/gui/CWindow.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "engine/misc/anim/ClipServices.h"
#include "engine/misc/anim/ParticleXml.h"
#include "engine/mt/CThreadPool.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CClipsFactory.h"
#include "engine/res/CFilesFactory.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CPackage.h"
#include "engine/res/CParticlesFactory.h"
#include "engine/res/CSoundsFactory.h"
#include "engine/res/CStringsFactory.h"
#include "engine/res/CVideosFactory.h"
#include "engine/sound/CAudioManager.h"
#include "os/messages.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace ob::core
{

CApplication* g_Application = nullptr;

namespace
{

// Replaceable through SetFlashPauseAll. PauseMedia tests it before the call, so an empty function
// simply leaves Flash out of pausing.
std::function<void(bool)> g_FlashPauseAll = [](bool pause) { graphics::CFlash::PauseAll(pause); };

void Log(int level, const char* text)
{
    diag::CLog::Instance().Write("app", level, "%s", text);
}

} // namespace

void CApplication::SetFlashPauseAll(std::function<void(bool)> pauseAll)
{
    g_FlashPauseAll = std::move(pauseAll);
}

// The order matters. The thread pool exists before the video code is handed a pointer to it, the
// resource manager is initialised before the factories are made, and the factories are there
// before the main package is loaded. The renderer is connected after that, once the graphics and
// shader factories it is given can be looked up.
CApplication::CApplication(const ShortString& profile)
{
    m_Renderer = std::make_unique<graphics::CRenderer>();
    m_InputManager = std::make_unique<gui::CInputManager>();
    // SetProcessDPIAware has no counterpart: the window layer reports the real DPI.

    std::srand(unsigned(std::time(nullptr)));
    g_Application = this;

    m_ThreadPool = std::make_unique<mt::CThreadPool>();
    Note("create thread pool");
    // A manager that already exists is used but not owned. m_CreatedAudio remembers which case it
    // was, so that Shutdown destroys only what was created here. The resource manager below
    // follows the same rule, with its unique_ptr left empty when another one was found.
    if (!sound::CAudioManager::Exists())
    {
        sound::CAudioManager::Instance();
        m_CreatedAudio = true;
        Note("create audio manager");
    }
    if (res::CResourceManager::Instance() == nullptr)
    {
        m_ResourceManager = std::make_unique<res::CResourceManager>();
        Note("create resource manager");
    }
    // The factories reach clip, particle and video code through hooks, since the resource layer
    // cannot link the layers above it.
    misc::anim::RegisterClipServices();
    res::RegisterParticleServices();
    graphics::RegisterVideoServices();
    graphics::CVideo::SetThreadPool(m_ThreadPool.get());
    graphics::ConnectFlashSound();
    fs::GamePackManager::Instance().Init();
    res::CResourceManager::Instance()->Init(profile);

    CreateFactories();

    fs::GamePackManager& packs = fs::GamePackManager::Instance();
    if (packs.FindPack(ShortString("game.pack")) != nullptr)
        packs.RegisterGamePackPackages();

    m_PackageList = std::make_shared<res::PendingPackages>();
    res::CResourceManager::Instance()->LoadPackage(ShortString("main_package"), m_PackageList);
    // The list holds weak references, so a package may have gone by the time its turn comes. That
    // entry is logged and skipped, and the rest are still finished.
    for (const std::weak_ptr<res::CPackage>& entry : *m_PackageList)
    {
        if (std::shared_ptr<res::CPackage> package = entry.lock())
            package->FinishPending();
        else
            diag::CLog::Instance().Write("res", 3, "%s", res::kAbnormalUsageLine);
    }

    graphics::ConnectRenderer(*m_Renderer);
    m_RendererConnected = true;
    // The shader factory is found by resource type and cast. The host receives null when no
    // factory of that class is registered for the type.
    m_PipelineHost = std::make_unique<graphics::CEngineRenderPipelineHost>(
        *m_Renderer, res::CGraphicsFactory::Instance(),
        dynamic_cast<res::CShadersFactory*>(
            res::CResourceManager::Instance()->FindFactory(res::kTypeShader)));
    graphics::IRenderPipelineHost::Set(m_PipelineHost.get());
    m_Renderer->SetHost(&m_RendererHost);

    BuildTitle();
    Log(1, "app created");
}

// Makes the factories that don't exist yet and keeps them in creation order. Shutdown empties the
// list from the back, so the order of the calls here also fixes the order of destruction.
void CApplication::CreateFactories()
{
    res::CResourceManager* manager = res::CResourceManager::Instance();
    // The exists argument is evaluated just before each call, after the factories above it were
    // made. A factory found already present never enters m_Factories and is therefore not deleted
    // by Shutdown.
    auto make = [&](const char* name, bool exists, auto create)
    {
        if (exists)
            return;
        m_Factories.emplace_back(name, std::unique_ptr<res::CResourceFactory>(create()));
        Note(std::string("create ") + name);
    };
    make("strings", res::CStringsFactory::Instance() != nullptr, [] { return new res::CStringsFactory(); });
    make("graphics", res::CGraphicsFactory::Instance() != nullptr,
         [] { return new res::CGraphicsFactory(); });
    make("alphamasks", manager->FindFactory(res::kTypeAlphamasks) != nullptr,
         [] { return new res::CAlphamasksFactory(); });
    make("sounds", res::CSoundsFactory::Instance() != nullptr, [] { return new res::CSoundsFactory(); });
    make("videos", res::CVideosFactory::Instance() != nullptr, [] { return new res::CVideosFactory(); });
    make("fonts", manager->FindFactory(res::kTypeFont) != nullptr, [] { return new res::CFontsFactory(); });
    make("particles", res::CParticlesFactory::Instance() != nullptr,
         [] { return new res::CParticlesFactory(); });
    make("clips", manager->FindFactory(res::kTypeClip) != nullptr, [] { return new res::CClipsFactory(); });
    make("gui", res::CGuiFactory::Instance() != nullptr, [] { return new res::CGuiFactory(); });
    make("files", manager->FindFactory(res::kTypeFile) != nullptr, [] { return new res::CFilesFactory(); });
    make("shaders", manager->FindFactory(res::kTypeShader) != nullptr,
         [] { return new res::CShadersFactory(); });
}

// Tries three sources in turn: the configured title, localized when a strings factory exists; then
// the product name with the full version text; then the product name with the numeric version.
void CApplication::BuildTitle()
{
    CGameConfig& config = CGameConfig::Instance();
    if (res::CStringsFactory* strings = res::CStringsFactory::Instance())
        m_Title = strings->Localize(config.m_WindowTitle);
    else
        m_Title = config.m_WindowTitle;
    if (!m_Title.empty())
        return;
    m_Title = config.m_Product + u" ";
    if (!config.m_FullVersion.empty())
    {
        m_Title += config.m_FullVersion;
        return;
    }
    char version[32];
    // The number holds the major part in its hundreds and the minor part in the last two digits,
    // printed without padding: 1234 gives "12.34" and 1205 gives "12.5".
    std::snprintf(version, sizeof version, "%i.%i", int(config.m_Version / 100), int(config.m_Version % 100));
    // The title is made of wide characters, so the narrow digits and the point are widened one at
    // a time.
    for (const char* c = version; *c; ++c)
        m_Title.push_back(WChar(*c));
}

// Shutdown may have run already; its m_ShutDown test then makes this call return at once. The
// qualified name states that this class's version runs, as virtual dispatch in a destructor
// reaches no derived override anyway.
CApplication::~CApplication()
{
    CApplication::Shutdown();
    // The engine clock holds a bare pointer to m_ReplayClock, so it must let go before that member
    // is destroyed.
    if (m_ReplayClock)
        os::EngineClock().SetSource(nullptr);
    Log(1, "app destroyed");
    diag::CLog::Instance().Flush();
    std::fflush(stderr);
    m_PackageList.reset();
}

// Returns false when there is no shell, when the single-instance check refuses, or when the
// shell's own Init fails. The widget hooks are installed before the last two checks, so they stay
// in place after such a failure until Shutdown clears them.
bool CApplication::Init()
{
    Log(1, "app init...");
    m_Renderer->Context().EnumerateDisplayModes(m_Renderer->m_DisplayModes);
    gui::RegisterWidgetTypes();
    if (m_SystemIntegration == nullptr)
    {
        Log(3, "error in m_SystemIntegration->Init");
        return false;
    }
    // Only this kind of shell is told about the application. Another implementation fails the cast
    // and goes on without it.
    if (auto* shell = dynamic_cast<CStandaloneApplicationWindows*>(m_SystemIntegration))
        shell->SetApplication(this);
    m_InputManager->SetShell(m_SystemIntegration);
    m_InputManager->SetReplayQuery([] { return InputReplay::Instance().IsPlaying(); });
    m_InputManager->SetFullscreenQuery([this] { return m_Renderer->m_IsFullscreen; });
    gui::CCursorManager::Instance().SetShell(m_SystemIntegration);
    gui::CCursorManager::Instance().SetFocusQuery([this] { return m_Active && !m_Minimized; });
    gui::CButtonWidget::SetCursorHook([](int32_t code) { gui::CCursorManager::Instance().SetCursor(code); });
    gui::CClipButtonWidget::SetCursorHook([](int32_t code)
                                          { gui::CCursorManager::Instance().SetCursor(code); });
    gui::CEditWidget::SetCursorHook([](int32_t code) { gui::CCursorManager::Instance().SetCursor(code); });
    // This source and the screen-size source below capture this, so they must not outlive the
    // application. Shutdown replaces both with null.
    SetRootWindowSource([this]() -> gui::CBaseWidget* { return m_InputManager->GetRoot().get(); });
    gui::CWindow::SetLogicalScreenSource(
        [this] {
            return misc::FloatVector{float(m_Renderer->m_SourceWidth), float(m_Renderer->m_SourceHeight)};
        });
    if (!m_SystemIntegration->CheckSingleInstance())
        return false;
    // Only now: a refused second instance must not empty the running one's log and write into it.
    diag::CLog::Instance().Open(fs::JoinPath(CGameConfig::Instance().m_UserFolder, u"log.oblog"));
    if (!m_SystemIntegration->Init())
    {
        Log(3, "error in m_SystemIntegration->Init");
        return false;
    }
    Log(1, "app init complete...");
    return true;
}

// Runs its body once. Widgets go first, while the renderer and factories are still there, then the
// graphics and the window, then the resources, and the thread pool last.
void CApplication::Shutdown()
{
    if (m_ShutDown)
        return;
    Log(0, "shutdown...");
    m_RunState = kRunStateShutDown;
    m_InputManager->DropRoots();
    gui::CButtonWidget::SetCursorHook(nullptr);
    gui::CClipButtonWidget::SetCursorHook(nullptr);
    gui::CEditWidget::SetCursorHook(nullptr);
    SetRootWindowSource(nullptr);
    gui::CWindow::SetLogicalScreenSource(nullptr);
    m_Renderer->ReleaseGraphics(false);
    if (m_SystemIntegration != nullptr)
        m_SystemIntegration->Destroy();
    // There is no cursor clipping on this platform to release.
    SetFrameRate(0);
    graphics::DisconnectFlashSound();
    if (m_CreatedAudio)
    {
        sound::CAudioManager::DestroyInstance();
        m_CreatedAudio = false;
        Note("delete audio manager");
    }
    // From here on OnMessage passes messages straight to default processing, and RenderFrame draws
    // nothing unless a redraw is still requested.
    m_ShutDown = true;
    m_PackageList.reset();
    if (res::CResourceManager* manager = res::CResourceManager::Instance())
        manager->UnloadAll();
    fs::GamePackManager& packs = fs::GamePackManager::Instance();
    if (packs.FindPack(ShortString("game.pack")) != nullptr)
        packs.UnregisterGamePackPackages();

    // The global pointer is cleared before the object behind it is destroyed, so nothing can fetch
    // a dangling host. The thread pool further down is treated the same way: CVideo loses its
    // pointer first.
    graphics::IRenderPipelineHost::Set(nullptr);
    m_PipelineHost.reset();
    if (m_RendererConnected)
    {
        graphics::DisconnectRenderer();
        m_RendererConnected = false;
    }
    m_Renderer->SetHost(nullptr);
    // The reverse of the creation order: shaders first, strings last.
    while (!m_Factories.empty())
    {
        Note("delete " + m_Factories.back().first);
        m_Factories.pop_back();
    }
    // Left until the factories are gone. The pointer is empty when the manager existed before this
    // application, and that manager is then kept.
    if (m_ResourceManager)
    {
        m_ResourceManager.reset();
        Note("delete resource manager");
    }
    graphics::CVideo::SetThreadPool(nullptr);
    m_ThreadPool.reset();
    Note("delete thread pool");
    Log(1, "shutdown complete...");
}

void CApplication::Draw(graphics::CRenderer& renderer)
{
    const gui::CInputManager::RootPtr& root = m_InputManager->GetRoot();
    if (root && !root->HasFlags(gui::kWidgetDisabled | gui::kWidgetPendingRemoval))
        root->Render(renderer);
}

IShellApplication::ScreenMode CApplication::GetRendererMode() const
{
    return {m_Renderer->m_IsFullscreen, m_Renderer->m_Is32BitColor, int32_t(m_Renderer->m_Width),
            int32_t(m_Renderer->m_Height)};
}

// Only records the wish. RenderFrame carries it out at the start of a later frame, when the game
// is windowed and not minimized; in fullscreen the request stays pending.
void CApplication::SetPendingScreenModeChange(bool is32BitColor)
{
    m_Renderer->m_PendingModeChange = true;
    m_Renderer->m_PendingIs32BitColor = is32BitColor;
}

void* CApplication::RendererHost::MainWindow()
{
    return m_App.m_SystemIntegration ? m_App.m_SystemIntegration->NativeWindow() : nullptr;
}

// Returns false and leaves both sizes untouched while there is no window. Right and bottom serve
// directly as width and height because a client rectangle starts at 0,0.
bool CApplication::RendererHost::GetClientSize(int& width, int& height)
{
    if (m_App.m_SystemIntegration == nullptr || m_App.m_SystemIntegration->NativeWindow() == nullptr)
        return false;
    WinRect rect;
    m_App.m_SystemIntegration->GetClientRect(rect);
    width = rect.right;
    height = rect.bottom;
    return true;
}

void CApplication::RendererHost::ChangeScreenMode(bool fullscreen, bool is32Bit, int width, int height)
{
    m_App.ChangeScreenMode(fullscreen, is32Bit, width, height);
}

void CApplication::RendererHost::SetInputViewport(float x, float y, float width, float height, float kx,
                                                  float ky)
{
    m_App.m_InputManager->SetViewport(x, y, width, height, kx, ky);
}

// ---- window state ----

void CApplication::PauseMedia(bool pause)
{
    // Checked first because Instance() is also the call with which the constructor creates the
    // manager, and a pause must not bring one into being.
    if (sound::CAudioManager::Exists())
        sound::CAudioManager::Instance()->PauseAll(pause);
    if (g_FlashPauseAll)
        g_FlashPauseAll(pause);
}

// Leaving the switch by break hands the message on to the input manager, if the window is active
// and not minimized, and then to default processing. Leaving by return skips both, so each early
// return below means that the message is fully dealt with.
void CApplication::OnMessage()
{
    MessageRecord* record = m_SystemIntegration ? m_SystemIntegration->GetCurrentMessage() : nullptr;
    if (record == nullptr)
        return;
    if (!m_ShutDown)
    {
        switch (record->message)
        {
        case os::kWmSize:
        {
            // The window is not allowed to stay maximized: a restore command is posted, and the
            // function returns before any state is changed.
            if (record->wparam == os::kSizeMaximized)
            {
                m_SystemIntegration->PostMessage(os::kWmSysCommand, os::kScRestore, 0);
                return;
            }
            const bool minimized = record->wparam == os::kSizeMinimized;
            // Size messages also arrive for plain resizing, so media and redraw are touched only
            // when the minimized state really flips.
            if (minimized != m_Minimized)
            {
                m_Minimized = minimized;
                if (minimized)
                {
                    // The flag keeps the app from pausing twice. UpdateFocusState, called below
                    // for the same message, finds it set and leaves the media alone.
                    if (!m_AudioPausedByApp)
                    {
                        PauseMedia(true);
                        m_AudioPausedByApp = true;
                    }
                }
                else
                {
                    // Lets RenderFrame draw one frame even if the window has not become active
                    // yet.
                    m_RedrawRequest = true;
                    if (m_AudioPausedByApp)
                    {
                        PauseMedia(false);
                        m_AudioPausedByApp = false;
                    }
                }
            }
            UpdateFocusState();
            break;
        }
        case os::kWmClose:
            OnClose();
            m_SystemIntegration->Quit();
            break;
        case os::kWmEndSession:
            // Only a session that really ends quits; a cancelled end leaves the game running.
            if (record->wparam != 0)
            {
                OnClose();
                m_SystemIntegration->Quit();
            }
            break;
        case os::kWmActivateApp:
            m_Active = record->wparam != 0;
            UpdateFocusState();
            record->result = 0;
            return;
        case os::kWmSetCursor:
            gui::CCursorManager::Instance().Apply();
            record->result = 1;
            break;
        case os::kWmKeyDown:
            // Ctrl+Alt+P or Ctrl+Alt+F1 starts or stops the input replay. The return keeps the key
            // from the widgets and from default processing.
            if (m_SystemIntegration->IsKeyDown(os::kVkMenu) &&
                m_SystemIntegration->IsKeyDown(os::kVkControl) &&
                (record->wparam == 'P' || record->wparam == os::kVkF1))
            {
                InputReplay::Instance().Toggle(*CTimeSystem::Instance().RootGroup());
                record->result = 1;
                return;
            }
            break;
        case os::kWmSysCommand:
            // Windows uses the low four bits of this parameter itself, so they are masked off
            // before comparing: 0xF103 counts as 0xF100. Returning here stops the Alt key from
            // opening the window menu.
            if ((record->wparam & 0xFFF0) == os::kScKeyMenu)
                return;
            break;
        case os::kWmWtsSessionChange:
            m_SessionLocked = record->wparam == 7;
            UpdateFocusState();
            record->result = 0;
            return;
        default:
            break;
        }
        if (!m_Minimized && m_Active)
            m_InputManager->OnWindowMessage(record->message, record->wparam, record->lparam);
    }
    m_SystemIntegration->DefaultProcessing();
}

// Focus needs all three conditions, and only a change of the combined result has an effect.
// Minimizing a focused window pauses the game; the deactivation that follows computes false again
// and returns early, so OnActivate is called once per change.
void CApplication::UpdateFocusState()
{
    const bool focused = m_Active && !m_Minimized && !m_SessionLocked;
    if (focused == m_Focused)
        return;
    m_Focused = focused;
    CTimeSystem::Instance().SetPaused(!focused);
    if (focused)
    {
        if (m_AudioPausedByApp)
        {
            PauseMedia(false);
            m_AudioPausedByApp = false;
        }
        OnActivate(true);
        return;
    }
    // Mouse capture and the system cursor belong to the whole desktop, so both are given back when
    // focus is lost. The count is reset along with them, as widgets may have been holding the
    // capture.
    m_InputManager->ResetCaptureCount();
    if (m_SystemIntegration != nullptr)
    {
        m_SystemIntegration->SetCapture(false);
        m_SystemIntegration->ShowSystemCursor(true);
    }
    if (!m_AudioPausedByApp)
    {
        PauseMedia(true);
        m_AudioPausedByApp = true;
    }
    OnActivate(false);
}

// Width and height are client sizes, both on entry and on return. The shell supplies the frame,
// DPI and work area, and the free function of the same name does the calculation.
void CApplication::FitWindowToScreen(int& width, int& height)
{
    WindowFitInput in;
    in.width = width;
    in.height = height;
    WinRect rect{0, 0, width, height};
    WinRect work;
    if (m_SystemIntegration != nullptr)
    {
        m_SystemIntegration->WindowSizeForClient(rect);
        m_SystemIntegration->GetDpi(in.dpiX, in.dpiY);
        m_SystemIntegration->GetWorkArea(work);
    }
    // The shell may move the left and top edges as well, so the outer size is a difference. A
    // client of 1024x768 widened to -8,-31,1032,776 measures 1040x807.
    in.outerWidth = rect.right - rect.left;
    in.outerHeight = rect.bottom - rect.top;
    in.workWidth = work.right - work.left;
    in.workHeight = work.bottom - work.top;
    in.sourceWidth = m_Renderer->m_SourceWidth;
    in.sourceHeight = m_Renderer->m_SourceHeight;
    // The namespace is spelled out because the member function hides the free one inside this
    // class.
    ob::core::FitWindowToScreen(in, width, height);
}

// Returns true only when the renderer ends up in a mode different from the one it started with.
// False therefore covers both a failure and a request for the mode already in use.
bool CApplication::ChangeScreenMode(bool fullscreen, bool is32BitColor, int width, int height)
{
    // Keeps the size as requested, before any fitting, since RenderFrame passes it in again when
    // it reapplies a windowed mode.
    m_Width = width;
    m_Height = height;
    OnBeforeScreenModeChange(fullscreen, is32BitColor, width, height);
    graphics::CRenderer& r = *m_Renderer;
    const uint32_t oldWidth = r.m_Width, oldHeight = r.m_Height;
    const bool oldColor = r.m_Is32BitColor, oldFullscreen = r.m_IsFullscreen;

    ScreenModeRequest request{fullscreen, is32BitColor, width, height};
    // A zero in either dimension asks for the desktop: its size is taken, and fullscreen and
    // 32-bit color are forced whatever the caller passed.
    if (width == 0 || height == 0)
    {
        if (m_SystemIntegration != nullptr)
            m_SystemIntegration->GetDesktopSize(request.width, request.height);
        request.is32BitColor = true;
        request.fullscreen = true;
    }
    if (request.fullscreen)
        request = ChooseDisplayMode(std::vector<graphics::DisplayMode>(r.m_DisplayModes), request);

    CTimeSystem::Instance().SetPaused(true);
    bool changed = false;
    if (!request.fullscreen)
    {
        // Leaving fullscreen resets the device to windowed before the window itself is rebuilt.
        // Render targets and shader objects are let go first, because a device reset requires that
        // such resources be released.
        if (oldFullscreen)
        {
            r.StateStack().Reset();
            if (res::CGraphicsFactory* g = res::CGraphicsFactory::Instance())
                g->ReleaseRenderTargetTextures();
            if (auto* shaders = dynamic_cast<res::CShadersFactory*>(
                    res::CResourceManager::Instance()->FindFactory(res::kTypeShader)))
                shaders->OnDeviceLost(false);
            r.Context().CreateOrReset(m_RendererHost.MainWindow(), request.width, request.height, false);
        }
        FitWindowToScreen(request.width, request.height);
    }
    Log(1, "change screen mode...");
    if (m_SystemIntegration != nullptr &&
        m_SystemIntegration->CreateMainWindow(request.fullscreen, request.is32BitColor, request.width,
                                              request.height))
    {
        bool ok = true;
        // The renderer is set up again only if something differs. A window recreated with the same
        // mode leaves its graphics as they are.
        if (r.m_IsFullscreen != request.fullscreen || r.m_Is32BitColor != request.is32BitColor ||
            r.m_Width != uint32_t(request.width) || r.m_Height != uint32_t(request.height))
        {
            // m_ModeReapplied is set when RenderFrame repeats a windowed mode. The next switch
            // between windowed and fullscreen then releases the graphics before InitGraphics,
            // once, as the flag is cleared here.
            if (r.m_IsFullscreen != request.fullscreen && r.m_ModeReapplied)
            {
                r.m_ModeReapplied = false;
                r.ReleaseGraphics(false);
            }
            r.m_IsFullscreen = request.fullscreen;
            r.m_Is32BitColor = request.is32BitColor;
            r.m_Width = uint32_t(request.width);
            r.m_Height = uint32_t(request.height);
            ok = r.InitGraphics();
        }
        if (ok)
        {
            changed = r.m_Width != oldWidth || r.m_Height != oldHeight || r.m_Is32BitColor != oldColor ||
                      r.m_IsFullscreen != oldFullscreen;
            Log(1, "screen mode changed");
            if (changed)
                OnScreenModeChanged(r.m_IsFullscreen, r.m_Is32BitColor, int(r.m_Width), int(r.m_Height));
        }
    }
    CTimeSystem::Instance().SetPaused(false);
    m_Minimized = false;
    UpdateFocusState();
    Log(1, "change screen mode complete");
    return changed;
}

// ---- frames ----

void CApplication::UpdateFrame()
{
    // A game in the background sleeps 50 ms per call instead of spinning. Nothing below runs then,
    // so time, the replay and the headless frame count all stand still.
    if (m_Minimized || !m_Active)
    {
        os::SleepMs(50);
        return;
    }
    pacer::WaitTick();
    CTimeSystem& time = CTimeSystem::Instance();
    // Called on both sides of the replay step. In the first frame this call starts the replay, and
    // the second call, after the step, already watches for its end. Later this one returns at once
    // and only the second does anything.
    StepHeadlessReplay(*time.RootGroup(), false);
    InputReplay::Instance().Step(*m_InputManager, *time.RootGroup(), m_SystemIntegration);
    StepHeadlessReplay(*time.RootGroup(), true);
    m_InputManager->FrameStep();
    // The replay clock moves by a fixed amount per frame, ahead of the time step, however long the
    // frame really took. With replayFrameMs at 16, a hundred frames are 1600 ms of clock time.
    if (m_ReplayClock)
        m_ReplayClock->Advance(m_Headless.replayFrameMs);
    time.Step();
    if (sound::CAudioManager::Exists())
        sound::CAudioManager::Instance()->Update();
    if (res::CResourceManager* manager = res::CResourceManager::Instance())
        manager->Update();
    Update();
    // Counted before the frame is rendered, so with frames set to 1 the first RenderFrame already
    // sees 1 >= 1 and ends the run.
    if (m_Headless.frames > 0)
        ++m_HeadlessFrames;
    if (m_SystemIntegration != nullptr)
    {
        WinPoint point;
        m_SystemIntegration->GetCursorPos(point);
        m_SystemIntegration->ScreenToClient(point);
        WinRect client;
        m_SystemIntegration->GetClientRect(client);
        // Right and bottom lie just outside the client area: in a window 800 wide, x = 799 counts
        // as inside and x = 800 does not. Outside it the cursor is left alone.
        if (point.x >= client.left && point.x < client.right && point.y >= client.top &&
            point.y < client.bottom)
            gui::CCursorManager::Instance().Apply();
    }
}

void CApplication::RenderFrame()
{
    graphics::CRenderer& r = *m_Renderer;
    // The request is cleared before the mode change, so it is carried out once even if that change
    // fails.
    if (!m_Minimized && r.m_PendingModeChange && !r.m_IsFullscreen)
    {
        r.m_PendingModeChange = false;
        r.m_ModeReapplied = true;
        ChangeScreenMode(false, r.m_PendingIs32BitColor, m_Width, m_Height);
    }
    // A pending redraw outweighs all three reasons not to draw, and is used up by this one frame.
    if ((m_ShutDown || m_Minimized || !m_Active) && !m_RedrawRequest)
        return;
    m_RedrawRequest = false;
    // A headless run's frames reach no screen: the device drops what they draw on it (the
    // windows are laid out and drawn all the same), but for the last when a screenshot wants it.
    const bool headless = m_Headless.frames > 0 || !m_Headless.replay.empty();
    r.Device().m_DropScreenDraws =
        headless && !(!m_Headless.screenshot.empty() && HeadlessRunEndsThisFrame());
    // When no frame can be begun, the headless finish is skipped too, so a run that is due to end
    // waits for a frame that can be drawn.
    if (!r.BeginFrame())
        return;
    Draw(r);
    if (InputReplay::Instance().IsPlaying())
    {
        // Clear of the screen's edges: flush with the corner it read as a shape cut off by the screen.
        constexpr float kMargin = 12;
        // A quad with its second and third corners equal collapses into a triangle: (12,12),
        // (52,37), (12,62), a play sign pointing right.
        const misc::FloatVector triangle[4] = {{kMargin, kMargin},
                                               {kMargin + 40, kMargin + 25},
                                               {kMargin + 40, kMargin + 25},
                                               {kMargin, kMargin + 50}};
        r.FillQuad(triangle, misc::Color{0, 255, 0, 255});
    }
    if (!m_Minimized && m_Active)
        gui::CCursorManager::Instance().Draw(r);
    DrawLetterbox(r);
    OnFrameDrawn(r);
    // Comes after everything is drawn and before Present, so the screenshot holds the complete
    // frame that is about to be shown.
    FinishHeadlessFrame(r);
    r.Device().Present();
}

// Must come after the constructor, which seeds the random numbers from the time of day. The fixed
// seed set here replaces that one and lets a replay meet the same sequence on each run.
void CApplication::SetHeadlessRun(const HeadlessOptions& options)
{
    m_Headless = options;
    if (!options.replay.empty())
    {
        std::srand(options.replaySeed);
        if (!m_ReplayClock && options.replayFrameMs > 0)
        {
            // Starts at the current engine time, so switching clocks causes no jump. A
            // replayFrameMs of zero keeps the real clock.
            m_ReplayClock = std::make_unique<os::FakeClock>(os::EngineClock().NowMs());
            os::EngineClock().SetSource(m_ReplayClock.get());
        }
    }
}

// The played argument says on which side of the replay step the call is made. Comparing it with
// m_ReplayStarted lets the first side act only until the start and the second side only after it.
void CApplication::StepHeadlessReplay(const CTimeGroup& root, bool played)
{
    if (m_Headless.replay.empty() || m_ReplaySettled || played != m_ReplayStarted)
        return;
    InputReplay& replay = InputReplay::Instance();
    if (!m_ReplayStarted)
    {
        m_ReplayStarted = true;
        replay.Start(root);
        diag::CLog::Instance().Write("app", 1, "replay %s started (%zu records)", m_Headless.replay.c_str(),
                                     replay.Records().size());
        return;
    }
    if (replay.IsPlaying())
        return;
    // Stopped by hand (the hot key) or played out: either way the run settles and ends.
    if (m_ReplayEndedAt < 0)
    {
        // A negative value means that the replay has not ended yet, so the end is noted and logged
        // once.
        m_ReplayEndedAt = root.m_Time;
        diag::CLog::Instance().Write("app", 1, "replay %s played %u records", m_Headless.replay.c_str(),
                                     replay.NextIndex());
    }
    // The game runs on for a while so that the effects of the last input can play out. An end at
    // 5000 with replaySettleMs at 2000 settles at the first frame whose time is 7000 or more.
    if (root.m_Time - m_ReplayEndedAt >= m_Headless.replaySettleMs)
        m_ReplaySettled = true;
}

// True means the request was taken: a later frame is drawn whole, captured, and then quits the
// shell. False means there is no headless run, no screenshot to wait for, or the run is over
// already.
bool CApplication::EndHeadlessRunAfterNextFrame()
{
    const bool running = m_Headless.frames > 0 || !m_Headless.replay.empty();
    if (!running || m_Headless.screenshot.empty() || m_HeadlessDone)
        return false;
    m_HeadlessEndRequested = true;
    return true;
}

// RenderFrame asks before drawing and FinishHeadlessFrame asks again afterwards. The answer can
// change in between when the end is requested while the frame is being drawn. Once the run is done
// it stays false, so the finish happens a single time.
bool CApplication::HeadlessRunEndsThisFrame() const
{
    const bool framesDone = m_Headless.frames > 0 && m_HeadlessFrames >= m_Headless.frames;
    return !m_HeadlessDone && (framesDone || m_ReplaySettled || m_HeadlessEndRequested);
}

void CApplication::FinishHeadlessFrame(graphics::CRenderer& renderer)
{
    if (!HeadlessRunEndsThisFrame())
        return;
    // Asked to end while this frame was drawn unseen: the next frame, drawn whole, is the last.
    if (!m_Headless.screenshot.empty() && renderer.Device().m_DropScreenDraws)
        return;
    // Set ahead of OnClose and Quit, so that EndHeadlessRunAfterNextFrame, if called from there,
    // answers false instead of asking for another last frame.
    m_HeadlessDone = true;
    if (!m_Headless.screenshot.empty())
    {
        uint32_t width = 0, height = 0;
        // A failed screenshot is logged and leaves m_HeadlessShotWritten false, but the run ends
        // all the same.
        m_HeadlessShotWritten = WriteScreenshot(renderer, m_Headless.screenshot, width, height);
        if (m_HeadlessShotWritten)
            diag::CLog::Instance().Write("app", 1, "screenshot %s written (%ux%u)",
                                         m_Headless.screenshot.c_str(), width, height);
        else
            diag::CLog::Instance().Write("app", 3, "the screenshot %s could not be written",
                                         m_Headless.screenshot.c_str());
    }
    // Asked to end, the run was closed already by whoever asked.
    if (!m_HeadlessEndRequested)
        OnClose();
    if (m_SystemIntegration != nullptr)
        m_SystemIntegration->Quit();
}

} // namespace ob::core

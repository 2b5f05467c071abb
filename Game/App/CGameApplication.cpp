/*
 * Takes the game from its first window to its last save. Init prepares the shell, the packages and
 * the loading window and defers the download of the mandatory items; StartLogin, StartGame and
 * LoadGameData then follow one another through callbacks, with the intro in between for a new
 * player. LoadGameData ends by setting m_Started, and saving, push updates and most of the
 * teardown depend on that flag. Update drives the services and the deferred calls once per frame
 * on the main thread. The small link classes show this object to saved game, windows and schedules
 * through interfaces, and they look services up at each call.
 */
#include "Game/App/CGameApplication.h"

#include "Game/App/CGamePaths.h"
#include "Game/App/CLocalState.h"
#include "Game/App/DownloadingHost.h"
#include "Game/App/GameRegistrations.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Events/CTimeClient.h"
#include "Game/Online/CUserManager.h"
#include "Game/Online/CVersionChecker.h"
#include "Game/Purchase/CPurchaseHandler.h"
#include "Game/Services/EventsStartup.h"
#include "Game/Services/GameDataStartup.h"
#include "Game/Services/HogWindowsStartup.h"
#include "Game/Services/MapModelStartup.h"
#include "Game/Services/MapWindowsStartup.h"
#include "Game/Services/OnlineStartup.h"
#include "Game/Services/PurchaseObservers.h"
#include "Game/Services/QuestsStartup.h"
#include "Game/Services/ScheduleHost.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Root/CGameState.h"
#include "Game/State/Root/GameStateLinks.h"
#include "Game/Windows/Rewards/CDropManager.h"
#include "Game/Windows/Session/CInternetMonitor.h"

#include "engine/core/CGameConfig.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/core/CTimeSystem.h"
#include "engine/core/app/CCursorManager.h"
#include "engine/core/app/CStandaloneApplicationWindows.h"
#include "engine/core/app/FramePacer.h"
#include "engine/core/app/GestureRecognizers.h"
#include "engine/diag/CLog.h"
#include "engine/fs/CFileManager.h"
#include "engine/graphics/CFontsFactory.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CTextRender.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CPackage.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/ResultCodes.h"
#include "engine/res/CStringsFactory.h"
#include "os/message_box.h"
#include "qe/CLevelLoader.h"

#include <cstdio>

namespace game
{

namespace
{

const char* const kChannel = "CGameApplication";
// Passed to StopBankPriceThreads when the application shuts down.
constexpr std::chrono::milliseconds kPriceThreadsBound{15000};

// The saved game reaches the map, the funds holder, the tutorial and the application through the
// services installed when it asks, so a subsystem that lands later is seen at once.
class CMapLink : public IMapStateWriter
{
public:
    void WriteState(CMapState& state) override
    {
        auto map = Service<IMapModelStartup>();
        // Without a current map the state is left untouched, so a save made before the map exists
        // keeps the map data it already holds.
        if (map->HasCurrentMap())
            map->WriteMapState(state);
    }
};

class CFundsLink : public IFundsStateWriter
{
public:
    void WriteState(CFundsState& state) override { Service<IGameDataStartup>()->WriteFundsState(state); }
};

// The purchase handler's observers for windows outside the purchase layer (the sale windows).
class CHandlerObservers final : public IPurchaseObservers
{
public:
    explicit CHandlerObservers(std::shared_ptr<CPurchaseHandler> handler) : m_Handler(std::move(handler)) {}
    void AddObserver(IProductPurchaseObserver* observer, int priority) override
    {
        m_Handler->Observers().AddObserver(observer, priority);
    }
    void RemoveObserver(IProductPurchaseObserver* observer) override
    {
        m_Handler->Observers().RemoveObserver(observer);
    }

private:
    // Shared ownership keeps the handler alive for as long as this object is installed as a
    // service.
    std::shared_ptr<CPurchaseHandler> m_Handler;
};

// The game windows' view of the application and its local state.
class CGameSession : public IGameSession
{
public:
    explicit CGameSession(const CGameApplication& app) : m_App(app) {}
    bool HasGameStarted() override { return m_App.IsStarted(); }
    bool GetProofPurchase() override
    {
        const CLocalState* state = CLocalState::Get();
        // Without a local state the answer is true, so the setting counts as on.
        return state == nullptr || state->m_ProofPurchase.Get();
    }
    void SetProofPurchase(bool on) override
    {
        if (CLocalState* state = CLocalState::Get())
            state->m_ProofPurchase.Set(on);
    }
    void SaveLocalState() override
    {
        if (CLocalState* state = CLocalState::Get())
            state->Save();
    }

private:
    const CGameApplication& m_App;
};

// The settings and quit windows' view of the application: the local state's volumes and screen
// mode, the application's screen switch and close handling, the player and the game version.
class CGameSessionSettings : public ISessionSettings
{
public:
    explicit CGameSessionSettings(CGameApplication& app) : m_App(app) {}
    float GetSoundVolume() override
    {
        const CLocalState* state = CLocalState::Get();
        // Full volume is the answer as long as there is no local state; the music below does the
        // same.
        return state != nullptr ? state->m_Sound.Get() : 1.0f;
    }
    void SetSoundVolume(float value) override
    {
        if (CLocalState* state = CLocalState::Get())
        {
            // Stored first, because ApplyVolumes takes no argument and works from what the state
            // holds.
            state->m_Sound.Set(value);
            state->ApplyVolumes();
        }
    }
    float GetMusicVolume() override
    {
        const CLocalState* state = CLocalState::Get();
        return state != nullptr ? state->m_Music.Get() : 1.0f;
    }
    void SetMusicVolume(float value) override
    {
        if (CLocalState* state = CLocalState::Get())
        {
            state->m_Music.Set(value);
            state->ApplyVolumes();
        }
    }
    bool GetScreenMode() override
    {
        const CLocalState* state = CLocalState::Get();
        return state != nullptr && state->m_ScreenMode.Get();
    }
    // Only remembers the choice. The window itself changes in ApplyScreenMode, so a caller that
    // wants both must call both.
    void SetScreenMode(bool fullscreen) override
    {
        if (CLocalState* state = CLocalState::Get())
            state->m_ScreenMode.Set(fullscreen);
    }
    void ApplyScreenMode(bool fullscreen) override { m_App.ApplyScreenMode(fullscreen); }
    void RunCloseHandling() override { m_App.OnClose(); }
    std::string GetPlayerGuid() override
    {
        // Asks Exists first, so that a query for the guid does not reach for a manager that is not
        // there; the caller gets an empty text then.
        return CUserManager::Exists() ? CUserManager::Instance().GetGuid() : std::string();
    }
    std::string GetLocalVersion() override { return CVersionChecker().GetLocalVersion(); }

private:
    CGameApplication& m_App;
};

class CTutorialLink : public ITutorialGate
{
public:
    bool IsActive() const override { return Service<IQuestsStartup>()->IsTutorialActive(); }
    bool IsIntroQuestComplete() const override { return Service<IQuestsStartup>()->IsIntroQuestComplete(); }
};

class CApplicationLink : public IApplicationControl
{
public:
    explicit CApplicationLink(CGameApplication& app) : m_App(app) {}
    void OnClose() override { m_App.OnClose(); }
    // EndHeadlessRunAfterNextFrame is asked first and, when it returns true, the run ends by
    // itself. Otherwise the system integration is told to quit, provided there is one.
    void Quit() override
    {
        // A headless run still draws the frame that shows why it ends, for its screenshot.
        if (!m_App.EndHeadlessRunAfterNextFrame() && m_App.m_SystemIntegration != nullptr)
            m_App.m_SystemIntegration->Quit();
    }

private:
    CGameApplication& m_App;
};

// The appearance schedules' files live in the properties folder; they follow the main window's
// activation.
class CGameScheduleHost : public IScheduleHost
{
public:
    explicit CGameScheduleHost(CGameApplication& app) : m_App(app) {}
    std::string GetPropertiesFolder() override
    {
        const CGamePaths& paths = CGamePaths::Instance();
        // An empty root path means the game's folders are not known yet; an empty text then tells
        // the caller so, in place of a path without a root.
        return paths.GetRootPath().Empty() ? std::string() : paths.GetPropertiesPath().ToUtf8();
    }
    void ConnectActivation(const void* tag, std::function<void(bool)> listener) override
    {
        // The tag is the listener's identity: the same pointer must be given to
        // DisconnectActivation to remove it.
        m_App.ActivationSignal().Connect(tag, std::move(listener));
    }
    void DisconnectActivation(const void* tag) override { m_App.ActivationSignal().Disconnect(tag); }

private:
    CGameApplication& m_App;
};

// Null when no settings are loaded, so each caller tests the result and goes on with its own
// defaults.
ob::core::CSettingsGroup* SettingsGroup()
{
    ob::core::CGameConfig& config = ob::core::CGameConfig::Instance();
    return config.m_Settings ? config.m_Settings->FindGroup(ob::ShortString("settings")) : nullptr;
}

// Does nothing when the configuration has no settings tree; the file is then skipped without a
// message.
void LoadSettingsFile(const char* path)
{
    ob::core::CGameConfig& config = ob::core::CGameConfig::Instance();
    if (config.m_Settings)
        config.m_Settings->LoadXml(ob::fs::CPath::FromUtf8(path));
}

} // namespace

// What the overlay keeps between frames. It is made at the first drawing, so a run without the
// debug setting never has one.
struct CGameApplication::DebugOverlay
{
    // Set after the first search for the font, whether it was found or not, so the search is not
    // repeated every frame.
    bool looked = false;
    std::shared_ptr<ob::graphics::CFont> font;
    ob::core::CTimer* timer = nullptr;
    // The timer's reading when the shown number was last renewed.
    int32_t sampleTime = 0;
    // Frames drawn since that reading; it becomes shownFps and starts again at 0.
    int frames = 0;
    int shownFps = 0;
    ob::graphics::CTextRender text;
};

// The session, settings and schedule objects get a reference to an application still under
// construction. Their constructors only store it and use it when a window or schedule asks later.
CGameApplication::CGameApplication()
    : CApplication(ob::ShortString("profile1")), m_Purchases(std::make_unique<CGamePurchases>()),
      m_Session(std::make_unique<CScopedService<IGameSession>>(std::make_shared<CGameSession>(*this))),
      m_ScheduleHost(
          std::make_unique<CScopedService<IScheduleHost>>(std::make_shared<CGameScheduleHost>(*this))),
      m_SessionSettings(std::make_unique<CScopedService<ISessionSettings>>(
          std::make_shared<CGameSessionSettings>(*this)))
{
    SetGameStateLinks({std::make_shared<CMapLink>(), std::make_shared<CFundsLink>(),
                       std::make_shared<CTutorialLink>(), std::make_shared<CApplicationLink>(*this)});
    SetDownloadingApplication(this);
}

CGameApplication::~CGameApplication()
{
    // Mirrors the constructor: the links hold references to this object, so they are withdrawn
    // before its members go.
    SetDownloadingApplication(nullptr);
    SetGameStateLinks({});
}

// False stops the start. The steps build on each other, so a new one belongs after whatever it
// reads: local state, then packages, widget creators, windows and saved game.
bool CGameApplication::Init()
{
    // A shell set from outside is kept. Otherwise m_OwnShell owns a new one and
    // m_SystemIntegration merely points to it.
    if (m_SystemIntegration == nullptr)
    {
        m_OwnShell = std::make_unique<ob::core::CStandaloneApplicationWindows>();
        m_SystemIntegration = m_OwnShell.get();
    }
    Renderer().SetSourceSize(kDesignWidth, kDesignHeight);
    ob::core::SetFrameRate(60);
    if (!CApplication::Init())
        return false;
    if (ob::res::CGraphicsFactory* graphics = ob::res::CGraphicsFactory::Instance())
    {
        // 0x10000000 is 256 times 2 to the 20th and the high mark 512 times, the unit in which the
        // debug overlay shows the factory's total.
        graphics->m_LowMark = 0x10000000;
        graphics->m_HighMark = 0x20000000;
    }
    // Bound before ApplyScreenMode runs below, since its windowed path goes through m_Resolutions
    // and not straight to ChangeScreenMode.
    m_Resolutions.Bind(&Renderer(), [this](bool fullscreen, bool flag, int width, int height)
                       { ChangeScreenMode(fullscreen, flag, width, height); });
    // Makes the local state; the next line and the volumes further down use Get() without a null
    // test.
    CLocalState::Instance();
    ApplyScreenMode(CLocalState::Get()->m_ScreenMode.Get());
    LoadStartupPackages();
    // Downloaded content lies in the game's folder, which the engine's package search does not read.
    Service<IOnlineStartup>()->RegisterInstalledPackages();
    auto& recognizers = Input().Recognizers();
    recognizers.Add(std::make_shared<ob::gui::gestures::CTapGestureRecognizer>());
    recognizers.Add(std::make_shared<ob::gui::gestures::CDoubleTapGestureRecognizer>());
    recognizers.Add(std::make_shared<ob::gui::gestures::CDragGestureRecognizer>());

    std::string checksumText;
    // Stops before any game window or saved game exists, so damaged resources cannot affect
    // either.
    if (!Service<IGameDataStartup>()->CheckResourcesChecksum(checksumText))
    {
        os::ShowMessageBox(ob::res::LocalizedUtf8("$796"), ob::res::LocalizedUtf8("$6207"),
                           os::MessageBoxKind::Error);
        return false;
    }
    // Comes before the loading window, because a template names its widgets by the types
    // registered here.
    RegisterWidgetCreators();
    auto windows = Service<IWindowsCoreStartup>();
    m_LoadingWindow = windows->ShowLoadGameWindow();
    CLocalState::Get()->ApplyVolumes();
    auto online = Service<IOnlineStartup>();
    online->CreateSaveManager();
    online->CreateSaveSynchronizerIfAbsent();
    CGameState::Instance();
    // Made once, at the first Init that gets this far, and kept until the process ends.
    static qe::CLevelLoader levelLoader;
    // Runs at the end of the first Update, after Init has returned; m_LoadingWindow is read at
    // that moment, not now.
    Defer([this] { Service<IOnlineStartup>()->DownloadMandatoryItems(m_LoadingWindow, *this); });
    windows->SetupCursors();
    return true;
}

void CGameApplication::StartLogin()
{
    auto online = Service<IOnlineStartup>();
    // One-shot: the first announcement removes the listener and loads the saved game.
    online->ConnectLoginListener(this,
                                 [this](int)
                                 {
                                     auto users = Service<IOnlineStartup>();
                                     users->RemoveLoginListener(this);
                                     users->LoadBeforeGameStart([this] { StartGame(); });
                                 });
    // Announced only after the listener is connected; the other way round nobody would hear it and
    // the game would not start.
    online->AnnounceLogin();
}

void CGameApplication::ConnectActivation(const void* owner, std::function<void(bool)> listener)
{
    m_Activation.Connect(owner, std::move(listener));
}

// Reached when LoadBeforeGameStart calls back. It either goes on to LoadGameData, directly or by
// way of the intro, or ends the run when the static data is missing.
void CGameApplication::StartGame()
{
    CGameState::CheckEarlyState();
    if (!Service<IGameDataStartup>()->BuildStaticData())
    {
        // Without its descriptions nothing of the game can be built: stop as a damaged data file does.
        ob::diag::CLog::Instance().Write(kChannel, 3, "the static descriptions did not load: the start stops");
        os::ShowMessageBox(ob::res::LocalizedUtf8("$796"), ob::res::LocalizedUtf8("$6207"),
                           os::MessageBoxKind::Error);
        // The return below leaves m_Started false, so SaveAll writes no game state for this run
        // and Shutdown skips the part that undoes LoadGameData.
        m_StartFailed = true;
        if (m_SystemIntegration != nullptr)
            m_SystemIntegration->Quit();
        return;
    }
    auto quests = Service<IQuestsStartup>();
    quests->RegisterScriptCommands();
    quests->LoadTutorialLevel();
    auto online = Service<IOnlineStartup>();
    online->CreatePushClient();
    online->BuildPersonsRegistry();
    // A missing state counts as an intro not yet played. On that path LoadGameData waits for
    // OnIntroFinished, while the player id is requested right away in both cases.
    if (CGameState::Get() != nullptr && CGameState::Get()->m_IntroPlayed.Get())
        LoadGameData();
    else
        Service<IWindowsCoreStartup>()->ShowIntroWindow([this](int value) { OnIntroFinished(value); });
    online->RequestPlayerId();
}

void CGameApplication::OnIntroFinished(int value)
{
    // 0 does not count as the end: the flag stays unset and the load does not begin.
    if (value == 0)
        return;
    if (CGameState* state = CGameState::Get())
        state->m_IntroPlayed.Set(true);
    // Replaces the loading window kept since Init, so that the player sees one again after the
    // intro.
    m_LoadingWindow = Service<IWindowsCoreStartup>()->ShowLoadGameWindow();
    m_LoadingWindow->SetCountdown(500);
    // The load starts when the countdown runs out, not inside the intro's own callback.
    m_LoadingWindow->ConnectCountdownElapsed([this] { LoadGameData(); });
}

// Builds the playable game in a fixed order: descriptions first, then the object types, funds,
// triggers and quests, then purchases and the map window. The quests start last, when all they can
// refer to is there.
void CGameApplication::LoadGameData()
{
    for (const char* file : {"properties/map/Map.xml", "properties/map/HouseTypes.xml",
                             "properties/map/Houses.xml", "properties/map/GoalHouses.xml"})
        LoadSettingsFile(file);
    LoadHogDescriptions("properties/map/hogs");
    for (const char* file : {"properties/map/Blockers.xml", "properties/map/Occupiers.xml",
                             "properties/common/BankOptions.xml", "properties/common/StoreArtefacts.xml"})
        LoadSettingsFile(file);
    RegisterGameMinigames();
    RegisterMapObjectTypes();
    auto data = Service<IGameDataStartup>();
    // The holder must exist before ApplySavedFunds fills it further down.
    data->CreateFundsHolder();
    if (ob::res::CResourceManager* resources = ob::res::CResourceManager::Instance())
        resources->LoadAsset(ob::ShortString("basic_gui"));
    auto quests = Service<IQuestsStartup>();
    quests->LoadTriggers();
    quests->LoadQuests();
    data->ApplySavedFunds();
    // The purchase layer starts after the saved funds are in place, so a purchase granted from
    // here on adds to them.
    m_Purchases->Start(CGamePaths::Instance().GetSavesPath().ToUtf8() + "/purchases");
    // Installs the real observers when nothing is installed or only the placeholder is. Any other
    // service already there stays, and without a handler nothing changes.
    if (m_Purchases->Handler() && (!CServiceRegistry::Instance().IsInstalled<IPurchaseObservers>() ||
                                   Service<IPurchaseObservers>() == NoPurchaseHandlerObservers()))
        InstallService<IPurchaseObservers>(std::make_shared<CHandlerObservers>(m_Purchases->Handler()));
    auto online = Service<IOnlineStartup>();
    online->BindDownloadStates();
    // A missing map window is logged and the rest still runs, so quests, session start and saving
    // work without the map screen.
    if (auto map = Service<IMapWindowsStartup>()->CreateMapWindow())
        SetRootWindow(map);
    else
        ob::diag::CLog::Instance().Write(kChannel, 1, "no map window: the start ends without the map screen");
    quests->StartQuests();
    quests->CheckAllTriggers();
    online->StartAdditionalProfile();
    Service<IWindowsCoreStartup>()->StartInternetMonitor();
    online->SendSessionStart();
    online->FetchPushNow();
    // Set when everything above exists. From here on SaveAll writes the game state and Shutdown
    // takes apart what this method built.
    m_Started = true;
    // Fetches push data again at each return to the window; the fetch above covers the start
    // itself.
    m_Activation.Connect(this,
                         [](bool active)
                         {
                             if (active)
                                 Service<IOnlineStartup>()->FetchPushNow();
                         });
}

// Runs from the first frame on, long before the game has started, so whatever is built later is
// tested for before it is updated.
void CGameApplication::Update()
{
    // The purchase layer's grants and the internet monitor's changes arrive here, on the main thread.
    m_Purchases->Update();
    CInternetMonitor::Instance().DispatchChanges();
    auto online = Service<IOnlineStartup>();
    online->UpdateSyncClient();
    online->UpdateDownloadingHolder();
    // The registry is built in StartGame, so the frames of download and login skip this.
    if (online->IsPersonsRegistryBuilt())
        online->UpdatePersonsRegistry();
    if (online->HasUserManager())
        online->UpdateUserManager();
    CTimeClient::Instance().Poll();
    online->UpdateStatistics();
    // Made once, in the first Update; the tick below can then rely on it.
    if (!m_VersionCheckerMade)
    {
        online->CreateVersionChecker();
        m_VersionCheckerMade = true;
    }
    online->TickVersionChecker();
    if (m_Started && online->HasPushClient())
        online->UpdatePushClient();
    // Each call is taken off the queue before it runs, so it may defer further calls itself. Those
    // run in the same pass, and a call that always deferred itself again would keep this loop from
    // ending.
    while (!m_Deferred.empty())
    {
        std::function<void()> call = std::move(m_Deferred.front());
        m_Deferred.pop_front();
        call();
    }
}

void CGameApplication::Defer(std::function<void()> call)
{
    // An empty function is dropped here, because calling it in Update would throw
    // std::bad_function_call.
    if (call)
        m_Deferred.push_back(std::move(call));
}

void CGameApplication::Draw(ob::graphics::CRenderer& renderer)
{
    // The screen is drawn first, so the overlay lies on top of it.
    CApplication::Draw(renderer);
    const ob::core::CSettingsGroup* settings = SettingsGroup();
    if (settings != nullptr && settings->GetAttributeInt(ob::ShortString("debug")) != 0)
        DrawDebugOverlay(renderer);
}

// The first call only searches for the font and returns. Without the font later calls still count
// frames but draw nothing.
void CGameApplication::DrawDebugOverlay(ob::graphics::CRenderer& renderer)
{
    if (!m_Debug)
        m_Debug = std::make_unique<DebugOverlay>();
    DebugOverlay& debug = *m_Debug;
    if (!debug.looked)
    {
        debug.looked = true;
        ob::res::CResourceManager* resources = ob::res::CResourceManager::Instance();
        auto* fonts = resources
                          ? dynamic_cast<ob::res::CFontsFactory*>(resources->FindFactory(ob::res::kTypeFont))
                          : nullptr;
        if (fonts != nullptr)
            debug.font = fonts->FindFont(ob::ShortString("font_replica02"));
        return;
    }
    ++debug.frames;
    if (debug.timer == nullptr)
        debug.timer = ob::core::CTimeSystem::Instance().CreateTimer();
    // With sampleTime 4000 and m_Elapsed 5016 the difference is 1016, so the frames counted since
    // then are shown and sampleTime becomes 5016. Up to a difference of 1000 the old number stays.
    if (debug.timer->m_Elapsed - debug.sampleTime > 1000)
    {
        debug.shownFps = debug.frames;
        debug.frames = 0;
        debug.sampleTime = debug.timer->m_Elapsed;
    }
    if (!debug.font)
        return;
    const ob::res::CGraphicsFactory* graphics = ob::res::CGraphicsFactory::Instance();
    // Shifting by 20 divides by 1048576 and drops the rest: a total of 300000000 shows as 286.
    const uint32_t usedMiB = graphics ? graphics->m_Total >> 20 : 0;
    const ob::misc::IntVector cursor = ob::gui::CCursorManager::Instance().Position();
    char text[255];
    // The first line holds the frame count and the graphics memory, the second the cursor's
    // position.
    std::snprintf(text, sizeof text, "%d %u\n%d,%d", debug.shownFps, usedMiB, cursor.x, cursor.y);
    const ob::WString wide = ob::Utf8ToWide(text);
    const int32_t box[4] = {0, 0, kDesignWidth, kDesignHeight};
    // Magenta, drawn opaque.
    ob::misc::Color magenta;
    ob::graphics::ColorFromArgb(magenta, 0xffff00ffu);
    const ob::misc::Color none{0, 0, 0, 0};
    debug.text.DrawText(renderer, debug.font.get(), wide.c_str(), box, 0, magenta, none, none, none, -1, -1);
}

// Hides an open hidden-object window while the application is inactive and shows it again on
// return, after the listeners have been told.
void CGameApplication::OnActivate(bool active)
{
    auto hog = Service<IHogWindowsStartup>()->OpenHogWindow();
    if (active)
    {
        m_Activation.Emit(true);
        // Clearing the hidden flag runs its hook (and the disabled hook when that changes).
        if (hog && hog->HasFlags(ob::gui::kWidgetHidden))
            hog->ClearFlags(ob::gui::kWidgetHidden);
        return;
    }
    ob::diag::CLog::Instance().Write(kChannel, 0, "~~~ ACTIVATE");
    if (hog)
        hog->SetFlags(ob::gui::kWidgetHidden);
    // Asks for a redraw, so that the picture follows the window just hidden.
    m_RedrawRequest = true;
}

// Credits and saves but does not end the run. The settings window and the application link call it
// too, so it may run more than once.
void CGameApplication::OnClose()
{
    if (Service<IMapModelStartup>()->HasCurrentMap())
    {
        // The drops of the screen in front: the event window's, else the friend's map's, else the map's.
        if (!Service<IEventsStartup>()->FinishEventWindowDrops() &&
            !Service<IOnlineStartup>()->FinishVisitDrops())
            Service<IMapModelStartup>()->FinishMapDrops();
    }
    // Whatever still flies on any screen is credited before the save, so quitting loses nothing.
    CDropManager::FinishAllManagers();
    SaveAll();
}

// The local state is saved at any time, the game state only after LoadGameData has finished. A
// quit during the intro thus writes no half-built game from here.
void CGameApplication::SaveAll()
{
    if (CLocalState* local = CLocalState::Get())
        local->Save();
    if (m_Started)
        if (CGameState* state = CGameState::Get())
            state->SaveIfAllowed(true);
}

// Takes things down against the order in which they were built: threads, windows, then what the
// windows used, and last the parts that exist even when the game never started.
void CGameApplication::Shutdown()
{
    // A bank opened just before the quit may still be asking the shell for prices: the purchase
    // layer and the shell client go below, so wait for those threads first (a stuck call holds the
    // quit no longer than a few of the client's time-outs).
    StopBankPriceThreads(kPriceThreadsBound);
    // The windows the event tutorial queued close with the others, while the game state lives.
    Service<IEventsStartup>()->ReleaseTutorial();
    CApplication::Shutdown();
    // The session views above test for a missing local state and answer with their defaults.
    CLocalState::Destroy();
    auto online = Service<IOnlineStartup>();
    // Guards what only a completed LoadGameData guarantees; after a failed or interrupted start
    // this block is skipped.
    if (m_Started)
    {
        online->CancelAndDestroyStatistics();
        online->DestroyVersionChecker();
        // The purchase layer stops before the funds holder goes, so no grant can arrive without a
        // holder to take it.
        m_Purchases->Shutdown();
        auto data = Service<IGameDataStartup>();
        data->DestroyFundsHolder();
        data->FreeDescriptions();
        data->DestroyStaticData();
        // Saving is finished before the state it works on is destroyed, and the save manager goes
        // only after both.
        CGameState::FinishSaving();
        CGameState::Destroy();
        online->DestroySaveManager();
        online->DestroySaveSynchronizer();
    }
    // Not tied to m_Started, as these parts are already in use while the game is still downloading
    // and logging in.
    online->DestroyDownloadingHolder();
    online->DestroySalesManager();
    online->DestroyUserManager();
    m_LoadingWindow.reset();
    CApplication::Shutdown();
}

void CGameApplication::ApplyScreenMode(bool fullscreen)
{
    Renderer().SetScaleMode(1);
    int width = 0, height = 0;
    // Zero stands for a size not given in the settings.
    if (const ob::core::CSettingsGroup* settings = SettingsGroup())
    {
        width = settings->GetAttributeInt(ob::ShortString("screen_width"));
        height = settings->GetAttributeInt(ob::ShortString("screen_height"));
    }
    ob::core::WinRect work{};
    if (m_SystemIntegration != nullptr)
        m_SystemIntegration->GetWorkArea(work);
    if (fullscreen)
    {
        // Full screen passes 0 and 0: the configured size plays no part in it.
        ChangeScreenMode(true, true, 0, 0);
        return;
    }
    // One missing value discards both. With a width of 1280, no height and a work area from 0,0 to
    // 1920,1040, the window gets 1920 by 1040.
    if (width == 0 || height == 0)
    {
        width = work.right - work.left;
        height = work.bottom - work.top;
    }
    // The resolution list, not this method, makes the change, through the callback bound in Init.
    m_Resolutions.Select({width, height});
}

// The view is given in design units from the origin, whatever size the window has.
void CGameApplication::GetViewRect(ViewRect& rect) const
{
    const CResolutionList::Size design = m_Resolutions.DesignSize();
    rect = {0.0f, 0.0f, float(design.width), float(design.height)};
}

void CGameApplication::RegisterWidgetCreators()
{
    RegisterGameWidgetCreators();
}

// Loads the startup packages into a new list and finishes them together. On a repeated call the
// old list is held in replaced until the new loads are in place, so a package in both is not
// dropped in between.
void CGameApplication::LoadStartupPackages()
{
    ob::res::CResourceManager* resources = ob::res::CResourceManager::Instance();
    if (resources == nullptr)
        return;
    const ob::res::PendingPackagesPtr replaced = m_PackageList;
    m_PackageList = std::make_shared<ob::res::PendingPackages>();
    // The engine's global and this object share one list, so entries added through either are seen
    // by both.
    ob::res::g_PendingPackages = m_PackageList;
    for (const ob::ShortString& name : resources->GetPackageNames())
    {
        // A match anywhere in the name is enough to leave the package out, and upper and lower
        // case differ.
        if (std::string_view(name.c_str()).find("hidden") != std::string_view::npos)
            continue;
        resources->LoadPackage(name, m_PackageList);
        ob::diag::CLog::Instance().Write(kChannel, 1, "Package %s loaded", name.c_str());
    }
    // Done after the loop and not per package, so the pending work is finished with all of them
    // loaded.
    Relink();
    // A replaced context's loads are given back once the new one holds its own.
    if (replaced)
        for (const std::weak_ptr<ob::res::CPackage>& entry : *replaced)
            if (std::shared_ptr<ob::res::CPackage> package = entry.lock())
                package->Unload(false, false);
}

// Goes through the whole list on each call, including packages finished before. The entries are
// weak, so the list keeps no package alive and one that is gone is only logged. m_PackageList must
// exist.
void CGameApplication::Relink()
{
    for (const std::weak_ptr<ob::res::CPackage>& entry : *m_PackageList)
    {
        if (std::shared_ptr<ob::res::CPackage> package = entry.lock())
            package->FinishPending();
        else
            ob::diag::CLog::Instance().Write("res", 3, "%s", ob::res::kAbnormalUsageLine);
    }
}

// Has an effect only after LoadStartupPackages has made the list.
void CGameApplication::RegisterPackageFile(const ob::fs::CPath& file, bool relink)
{
    if (!m_PackageList)
        return;
    ob::res::CResourceManager* resources = ob::res::CResourceManager::Instance();
    if (resources == nullptr)
        return;
    ob::ShortString name;
    // A missing or unreadable file was logged by the manager; the profile goes on without it.
    if (resources->RegisterPackageFile(file, name, true) == ob::res::kResOk)
        ob::diag::CLog::Instance().Write(kChannel, 1, "Package %s registered", name.c_str());
    // Relinks even when this file failed to register, since other packages may still be waiting.
    if (relink)
        Relink();
}

void CGameApplication::LoadPackage(const char* name, bool flag)
{
    if (!m_PackageList || name == nullptr)
        return;
    ob::res::CResourceManager* resources = ob::res::CResourceManager::Instance();
    if (resources == nullptr)
        return;
    const ob::ShortString id(name);
    auto it = resources->FindRegisteredPackage(id, false);
    // A name that was never registered is ignored without a message, so a download must be
    // registered before it is loaded.
    if (it == resources->PackagesEnd())
        return;
    (void)flag; // the engine's load takes no flag: a registered package loads incrementally
    resources->LoadPackage(id, m_PackageList);
    Relink();
}

// Loads every XML file found in the folder into the shared settings tree, so a new scene needs
// only its file there and no entry in code.
void CGameApplication::LoadHogDescriptions(const std::string& folder)
{
    static const ob::WString kPattern = u"*.xml";
    ob::core::CGameConfig& config = ob::core::CGameConfig::Instance();
    if (!config.m_Settings)
        return;
    // A build without hidden-object scenes has no such folder: nothing to load, nothing to report.
    const ob::fs::CFileManager::OptionalListing optional(true);
    const ob::fs::FileEntryList files =
        ob::fs::CFileManager::Instance().Enumerate(ob::fs::CPath::FromUtf8(folder), kPattern, false, true);
    for (const ob::fs::FileEntry& entry : files)
        config.m_Settings->LoadXml(entry.m_Path);
}

} // namespace game

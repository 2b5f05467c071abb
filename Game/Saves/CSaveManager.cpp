/*
 * Keeps the player's local save and the server's copy in step. A login or the return of the
 * internet leads to a download, whose session id is compared with the local one; a mismatch opens
 * a conflict window, where taking the server's copy installs and uploads it and closes the game.
 * One flag, m_ConflictWindowOpen, covers a conflict from its discovery to its answer, so there is
 * one at a time. A window's answer and a conflict found too early wait in m_Deferred and
 * m_PendingConflict until Update, due each frame, acts on them before stepping the sync client.
 */
#include "Game/Saves/CSaveManager.h"

#include "Game/Online/CUserManager.h"
#include "Game/Saves/CSavesConflictWindow.h"
#include "Game/Saves/SaveDocument.h"
#include "Game/Services/IGameSession.h"
#include "Game/Services/SaveLocalState.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Root/CGameState.h"
#include "Game/State/Root/GameStateLinks.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Session/CInternetMonitor.h"

#include "engine/diag/CLog.h"
#include "engine/res/GenerateGuidString.h"

namespace game
{

namespace
{

constexpr const char* kChannel = "CSaveManager";

void Log(const char* text)
{
    ob::diag::CLog::Instance().Write(kChannel, 1, "%s", text);
}

std::unique_ptr<CSaveManager>& TheInstance()
{
    // The process's monitor is made first, so it is destroyed after a manager still alive at exit,
    // whose destructor disconnects from it.
    CInternetMonitor::Instance();
    static std::unique_ptr<CSaveManager> instance;
    return instance;
}

// Before the map is up, or while a new root is on its way, the top window is one that goes, and a
// modal child of it would go unanswered with it.
bool CanShowConflictWindow()
{
    return Service<IGameSession>()->HasGameStarted() && !IsRootWindowChanging();
}

// Get() alone may give null, as StoreSessionSaveId allows for. The call to Instance() before it is
// what lets the callers here use the result unchecked.
CGameState* GameState()
{
    CGameState::Instance();
    return CGameState::Get();
}

} // namespace

void CSaveManager::Create(CInternetMonitor* monitor)
{
    if (!TheInstance())
        TheInstance() =
            std::make_unique<CSaveManager>(monitor != nullptr ? *monitor : CInternetMonitor::Instance());
}

CSaveManager* CSaveManager::Instance()
{
    return TheInstance().get();
}

void CSaveManager::Destroy()
{
    TheInstance().reset();
}

CSaveManager::CSaveManager(CInternetMonitor& monitor)
    : m_Monitor(monitor), m_SessionSaveId(ob::misc::GenerateGuidString()),
      m_Self(std::make_shared<CSaveManager*>(this))
{
    ob::diag::CLog::Instance().Write(kChannel, 1, "m_SessionSaveId: %s", m_SessionSaveId.c_str());
    m_Monitor.changed.Connect(this,
                              [this](bool available)
                              {
                                  if (available)
                                      CheckServerSave();
                              });
}

// Both steps are needed. The disconnect stops availability changes from reaching a dead object,
// and the null tells a callback that has already locked m_Self, and so keeps the shared pointer
// alive, that the manager behind it is gone.
CSaveManager::~CSaveManager()
{
    m_Monitor.changed.Disconnect(this);
    *m_Self = nullptr;
}

// The loaded state has to be applied first, because the player id is read out of it. An empty
// callback gives 0.
int CSaveManager::LoadBeforeGameStart(const std::function<int()>& callback)
{
    Log("LoadBeforeGameStart");
    GameState()->ApplyLoadedState();
    SetStoredPlayerId();
    return callback ? callback() : 0;
}

// With the local id emptied, a server copy that carries an id such as "A" no longer matches, so
// the new player is asked; a copy without an id still counts as no conflict.
void CSaveManager::UserLoginStatusChanged()
{
    Log("UserLoginStatusChanged");
    Service<ISaveLocalState>()->SetSessionSaveId(std::string());
    CheckServerSave();
}

// Calls that come while the client is busy fold into one flag. A download that then succeeds
// clears it, and one that fails is followed by one more try.
void CSaveManager::CheckServerSave()
{
    if (IsBusy())
    {
        m_Retry = true;
        return;
    }
    LoadDuringGameplay([] {});
}

void CSaveManager::LoadDuringGameplay(Completion completion)
{
    Log("LoadDuringGameplay");
    SetStoredPlayerId();
    Restore([this, completion](const netlib::converters::JsonObject& document)
            { OnLoadDuringGameplayResponse(document, completion); },
            [this, completion](profilelib::Error error, const std::string&)
            { OnLoadDuringGameplayError(error, completion); });
}

void CSaveManager::SetStoredPlayerId()
{
    SetUserId(GameState()->m_NetworkState.m_UserInfo.m_GameId.Get());
}

bool CSaveManager::CompareSessionSaveIds(const netlib::converters::JsonObject& document) const
{
    std::string serverId;
    if (!GetSavedGameStateString(document, "session_save_id", serverId))
        return true;
    return serverId == Service<ISaveLocalState>()->GetSessionSaveId();
}

void CSaveManager::OnLoadDuringGameplayResponse(const netlib::converters::JsonObject& document,
                                                const Completion& completion)
{
    Log("LoadDuringGameplay: response success");
    m_Retry = false;
    if (CompareSessionSaveIds(document))
    {
        if (completion)
            completion();
        return;
    }
    if (m_ConflictWindowOpen)
        return;
    // Set before the window exists, since it may have to wait for the game to start; a further
    // response in that time must not replace it.
    m_ConflictWindowOpen = true;
    OpenConflictWindowOnceStarted(document, completion);
}

void CSaveManager::OpenConflictWindowOnceStarted(const netlib::converters::JsonObject& document,
                                                 const Completion& completion)
{
    if (!CanShowConflictWindow())
    {
        m_PendingConflict = [this, document, completion] { OpenConflictWindow(document, completion); };
        return;
    }
    OpenConflictWindow(document, completion);
}

void CSaveManager::OnLoadDuringGameplayError(profilelib::Error error, const Completion& completion)
{
    Log("LoadDuringGameplay: response error");
    if (error == profilelib::kServerStatusError && completion)
        completion();
    // Cleared before the new download, so a second failure ends the matter unless CheckServerSave
    // asked again meanwhile.
    if (m_Retry)
    {
        m_Retry = false;
        LoadDuringGameplay([] {});
    }
}

void CSaveManager::OpenConflictWindow(const netlib::converters::JsonObject& document,
                                      const Completion& completion)
{
    const ob::misc::CRefPtr<CSavesConflictWindow> window = ob::misc::MakeRef<CSavesConflictWindow>(document);
    const std::weak_ptr<CSaveManager*> self = m_Self;
    // The window reports from its destructor: the choice is acted on at the next Update.
    window->closed.Connect(this,
                           [self, document, completion](int result)
                           {
                               const std::shared_ptr<CSaveManager*> alive = self.lock();
                               if (!alive || *alive == nullptr)
                                   return;
                               CSaveManager* manager = *alive;
                               // The plain pointer is enough here: the queue is a member and goes
                               // with the manager, so the call cannot run after it.
                               manager->m_Deferred.push_back(
                                   [manager, result, document, completion]
                                   { manager->OnConflictWindowClosed(result, document, completion); });
                           });
    ShowOnTopWindow(window);
}

void CSaveManager::OnConflictWindowClosed(int result, const netlib::converters::JsonObject& document,
                                          const Completion& completion)
{
    // The open flag stays set on this path, so no newer download can slip in a second conflict
    // before the window is back.
    if (result == CSavesConflictWindow::kUnanswered)
    {
        // Its owner closed under it (a start-up screen, a round): the choice is still the player's.
        OpenConflictWindowOnceStarted(document, completion);
        return;
    }
    m_ConflictWindowOpen = false;
    if (result == CSavesConflictWindow::kTakeServer)
    {
        ReloadSavesDuringGameplay(document);
        return;
    }
    if (completion)
        completion();
}

void CSaveManager::ReloadSavesDuringGameplay(const netlib::converters::JsonObject& document)
{
    Log("ReloadSavesDuringGameplay");
    if (CUserManager::Exists())
        CUserManager::Instance().SetIdRequested(false);
    CGameState& state = *GameState();
    const std::string text = GetSaveDocumentText(document);
    if (!text.empty() && !state.LoadFromText(text.data(), text.data() + text.size()))
    {
        // Nothing was installed: the local copy stays the game's and the server's stays where it
        // is; uploading the local one or saying the server's was loaded would lose the one chosen.
        ob::diag::CLog::Instance().Write(kChannel, 3,
                                         "ReloadSavesDuringGameplay: the server copy does not read; "
                                         "both copies are kept");
        ShowOnTopWindow(CreateMessageBox(ob::WString(), ob::WString(u"$3693")));
        return;
    }
    // The id is copied out before ClearLive and written back after it, so the saved state carries
    // the server copy's id. The manager takes it over too, and a later StoreSessionSaveId stamps
    // that id and not the one made at start.
    m_SessionSaveId = state.m_SessionSaveId.Get();
    state.ClearLive();
    state.m_SessionSaveId.Set(m_SessionSaveId);
    state.Save(false);
    const std::weak_ptr<CSaveManager*> self = m_Self;
    // The local id is written only once the upload succeeded, which makes the next comparison
    // match. The message comes in either case, even when the manager has gone by then.
    Synchronize(
        [self]
        {
            if (const std::shared_ptr<CSaveManager*> alive = self.lock(); alive && *alive != nullptr)
            {
                const auto local = Service<ISaveLocalState>();
                local->SetSessionSaveId((*alive)->m_SessionSaveId);
                local->Save();
            }
            ShowSaveReloadedMessage();
        },
        [](profilelib::Error, const std::string&) { ShowSaveReloadedMessage(); });
}

bool CSaveManager::StoreSessionSaveId()
{
    CGameState* state = CGameState::Get();
    if (state == nullptr)
        return false;
    state->m_SessionSaveId.Set(m_SessionSaveId);
    return state->SaveIfAllowed(false);
}

void CSaveManager::Update()
{
    // Swapped out before it runs, because a call may add work of its own: growing the deque under
    // the loop would break its iterators, and the new work waits for the next frame.
    std::deque<std::function<void()>> deferred;
    deferred.swap(m_Deferred);
    for (const std::function<void()>& call : deferred)
        call();
    if (m_PendingConflict && CanShowConflictWindow())
    {
        const std::function<void()> open = std::move(m_PendingConflict);
        // A moved-from std::function may still hold a target, so the slot is emptied by hand;
        // otherwise the same conflict could open again next frame.
        m_PendingConflict = nullptr;
        open();
    }
    CSaveSynchronizationManager::Update();
}

void ShowSaveReloadedMessage()
{
    const MessageBoxPtr box = CreateMessageBox(ob::WString(), ob::WString(u"$82"));
    box->closed.Connect(
        [](int)
        {
            // A copy: the close handler may replace the links.
            const std::shared_ptr<IApplicationControl> application = GetGameStateLinks().application;
            if (application)
            {
                application->OnClose();
                application->Quit();
            }
        });
    ShowOnTopWindow(box);
}

} // namespace game

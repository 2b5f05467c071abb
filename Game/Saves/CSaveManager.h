#pragma once
// game::CSaveManager: decides which copy of the player's saved game is the real one, the local copy
// in the shell's storage or the server copy on the sync server. The game always starts from the local
// copy; after a new login, and whenever the internet comes back, the server copy is downloaded and its
// "session_save_id" compared with the local state's. Different ids open the conflict window; taking
// the server copy there makes it the local one, uploads it, tells the player and closes the game.
//
// One process-wide instance (Create, Instance, Destroy). Main thread only: the internet monitor's
// changes arrive through its own queue, which the frame update drains; the sync client's results
// arrive in Update.

#include "Game/Saves/CSaveSynchronizationManager.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace game
{

class CInternetMonitor;

class CSaveManager : public CSaveSynchronizationManager
{
public:
    using Completion = std::function<void()>;

    // The process-wide instance, connected to the process's internet monitor (or the given one);
    // does nothing when it exists.
    static void Create(CInternetMonitor* monitor = nullptr);
    static CSaveManager* Instance();
    static void Destroy();

    // A fresh session save id (logged), connected to the monitor's availability.
    explicit CSaveManager(CInternetMonitor& monitor);
    ~CSaveManager() override;

    // Applies the local copy, gives the client the stored player id, then runs the callback.
    int LoadBeforeGameStart(const std::function<int()>& callback);
    // A new player: the local "session_save_id" is emptied and the server copy checked.
    void UserLoginStatusChanged();
    // Busy: only the retry flag; otherwise downloads and compares.
    void CheckServerSave();
    void LoadDuringGameplay(Completion completion);
    // No conflict: the server copy has no "session_save_id", or it equals the local state's.
    bool CompareSessionSaveIds(const netlib::converters::JsonObject& document) const;
    // Makes the server copy the local one, uploads it, then "$82" and the game closes.
    void ReloadSavesDuringGameplay(const netlib::converters::JsonObject& document);
    // Stamps the game state with this run's id and saves it through the tutorial gate.
    bool StoreSessionSaveId();
    // The client's step, after the conflict window's choice of the last frame was acted on.
    void Update();

    const std::string& GetSessionSaveId() const { return m_SessionSaveId; }
    bool IsRetryPending() const { return m_Retry; }
    bool IsConflictWindowOpen() const { return m_ConflictWindowOpen; }

private:
    void OnLoadDuringGameplayResponse(const netlib::converters::JsonObject& document,
                                      const Completion& completion);
    void OnLoadDuringGameplayError(profilelib::Error error, const Completion& completion);
    void OpenConflictWindowOnceStarted(const netlib::converters::JsonObject& document,
                                       const Completion& completion);
    void OpenConflictWindow(const netlib::converters::JsonObject& document, const Completion& completion);
    void OnConflictWindowClosed(int result, const netlib::converters::JsonObject& document,
                                const Completion& completion);
    void SetStoredPlayerId();

    CInternetMonitor& m_Monitor;
    std::string m_SessionSaveId;
    bool m_Retry = false;
    bool m_ConflictWindowOpen = false;
    // Work handed on to the next Update (the conflict window's choice arrives from its destructor).
    std::deque<std::function<void()>> m_Deferred;
    // A conflict found before the game started: its window opens at the first Update after.
    std::function<void()> m_PendingConflict;
    // Held weakly by what may outlive the manager (the conflict window, the message box).
    std::shared_ptr<CSaveManager*> m_Self;
};

// The message "$82" with its OK button over the top window; closing it runs the application's close
// handler, then quits.
void ShowSaveReloadedMessage();

} // namespace game

#pragma once
// game::CSaveSynchronizationManager: the owner of one sync client of its own (the platform entry's
// GetSyncServerClient(false)) and of its events handler. It offers three commands: upload the
// player's save (Synchronize), download it (Restore) and download another player's save
// (RestoreUserSave), and turns the client's events into the game's callbacks.
//
// Main thread only: commands run, and their results arrive, inside Update. The callbacks of a command
// are replaced by the next command of the same kind and never cleared.
//
// When the client cannot be set up (no platform entry, no client, or its Init fails) a command ends
// at once in its error callback with profilelib::kSessionError and busy cleared; the set-up is tried
// again before the next command.

#include "Game/Saves/CSaveSynchronizationHandler.h"
#include "profilelib/ISyncServerClient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game
{

class CSaveSynchronizationManager
{
public:
    using DataCallback = std::function<void(const netlib::converters::JsonObject& document)>;
    using SuccessCallback = std::function<void()>;
    using ErrorCallback = std::function<void(profilelib::Error error, const std::string& message)>;
    using TextCallback = std::function<void(const std::string& text)>;
    using FailureCallback = std::function<void()>;

    // 10 seconds in 100-nanosecond ticks: each command's whole-transfer time-out.
    static constexpr int64_t kCommandTimeout = 100000000;
    static constexpr const char* kPackageId = "progress_data";

    CSaveSynchronizationManager();
    // Drops the client's queued commands and releases it.
    virtual ~CSaveSynchronizationManager();
    CSaveSynchronizationManager(const CSaveSynchronizationManager&) = delete;
    CSaveSynchronizationManager& operator=(const CSaveSynchronizationManager&) = delete;

    // Uploads the game state's save document.
    void Synchronize(SuccessCallback onSuccess, ErrorCallback onError);
    // Downloads the player's save document (not forced: an unchanged package gives the document
    // received last, an empty object when none was).
    void Restore(DataCallback onData, ErrorCallback onError);
    // Drops the queued commands, switches the client to the user and downloads that user's save:
    // its "save" as compact text to onText, or onFailure (no "save", or any error).
    void RestoreUserSave(const std::string& userId, TextCallback onText, FailureCallback onFailure);
    // Drops every queued command (a dropped command never reports; busy is cleared).
    void ClearCommands();
    // One step of the client; called once per frame.
    void Update();
    // The client's user id of the following commands.
    void SetUserId(const std::string& userId);

    bool IsBusy() const { return m_Busy; }
    // Whether the client is set up.
    bool IsReady() const { return m_Ready; }
    const CSaveSynchronizationHandler& Handler() const { return m_Handler; }

    void OnSyncError(profilelib::Error error, const std::string& message);
    void OnCommandDone();

private:
    // Init, then app id, secret, signature check and the forwarders; false when the client is unusable.
    bool SetUp();
    // Before a command: the client set up, else the command ends at once with kSessionError.
    bool EnsureReady();

    std::shared_ptr<profilelib::ISyncServerClient> m_Client;
    profilelib::PackageInfo m_Package;
    CSaveSynchronizationHandler m_Handler;
    std::string m_UserId;
    bool m_Ready = false;
    bool m_Busy = false;
    DataCallback m_OnData;
    SuccessCallback m_OnSuccess;
    ErrorCallback m_OnError;
};

} // namespace game

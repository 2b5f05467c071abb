#pragma once
// The sync server client. Commands wait in a queue and only the front one is ever in flight; the
// caller's Update (or ProcessCommands) sends it and, once its transfer has finished, checks the reply
// and calls the command's handler. Transfers run on a pool of the client's own (keyed by its address)
// and never call back: requests carry an empty state callback and are polled.
//
// No lock: every operation is called from one thread. Always made with std::make_shared.

#include "netlib/HttpOperation.h"
#include "netlib/IHttpSession.h"
#include "profilelib/ISyncServerClient.h"
#include "profilelib/PackageVersions.h"

#include <deque>
#include <memory>

namespace profilelib
{

class SyncServerClient : public ISyncServerClient, public std::enable_shared_from_this<SyncServerClient>
{
public:
    enum CommandType : int
    {
        kSynchronizeCommand = 0,
        kRestoreCommand = 1,
    };

    struct SyncCommand
    {
        int type = kSynchronizeCommand;
        PackageInfo package;
        ISyncEventsHandler* handler = nullptr; // not owned
        netlib::converters::JsonObject data;   // the uploaded local data (synchronise)
        bool force = false;                    // restore: deliver the server copy even when unchanged
        bool retry = false;                    // resend the same data after a conflict without news
        int64_t timeout = 0;
        std::shared_ptr<netlib::IHttpOperation> operation; // empty while not sent
        std::string uid;                                   // m_UserId when queued
        uint64_t serial = 0;                               // tells the command apart while its handler runs
    };

    SyncServerClient() = default;
    ~SyncServerClient() override = default;
    SyncServerClient(const SyncServerClient&) = delete;
    SyncServerClient& operator=(const SyncServerClient&) = delete;

    bool Init(const std::string& url, const kesh::filesystem::Path& configFile) override;
    void SetSecret(const std::string& secret) override { m_Secret = secret; }
    void SetAppId(const std::string& appId) override;
    void SetUserId(const std::string& userId) override;
    void EnableSignatureCheck(bool enable) override { m_SignatureCheck = enable; }
    void SetGzipBody(bool enable) override { m_GzipBody = enable; }
    void SetGzipData(bool enable) override { m_GzipData = enable; }
    void Synchronize(const PackageInfo& package, ISyncEventsHandler* handler,
                     const int64_t& timeout) override;
    void Restore(const PackageInfo& package, ISyncEventsHandler* handler, bool force,
                 const int64_t& timeout) override;
    bool ProcessCommands(const int64_t& timeout) override;
    void Update() override;
    void RemoveHandler(const std::string& userId) override;

    // For tests and diagnostics.
    uint64_t GetServerVersion() const { return m_Version; }
    const PackageVersions& GetPackageVersions() const { return m_PackageVersions; }
    size_t GetQueuedCommandCount() const { return m_Commands.size(); }

private:
    void Enqueue(SyncCommand command);
    // Sends the front command; a handler call that removes it meanwhile leaves nothing to send.
    void ExecuteCommand();
    void ProcessFinishedCommand();
    // The reply's "Response" object, or an empty object after the handler was told the error.
    netlib::converters::JsonObject GetJsonResponseOrNotifyError(const SyncCommand& command);
    void ProcessRestoreResult(SyncCommand& command, const netlib::converters::JsonObject& response);
    void ProcessSynchronizeResult(SyncCommand& command, const netlib::converters::JsonObject& response);
    void ResolveConflict(SyncCommand& command, const netlib::converters::JsonObject& response);
    // Delivers the server copy of the package (unpacking "gzip" data) or reports error 1.
    void DeliverServerData(const SyncCommand& command, const netlib::converters::JsonObject& data,
                           const netlib::converters::JsonObject& localData);
    void NotifyError(const SyncCommand& command, Error error, const std::string& message);
    // The front command when it is still the one with `serial`.
    SyncCommand* Front(uint64_t serial);

    void LoadVersionFile();
    void SaveVersionFile();

    // The one accessor of the signing secret.
    const std::string& Secret() const { return m_Secret; }

    std::shared_ptr<netlib::IHttpSession> m_Session;
    kesh::filesystem::Path m_ConfigFile;
    std::string m_AppId;
    std::string m_UserId;
    std::string m_Secret;
    std::string m_Url;
    uint64_t m_Version = 0;
    std::deque<SyncCommand> m_Commands;
    PackageVersions m_PackageVersions;
    bool m_SignatureCheck = false;
    bool m_GzipBody = false;
    bool m_GzipData = false;
    uint64_t m_NextSerial = 1;
};

} // namespace profilelib

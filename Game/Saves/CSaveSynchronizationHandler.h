#pragma once
// game::CSaveSynchronizationHandler: the game's events handler of a sync client. It hands the client
// the save document to upload and passes results and errors back to its manager through two
// forwarders. The client calls it only from its Update, on the thread that updates it.

#include "profilelib/ISyncServerClient.h"

#include <cstdint>
#include <functional>
#include <string>

namespace game
{

class CSaveSynchronizationHandler : public profilelib::ISyncEventsHandler
{
public:
    using ErrorForwarder = std::function<void(profilelib::Error error, const std::string& message)>;
    using CompletionForwarder = std::function<void()>;

    // Command kinds: an upload, a download, or no command yet.
    static constexpr int32_t kUpload = 0;
    static constexpr int32_t kDownload = 1;
    static constexpr int32_t kNoCommand = 2;

    ~CSaveSynchronizationHandler() override = default;
    void OnSyncStarted(const profilelib::PackageInfo& package, int commandType) override;
    // {"save": ...} of the game state, serialised afresh; an empty object without a game state.
    netlib::converters::JsonObject GetLocalData(const profilelib::PackageInfo& package,
                                                uint64_t packageVersion) override;
    // Keeps the server's data as the received document, then forwards the completion.
    void OnDataReceived(const profilelib::PackageInfo& package,
                        const netlib::converters::JsonObject& localData,
                        const netlib::converters::JsonObject& serverData, uint64_t packageVersion) override;
    void OnSynchronized(const profilelib::PackageInfo& package, int commandType,
                        uint64_t packageVersion) override;
    void OnError(const profilelib::PackageInfo& package, int commandType, profilelib::Error error,
                 const std::string& message) override;

    void SetForwarders(ErrorForwarder onError, CompletionForwarder onDone);

    // A new command starts: its kind, and nothing received for it yet.
    void BeginCommand(int32_t kind);
    int32_t GetCommandKind() const { return m_CommandKind; }
    // The data last received (an empty object before any); never cleared.
    const netlib::converters::JsonObject& GetReceivedDocument() const { return m_Received; }
    // The current command delivered the server's data (for an upload: the server holds another copy).
    bool ReceivedForCommand() const { return m_ReceivedForCommand; }

private:
    ErrorForwarder m_OnError;
    CompletionForwarder m_OnDone;
    netlib::converters::JsonObject m_Received;
    int32_t m_CommandKind = kNoCommand;
    bool m_ReceivedForCommand = false;
};

} // namespace game

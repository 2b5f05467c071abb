/*
 * Answers the sync client's events for one command at a time. BeginCommand marks the start,
 * GetLocalData supplies the upload, and OnDataReceived, OnSynchronized or OnError reports the
 * ending through one of the two forwarders. An unset forwarder is skipped, so events that arrive
 * before SetForwarders go unreported.
 */
#include "Game/Saves/CSaveSynchronizationHandler.h"

#include "Game/Saves/SaveDocument.h"
#include "Game/State/Root/CGameState.h"

namespace game
{

void CSaveSynchronizationHandler::OnSyncStarted(const profilelib::PackageInfo&, int) {}

netlib::converters::JsonObject CSaveSynchronizationHandler::GetLocalData(const profilelib::PackageInfo&,
                                                                         uint64_t)
{
    const CGameState* state = CGameState::Get();
    return state != nullptr ? BuildSaveDocument(*state) : netlib::converters::JsonObject();
}

void CSaveSynchronizationHandler::OnDataReceived(const profilelib::PackageInfo&,
                                                 const netlib::converters::JsonObject&,
                                                 const netlib::converters::JsonObject& serverData, uint64_t)
{
    // Document and flag are stored before the forwarder runs, because the manager reads both back
    // while it handles the completion.
    m_Received = serverData;
    m_ReceivedForCommand = true;
    // A copy: the forwarder may replace the forwarders.
    if (const CompletionForwarder done = m_OnDone)
        done();
}

void CSaveSynchronizationHandler::OnSynchronized(const profilelib::PackageInfo&, int, uint64_t)
{
    if (const CompletionForwarder done = m_OnDone)
        done();
}

void CSaveSynchronizationHandler::OnError(const profilelib::PackageInfo&, int, profilelib::Error error,
                                          const std::string& message)
{
    if (const ErrorForwarder forward = m_OnError)
        forward(error, message);
}

void CSaveSynchronizationHandler::SetForwarders(ErrorForwarder onError, CompletionForwarder onDone)
{
    m_OnError = std::move(onError);
    m_OnDone = std::move(onDone);
}

void CSaveSynchronizationHandler::BeginCommand(int32_t kind)
{
    m_CommandKind = kind;
    // Only the flag is reset. The old document stays, so a download that ends in OnSynchronized,
    // without new data, still has one to deliver.
    m_ReceivedForCommand = false;
}

} // namespace game

/*
 * Runs save uploads and downloads through a sync client and turns their endings into callbacks. A
 * command stores its callbacks, tells the handler its kind, sets busy, and only then makes sure
 * that the client is set up. Endings come back through the handler's forwarders to OnCommandDone
 * or OnSyncError. The handler remembers just the latest command's kind, and that kind decides how
 * an ending is reported.
 */
#include "Game/Saves/CSaveSynchronizationManager.h"

#include "Game/Online/ServerSettings.h"
#include "Game/Saves/SaveDocument.h"

#include "engine/diag/CLog.h"
#include "kesh/Entry.h"

#include <string_view>

namespace game
{

namespace
{

constexpr const char* kSessionErrorText = "Internal session error.";

// "sync_signature_check": replies must carry their body signature unless the setting says "false".
bool SignatureCheckWanted()
{
    // Only the exact text "false" turns the check off; "False" or "0" leaves it on.
    return std::string_view(GetSetting(ob::ShortString("sync_signature_check"))) != "false";
}

} // namespace

CSaveSynchronizationManager::CSaveSynchronizationManager()
{
    m_Package.name = kPackageId;
    m_Ready = SetUp();
}

CSaveSynchronizationManager::~CSaveSynchronizationManager()
{
    // The client keeps a plain pointer to the handler with each queued command.
    if (m_Client)
        m_Client->RemoveHandler("");
}

bool CSaveSynchronizationManager::SetUp()
{
    // A client obtained by an earlier attempt that failed in Init is kept and used again, so a
    // retry asks the entry only while there is none.
    if (!m_Client)
        if (const std::shared_ptr<kesh::Entry> entry = kesh::GetEntry())
            m_Client = entry->GetSyncServerClient(false);
    if (!m_Client)
    {
        ob::diag::CLog::Instance().Write("game", 3, "Save sync: no sync client");
        return false;
    }
    m_Client->SetGzipData(true);
    if (!m_Client->Init(GetEntryUrl(), kesh::filesystem::Path()))
    {
        ob::diag::CLog::Instance().Write("game", 3, "Save sync: the sync client could not be set up");
        return false;
    }
    m_Client->SetAppId(kAppId);
    m_Client->SetSecret(GetOnlineSecret(OnlineSecret::SyncSecret));
    m_Client->EnableSignatureCheck(SignatureCheckWanted());
    // An id given before the set-up succeeded was only stored by SetUserId; this is where it
    // reaches the client.
    if (!m_UserId.empty())
        m_Client->SetUserId(m_UserId);
    // The lambdas capture this. That holds because the handler is a member of this object and the
    // manager can be neither copied nor assigned.
    m_Handler.SetForwarders([this](profilelib::Error error, const std::string& message)
                            { OnSyncError(error, message); },
                            [this] { OnCommandDone(); });
    return true;
}

bool CSaveSynchronizationManager::EnsureReady()
{
    if (!m_Ready)
        m_Ready = SetUp();
    if (m_Ready)
        return true;
    // The failure takes the same path as a client error, so busy is cleared and the error callback
    // runs before the command's own call returns.
    OnSyncError(profilelib::kSessionError, kSessionErrorText);
    return false;
}

void CSaveSynchronizationManager::Synchronize(SuccessCallback onSuccess, ErrorCallback onError)
{
    // The callbacks and busy are set ahead of EnsureReady, which may already report a failure
    // through them.
    m_OnSuccess = std::move(onSuccess);
    m_OnError = std::move(onError);
    m_Handler.BeginCommand(CSaveSynchronizationHandler::kUpload);
    m_Busy = true;
    if (!EnsureReady())
        return;
    m_Client->Synchronize(m_Package, &m_Handler, kCommandTimeout);
}

void CSaveSynchronizationManager::Restore(DataCallback onData, ErrorCallback onError)
{
    m_OnData = std::move(onData);
    m_OnError = std::move(onError);
    m_Handler.BeginCommand(CSaveSynchronizationHandler::kDownload);
    m_Busy = true;
    if (!EnsureReady())
        return;
    m_Client->Restore(m_Package, &m_Handler, false, kCommandTimeout);
}

void CSaveSynchronizationManager::RestoreUserSave(const std::string& userId, TextCallback onText,
                                                  FailureCallback onFailure)
{
    // The order matters: commands still queued for the previous user share this handler, and their
    // endings would otherwise land in the callbacks that Restore installs below.
    ClearCommands();
    SetUserId(userId);
    Restore(
        [onText, onFailure](const netlib::converters::JsonObject& document)
        {
            const std::string text = GetSaveDocumentText(document);
            // Empty text means there is no "save" object. A "save" that is an empty object still
            // gives text and goes to onText.
            if (!text.empty())
            {
                if (onText)
                    onText(text);
            }
            else if (onFailure)
                onFailure();
        },
        [onFailure](profilelib::Error, const std::string&)
        {
            if (onFailure)
                onFailure();
        });
}

void CSaveSynchronizationManager::ClearCommands()
{
    if (m_Client)
        m_Client->RemoveHandler("");
    // A dropped command never reports, so nothing is in flight any more.
    m_Busy = false;
}

void CSaveSynchronizationManager::Update()
{
    if (m_Client && m_Ready)
        m_Client->Update();
}

void CSaveSynchronizationManager::SetUserId(const std::string& userId)
{
    m_UserId = userId;
    if (m_Client && m_Ready)
        m_Client->SetUserId(userId);
}

void CSaveSynchronizationManager::OnSyncError(profilelib::Error error, const std::string& message)
{
    // Busy is cleared before the callback, so that a command started inside the callback keeps its
    // own busy mark.
    m_Busy = false;
    ob::diag::CLog::Instance().Write("OnSyncError", 3, "%s", message.c_str());
    // A copy: the callback may start the next command, which replaces it.
    if (const ErrorCallback callback = m_OnError)
        callback(error, message);
}

// Chooses the callback from the command's kind and the received flag. An upload that ends without
// server data calls onSuccess; an upload that received data ends as the error "conflict", with the
// server's copy readable through Handler().GetReceivedDocument(); a download passes on the
// handler's document.
void CSaveSynchronizationManager::OnCommandDone()
{
    m_Busy = false;
    if (m_Handler.GetCommandKind() != CSaveSynchronizationHandler::kDownload)
    {
        // The server answered the upload with its own copy: nothing was stored there.
        if (m_Handler.GetCommandKind() == CSaveSynchronizationHandler::kUpload &&
            m_Handler.ReceivedForCommand())
        {
            OnSyncError(profilelib::kServerStatusError, "conflict");
            return;
        }
        if (const SuccessCallback callback = m_OnSuccess)
            callback();
        return;
    }
    if (const DataCallback callback = m_OnData)
    {
        // The callback gets a copy, so its argument stays unchanged even if the handler's document
        // is replaced while the callback runs.
        const netlib::converters::JsonObject document = m_Handler.GetReceivedDocument();
        callback(document);
    }
}

} // namespace game

/*
 * Queues upload and restore commands and works through them one at a time against an HTTP sync
 * server, reporting to the caller's handler. Each update step sends the front command if it has no
 * operation yet, and handles its reply once the operation is finished. Handlers may change the
 * queue from inside a callback, so code that goes on after one looks the command up again by its
 * serial. The server version and the package version map are shared by all commands, and are
 * loaded from and saved to a config file under keys made of app id and user id.
 */
#include "profilelib/SyncServerClient.h"

#include "kesh/Entry.h"
#include "kesh/log/Log.h"
#include "netlib/GZip.h"
#include "netlib/SessionManager.h"
#include "profilelib/RequestSignature.h"

#include <algorithm>
#include <string>
#include <utility>

namespace profilelib
{

using kesh::log::Attribute;
using netlib::NetworkData;
using netlib::converters::HttpGetQuery;
using netlib::converters::JSON_ARRAY;
using netlib::converters::JSON_OBJECT;
using netlib::converters::JSON_STRING;
using netlib::converters::JsonObject;

namespace
{

// Carries the body signature in both directions: set on uploads and looked up in replies when the
// signature check is on.
constexpr const char* kSignatureHeader = "X-Content-DSA";
constexpr int kGzipDataLevel = 9;

// The member when it is an object; an empty object otherwise.
JsonObject ObjectMember(const JsonObject& object, const std::string& key)
{
    if (object.GetValueType(key) != JSON_OBJECT)
        return JsonObject();
    return object.GetValue<JsonObject>(key);
}

// "status" of a "Response"; a missing one reads as success.
int Status(const JsonObject& response)
{
    return response.HasValue("status") ? response.GetValue<int>("status") : 0;
}

// "version" of the reply's "version_info"; 0 when either is missing.
uint64_t ServerVersion(const JsonObject& response)
{
    const JsonObject info = ObjectMember(response, "version_info");
    return info.HasValue("version") ? info.GetValue<uint64_t>("version") : 0;
}

// The package data of {"gzip": ["<Base64 of gzip of JSON text>"]}; false when any layer is broken.
bool UnpackGzipData(const JsonObject& packed, JsonObject& unpacked)
{
    // The type is checked first, so the indexing below works on an object that has an array under
    // this key.
    if (packed.GetValueType("gzip") != JSON_ARRAY)
        return false;
    const Json::Value& array = packed.GetJsonValue()["gzip"];
    if (array.empty() || !array[0].isString())
        return false;
    const NetworkData bytes = packed.GetValue<NetworkData>("gzip");
    if (bytes.IsEmpty())
        return false;
    const netlib::gzip::Result text = netlib::gzip::Decompress(bytes);
    if (!text.success)
        return false;
    JsonObject parsed(text.data);
    // Text that parses to something other than an object, such as a bare number, is refused too.
    // The output argument is written on success and is otherwise left as it was.
    if (!parsed.ParseSucceeded() || !parsed.GetJsonValue().isObject())
        return false;
    unpacked = std::move(parsed);
    return true;
}

std::shared_ptr<kesh::filesystem::FileManagerGeneric> FileManager()
{
    const std::shared_ptr<kesh::Entry> entry = kesh::GetEntry();
    return entry ? entry->GetFileManager() : nullptr;
}

} // namespace

// Empty parts are left out: save with platform pc and device d1 gives save_platform_pc_device_d1,
// and save alone stays save. The id is the key of the package in requests, replies and the version
// map.
std::string PackageInfo::GetId() const
{
    std::string id = name;
    if (!platform.empty())
        id += "_platform_" + platform;
    if (!device.empty())
        id += "_device_" + device;
    return id;
}

std::shared_ptr<ISyncServerClient> CreateSyncServerClient()
{
    return std::make_shared<SyncServerClient>();
}

// Members are assigned after the last check that can fail, so a failed call leaves the client as
// it was. A client that never had a successful call has no session, and Update then ends its
// commands with an error.
bool SyncServerClient::Init(const std::string& url, const kesh::filesystem::Path& configFile)
{
    const std::shared_ptr<kesh::Entry> entry = kesh::GetEntry();
    if (!entry)
    {
        KESH_LOG(kesh::log::kError) << "Platform entry is not created";
        return false;
    }
    const auto fileManager = entry->GetFileManager();
    const kesh::filesystem::Path folder = configFile.GetParent();
    if (!fileManager || (!fileManager->Exists(folder) && !fileManager->CreateDirRecursively(folder, false)))
    {
        KESH_LOG(kesh::log::kError) << "Can't create directory for config file" << Attribute("path", folder);
        return false;
    }
    const auto sessionManager = entry->GetSessionManager();
    // The client's own address is the pool key, so two clients alive at the same time use
    // different keys.
    const auto session =
        sessionManager
            ? sessionManager->CreateHttpSession("profilelib", reinterpret_cast<netlib::PoolKey>(this))
            : nullptr;
    if (!session)
    {
        KESH_LOG(kesh::log::kError) << "Can't create http session" << Attribute("name", "profilelib");
        return false;
    }
    m_ConfigFile = configFile;
    m_Session = session;
    m_Url = url;
    const auto envInfo = entry->GetEnvInfo();
    // The MAC address names this device in the version map; without environment info the name is
    // an empty string.
    m_PackageVersions.SetDeviceId(envInfo ? envInfo->GetValue(kesh::kEnvMacAddress) : std::string());
    LoadVersionFile();
    return true;
}

// Both setters reload the file, because the app id and the user id are part of its keys. Versions
// held in memory are replaced by what is stored for the new pair, or by zero and an empty map.
// Commands already queued keep the uid they were given.
void SyncServerClient::SetAppId(const std::string& appId)
{
    m_AppId = appId;
    LoadVersionFile();
}

void SyncServerClient::SetUserId(const std::string& userId)
{
    m_UserId = userId;
    LoadVersionFile();
}

// The uid is fixed at queueing time, so a later SetUserId does not redirect the command. Serials
// only grow, which lets Front tell a command from another one that has taken its place.
void SyncServerClient::Enqueue(SyncCommand command)
{
    command.uid = m_UserId;
    command.serial = m_NextSerial++;
    m_Commands.push_back(std::move(command));
}

void SyncServerClient::Synchronize(const PackageInfo& package, ISyncEventsHandler* handler,
                                   const int64_t& timeout)
{
    SyncCommand command;
    command.type = kSynchronizeCommand;
    command.package = package;
    command.handler = handler;
    command.timeout = timeout;
    Enqueue(std::move(command));
}

void SyncServerClient::Restore(const PackageInfo& package, ISyncEventsHandler* handler, bool force,
                               const int64_t& timeout)
{
    SyncCommand command;
    command.type = kRestoreCommand;
    command.package = package;
    command.handler = handler;
    command.force = force;
    command.timeout = timeout;
    Enqueue(std::move(command));
}

// Selects by the user id stamped on the command, not by handler; an empty id clears the queue. A
// request in flight is dropped with its command, so its late reply reaches nobody. The queue holds
// plain handler pointers, so a handler must outlive its commands or have them removed first.
void SyncServerClient::RemoveHandler(const std::string& userId)
{
    if (userId.empty())
    {
        m_Commands.clear();
        return;
    }
    std::erase_if(m_Commands, [&](const SyncCommand& command) { return command.uid == userId; });
}

// Gives the front command if it is still the one with this serial, otherwise nullptr. To be asked
// again after a handler call, since the callback may have removed the command and left an earlier
// reference dangling.
SyncServerClient::SyncCommand* SyncServerClient::Front(uint64_t serial)
{
    if (m_Commands.empty() || m_Commands.front().serial != serial)
        return nullptr;
    return &m_Commands.front();
}

void SyncServerClient::Update()
{
    // A handler may drop the last outside reference to this client; it lives until the step is over.
    const std::shared_ptr<SyncServerClient> self = weak_from_this().lock();
    if (m_Commands.empty())
        return;
    if (!m_Session)
    {
        // Never initialised, or Init failed: nothing can be sent, so every command queued now ends.
        for (size_t count = m_Commands.size(); count > 0 && !m_Commands.empty(); --count)
        {
            // Moved out and popped before the callback, so that the handler is free to queue or
            // remove commands. Commands it adds wait for the next call, because the count was
            // taken before the loop.
            const SyncCommand command = std::move(m_Commands.front());
            m_Commands.pop_front();
            NotifyError(command, kSessionError, "Internal session error.");
        }
        return;
    }
    // A front command without an operation has not been sent yet, or is to be sent again after a
    // conflict. The queue is checked afterwards because the handlers called while sending may
    // empty it.
    if (!m_Commands.front().operation)
    {
        ExecuteCommand();
        if (m_Commands.empty())
            return;
    }
    const SyncCommand& front = m_Commands.front();
    // The operation can be missing even after the send step: when a handler removes the command,
    // the next one in line moves up unsent.
    if (front.operation && front.operation->IsFinished())
        ProcessFinishedCommand();
}

// Blocks until the front command is answered or the wait runs out, and goes on while that command
// is to be retried. Returns true when commands are left in the queue, which includes ones that
// were never sent. A caller that wants to drain the queue has to call it repeatedly.
bool SyncServerClient::ProcessCommands(const int64_t& timeout)
{
    const std::shared_ptr<SyncServerClient> self = weak_from_this().lock();
    if (m_Commands.empty())
        return false;
    do
    {
        Update();
        if (m_Commands.empty())
            break;
        // The previous front command was answered in this step: send the next one before waiting.
        if (!m_Commands.front().operation)
        {
            Update();
            if (m_Commands.empty())
                break;
        }
        // A copy of the pointer, so the operation stays alive during the wait independently of the
        // queue.
        if (const auto operation = m_Commands.front().operation)
        {
            // Every round starts with the full timeout, so a command that is retried twice can
            // wait three times as long. A cancelled operation is reported by the Update below if
            // it has finished by then, or by a later one.
            int64_t wait = timeout;
            if (!operation->Wait(wait))
                operation->Cancel();
        }
        Update();
    } while (!m_Commands.empty() && m_Commands.front().retry);
    return !m_Commands.empty();
}

// Sends the front command. The first attempt announces the start and, for an upload, counts up the
// version and collects the data; a retry skips these steps and sends the stored data again.
void SyncServerClient::ExecuteCommand()
{
    // Copies are taken because the callback below may remove the command they come from.
    const uint64_t serial = m_Commands.front().serial;
    const PackageInfo package = m_Commands.front().package;
    ISyncEventsHandler* const handler = m_Commands.front().handler;
    const int type = m_Commands.front().type;
    if (!m_Commands.front().retry && handler)
    {
        handler->OnSyncStarted(package, type);
        if (!Front(serial))
            return;
    }
    const std::string packageId = package.GetId();

    HttpGetQuery query;
    netlib::HttpRequest request;
    request.url = m_Url;
    request.timeout = m_Commands.front().timeout;

    if (type == kRestoreCommand)
    {
        KESH_LOG(kesh::log::kInfo) << "Restore" << Attribute("packageId", packageId)
                                   << Attribute("packageVersion", m_PackageVersions.GetVersion(packageId));
        query["action"] = "get_save";
        query["appid"] = m_AppId;
        query["uid"] = m_Commands.front().uid;
        // Signing comes last, once the other parameters are in the query, because the hash covers
        // their values. Unlike an upload, a restore sends no version.
        SignQuery(query, Secret());
        request.method = netlib::kGetHttpMethod;
        request.query = query.ToNetworkData();
        m_Commands.front().operation =
            m_Session->SendRequest(std::move(request), netlib::HttpStateCallback());
        return;
    }
    if (type != kSynchronizeCommand)
        return;

    if (!m_Commands.front().retry)
    {
        // Counted up before the data is collected, because the handler receives the number that
        // belongs to this upload.
        const uint64_t version = m_PackageVersions.IncrementVersion(packageId);
        JsonObject data = handler ? handler->GetLocalData(package, version) : JsonObject();
        // Saved before the check for a removed command: the number has been handed out, so it is
        // kept even if the upload never leaves.
        SaveVersionFile();
        if (!Front(serial))
            return;
        // Kept in the command for two later uses: a retry sends it again, and a conflict passes it
        // to the handler as the local copy.
        m_Commands.front().data = std::move(data);
    }
    SyncCommand& command = m_Commands.front();
    KESH_LOG(kesh::log::kInfo) << "Synchronize" << Attribute("packageId", packageId)
                               << Attribute("packageVersion", m_PackageVersions.GetVersion(packageId))
                               << Attribute("syncCmd->retry", command.retry);

    query["action"] = "update";
    query["appid"] = m_AppId;
    query["uid"] = command.uid;
    query["version"] = std::to_string(m_Version);
    SignQuery(query, Secret());

    // Packing works on a copy, so the data in the command stays plain for a retry or a conflict.
    JsonObject packageData = command.data;
    if (m_GzipData)
    {
        const netlib::gzip::Result packed =
            netlib::gzip::Compress(NetworkData(packageData.ToString()), kGzipDataLevel);
        if (packed.success)
        {
            JsonObject wrapped;
            wrapped.SetValue("gzip", packed.data);
            packageData = std::move(wrapped);
        }
        else
        {
            // The server takes plain package data as well; a restore reads either form.
            KESH_LOG(kesh::log::kError)
                << "Can't gzip package data, sending it uncompressed" << Attribute("packageId", packageId);
        }
    }
    JsonObject set;
    set.SetValue(packageId, packageData);
    // The whole version map is sent, not just the entry of this package.
    set.SetValue("package_versions", m_PackageVersions.ToJson());
    JsonObject body;
    body.SetValue("$set", set);
    // Serialised once: the same bytes are posted and signed, so the signature matches what is
    // sent. It covers the JSON text itself, independent of the gzipPostData setting.
    const NetworkData bytes = netlib::converters::ToNetworkData(body);

    // Cleared before sending, so that the loop in ProcessCommands ends unless the next reply asks
    // for another retry.
    command.retry = false;
    request.method = netlib::kPostHttpMethod;
    request.query = query.ToNetworkData();
    request.postData = bytes;
    request.headers[kSignatureHeader] = BodySignature(bytes, Secret());
    request.gzipPostData = m_GzipBody;
    command.operation = m_Session->SendRequest(std::move(request), netlib::HttpStateCallback());
}

void SyncServerClient::NotifyError(const SyncCommand& command, Error error, const std::string& message)
{
    if (command.handler)
        command.handler->OnError(command.package, command.type, error, message);
}

// Returns the "Response" object, or an empty one after the handler has been told the reason.
// Callers must therefore treat empty as already reported and not notify again. The command must
// have a finished operation.
JsonObject SyncServerClient::GetJsonResponseOrNotifyError(const SyncCommand& command)
{
    const netlib::IHttpOperation& operation = *command.operation;
    if (!operation.IsSucceeded())
    {
        const netlib::HttpError error = operation.GetError();
        KESH_LOG(kesh::log::kError) << "Request failed" << Attribute("httpOperationError", error);
        // Errors other than timeout and transfer, a cancelled request among them, are reported as
        // session errors.
        if (error == netlib::kTimeoutHttpError)
            NotifyError(command, kTimeoutError, "Request timeout. Check connection.");
        else if (error == netlib::kTransferHttpError)
            NotifyError(command, kNetworkError, "Network connection problem.");
        else
            NotifyError(command, kSessionError, "Internal session error.");
        return JsonObject();
    }

    const netlib::HttpResponse response = operation.GetResponse();
    // A body that broke off may hold half a save: only a whole parse counts.
    const JsonObject body(response.body);
    // The HTTP code is not consulted here: a reply with a usable "Response" object is accepted
    // whatever its code. The code only shapes the error message further down.
    if (body.ParseSucceeded() && body.GetValueType("Response") == JSON_OBJECT)
    {
        if (m_SignatureCheck)
        {
            const auto header = response.headers.find(kSignatureHeader);
            if (header == response.headers.end())
            {
                KESH_LOG(kesh::log::kError) << "'X-Content-DSA' field not found"
                                            << Attribute("httpOperationError", operation.GetError());
                NotifyError(command, kInvalidResponseError, "'X-Content-DSA' field not found");
                return JsonObject();
            }
            // Computed over the body as received, since parsing and writing it again could change
            // the bytes.
            if (header->second != BodySignature(response.body, Secret()))
            {
                KESH_LOG(kesh::log::kError) << "Response has invalid signature."
                                            << Attribute("httpOperationError", operation.GetError());
                NotifyError(command, kInvalidResponseError, "Response has invalid signature.");
                return JsonObject();
            }
        }
        JsonObject result = body.GetValue<JsonObject>("Response");
        // An empty object is this method's sign of failure, so an empty "Response" falls through
        // and is reported as an invalid reply.
        if (!result.IsEmpty())
            return result;
    }

    std::string message;
    if (response.code == 200)
    {
        message = "'Response' element not found";
    }
    else
    {
        message = "Response error code: " + std::to_string(operation.GetError()) + ". " +
                  "HTTP response code is >= 400. It is: " + std::to_string(response.code) + ". " +
                  "Content: " + netlib::ToString(response.body);
    }
    KESH_LOG(kesh::log::kError) << "Invalid response" << Attribute("httpOperationError", operation.GetError())
                                << Attribute("httpCode", response.code);
    NotifyError(command, kInvalidResponseError, message);
    return JsonObject();
}

void SyncServerClient::ProcessFinishedCommand()
{
    // Handlers work on a copy, so that a command they remove or requeue behind it stays intact.
    SyncCommand command = m_Commands.front();
    const JsonObject response = GetJsonResponseOrNotifyError(command);
    if (!response.IsEmpty())
    {
        if (command.type == kSynchronizeCommand)
            ProcessSynchronizeResult(command, response);
        else if (command.type == kRestoreCommand)
            ProcessRestoreResult(command, response);
    }
    // A handler may have removed the command during the callback. Popping without this check would
    // then discard another command that has moved to the front.
    SyncCommand* front = Front(command.serial);
    if (!front)
        return;
    // The flag was set on the copy, so it is carried over to the queued command. Dropping the
    // operation makes the next Update send it again, and its place at the front keeps later
    // commands waiting.
    if (command.retry)
    {
        front->retry = true;
        front->operation.reset();
        return;
    }
    m_Commands.pop_front();
}

// Passes the server's copy of the package to the handler together with the given local data, which
// is empty for a restore. A package missing from the reply arrives as an empty object.
void SyncServerClient::DeliverServerData(const SyncCommand& command, const JsonObject& data,
                                         const JsonObject& localData)
{
    const std::string packageId = command.package.GetId();
    JsonObject serverData = ObjectMember(data, packageId);
    // The reply itself shows whether it is packed, so either form is read whatever SetGzipData was
    // set to.
    if (serverData.HasValue("gzip"))
    {
        JsonObject unpacked;
        if (!UnpackGzipData(serverData, unpacked))
        {
            NotifyError(command, kInvalidResponseError, "Incoming gzipped data is invalid.");
            return;
        }
        serverData = std::move(unpacked);
    }
    // Read after the server versions were applied, so it is 0 when the merge dropped this device's
    // entry: local {me:1} against server {phone:3} leaves {phone:3}.
    if (command.handler)
        command.handler->OnDataReceived(command.package, localData, serverData,
                                        m_PackageVersions.GetVersion(packageId));
}

void SyncServerClient::ProcessRestoreResult(SyncCommand& command, const JsonObject& response)
{
    const std::string packageId = command.package.GetId();
    const int status = Status(response);
    if (status == kPackageNotFoundServerStatus)
    {
        KESH_LOG(kesh::log::kInfo) << "Package not found" << Attribute("packageId", packageId);
        NotifyError(command, kPackageNotFoundError, "Package not found: " + packageId);
        return;
    }
    if (status != kOkServerStatus)
    {
        NotifyError(command, kServerStatusError, std::to_string(status));
        return;
    }
    const JsonObject data = ObjectMember(response, "data");
    // A successful status without the package is reported the same way as the server's own
    // not-found status.
    if (!data.HasValue(packageId))
    {
        KESH_LOG(kesh::log::kInfo) << "Package not found" << Attribute("packageId", packageId);
        NotifyError(command, kPackageNotFoundError, "Package not found: " + packageId);
        return;
    }

    const bool serverSupportsVersion = response.HasValue("version_info");
    if (serverSupportsVersion)
    {
        m_Version = ServerVersion(response);
        KESH_LOG(kesh::log::kInfo) << "serverSupportsVersion" << Attribute("m_Version", m_Version);
    }
    // Updates the version map as well as comparing it, so it runs exactly once per reply; a second
    // call would compare against the merged map.
    const bool packageChanged =
        m_PackageVersions.ApplyServerVersions(packageId, ObjectMember(data, "package_versions"));
    // Without force, a server that sends version_info and reports matching versions leads to
    // OnSynchronized, and no data is delivered. A reply without version_info gives no ground for
    // skipping the data, so it is delivered.
    const bool callOnNewVersion = command.force || !serverSupportsVersion || packageChanged;
    KESH_LOG(kesh::log::kInfo) << "Conflict result" << Attribute("callOnNewVersion", callOnNewVersion)
                               << Attribute("packageVersion", m_PackageVersions.GetVersion(packageId))
                               << Attribute("m_Version", m_Version)
                               << Attribute("packageChanged", packageChanged)
                               << Attribute("serverSupportsVersion", serverSupportsVersion)
                               << Attribute("syncCmd.force", command.force)
                               << Attribute("packageId", packageId);
    if (callOnNewVersion)
        DeliverServerData(command, data, JsonObject());
    else if (command.handler)
        command.handler->OnSynchronized(command.package, kRestoreCommand,
                                        m_PackageVersions.GetVersion(packageId));
    // Without version_info the merged map stays in memory and the file is left alone.
    if (serverSupportsVersion)
        SaveVersionFile();
}

void SyncServerClient::ProcessSynchronizeResult(SyncCommand& command, const JsonObject& response)
{
    const int status = Status(response);
    if (status == kOkServerStatus)
    {
        KESH_LOG(kesh::log::kInfo) << "kOkServerStatus";
        if (command.handler)
            command.handler->OnSynchronized(command.package, kSynchronizeCommand,
                                            m_PackageVersions.GetVersion(command.package.GetId()));
        // A reply without version_info leaves the known server version as it is. The package
        // version needs no saving here, as that was done before the upload.
        if (response.HasValue("version_info"))
        {
            m_Version = ServerVersion(response);
            SaveVersionFile();
        }
        return;
    }
    if (status == kConflictServerStatus)
    {
        KESH_LOG(kesh::log::kInfo) << "kConflictServerStatus";
        ResolveConflict(command, response);
        return;
    }
    NotifyError(command, kServerStatusError, std::to_string(status));
}

// Decides between two kinds of conflict. If another device has written the package, the handler
// gets both copies and the command ends; otherwise just the version number was out of date.
void SyncServerClient::ResolveConflict(SyncCommand& command, const JsonObject& response)
{
    const std::string packageId = command.package.GetId();
    m_Version = ServerVersion(response);
    const JsonObject data = ObjectMember(response, "data");
    const bool packageChanged =
        m_PackageVersions.ApplyServerVersions(packageId, ObjectMember(data, "package_versions"));
    if (packageChanged)
    {
        DeliverServerData(command, data, command.data);
        return;
    }
    KESH_LOG(kesh::log::kInfo) << "No conflict, retrying" << Attribute("m_Version", m_Version);
    // Example: the upload carried version 0, the reply says 5 and lists this device at 1, as the
    // local map does. Nothing is new, so the same data goes out again with version 5.
    command.retry = true;
}

// Starts from zero and an empty map, so a missing, unreadable or foreign file leaves a clean start
// rather than the previous user's numbers.
void SyncServerClient::LoadVersionFile()
{
    m_Version = 0;
    m_PackageVersions.Reset();
    if (m_ConfigFile.IsEmpty())
        return;
    const auto fileManager = FileManager();
    if (!fileManager || !fileManager->Exists(m_ConfigFile))
        return;
    const std::vector<uint8_t> bytes = fileManager->ReadWholeFile(m_ConfigFile);
    const JsonObject document(NetworkData(bytes.data(), static_cast<unsigned int>(bytes.size())));
    if (!document.ParseSucceeded() || document.IsEmpty())
        return;
    // For app fenrik and user u1 the keys are version_fenrik_u1 and package_versions_fenrik_u1.
    const std::string versionKey = "version_" + m_AppId + "_" + m_UserId;
    const std::string packagesKey = "package_versions_" + m_AppId + "_" + m_UserId;
    if (document.HasValue(versionKey))
        m_Version = document.GetValue<uint64_t>(versionKey);
    if (document.HasValue(packagesKey))
        m_PackageVersions.FromJson(ObjectMember(document, packagesKey));
}

// Reads the stored document first and replaces just the two keys of the current app and user, so
// entries of other users in the same file survive.
void SyncServerClient::SaveVersionFile()
{
    if (m_ConfigFile.IsEmpty())
        return;
    const auto fileManager = FileManager();
    if (!fileManager)
        return;
    JsonObject document;
    if (fileManager->Exists(m_ConfigFile))
    {
        const std::vector<uint8_t> bytes = fileManager->ReadWholeFile(m_ConfigFile);
        const JsonObject stored(NetworkData(bytes.data(), static_cast<unsigned int>(bytes.size())));
        // Content that is not a JSON object is discarded, and the file is written anew with the
        // current keys alone.
        if (stored.GetJsonValue().isObject())
            document = stored;
    }
    document.SetValue("version_" + m_AppId + "_" + m_UserId, m_Version);
    document.SetValue("package_versions_" + m_AppId + "_" + m_UserId, m_PackageVersions.ToJson());
    const NetworkData text = netlib::converters::ToNetworkData(document);

    // Written beside the file and renamed over it, so that a crash never leaves half a file.
    const kesh::filesystem::Path temporary = m_ConfigFile + ".tmp";
    const auto file = fileManager->Open(temporary, kesh::filesystem::WRITE | kesh::filesystem::CREATE);
    if (!file)
        return;
    // A short write counts as a failure. The file is closed before the rename, and on failure the
    // temporary is deleted while the previous version file stays in place.
    const bool written = file->Write(text.GetData(), text.GetSize()) == text.GetSize();
    file->Close();
    if (!written || !fileManager->MoveFile(temporary, m_ConfigFile))
    {
        KESH_LOG(kesh::log::kError) << "Can't write version file" << Attribute("path", m_ConfigFile);
        fileManager->DeleteFile(temporary);
    }
}

} // namespace profilelib

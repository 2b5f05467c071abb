#pragma once
// The save synchronisation client as its callers see it: one JSON document per package and user on the
// sync server, uploaded ("update") and fetched ("get_save") by queued commands that the caller drives
// by polling, so that every handler call happens on the caller's thread.
//
// Time-outs are signed 64-bit counts of 100-nanosecond ticks (10 seconds = 100000000), passed by
// reference; each becomes the request's whole-transfer time-out.

#include "kesh/filesystem/Path.h"
#include "netlib/converters/JsonObject.h"

#include <cstdint>
#include <memory>
#include <string>

namespace profilelib
{

// Names one package on the sync server.
struct PackageInfo
{
    std::string name;
    std::string platform;
    std::string device;

    // name, then "_platform_" + platform and "_device_" + device for those that are not empty.
    std::string GetId() const;
};

enum Error : int
{
    kTimeoutError = 0,         // "Request timeout. Check connection."
    kInvalidResponseError = 1, // no usable "Response", a bad signature, gzipped data that do not unpack
    kServerStatusError = 2,    // a "status" the command does not handle; the message is the status
    kNetworkError = 3,         // "Network connection problem."
    kSessionError = 4,         // "Internal session error."
    kPackageNotFoundError = 5, // "Package not found: " + package id
};

// Statuses inside a reply's "Response".
enum ServerStatus : int
{
    kOkServerStatus = 0,
    kConflictServerStatus = 500,        // answer to "update" only
    kPackageNotFoundServerStatus = 501, // answer to "get_save" only
};

// Implemented by the caller; it stays alive until its commands have ended or were removed.
class ISyncEventsHandler
{
public:
    virtual ~ISyncEventsHandler() = default;
    // A command is about to be sent for the first time.
    virtual void OnSyncStarted(const PackageInfo& package, int commandType) = 0;
    // The data to upload; `packageVersion` is this device's new version of the package.
    virtual netlib::converters::JsonObject GetLocalData(const PackageInfo& package,
                                                        uint64_t packageVersion) = 0;
    // The server's copy is to be taken. `localData` is the command's uploaded data (empty for a restore).
    virtual void OnDataReceived(const PackageInfo& package, const netlib::converters::JsonObject& localData,
                                const netlib::converters::JsonObject& serverData,
                                uint64_t packageVersion) = 0;
    // The command ended without data for the caller.
    virtual void OnSynchronized(const PackageInfo& package, int commandType, uint64_t packageVersion) = 0;
    virtual void OnError(const PackageInfo& package, int commandType, Error error,
                         const std::string& message) = 0;
};

class ISyncServerClient
{
public:
    virtual ~ISyncServerClient() = default;
    // Prepares the session and loads the version file at `configFile` (empty: no version file). False,
    // changing nothing, when the file's folder cannot be created. Call once, before queueing commands.
    virtual bool Init(const std::string& url, const kesh::filesystem::Path& configFile) = 0;
    // Ends every request signature and body signature; never logged.
    virtual void SetSecret(const std::string& secret) = 0;
    // Each reloads the version file for the new application and user.
    virtual void SetAppId(const std::string& appId) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Replies must then carry a valid "X-Content-DSA" header.
    virtual void EnableSignatureCheck(bool enable) = 0;
    // Request bodies are gzipped when that makes them smaller.
    virtual void SetGzipBody(bool enable) = 0;
    // Uploaded package data travel as {"gzip": ["<Base64 of gzip>"]} inside the JSON body.
    virtual void SetGzipData(bool enable) = 0;
    // Queue an upload or a fetch; nothing is sent until Update.
    virtual void Synchronize(const PackageInfo& package, ISyncEventsHandler* handler,
                             const int64_t& timeout) = 0;
    virtual void Restore(const PackageInfo& package, ISyncEventsHandler* handler, bool force,
                         const int64_t& timeout) = 0;
    // Drives the queue while blocking, up to one time-out per round; true when commands remain.
    virtual bool ProcessCommands(const int64_t& timeout) = 0;
    // One step: sends the front command, or handles its finished reply.
    virtual void Update() = 0;
    // "" drops every queued command; otherwise those queued for that user. A dropped command's late
    // reply is never looked at.
    virtual void RemoveHandler(const std::string& userId) = 0;
};

// A new, uninitialised client (one allocation, able to hand out shared pointers to itself). Nothing is
// read, written or sent before its Init. The platform entry's sync-client factory.
std::shared_ptr<ISyncServerClient> CreateSyncServerClient();

} // namespace profilelib

#pragma once
// The downloadable-content manager as the game sees it: an event-driven front over two content lists
// fetched from a content server, item downloads, installs, uninstalls and content updates.
//
// Everything that happens is queued as an Event and reaches the caller's EventHandler on the caller's
// thread, one event per ProcessEvent call. Obtain a manager through the platform entry
// (kesh::Entry::GetDownloadManager, which calls CreateDownloadManager), then:
//
//   manager->EnableBackgroundDownloading(false);
//   manager->Init(url, {profileId, "ru", clientVersion}, {downloadDir, installDir, configDir}, 1, false);
//   manager->SetEventHandler(handler);
//   while (running) manager->ProcessEvent();   // once per frame; every other call on this thread too

#include "kesh/filesystem/Path.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace downloadmgr
{

// The codes of Event::code. 28 to 34 are internal update codes: they always reach the handler, under
// the public code noted beside them.
enum EventCode : int
{
    ERROR_UNKNOWN = 0,
    MESSAGE_CUR_CONTENT_LIST_LOADED = 1,
    ERROR_LOAD_CONTENT_LIST_CACHE = 2,
    ERROR_DOWNLOAD_CONTENT_LIST_CACHE = 3,
    ERROR_DOWNLOAD_CONTENT_LIST_CACHE_NOT_FOUND = 4,
    MESSAGE_UPDATE_AVAILABLE = 5,
    MESSAGE_UPDATE_NOT_AVAILABLE = 6,
    ERROR_DOWNLOAD_CONTENT_VERSION = 7,
    ERROR_DOWNLOAD_CONTENT_VERSION_TIMEOUT = 8,
    ERROR_PARSE_CONTENT_VERSION = 9,
    ERROR_DOWNLOAD_CONTENT_LIST = 10,
    ERROR_PARSE_CONTENT_LIST = 11,
    MESSAGE_DOWNLOAD_STARTED = 12,
    MESSAGE_DOWNLOAD_COMPLETED = 13,
    ERROR_DOWNLOAD = 14,
    ERROR_NOT_ENOUGH_FREE_SPACE = 15,
    MESSAGE_INSTALL_STARTED = 16,
    MESSAGE_INSTALL_COMPLETED = 17,
    MESSAGE_INSTALL_FILE = 18,
    ERROR_INSTALL = 19,
    MESSAGE_UNINSTALL_STARTED = 20,
    MESSAGE_UNINSTALL_COMPLETED = 21,
    MESSAGE_UNINSTALL_FILE = 22,
    ERROR_UNINSTALL = 23,
    MESSAGE_PROGRESS_STOPPED = 24,
    MESSAGE_PROGRESS_RESUMED = 25,
    MESSAGE_INTERNAL_CUR_CONTENT_LIST_DOWNLOADED = 26,
    MESSAGE_INTERNAL_NEW_CONTENT_LIST_DOWNLOADED = 27,
    MESSAGE_INTERNAL_UPDATE_DOWNLOAD_STARTED = 28,      // delivered as 12
    MESSAGE_INTERNAL_UPDATE_DOWNLOAD_COMPLETED = 29,    // as 13
    MESSAGE_INTERNAL_UPDATE_DOWNLOAD_ERROR = 30,        // as 14, itemId emptied
    MESSAGE_INTERNAL_UPDATE_NOT_ENOUGH_FREE_SPACE = 31, // as 15, itemId emptied
    MESSAGE_INTERNAL_UPDATE_INSTALL_STARTED = 32,       // as 16
    MESSAGE_INTERNAL_UPDATE_INSTALL_COMPLETED = 33,     // as 17
    MESSAGE_INTERNAL_UPDATE_INSTALL_ERROR = 34,         // as 19, itemId emptied
    MESSAGE_INTERNAL_INSTALL_ALL_COMPLETED = 35,
};

// One queued event, copied by value. For 18 and 22 itemId/attribute carry file paths (see the docs).
struct Event
{
    Event() = default;
    explicit Event(int code_) : code(code_) {}
    Event(int code_, std::string contentVersion_, std::string itemId_ = {}, std::string attribute_ = {})
        : code(code_), contentVersion(std::move(contentVersion_)), itemId(std::move(itemId_)),
          attribute(std::move(attribute_))
    {
    }

    int code = ERROR_UNKNOWN;
    std::string contentVersion;
    std::string itemId;
    std::string attribute;
};

// done / total: bytes for downloads, file operations for installations.
struct ItemProgress
{
    float ratio = 0;
    uint64_t done = 0;
    uint64_t total = 0;
};

// The three texts that name the server's list files ("..._<profile>_<language>_<clientVersion>.xml").
struct ContentListIds
{
    std::string profile;
    std::string language;
    std::string clientVersion;
};

struct ContentFolders
{
    kesh::filesystem::Path download; // temporary downloads and "contentCache_tmp.xml"
    kesh::filesystem::Path install;  // installed files
    kesh::filesystem::Path config;   // "config.xml" and "contentCache.xml"
};

class IDownloadManager;

// Implemented by the caller; called on the thread that calls ProcessEvent, outside every lock of the
// manager, so it may call back into it.
class EventHandler
{
public:
    virtual ~EventHandler() = default;
    virtual void OnEvent(std::shared_ptr<IDownloadManager> manager, int code,
                         const std::string& contentVersion, const std::string& itemId,
                         const std::string& attribute) = 0;
};

// Slots marked "guarded" log "Not initialized" and return false, 0 or empty while the current content
// list is not loaded; slots marked "warned" log a failed check and go on with the lists as they are.
class IDownloadManager
{
public:
    virtual ~IDownloadManager() = default;

    // An empty pointer removes the handler; events are then consumed without delivery.
    virtual void SetEventHandler(std::shared_ptr<EventHandler> handler) = 0;
    // One update step (unless stopped) and at most one delivered event; true while events remain queued.
    virtual bool ProcessEvent() = 0;
    // Once, before everything else. Reads the cached current list (or requests it) and the state file.
    virtual void Init(const std::string& url, const ContentListIds& ids, const ContentFolders& folders,
                      unsigned int blockCount, bool background) = 0;
    // The current list is loaded (the game's "IsReady").
    virtual bool IsInitialized() = 0;
    virtual bool DownloadItem(const std::string& id) = 0; // guarded
    virtual bool InstallItem(const std::string& id) = 0;  // guarded
    virtual void CheckUpdates() = 0;                      // guarded; answers 5 or 6 (or an error)
    virtual bool DownloadUpdates() = 0;                   // false, silently, while not initialized
    virtual bool InstallUpdates() = 0;                    // guarded
    virtual const std::string& GetNewContentVersion() = 0;
    virtual const std::string& GetNewContentUserData() = 0;
    virtual const std::string& GetContentVersion() = 0;
    virtual const std::string& GetContentUserData() = 0;
    virtual unsigned int GetUpdatesSize() = 0;                   // guarded
    virtual unsigned int GetItemSize(const std::string& id) = 0; // warned
    // Halts the update step (not the running transfers) and posts 24; Resume posts 25. The game's
    // "PauseDownloading" and "ResumeDownloading".
    virtual void StopProgress() = 0;
    virtual void ResumeProgress() = 0;
    virtual bool Cleanup() = 0;                                                            // guarded
    virtual void CancelItemDownloading(const std::string& id, const bool deleteFiles) = 0; // guarded
    virtual void CancelAllDownloads(const bool deleteFiles) = 0;                           // guarded
    // Stored, copied at Init and not consulted; 0 initially.
    virtual unsigned int& GetOptionWord() = 0;
    virtual void SetOptionWord(const unsigned int& word) = 0;
    // A downloaded update waits for InstallUpdates (the game's "AreUpdatesReadyToInstall").
    virtual bool IsUpdateReadyToInstall() = 0;
    // kind 0 downloads, 1 installations.
    virtual bool IsInProgress(int kind) = 0;
    virtual std::list<std::string> GetListOfItemsInProgress(int kind) = 0;
    // An empty id means all items.
    virtual ItemProgress GetProgress(const std::string& id, int kind) = 0;
    virtual bool IsUpdateInProgress() = 0;
    virtual bool IsItemInstalled(const std::string& id) = 0;
    virtual std::list<std::string> GetListOfDownloadedItems() = 0;                   // guarded
    virtual std::list<std::string> GetListOfInstalledItems() = 0;                    // guarded
    virtual bool IsDownloadingCompleted(const std::string& id) = 0;                  // guarded
    virtual std::list<std::string> GetAvailableItems(const bool fromNewList) = 0;    // warned
    virtual bool IsItemAvailable(const std::string& id, const bool fromNewList) = 0; // warned
    // Relative paths of the item's files in that list (the game's "GetItemFiles").
    virtual std::list<kesh::filesystem::Path> GetListOfItemFiles(const std::string& id,
                                                                 const bool fromNewList) = 0;
    virtual void EnableBackgroundDownloading(bool enable) = 0;
    virtual std::list<kesh::filesystem::Path> GetListOfDownloadingFiles(const std::string& id) = 0; // guarded
    virtual bool UninstallItem(const std::string& id) = 0;                                          // guarded
};

// A new, uninitialised manager on every call (the platform entry's factory slot).
std::shared_ptr<IDownloadManager> CreateDownloadManager();

} // namespace downloadmgr

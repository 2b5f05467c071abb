/*
 * A test plays the download service by setting the answer fields and queuing events with Post,
 * then reads the counters and call lists the game left behind. Events and answers are independent:
 * DownloadItem records the id and returns acceptDownloads, but posts no event and changes none of
 * the item sets, so the test does both itself. Queued events reach the game through ProcessEvent
 * and the handler given to SetEventHandler.
 */
#pragma once
// A download manager for the downloadable-content tests: a scripted event queue delivered one event
// per ProcessEvent, per-item installed/downloaded/progress answers, and a record of every call the
// game made. Main thread only, like the real one's callers.

#include <downloadmgr/IDownloadManager.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace testing_dlc
{

class DlcFakeDownloadManager : public downloadmgr::IDownloadManager,
                               public std::enable_shared_from_this<DlcFakeDownloadManager>
{
public:
    // Queued for delivery.
    void Post(int code, const std::string& itemId = {}, const std::string& version = "1")
    {
        // The event is filled as code, version, id, which differs from the order of the
        // parameters.
        events.push_back({code, version, itemId});
    }

    void SetEventHandler(std::shared_ptr<downloadmgr::EventHandler> h) override { handler = std::move(h); }
    bool ProcessEvent() override
    {
        // Counted before the empty check, so polls that find nothing count too.
        ++processCalls;
        if (events.empty())
            return false;
        // Copied and removed before delivery, so a handler that calls Post or ProcessEvent works
        // on a queue that no longer holds this event.
        downloadmgr::Event event = events.front();
        events.pop_front();
        // Without a handler the event is dropped, not kept for later. With one, the object must be
        // owned by a shared_ptr, or shared_from_this throws std::bad_weak_ptr.
        if (handler)
            handler->OnEvent(shared_from_this(), event.code, event.contentVersion, event.itemId,
                             event.attribute);
        // True means more events wait, including those the handler just posted. With two queued
        // and none added, the first call returns true and the second false, though both delivered
        // an event.
        return !events.empty();
    }
    void Init(const std::string& u, const downloadmgr::ContentListIds& i,
              const downloadmgr::ContentFolders& f, unsigned int count, bool background) override
    {
        // A second Init overwrites these fields, so they show the latest call. The ready flag is
        // left alone: IsInitialized answers what the test set, whether or not Init ran.
        url = u;
        ids = i;
        folders = f;
        blockCount = count;
        initBackground = background;
        ++initCalls;
    }
    bool IsInitialized() override { return ready; }
    bool DownloadItem(const std::string& id) override
    {
        // Recorded before the answer, so refused downloads are in the list as well.
        downloadCalls.push_back(id);
        return acceptDownloads;
    }
    bool InstallItem(const std::string& id) override
    {
        installCalls.push_back(id);
        return true;
    }
    void CheckUpdates() override { ++checkUpdatesCalls; }
    bool DownloadUpdates() override
    {
        ++downloadUpdatesCalls;
        return acceptUpdateDownload;
    }
    bool InstallUpdates() override
    {
        ++installUpdatesCalls;
        return true;
    }
    // These return references, so they need a member to refer to; a temporary would dangle.
    const std::string& GetNewContentVersion() override { return empty; }
    const std::string& GetNewContentUserData() override { return empty; }
    const std::string& GetContentVersion() override { return empty; }
    const std::string& GetContentUserData() override { return empty; }
    unsigned int GetUpdatesSize() override { return 0; }
    unsigned int GetItemSize(const std::string&) override { return 0; }
    void StopProgress() override { ++stopCalls; }
    void ResumeProgress() override { ++resumeCalls; }
    bool Cleanup() override { return true; }
    void CancelItemDownloading(const std::string&, const bool) override {}
    void CancelAllDownloads(const bool) override {}
    // The caller gets a writable reference and can change the word without going through
    // SetOptionWord.
    unsigned int& GetOptionWord() override { return optionWord; }
    void SetOptionWord(const unsigned int& word) override { optionWord = word; }
    bool IsUpdateReadyToInstall() override { return updateReady; }
    bool IsInProgress(int) override { return false; }
    std::list<std::string> GetListOfItemsInProgress(int) override { return {}; }
    downloadmgr::ItemProgress GetProgress(const std::string& id, int) override
    {
        downloadmgr::ItemProgress progress;
        // The local progress hides the member of that name, hence this->. An id without an entry
        // keeps the default ratio of ItemProgress.
        auto found = this->progress.find(id);
        if (found != this->progress.end())
            progress.ratio = found->second;
        return progress;
    }
    bool IsUpdateInProgress() override { return false; }
    bool IsItemInstalled(const std::string& id) override { return installed.count(id) != 0; }
    std::list<std::string> GetListOfDownloadedItems() override
    {
        return {downloaded.begin(), downloaded.end()};
    }
    std::list<std::string> GetListOfInstalledItems() override { return {installed.begin(), installed.end()}; }
    bool IsDownloadingCompleted(const std::string& id) override { return completed.count(id) != 0; }
    std::list<std::string> GetAvailableItems(const bool) override { return {}; }
    bool IsItemAvailable(const std::string&, const bool) override { return true; }
    std::list<kesh::filesystem::Path> GetListOfItemFiles(const std::string& id, const bool) override
    {
        std::list<kesh::filesystem::Path> list;
        // An unknown id gives an empty list, and operator[] leaves an empty entry for it in the
        // map.
        for (const std::string& file : files[id])
            list.emplace_back(file);
        return list;
    }
    void EnableBackgroundDownloading(bool enable) override { background.push_back(enable); }
    std::list<kesh::filesystem::Path> GetListOfDownloadingFiles(const std::string& id) override
    {
        std::list<kesh::filesystem::Path> list;
        for (const std::string& file : updateFiles[id])
            list.emplace_back(file);
        return list;
    }
    bool UninstallItem(const std::string&) override { return true; }

    // Scripted answers.
    bool ready = true;
    bool acceptDownloads = true;
    bool acceptUpdateDownload = true;
    bool updateReady = false;
    // The three sets are not linked: an id put in completed does not thereby count as downloaded
    // or installed.
    std::set<std::string> installed;
    std::set<std::string> downloaded;
    std::set<std::string> completed;
    std::map<std::string, float> progress;
    std::map<std::string, std::vector<std::string>> files;
    std::map<std::string, std::vector<std::string>> updateFiles;
    std::deque<downloadmgr::Event> events;

    // What the game did.
    std::shared_ptr<downloadmgr::EventHandler> handler;
    std::string url;
    downloadmgr::ContentListIds ids;
    downloadmgr::ContentFolders folders;
    unsigned int blockCount = 0;
    // Starts as true, so it says something about the game only once initCalls is above 0.
    bool initBackground = true;
    int initCalls = 0;
    int processCalls = 0;
    std::vector<std::string> downloadCalls;
    std::vector<std::string> installCalls;
    // The values passed to EnableBackgroundDownloading in order, so a test sees the switches and
    // not just the last state.
    std::vector<bool> background;
    int checkUpdatesCalls = 0;
    int downloadUpdatesCalls = 0;
    int installUpdatesCalls = 0;
    int stopCalls = 0;
    int resumeCalls = 0;

private:
    std::string empty;
    unsigned int optionWord = 0;
};

} // namespace testing_dlc

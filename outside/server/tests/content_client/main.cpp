// A content client for end-to-end tests: the platform's download manager fetching and installing one
// item from a content server, as the game drives it. It prints each event and ends with 0 once the
// item is installed, 1 when it failed, 3 after two minutes. The platform log's errors, warnings and
// infos go to the standard output too ("log <level> <text> <name>=<value>...").
//
//   outside_content_client <content url> <profile> <language> <client version> <folder> <item>

#include "downloadmgr/IDownloadManager.h"
#include "kesh/Entry.h"
#include "kesh/log/Level.h"
#include "kesh/log/Logger.h"
#include "os/clock.h"
#include "testing/KeshEntryForTest.h"

#include <cstdio>
#include <memory>
#include <string>

namespace
{

class LogPrinter : public kesh::log::IWriter
{
public:
    void Write(const kesh::log::Record& record, const std::string&) override
    {
        std::string line = "log " + std::to_string(record.GetLevel()) + " " + record.GetText();
        for (const auto& attribute : record.GetAttributes())
            line += " " + std::string(attribute.GetName()) + "=" + std::string(attribute.GetValue());
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
};

class Handler : public downloadmgr::EventHandler
{
public:
    explicit Handler(std::string item) : m_Item(std::move(item)) {}
    void OnEvent(std::shared_ptr<downloadmgr::IDownloadManager> manager, int code, const std::string& version,
                 const std::string& itemId, const std::string&) override
    {
        std::printf("event %d %s %s\n", code, version.c_str(), itemId.c_str());
        std::fflush(stdout);
        if (itemId != m_Item)
            return;
        if (code == downloadmgr::MESSAGE_DOWNLOAD_COMPLETED)
            manager->InstallItem(m_Item);
        else if (code == downloadmgr::MESSAGE_INSTALL_COMPLETED)
            result = 0;
        else if (code == downloadmgr::ERROR_DOWNLOAD || code == downloadmgr::ERROR_NOT_ENOUGH_FREE_SPACE ||
                 code == downloadmgr::ERROR_INSTALL)
            result = 1;
    }
    int result = -1;

private:
    std::string m_Item;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7)
    {
        std::fprintf(stderr,
                     "usage: %s <content url> <profile> <language> <client version> <folder> <item>\n",
                     argv[0]);
        return 2;
    }
    const std::string folder = argv[5], item = argv[6];
    auto& logger = kesh::log::Logger::Instance();
    kesh::log::Sink sink;
    sink.levelMask = kesh::log::kError | kesh::log::kWarning | kesh::log::kInfo;
    sink.writer = std::make_shared<LogPrinter>();
    logger.AddSink(sink);
    logger.SetEnabledLevels(static_cast<uint8_t>(sink.levelMask));
    testing_support::KeshEntryForTest entry;
    int result = 3;
    {
        auto manager = kesh::GetEntry()->GetDownloadManager(false);
        auto handler = std::make_shared<Handler>(item);
        manager->EnableBackgroundDownloading(false);
        manager->Init(argv[1], {argv[2], argv[3], argv[4]},
                      {kesh::filesystem::Path(folder + "/download"),
                       kesh::filesystem::Path(folder + "/install"),
                       kesh::filesystem::Path(folder + "/config")},
                      1, false);
        manager->SetEventHandler(handler);
        bool asked = false;
        const uint64_t deadline = os::MonotonicMs() + 120000;
        while (handler->result < 0 && os::MonotonicMs() < deadline)
        {
            if (!asked && manager->IsInitialized())
            {
                asked = true;
                // A download restored from the state file goes on by itself.
                if (manager->IsItemInstalled(item))
                    handler->result = 0;
                else if (manager->IsDownloadingCompleted(item))
                    manager->InstallItem(item);
                else if (!manager->IsInProgress(0) && !manager->DownloadItem(item))
                    handler->result = 1;
            }
            if (!manager->ProcessEvent())
                os::SleepMs(5);
        }
        if (handler->result >= 0)
            result = handler->result;
        manager->SetEventHandler(nullptr);
    }
    std::printf("result %d\n", result);
    return result;
}

#pragma once
// Shared fixture of the download manager tests: a platform entry with netlib's session manager, a
// test server standing in for the content server, the three folders in a temp tree, and a handler
// that records every delivered event.

#include "downloadmgr/src/DownloadManager.h"

#include "kesh/AllServices.h"
#include "kesh/Entry.h"
#include "netlib/SessionManager.h"
#include "testing/TempDir.h"
#include "testing/httpserver/TestHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace downloadmgr_test
{

struct Delivered
{
    int code;
    std::string contentVersion;
    std::string itemId;
    std::string attribute;
    bool hadManager;
};

class RecordingHandler : public downloadmgr::EventHandler
{
public:
    void OnEvent(std::shared_ptr<downloadmgr::IDownloadManager> manager, int code,
                 const std::string& contentVersion, const std::string& itemId,
                 const std::string& attribute) override
    {
        events.push_back({code, contentVersion, itemId, attribute, manager != nullptr});
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const auto& e : events)
            codes.push_back(e.code);
        return codes;
    }
    std::vector<Delivered> events;
};

// A content-list document; items are {id, file elements}.
inline std::string ListXml(const std::string& version,
                           const std::vector<std::pair<std::string, std::string>>& items = {},
                           const std::string& root = "downloadable_content")
{
    std::string xml = "<?xml version=\"1.0\"?>\n<" + root + " version=\"" + version +
                      "\" min_client=\"1.0\" user_data=\"ud" + version + "\">\n";
    for (const auto& [id, files] : items)
        xml += "  <item id=\"" + id + "\">" + files + "</item>\n";
    return xml + "</" + root + ">\n";
}

inline std::string FileXml(const std::string& relPath, const std::string& url, const std::string& hash = "ab",
                           const std::string& size = "10")
{
    return "<file rel_path=\"" + relPath + "\" url=\"" + url + "\" hash=\"" + hash + "\" size=\"" + size +
           "\"/>";
}

inline std::string VersionXml(const std::string& version)
{
    return "<?xml version=\"1.0\"?>\n<version value=\"" + version + "\"/>\n";
}

class DownloadManagerTest : public testing_support::TempTreeTest
{
protected:
    static constexpr const char* kListPath = "/cdn/XML/ContentUpdate_prof_ru_1.2.3.xml";
    static constexpr const char* kVersionPath = "/cdn/XML/MaxContentVersion_prof_ru_1.2.3.xml";

    void SetUp() override
    {
        TempTreeTest::SetUp();
        kesh::RegisterAllServiceFactories();
        kesh::detail::CreateKesh();
        m_Folders.download = m_Dir / "dl";
        m_Folders.install = m_Dir / "inst";
        m_Folders.config = m_Dir / "cfg";
    }
    void TearDown() override
    {
        m_Manager.reset();
        m_Server.Stop();
        kesh::DestroyKesh();
        kesh::ClearServiceFactories();
    }

    std::string ConfigFile(const std::string& name) const { return m_Dir / ("cfg/" + name); }
    std::string DownloadFile(const std::string& name) const { return m_Dir / ("dl/" + name); }
    void WriteCache(const std::string& xml) { m_Dir.Write("cfg/contentCache.xml", xml); }
    void WriteNewCache(const std::string& xml) { m_Dir.Write("dl/contentCache_tmp.xml", xml); }
    // A state file that marks the ids as installed.
    void WriteInstalled(const std::vector<std::string>& ids, int updateState = 0)
    {
        std::string xml = "<?xml version=\"1.0\"?>\n<config><item_manager update_state=\"" +
                          std::to_string(updateState) + "\"><downloader/><installer/>";
        for (const auto& id : ids)
            xml += "<item id=\"" + id + "\"/>";
        m_Dir.Write("cfg/config.xml", xml + "</item_manager></config>\n");
    }

    void Start(const downloadmgr::ItemManagerParts& parts = {})
    {
        m_Manager = std::make_shared<downloadmgr::DownloadManager>(parts);
        m_Manager->Init(m_Server.Url("/cdn"), {"prof", "ru", "1.2.3"}, m_Folders, 1, false);
        m_Manager->SetEventHandler(m_Handler);
    }

    // Calls ProcessEvent until `done` holds (true) or 10 s pass (false).
    bool ProcessUntil(const std::function<bool()>& done, int timeoutMs = 10000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            if (!m_Manager->ProcessEvent())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool ProcessUntilCount(size_t count, int timeoutMs = 10000)
    {
        return ProcessUntil([&] { return m_Handler->events.size() >= count; }, timeoutMs);
    }
    // Delivers what is queued now and what the worker posts within `ms`.
    void Drain(int ms = 200)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end)
            if (!m_Manager->ProcessEvent())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        while (m_Manager->ProcessEvent())
        {
        }
    }

    testing_support::TestHttpServer m_Server;
    downloadmgr::ContentFolders m_Folders;
    std::shared_ptr<RecordingHandler> m_Handler = std::make_shared<RecordingHandler>();
    std::shared_ptr<downloadmgr::DownloadManager> m_Manager;
};

} // namespace downloadmgr_test

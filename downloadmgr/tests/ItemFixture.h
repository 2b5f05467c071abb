#pragma once
// The download manager with its real downloader and installer: the file downloader registered with
// the entry, files served by the test server, lists with each file's SHA-1.

#include "DownloadManagerFixture.h"

#include "filedownloader/IDownloadManager.h"
#include "netlib/Digests.h"
#include "netlib/NetworkData.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace downloadmgr_test
{

inline std::string Sha1Hex(const std::string& body)
{
    return netlib::ToHexString(netlib::Sha1::Calculate(body.data(), static_cast<unsigned int>(body.size())));
}

struct ServedFile
{
    ServedFile(std::string relPath_, std::string name_, std::string body_, std::string attr_,
               std::string hash_ = {})
        : relPath(std::move(relPath_)), name(std::move(name_)), body(std::move(body_)),
          attr(std::move(attr_)), hash(std::move(hash_))
    {
    }
    std::string relPath;
    std::string name; // last URL segment
    std::string body;
    std::string attr;
    std::string hash; // empty: the body's SHA-1
};

class ItemTest : public DownloadManagerTest
{
protected:
    void SetUp() override
    {
        kesh::ServiceFactories f;
        f.fileDownloader = filedownloader::CreateDownloadManager;
        kesh::RegisterServiceFactories(f);
        DownloadManagerTest::SetUp();
    }

    std::string FileUrl(const std::string& name) const { return m_Server.Url("/files/" + name); }

    // Routes the bodies and gives the item's file elements.
    std::string Serve(const std::vector<ServedFile>& files)
    {
        std::string xml;
        for (const ServedFile& f : files)
        {
            m_Server.Route("/files/" + f.name, testing_support::HttpReply(200, f.body));
            xml += "<file rel_path=\"" + f.relPath + "\" url=\"" + FileUrl(f.name) + "\" hash=\"" +
                   (f.hash.empty() ? Sha1Hex(f.body) : f.hash) + "\" size=\"" +
                   std::to_string(f.body.size()) + "\" attr=\"" + f.attr + "\"/>";
        }
        return xml;
    }

    // Requests for /files/<name>.
    std::vector<testing_support::HttpLoggedRequest> FileRequests(const std::string& name) const
    {
        std::vector<testing_support::HttpLoggedRequest> found;
        for (const auto& r : m_Server.Requests())
            if (r.path == "/files/" + name)
                found.push_back(r);
        return found;
    }

    bool ProcessUntilCode(int code, int timeoutMs = 10000)
    {
        return ProcessUntil(
            [&]
            {
                for (const auto& e : m_Handler->events)
                    if (e.code == code)
                        return true;
                return false;
            },
            timeoutMs);
    }

    // Starts on the cached list; with `drain`, delivers the list's 1 and forgets it.
    void StartOn(const std::string& listXml, const downloadmgr::ItemManagerParts& parts = {},
                 bool drain = true)
    {
        WriteCache(listXml);
        Start(parts);
        if (!drain)
            return;
        Drain(0);
        m_Handler->events.clear();
    }

    // The delivered item events (12 and above), in order.
    std::vector<Delivered> ItemEvents() const
    {
        std::vector<Delivered> found;
        for (const auto& e : m_Handler->events)
            if (e.code >= downloadmgr::MESSAGE_DOWNLOAD_STARTED)
                found.push_back(e);
        return found;
    }
    std::vector<int> ItemCodes() const
    {
        std::vector<int> codes;
        for (const auto& e : ItemEvents())
            codes.push_back(e.code);
        return codes;
    }

    std::string InstallPath(const std::string& relative) const
    {
        return kesh::filesystem::Path(m_Dir / ("inst/" + relative)).GetAnsi();
    }
};

} // namespace downloadmgr_test

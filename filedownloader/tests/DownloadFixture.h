#pragma once
// A platform entry with netlib and this library's factory, a temporary download folder, the test
// server, and helpers to make files and read the results.

#include "filedownloader/IDownloadManager.h"
#include "filedownloader/src/DownloadManager.h"
#include "filedownloader/src/Services.h"
#include "kesh/AllServices.h"
#include "kesh/Entry.h"
#include "kesh/EntryImpl.h"
#include "kesh/filesystem/detail/FileManagerPosix.h"
#include "netlib/SessionManager.h"
#include "testing/TempDir.h"
#include "testing/httpserver/TestHttpServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fdtest
{

using filedownloader::DownloadRequest;
using filedownloader::IDownloadingFile;
using testing_support::HttpLoggedRequest;
using testing_support::HttpReply;

// Bytes that differ at every offset of a small file, so a misplaced range shows.
inline std::string Pattern(size_t size, unsigned seed = 7)
{
    std::string s(size, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i)
    {
        x = x * 1103515245u + 12345u;
        s[i] = static_cast<char>(x >> 16);
    }
    return s;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Equal bytes, or where the first difference is (whole files would flood the output).
inline ::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return ::testing::AssertionFailure()
           << "sizes " << actual.size() << " and " << expected.size() << ", first difference at " << at;
}

inline bool FileExists(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

inline void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// The entry is created per test so that each test gets fresh transfer pools.
inline void CreateEntry()
{
    kesh::RegisterAllServiceFactories();
    kesh::detail::CreateKesh();
}

inline void DestroyEntry()
{
    kesh::DestroyKesh();
    kesh::ClearServiceFactories();
}

// Records every state the listener sees.
struct ListenerLog
{
    std::mutex mutex;
    std::vector<filedownloader::DownloadState> states;

    filedownloader::DownloadListener Listener()
    {
        return [this](const std::shared_ptr<IDownloadingFile>& file)
        {
            std::lock_guard lock(mutex);
            states.push_back(file->GetState());
        };
    }
    std::vector<filedownloader::DownloadState> States()
    {
        std::lock_guard lock(mutex);
        return states;
    }
};

class DownloadTest : public testing_support::TempTreeTest
{
protected:
    void SetUp() override
    {
        TempTreeTest::SetUp();
        CreateEntry();
        m_Folder = m_Dir.MakeFolder("downloads");
        m_Manager = std::make_shared<filedownloader::DownloadManager>();
        filedownloader::DownloadParameters defaults;
        defaults.tempDirectory = kesh::filesystem::Path(m_Folder);
        m_Manager->SetDefaultParameters(defaults);
        m_Manager->SetMaxParallelDownloads(4);
    }
    void TearDown() override
    {
        m_Manager.reset();
        filedownloader::detail::SetFileManagerForTests(nullptr);
        DestroyEntry();
    }

    // A file served at `route` with byte ranges.
    std::string Serve(const std::string& route, const std::string& content)
    {
        const std::string path = m_Dir.Write("served" + route, content);
        HttpReply reply;
        reply.file = path;
        m_Server.Route(route, reply);
        return m_Server.Url(route);
    }

    std::shared_ptr<IDownloadingFile> Queue(const std::string& url, unsigned maxBlocks = 1,
                                            bool confirm = false,
                                            const filedownloader::DownloadListener& listener = {})
    {
        DownloadRequest request;
        request.url = url;
        request.parameters.maxBlocks = maxBlocks;
        request.parameters.confirmCompletion = confirm;
        return m_Manager->QueueDownload(request, listener);
    }

    static bool WaitDone(const std::shared_ptr<IDownloadingFile>& file, int seconds = 30)
    {
        return file && file->Wait(static_cast<uint64_t>(seconds) * 10000000);
    }

    // The POSIX path of the temporary file of a URL.
    std::string TempFileOf(const std::string& url)
    {
        return m_Folder + "/" + filedownloader::DownloadManager().GetTempFileName(url).GetUtf8();
    }

    std::vector<HttpLoggedRequest> Gets() const
    {
        std::vector<HttpLoggedRequest> out;
        for (auto& r : m_Server.Requests())
            if (r.method == "GET")
                out.push_back(r);
        return out;
    }
    std::vector<std::string> Ranges() const
    {
        std::vector<std::string> out;
        for (auto& r : Gets())
            if (r.HasHeader("Range"))
                out.push_back(r.Header("Range"));
        return out;
    }

    testing_support::TestHttpServer m_Server;
    std::string m_Folder;
    std::shared_ptr<filedownloader::DownloadManager> m_Manager;
};

// The real file manager with a disk of a chosen free size.
class SmallDisk : public kesh::filesystem::FileManager<1>
{
public:
    explicit SmallDisk(uint64_t freeBytes) : m_Free(freeBytes) {}
    uint64_t GetDiskFreeSpace(const kesh::filesystem::Path&) override { return m_Free; }

private:
    uint64_t m_Free;
};

} // namespace fdtest

// The main block's headers: HTTP code, length and range support, redirect target, file name, disk
// space and the temporary file.

#include "filedownloader/src/FileDownloader.h"
#include "filedownloader/src/MediaTypes.h"
#include "filedownloader/src/Services.h"
#include "kesh/log/Log.h"
#include "kesh/unicode/Converters.h"
#include "netlib/Url.h"

#include <charconv>

namespace filedownloader
{

using kesh::log::Attribute;

#define FD_WHERE Attribute("url", m_Request.url) << Attribute("path", TempPath())

namespace
{

// An unsigned decimal; 0 when the text is not one.
uint64_t ParseUnsigned(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

} // namespace

uint64_t ParseContentLength(const netlib::HttpHeaders& headers)
{
    auto it = headers.find("Content-Length");
    return it == headers.end() ? 0 : ParseUnsigned(it->second);
}

uint64_t ParseContentRangeTotal(const netlib::HttpHeaders& headers)
{
    auto it = headers.find("Content-Range");
    if (it == headers.end())
        return 0;
    const size_t slash = it->second.find('/');
    if (slash == std::string::npos)
        return 0;
    const std::string_view total = std::string_view(it->second).substr(slash + 1);
    if (total == "*")
        return 0;
    return ParseUnsigned(total);
}

std::string ValidatorOf(const netlib::HttpHeaders& headers)
{
    if (auto tag = headers.find("ETag");
        tag != headers.end() && !tag->second.empty() && tag->second.rfind("W/", 0) != 0)
        return tag->second;
    if (auto modified = headers.find("Last-Modified"); modified != headers.end())
        return modified->second;
    return {};
}

std::string GetUrlPath(const std::string& url)
{
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return {};
    const size_t slash = url.find('/', scheme + 3);
    if (slash == std::string::npos || slash + 1 == url.size())
        return {};
    std::string path = url.substr(slash + 1);
    const size_t cut = path.find_first_of("?#");
    if (cut != std::string::npos)
        path.resize(cut);
    return path;
}

kesh::filesystem::Path FileDownloader::FileNameFor(const std::string& url, const netlib::HttpHeaders& headers)
{
    kesh::filesystem::Path name(kesh::unicode::AnsiToUtf8String(GetUrlPath(url)));
    name.SetValidSlash(kesh::filesystem::SymbBackSlash);
    if (name.IsEmpty())
        name = "index.html";
    if (name.GetExtension().IsEmpty())
    {
        auto type = headers.find("Content-Type");
        const auto extension =
            type == headers.end() ? std::nullopt : FindExtensionForMimeType(type->second.c_str());
        name += "." + std::string(extension ? *extension : std::string_view("bin"));
    }
    return name;
}

bool FileDownloader::CheckHttpCode(int code)
{
    if (code == 200 || code == 206)
        return true;
    const Block& main = GetBlock(kMainBlockN);
    if (code == 416 && main.m_RangeFrom != Block::kNone && m_ContinueManager.GetLength() != 0)
    {
        // The file became shorter than the resume state says: what was kept belongs to another file.
        KESH_LOG(kesh::log::kInfo) << "Resumed range not satisfiable. Starting over" << FD_WHERE;
        m_State = kRestartState;
        return false;
    }
    DownloadError error;
    if (code == 404)
    {
        KESH_LOG(kesh::log::kInfo) << "File not found on server" << FD_WHERE;
        error = kNotFoundDownloadError;
    }
    else
    {
        KESH_LOG(kesh::log::kWarning) << "Server error" << Attribute("httpCode", code) << FD_WHERE;
        error = kServerDownloadError;
    }
    Stop(error);
    return false;
}

void FileDownloader::ReadLengthAndRanges(const netlib::HttpHeaders& headers)
{
    const uint64_t rangeTotal = ParseContentRangeTotal(headers);
    m_Length = rangeTotal != 0 ? rangeTotal : ParseContentLength(headers);
    auto accept = headers.find("Accept-Ranges");
    const bool ranges = rangeTotal != 0 || (accept != headers.end() && accept->second == "bytes");
    const Block& main = GetBlock(kMainBlockN);
    // A whole reply (200) to a ranged main request starts at the first byte whatever the server
    // claims, and without a length there is nothing to split: both are fetched as one block.
    const bool rangeIgnored = m_MainCode == 200 && (main.m_CurPos != 0 || main.m_End != 0);
    if (ranges && m_Length != 0 && !rangeIgnored)
        m_State = kMultiBlockState;
    else
    {
        m_State = kSingleBlockState;
        m_Written = 0;
    }
}

std::string FileDownloader::ResolveLocation(const std::string& url, const std::string& location)
{
    const std::string target = netlib::ResolveUrl(url, location);
    const auto address = netlib::ParseUrlAddress(target);
    if (!address || (address->scheme != "http" && address->scheme != "https"))
        return {};
    return target;
}

void FileDownloader::ReadLocation(const netlib::HttpHeaders& headers)
{
    auto it = headers.find("Location");
    if (it == headers.end() || it->second.empty())
        return;
    std::string target = ResolveLocation(m_Request.url, it->second);
    if (target.empty())
    {
        // Later requests go where the first one went.
        KESH_LOG(kesh::log::kWarning)
            << "Redirect target can't be resolved. Not used" << Attribute("Location", it->second) << FD_WHERE;
        return;
    }
    m_Location = std::move(target);
}

void FileDownloader::DetermineFileName(const netlib::HttpHeaders& headers)
{
    m_DownloadingFile->SetFileName(FileNameFor(m_Request.url, headers));
}

bool FileDownloader::IsEnoughDiskFreeSpace()
{
    auto files = detail::FileManager();
    if (!files)
        return false;
    const kesh::filesystem::Path path = TempPath();
    uint64_t available = files->GetDiskFreeSpace(path.GetParent());
    if (files->GetPathType(path) == kesh::filesystem::DirEntry::kFile)
        available += files->GetFileSize(path); // it is reused
    if (available > m_Length)
        return true;
    if (available < m_Length)
        KESH_LOG(kesh::log::kError) << "Not enough disk free space" << Attribute("m_Length", m_Length)
                                    << Attribute("diskFreeSpace", available) << FD_WHERE;
    return false;
}

bool FileDownloader::OpenFile()
{
    auto files = detail::FileManager();
    if (!files)
        return false;
    const kesh::filesystem::Path path = TempPath();
    if (m_State == kMultiBlockState)
    {
        const bool fits = files->GetPathType(path) == kesh::filesystem::DirEntry::kFile &&
                          files->GetFileSize(path) == m_Length;
        const bool fresh = m_ContinueManager.GetLength() == 0;
        // The planned ranges are saved before the file is allocated: a file of the full length
        // without resume state would be taken for a complete download.
        m_PlanSaved = fresh && m_ContinueManager.SaveRanges(PlanBlocks(m_Length, m_MaxBlocks));
        if (fresh && !m_PlanSaved)
            KESH_LOG(kesh::log::kWarning) << "Can't save continue data" << FD_WHERE;
        if (!fits && !files->AllocateFile(path, m_Length))
        {
            KESH_LOG(kesh::log::kWarning)
                << "Can't allocate file. Cancelling download" << Attribute("m_Length", m_Length) << FD_WHERE;
            return false;
        }
        m_File = files->Open(path, kesh::filesystem::READ | kesh::filesystem::WRITE);
    }
    else
        m_File = files->Open(path, kesh::filesystem::WRITE | kesh::filesystem::CREATE);
    if (!m_File)
    {
        KESH_LOG(kesh::log::kWarning) << "Can't open file for writing. Cancelling download" << FD_WHERE;
        return false;
    }
    return true;
}

} // namespace filedownloader

/*
 * Turns an address and a file name into a shared texture by trying the cheapest source first: a
 * picture still alive in memory, a download already under way, the file on disk, then a new
 * download. The cleaned name ties these together as the key in m_Loaded, the name of a Download
 * and the last part of the path. Poll drives the downloads and is where finished entries leave
 * m_Downloads; a completed one passes through OnDownloaded, which decodes the file and answers the
 * waiters. A request that cannot be met drops its callback without calling it.
 */
#include "Game/Social/AvatarPictures.h"

#include "Game/Online/CFileDownloader.h"
#include "Game/Services/ServiceRegistry.h"

#include "engine/diag/CLog.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/misc/imagelib/ImageLib.h"
#include "os/file.h"
#include "os/folders.h"
#include "os/url_opener.h"

#include <algorithm>
#include <cctype>

namespace game
{

namespace
{

// No avatar is anywhere near this; a larger file is not a picture of ours.
constexpr size_t kMaxPictureFileBytes = 16u << 20;

} // namespace

// Works byte by byte, so the length never changes and a two-byte UTF-8 letter becomes two
// underscores. For example "../a.png" gives ".._a.png". Different names can end up equal: "a
// b.png" and "a?b.png" both become "a_b.png" and share one file and one cache entry.
std::string SanitizePictureName(std::string_view name)
{
    std::string safe;
    safe.reserve(name.size());
    for (const char c : name)
    {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '_' || c == '-';
        safe.push_back(allowed ? c : '_');
    }
    // Comparing the whole name is enough, because no path separator is left by now.
    if (safe == "." || safe == "..")
        return {};
    return safe;
}

IAvatarPictures::Picture LoadPictureFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    // The size limit also keeps the narrowing to 32 bits below lossless.
    if (!os::ReadWholeFile(path, bytes) || bytes.empty() || bytes.size() > kMaxPictureFileBytes)
        return nullptr;
    // The block points into bytes, so bytes must stay alive and unchanged through both decoding
    // attempts.
    const ob::fs::FileBuffer block{bytes.data(), static_cast<uint32_t>(bytes.size()),
                                   ob::fs::kFileBufferLent};
    ob::misc::imagelib::DecodedImage image;
    // Servers name pictures loosely: a name whose extension does not fit gets the data's own format.
    bool decoded = ob::misc::imagelib::DecodeImage(ob::fs::CPath::FromUtf8(path), image, block);
    if (!decoded)
    {
        image.Reset();
        const ob::misc::imagelib::DecoderPtr decoder = ob::misc::imagelib::CreateDecoderBySignature(block);
        decoded = decoder && decoder->Decode(block, image);
    }
    if (!decoded)
    {
        ob::diag::CLog::Instance().Write("CAvatarPictures", 1, "Picture '%s' does not decode", path.c_str());
        return nullptr;
    }
    ob::graphics::CSurface* surface = ob::graphics::CreateSurfaceFromImage(nullptr, image);
    if (surface == nullptr)
        return nullptr;
    return std::make_shared<ob::graphics::CTexture>(surface, nullptr, nullptr);
}

CAvatarPictures::CAvatarPictures(std::function<std::string()> folder) : m_Folder(std::move(folder)) {}

CAvatarPictures::~CAvatarPictures()
{
    Clear();
}

void CAvatarPictures::Clear()
{
    // Downloads still under way answer no one.
    const std::vector<std::shared_ptr<Download>> downloads = std::move(m_Downloads);
    // The member is emptied before anything is cancelled, so code reached from CancelAll cannot
    // change the list being walked.
    m_Downloads.clear();
    for (const std::shared_ptr<Download>& download : downloads)
        download->downloader->CancelAll();
    m_Loaded.clear();
}

std::string CAvatarPictures::PicturePath(const std::string& fileName) const
{
    const std::string safe = SanitizePictureName(fileName);
    const std::string folder = m_Folder ? m_Folder() : std::string();
    if (safe.empty() || folder.empty())
        return {};
    return folder + "/" + safe;
}

void CAvatarPictures::Fetch(const std::string& address, const std::string& fileName,
                            std::function<void(Picture)> done)
{
    std::string url;
    std::string name = fileName;
    // If both texts are web addresses, the first is fetched and the second is cleaned into the
    // name. If neither is, url stays empty and only memory, a running download or the disk can
    // answer.
    if (os::IsWebUrl(address))
        url = address;
    else if (os::IsWebUrl(fileName))
    {
        url = fileName;
        name = address;
    }
    const std::string safe = SanitizePictureName(name);
    const std::string path = PicturePath(name);
    if (path.empty())
        return;
    if (const auto loaded = m_Loaded.find(safe); loaded != m_Loaded.end())
    {
        if (Picture picture = loaded->second.lock())
        {
            if (done)
                done(std::move(picture));
            return;
        }
        // The last user has released this picture, so the entry is dead and the search goes on.
        m_Loaded.erase(loaded);
    }
    // Joining avoids two downloads writing the same path. A finished entry can linger until Poll
    // removes it, and a waiter added to it would never be called.
    for (const std::shared_ptr<Download>& download : m_Downloads)
        if (download->name == safe && !download->finished)
        {
            download->waiters.push_back(std::move(done));
            return;
        }
    if (os::IsFile(path))
    {
        // A file that does not decode falls through, so it can be downloaded again to the same
        // path.
        if (Picture picture = LoadPictureFile(path))
        {
            // Only a weak reference is stored: unless the callback keeps the picture, it is freed
            // when this call ends.
            m_Loaded[safe] = picture;
            if (done)
                done(std::move(picture));
            return;
        }
    }
    if (url.empty())
        return;
    // The path was not empty, so m_Folder is known to be callable here.
    const std::string folder = m_Folder();
    os::CreateFolders(folder);
    auto download = std::make_shared<Download>();
    download->name = safe;
    download->path = path;
    download->downloader = std::make_unique<CFileDownloader>(url, path);
    download->waiters.push_back(std::move(done));
    m_Downloads.push_back(download);
    // A strong pointer in the callback would form a cycle from Download to downloader to callback
    // and back.
    const std::weak_ptr<Download> weak = download;
    download->downloader->Download(
        [this, weak]
        {
            if (const std::shared_ptr<Download> finished = weak.lock())
                OnDownloaded(finished);
        });
}

// Marks the entry finished before decoding, so a file that fails to decode still leaves the list.
// The local picture keeps the texture alive until the last waiter has had it.
void CAvatarPictures::OnDownloaded(const std::shared_ptr<Download>& download)
{
    download->finished = true;
    Picture picture = LoadPictureFile(download->path);
    if (!picture)
        return;
    m_Loaded[download->name] = picture;
    // Waiters may fetch again: the list is taken first.
    std::vector<std::function<void(Picture)>> waiters = std::move(download->waiters);
    for (std::function<void(Picture)>& waiter : waiters)
        if (waiter)
            waiter(picture);
}

void CAvatarPictures::Poll()
{
    // A callback may start new downloads; the ones present now are polled.
    const std::vector<std::shared_ptr<Download>> downloads = m_Downloads;
    for (const std::shared_ptr<Download>& download : downloads)
    {
        download->downloader->Poll();
        // Nothing is queued or awaiting delivery, so the entry ends even if its callback never
        // ran, as after a failure.
        if (download->downloader->PendingCount() == 0 && download->downloader->CompletedCount() == 0)
            download->finished = true;
    }
    // Going by the flag on the current list keeps downloads that callbacks added during the loop.
    m_Downloads.erase(std::remove_if(m_Downloads.begin(), m_Downloads.end(),
                                     [](const std::shared_ptr<Download>& download)
                                     { return download->finished; }),
                      m_Downloads.end());
}

void FetchAvatarPicture(const std::string& address, const std::string& fileName,
                        std::function<void(IAvatarPictures::Picture)> done)
{
    Service<IAvatarPictures>()->Fetch(address, fileName, std::move(done));
}

} // namespace game

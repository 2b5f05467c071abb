/*
 * Sends one request through the inherited queue and, when Poll delivers a 200 reply, writes its
 * body to the target path and then runs the caller's callback. The reply function holds a plain
 * `this` and runs inside Poll, so the file is written on the polling thread.
 */
#include "Game/Online/CFileDownloader.h"

#include "engine/diag/CLog.h"
#include "os/file.h"

namespace game
{

CFileDownloader::CFileDownloader(const std::string& url, std::string targetPath)
    : CHttpClient(url, "download.log"), m_TargetPath(std::move(targetPath))
{
}

void CFileDownloader::Download(std::function<void()> callback)
{
    ob::diag::CLog::Instance().Write("CFileDownloader", 3, "Download1");
    auto request = std::make_shared<CHttpRequest>(*this);
    // A file may take longer than a game request on a slow link: only a stalled transfer fails.
    request->m_StallTimeout = request->m_Timeout;
    // Zero makes CHttpRequest::Start set no overall limit. The value has to be copied to the stall
    // timeout first, or that would become zero too.
    request->m_Timeout = 0;
    request->m_Completed.Connect([this, callback = std::move(callback)](const CHttpResponse* response)
                                 { OnReply(response, callback); });
    Send(request, "download");
}

void CFileDownloader::OnReply(const CHttpResponse* response, const std::function<void()>& callback)
{
    if (response->GetStatus() != 200)
        return;
    if (!os::WriteFileAtomic(m_TargetPath, response->GetPayload(), response->GetPayloadLength()))
        ob::diag::CLog::Instance().Write("CFileDownloader", 3, "Cannot write '%s' (errno %d)",
                                         m_TargetPath.c_str(), os::LastError());
    if (callback)
        callback();
}

} // namespace game

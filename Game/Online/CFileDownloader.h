#pragma once
// game::CFileDownloader: fetches one file from its URL and keeps the body of a 200 reply under a local
// path. The owner polls it (CHttpClient::Poll) every frame until the callback ran.

#include "Game/Online/CHttpClient.h"

#include <functional>
#include <string>

namespace game
{

class CFileDownloader : public CHttpClient
{
public:
    CFileDownloader(const std::string& url, std::string targetPath);

    // Starts one download. On a 200 reply the body replaces the target (a temporary file renamed over
    // it, so a failed write leaves the old content) and `callback` runs; any other reply, and a
    // failed transfer, leave the file alone and call nothing.
    void Download(std::function<void()> callback);

    const std::string& GetTargetPath() const { return m_TargetPath; }

private:
    void OnReply(const CHttpResponse* response, const std::function<void()>& callback);

    std::string m_TargetPath;
};

} // namespace game

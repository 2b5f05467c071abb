#pragma once
// game::CVersionChecker: the game's own version from "version.xml" (the "id" of its group "version"),
// the dotted-version parser, formatter and comparison, and a per-frame check against the version file
// on the server. Nothing in the game starts that check (StartCheck); Tick runs it once started.

#include "Game/Online/CHttpClient.h"
#include "Game/Windows/Common/CSignal.h"
#include "engine/WChar.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game
{

class CVersionChecker
{
public:
    enum State : int32_t
    {
        kIdle = 0,
        kStart = 1,
        kWaiting = 2,
        kCompare = 3,
        kFinish = 4,
    };
    // Time allowed for the server's answer.
    static constexpr int32_t kAnswerTimeMs = 100000;

    // The single instance, made on first use; DestroyInstance at shutdown.
    static CVersionChecker& Instance();
    static void DestroyInstance();

    // `versionFile` is read through the file access points.
    explicit CVersionChecker(ob::WString versionFile = u"version.xml");
    ~CVersionChecker();
    CVersionChecker(const CVersionChecker&) = delete;
    CVersionChecker& operator=(const CVersionChecker&) = delete;

    // The "id", read again on every call; "0.0.1" when the file, the group or the attribute is missing.
    std::string GetLocalVersion() const;
    // At most three components ("1.4.7.1203" gives "1.4.7").
    std::string GetShortLocalVersion() const;

    // Split at "."; each piece that starts with a digit gives its leading number, others are dropped.
    static std::vector<int32_t> ParseVersion(const std::string& text);
    // Joined by "."; only the first `count` when 0 < count < size.
    static std::string FormatVersion(const std::vector<int32_t>& components, int count = 0);
    // a < b, missing components counting as 0.
    static bool IsOlder(const std::vector<int32_t>& a, const std::vector<int32_t>& b);

    // Asks for a server check at the next Tick.
    void StartCheck() { m_State = kStart; }
    // Once per frame, with the engine's frame time (or the given one).
    void Tick();
    void Tick(int32_t frameMs);
    int32_t GetState() const { return m_State; }

    // 1 when the server's file could not be fetched; the message box's result after "$6385" (a newer
    // version on the server) was shown.
    CSignal<int> m_Result;

private:
    void StartServerCheck();
    void OnReply(const CHttpResponse* response);
    void Compare();

    ob::WString m_VersionFile;
    std::unique_ptr<CHttpClient> m_Client;
    int32_t m_State = kIdle;
    int32_t m_TimeLeft = 0;
    std::string m_ServerVersion;
    std::string m_Url;
    // Tells a message box closing after the checker went that there is nothing to signal.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace game

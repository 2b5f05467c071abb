/*
 * Asks a server for the current version and shows a message box when the local version file holds
 * an older one. Tick runs this as a state machine, one state per call: start, wait, compare,
 * finish, idle. OnReply, reached through the client's Poll, moves the wait on to compare, or to
 * finish when the status is not 200. m_Result carries 1 for such a reply, and otherwise the value
 * the message box hands back.
 */
#include "Game/Online/CVersionChecker.h"

#include "Game/Online/ServerSettings.h"
#include "Game/Services/IOnlineMessageBox.h"
#include "Game/Services/ServiceRegistry.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/core/CTimeSystem.h"

#include <cctype>
#include <climits>

namespace game
{

namespace
{

constexpr const char* kNoVersion = "0.0.1";
constexpr const char* kNewVersionMessage = "$6385";

CVersionChecker*& InstancePointer()
{
    static CVersionChecker* s_Instance = nullptr;
    return s_Instance;
}

} // namespace

CVersionChecker& CVersionChecker::Instance()
{
    CVersionChecker*& instance = InstancePointer();
    if (instance == nullptr)
        instance = new CVersionChecker;
    return *instance;
}

void CVersionChecker::DestroyInstance()
{
    delete InstancePointer();
    InstancePointer() = nullptr;
}

CVersionChecker::CVersionChecker(ob::WString versionFile) : m_VersionFile(std::move(versionFile)) {}

CVersionChecker::~CVersionChecker()
{
    *m_Alive = false;
    if (m_Client)
        m_Client->CancelAll();
}

std::string CVersionChecker::GetLocalVersion() const
{
    ob::core::CSettingsGroup tree;
    // An unreadable file, a missing group and a missing attribute all yield "0.0.1", so nearly any
    // server version counts as newer.
    if (!tree.LoadXml(ob::fs::CPath(m_VersionFile)))
        return kNoVersion;
    const ob::core::CSettingsGroup* version = tree.FindGroup(ob::ShortString("version"), false);
    const ob::core::SettingsAttribute* id =
        version != nullptr ? version->FindAttribute(ob::ShortString("id")) : nullptr;
    return id != nullptr ? id->Value() : kNoVersion;
}

std::string CVersionChecker::GetShortLocalVersion() const
{
    return FormatVersion(ParseVersion(GetLocalVersion()), 3);
}

std::vector<int32_t> CVersionChecker::ParseVersion(const std::string& text)
{
    std::vector<int32_t> components;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('.', start);
        if (end == std::string::npos)
            end = text.size();
        // A part that does not begin with a digit is dropped, not read as zero: "1.x.3" gives 1,
        // 3. Trailing characters are ignored, so "1.10.3b" gives 1, 10, 3.
        if (end > start && std::isdigit(static_cast<unsigned char>(text[start])))
        {
            // The leading number, held at the largest component rather than overflowing.
            int64_t value = 0;
            for (size_t i = start; i < end && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
                value = std::min<int64_t>(value * 10 + (text[i] - '0'), INT32_MAX);
            components.push_back(static_cast<int32_t>(value));
        }
        // When no dot is left, end is the text size, so this steps past it and ends the loop.
        start = end + 1;
    }
    return components;
}

std::string CVersionChecker::FormatVersion(const std::vector<int32_t>& components, int count)
{
    size_t used = components.size();
    // A count of zero or less means all components.
    if (count > 0 && static_cast<size_t>(count) < used)
        used = static_cast<size_t>(count);
    std::string text;
    for (size_t i = 0; i < used; ++i)
    {
        if (i > 0)
            text += '.';
        text += std::to_string(components[i]);
    }
    return text;
}

bool CVersionChecker::IsOlder(const std::vector<int32_t>& a, const std::vector<int32_t>& b)
{
    const size_t shorter = std::min(a.size(), b.size());
    for (size_t i = 0; i < shorter; ++i)
        if (a[i] != b[i])
            return a[i] < b[i];
    // With a common prefix, extra components matter when one is above zero: 1.2 equals 1.2.0 but
    // is older than 1.2.1. The address comparison tells which side was longer.
    const std::vector<int32_t>& longer = a.size() > b.size() ? a : b;
    for (size_t i = shorter; i < longer.size(); ++i)
        if (longer[i] > 0)
            return &longer == &b;
    return false;
}

void CVersionChecker::Tick()
{
    Tick(ob::core::CTimeSystem::Instance().FrameDelta());
}

void CVersionChecker::Tick(int32_t frameMs)
{
    switch (m_State)
    {
    case kStart:
        StartServerCheck();
        break;
    case kWaiting:
        m_Client->Poll();
        // Poll may have run OnReply and changed the state; without this test a timeout in the same
        // frame could overwrite kCompare and lose the answer.
        if (m_State == kWaiting)
        {
            m_TimeLeft -= frameMs;
            if (m_TimeLeft < 0)
                m_State = kFinish;
        }
        break;
    case kCompare:
        Compare();
        m_State = kFinish;
        break;
    case kFinish:
        // The client is released here, a Tick after the reply, and not in OnReply, which runs
        // inside the client's own Poll.
        if (m_Client)
        {
            m_Client->CancelAll();
            m_Client.reset();
        }
        m_State = kIdle;
        break;
    default:
        break;
    }
}

void CVersionChecker::StartServerCheck()
{
    m_Url = GetVersionUrl();
    if (!m_Client)
        m_Client = std::make_unique<CHttpClient>(m_Url, "version_checker.log");
    auto request = std::make_shared<CHttpRequest>(*m_Client);
    request->m_Completed.Connect([this](const CHttpResponse* response) { OnReply(response); });
    m_Client->Send(request, "version_checker");
    m_State = kWaiting;
    m_TimeLeft = kAnswerTimeMs;
}

void CVersionChecker::OnReply(const CHttpResponse* response)
{
    if (response->GetStatus() != 200)
    {
        m_State = kFinish;
        m_Result.Emit(1);
        return;
    }
    m_ServerVersion.assign(response->GetBody());
    m_State = kCompare;
}

void CVersionChecker::Compare()
{
    // A reply without any number parses to an empty list, which no local version is older than, so
    // no message appears.
    if (!IsOlder(ParseVersion(GetLocalVersion()), ParseVersion(m_ServerVersion)))
        return;
    // A weak reference, so a box left open does not keep the flag alive once the checker is gone.
    std::weak_ptr<bool> alive = m_Alive;
    Service<IOnlineMessageBox>()->Show(kNewVersionMessage,
                                       [this, alive](int result)
                                       {
                                           if (const auto flag = alive.lock(); flag && *flag)
                                               m_Result.Emit(result);
                                       });
}

} // namespace game

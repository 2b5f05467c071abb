#include "HttpBridge/BridgeMain.h"

#include "F2PLogSource/F2PConsoleLogListener.h"
#include "F2PLogSource/F2PFileLogListener.h"
#include "F2PLogSource/F2PLogManager.h"
#include "HttpBridge/HttpRequestHandler.h"
#include "HttpBridge/WebServer.h"
#include "HttpBridge/ZMQPublisher.h"
#include "os/clock.h"
#include "os/file.h"

#include <cstdio>

namespace
{

constexpr int kLargestPort = 65535;
constexpr uint32_t kFinalFlushMs = 2000;

void Log(int32_t level, int32_t verbosity, const std::string& message)
{
    F2P_LOG(F2PLogManager::Instance(), level, verbosity, "main", message);
}

void Configure(F2PBaseLogListener& listener)
{
    listener.SetFields({kF2PFieldLevelName, kF2PFieldTimeOfDay, kF2PFieldSourceFullName, kF2PFieldFunction,
                        kF2PFieldMessage});
    listener.SetMaxLevel(3);
    listener.SetMaxVerbosity(3);
    F2PLogManager::Instance().AddListener(&listener);
}

int EndWith(int code)
{
    // The manager drops what is still queued when the process ends; the last lines say why it ends.
    F2PLogManager::Instance().Flush(kFinalFlushMs);
    return code;
}

} // namespace

int SearchHttpPort(int busPort, const PortSearch& search)
{
    for (int candidate = search.m_FirstPort;;)
    {
        os::File file;
        bool opened = file.Open(search.m_PortFile, os::OpenMode::Write);
        for (int retry = 0; !opened && retry < search.m_OpenRetries; ++retry)
        {
            Log(kF2PLogWarn, 1, "Unable open Portmark.bin for writing");
            opened = file.Open(search.m_PortFile, os::OpenMode::Write);
            os::SleepMs(search.m_RetryDelayMs);
        }
        if (!opened)
        {
            Log(kF2PLogCrit, 0, "Write to Portmark.bin failed");
            return EndWith(1);
        }
        // Text mode on Windows stored the line end as CR LF; the shell reads it so.
        char text[64];
        const int length = std::snprintf(text, sizeof text, "%d %d\r\n", candidate, busPort);
        file.Write(text, static_cast<size_t>(length));
        file.Close();

        Log(kF2PLogInfo, 1, "Try Start HTTP server on " + std::to_string(candidate));
        try
        {
            search.m_RunServer(candidate);
        }
        catch (...)
        {
            // A failed bind, a failed accept or running out of memory all move on to the next port.
        }
        ++candidate;
        if (candidate > kLargestPort)
        {
            Log(kF2PLogCrit, 0, "Unable bind server");
            return EndWith(1);
        }
        if (candidate > search.m_WarnAbovePort)
            Log(kF2PLogCrit, 0, "Unable bind server");
        Log(kF2PLogWarn, 1, "Unable start at " + std::to_string(candidate));
    }
}

int BridgeMain()
{
    F2PConsoleLogListener console;
    Configure(console);
    F2PFileLogListener file("wrapper.log", F2PFileLogListener::Start::Empty);
    Configure(file);

    ZMQPublisher& publisher = ZMQPublisher::Instance();
    publisher.Start();

    PortSearch search;
    search.m_RunServer = [](int port) { RunWebServer(port, HttpRequestHandler::OnRequest); };
    return SearchHttpPort(publisher.Port(), search);
}

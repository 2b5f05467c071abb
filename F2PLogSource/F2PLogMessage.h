#pragma once
// One log message on its way from a source through the manager's queue to the listeners.

#include <cstdint>
#include <string>

enum F2PLogLevel : int32_t
{
    kF2PLogCrit = 0,
    kF2PLogErr = 1,
    kF2PLogWarn = 2,
    kF2PLogInfo = 3,
    kF2PLogDebug = 4,
};

// "CRIT", "ERR", "WARN", "INFO", "DEBUG", or "UNKNOWN" for any other level.
const char* F2PLogLevelName(int32_t level);

struct F2PLogMessage
{
    int32_t m_Clock = 0;    // milliseconds since the process started
    int64_t m_Time = 0;     // calendar seconds since 1970
    std::string m_Message;  // without its trailing line feed
    std::string m_Location; // "file.cpp:123"
    std::string m_Function; // "ZMQPublisher::Start"
    std::string m_SourceName;
    std::string m_SourceFullName;
    int32_t m_Level = kF2PLogInfo;
    int32_t m_Id = 0; // process-wide running number from 0
    int32_t m_Verbosity = 0;
};

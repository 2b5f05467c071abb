/*
 * Builds log records on the calling thread and gives them to the manager that the source is
 * attached to. AddLogger passes the manager pointer and the full name from parent to child, and
 * AddLog needs that pointer to queue anything. Names, texts and times are stored in the record, so
 * dispatch does not go back to the source.
 */
#include "F2PLogSource/F2PLogSource.h"

#include "F2PLogSource/F2PLogManager.h"
#include "os/clock.h"

#include <atomic>
#include <cstdio>
#include <memory>

namespace
{

std::atomic<uint32_t> g_UnnamedCounter{0};

// The clock starts with the process; the calendar time is read separately.
const uint64_t g_ProcessStartMs = os::MonotonicMs();

int32_t ProcessClockMs()
{
    // The mask keeps 31 bits, so the clock is never negative and starts again from 0 after about
    // 24.8 days.
    return static_cast<int32_t>((os::MonotonicMs() - g_ProcessStartMs) & 0x7fffffffu);
}

std::string NameOrUnnamed(std::string name)
{
    if (name.empty())
        return "UnName_" + std::to_string(g_UnnamedCounter.fetch_add(1));
    return name;
}

} // namespace

const char* F2PLogLevelName(int32_t level)
{
    switch (level)
    {
    case kF2PLogCrit:
        return "CRIT";
    case kF2PLogErr:
        return "ERR";
    case kF2PLogWarn:
        return "WARN";
    case kF2PLogInfo:
        return "INFO";
    case kF2PLogDebug:
        return "DEBUG";
    default:
        return "UNKNOWN";
    }
}

// m_FullName copies m_Name, which relies on m_Name being declared first.
F2PLogSource::F2PLogSource(std::string name) : m_Name(NameOrUnnamed(std::move(name))), m_FullName(m_Name) {}

F2PLogSource::F2PLogSource(std::string name, F2PLogManager* manager)
    : m_Name(std::move(name)), m_FullName(m_Name), m_Manager(manager)
{
}

// Only the child itself is updated. Sources attached to it earlier keep their old manager and full
// name, so a tree is built from the root down.
void F2PLogSource::AddLogger(F2PLogSource& parent, F2PLogSource& child)
{
    child.m_Manager = parent.m_Manager;
    child.m_FullName = parent.m_FullName + "->" + child.m_Name;
    // Logged through the parent, so a parent that is itself unattached prints the notice instead.
    AddLog(F2PLogLocation(__FILE__, __LINE__), "Add inner logger " + child.m_Name, parent, kF2PLogInfo, 1,
           "F2PLogSource::AddLogger");
}

void F2PLogSource::AddLog(std::string location, std::string message, const F2PLogSource& source,
                          int32_t level, int32_t verbosity, std::string function)
{
    if (!source.m_Manager)
    {
        std::fputs(" Call AddLog on uninitialized F2PLogSource ", stdout);
        std::fflush(stdout);
        return;
    }
    auto record = std::make_unique<F2PLogMessage>();
    record->m_Verbosity = verbosity;
    // Only one line feed goes: "text\n\n" keeps the other.
    if (!message.empty() && message.back() == '\n')
        message.pop_back();
    record->m_Message = std::move(message);
    record->m_Location = std::move(location);
    record->m_Function = std::move(function);
    record->m_SourceName = source.m_Name;
    record->m_SourceFullName = source.m_FullName;
    record->m_Level = level;
    // Both times are taken here, so they show when the message was logged, not when it was
    // delivered.
    record->m_Time = os::UnixTimeSeconds();
    record->m_Clock = ProcessClockMs();
    source.m_Manager->Enqueue(std::move(record));
}

std::string F2PLogLocation(const char* file, int line)
{
    std::string name = file ? file : "";
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    return name + ":" + std::to_string(line);
}

#include "kesh/log/Logger.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace kesh::log
{

namespace
{

// Flag i is set while sink i writes on this thread, so that a writer that logs does not re-enter
// itself. Zeroed per thread by thread_local initialisation; lives as long as the thread.
thread_local std::array<bool, Logger::kMaxSinks> t_Writing{};
// Nesting depth of Write on this thread: a nested Write already holds the sink lock shared and must
// not queue behind a writer waiting for that same lock.
thread_local int t_WriteDepth = 0;

} // namespace

Logger& Logger::Instance()
{
    static Logger logger;
    return logger;
}

void Logger::Write(Record&& incoming)
{
    const Record record(std::move(incoming));
    std::shared_lock<common::SharedMutex> lock(m_SinkLock, std::defer_lock);
    if (t_WriteDepth == 0)
        lock.lock();
    ++t_WriteDepth;

    // Sinks sharing a formatter format the record once.
    std::vector<std::pair<IFormatter*, std::string>> formatted;
    const int level = record.GetLevel();
    for (size_t i = 0; i < m_Sinks.size() && i < kMaxSinks; ++i)
    {
        const Sink& sink = m_Sinks[i];
        if (t_Writing[i])
            continue;
        if (level == 0 || (sink.levelMask & static_cast<uint32_t>(level)) == 0)
            continue;
        if (sink.filter && !sink.filter->Accept(record))
            continue;
        t_Writing[i] = true;
        const std::string* text = &record.GetText();
        if (sink.formatter)
        {
            auto it = std::find_if(formatted.begin(), formatted.end(),
                                   [&](const auto& entry) { return entry.first == sink.formatter.get(); });
            if (it == formatted.end())
            {
                formatted.emplace_back(sink.formatter.get(), sink.formatter->Format(record));
                it = formatted.end() - 1;
            }
            text = &it->second;
        }
        try
        {
            sink.writer->Write(record, *text);
        }
        catch (...)
        {
            // A failing writer loses its record; logging never throws into the code that logs.
        }
        t_Writing[i] = false;
    }

    --t_WriteDepth;
}

bool Logger::AddSink(Sink sink)
{
    if (!sink.writer)
        return false;
    std::unique_lock<common::SharedMutex> lock(m_SinkLock);
    if (m_Sinks.size() >= kMaxSinks)
        return false;
    m_Sinks.push_back(std::move(sink));
    return true;
}

bool Logger::RemoveSink(const std::shared_ptr<IWriter>& writer)
{
    std::unique_lock<common::SharedMutex> lock(m_SinkLock);
    const auto before = m_Sinks.size();
    std::erase_if(m_Sinks, [&](const Sink& s) { return s.writer == writer; });
    return m_Sinks.size() != before;
}

void Logger::RemoveAllSinks()
{
    std::unique_lock<common::SharedMutex> lock(m_SinkLock);
    m_Sinks.clear();
}

size_t Logger::GetSinkCount()
{
    std::shared_lock<common::SharedMutex> lock(m_SinkLock);
    return m_Sinks.size();
}

} // namespace kesh::log

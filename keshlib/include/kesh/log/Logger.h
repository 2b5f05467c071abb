#pragma once
// The process-wide registry of the log core: the enabled-level mask that every log site tests first,
// and the sinks that records are handed to.

#include "kesh/common/SharedMutex.h"
#include "kesh/log/Record.h"
#include "kesh/log/Sink.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace kesh::log
{

class Logger
{
public:
    // The per-thread re-entrancy block has one flag per sink.
    static constexpr size_t kMaxSinks = 64;

    static Logger& Instance();

    // The only cost of a site whose level is off: this byte test.
    bool IsEnabled(int level) const
    {
        return (m_EnabledLevels.load(std::memory_order_relaxed) & static_cast<uint8_t>(level)) != 0;
    }

    // Hands the record to every sink that accepts it. A sink's writer that logs on the same thread
    // does not receive its own nested record; the other sinks do.
    void Write(Record&& record);

    // Configuration (the exclusive side of the sink lock). Never call these from inside a writer.
    void SetEnabledLevels(uint8_t mask) { m_EnabledLevels.store(mask, std::memory_order_relaxed); }
    uint8_t GetEnabledLevels() const { return m_EnabledLevels.load(std::memory_order_relaxed); }
    // False (and nothing added) when the sink has no writer or 64 sinks are already registered.
    bool AddSink(Sink sink);
    // Removes every sink that uses this writer; true when one was removed.
    bool RemoveSink(const std::shared_ptr<IWriter>& writer);
    void RemoveAllSinks();
    size_t GetSinkCount();

private:
    Logger() = default;

    std::atomic<uint8_t> m_EnabledLevels{0};
    std::vector<Sink> m_Sinks;
    common::SharedMutex m_SinkLock;
};

} // namespace kesh::log

#pragma once
// Captures the platform log core's records for the duration of a test: enables the given levels,
// installs one sink that keeps every record's level and text, and restores an empty logger afterwards.
// Header-only; the test program links kesh_platform.

#include "kesh/log/Logger.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support
{

struct CapturedRecord
{
    int level;
    std::string text;
    std::vector<std::pair<std::string, std::string>> attributes;

    // The value of the named attribute, or "" when absent.
    std::string Attr(const std::string& name) const
    {
        for (const auto& a : attributes)
            if (a.first == name)
                return a.second;
        return {};
    }
};

class KeshLogCapture
{
public:
    explicit KeshLogCapture(uint8_t levels = 0xFF, uint32_t sinkMask = 0xFFFFFFFFu)
        : m_Writer(std::make_shared<Writer>())
    {
        auto& logger = kesh::log::Logger::Instance();
        logger.RemoveAllSinks();
        kesh::log::Sink sink;
        sink.levelMask = sinkMask;
        sink.writer = m_Writer;
        logger.AddSink(sink);
        logger.SetEnabledLevels(levels);
    }
    ~KeshLogCapture()
    {
        auto& logger = kesh::log::Logger::Instance();
        logger.SetEnabledLevels(0);
        logger.RemoveAllSinks();
    }
    KeshLogCapture(const KeshLogCapture&) = delete;
    KeshLogCapture& operator=(const KeshLogCapture&) = delete;

    std::vector<CapturedRecord> Records() const
    {
        std::lock_guard<std::mutex> lock(m_Writer->mutex);
        return m_Writer->records;
    }
    // Texts of the records of one level.
    std::vector<std::string> Texts(int level) const
    {
        std::vector<std::string> out;
        for (const auto& r : Records())
            if (r.level == level)
                out.push_back(r.text);
        return out;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Writer->mutex);
        m_Writer->records.clear();
    }

private:
    struct Writer : kesh::log::IWriter
    {
        void Write(const kesh::log::Record& record, const std::string& text) override
        {
            CapturedRecord r{record.GetLevel(), text, {}};
            for (const auto& a : record.GetAttributes())
                r.attributes.emplace_back(a.GetName(), a.GetValue());
            std::lock_guard<std::mutex> lock(mutex);
            records.push_back(std::move(r));
        }
        mutable std::mutex mutex;
        std::vector<CapturedRecord> records;
    };
    std::shared_ptr<Writer> m_Writer;
};

} // namespace testing_support

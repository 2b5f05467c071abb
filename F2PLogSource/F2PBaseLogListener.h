#pragma once
// A listener that filters by level and verbosity and formats each message into one text line from a
// list of field ids; derived listeners decide where the line goes.

#include "F2PLogSource/IF2PLogListener.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The fields a line can show, each with its own leading space.
enum F2PLogField : int32_t
{
    kF2PFieldSourceFullName = 0, // " General->UnName_0"
    kF2PFieldLocation = 1,       // " main.cpp:42"
    kF2PFieldFunction = 2,       // " ZMQPublisher::Start"
    kF2PFieldSourceName = 3,     // " UnName_0"
    kF2PFieldVerbosity = 4,      // " lvl=1"
    kF2PFieldLevelName = 5,      // " INFO"
    kF2PFieldDate = 6,           // " 2026-12-18", local
    kF2PFieldTimeOfDay = 7,      // " 20:39:44", local
    kF2PFieldMilliseconds = 8,   // " ms:250", the clock modulo 1000
    kF2PFieldMessage = 9,        // " the text"
    kF2PFieldId = 10,            // " ID=7"
};

class F2PBaseLogListener : public IF2PLogListener
{
public:
    static constexpr size_t kLineBufferSize = 262144;

    F2PBaseLogListener(std::vector<int32_t> fields, int32_t maxLevel, int32_t maxVerbosity);

    // Skips messages above the maximum level or verbosity, formats the rest and writes them.
    void OnMessage(const F2PLogMessage& record) override;

    // Formats the line into the buffer: the fields in list order, then a line feed. A field that does
    // not fit the buffer (with the line feed and a NUL) is cut and later fields are left out; the
    // result is then false.
    bool FormatMessage(const F2PLogMessage& record);
    // The line formatted last, line feed included.
    std::string_view Line() const { return std::string_view(m_Buffer.data(), m_Length); }

    void SetFields(std::vector<int32_t> fields) { m_Fields = std::move(fields); }
    void SetMaxLevel(int32_t level) { m_MaxLevel = level; }
    void SetMaxVerbosity(int32_t verbosity) { m_MaxVerbosity = verbosity; }
    const std::vector<int32_t>& Fields() const { return m_Fields; }
    int32_t MaxLevel() const { return m_MaxLevel; }
    int32_t MaxVerbosity() const { return m_MaxVerbosity; }

protected:
    virtual void Write(std::string_view line) = 0;

private:
    bool Append(std::string_view text);

    std::vector<char> m_Buffer;
    size_t m_Length = 0;
    std::vector<int32_t> m_Fields;
    int32_t m_MaxLevel;
    int32_t m_MaxVerbosity;
};

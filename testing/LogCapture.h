#pragma once
// Makes a fresh engine log, writing to a file of the test's choosing, the process-wide one for the
// lifetime of the object, so a test can read what the code under test logged. Header-only: tests
// that use it link ob_diag (ob_testing itself does not).

#include "engine/diag/CLog.h"
#include "os/file.h"

#include <string>

namespace testing_support
{

class LogCapture
{
public:
    explicit LogCapture(const std::string& path, os::IClock& clock = os::SystemClock(),
                        std::FILE* errors = stderr)
        : m_Path(path), m_Log(ob::fs::CPath::FromUtf8(path), clock, errors)
    {
        m_Previous = ob::diag::CLog::ReplaceInstance(&m_Log);
    }
    ~LogCapture() { ob::diag::CLog::ReplaceInstance(m_Previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    ob::diag::CLog& Log() { return m_Log; }
    // Everything written so far.
    std::string Text()
    {
        m_Log.Flush();
        std::string text;
        os::ReadWholeFile(m_Log.Path().ToUtf8(), text);
        return text;
    }
    size_t Count(const std::string& needle)
    {
        const std::string text = Text();
        size_t n = 0;
        for (size_t at = text.find(needle); at != std::string::npos;
             at = text.find(needle, at + needle.size()))
            ++n;
        return n;
    }

private:
    std::string m_Path;
    ob::diag::CLog m_Log;
    ob::diag::CLog* m_Previous = nullptr;
};

} // namespace testing_support

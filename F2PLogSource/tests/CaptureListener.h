#pragma once
// A listener for tests: keeps every formatted line and every record it was given.

#include "F2PLogSource/F2PBaseLogListener.h"
#include "F2PLogSource/F2PLogManager.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class CaptureListener : public F2PBaseLogListener
{
public:
    explicit CaptureListener(std::vector<int32_t> fields = {kF2PFieldMessage}, int32_t maxLevel = 3,
                             int32_t maxVerbosity = 3)
        : F2PBaseLogListener(std::move(fields), maxLevel, maxVerbosity)
    {
    }
    ~CaptureListener() override { Detach(); }

    void OnMessage(const F2PLogMessage& record) override
    {
        // The line first: a test that saw the record may read its line at once.
        F2PBaseLogListener::OnMessage(record);
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Records.push_back(record);
        }
        m_Changed.notify_all();
    }

    // Waits until a record with this message arrived (filtered or not).
    bool WaitForMessage(const std::string& message, int timeoutMs = 5000)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        return m_Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&]
                                  {
                                      for (const F2PLogMessage& r : m_Records)
                                          if (r.m_Message == message)
                                              return true;
                                      return false;
                                  });
    }

    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Lines;
    }
    std::vector<F2PLogMessage> Records()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Records;
    }

protected:
    void Write(std::string_view line) override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Lines.emplace_back(line);
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::vector<std::string> m_Lines;
    std::vector<F2PLogMessage> m_Records;
};

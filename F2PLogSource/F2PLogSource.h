#pragma once
// A named log source. Sources form a tree below the manager ("General"); a source logs only once it
// is attached to the tree, and then hands finished texts to the manager's queue without waiting.

#include <cstdint>
#include <string>

class F2PLogManager;

class F2PLogSource
{
public:
    // An empty name becomes "UnName_" and the next number of one process-wide counter from 0.
    explicit F2PLogSource(std::string name = std::string());
    virtual ~F2PLogSource() = default;

    // The child takes the parent's manager and the full name "<parent full name>-><child name>"; the
    // parent logs "Add inner logger <child name>".
    static void AddLogger(F2PLogSource& parent, F2PLogSource& child);

    // Queues one message; a single trailing line feed of the message is dropped. A source that is not
    // attached prints a notice on standard output and the message is lost.
    static void AddLog(std::string location, std::string message, const F2PLogSource& source, int32_t level,
                       int32_t verbosity, std::string function);

    const std::string& Name() const { return m_Name; }
    const std::string& FullName() const { return m_FullName; }
    F2PLogManager* Manager() const { return m_Manager; }

protected:
    // The manager is its own root source.
    F2PLogSource(std::string name, F2PLogManager* manager);

private:
    std::string m_Name;
    std::string m_FullName;
    F2PLogManager* m_Manager = nullptr;
};

// "<file name>:<line>" of a call site; the folders of the path are left out.
std::string F2PLogLocation(const char* file, int line);

// Logs from the calling line: F2P_LOG(source, kF2PLogInfo, 1, "Class::Function", "text " + value).
#define F2P_LOG(source, level, verbosity, function, message)                                                 \
    F2PLogSource::AddLog(F2PLogLocation(__FILE__, __LINE__), (message), (source), (level), (verbosity),      \
                         (function))

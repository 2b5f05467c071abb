#pragma once
// Appends each line to a file, opening and closing the file for every line so that the file is
// complete whenever the process ends. Lines are stored as Windows text mode stored them: every line
// feed as CR LF, and one more CR LF after each line, so every entry is followed by an empty line.

#include "F2PLogSource/F2PBaseLogListener.h"

#include <string>

class F2PFileLogListener : public F2PBaseLogListener
{
public:
    enum class Start
    {
        Append, // the existing content stays
        Empty,  // the file is emptied at construction
    };

    // Fields: source name, level name, message; level up to 3, verbosity up to 10000.
    explicit F2PFileLogListener(std::string fileName, Start start = Start::Append);
    ~F2PFileLogListener() override;

    const std::string& FileName() const { return m_FileName; }

protected:
    // A file that cannot be opened loses the line without a report.
    void Write(std::string_view line) override;

private:
    std::string m_FileName;
    std::string m_Text;
};

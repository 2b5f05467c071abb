/*
 * Stores formatted lines in a file that is reopened in append mode for each one. The constructor
 * may empty the file first, and Write converts the line endings itself.
 */
#include "F2PLogSource/F2PFileLogListener.h"

#include "os/file.h"

F2PFileLogListener::F2PFileLogListener(std::string fileName, Start start)
    : F2PBaseLogListener({kF2PFieldSourceName, kF2PFieldLevelName, kF2PFieldMessage}, 3, 10000),
      m_FileName(std::move(fileName))
{
    if (start == Start::Empty)
    {
        os::File file;
        file.Open(m_FileName, os::OpenMode::Write);
    }
}

F2PFileLogListener::~F2PFileLogListener()
{
    // Must come before m_FileName and m_Text are destroyed, as Write uses both.
    Detach();
}

void F2PFileLogListener::Write(std::string_view line)
{
    m_Text.clear();
    for (char c : line)
    {
        if (c == '\n')
            m_Text += "\r\n";
        else
            m_Text += c;
    }
    // The line already ends in a line feed, so " net INFO hi\n" is stored as " net INFO
    // hi\r\n\r\n".
    m_Text += "\r\n";
    os::File file;
    if (!file.Open(m_FileName, os::OpenMode::Append))
        return;
    // Unbuffered: the line is with the system once Write returns.
    file.Write(m_Text.data(), m_Text.size());
}

/*
 * Writes each formatted line to standard output and flushes at once, so that no line waits in the
 * stdio buffer.
 */
#include "F2PLogSource/F2PConsoleLogListener.h"

#include <cstdio>

F2PConsoleLogListener::F2PConsoleLogListener()
    : F2PBaseLogListener(
          {kF2PFieldId, kF2PFieldVerbosity, kF2PFieldSourceFullName, kF2PFieldMessage, kF2PFieldLocation}, 3,
          10000)
{
}

F2PConsoleLogListener::~F2PConsoleLogListener()
{
    // Detaching here stops calls while Write is still this class's.
    Detach();
}

void F2PConsoleLogListener::Write(std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

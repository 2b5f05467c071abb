/*
 * Turns a log record into one line of text in a fixed buffer and passes it to the derived
 * listener's Write. OnMessage filters first, then FormatMessage resets the buffer and adds the
 * chosen fields through Append, and Line gives a view of the result. That view is valid only until
 * the next message is formatted. The base interface's removal from the manager is also defined
 * here.
 */
#include "F2PLogSource/F2PBaseLogListener.h"

#include "F2PLogSource/F2PLogManager.h"
#include "os/calendar.h"

#include <cstdio>
#include <ctime>
#include <string>

IF2PLogListener::~IF2PLogListener()
{
    Detach();
}

// Existing is used so that a listener destroyed without a live manager does not create one.
// Calling this twice is harmless, as removing an absent listener changes nothing.
void IF2PLogListener::Detach()
{
    if (F2PLogManager* manager = F2PLogManager::Existing())
        manager->RemoveListener(this);
}

F2PBaseLogListener::F2PBaseLogListener(std::vector<int32_t> fields, int32_t maxLevel, int32_t maxVerbosity)
    : m_Buffer(kLineBufferSize), m_Fields(std::move(fields)), m_MaxLevel(maxLevel),
      m_MaxVerbosity(maxVerbosity)
{
}

void F2PBaseLogListener::OnMessage(const F2PLogMessage& record)
{
    // Both limits are inclusive: with a maximum level of 3, INFO (3) passes and DEBUG (4) is
    // dropped.
    if (record.m_Verbosity > m_MaxVerbosity || record.m_Level > m_MaxLevel)
        return;
    if (!FormatMessage(record))
    {
        std::fputs(" WARNING on render message ", stdout);
        std::fflush(stdout);
    }
    // A line that was cut is still written, after the warning.
    Write(Line());
}

// Copies what fits and returns false if the text was cut. Fields fill at most 262142 of the 262144
// bytes, so room cannot wrap below zero.
bool F2PBaseLogListener::Append(std::string_view text)
{
    // Room is kept for the line feed and the NUL that end every line.
    const size_t room = kLineBufferSize - 2 - m_Length;
    const size_t n = text.size() < room ? text.size() : room;
    text.copy(m_Buffer.data() + m_Length, n);
    m_Length += n;
    return n == text.size();
}

bool F2PBaseLogListener::FormatMessage(const F2PLogMessage& record)
{
    // The line feed can take a finished line to 262143, beyond what Append's subtraction allows,
    // so the reset must precede any Append.
    m_Length = 0;
    bool fits = true;
    char number[64];
    for (int32_t id : m_Fields)
    {
        if (!fits)
            break;
        std::string text;
        switch (id)
        {
        case kF2PFieldSourceFullName:
            text = " " + record.m_SourceFullName;
            break;
        case kF2PFieldLocation:
            text = " " + record.m_Location;
            break;
        case kF2PFieldFunction:
            text = " " + record.m_Function;
            break;
        case kF2PFieldSourceName:
            text = " " + record.m_SourceName;
            break;
        case kF2PFieldVerbosity:
            std::snprintf(number, sizeof number, " lvl=%d", static_cast<int>(record.m_Verbosity));
            text = number;
            break;
        case kF2PFieldLevelName:
            text = std::string(" ") + F2PLogLevelName(record.m_Level);
            break;
        case kF2PFieldDate:
        case kF2PFieldTimeOfDay:
        {
            std::tm tm{};
            os::LocalCalendarTime(record.m_Time, tm);
            text.assign(number, std::strftime(number, sizeof number,
                                              id == kF2PFieldDate ? " %Y-%m-%d" : " %H:%M:%S", &tm));
            break;
        }
        case kF2PFieldMilliseconds:
            // The value is not padded: a clock of 5007 gives " ms:7".
            std::snprintf(number, sizeof number, " ms:%d", static_cast<int>(record.m_Clock % 1000));
            text = number;
            break;
        case kF2PFieldMessage:
            // The one field that can be long goes in without a copy.
            fits = Append(" ") && Append(record.m_Message);
            // Falling through would append the empty text, which succeeds and would overwrite a
            // false result.
            continue;
        case kF2PFieldId:
            std::snprintf(number, sizeof number, " ID=%d", static_cast<int>(record.m_Id));
            text = number;
            break;
        default:
            continue;
        }
        fits = Append(text);
    }
    m_Buffer[m_Length++] = '\n';
    m_Buffer[m_Length] = '\0';
    return fits;
}

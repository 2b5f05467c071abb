/*
 * Collects the text of one log record in a string stream and hands it out as a string built on
 * demand. Append and AppendWord write to m_Stream, GetText copies the stream into m_Text, and a
 * write empties m_Text so that the next read rebuilds it.
 */
#include "kesh/log/Record.h"

#include <chrono>

namespace kesh::log
{

namespace
{

int64_t NowTicksSince1970()
{
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    // Ticks are 100 ns long, so one second counts 10,000,000.
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace

Record::Record(int level, const char* function, const char* file, int line)
    : m_Function(function), m_File(file), m_Line(line), m_TimeStamp(NowTicksSince1970()), m_Level(level)
{
}

Record::Record(Record&& other) noexcept
    : m_Function(other.m_Function), m_File(other.m_File), m_Line(other.m_Line),
      m_TimeStamp(other.m_TimeStamp), m_Level(other.m_Level), m_Stream(std::move(other.m_Stream)),
      m_Attributes(std::move(other.m_Attributes)), m_Text(std::move(other.m_Text)),
      m_NonEmpty(other.m_NonEmpty)
{
    // A moved-from stream or string has no specified content, and the copied flag would stay true.
    other.m_Stream = std::ostringstream();
    other.m_Attributes.clear();
    other.m_Text.clear();
    other.m_NonEmpty = false;
}

Record& Record::operator=(Record&& other) noexcept
{
    // Without this test a self-move would wipe the record in the resets below.
    if (this == &other)
        return *this;
    m_Function = other.m_Function;
    m_File = other.m_File;
    m_Line = other.m_Line;
    m_TimeStamp = other.m_TimeStamp;
    m_Level = other.m_Level;
    m_Stream = std::move(other.m_Stream);
    m_Attributes = std::move(other.m_Attributes);
    m_Text = std::move(other.m_Text);
    m_NonEmpty = other.m_NonEmpty;
    other.m_Stream = std::ostringstream();
    other.m_Attributes.clear();
    other.m_Text.clear();
    other.m_NonEmpty = false;
    return *this;
}

void Record::Append(std::string_view text)
{
    m_Stream << text;
    if (!m_NonEmpty && !text.empty())
        m_NonEmpty = true;
    m_Text.clear();
}

void Record::WordSeparator()
{
    // The first word gets no space but sets the flag, so "a" then "b" gives "a b".
    if (m_NonEmpty)
        m_Stream << ' ';
    else
        m_NonEmpty = true;
    m_Text.clear();
}

void Record::AppendWord(std::string_view text)
{
    WordSeparator();
    m_Stream << text;
}

const std::string& Record::GetText() const
{
    // The returned reference changes with the next append and read.
    if (m_Text.empty())
        m_Text = m_Stream.str();
    return m_Text;
}

} // namespace kesh::log

#pragma once
// One log record: where it was made, when, at which level, its message and its attributes.

#include "kesh/log/Attribute.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kesh::log
{

class Record
{
public:
    Record(int level, const char* function, const char* file, int line);
    Record(Record&& other) noexcept;
    Record& operator=(Record&& other) noexcept;
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    // Writes text with no separator.
    void Append(std::string_view text);
    // Writes a space first unless this is the first word, then the value (numbers in decimal).
    void AppendWord(std::string_view text);
    void AppendWord(const char* text) { AppendWord(std::string_view(text ? text : "")); }
    void AppendWord(const std::string& text) { AppendWord(std::string_view(text)); }
    template <class T>
    requires(std::is_arithmetic_v<T> || std::is_enum_v<T>) void AppendWord(T value)
    {
        WordSeparator();
        if constexpr (std::is_enum_v<T>)
            m_Stream << static_cast<long long>(value);
        else if constexpr (std::is_same_v<T, bool>)
            m_Stream << (value ? 1 : 0);
        else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                           std::is_same_v<T, unsigned char>)
            m_Stream << static_cast<int>(value);
        else
            m_Stream << value;
    }

    void AddAttribute(Attribute attribute) { m_Attributes.push_back(std::move(attribute)); }

    // The message; cached on first request.
    const std::string& GetText() const;

    const char* GetFunction() const { return m_Function; }
    const char* GetFile() const { return m_File; }
    int GetLine() const { return m_Line; }
    // 100-nanosecond ticks since 1970-01-01 00:00 UTC, from the system clock.
    int64_t GetTimeStamp() const { return m_TimeStamp; }
    int GetLevel() const { return m_Level; }
    const std::vector<Attribute>& GetAttributes() const { return m_Attributes; }

private:
    void WordSeparator();

    const char* m_Function;
    const char* m_File;
    int32_t m_Line;
    int64_t m_TimeStamp;
    int32_t m_Level;
    std::ostringstream m_Stream;
    std::vector<Attribute> m_Attributes;
    mutable std::string m_Text;
    bool m_NonEmpty = false;
};

} // namespace kesh::log

#pragma once
// A named value attached to a log record. The value is turned into text when the attribute is made.

#include <concepts>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace kesh::log
{

class Attribute
{
public:
    // Paths and other values that carry a code-page form are logged as that text.
    template <class T>
    requires requires(const T& v)
    {
        {
            v.GetAnsi()
            } -> std::convertible_to<std::string>;
    }
    Attribute(const char* name, const T& value) : m_Name(name), m_Value(value.GetAnsi()) {}

    Attribute(const char* name, const std::string& value) : m_Name(name), m_Value(value) {}
    Attribute(const char* name, std::string_view value) : m_Name(name), m_Value(value) {}
    Attribute(const char* name, const char* value) : m_Name(name), m_Value(value ? value : "") {}

    // Numbers (and enumerations) in decimal.
    template <class T>
    requires(std::is_arithmetic_v<T> || std::is_enum_v<T>) Attribute(const char* name, T value) : m_Name(name)
    {
        std::ostringstream s;
        if constexpr (std::is_enum_v<T>)
            s << static_cast<long long>(value);
        else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                           std::is_same_v<T, unsigned char>)
            s << static_cast<int>(value);
        else
            s << value;
        m_Value = s.str();
    }

    const char* GetName() const { return m_Name; }
    const std::string& GetValue() const { return m_Value; }

private:
    const char* m_Name;
    std::string m_Value;
};

} // namespace kesh::log

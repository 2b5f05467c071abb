#pragma once
// The named parameters of a request, kept in the order in which each key was first set, rendered as
// form-encoded text: key=value pairs joined by "&", values URL-escaped, keys as they are, and the bare
// key for an empty value.

#include "netlib/NetworkData.h"

#include <map>
#include <string>
#include <vector>

namespace netlib::converters
{

class HttpGetQuery
{
public:
    enum ValueType
    {
        NONE_TYPE = 0,
        VALUE_TYPE = 1,
        ARRAY_TYPE = 2,
    };

    HttpGetQuery() = default;

    // The key's value, created empty (and the key appended to the order) when new. A key that holds
    // a list is a failed check; the single value is made anyway, and the list is what renders.
    std::string& operator[](const std::string& _key);
    void SetValue(const std::string& _key, const std::string& value);
    // A list value, rendered as one "key[]=element" pair per element.
    void SetValues(const std::string& _key, const std::vector<std::string>& values);

    // A copy of the key's single value; "" when absent or a list. Adds nothing.
    std::string GetValue(const std::string& _key) const;
    ValueType GetValueType(const std::string& _key) const;
    const std::vector<std::string>& GetKeys() const { return m_KeyOrder; }

    std::string ToString() const;
    NetworkData ToNetworkData() const;

private:
    void Touch(const std::string& _key);

    std::vector<std::string> m_KeyOrder;
    std::map<std::string, std::string> m_Values;
    std::map<std::string, std::vector<std::string>> m_ListValues;
};

} // namespace netlib::converters

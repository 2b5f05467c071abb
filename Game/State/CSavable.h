#pragma once
// gamestate::CSavable<T>: one scalar member of a state, stored as one JSON value. The JSON type of a
// stored value decides what loads; anything else gives the fallback of the type, so a file written
// by another version never stops a load:
//
//   T                       saved as        loaded from                              otherwise
//   bool                    boolean         a boolean                                false
//   int, enumerations       integer         any number or boolean (reals truncate)   0
//   float                   real            any number or boolean                    0
//   int64_t                 integer         any number or boolean (reals truncate)   0
//   std::string             string          a string                                 empty
//   ob::ShortString         string          a string, cut to 87 characters           empty
//   ob::WideShortString     UTF-8 string    a string, decoded and cut to 123 units   empty
//
// A number that does not fit the member's type loads the fallback too and is logged ("load_state",
// level 2). Enumerations are stored as int; give them a fixed underlying type (`enum X : int`) so
// that any stored int is a valid value.

#include "Game/State/ISavable.h"
#include "Game/State/StyledText.h"

#include "engine/ObString.h"
#include "engine/TextConv.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace gamestate
{

namespace detail
{
// Number conversions with the range check; key names the member in the log line.
int LoadInt(const Json::Value& value, const ob::ShortString& key);
int64_t LoadInt64(const Json::Value& value, const ob::ShortString& key);
float LoadFloat(const Json::Value& value, const ob::ShortString& key);
void LoadShortString(const Json::Value& value, ob::ShortString& out);
void LoadWideString(const Json::Value& value, ob::WideShortString& out);

template <typename T>
inline constexpr bool kScalarType =
    std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_enum_v<T> || std::is_same_v<T, float> ||
    std::is_same_v<T, int64_t> || std::is_same_v<T, std::string> || std::is_same_v<T, ob::ShortString> ||
    std::is_same_v<T, ob::WideShortString>;
} // namespace detail

template <typename T> class CSavable final : public ISavable
{
    static_assert(detail::kScalarType<T>, "no JSON form for this member type");

public:
    using ValueType = T;

    CSavable(ISavable* parent, const ob::ShortString& name) : m_Link(this, parent, name), m_Value() {}
    CSavable(ISavable* parent, const ob::ShortString& name, const T& value)
        : m_Link(this, parent, name), m_Value(value)
    {
    }

    bool Load(const Json::Value& value) override
    {
        if constexpr (std::is_same_v<T, bool>)
            m_Value = value.isBool() && value.asBool();
        else if constexpr (std::is_same_v<T, int>)
            m_Value = detail::LoadInt(value, m_Link.m_Name);
        else if constexpr (std::is_enum_v<T>)
            m_Value = static_cast<T>(detail::LoadInt(value, m_Link.m_Name));
        else if constexpr (std::is_same_v<T, float>)
            m_Value = detail::LoadFloat(value, m_Link.m_Name);
        else if constexpr (std::is_same_v<T, int64_t>)
            m_Value = detail::LoadInt64(value, m_Link.m_Name);
        else if constexpr (std::is_same_v<T, std::string>)
            m_Value = value.isString() ? value.asString() : std::string();
        else if constexpr (std::is_same_v<T, ob::ShortString>)
            detail::LoadShortString(value, m_Value);
        else
            detail::LoadWideString(value, m_Value);
        return true;
    }

    void Save(Json::Value& value) const override
    {
        if constexpr (std::is_same_v<T, bool>)
            value = Json::Value(m_Value);
        else if constexpr (std::is_same_v<T, int>)
            value = Json::Value(static_cast<Json::Int>(m_Value));
        else if constexpr (std::is_enum_v<T>)
            value = Json::Value(static_cast<Json::Int>(m_Value));
        else if constexpr (std::is_same_v<T, float>)
            value = Json::Value(static_cast<double>(m_Value));
        else if constexpr (std::is_same_v<T, int64_t>)
            value = Json::Value(static_cast<Json::Int64>(m_Value));
        else if constexpr (std::is_same_v<T, std::string>)
            value = Json::Value(m_Value);
        else if constexpr (std::is_same_v<T, ob::ShortString>)
            value = Json::Value(std::string(m_Value.View()));
        else
            value = Json::Value(ob::WideToUtf8(m_Value.View()));
    }

    void WriteStyled(StyledText& out) const override
    {
        if constexpr (std::is_same_v<T, bool>)
            out.Bool(m_Value);
        else if constexpr (std::is_same_v<T, int> || std::is_enum_v<T>)
            out.Int(static_cast<Json::Int>(m_Value));
        else if constexpr (std::is_same_v<T, float>)
            out.Real(static_cast<double>(m_Value));
        else if constexpr (std::is_same_v<T, int64_t>)
            out.Int(m_Value);
        else if constexpr (std::is_same_v<T, std::string>)
            out.String(m_Value);
        else if constexpr (std::is_same_v<T, ob::ShortString>)
            out.String(m_Value.View());
        else
            out.String(ob::WideToUtf8(m_Value.View()));
    }

    void SetName(const ob::ShortString& name) override { m_Link.m_Name = name; }
    ob::ShortString GetName() const override { return m_Link.m_Name; }
    void AddChild(ISavable*) override {}
    void RemoveChild(ISavable*) override {}

    const T& Get() const { return m_Value; }
    T& Value() { return m_Value; }
    void Set(const T& value) { m_Value = value; }

private:
    SavableLink m_Link;
    T m_Value;
};

} // namespace gamestate

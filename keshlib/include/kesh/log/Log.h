#pragma once
// Log sites of the platform library. Each one first tests its level against the logger's mask; only
// when the bit is set is a record built, filled and written. Usage:
//
//   KESH_LOG(kesh::log::kError) << "deflateInit failed" << kesh::log::Attribute("ret", ret);
//   KESH_CHECK(thread.joinable(), "Can't get thread priority when thread is not joinable");
//   KESH_CHECK_GT(res, 0, "MultiByteToWideChar return must be greater than 0");
//
// `<<` appends a word (a space before every word but the first) or adds an Attribute. A check's
// condition and message are evaluated only while the failed-check level is enabled, so nothing the
// program does may depend on them.

#include "kesh/log/Attribute.h"
#include "kesh/log/Level.h"
#include "kesh/log/Logger.h"
#include "kesh/log/Record.h"

#include <optional>
#include <string_view>
#include <utility>

namespace kesh::log::detail
{

// Builds one record and writes it when the full expression ends.
class RecordBuilder
{
public:
    RecordBuilder() = default;
    RecordBuilder(int level, const char* function, const char* file, int line)
    {
        m_Record.emplace(level, function, file, line);
    }
    RecordBuilder(const RecordBuilder&) = delete;
    RecordBuilder& operator=(const RecordBuilder&) = delete;
    ~RecordBuilder()
    {
        if (m_Record)
            Logger::Instance().Write(std::move(*m_Record));
    }

    RecordBuilder& operator<<(const Attribute& attribute)
    {
        if (m_Record)
            m_Record->AddAttribute(attribute);
        return *this;
    }
    template <class T> RecordBuilder& operator<<(const T& word)
    {
        if (m_Record)
            m_Record->AppendWord(word);
        return *this;
    }

protected:
    std::optional<Record> m_Record;
};

// "<message> (Expected: <condition>)"
class CheckBuilder : public RecordBuilder
{
public:
    CheckBuilder(const char* function, const char* file, int line, std::string_view message,
                 const char* condition)
        : RecordBuilder(kFailedCheck, function, file, line)
    {
        m_Record->Append(message);
        m_Record->AppendWord("(Expected:");
        m_Record->AppendWord(condition);
        m_Record->Append(")");
    }
};

// "<message> (Expected: (<left>) <op> (<right>), actual: <l> vs <r>)", only when the comparison fails.
class CompareBuilder : public RecordBuilder
{
public:
    template <class L, class R, class Op>
    CompareBuilder(const char* function, const char* file, int line, const L& left, const R& right, Op holds,
                   const char* leftText, const char* opText, const char* rightText, std::string_view message)
    {
        if (holds(left, right))
            return;
        m_Record.emplace(kFailedCheck, function, file, line);
        Record& r = *m_Record;
        r.Append(message);
        r.AppendWord("(Expected:");
        r.AppendWord("(");
        r.Append(leftText);
        r.Append(")");
        r.AppendWord(opText);
        r.AppendWord("(");
        r.Append(rightText);
        r.Append(")");
        r.Append(", actual:");
        r.AppendWord(left);
        r.AppendWord("vs");
        r.AppendWord(right);
        r.Append(")");
    }
};

struct Voidify
{
    void operator&(const RecordBuilder&) const {}
};

} // namespace kesh::log::detail

#define KESH_LOG_SITE __PRETTY_FUNCTION__, __FILE__, __LINE__

#define KESH_LOG_IS_ON(level) (::kesh::log::Logger::Instance().IsEnabled(level))

// A record at `level`, built only when `level` is enabled.
#define KESH_LOG(level) KESH_LOG_AS(level, level)

// A record at `recordLevel`, built only when `testLevel` is enabled (success records test the error
// level and carry level 0).
#define KESH_LOG_AS(testLevel, recordLevel)                                                                  \
    !KESH_LOG_IS_ON(testLevel)                                                                               \
        ? (void)0                                                                                            \
        : ::kesh::log::detail::Voidify() & ::kesh::log::detail::RecordBuilder((recordLevel), KESH_LOG_SITE)

#define KESH_CHECK(condition, message)                                                                       \
    (!KESH_LOG_IS_ON(::kesh::log::kFailedCheck) || (condition))                                              \
        ? (void)0                                                                                            \
        : ::kesh::log::detail::Voidify() &                                                                   \
              ::kesh::log::detail::CheckBuilder(KESH_LOG_SITE, (message), #condition)

#define KESH_CHECK_OP(left, op, right, message)                                                              \
    !KESH_LOG_IS_ON(::kesh::log::kFailedCheck)                                                               \
        ? (void)0                                                                                            \
        : ::kesh::log::detail::Voidify() &                                                                   \
              ::kesh::log::detail::CompareBuilder(                                                           \
                  KESH_LOG_SITE, (left), (right),                                                            \
                  [](const auto& kesh_l_, const auto& kesh_r_) { return kesh_l_ op kesh_r_; }, #left, #op,   \
                  #right, (message))

#define KESH_CHECK_EQ(left, right, message) KESH_CHECK_OP(left, ==, right, message)
#define KESH_CHECK_NE(left, right, message) KESH_CHECK_OP(left, !=, right, message)
#define KESH_CHECK_LT(left, right, message) KESH_CHECK_OP(left, <, right, message)
#define KESH_CHECK_LE(left, right, message) KESH_CHECK_OP(left, <=, right, message)
#define KESH_CHECK_GT(left, right, message) KESH_CHECK_OP(left, >, right, message)
#define KESH_CHECK_GE(left, right, message) KESH_CHECK_OP(left, >=, right, message)

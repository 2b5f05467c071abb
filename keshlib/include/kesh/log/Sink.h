#pragma once
// A destination of log records: which levels it takes, an optional filter and formatter, a writer.

#include "kesh/log/Record.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kesh::log
{

class IFilter
{
public:
    virtual ~IFilter() = default;
    virtual bool Accept(const Record& record) = 0;
};

class IFormatter
{
public:
    virtual ~IFormatter() = default;
    virtual std::string Format(const Record& record) = 0;
};

class IWriter
{
public:
    virtual ~IWriter() = default;
    virtual void Write(const Record& record, const std::string& text) = 0;
};

struct Sink
{
    uint32_t levelMask = 0;
    std::shared_ptr<IFilter> filter;
    std::shared_ptr<IFormatter> formatter;
    std::shared_ptr<IWriter> writer;
};

} // namespace kesh::log

/*
 * Formats a data problem once and passes the same text to the engine log and to the optional sink,
 * which is held in an atomic pointer.
 */
#include "Game/Data/DataMessages.h"

#include "engine/diag/CLog.h"

#include <atomic>
#include <cstdio>

namespace game
{
namespace
{

std::atomic<DataMessageSink> g_Sink{nullptr};

} // namespace

void DataMessage(const char* caption, const char* format, ...)
{
    const DataMessageSink sink = g_Sink.load();
    // Formatting is skipped only when neither the log nor a sink wants the text.
    if (!sink && !ob::diag::CLog::Instance().Wants(1))
        return;
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The finished text goes through "%s" so that a percent sign in a name is not read as a format
    // again.
    ob::diag::ShowMessage(1, caption, "%s", text);
    if (sink)
        sink(caption, text);
}

DataMessageSink SetDataMessageSink(DataMessageSink sink)
{
    return g_Sink.exchange(sink);
}

} // namespace game

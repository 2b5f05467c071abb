#pragma once
// Problems found in game data go to the engine log at level 1 (never shown to the player). The
// converter also needs them on its standard error, so a program may register one sink that sees
// each message after it is logged.

#include <cstdarg>

namespace game
{

using DataMessageSink = void (*)(const char* caption, const char* text);

// Logs through ob::diag::ShowMessage at level 1, then hands the text to the sink, if any.
void DataMessage(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Replaces the sink (null: none); returns the previous one. Set once by a program before it works.
DataMessageSink SetDataMessageSink(DataMessageSink sink);

} // namespace game

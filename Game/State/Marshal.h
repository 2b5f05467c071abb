#pragma once
// marshal::FromData: the one JSON parser entry of the saved states. Strict: no comments, and the root
// must be an array or an object.

#include <json/value.h>

namespace marshal
{

// Parses [begin, end) into root. On failure logs the parser's messages ("gamestate", level 3),
// returns false and leaves root as it was.
bool FromData(Json::Value& root, const char* begin, const char* end);

} // namespace marshal

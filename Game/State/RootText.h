#pragma once
// The stored text of a root state (the game state, the local state): an envelope object holding the
// root under its own key next to "version": 1,
//
//   {
//      "game_state" : { ... },
//      "version" : 1
//   }
//
// written by jsoncpp's styled writer (three-blank indent, keys in ascending byte order; non-ASCII
// text as \u escapes, which the reader turns back into the same UTF-8).

#include "Game/State/ISavable.h"

#include <string>

namespace gamestate
{

std::string WriteRootText(const ISavable& root);

// Loads root from the envelope in [begin, end). Nothing is loaded, and false returned, unless the
// text parses (marshal::FromData) to an object holding the root's key and a "version" that is the
// number 1.
bool ReadRootText(ISavable& root, const char* begin, const char* end);

} // namespace gamestate

#pragma once
// Text readers of the quest engine's data, and the hooks by which the engine reaches them.

#include "engine/graphics/Vectors.h"

namespace qe
{

// Two floats read with "%f %f"; each is 0 when absent or unreadable.
ob::misc::FloatVector ParsePoint(const char* text);

// Registers the quest engine's readers with the engine (the font declaration's "scale").
void RegisterEngineHooks();

} // namespace qe

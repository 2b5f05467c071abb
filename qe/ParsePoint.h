#pragma once
// Text readers of the quest engine's data, and the hooks by which the engine reaches them.

#include "engine/graphics/Vectors.h"

#include <cstdint>

namespace ob::misc::anim
{
class CClip;
}

namespace qe
{

// Two floats read with "%f %f"; each is 0 when absent or unreadable.
ob::misc::FloatVector ParsePoint(const char* text);

// The length of an engine clip in milliseconds (the game's), or -1.
using ClipLengthHook = int32_t (*)(const ob::misc::anim::CClip& clip);

// Registers the quest engine's readers with the engine (the font declaration's "scale") and takes
// the game's clip length for the clip objects (none: lengths are -1). The game calls it once before
// the engine application exists; tests call it too.
void RegisterEngineHooks(ClipLengthHook clipLength = nullptr);

} // namespace qe

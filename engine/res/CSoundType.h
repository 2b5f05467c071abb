#pragma once
// ob::sound::CSoundType: the description of one named sound as the sounds factory keeps it. The
// class belongs to the sound system (its playing instances start as copies of it); it is
// header-only there, so the factory makes and fills descriptions without linking the sound system.

#include "engine/sound/CSoundType.h"

#pragma once
// Small value helpers the engine and the game share. The identity matrix is FloatMatrix's default
// and the packed-colour unpacking is ob::graphics::ColorFromArgb (engine/graphics/Color.h); wide
// formatting into a caller's buffer is ob::WideSprintf (engine/WideFormat.h).

#include "engine/WChar.h"
#include "engine/fs/CPath.h"
#include "engine/graphics/FloatMatrix.h"

namespace ob::misc
{

// Writes all nine values: rows (sx, 0, 0), (0, sy, 0), (0, 0, 1). Negative factors mirror.
FloatMatrix& MakeScaleMatrix(FloatMatrix& matrix, float sx, float sy);

// The text after the last '/' or '\' of the path (the whole path without either, empty after a
// trailing one), with access point 0, so that a file opened through it is looked for in every
// file access point.
fs::CPath GetFileName(WStringView path);

} // namespace ob::misc

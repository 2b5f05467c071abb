#pragma once
// The fuzzing entry of the description image reader: any bytes, read as an image, through every
// lookup and walk the game uses. A fuzz target calls it with its input; the damage tests call it
// on truncated and corrupted images.

#include <cstddef>
#include <cstdint>

namespace game
{

class CMasterParser;

// Answers how many records the walks reached (so a caller can tell an empty walk from a full one).
size_t ExerciseDescriptionImage(const uint8_t* data, size_t size);
// The converter's entry: bytes read as one XML document, every top-level element handed to the
// master parser, the image built and then exercised as above. Answers the image's size, or 0 when
// the document is not XML or a value did not fit its record.
size_t ExerciseDescriptionConverter(const uint8_t* data, size_t size);
// The same walks and lookups on the image a master holds (for one loaded as a read-only mapping).
size_t ExerciseDescriptions(const CMasterParser& master);

} // namespace game

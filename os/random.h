#pragma once
// Random bytes from the kernel's generator, what GUIDs and other identifiers are made of.

#include <cstddef>

namespace os
{

// Fills size bytes; false when the kernel could not deliver them (the buffer is then undefined).
bool RandomBytes(void* data, size_t size);

} // namespace os

#pragma once
// File operations beyond folders.h: a move that replaces its target, resolved paths, free space.

#include <cstdint>
#include <string>

namespace os
{

// Moves a file (or link) to `to`, replacing an existing file there atomically. Across file systems
// the file is copied to a temporary name beside the target, keeping its permission bits, renamed
// over the target, and the source removed. False (errno set) leaves the source in place.
bool MoveReplacing(const std::string& from, const std::string& to);

// The absolute path with links and "." / ".." resolved, or empty when the path does not exist.
std::string ResolvedPath(const std::string& path);

// Bytes available to this user on the file system that holds path, or -1.
double FreeDiskSpace(const std::string& path);

} // namespace os

#pragma once
// ClipsXmlParser: clip XML to clip data (ClipData.h), through the engine's XML reader.
//
// The root element is "Clip"; its children are the nodes ("path", "image", "particle", "clip",
// "text"), each with its "p" (path points), "kp" (keypoints), "sd" (sound points) and "kpid"
// (keypoint events) children. Element and attribute names are case-sensitive; anything else is
// ignored. Numbers are read in the C locale whatever the process's locale; lists keep the defaults
// of numbers missing at their end; a bool is true only for "true", but "closed" is an int; a colour
// is the signed 32-bit value of 0xAARRGGBB. Texts are cut to their capacity (87 bytes, 55 for "tx",
// at a UTF-8 character boundary: the narrow code page is UTF-8 on this port).
//
// Failures (the result is false, nothing is returned):
// - text the XML reader rejects, or no complete "Clip" element;
// - a 256th path point, keypoint, sound point or keypoint event in one node: the message box
//   "ClipsXmlParser - ... can't have more than 255 ..., aborting" (caption "Error") is shown and the
//   conversion fails, the program goes on;
// - a block beyond 1 MiB, or an attribute value of 1024 characters or more (logged on "res").
// Elements out of place (a "kp" outside a node, a "p" in a node that is not a path, a node inside a
// node) are ignored and change no record.

#include "engine/misc/anim/ClipData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ob::misc::anim
{

// The clip data of the XML text into block (its size is its first int32); false on failure.
bool ClipsXmlParser(const char* text, size_t length, std::vector<uint8_t>& block);

// The same, into the decoded document (tests and tools).
bool ParseClipXml(const char* text, size_t length, ClipDocument& document);

} // namespace ob::misc::anim

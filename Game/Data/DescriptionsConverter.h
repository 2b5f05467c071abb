#pragma once
// Building "properties/descriptions.bindump" from description XML: the entry the converter program
// and the tests share. The game never runs it.
//
// Inputs are XML files and folders; a folder contributes every "*.xml" file below it, in sorted path
// order. In each file, a top-level element with a root tag is one entity; any other top-level
// element is a list, each of its children handed to CMasterParser::ParseTag.

#include <string>
#include <vector>

namespace game
{

// The files the inputs name, in conversion order; false (with error) for an input that is neither
// a file nor a folder.
bool CollectDescriptionFiles(const std::vector<std::string>& inputs, std::vector<std::string>& files,
                             std::string& error);

// Converts the inputs and writes the image to output (a temporary file renamed over it, so the old
// image stays until the new one is complete). False, with error naming the file and the cause, when
// an input cannot be read or parsed, a value does not fit its record, or the image cannot be
// written; no image is written then.
bool ConvertDescriptions(const std::vector<std::string>& inputs, const std::string& output,
                         std::string& error);

// The image bytes of the inputs without writing them.
bool ConvertDescriptionsToBytes(const std::vector<std::string>& inputs, std::vector<uint8_t>& image,
                                std::string& error);

} // namespace game

#pragma once
// The game pack writer: files under relative names into one ".pack" file (layout in
// engine/fs/GamePackFormat.h). Names are stored with '/' separators and A to Z lowered, sorted as
// the engine's look-ups need.

#include <cstdint>
#include <string>
#include <vector>

namespace ob::tools
{

struct GamePackFile
{
    std::string name; // relative path, UTF-8
    std::vector<uint8_t> data;
};

// False with a reason for an empty or absolute name, one longer than 111 UTF-16 units, two files
// of the same stored name, or a pack beyond 4 GiB.
bool BuildGamePack(const std::vector<GamePackFile>& files, std::vector<uint8_t>& out, std::string& error);

// Every file below folder (hidden ones left out), named relative to it; written to a temporary
// file beside outPath and renamed over it once complete.
bool PackFolder(const std::string& folder, const std::string& outPath, std::string& error);

} // namespace ob::tools

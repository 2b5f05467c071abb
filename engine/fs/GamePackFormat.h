#pragma once
// The game pack file ("*.pack", magic "OBP" 0x02): many files under relative names in one
// read-only file. Little-endian.
//
// Header (16 bytes):
//   0   u32  magic 'O' 'B' 'P' 0x02 (0x0250424F)
//   4   u32  entry count C
//   8   u32  pack size: equals the size of the file
//   12  u32  character size: 2
// Entries (240 bytes each, C of them, from offset 16), sorted ascending by the UTF-16 units of
// their names compared as unsigned values:
//   0   u16  name length in characters (at most 111)
//   2   u16  capacity (112)
//   4   u16  engine string hash of the name's length x 2 bytes, or 0
//   6   u16  reserved (0)
//   8   224  name: 112 UTF-16 units, zero-terminated; '/' separators, A to Z lowered
//   232 u32  data size in bytes
//   236 u32  data offset from the start of the pack
// Every entry's data lies within the pack.

#include "engine/WChar.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ob::fs::gamepack
{

struct Header
{
    static constexpr size_t kMagic = 0;
    static constexpr size_t kCount = 4;
    static constexpr size_t kPackSize = 8;
    static constexpr size_t kCharSize = 12;
    static constexpr size_t kSize = 16;
};

struct EntryRecord
{
    static constexpr size_t kLength = 0;
    static constexpr size_t kCapacity = 2;
    static constexpr size_t kHash = 4;
    static constexpr size_t kReserved = 6;
    static constexpr size_t kName = 8;
    static constexpr size_t kDataSize = 232;
    static constexpr size_t kDataOffset = 236;
    static constexpr size_t kSize = 240;
};

inline constexpr uint32_t kMagic = 0x0250424F;
inline constexpr uint32_t kCharSize = 2;
inline constexpr size_t kNameCapacity = 112;
inline constexpr size_t kMaxNameLength = kNameCapacity - 1;

static_assert(EntryRecord::kName + 2 * kNameCapacity == EntryRecord::kDataSize);

struct Entry
{
    WString m_Name;
    uint32_t m_Size = 0;
    uint32_t m_Offset = 0;
};

// The header's stored values (0 where the file is too short to hold them).
struct HeaderValues
{
    uint32_t m_Magic = 0;
    uint32_t m_Count = 0;
    uint32_t m_PackSize = 0;
    uint32_t m_CharSize = 0;
    // Why the entry table was refused when the header itself was sound; empty otherwise.
    std::string m_Fault;
};

// Checks a whole pack in memory: header, every entry record and every entry's data range, in
// 64-bit arithmetic, and that the names are lowered and strictly ascending (look-ups are binary
// searches that would otherwise miss files without a word). Fills the stored header values in any case and,
// when valid, the entries.
bool Parse(const uint8_t* data, size_t size, HeaderValues& header, std::vector<Entry>* entries);

// Lowers A to Z only, as names are stored.
WString LowerName(WStringView name);

} // namespace ob::fs::gamepack

#pragma once
// The binary package file ("OBG", version byte 1): its layout in one place, one bounds-checked
// reader and one writer beside it. Nothing here aliases file bytes with objects: every field is
// read and written through memcpy at an offset that was checked against the data's size first.
//
// File layout (all integers little-endian):
//   header (112 bytes)
//   P profile records of (N + 8) x 12 bytes: profile name, then per asset i three u32 words
//     {description offset, block 0 offset, block 1 offset}
//   optional alias table (header flags == 1): u32 M, then M x {alias name, target name}
//   description records at description base + offset
//   data blocks at data base + offset: u32 size S, then S bytes
// Names are engine string images: u16 length, u16 capacity (88), u16 hash, u16 reserved, 88 chars.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ob::res::pkg
{

inline constexpr uint32_t kMagic = 0x0147424F; // 'O' 'B' 'G' 0x01
inline constexpr uint32_t kNoBlock = 0xFFFFFFFF;
inline constexpr uint8_t kFlagAliasTable = 1;

// Stored form of ob::String<char, 88>.
struct StringImage
{
    static constexpr size_t kLength = 0;
    static constexpr size_t kCapacity = 2;
    static constexpr size_t kHash = 4;
    static constexpr size_t kReserved = 6;
    static constexpr size_t kChars = 8;
    static constexpr size_t kPlaces = 88; // characters including the terminator
    static constexpr size_t kMaxLength = kPlaces - 1;
    static constexpr size_t kSize = kChars + kPlaces; // 96
};

struct Header
{
    static constexpr size_t kMagicAt = 0;
    static constexpr size_t kDescriptionBase = 4;
    static constexpr size_t kDataBase = 8;
    static constexpr size_t kName = 12;
    static constexpr size_t kAssetCount = 108;   // u16
    static constexpr size_t kProfileCount = 110; // u8
    static constexpr size_t kFlags = 111;        // u8
    static constexpr size_t kSize = 112;
};

struct ProfileRecord
{
    static constexpr size_t kName = 0;
    static constexpr size_t kAssets = 96;
    static constexpr size_t kAssetStride = 12;
    static constexpr size_t kDescriptionOffset = 0; // within an asset's 12 bytes
    static constexpr size_t kBlock0 = 4;
    static constexpr size_t kBlock1 = 8;
    static constexpr uint64_t Size(uint64_t assetCount) { return (assetCount + 8) * kAssetStride; }
};

struct AliasTable
{
    static constexpr size_t kCount = 0; // u32, then the records
    static constexpr size_t kRecords = 4;
    static constexpr size_t kAliasName = 0;
    static constexpr size_t kTargetName = 96;
    static constexpr size_t kRecordSize = 192;
};

// The base description record; type-specific fields follow at kSize.
struct DescriptionRecord
{
    static constexpr size_t kDispatchWord = 0; // not used in a stored record
    static constexpr size_t kId = 4;
    static constexpr size_t kType = 100;
    static constexpr size_t kFile = 196;
    static constexpr size_t kFile2 = 292;
    static constexpr size_t kProfile = 388; // stored as 0
    static constexpr size_t kPackage = 392;
    static constexpr size_t kFlags = 488;
    static constexpr size_t kOwned = 492; // stored as 0
    static constexpr size_t kSize = 496;
};

static_assert(StringImage::kSize == 96);
static_assert(Header::kName + StringImage::kSize == Header::kAssetCount);
static_assert(DescriptionRecord::kPackage + StringImage::kSize == DescriptionRecord::kFlags);
static_assert(ProfileRecord::kAssets == StringImage::kSize);

// ---- little-endian field access over a checked range -------------------------------------------

// Inline: every look-up in a package record goes through them.
inline uint16_t LoadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t LoadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void StoreU16(uint8_t* p, uint16_t v);
void StoreU32(uint8_t* p, uint32_t v);

// The engine string hash of n bytes (16-bit units rotated right and added; 0 becomes 1).
uint16_t StringHash(const void* data, size_t n);

// A stored string image at p (kSize bytes must be available). Valid when its length is at most
// 87 and the character at that length is the terminator. Inline: a package check reads five per asset.
inline bool ReadStringImage(const uint8_t* p, size_t available, std::string_view& chars, uint16_t& hash)
{
    if (available < StringImage::kSize)
        return false;
    const uint16_t length = LoadU16(p + StringImage::kLength);
    if (length > StringImage::kMaxLength || p[StringImage::kChars + length] != 0)
        return false;
    chars = std::string_view(reinterpret_cast<const char*>(p + StringImage::kChars), length);
    hash = LoadU16(p + StringImage::kHash);
    return true;
}
// Writes an image with the hash computed and zeros after the terminator; longer texts are cut.
void WriteStringImage(uint8_t* p, std::string_view chars);

// The five names of a base description record, read in place: views of each image's stored text,
// whose characters run on to the image's 88 places. A description's record reader takes each name
// as its text before any zero (as ob::String's Assign does), which is the whole view unless the
// text holds a zero.
struct RecordNames
{
    std::string_view id, type, file, file2, package;
};
// False, leaving `out` as it was, when fewer than DescriptionRecord::kSize bytes (or the
// description class's `recordSize`, its GetRecordSize) are available or one of the names is
// malformed: exactly when CXmlAssetDesc::ReadRecord of a class that reads no more than the base
// record refuses the record. Inline: a load reads it once per asset.
inline bool ReadRecordNames(const uint8_t* record, size_t available, RecordNames& out,
                            size_t recordSize = DescriptionRecord::kSize)
{
    if (record == nullptr || available < DescriptionRecord::kSize || available < recordSize)
        return false;
    const auto text = [](const uint8_t* image, std::string_view& name)
    {
        const uint16_t length = LoadU16(image + StringImage::kLength);
        if (length > StringImage::kMaxLength || image[StringImage::kChars + length] != 0)
            return false;
        name = std::string_view(reinterpret_cast<const char*>(image + StringImage::kChars), length);
        return true;
    };
    RecordNames names;
    if (!text(record + DescriptionRecord::kId, names.id) ||
        !text(record + DescriptionRecord::kType, names.type) ||
        !text(record + DescriptionRecord::kFile, names.file) ||
        !text(record + DescriptionRecord::kFile2, names.file2) ||
        !text(record + DescriptionRecord::kPackage, names.package))
        return false;
    out = names;
    return true;
}

// ---- reader ------------------------------------------------------------------------------------

enum class ParseStatus
{
    Ok,
    BadData, // truncated, out-of-range offset or malformed string: 0x80000006, no log line
    WrongMagic,
    Empty, // N == 0 (the name is still available)
};

struct BlockRef
{
    uint64_t offset = 0; // of the payload (after the size word), from the start of the data
    uint32_t size = 0;
};

// How much of the asset records Parse checks.
enum class ParseDepth
{
    // Everything: every offset and size, and every stored name of every description record.
    Full,
    // Every offset and size, each block's size word included, and no stored name: a package reads
    // an asset's id and type when it loads the asset, and checks them then (ReadStringImage); a
    // description's record reader checks the rest of its record when it is built. So an open
    // reads no description record, only the profile records and each block's size word.
    Bounds,
    // The layout only: the header, the profile records and alias table, and that every description
    // record and every block's size word lies within the data. The readers of an asset then check
    // what they read of it: its names (ReadStringImage, the record readers) and its block sizes
    // (BlocksFit). For data checked in full before whose mapping may have changed since.
    Layout,
};

// A validated view of package bytes. Parse checks what `depth` asks for before anything is read
// from it, so the accessors below need no further checks (after a Layout parse, see BlocksFit).
class PackageView
{
public:
    ParseStatus Parse(const uint8_t* data, size_t size, ParseDepth depth = ParseDepth::Full);

    const uint8_t* Data() const { return m_Data; }
    size_t Size() const { return m_Size; }
    std::string_view Name() const { return m_Name; }
    uint16_t AssetCount() const { return m_AssetCount; }
    uint8_t ProfileCount() const { return m_ProfileCount; }
    bool HasAliasTable() const { return m_HasAliases; }
    uint32_t AliasCount() const { return m_AliasCount; }

    std::string_view ProfileName(size_t profile) const;
    std::string_view AliasName(size_t alias) const;
    std::string_view AliasTarget(size_t alias) const;

    // The profile record for a wanted name: exact name, else the first alias of that name decides
    // (its target, or the default when no record bears the target), else the first record.
    size_t SelectProfile(std::string_view wanted) const;

    // The per-asset accessors are inline: a load calls each of them once per asset.

    // Offset of asset i's description record in profile p, and the bytes available from there.
    uint64_t DescriptionOffset(size_t profile, size_t asset) const
    {
        return uint64_t(m_DescriptionBase) + AssetWord(profile, asset, ProfileRecord::kDescriptionOffset);
    }
    size_t DescriptionAvailable(size_t profile, size_t asset) const
    {
        return m_Size - static_cast<size_t>(DescriptionOffset(profile, asset));
    }
    // Blocks of asset i in profile p: 0, 1 or 2 (block 1 only counts when block 0 is present).
    size_t Blocks(size_t profile, size_t asset, BlockRef out[2]) const
    {
        size_t count = 0;
        for (size_t word : {ProfileRecord::kBlock0, ProfileRecord::kBlock1})
        {
            const uint64_t offset = AssetWord(profile, asset, word);
            if (offset == kNoBlock)
                break;
            const uint64_t at = uint64_t(m_DataBase) + offset;
            out[count].offset = at + 4;
            out[count].size = LoadU32(m_Data + at);
            ++count;
        }
        return count;
    }
    // Whether the blocks of asset i in profile p lie within the data with their sizes (always so
    // after a Full parse).
    bool BlocksFit(size_t profile, size_t asset) const
    {
        for (size_t word : {ProfileRecord::kBlock0, ProfileRecord::kBlock1})
        {
            const uint64_t offset = AssetWord(profile, asset, word);
            if (offset == kNoBlock)
                break;
            const uint64_t at = uint64_t(m_DataBase) + offset; // its size word fits: Parse checked it
            const uint64_t length = LoadU32(m_Data + at);
            if (at + 4 > m_Size || length > m_Size - (at + 4))
                return false;
        }
        return true;
    }

private:
    uint64_t AssetWord(size_t profile, size_t asset, size_t word) const
    {
        const uint64_t at = Header::kSize + profile * ProfileRecord::Size(m_AssetCount) +
                            ProfileRecord::kAssets + asset * ProfileRecord::kAssetStride + word;
        return LoadU32(m_Data + at);
    }

    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    std::string_view m_Name;
    uint32_t m_DescriptionBase = 0;
    uint32_t m_DataBase = 0;
    uint16_t m_AssetCount = 0;
    uint8_t m_ProfileCount = 0;
    bool m_HasAliases = false;
    uint32_t m_AliasCount = 0;
    uint64_t m_AliasTableAt = 0;
};

// ---- writer ------------------------------------------------------------------------------------

// Everything a package holds, in record order. records[p][i] is asset i's description record for
// profile p (at least DescriptionRecord::kSize bytes); blocks[p][i] holds 0 to 2 data blocks.
struct PackageContents
{
    std::string name;
    std::vector<std::string> profiles;
    bool aliasTable = false;                                  // written (possibly with M = 0) when true
    std::vector<std::pair<std::string, std::string>> aliases; // alias name, target profile
    std::vector<std::vector<std::vector<uint8_t>>> records;
    std::vector<std::vector<std::vector<std::vector<uint8_t>>>> blocks;
};

// Builds the file image. Identical description records and identical data blocks are stored once.
// False with a reason when the contents do not fit the format (no assets, more than 65535 assets,
// no or more than 255 profiles, a name over 87 characters, a file past 4 GiB, ...).
bool WritePackage(const PackageContents& contents, std::vector<uint8_t>& out, std::string& error);

} // namespace ob::res::pkg

/*
 * Checks package bytes and then reads them in place, and builds the same layout from contents held
 * in vectors. Parse goes from the header to the extent of the profile records, the alias table and
 * the per-asset offsets, because each step's bounds rest on counts read before it. The name
 * look-ups and SelectProfile rely on its Ok result, and the views they return point into the
 * caller's bytes, which must outlive them. WritePackage validates its input and assigns offsets
 * first, then allocates the image once and fills it.
 */
#include "engine/res/PackageFormat.h"

#include "engine/ObString.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace ob::res::pkg
{

void StoreU16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void StoreU32(uint8_t* p, uint32_t v)
{
    // Shifting keeps the stored order independent of the host: 0x0147424F becomes 4F 42 47 01.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t StringHash(const void* data, size_t n)
{
    return ob::ShortString::Hash(data, n);
}

void WriteStringImage(uint8_t* p, std::string_view chars)
{
    const size_t length = std::min(chars.size(), StringImage::kMaxLength);
    // Clearing the whole image first supplies the terminator, the reserved word and the zeros
    // after the text. A text of 90 characters is cut to 87, and both length and hash then describe
    // the cut text.
    std::memset(p, 0, StringImage::kSize);
    StoreU16(p + StringImage::kLength, static_cast<uint16_t>(length));
    StoreU16(p + StringImage::kCapacity, static_cast<uint16_t>(StringImage::kPlaces));
    std::memcpy(p + StringImage::kChars, chars.data(), length);
    StoreU16(p + StringImage::kHash, StringHash(p + StringImage::kChars, length));
}

// ---- reader ------------------------------------------------------------------------------------

namespace
{

bool Fits(uint64_t at, uint64_t length, size_t size)
{
    // The subtraction cannot wrap because at <= size is tested first, whereas at + length could.
    // With size 100 and at 96, a length of 4 fits and a length of 8 does not.
    return at <= size && length <= size - at;
}

// A string image whose kSize bytes are known to be there.
bool ValidImage(const uint8_t* p)
{
    const uint16_t length = LoadU16(p + StringImage::kLength);
    // The length test has to come first: it keeps the terminator's index within the image's 88
    // characters.
    return length <= StringImage::kMaxLength && p[StringImage::kChars + length] == 0;
}

// On failure out keeps its old value, so an accessor that ignores the result returns an empty
// view.
bool StringAt(const uint8_t* data, size_t size, uint64_t at, std::string_view& out)
{
    uint16_t hash = 0;
    return Fits(at, StringImage::kSize, size) && ReadStringImage(data + at, size - at, out, hash);
}

} // namespace

ParseStatus PackageView::Parse(const uint8_t* data, size_t size, ParseDepth depth)
{
    *this = PackageView();
    if (data == nullptr || size < Header::kSize)
        return ParseStatus::BadData;
    if (LoadU32(data + Header::kMagicAt) != kMagic)
        return ParseStatus::WrongMagic;

    std::string_view name;
    if (!StringAt(data, size, Header::kName, name))
        return ParseStatus::BadData;
    m_Name = name;
    m_AssetCount = LoadU16(data + Header::kAssetCount);
    m_ProfileCount = data[Header::kProfileCount];
    m_DescriptionBase = LoadU32(data + Header::kDescriptionBase);
    m_DataBase = LoadU32(data + Header::kDataBase);
    // Set before the remaining checks, so after BadData the view may be partly filled and its
    // accessors must not be used. After Empty the name and the counts read so far are available.
    m_Data = data;
    m_Size = size;
    if (m_AssetCount == 0)
        return ParseStatus::Empty;
    // SelectProfile falls back to record 0, so at least one profile must exist.
    if (m_ProfileCount == 0)
        return ParseStatus::BadData;

    // The eight extra strides hold the 96-byte profile name. With two assets and one profile a
    // record takes (2 + 8) * 12 = 120 bytes, and the records end at 112 + 120 = 232. Once that end
    // lies within the data, the slot words below can be loaded without a check of their own.
    const uint64_t recordSize = ProfileRecord::Size(m_AssetCount);
    const uint64_t recordsEnd = Header::kSize + m_ProfileCount * recordSize;
    if (recordsEnd > size)
        return ParseStatus::BadData;

    // The whole byte is compared, not one bit of it: any value other than 1 means there is no
    // alias table.
    m_HasAliases = data[Header::kFlags] == kFlagAliasTable;
    if (m_HasAliases)
    {
        m_AliasTableAt = recordsEnd;
        if (!Fits(m_AliasTableAt, 4, size))
            return ParseStatus::BadData;
        m_AliasCount = LoadU32(data + m_AliasTableAt + AliasTable::kCount);
        // Computed in 64 bits, since a large stored count times 192 would wrap in 32 bits and pass
        // the check. Two aliases need 4 + 2 * 192 = 388 bytes.
        const uint64_t tableSize = AliasTable::kRecords + uint64_t(m_AliasCount) * AliasTable::kRecordSize;
        if (!Fits(m_AliasTableAt, tableSize, size))
            return ParseStatus::BadData;
        for (uint32_t a = 0; a < m_AliasCount; ++a)
        {
            const uint64_t at = m_AliasTableAt + AliasTable::kRecords + uint64_t(a) * AliasTable::kRecordSize;
            std::string_view s;
            // Only validity matters here; the text is dropped and read again by AliasName and
            // AliasTarget.
            if (!StringAt(data, size, at + AliasTable::kAliasName, s) ||
                !StringAt(data, size, at + AliasTable::kTargetName, s))
                return ParseStatus::BadData;
        }
    }

    for (size_t p = 0; p < m_ProfileCount; ++p)
    {
        std::string_view s;
        if (!StringAt(data, size, Header::kSize + p * recordSize + ProfileRecord::kName, s))
            return ParseStatus::BadData;
        const uint8_t* slot = data + Header::kSize + p * recordSize + ProfileRecord::kAssets;
        for (size_t i = 0; i < m_AssetCount; ++i, slot += ProfileRecord::kAssetStride)
        {
            // Both parts come from the file, so they are added in 64 bits; a 32-bit sum could wrap
            // round to an offset that seems to fit.
            const uint64_t desc =
                uint64_t(m_DescriptionBase) + LoadU32(slot + ProfileRecord::kDescriptionOffset);
            if (!Fits(desc, DescriptionRecord::kSize, size))
                return ParseStatus::BadData;
            if (depth == ParseDepth::Layout)
            {
                for (size_t word : {ProfileRecord::kBlock0, ProfileRecord::kBlock1})
                {
                    // The size word alone is checked at this depth, so BlocksFit must be asked
                    // before the payload is used.
                    const uint64_t offset = LoadU32(slot + word);
                    if (offset == kNoBlock)
                        break;
                    if (!Fits(uint64_t(m_DataBase) + offset, 4, size))
                        return ParseStatus::BadData;
                }
                continue;
            }
            // The whole base record fits, so each of its strings has its 96 bytes.
            const uint8_t* record = data + desc;
            if (depth == ParseDepth::Full)
                for (size_t field :
                     {DescriptionRecord::kId, DescriptionRecord::kType, DescriptionRecord::kFile,
                      DescriptionRecord::kFile2, DescriptionRecord::kPackage})
                    if (!ValidImage(record + field))
                        return ParseStatus::BadData;
            for (size_t word : {ProfileRecord::kBlock0, ProfileRecord::kBlock1})
            {
                const uint64_t offset = LoadU32(slot + word);
                if (offset == kNoBlock)
                    break; // block 1 is only read when block 0 is present
                const uint64_t at = uint64_t(m_DataBase) + offset;
                // The first test guards the load in the second: the size word is read only once
                // its four bytes are known to be there. A block of size 0 is valid.
                if (!Fits(at, 4, size) || !Fits(at + 4, LoadU32(data + at), size))
                    return ParseStatus::BadData;
            }
        }
    }
    return ParseStatus::Ok;
}

std::string_view PackageView::ProfileName(size_t profile) const
{
    std::string_view s;
    StringAt(m_Data, m_Size, Header::kSize + profile * ProfileRecord::Size(m_AssetCount), s);
    return s;
}

std::string_view PackageView::AliasName(size_t alias) const
{
    std::string_view s;
    StringAt(m_Data, m_Size, m_AliasTableAt + AliasTable::kRecords + alias * AliasTable::kRecordSize, s);
    return s;
}

std::string_view PackageView::AliasTarget(size_t alias) const
{
    std::string_view s;
    StringAt(
        m_Data, m_Size,
        m_AliasTableAt + AliasTable::kRecords + alias * AliasTable::kRecordSize + AliasTable::kTargetName, s);
    return s;
}

size_t PackageView::SelectProfile(std::string_view wanted) const
{
    // Real profile names go before aliases, so an alias that bears a profile's name has no effect.
    // Of two profiles with the same name the lower index wins.
    for (size_t p = 0; p < m_ProfileCount; ++p)
        if (ProfileName(p) == wanted)
            return p;
    if (m_HasAliases)
    {
        for (uint32_t a = 0; a < m_AliasCount; ++a)
        {
            if (AliasName(a) != wanted)
                continue;
            // With profiles A and B and an alias X to B, asking for X gives 1. If X named a
            // profile that is not stored, the result would be 0, even if a later alias X had a
            // stored target.
            const std::string_view target = AliasTarget(a);
            for (size_t p = 0; p < m_ProfileCount; ++p)
                if (ProfileName(p) == target)
                    return p;
            break; // only the first matching alias decides
        }
    }
    return 0;
}

// ---- writer ------------------------------------------------------------------------------------

namespace
{

std::string_view View(const std::vector<uint8_t>& v)
{
    return std::string_view(reinterpret_cast<const char*>(v.data()), v.size());
}

} // namespace

// The contents must stay unchanged during the call, because the maps and order lists below hold
// views and pointers into them. On every refusal out is left empty, since it is filled only after
// the last check; error is written only on failure.
bool WritePackage(const PackageContents& c, std::vector<uint8_t>& out, std::string& error)
{
    out.clear();
    const size_t profiles = c.profiles.size();
    // The header stores the profile count in one byte and the asset count in two, hence both
    // limits.
    if (profiles == 0 || profiles > 255)
        return error = "a package needs 1 to 255 profiles", false;
    if (c.records.size() != profiles || c.blocks.size() != profiles)
        return error = "records and blocks must be given for every profile", false;
    const size_t assets = c.records[0].size();
    if (assets > 0xFFFF)
        return error = "a package holds at most 65535 assets", false;
    auto tooLong = [](const std::string& s) { return s.size() > StringImage::kMaxLength; };
    if (tooLong(c.name))
        return error = "package name '" + c.name + "' is longer than 87 characters", false;
    for (size_t p = 0; p < profiles; ++p)
    {
        if (tooLong(c.profiles[p]))
            return error = "profile name '" + c.profiles[p] + "' is longer than 87 characters", false;
        if (c.records[p].size() != assets || c.blocks[p].size() != assets)
            return error = "every profile must list every asset", false;
        for (size_t i = 0; i < assets; ++i)
        {
            // Parse requires the full base record to lie within the data; longer records are
            // accepted and keep their extra bytes.
            if (c.records[p][i].size() < DescriptionRecord::kSize)
                return error = "a description record is shorter than the base record", false;
            // An asset's slot has just two block words, and blockOffset below is indexed on that
            // assumption.
            if (c.blocks[p][i].size() > 2)
                return error = "an asset holds at most two data blocks", false;
        }
    }
    // Checked even when aliasTable is false, in which case the aliases are not written.
    for (const auto& [alias, target] : c.aliases)
        if (tooLong(alias) || tooLong(target))
            return error = "alias '" + alias + "' or its target is longer than 87 characters", false;

    const uint64_t recordSize = ProfileRecord::Size(assets);
    uint64_t at = Header::kSize + profiles * recordSize;
    // Kept because at moves on past the table, while the table itself is written later.
    const uint64_t aliasAt = at;
    if (c.aliasTable)
        at += AliasTable::kRecords + c.aliases.size() * AliasTable::kRecordSize;

    // Descriptions: identical records (typically one asset in several profiles) are stored once.
    const uint64_t descriptionBase = at;
    std::unordered_map<std::string_view, uint64_t> descSeen;
    std::vector<std::vector<uint64_t>> descOffset(profiles, std::vector<uint64_t>(assets));
    std::vector<const std::vector<uint8_t>*> descOrder;
    uint64_t descSize = 0;
    for (size_t p = 0; p < profiles; ++p)
        for (size_t i = 0; i < assets; ++i)
        {
            const auto& rec = c.records[p][i];
            // emplace leaves an existing entry alone, so a repeated record gets the offset of its
            // first copy and adds nothing to the size.
            auto [it, fresh] = descSeen.emplace(View(rec), descSize);
            if (fresh)
            {
                descOrder.push_back(&rec);
                // Rounded up to a multiple of four: a record of 497 bytes takes 500, one of 496
                // takes 496.
                descSize += (rec.size() + 3) & ~uint64_t(3);
            }
            descOffset[p][i] = it->second;
        }

    // Data blocks follow; each payload starts on a 4-byte boundary; identical blocks are shared.
    const uint64_t dataBase = descriptionBase + descSize;
    std::unordered_map<std::string_view, uint64_t> blockSeen;
    // Unused places keep kNoBlock, the mark at which the readers stop. An empty block differs from
    // a missing one: it gets an offset and a size word of 0.
    std::vector<std::vector<std::array<uint64_t, 2>>> blockOffset(
        profiles, std::vector<std::array<uint64_t, 2>>(assets, {kNoBlock, kNoBlock}));
    std::vector<const std::vector<uint8_t>*> blockOrder;
    uint64_t dataSize = 0;
    for (size_t p = 0; p < profiles; ++p)
        for (size_t i = 0; i < assets; ++i)
            for (size_t b = 0; b < c.blocks[p][i].size(); ++b)
            {
                const auto& block = c.blocks[p][i][b];
                if (block.size() > 0xFFFFFFFFu)
                    return error = "a data block is larger than 4 GiB", false;
                auto [it, fresh] = blockSeen.emplace(View(block), dataSize);
                if (fresh)
                {
                    blockOrder.push_back(&block);
                    // Size word plus payload, rounded up to four: 5 bytes of payload take 4 + 5 +
                    // 3 = 12, so the next block starts 12 further on.
                    dataSize += (4 + block.size() + 3) & ~uint64_t(3);
                }
                blockOffset[p][i][b] = it->second;
            }

    // The file ends with the last byte stored: no padding after it.
    uint64_t total = descriptionBase;
    // The last block in blockOrder has the highest offset, so its end is the end of the file. If
    // it holds 5 bytes, it counts as 9 here and not as the 12 reserved above. Without blocks the
    // last distinct description ends the file instead.
    if (!blockOrder.empty())
        total = dataBase + blockSeen.at(View(*blockOrder.back())) + 4 + blockOrder.back()->size();
    else if (!descOrder.empty())
        total = descriptionBase + descSeen.at(View(*descOrder.back())) + descOrder.back()->size();
    // These limits must hold before the casts below, which narrow offsets to 32 bits. The second
    // one also keeps a real block offset from equalling kNoBlock.
    if (total > 0xFFFFFFFFull || dataSize >= kNoBlock)
        return error = "the package would be larger than 4 GiB", false;

    // The zero fill also provides the padding between records and blocks, which is never written
    // separately.
    out.assign(static_cast<size_t>(total), 0);
    uint8_t* d = out.data();
    StoreU32(d + Header::kMagicAt, kMagic);
    StoreU32(d + Header::kDescriptionBase, static_cast<uint32_t>(descriptionBase));
    StoreU32(d + Header::kDataBase, static_cast<uint32_t>(dataBase));
    WriteStringImage(d + Header::kName, c.name);
    StoreU16(d + Header::kAssetCount, static_cast<uint16_t>(assets));
    d[Header::kProfileCount] = static_cast<uint8_t>(profiles);
    d[Header::kFlags] = c.aliasTable ? kFlagAliasTable : 0;

    for (size_t p = 0; p < profiles; ++p)
    {
        uint8_t* rec = d + Header::kSize + p * recordSize;
        WriteStringImage(rec + ProfileRecord::kName, c.profiles[p]);
        for (size_t i = 0; i < assets; ++i)
        {
            uint8_t* slot = rec + ProfileRecord::kAssets + i * ProfileRecord::kAssetStride;
            StoreU32(slot + ProfileRecord::kDescriptionOffset, static_cast<uint32_t>(descOffset[p][i]));
            StoreU32(slot + ProfileRecord::kBlock0, static_cast<uint32_t>(blockOffset[p][i][0]));
            StoreU32(slot + ProfileRecord::kBlock1, static_cast<uint32_t>(blockOffset[p][i][1]));
        }
    }
    if (c.aliasTable)
    {
        StoreU32(d + aliasAt + AliasTable::kCount, static_cast<uint32_t>(c.aliases.size()));
        for (size_t a = 0; a < c.aliases.size(); ++a)
        {
            uint8_t* rec = d + aliasAt + AliasTable::kRecords + a * AliasTable::kRecordSize;
            WriteStringImage(rec + AliasTable::kAliasName, c.aliases[a].first);
            WriteStringImage(rec + AliasTable::kTargetName, c.aliases[a].second);
        }
    }
    // This pass and the one over the blocks must use the same order and rounding as the passes
    // that assigned the offsets; otherwise the stored offsets would point at the wrong bytes.
    uint64_t pos = descriptionBase;
    for (const auto* rec : descOrder)
    {
        std::memcpy(d + pos, rec->data(), rec->size());
        pos += (rec->size() + 3) & ~uint64_t(3);
    }
    pos = dataBase;
    for (const auto* block : blockOrder)
    {
        StoreU32(d + pos, static_cast<uint32_t>(block->size()));
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!block->empty())
            std::memcpy(d + pos + 4, block->data(), block->size());
        pos += (4 + block->size() + 3) & ~uint64_t(3);
    }
    return true;
}

} // namespace ob::res::pkg

/*
 * Turns the raw bytes of a pack into checked entries, reading fields by their offsets: first the
 * header, then the table's extent, then entry by entry. The first broken rule ends the work with
 * false, so look-ups and lent data can rely on every rule having held.
 */
#include "engine/fs/GamePackFormat.h"

#include "engine/TextConv.h"

#include <cstring>

namespace ob::fs::gamepack
{

namespace
{

uint16_t U16(const uint8_t* p)
{
    // The copy allows any alignment; the bytes are taken in the machine's own order, which must be
    // little-endian to fit the format.
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

uint32_t U32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

bool Parse(const uint8_t* data, size_t size, HeaderValues& header, std::vector<Entry>* entries)
{
    header = HeaderValues();
    if (data == nullptr || size < Header::kSize)
        return false;
    header.m_Magic = U32(data + Header::kMagic);
    header.m_Count = U32(data + Header::kCount);
    header.m_PackSize = U32(data + Header::kPackSize);
    header.m_CharSize = U32(data + Header::kCharSize);
    if (header.m_Magic != kMagic || header.m_PackSize != size || header.m_CharSize != kCharSize)
        return false;
    // Bounds the reserve and every record read below. In 32 bits a count of 17895698 would wrap to
    // a 224-byte table.
    if (Header::kSize + uint64_t(header.m_Count) * EntryRecord::kSize > size)
        return false;
    std::vector<Entry> parsed;
    parsed.reserve(header.m_Count);
    for (uint32_t i = 0; i < header.m_Count; ++i)
    {
        const uint8_t* record = data + Header::kSize + size_t(i) * EntryRecord::kSize;
        const uint16_t length = U16(record + EntryRecord::kLength);
        // Length goes first: 111 puts the terminator at byte 230, the name field's last unit,
        // while 112 would read into the data size.
        if (length > kMaxNameLength || U16(record + EntryRecord::kName + 2 * size_t(length)) != 0)
        {
            header.m_Fault = "entry " + std::to_string(i) + " has no terminated name";
            return false;
        }
        Entry entry;
        entry.m_Name.resize(length);
        for (size_t c = 0; c < length; ++c)
            entry.m_Name[c] = static_cast<WChar>(U16(record + EntryRecord::kName + 2 * c));
        entry.m_Size = U32(record + EntryRecord::kDataSize);
        entry.m_Offset = U32(record + EntryRecord::kDataOffset);
        if (uint64_t(entry.m_Offset) + entry.m_Size > size)
        {
            header.m_Fault = "entry '" + WideToUtf8(entry.m_Name) + "' lies outside the pack";
            return false;
        }
        if (LowerName(entry.m_Name) != entry.m_Name)
        {
            header.m_Fault = "entry '" + WideToUtf8(entry.m_Name) + "' is not in lower case";
            return false;
        }
        // Strictly less, so a repeated name is refused too.
        if (!parsed.empty() && !(parsed.back().m_Name < entry.m_Name))
        {
            header.m_Fault = "entry '" + WideToUtf8(entry.m_Name) + "' is out of order";
            return false;
        }
        parsed.push_back(std::move(entry));
    }
    // Handed over only on success; a refused pack leaves the caller's vector untouched.
    if (entries)
        *entries = std::move(parsed);
    return true;
}

WString LowerName(WStringView name)
{
    WString out(name);
    for (WChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<WChar>(c - u'A' + u'a');
    return out;
}

} // namespace ob::fs::gamepack

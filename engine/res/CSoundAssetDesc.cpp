/*
 * Fills a sound description from XML attributes or from a binary record, and writes it back as a
 * record. ReadAttribute converts one attribute at a time, and group names pass through a lookup
 * that can be replaced for the whole process. ReadRecord and WriteRecord let the base class do its
 * part first and then copy the sound fields at the Record offsets.
 */
#include "engine/res/CSoundAssetDesc.h"

#include "engine/diag/CLog.h"
#include "engine/res/PackageFormat.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace ob::res
{

using ob::core::XmlElementRecord;
using ob::core::XmlText;

namespace
{

CSoundAssetDesc::SoundGroupLookup& Lookup()
{
    static CSoundAssetDesc::SoundGroupLookup lookup;
    return lookup;
}

// Copied bytewise because a float inside a record buffer need not be aligned; the bytes are taken
// in the machine's own order.
float LoadF32(const uint8_t* p)
{
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

void StoreF32(uint8_t* p, float v)
{
    std::memcpy(p, &v, 4);
}

} // namespace

// The text is given by pointer and length, so it is copied to get the terminator strtof needs.
// Trailing characters are ignored ("1.5x" gives 1.5), and the decimal sign follows the C locale.
float XmlToFloat(const XmlText& value)
{
    const std::string text(value.m_Data ? value.m_Data : "", value.m_Length);
    return std::strtof(text.c_str(), nullptr);
}

// Stops at the first character that is not a digit, so "12.7" gives 12.
int32_t XmlToInt(const XmlText& value)
{
    const std::string text(value.m_Data ? value.m_Data : "", value.m_Length);
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

void CSoundAssetDesc::SetSoundGroupLookup(SoundGroupLookup lookup)
{
    Lookup() = std::move(lookup);
}

// A registered lookup replaces the built-in names completely; they are not tried after it. The
// comparison is exact, which is why the name must arrive in lower case.
uint8_t CSoundAssetDesc::LookUpSoundGroup(std::string_view lowerName)
{
    if (Lookup())
        return Lookup()(lowerName);
    if (lowerName == "sound")
        return 1;
    if (lowerName == "music")
        return 2;
    if (lowerName == "voice")
        return 3;
    if (lowerName == "other")
        return 0;
    // A string_view need not end in a zero, which %s requires.
    const std::string name(lowerName);
    ob::diag::CLog::Instance().Write("sound", 3, "Can not find specified sound group '%s'", name.c_str());
    return 0;
}

CSoundAssetDesc::CSoundAssetDesc() = default;

CSoundAssetDesc::CSoundAssetDesc(const ob::ShortString& type, const ob::ShortString& id,
                                 const ob::ShortString& profile)
    : CXmlAssetDesc(type, id, profile)
{
}

void CSoundAssetDesc::SetDefaults()
{
    m_SoundType = 0;
    m_Volume = 100.0f;
    m_RepeatCount = 1;
    m_MaxConcurrentPlays = 255;
    m_ConcurrentPlayDelay = 0.0f;
}

// Changes only the field that is named, so attributes absent from the XML keep their earlier
// values. Unknown names are passed over and the result is true in each case. The two counts keep
// their low 8 bits: 300 is stored as 44.
bool CSoundAssetDesc::ReadAttribute(XmlElementRecord*, int, const XmlText& name, const XmlText& value, bool)
{
    if (XmlTextEquals(name, "file"))
        ParseShortString(value, m_File);
    else if (XmlTextEquals(name, "type"))
    {
        ob::ShortString group;
        ParseShortString(value, group);
        std::string lower(group.View());
        // Lowers ASCII letters only, independent of the locale.
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        m_SoundType = LookUpSoundGroup(lower);
    }
    else if (XmlTextEquals(name, "volume"))
        m_Volume = XmlToFloat(value);
    else if (XmlTextEquals(name, "repeat_count"))
        m_RepeatCount = static_cast<uint8_t>(XmlToInt(value));
    else if (XmlTextEquals(name, "max_concurrent_sound_play"))
        m_MaxConcurrentPlays = static_cast<uint8_t>(XmlToInt(value));
    else if (XmlTextEquals(name, "concurrent_sound_play_delay"))
        m_ConcurrentPlayDelay = XmlToFloat(value);
    return true;
}

void CSoundAssetDesc::Clear()
{
    CXmlAssetDesc::Clear();
    SetDefaults();
}

// Compares the type and how the sound plays. The id, the file and the package are left out, so two
// assets with different files can be the same here.
bool CSoundAssetDesc::IsSameAs(const CXmlAssetDesc& other) const
{
    const auto* sound = dynamic_cast<const CSoundAssetDesc*>(&other);
    return sound != nullptr && m_Type.Equals(sound->m_Type) && m_SoundType == sound->m_SoundType &&
           m_Volume == sound->m_Volume && m_RepeatCount == sound->m_RepeatCount &&
           m_MaxConcurrentPlays == sound->m_MaxConcurrentPlays &&
           m_ConcurrentPlayDelay == sound->m_ConcurrentPlayDelay;
}

bool CSoundAssetDesc::ReadRecord(const uint8_t* record, size_t available)
{
    // If the base refuses the record, the sound fields stay unchanged. The record must hold all
    // 512 bytes, as the last float takes 508 to 511.
    if (!CXmlAssetDesc::ReadRecord(record, available))
        return false;
    m_SoundType = record[Record::kSoundType];
    m_Volume = LoadF32(record + Record::kVolume);
    m_RepeatCount = record[Record::kRepeatCount];
    m_MaxConcurrentPlays = record[Record::kMaxConcurrentPlays];
    m_ConcurrentPlayDelay = LoadF32(record + Record::kConcurrentPlayDelay);
    return true;
}

void CSoundAssetDesc::WriteRecord(std::vector<uint8_t>& out) const
{
    // The base call must leave at least 512 bytes in the vector, because the fields below are
    // stored by index and not appended. The offsets count from the start of the vector, so it has
    // to hold this record alone.
    CXmlAssetDesc::WriteRecord(out);
    out[Record::kSoundType] = m_SoundType;
    StoreF32(out.data() + Record::kVolume, m_Volume);
    out[Record::kRepeatCount] = m_RepeatCount;
    out[Record::kMaxConcurrentPlays] = m_MaxConcurrentPlays;
    StoreF32(out.data() + Record::kConcurrentPlayDelay, m_ConcurrentPlayDelay);
}

} // namespace ob::res

#pragma once
// The description of a "Sound" asset: the sound file and how it plays. Stored record 512 bytes.

#include "engine/res/CXmlAssetDesc.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace ob::res
{

class CSoundAssetDesc : public CXmlAssetDesc
{
public:
    // Stored record layout after the base record.
    struct Record
    {
        static constexpr size_t kSoundType = 496;
        static constexpr size_t kVolume = 500;
        static constexpr size_t kRepeatCount = 504;
        static constexpr size_t kMaxConcurrentPlays = 505;
        static constexpr size_t kConcurrentPlayDelay = 508;
        static constexpr size_t kSize = 512;
    };

    // Turns a lower-cased sound group name into its code. The sound system registers its lookup
    // (custom groups included); without one the four built-in groups are known and any other name
    // is logged and gives 0.
    using SoundGroupLookup = std::function<uint8_t(std::string_view lowerName)>;
    static void SetSoundGroupLookup(SoundGroupLookup lookup);
    static uint8_t LookUpSoundGroup(std::string_view lowerName);

    CSoundAssetDesc();
    CSoundAssetDesc(const ob::ShortString& type, const ob::ShortString& id, const ob::ShortString& profile);
    CSoundAssetDesc(const CSoundAssetDesc&) = default;

    void GetRecordSize(uint32_t& size) const override { size = Record::kSize; }
    bool ReadAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                       const ob::core::XmlText& value, bool utf8) override;
    void Clear() override;
    bool IsSameAs(const CXmlAssetDesc& other) const override;
    bool ReadRecord(const uint8_t* record, size_t available) override;
    void WriteRecord(std::vector<uint8_t>& out) const override;

    uint8_t m_SoundType = 0;
    float m_Volume = 100.0f;
    uint8_t m_RepeatCount = 1;
    // 255 when not given: with 0 no instance of the sound could ever start.
    uint8_t m_MaxConcurrentPlays = 255;
    float m_ConcurrentPlayDelay = 0.0f;

private:
    void SetDefaults();
};

// Decimal conversions of attribute values as the descriptions use them: the leading number of the
// text, 0 when there is none.
float XmlToFloat(const ob::core::XmlText& value);
int32_t XmlToInt(const ob::core::XmlText& value);

} // namespace ob::res

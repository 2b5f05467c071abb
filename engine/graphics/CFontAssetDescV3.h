#pragma once
// The font declaration ("Font.3"): the texture, an optional reference font, colour, scale, an
// optional texture size and the ids of extra fonts. Stored record 872 bytes; the two optional
// records are not stored (a packaged font never has a reference, and packaging drops the size).

#include "engine/ObString.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Vectors.h"
#include "engine/res/CXmlAssetDesc.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace ob
{
using LongString = String<char, 248>;
}

namespace ob::res
{

// Copies an attribute value into a 248-place string; 248 characters or more are logged on "xml"
// and cut to 247.
void ParseLongString(const ob::core::XmlText& value, ob::LongString& out);

class CFontAssetDescV3 : public CXmlAssetDesc
{
public:
    struct Record
    {
        static constexpr size_t kImageAssetId = 496;
        static constexpr size_t kMarkingAssetId = 592; // pointer slot, stored as 0
        static constexpr size_t kColor = 596;          // 4 x i16: r, g, b, a
        static constexpr size_t kScaleX = 604;
        static constexpr size_t kScaleY = 608;
        static constexpr size_t kTexSize = 612;    // pointer slot, stored as 0
        static constexpr size_t kExtraFonts = 616; // string image of 248 places
        static constexpr size_t kSize = 872;
    };
    static_assert(Record::kExtraFonts + 8 + 248 == Record::kSize);

    struct TexSize
    {
        int32_t m_Width = 0;
        int32_t m_Height = 0;
    };

    // "scale" is read through the quest engine's point reader, which it registers here; engine
    // programs and tests register one themselves. Without one the scale stays (1, 1).
    using PointParser = std::function<misc::FloatVector(const char* text)>;
    static void SetPointParser(PointParser parser);
    static bool HasPointParser();

    CFontAssetDescV3();
    CFontAssetDescV3(const ob::ShortString& type, const ob::ShortString& id, const ob::ShortString& profile);
    CFontAssetDescV3(const CFontAssetDescV3& other);
    ~CFontAssetDescV3() override;

    void GetRecordSize(uint32_t& size) const override { size = Record::kSize; }
    bool ReadAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                       const ob::core::XmlText& value, bool utf8) override;
    void Clear() override;
    bool IsSameAs(const CXmlAssetDesc& other) const override;
    bool ReadRecord(const uint8_t* record, size_t available) override;
    void WriteRecord(std::vector<uint8_t>& out) const override;

    ob::ShortString m_ImageAssetId;
    std::unique_ptr<ob::ShortString> m_MarkingAssetId;
    misc::Color m_Color;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    std::unique_ptr<TexSize> m_TexSize;
    ob::LongString m_ExtraFontsText;
};

} // namespace ob::res

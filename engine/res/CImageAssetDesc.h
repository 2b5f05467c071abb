#pragma once
// Image descriptions ("Image", "Atlas"): where the visible picture lies in its texture file, the
// size it is drawn at by default and the texture's pixel format. Finish derives the texture
// rectangle and the default sizes once, repairing incomplete declarations with a log line.
//
// Stored record (552 bytes; the 496-byte base first). Each size or position record takes 8 bytes:
// 4 reserved, then its two 16-bit values.

#include "engine/res/CXmlAssetDesc.h"

#include <cstddef>
#include <cstdint>

namespace ob::res
{

// Decimal integer of an attribute value: optional sign, then the leading digits; none gives 0.
int32_t ParseXmlInt(const ob::core::XmlText& value);

// "width", "height"; each element read first resets both values.
class CXmlSize : public CXmlSelfLoadedData
{
public:
    bool OnAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                     const ob::core::XmlText& value, bool utf8) override;
    void Reset() { m_Width = m_Height = 0; }
    bool operator==(const CXmlSize& o) const { return m_Width == o.m_Width && m_Height == o.m_Height; }

    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
};

// "x", "y".
class CXmlPos : public CXmlSelfLoadedData
{
public:
    bool OnAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                     const ob::core::XmlText& value, bool utf8) override;
    void Reset() { m_X = m_Y = 0; }
    bool operator==(const CXmlPos& o) const { return m_X == o.m_X && m_Y == o.m_Y; }

    uint16_t m_X = 0;
    uint16_t m_Y = 0;
};

struct TexRect
{
    float m_Left = 0;
    float m_Top = 0;
    float m_Right = 0;
    float m_Bottom = 0;
};

// "internal_format" values, compared exactly.
enum InternalFormat : uint16_t
{
    kFormatNone = 0,
    kFormatBGRA8 = 1,
    kFormatRGBA8 = 2,
    kFormatBGRA4 = 3,
    kFormatRGBA4 = 4,
    kFormatRGB565 = 5,
    kFormatBGRA5551 = 6,
    kFormatRGBA5551 = 7,
    kFormatPVRTC4 = 8,
    kFormatPVRTC2 = 9,
    kFormatETC1 = 10,
    kFormatDXT1 = 11,
    kFormatDXT2 = 12,
    kFormatDXT3 = 13,
    kFormatDXT4 = 14,
    kFormatDXT5 = 15,
    kFormatA8 = 16,
};
// 0 for any text outside the table.
uint16_t InternalFormatFromText(const ob::core::XmlText& value);
// The table's name of a code, or null.
const char* InternalFormatName(uint16_t code);

// Offsets of the image record.
struct ImageRecord
{
    static constexpr size_t kImageSize = 496;
    static constexpr size_t kLogicalSize = 504;
    static constexpr size_t kLogicalPos = 512;
    static constexpr size_t kInitialSize = 520;
    static constexpr size_t kTexRect = 528;
    static constexpr size_t kInternalFormat = 544;
    static constexpr size_t kSurfaceFlags = 546;
    static constexpr size_t kFinished = 548;
    static constexpr size_t kSize = 552;
    // Within a size or position record: 4 reserved bytes, then the two values.
    static constexpr size_t kFirstValue = 4;
    static constexpr size_t kSecondValue = 6;
};

class CImageAssetDesc : public CXmlAssetDesc
{
public:
    // Tag of the copy the old animated records are converted with: it leaves m_Finished at 0.
    struct ConversionCopy
    {
    };

    CImageAssetDesc();
    CImageAssetDesc(const ob::ShortString& type, const ob::ShortString& id, const ob::ShortString& profile);
    CImageAssetDesc(const CImageAssetDesc& other);
    CImageAssetDesc(const CImageAssetDesc& other, ConversionCopy);

    void GetRecordSize(uint32_t& size) const override { size = ImageRecord::kSize; }
    bool ReadAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                       const ob::core::XmlText& value, bool utf8) override;
    bool OnChildElement(ob::core::XmlElementRecord* stack, int level, XmlHandlerEntry& entry) override;
    void Clear() override;
    bool IsSameAs(const CXmlAssetDesc& other) const override;
    // Derives m_TexRect and the default sizes; runs once.
    virtual void Finish();

    bool ReadRecord(const uint8_t* record, size_t available) override;
    void WriteRecord(std::vector<uint8_t>& out) const override;

    CXmlSize m_ImageSize;
    CXmlSize m_LogicalSize;
    CXmlPos m_LogicalPos;
    CXmlSize m_InitialSize;
    TexRect m_TexRect;
    uint16_t m_InternalFormat = 0;
    // Low byte: the initial flags of the image's surface. Not read from XML.
    uint16_t m_SurfaceFlags = 0;
    uint32_t m_Finished = 0;

protected:
    // The image fields of a record of at least ImageRecord::kSize bytes (the base is read before).
    void ReadImageFields(const uint8_t* record);
    void WriteImageFields(uint8_t* record) const;
    void CopyImageFields(const CImageAssetDesc& other);
};

} // namespace ob::res

#pragma once
// Animated image descriptions ("AnimatedImage.3"): an image description plus up to 64 frame parts
// cut from the texture and a playback sequence of up to 256 steps. Records of the two older
// animated types ("AnimatedImage.2", "AnimatedImage") are converted into this form.
//
// Stored record (4,788 bytes): the image record (552), the name of another image whose sizes the
// animation takes (96-byte string image), the parts block (2,072), the sequence block (2,060) and
// the two finish flags.

#include "engine/res/CImageAssetDesc.h"

#include <functional>
#include <memory>

namespace ob::res
{

// One frame part: a rectangle of the texture and its offset inside the drawn frame. Stored in 16
// bytes: 4 reserved, then x, y, width, height, draw x, draw y.
class CXmlAnimPart : public CXmlSelfLoadedData
{
public:
    bool OnAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                     const ob::core::XmlText& value, bool utf8) override;
    void Reset() { m_X = m_Y = m_Width = m_Height = m_DrawX = m_DrawY = 0; }
    bool operator==(const CXmlAnimPart& o) const
    {
        return m_X == o.m_X && m_Y == o.m_Y && m_Width == o.m_Width && m_Height == o.m_Height &&
               m_DrawX == o.m_DrawX && m_DrawY == o.m_DrawY;
    }

    uint16_t m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0, m_DrawX = 0, m_DrawY = 0;
};

// One step: a part number and its delay in milliseconds. Stored in 8 bytes: 4 reserved, number,
// delay.
class CXmlAnimSequenceItem : public CXmlSelfLoadedData
{
public:
    bool OnAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                     const ob::core::XmlText& value, bool utf8) override;
    void Reset() { m_Number = m_Delay = 0; }

    uint16_t m_Number = 0;
    uint16_t m_Delay = 0;
};

// The "frames" element: its "width" and "height" give the frame size, each "frame" child a part.
class CXmlAnimPartsV2 : public CXmlSelfLoadedData
{
public:
    static constexpr uint32_t kMaxParts = 64;

    struct Offsets
    {
        static constexpr size_t kParts = 4;
        static constexpr size_t kPartStride = 16;
        static constexpr size_t kPartUV = 1028;
        static constexpr size_t kFrameSize = 2052;
        static constexpr size_t kInitialFrameSize = 2060;
        static constexpr size_t kCount = 2068;
        static constexpr size_t kSize = 2072;
    };

    CXmlAnimPartsV2() = default;
    CXmlAnimPartsV2(const CXmlAnimPartsV2& other) : CXmlSelfLoadedData(other) { *this = other; }
    CXmlAnimPartsV2& operator=(const CXmlAnimPartsV2& other);

    bool OnElement(ob::core::XmlElementRecord* stack, int level, XmlHandlerEntry& entry) override;
    bool OnAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                     const ob::core::XmlText& value, bool utf8) override;
    // Parts, rectangles, frame size and count; the initial frame size stays.
    void ResetParts();

    // The block at p (Offsets::kSize bytes); a stored count above 64 reads as 64.
    void Read(const uint8_t* p);
    void Write(uint8_t* p) const;

    CXmlAnimPart m_Parts[kMaxParts];
    TexRect m_PartUV[kMaxParts];
    CXmlSize m_FrameSize;
    CXmlSize m_InitialFrameSize;
    uint32_t m_Count = 0;
};

// The "sequence" element: its "type", and each "frame" child a step.
class CXmlAnimSequence : public CXmlSelfLoadedData
{
public:
    static constexpr uint32_t kMaxItems = 256;

    enum SequenceType : uint16_t
    {
        kOnce = 1,
        kLoop = 2,
        kPingPong = 3,
        kBackwardLoop = 4,
        kBackwardPingPong = 5,
    };

    struct Offsets
    {
        static constexpr size_t kItems = 4;
        static constexpr size_t kItemStride = 8;
        static constexpr size_t kType = 2052;
        static constexpr size_t kItemCount = 2054;
        static constexpr size_t kTotalTime = 2056;
        static constexpr size_t kSize = 2060;
    };

    bool OnElement(ob::core::XmlElementRecord* stack, int level, XmlHandlerEntry& entry) override;
    bool OnAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                     const ob::core::XmlText& value, bool utf8) override;
    // Items cleared, type 1, count 0, total 0.
    void ResetSequence();

    // A stored count above 256 reads as 256.
    void Read(const uint8_t* p);
    void Write(uint8_t* p) const;

    CXmlAnimSequenceItem m_Items[kMaxItems];
    uint16_t m_SequenceType = kOnce;
    uint16_t m_ItemCount = 0;
    uint32_t m_TotalTime = 0;
};

struct AnimImageRecord
{
    static constexpr size_t kImage = 552;
    static constexpr size_t kParts = 648;
    static constexpr size_t kSequence = 2720;
    static constexpr size_t kAnimFinished = 4780;
    static constexpr size_t kPartsHaveSize = 4784;
    static constexpr size_t kSize = 4788;
    // The older records.
    static constexpr size_t kV2Size = 4684;
    static constexpr size_t kV2Parts = 552;
    static constexpr size_t kV2Sequence = 2624;
    static constexpr size_t kV1Size = 4172;
};

class CAnimImageAssetDescV3 : public CImageAssetDesc
{
public:
    // The description of another image asset by name, or null (the graphics factory's GetImage).
    using ImageLookup = std::function<const CImageAssetDesc*(const ob::ShortString& name)>;
    static void SetImageLookup(ImageLookup lookup);

    CAnimImageAssetDescV3();
    CAnimImageAssetDescV3(const ob::ShortString& type, const ob::ShortString& id,
                          const ob::ShortString& profile);
    CAnimImageAssetDescV3(const CAnimImageAssetDescV3& other);
    // The image part of a converted record: sizes, rectangle, format and flags; not finished.
    CAnimImageAssetDescV3(const CImageAssetDesc& image, ConversionCopy);

    // From a stored record of type "AnimatedImage.2" (4,684 bytes) or "AnimatedImage" (4,172 bytes);
    // null when the record is shorter or its base does not read. m_Image stays empty and the
    // finish flags 0.
    static std::unique_ptr<CAnimImageAssetDescV3> ConvertFromV2(const uint8_t* record, size_t available);
    static std::unique_ptr<CAnimImageAssetDescV3> ConvertFromV1(const uint8_t* record, size_t available);
    // Layout B of an "AnimatedImage" record unless all five plausibility tests of layout A hold.
    static bool IsV1LayoutA(const uint8_t* record);

    void GetRecordSize(uint32_t& size) const override { size = AnimImageRecord::kSize; }
    bool ReadAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                       const ob::core::XmlText& value, bool utf8) override;
    bool OnChildElement(ob::core::XmlElementRecord* stack, int level, XmlHandlerEntry& entry) override;
    void Clear() override;
    bool IsSameAs(const CXmlAssetDesc& other) const override;
    void Finish() override;

    bool ReadRecord(const uint8_t* record, size_t available) override;
    void WriteRecord(std::vector<uint8_t>& out) const override;

    // Copies all 256 steps, the type, the count and the total.
    void CopyFrames(const CXmlAnimSequence& sequence);
    // Reads the "AnimationData" element of the buffer into this description.
    bool LoadAnimationData(const ob::fs::FileBuffer* data);

    ob::ShortString m_Image;
    CXmlAnimPartsV2 m_Parts;
    CXmlAnimSequence m_Sequence;
    uint32_t m_AnimFinished = 0;
    uint32_t m_PartsHaveSize = 0;
};

// A stored record of one of the older animated types ("AnimatedImage.2", "AnimatedImage"), kept as
// it is until it is converted. It writes back the same bytes under its current base fields (old
// packages for tests and tools).
class CAnimImageStoredRecord : public CImageAssetDesc
{
public:
    using CImageAssetDesc::CImageAssetDesc;

    static bool IsOldType(const ob::ShortString& type);

    // 4,684 bytes for "AnimatedImage.2", 4,172 for "AnimatedImage".
    void GetRecordSize(uint32_t& size) const override;
    bool ReadRecord(const uint8_t* record, size_t available) override;
    void WriteRecord(std::vector<uint8_t>& out) const override;
    // The current form, or null when no record was read.
    std::unique_ptr<CAnimImageAssetDescV3> Convert() const;

    std::vector<uint8_t> m_Record;
};

} // namespace ob::res

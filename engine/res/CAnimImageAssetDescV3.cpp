/*
 * Reads animated image descriptions from XML or stored records, converts the two older record
 * forms and writes the current one. While XML is read, the frames, sequence and initial size
 * elements go to member objects that take their attributes, so parts and steps fill fixed arrays
 * in document order. Finish then turns the raw values into default sizes, texture rectangles and
 * the total time. It works once per description, guarded by m_AnimFinished, which a record carries
 * along with the computed values.
 */
#include "engine/res/CAnimImageAssetDescV3.h"

#include "engine/diag/CLog.h"
#include "engine/res/PackageFormat.h"
#include "engine/res/ResultCodes.h"

#include <cstring>

namespace ob::res
{

using ob::core::XmlElementRecord;
using ob::core::XmlText;

namespace
{

// As a function-local static the lookup exists from the first call, whatever the start-up order,
// and stays empty until SetImageLookup fills it.
CAnimImageAssetDescV3::ImageLookup& Lookup()
{
    static CAnimImageAssetDescV3::ImageLookup lookup;
    return lookup;
}

// Keeps the low 16 bits of the parsed number without a range check: -1 becomes 65535, which Finish
// treats as an unset frame size, and 65537 becomes 1.
uint16_t Value16(const XmlText& value)
{
    return static_cast<uint16_t>(static_cast<uint32_t>(ParseXmlInt(value)));
}

bool NameIs(XmlElementRecord* stack, int level, const char* name)
{
    return XmlTextEquals(XmlText{stack[level].m_Name, stack[level].m_NameLength}, name);
}

// Passes on a pointer, not a copy. The handlers given here are members of the description, which
// must stay in place while the element is read.
void Take(XmlHandlerEntry& entry, CXmlSelfLoadedData* handler, XmlElementRecord* stack, int level)
{
    entry.handler = handler;
    entry.name.Assign(std::string_view(stack[level].m_Name, stack[level].m_NameLength));
}

void ReadSize(const uint8_t* at, CXmlSize& size)
{
    size.m_Width = pkg::LoadU16(at + ImageRecord::kFirstValue);
    size.m_Height = pkg::LoadU16(at + ImageRecord::kSecondValue);
}

void WriteSize(uint8_t* at, const CXmlSize& size)
{
    pkg::StoreU16(at + ImageRecord::kFirstValue, size.m_Width);
    pkg::StoreU16(at + ImageRecord::kSecondValue, size.m_Height);
}

TexRect ReadRect(const uint8_t* p)
{
    TexRect r;
    std::memcpy(&r.m_Left, p, 4);
    std::memcpy(&r.m_Top, p + 4, 4);
    std::memcpy(&r.m_Right, p + 8, 4);
    std::memcpy(&r.m_Bottom, p + 12, 4);
    return r;
}

void WriteRect(uint8_t* p, const TexRect& r)
{
    std::memcpy(p, &r.m_Left, 4);
    std::memcpy(p + 4, &r.m_Top, 4);
    std::memcpy(p + 8, &r.m_Right, 4);
    std::memcpy(p + 12, &r.m_Bottom, 4);
}

struct SequenceTypeName
{
    const char* m_Name;
    uint16_t m_Type;
};

// OnAttribute leaves the type alone when no name matches, so an unknown name keeps the kOnce set
// by ResetSequence.
constexpr SequenceTypeName kSequenceTypes[] = {
    {"once", CXmlAnimSequence::kOnce},
    {"loop", CXmlAnimSequence::kLoop},
    {"pingpong", CXmlAnimSequence::kPingPong},
    {"backward loop", CXmlAnimSequence::kBackwardLoop},
    {"backward pingpong", CXmlAnimSequence::kBackwardPingPong},
};

void LogIncomplete(const ob::ShortString& id)
{
    ob::diag::CLog::Instance().Write("res", 3, "Animated texture has incomplete declaration: \"%s\"",
                                     id.c_str());
}

} // namespace

// Attributes not listed are passed over and still return true. A width or height that is missing
// stays 0, which makes Finish put in the frame size.
bool CXmlAnimPart::OnAttribute(XmlElementRecord*, int, const XmlText& name, const XmlText& value, bool)
{
    if (XmlTextEquals(name, "x"))
        m_X = Value16(value);
    else if (XmlTextEquals(name, "y"))
        m_Y = Value16(value);
    else if (XmlTextEquals(name, "width"))
        m_Width = Value16(value);
    else if (XmlTextEquals(name, "height"))
        m_Height = Value16(value);
    else if (XmlTextEquals(name, "draw_x"))
        m_DrawX = Value16(value);
    else if (XmlTextEquals(name, "draw_y"))
        m_DrawY = Value16(value);
    return true;
}

bool CXmlAnimSequenceItem::OnAttribute(XmlElementRecord*, int, const XmlText& name, const XmlText& value,
                                       bool)
{
    if (XmlTextEquals(name, "number"))
        m_Number = Value16(value);
    else if (XmlTextEquals(name, "delay"))
        m_Delay = Value16(value);
    return true;
}

// Copies all 64 slots, whatever the count, but leaves the CXmlSelfLoadedData base as it is. A new
// member has to be added here, or copies lose it.
CXmlAnimPartsV2& CXmlAnimPartsV2::operator=(const CXmlAnimPartsV2& other)
{
    for (uint32_t i = 0; i < kMaxParts; ++i)
    {
        m_Parts[i] = other.m_Parts[i];
        m_PartUV[i] = other.m_PartUV[i];
    }
    m_FrameSize = other.m_FrameSize;
    m_InitialFrameSize = other.m_InitialFrameSize;
    m_Count = other.m_Count;
    return *this;
}

void CXmlAnimPartsV2::ResetParts()
{
    for (uint32_t i = 0; i < kMaxParts; ++i)
    {
        m_Parts[i].Reset();
        m_PartUV[i] = TexRect{};
    }
    // m_InitialFrameSize is left out because it comes from an element of its own, which may stand
    // before "frames" in the document.
    m_FrameSize.Reset();
    m_Count = 0;
}

bool CXmlAnimPartsV2::OnElement(XmlElementRecord* stack, int level, XmlHandlerEntry& entry)
{
    if (!NameIs(stack, level, "frame"))
        return true;
    // Tested before the slot is taken: the 64th frame gets index 63 and the 65th ends in false,
    // with m_Count still 64.
    if (m_Count >= kMaxParts)
    {
        ob::diag::CLog::Instance().Write("res", 3, "Too much frames, %d max", int(kMaxParts));
        return false;
    }
    CXmlAnimPart& part = m_Parts[m_Count++];
    part.Reset();
    Take(entry, &part, stack, level);
    return true;
}

bool CXmlAnimPartsV2::OnAttribute(XmlElementRecord*, int, const XmlText& name, const XmlText& value, bool)
{
    if (XmlTextEquals(name, "width"))
        m_FrameSize.m_Width = Value16(value);
    else if (XmlTextEquals(name, "height"))
        m_FrameSize.m_Height = Value16(value);
    return true;
}

void CXmlAnimPartsV2::Read(const uint8_t* p)
{
    using O = Offsets;
    for (uint32_t i = 0; i < kMaxParts; ++i)
    {
        // The last 4 skips the slot's reserved bytes. Part 2 has its x at 4 + 16 * 2 + 4 = 40 and
        // its rectangle at 1028 + 16 * 2 = 1060.
        const uint8_t* at = p + O::kParts + O::kPartStride * i + 4;
        CXmlAnimPart& part = m_Parts[i];
        part.m_X = pkg::LoadU16(at);
        part.m_Y = pkg::LoadU16(at + 2);
        part.m_Width = pkg::LoadU16(at + 4);
        part.m_Height = pkg::LoadU16(at + 6);
        part.m_DrawX = pkg::LoadU16(at + 8);
        part.m_DrawY = pkg::LoadU16(at + 10);
        m_PartUV[i] = ReadRect(p + O::kPartUV + 16 * i);
    }
    ReadSize(p + O::kFrameSize, m_FrameSize);
    ReadSize(p + O::kInitialFrameSize, m_InitialFrameSize);
    const uint32_t count = pkg::LoadU32(p + O::kCount);
    // The limit keeps later loops and the next free index inside the arrays; a stored 70 becomes
    // 64.
    m_Count = count > kMaxParts ? kMaxParts : count;
}

// Uses the same offsets as Read. The first 4 bytes of the block and of each slot are not written,
// so they keep what the buffer already held.
void CXmlAnimPartsV2::Write(uint8_t* p) const
{
    using O = Offsets;
    for (uint32_t i = 0; i < kMaxParts; ++i)
    {
        uint8_t* at = p + O::kParts + O::kPartStride * i + 4;
        const CXmlAnimPart& part = m_Parts[i];
        pkg::StoreU16(at, part.m_X);
        pkg::StoreU16(at + 2, part.m_Y);
        pkg::StoreU16(at + 4, part.m_Width);
        pkg::StoreU16(at + 6, part.m_Height);
        pkg::StoreU16(at + 8, part.m_DrawX);
        pkg::StoreU16(at + 10, part.m_DrawY);
        WriteRect(p + O::kPartUV + 16 * i, m_PartUV[i]);
    }
    WriteSize(p + O::kFrameSize, m_FrameSize);
    WriteSize(p + O::kInitialFrameSize, m_InitialFrameSize);
    pkg::StoreU32(p + O::kCount, m_Count);
}

void CXmlAnimSequence::ResetSequence()
{
    for (CXmlAnimSequenceItem& item : m_Items)
        item.Reset();
    m_SequenceType = kOnce;
    m_ItemCount = 0;
    m_TotalTime = 0;
}

bool CXmlAnimSequence::OnElement(XmlElementRecord* stack, int level, XmlHandlerEntry& entry)
{
    if (!NameIs(stack, level, "frame"))
        return true;
    // Step 256 still fits at index 255; the next one is refused and the count stays at 256.
    if (m_ItemCount >= kMaxItems)
    {
        ob::diag::CLog::Instance().Write("res", 3, "Too much frames in the sequence, %d max", int(kMaxItems));
        return false;
    }
    CXmlAnimSequenceItem& item = m_Items[m_ItemCount++];
    item.Reset();
    Take(entry, &item, stack, level);
    return true;
}

bool CXmlAnimSequence::OnAttribute(XmlElementRecord*, int, const XmlText& name, const XmlText& value, bool)
{
    if (XmlTextEquals(name, "type"))
        for (const SequenceTypeName& t : kSequenceTypes)
            if (XmlTextEquals(value, t.m_Name))
                m_SequenceType = t.m_Type;
    return true;
}

void CXmlAnimSequence::Read(const uint8_t* p)
{
    using O = Offsets;
    for (uint32_t i = 0; i < kMaxItems; ++i)
    {
        // Step 3 has its number at 4 + 8 * 3 + 4 = 32 and its delay at 34.
        const uint8_t* at = p + O::kItems + O::kItemStride * i + 4;
        m_Items[i].m_Number = pkg::LoadU16(at);
        m_Items[i].m_Delay = pkg::LoadU16(at + 2);
    }
    m_SequenceType = pkg::LoadU16(p + O::kType);
    const uint16_t count = pkg::LoadU16(p + O::kItemCount);
    m_ItemCount = count > kMaxItems ? uint16_t(kMaxItems) : count;
    m_TotalTime = pkg::LoadU32(p + O::kTotalTime);
}

void CXmlAnimSequence::Write(uint8_t* p) const
{
    using O = Offsets;
    for (uint32_t i = 0; i < kMaxItems; ++i)
    {
        uint8_t* at = p + O::kItems + O::kItemStride * i + 4;
        pkg::StoreU16(at, m_Items[i].m_Number);
        pkg::StoreU16(at + 2, m_Items[i].m_Delay);
    }
    pkg::StoreU16(p + O::kType, m_SequenceType);
    pkg::StoreU16(p + O::kItemCount, m_ItemCount);
    pkg::StoreU32(p + O::kTotalTime, m_TotalTime);
}

// The lookup is shared by all descriptions. With an empty one, Finish keeps a description's own
// sizes.
void CAnimImageAssetDescV3::SetImageLookup(ImageLookup lookup)
{
    Lookup() = std::move(lookup);
}

CAnimImageAssetDescV3::CAnimImageAssetDescV3() = default;

CAnimImageAssetDescV3::CAnimImageAssetDescV3(const ob::ShortString& type, const ob::ShortString& id,
                                             const ob::ShortString& profile)
    : CImageAssetDesc(type, id, profile)
{
}

// The members are listed by hand, so a new one has to be added here too. A copy of a finished
// description counts as finished.
CAnimImageAssetDescV3::CAnimImageAssetDescV3(const CAnimImageAssetDescV3& other)
    : CImageAssetDesc(other), m_Image(other.m_Image), m_Parts(other.m_Parts), m_Sequence(other.m_Sequence),
      m_AnimFinished(other.m_AnimFinished), m_PartsHaveSize(other.m_PartsHaveSize)
{
}

CAnimImageAssetDescV3::CAnimImageAssetDescV3(const CImageAssetDesc& image, ConversionCopy)
    : CImageAssetDesc(image, ConversionCopy{})
{
}

// This record holds the same parts and sequence blocks as the current one but neither the image
// name (96 bytes) nor the finish flags (8): 4788 - 104 = 4684.
std::unique_ptr<CAnimImageAssetDescV3> CAnimImageAssetDescV3::ConvertFromV2(const uint8_t* record,
                                                                            size_t available)
{
    CImageAssetDesc image;
    if (!record || available < AnimImageRecord::kV2Size || !image.ReadRecord(record, available))
        return nullptr;
    auto out = std::make_unique<CAnimImageAssetDescV3>(image, ConversionCopy{});
    CXmlAnimPartsV2 parts;
    parts.Read(record + AnimImageRecord::kV2Parts);
    out->m_Parts = parts;
    CXmlAnimSequence sequence;
    sequence.Read(record + AnimImageRecord::kV2Sequence);
    out->CopyFrames(sequence);
    return out;
}

// Reads up to byte 4167 without a length test, so the caller has to check the record's size first,
// as ConvertFromV1 does.
bool CAnimImageAssetDescV3::IsV1LayoutA(const uint8_t* record)
{
    // In layout A these are the initial frame size, the part count at 2108, and the step count and
    // type of the sequence at 2112: 2112 + 2054 = 4166 and 2112 + 2052 = 4164. In layout B bytes
    // 2104 to 2111 head the sequence block and its first step, where Read takes no value.
    return pkg::LoadU16(record + 2106) <= 4096 && pkg::LoadU16(record + 2104) <= 4096 &&
           pkg::LoadU32(record + 2108) <= 64 && pkg::LoadU16(record + 4166) <= 256 &&
           pkg::LoadU16(record + 4164) <= 6;
}

std::unique_ptr<CAnimImageAssetDescV3> CAnimImageAssetDescV3::ConvertFromV1(const uint8_t* record,
                                                                            size_t available)
{
    // The old parts block: 4 reserved, 64 x (4 reserved, x, y), 64 rectangles, the frame size.
    constexpr size_t kBlock = 552;
    // Offsets up to kACount, and kBCount, count from kBlock; the two sequence offsets and
    // kBInitialFrameSize count from the start of the record.
    constexpr size_t kItems = 4;
    constexpr size_t kUV = 516;
    constexpr size_t kFrameSize = 1540;
    // Layout A puts the initial frame size before the count, so its sequence starts at 552 + 1560
    // = 2112. Layout B has the count in that place, starts the sequence 8 bytes earlier and puts
    // the initial frame size last; both end at 4172.
    constexpr size_t kAInitialFrameSize = 1548;
    constexpr size_t kACount = 1556;
    constexpr size_t kASequence = 2112;
    constexpr size_t kBCount = 1548;
    constexpr size_t kBSequence = 2104;
    constexpr size_t kBInitialFrameSize = 4164;

    CImageAssetDesc image;
    if (!record || available < AnimImageRecord::kV1Size || !image.ReadRecord(record, available))
        return nullptr;
    auto out = std::make_unique<CAnimImageAssetDescV3>(image, ConversionCopy{});
    const bool layoutA = IsV1LayoutA(record);
    const uint8_t* block = record + kBlock;
    const uint32_t stored = pkg::LoadU32(block + (layoutA ? kACount : kBCount));
    CXmlAnimPartsV2& parts = out->m_Parts;
    parts.m_Count = stored > CXmlAnimPartsV2::kMaxParts ? CXmlAnimPartsV2::kMaxParts : stored;
    for (uint32_t i = 0; i < parts.m_Count; ++i)
    {
        CXmlAnimPart& part = parts.m_Parts[i];
        // The old slots have only x and y, so width and height stay 0 and Finish gives each part
        // the frame size.
        part.Reset();
        part.m_X = pkg::LoadU16(block + kItems + 8 * i + 4);
        part.m_Y = pkg::LoadU16(block + kItems + 8 * i + 6);
        parts.m_PartUV[i] = ReadRect(block + kUV + 16 * i);
    }
    ReadSize(block + kFrameSize, parts.m_FrameSize);
    if (layoutA)
        ReadSize(block + kAInitialFrameSize, parts.m_InitialFrameSize);
    else
        ReadSize(record + kBInitialFrameSize, parts.m_InitialFrameSize);
    CXmlAnimSequence sequence;
    sequence.Read(record + (layoutA ? kASequence : kBSequence));
    out->CopyFrames(sequence);
    return out;
}

void CAnimImageAssetDescV3::CopyFrames(const CXmlAnimSequence& sequence)
{
    for (uint32_t i = 0; i < CXmlAnimSequence::kMaxItems; ++i)
        m_Sequence.m_Items[i] = sequence.m_Items[i];
    m_Sequence.m_SequenceType = sequence.m_SequenceType;
    m_Sequence.m_ItemCount = sequence.m_ItemCount;
    m_Sequence.m_TotalTime = sequence.m_TotalTime;
}

bool CAnimImageAssetDescV3::ReadAttribute(XmlElementRecord* stack, int level, const XmlText& name,
                                          const XmlText& value, bool utf8)
{
    // Both names also go on to the base class, whose result is returned.
    if (XmlTextEquals(name, "file"))
        ParseShortString(value, m_File);
    else if (XmlTextEquals(name, "image"))
        ParseShortString(value, m_Image);
    return CImageAssetDesc::ReadAttribute(stack, level, name, value, utf8);
}

bool CAnimImageAssetDescV3::OnChildElement(XmlElementRecord* stack, int level, XmlHandlerEntry& entry)
{
    if (NameIs(stack, level, "frames"))
    {
        // Resetting first makes a second "frames" element replace the first instead of adding to
        // it, and lets LoadAnimationData replace parts already held.
        m_Parts.ResetParts();
        Take(entry, &m_Parts, stack, level);
        return true;
    }
    if (NameIs(stack, level, "sequence"))
    {
        m_Sequence.ResetSequence();
        Take(entry, &m_Sequence, stack, level);
        return true;
    }
    if (NameIs(stack, level, "initial_frame_size"))
    {
        m_Parts.m_InitialFrameSize.Reset();
        Take(entry, &m_Parts.m_InitialFrameSize, stack, level);
        return true;
    }
    return CImageAssetDesc::OnChildElement(stack, level, entry);
}

void CAnimImageAssetDescV3::Clear()
{
    m_Image.Assign("");
    m_Parts.ResetParts();
    // ResetParts spares this size, so Clear has to empty it separately.
    m_Parts.m_InitialFrameSize.Reset();
    m_Sequence.ResetSequence();
    CImageAssetDesc::Clear();
}

bool CAnimImageAssetDescV3::IsSameAs(const CXmlAssetDesc& other) const
{
    const auto* o = dynamic_cast<const CAnimImageAssetDescV3*>(&other);
    if (!o || !CImageAssetDesc::IsSameAs(other))
        return false;
    // Before Finish, default sizes and the total time may still be missing, so only finished
    // descriptions are compared. An unfinished one is not even the same as itself.
    if (!m_AnimFinished || !o->m_AnimFinished || m_Owned != 1 || o->m_Owned != 1)
        return false;
    if (m_PartsHaveSize != o->m_PartsHaveSize || m_Parts.m_Count != o->m_Parts.m_Count)
        return false;
    for (uint32_t i = 0; i < m_Parts.m_Count && i < CXmlAnimPartsV2::kMaxParts; ++i)
        if (!(m_Parts.m_Parts[i] == o->m_Parts.m_Parts[i]))
            return false;
    const CXmlAnimSequence& a = m_Sequence;
    const CXmlAnimSequence& b = o->m_Sequence;
    if (a.m_SequenceType != b.m_SequenceType || a.m_ItemCount != b.m_ItemCount ||
        a.m_TotalTime != b.m_TotalTime)
        return false;
    for (uint32_t i = 0; i < a.m_ItemCount && i < CXmlAnimSequence::kMaxItems; ++i)
        if (a.m_Items[i].m_Number != b.m_Items[i].m_Number || a.m_Items[i].m_Delay != b.m_Items[i].m_Delay)
            return false;
    return m_Image == o->m_Image;
}

void CAnimImageAssetDescV3::Finish()
{
    if (m_AnimFinished)
        return;
    // These sizes have to be in place before the base Finish and before the division below.
    // Without a lookup, or when it returns null, the description's own sizes stay.
    if (!m_Image.Empty() && Lookup())
        if (const CImageAssetDesc* source = Lookup()(m_Image))
        {
            m_ImageSize = source->m_ImageSize;
            m_LogicalSize = source->m_LogicalSize;
            m_LogicalPos = source->m_LogicalPos;
            m_InitialSize = source->m_InitialSize;
        }
    CImageAssetDesc::Finish();

    CXmlSize& frame = m_Parts.m_FrameSize;
    // One bad dimension replaces both: 64 x 0 becomes 32 x 32, not 64 x 32. 0xFFFF is what Value16
    // makes of -1.
    if (frame.m_Width == 0 || frame.m_Height == 0 || frame.m_Width == 0xFFFF || frame.m_Height == 0xFFFF)
    {
        LogIncomplete(m_Id);
        frame.m_Width = 32;
        frame.m_Height = 32;
    }
    if (m_Parts.m_Count < 2 || m_Sequence.m_ItemCount < 2)
        LogIncomplete(m_Id);
    CXmlSize& initial = m_Parts.m_InitialFrameSize;
    // Comes after the repair of the frame size, so the fallback is never a zero size.
    if (initial.m_Width == 0 || initial.m_Height == 0)
        initial = frame;

    const float w = m_ImageSize.m_Width;
    const float h = m_ImageSize.m_Height;
    for (uint32_t i = 0; i < m_Parts.m_Count && i < CXmlAnimPartsV2::kMaxParts; ++i)
    {
        CXmlAnimPart& part = m_Parts.m_Parts[i];
        // A part keeps its own size only with both dimensions set; 20 x 0 becomes the frame size.
        // One sized part is enough to set m_PartsHaveSize.
        if (part.m_Width && part.m_Height)
        {
            m_PartsHaveSize = 1;
        }
        else
        {
            part.m_Width = frame.m_Width;
            part.m_Height = frame.m_Height;
        }
        // The rectangle is in fractions of the image size: x 64 and width 32 in an image 256 wide
        // give left 0.25 and right 0.375. The sums are made as int, so they do not wrap at 65536.
        m_Parts.m_PartUV[i] =
            TexRect{float(part.m_X) / w, float(part.m_Y) / h, float(part.m_X + part.m_Width) / w,
                    float(part.m_Y + part.m_Height) / h};
    }

    uint32_t total = 0;
    // 256 delays of at most 65535 add up to 16,776,960 at most, which fits in 32 bits.
    for (uint32_t i = 0; i < m_Sequence.m_ItemCount && i < CXmlAnimSequence::kMaxItems; ++i)
        total += m_Sequence.m_Items[i].m_Delay;
    m_Sequence.m_TotalTime = total;
    if (total == 0)
    {
        ob::diag::CLog::Instance().Write("res", 3, "Animated texture has wrong animation time: \"%s\"",
                                         m_Id.c_str());
        m_Sequence.m_TotalTime = 100;
        // The first step gets the same 100, so the steps still add up to the total when there is
        // at least one.
        m_Sequence.m_Items[0].m_Delay = 100;
    }
    m_AnimFinished = 1;
}

bool CAnimImageAssetDescV3::ReadRecord(const uint8_t* record, size_t available)
{
    if (!CImageAssetDesc::ReadRecord(record, available))
        return false;
    std::string_view chars;
    uint16_t hash = 0;
    if (!pkg::ReadStringImage(record + AnimImageRecord::kImage, pkg::StringImage::kSize, chars, hash))
        return false;
    m_Image.Assign(chars);
    m_Parts.Read(record + AnimImageRecord::kParts);
    m_Sequence.Read(record + AnimImageRecord::kSequence);
    // A stored flag other than 0 makes Finish return at once, so the rectangles and total read
    // here are used as they stand.
    m_AnimFinished = pkg::LoadU32(record + AnimImageRecord::kAnimFinished);
    m_PartsHaveSize = pkg::LoadU32(record + AnimImageRecord::kPartsHaveSize);
    return true;
}

void CAnimImageAssetDescV3::WriteRecord(std::vector<uint8_t>& out) const
{
    CImageAssetDesc::WriteRecord(out);
    // Taken after the base call, which may move the vector's storage. The writes below reach byte
    // 4788, so that call has to leave the vector at least that long.
    uint8_t* record = out.data();
    pkg::WriteStringImage(record + AnimImageRecord::kImage, m_Image.View());
    m_Parts.Write(record + AnimImageRecord::kParts);
    m_Sequence.Write(record + AnimImageRecord::kSequence);
    pkg::StoreU32(record + AnimImageRecord::kAnimFinished, m_AnimFinished);
    pkg::StoreU32(record + AnimImageRecord::kPartsHaveSize, m_PartsHaveSize);
}

bool CAnimImageAssetDescV3::LoadAnimationData(const ob::fs::FileBuffer* data)
{
    // The description was read before: let the reader hand it the element's children again.
    const uint32_t flags = m_Flags;
    m_Flags |= kFlagInside;
    const bool ok = LoadFromXml(ob::ShortString("AnimationData"), data) == kResOk;
    // Puts the flags back as they were, after a failure too; a flag change made during the load is
    // lost.
    m_Flags = flags;
    if (!ok)
        ob::diag::CLog::Instance().Write("res", 3, "Can not load animation data for asset '%s'.",
                                         m_Id.c_str());
    return ok;
}

bool CAnimImageStoredRecord::IsOldType(const ob::ShortString& type)
{
    return type == "AnimatedImage.2" || type == "AnimatedImage";
}

// Every type other than "AnimatedImage.2" gets the V1 size, so types need sorting out with
// IsOldType first.
void CAnimImageStoredRecord::GetRecordSize(uint32_t& size) const
{
    size = m_Type == "AnimatedImage.2" ? AnimImageRecord::kV2Size : AnimImageRecord::kV1Size;
}

bool CAnimImageStoredRecord::ReadRecord(const uint8_t* record, size_t available)
{
    if (!CImageAssetDesc::ReadRecord(record, available))
        return false;
    uint32_t size = 0;
    GetRecordSize(size);
    m_Record.assign(record, record + size);
    return true;
}

void CAnimImageStoredRecord::WriteRecord(std::vector<uint8_t>& out) const
{
    uint32_t size = 0;
    GetRecordSize(size);
    // With no record read, or with m_Type changed to the other size since, the stored bytes do not
    // fit the type and the base class writes the record instead.
    if (m_Record.size() != size)
    {
        CImageAssetDesc::WriteRecord(out);
        return;
    }
    // The stored bytes under the base fields as they are now (the packager sets m_Package).
    std::vector<uint8_t> base;
    // Called on CXmlAssetDesc, past CImageAssetDesc, to get just the common fields. They cover the
    // start of the stored copy, and the image, parts and sequence bytes behind them stay as read.
    CXmlAssetDesc::WriteRecord(base);
    out = m_Record;
    std::memcpy(out.data(), base.data(), pkg::DescriptionRecord::kSize);
}

std::unique_ptr<CAnimImageAssetDescV3> CAnimImageStoredRecord::Convert() const
{
    // An empty m_Record has size 0, which both converters refuse with null.
    if (m_Type == "AnimatedImage.2")
        return CAnimImageAssetDescV3::ConvertFromV2(m_Record.data(), m_Record.size());
    return CAnimImageAssetDescV3::ConvertFromV1(m_Record.data(), m_Record.size());
}

// The offsets are plain numbers, and these checks tie them to the block sizes, so a changed block
// stops the build until the offsets behind it follow: 552 + 96 = 648, 648 + 2072 = 2720, 2720 +
// 2060 = 4780.
static_assert(AnimImageRecord::kImage == ImageRecord::kSize, "the animation follows the image record");
static_assert(AnimImageRecord::kParts == AnimImageRecord::kImage + pkg::StringImage::kSize, "parts block");
static_assert(AnimImageRecord::kSequence == AnimImageRecord::kParts + CXmlAnimPartsV2::Offsets::kSize,
              "sequence block");
static_assert(AnimImageRecord::kAnimFinished == AnimImageRecord::kSequence + CXmlAnimSequence::Offsets::kSize,
              "finish flags");
static_assert(AnimImageRecord::kSize == AnimImageRecord::kPartsHaveSize + 4, "record size");
static_assert(AnimImageRecord::kV2Sequence == AnimImageRecord::kV2Parts + CXmlAnimPartsV2::Offsets::kSize &&
                  AnimImageRecord::kV2Size == AnimImageRecord::kV2Sequence + CXmlAnimSequence::Offsets::kSize,
              "older record");
// The tables end at 4 + 1024 = 1028 and 4 + 2048 = 2052. The 64 and 256 here have to change
// together with kMaxParts and kMaxItems.
static_assert(CXmlAnimPartsV2::Offsets::kPartUV == 4 + 64 * 16 &&
                  CXmlAnimSequence::Offsets::kType == 4 + 256 * 8,
              "block tables");

} // namespace ob::res

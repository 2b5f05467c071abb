/*
 * Fills, completes, compares and stores the description of an image. The values come either from
 * XML, where OnChildElement points the reader at the member that takes the element's attributes,
 * or from a packed record through ReadRecord. Finish then turns the pixel values into texture
 * coordinates, fills in missing sizes and sets m_Finished so that this happens once. That flag
 * travels with plain copies and with the stored record, so a description packed after Finish needs
 * no further work when it is read back.
 */
#include "engine/res/CImageAssetDesc.h"

#include "engine/diag/CLog.h"
#include "engine/res/PackageFormat.h"

#include <cstring>

namespace ob::res
{

using ob::core::XmlElementRecord;
using ob::core::XmlText;

namespace
{

// The index is the InternalFormat code, so the order must match that enum. Slot 0 is null because
// kFormatNone has no text.
constexpr const char* kFormatNames[] = {
    nullptr,  "BGRA8", "RGBA8", "BGRA4", "RGBA4", "RGB565", "BGRA5551", "RGBA5551", "PVRTC4",
    "PVRTC2", "ETC1",  "DXT1",  "DXT2",  "DXT3",  "DXT4",   "DXT5",     "A8",
};

// Keeps the low 16 bits without a range check: "65537" gives 1 and "-1" gives 65535.
uint16_t Value16(const XmlText& value)
{
    return static_cast<uint16_t>(static_cast<uint32_t>(ParseXmlInt(value)));
}

void ReadPair(const uint8_t* at, uint16_t& a, uint16_t& b)
{
    a = pkg::LoadU16(at + ImageRecord::kFirstValue);
    b = pkg::LoadU16(at + ImageRecord::kSecondValue);
}

// The four reserved bytes before the values are not written here.
void WritePair(uint8_t* at, uint16_t a, uint16_t b)
{
    pkg::StoreU16(at + ImageRecord::kFirstValue, a);
    pkg::StoreU16(at + ImageRecord::kSecondValue, b);
}

float LoadFloat(const uint8_t* p)
{
    // memcpy works at any alignment, which a cast to a float pointer would not.
    float f;
    std::memcpy(&f, p, 4);
    return f;
}

void StoreFloat(uint8_t* p, float f)
{
    std::memcpy(p, &f, 4);
}

bool NameIs(XmlElementRecord* stack, int level, const char* name)
{
    const XmlText text{stack[level].m_Name, stack[level].m_NameLength};
    return XmlTextEquals(text, name);
}

} // namespace

// Text after the digits is ignored, so " -12px" gives -12. The digits gather in an unsigned value,
// where overflow is defined: "4294967297" gives 1.
int32_t ParseXmlInt(const XmlText& value)
{
    size_t i = 0;
    const size_t n = value.m_Length;
    const char* s = value.m_Data;
    while (i < n && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
        ++i;
    bool negative = false;
    // The sign is consumed either way; only '-' sets the flag.
    if (i < n && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    uint32_t v = 0;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i)
        v = v * 10u + uint32_t(s[i] - '0'); // wraps like the 32-bit conversion
    return static_cast<int32_t>(negative ? 0u - v : v);
}

uint16_t InternalFormatFromText(const XmlText& value)
{
    // Starts at 1 because slot 0 is null and can't be compared.
    for (uint16_t code = 1; code < sizeof kFormatNames / sizeof kFormatNames[0]; ++code)
        if (XmlTextEquals(value, kFormatNames[code]))
            return code;
    return kFormatNone;
}

const char* InternalFormatName(uint16_t code)
{
    return code < sizeof kFormatNames / sizeof kFormatNames[0] ? kFormatNames[code] : nullptr;
}

bool CXmlSize::OnAttribute(XmlElementRecord*, int, const XmlText& name, const XmlText& value, bool)
{
    if (XmlTextEquals(name, "width"))
        m_Width = Value16(value);
    else if (XmlTextEquals(name, "height"))
        m_Height = Value16(value);
    return true;
}

bool CXmlPos::OnAttribute(XmlElementRecord*, int, const XmlText& name, const XmlText& value, bool)
{
    if (XmlTextEquals(name, "x"))
        m_X = Value16(value);
    else if (XmlTextEquals(name, "y"))
        m_Y = Value16(value);
    return true;
}

CImageAssetDesc::CImageAssetDesc() = default;

CImageAssetDesc::CImageAssetDesc(const ob::ShortString& type, const ob::ShortString& id,
                                 const ob::ShortString& profile)
    : CXmlAssetDesc(type, id, profile)
{
}

// Takes m_Finished along, so Finish on the copy of a finished description returns at once and
// keeps the copied rectangle.
CImageAssetDesc::CImageAssetDesc(const CImageAssetDesc& other) : CXmlAssetDesc(other)
{
    CopyImageFields(other);
    m_Finished = other.m_Finished;
}

// Without m_Finished, Finish still runs on the copy and derives its rectangle again from the
// copied sizes and position.
CImageAssetDesc::CImageAssetDesc(const CImageAssetDesc& other, ConversionCopy) : CXmlAssetDesc(other)
{
    CopyImageFields(other);
}

void CImageAssetDesc::CopyImageFields(const CImageAssetDesc& other)
{
    m_ImageSize = other.m_ImageSize;
    m_LogicalSize = other.m_LogicalSize;
    m_LogicalPos = other.m_LogicalPos;
    m_InitialSize = other.m_InitialSize;
    m_TexRect = other.m_TexRect;
    m_InternalFormat = other.m_InternalFormat;
    m_SurfaceFlags = other.m_SurfaceFlags;
}

bool CImageAssetDesc::ReadAttribute(XmlElementRecord*, int, const XmlText& name, const XmlText& value, bool)
{
    if (XmlTextEquals(name, "file"))
        ParseShortString(value, m_File);
    else if (XmlTextEquals(name, "atlas"))
        ParseShortString(value, m_File2);
    else if (XmlTextEquals(name, "internal_format"))
        m_InternalFormat = InternalFormatFromText(value);
    // "flags" is accepted and ignored, like every other name.
    return true;
}

// The handler is a member of this description, which must therefore outlive the reading of the
// child element. An unknown element leaves the entry as it came.
bool CImageAssetDesc::OnChildElement(XmlElementRecord* stack, int level, XmlHandlerEntry& entry)
{
    CXmlSize* size = nullptr;
    if (NameIs(stack, level, "image_size"))
        size = &m_ImageSize;
    else if (NameIs(stack, level, "logical_size"))
        size = &m_LogicalSize;
    else if (NameIs(stack, level, "initial_size"))
        size = &m_InitialSize;
    if (size)
    {
        // Without the reset, a repeated element that gives only a width would keep the height of
        // the earlier one.
        size->Reset();
        entry.handler = size;
    }
    else if (NameIs(stack, level, "logical_pos"))
    {
        m_LogicalPos.Reset();
        entry.handler = &m_LogicalPos;
    }
    if (entry.handler)
        entry.name.Assign(std::string_view(stack[level].m_Name, stack[level].m_NameLength));
    return true;
}

void CImageAssetDesc::Clear()
{
    m_ImageSize.Reset();
    m_LogicalSize.Reset();
    m_LogicalPos.Reset();
    m_InitialSize.Reset();
    m_TexRect = TexRect{};
    m_InternalFormat = 0;
    m_SurfaceFlags = 0;
    CXmlAssetDesc::Clear();
}

// An unfinished description equals nothing, not even itself, since its defaults are not filled in
// yet. The texture rectangle is left out because Finish derives it from fields that are compared.
bool CImageAssetDesc::IsSameAs(const CXmlAssetDesc& other) const
{
    const auto* o = dynamic_cast<const CImageAssetDesc*>(&other);
    return o && m_Finished && o->m_Finished && m_Type == o->m_Type && m_ImageSize == o->m_ImageSize &&
           m_LogicalSize == o->m_LogicalSize && m_LogicalPos == o->m_LogicalPos &&
           m_InitialSize == o->m_InitialSize && m_InternalFormat == o->m_InternalFormat &&
           m_SurfaceFlags == o->m_SurfaceFlags;
}

void CImageAssetDesc::Finish()
{
    if (m_Finished)
        return;
    // Both sides must be set: a logical size of 100 by 0 counts as missing and is replaced whole
    // by the image size.
    if (m_LogicalSize.m_Width && m_LogicalSize.m_Height)
    {
        const float w = m_ImageSize.m_Width;
        const float h = m_ImageSize.m_Height;
        // For a 256 by 128 image with position 64, 32 and logical size 128 by 64, the rectangle is
        // 0.25, 0.25, 0.75, 0.75. The sums are made in int, so they don't wrap at 16 bits.
        m_TexRect.m_Left = float(m_LogicalPos.m_X) / w;
        m_TexRect.m_Top = float(m_LogicalPos.m_Y) / h;
        m_TexRect.m_Right = float(m_LogicalPos.m_X + m_LogicalSize.m_Width) / w;
        m_TexRect.m_Bottom = float(m_LogicalPos.m_Y + m_LogicalSize.m_Height) / h;
    }
    else
    {
        // A position means nothing without a logical size, so it is logged and then dropped in
        // favour of the whole image.
        if (m_LogicalPos.m_X || m_LogicalPos.m_Y)
            ob::diag::CLog::Instance().Write("res", 3, "Error in resource declaration: \"%s\"", m_Id.c_str());
        m_LogicalSize = m_ImageSize;
        m_LogicalPos.Reset();
        m_TexRect = TexRect{0, 0, 1, 1};
    }
    // Must come after the logical size is settled, since that is the default here.
    if (m_InitialSize.m_Width == 0 || m_InitialSize.m_Height == 0)
        m_InitialSize = m_LogicalSize;
    m_Finished = 1;
}

// Takes no length, so the caller must know that the whole image record is readable. A nonzero
// stored m_Finished makes a later Finish do nothing.
void CImageAssetDesc::ReadImageFields(const uint8_t* record)
{
    using R = ImageRecord;
    ReadPair(record + R::kImageSize, m_ImageSize.m_Width, m_ImageSize.m_Height);
    ReadPair(record + R::kLogicalSize, m_LogicalSize.m_Width, m_LogicalSize.m_Height);
    ReadPair(record + R::kLogicalPos, m_LogicalPos.m_X, m_LogicalPos.m_Y);
    ReadPair(record + R::kInitialSize, m_InitialSize.m_Width, m_InitialSize.m_Height);
    m_TexRect.m_Left = LoadFloat(record + R::kTexRect);
    m_TexRect.m_Top = LoadFloat(record + R::kTexRect + 4);
    m_TexRect.m_Right = LoadFloat(record + R::kTexRect + 8);
    m_TexRect.m_Bottom = LoadFloat(record + R::kTexRect + 12);
    m_InternalFormat = pkg::LoadU16(record + R::kInternalFormat);
    m_SurfaceFlags = pkg::LoadU16(record + R::kSurfaceFlags);
    m_Finished = pkg::LoadU32(record + R::kFinished);
}

void CImageAssetDesc::WriteImageFields(uint8_t* record) const
{
    using R = ImageRecord;
    WritePair(record + R::kImageSize, m_ImageSize.m_Width, m_ImageSize.m_Height);
    WritePair(record + R::kLogicalSize, m_LogicalSize.m_Width, m_LogicalSize.m_Height);
    WritePair(record + R::kLogicalPos, m_LogicalPos.m_X, m_LogicalPos.m_Y);
    WritePair(record + R::kInitialSize, m_InitialSize.m_Width, m_InitialSize.m_Height);
    StoreFloat(record + R::kTexRect, m_TexRect.m_Left);
    StoreFloat(record + R::kTexRect + 4, m_TexRect.m_Top);
    StoreFloat(record + R::kTexRect + 8, m_TexRect.m_Right);
    StoreFloat(record + R::kTexRect + 12, m_TexRect.m_Bottom);
    pkg::StoreU16(record + R::kInternalFormat, m_InternalFormat);
    pkg::StoreU16(record + R::kSurfaceFlags, m_SurfaceFlags);
    pkg::StoreU32(record + R::kFinished, m_Finished);
}

bool CImageAssetDesc::ReadRecord(const uint8_t* record, size_t available)
{
    // The base goes first; if it refuses the record, the image fields keep their old values.
    if (!CXmlAssetDesc::ReadRecord(record, available))
        return false;
    ReadImageFields(record);
    return true;
}

void CImageAssetDesc::WriteRecord(std::vector<uint8_t>& out) const
{
    // The image offsets count from the start of the vector, so the record must begin there and the
    // base call must leave at least ImageRecord::kSize bytes in it.
    CXmlAssetDesc::WriteRecord(out);
    WriteImageFields(out.data());
}

// These stop the build if the base record grows or a field is added without moving the offsets,
// which would make the parts overlap.
static_assert(ImageRecord::kImageSize == pkg::DescriptionRecord::kSize, "the image fields follow the base");
static_assert(ImageRecord::kFinished + 4 == ImageRecord::kSize, "image record size");

} // namespace ob::res

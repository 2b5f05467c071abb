/*
 * Fills a font declaration from XML attributes or from a packaged record, and writes it back as a
 * record. ReadAttribute takes one attribute per call, while ReadRecord and WriteRecord use the
 * same fixed offsets and have to change together. In both record directions the base class handles
 * its part first. The point parser is shared by the whole process and must be installed before a
 * "scale" attribute is read for its value to count.
 */
#include "engine/graphics/CFontAssetDescV3.h"

#include "engine/diag/CLog.h"
#include "engine/res/PackageFormat.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ob::res
{

using ob::core::XmlElementRecord;
using ob::core::XmlText;

namespace
{

CFontAssetDescV3::PointParser& Parser()
{
    static CFontAssetDescV3::PointParser parser;
    return parser;
}

// Copies bytes because the address inside a record need not be aligned for a float.
void StoreF32(uint8_t* p, float v)
{
    std::memcpy(p, &v, 4);
}

float LoadF32(const uint8_t* p)
{
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

// A 248-place string image: u16 length, capacity, hash, reserved, then the places.
bool ReadLongImage(const uint8_t* p, ob::LongString& out)
{
    const uint16_t length = pkg::LoadU16(p);
    // The length must leave a place for the closing zero: at most 247, which puts that zero at
    // byte 255 of the 256-byte image. The stored capacity and hash are not checked.
    if (length >= ob::LongString::kCapacity || p[8 + length] != 0)
        return false;
    out.Assign(std::string_view(reinterpret_cast<const char*>(p + 8), length));
    return true;
}

void WriteLongImage(uint8_t* p, const ob::LongString& text)
{
    const std::string_view chars = text.View();
    // Clears the whole image first, which supplies the closing zero and makes equal texts give
    // equal bytes.
    std::memset(p, 0, 8 + ob::LongString::kCapacity);
    pkg::StoreU16(p, static_cast<uint16_t>(chars.size()));
    pkg::StoreU16(p + 2, static_cast<uint16_t>(ob::LongString::kCapacity));
    pkg::StoreU16(p + 4, pkg::StringHash(chars.data(), chars.size()));
    std::memcpy(p + 8, chars.data(), chars.size());
}

} // namespace

void ParseLongString(const XmlText& value, ob::LongString& out)
{
    size_t length = value.m_Length;
    if (length >= ob::LongString::kCapacity)
    {
        // The attribute text is a pointer and a length, so it is copied to get the closing zero
        // that %s needs.
        const std::string whole(value.m_Data, value.m_Length);
        ob::diag::CLog::Instance().Write("xml", 3, "String length '%s' is too long, must be %d chars",
                                         whole.c_str(), static_cast<int>(ob::LongString::kCapacity));
        // Leaves one place for the closing zero: 300 characters are cut to 247.
        length = ob::LongString::kCapacity - 1;
    }
    out.Assign(std::string_view(value.m_Data, length));
}

void CFontAssetDescV3::SetPointParser(PointParser parser)
{
    Parser() = std::move(parser);
}

bool CFontAssetDescV3::HasPointParser()
{
    return static_cast<bool>(Parser());
}

CFontAssetDescV3::CFontAssetDescV3() = default;

CFontAssetDescV3::CFontAssetDescV3(const ob::ShortString& type, const ob::ShortString& id,
                                   const ob::ShortString& profile)
    : CXmlAssetDesc(type, id, profile)
{
}

// Written by hand because the two optional members are unique pointers. Each is duplicated, so the
// copies share nothing, and an absent one stays absent. A new field has to be added here as well.
CFontAssetDescV3::CFontAssetDescV3(const CFontAssetDescV3& other)
    : CXmlAssetDesc(other), m_ImageAssetId(other.m_ImageAssetId), m_Color(other.m_Color),
      m_ScaleX(other.m_ScaleX), m_ScaleY(other.m_ScaleY), m_ExtraFontsText(other.m_ExtraFontsText)
{
    if (other.m_MarkingAssetId)
        m_MarkingAssetId = std::make_unique<ob::ShortString>(*other.m_MarkingAssetId);
    if (other.m_TexSize)
        m_TexSize = std::make_unique<TexSize>(*other.m_TexSize);
}

CFontAssetDescV3::~CFontAssetDescV3() = default;

bool CFontAssetDescV3::ReadAttribute(XmlElementRecord*, int, const XmlText& name, const XmlText& value, bool)
{
    if (XmlTextEquals(name, "file"))
        ParseShortString(value, m_File);
    else if (XmlTextEquals(name, "image_asset_id"))
        ParseShortString(value, m_ImageAssetId);
    else if (XmlTextEquals(name, "marking_asset_id"))
    {
        // The string exists as soon as the attribute does, so an empty value differs from a
        // missing attribute. A repeated attribute replaces the earlier one.
        m_MarkingAssetId = std::make_unique<ob::ShortString>();
        ParseShortString(value, *m_MarkingAssetId);
    }
    else if (XmlTextEquals(name, "color"))
        misc::ParseColorAttribute(value.m_Data, value.m_Length, m_Color);
    else if (XmlTextEquals(name, "scale"))
    {
        std::string text;
        misc::AttributeToString(value.m_Data, value.m_Length, text);
        misc::FloatVector point;
        if (Parser())
            point = Parser()(text.c_str());
        // Each axis is tested by itself, and zero, negative or NaN values become 1: (2, 0) gives
        // (2, 1).
        m_ScaleX = point.x > 0.0f ? point.x : 1.0f;
        m_ScaleY = point.y > 0.0f ? point.y : 1.0f;
    }
    else if (XmlTextEquals(name, "tex_width") || XmlTextEquals(name, "tex_height"))
    {
        // Created by whichever of the two attributes comes first. The other side stays 0 until it
        // is read, so tex_width 256 alone gives 256 x 0.
        if (!m_TexSize)
            m_TexSize = std::make_unique<TexSize>();
        const std::string text(value.m_Data ? value.m_Data : "", value.m_Length);
        // Text that does not start with a number gives 0.
        const int32_t number = std::atoi(text.c_str());
        if (XmlTextEquals(name, "tex_width"))
            m_TexSize->m_Width = number;
        else
            m_TexSize->m_Height = number;
    }
    else if (XmlTextEquals(name, "extra_fonts"))
        ParseLongString(value, m_ExtraFontsText);
    // Unknown names are accepted as well and change nothing.
    return true;
}

void CFontAssetDescV3::Clear()
{
    m_ImageAssetId.Assign("");
    m_MarkingAssetId.reset();
    m_TexSize.reset();
    m_Color = misc::Color{};
    m_ScaleX = 1.0f;
    m_ScaleY = 1.0f;
    m_ExtraFontsText.Assign("");
    CXmlAssetDesc::Clear();
}

// Compares type, colour, image id, scale and extra fonts. The id, file, reference font and texture
// size are left out, so descriptions differing only in those count as the same. Another descriptor
// class fails the cast and gives false.
bool CFontAssetDescV3::IsSameAs(const CXmlAssetDesc& other) const
{
    const auto* font = dynamic_cast<const CFontAssetDescV3*>(&other);
    // The gap between 1.0 and the next float. As the test is a strict less-than, two scales of 1
    // or more match only when they are equal.
    constexpr float kEpsilon = 1.1920929e-7f;
    return font != nullptr && m_Type.Equals(font->m_Type) &&
           graphics::ColorToArgb(m_Color) == graphics::ColorToArgb(font->m_Color) &&
           m_ImageAssetId.Equals(font->m_ImageAssetId) && std::fabs(m_ScaleX - font->m_ScaleX) < kEpsilon &&
           std::fabs(m_ScaleY - font->m_ScaleY) < kEpsilon && m_ExtraFontsText.Equals(font->m_ExtraFontsText);
}

bool CFontAssetDescV3::ReadRecord(const uint8_t* record, size_t available)
{
    // Only the base receives the available length. The reads below reach up to byte 871, so they
    // need the full 872-byte record.
    if (!CXmlAssetDesc::ReadRecord(record, available))
        return false;
    std::string_view chars;
    uint16_t hash = 0;
    if (!pkg::ReadStringImage(record + Record::kImageAssetId, pkg::StringImage::kSize, chars, hash))
        return false;
    // Fields are filled as they are read. If the extra fonts then fail, the new image id stands
    // beside the old colour and scale, so a descriptor that returned false must not be used as
    // loaded.
    m_ImageAssetId.Assign(chars);
    if (!ReadLongImage(record + Record::kExtraFonts, m_ExtraFontsText))
        return false;
    // The components are signed: a stored 0xFFFF reads back as -1.
    m_Color.r = static_cast<int16_t>(pkg::LoadU16(record + Record::kColor));
    m_Color.g = static_cast<int16_t>(pkg::LoadU16(record + Record::kColor + 2));
    m_Color.b = static_cast<int16_t>(pkg::LoadU16(record + Record::kColor + 4));
    m_Color.a = static_cast<int16_t>(pkg::LoadU16(record + Record::kColor + 6));
    m_ScaleX = LoadF32(record + Record::kScaleX);
    m_ScaleY = LoadF32(record + Record::kScaleY);
    // The record's slots for these two are not read. Resetting them keeps a reused descriptor from
    // carrying over its earlier values.
    m_MarkingAssetId.reset();
    m_TexSize.reset();
    return true;
}

void CFontAssetDescV3::WriteRecord(std::vector<uint8_t>& out) const
{
    CXmlAssetDesc::WriteRecord(out);
    // Taken after the base call, since growing the vector may move its storage. The base has to
    // leave at least 872 bytes, and the record begins at the front of out.
    uint8_t* r = out.data();
    pkg::WriteStringImage(r + Record::kImageAssetId, m_ImageAssetId.View());
    pkg::StoreU16(r + Record::kColor, static_cast<uint16_t>(m_Color.r));
    pkg::StoreU16(r + Record::kColor + 2, static_cast<uint16_t>(m_Color.g));
    pkg::StoreU16(r + Record::kColor + 4, static_cast<uint16_t>(m_Color.b));
    pkg::StoreU16(r + Record::kColor + 6, static_cast<uint16_t>(m_Color.a));
    StoreF32(r + Record::kScaleX, m_ScaleX);
    StoreF32(r + Record::kScaleY, m_ScaleY);
    // Fills the last 256 bytes of the record, from 616 to 871. The two pointer slots at 592 and
    // 612 stay as the base call left them.
    WriteLongImage(r + Record::kExtraFonts, m_ExtraFontsText);
}

} // namespace ob::res

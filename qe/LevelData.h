#pragma once
// The level bindump: a container header, the level part (the level record, its scene records and
// their object records) and the script part. This file holds the layout as one table of offsets, the
// record views that read it in place, the validation pass that makes reading in place safe, and the
// writers of the records (used by the XML converter and the tools).
//
// All integers are little-endian 32-bit unless stated; strings are engine string records (the
// stored form of ob::String: length, capacity, hash, 0, characters). The views read through memcpy
// at offsets and never check bounds: a block is read only after ValidateLevelBlock accepted it.

#include "engine/ObString.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Vectors.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qe
{

using PackageString = ob::String<char, 248>;

namespace level_layout
{
// Container.
constexpr uint32_t kMagic = 0x02545351; // 'Q','S','T', version 2
constexpr uint8_t kVersion = 2;
constexpr size_t kContainerMagic = 0;
constexpr size_t kContainerScriptOffset = 4;
constexpr size_t kContainerHeader = 8; // the level record follows

// String records.
constexpr size_t kStringRecord = 96;   // ob::String<char, 88>
constexpr size_t kPackageRecord = 256; // ob::String<char, 248>

// Level record.
constexpr size_t kLevelId = 0;
constexpr size_t kLevelPackages = 96;
constexpr size_t kLevelSceneCount = 352;
constexpr size_t kLevelScenesSize = 356;
constexpr size_t kLevelHeader = 360;

// Scene record.
constexpr size_t kSceneId = 0;
constexpr size_t kScenePackages = 96;
constexpr size_t kSceneGuid = 352;
constexpr size_t kSceneFlags = 360;
constexpr size_t kSceneWidth = 364;
constexpr size_t kSceneHeight = 368;
constexpr size_t kSceneWorkArea = 372; // four i32
constexpr size_t kSceneObjectCount = 388;
constexpr size_t kSceneSize = 392; // header included
constexpr size_t kSceneHeader = 396;

// Object record.
constexpr size_t kObjectId = 0;
constexpr size_t kObjectType = 96;
constexpr size_t kObjectFlags = 192;
constexpr size_t kObjectGuid = 196;
constexpr size_t kObjectLabelSize = 204;
constexpr size_t kObjectKind = 208;
constexpr size_t kObjectPropertyCount = 212;
constexpr size_t kObjectHeader = 216; // properties, label and the kind section follow
constexpr size_t kProperty = 192;     // key record, value record

// Kind sections, relative to the section.
constexpr size_t kGroupSize = 0; // from the section to the end of the last child
constexpr size_t kGroupChildCount = 4;
constexpr size_t kGroupHeader = 8;

constexpr size_t kAreaOffset = 0;
constexpr size_t kAreaSize = 8;
constexpr size_t kAreaAngle = 16;
constexpr size_t kAreaPointCount = 20;
constexpr size_t kAreaHeader = 24;
constexpr size_t kAreaPoint = 8;

constexpr size_t kImageId = 0;
constexpr size_t kImageColor = 96;
constexpr size_t kImagePosition = 104;
constexpr size_t kImageSize = 112;
constexpr size_t kImageAngle = 120;
constexpr size_t kImageFlipH = 124;
constexpr size_t kImageFlipV = 128;
constexpr size_t kImageSection = 132;

constexpr size_t kClipId = 0;
constexpr size_t kClipColor = 96;
constexpr size_t kClipPosition = 104;
constexpr size_t kClipSize = 112;
constexpr size_t kClipAngle = 120;
constexpr size_t kClipUseAlpha = 124;
constexpr size_t kClipPlay = 128;
constexpr size_t kClipFlipH = 132;
constexpr size_t kClipFlipV = 136;
constexpr size_t kClipSection = 140;

constexpr size_t kVideoId = 0;
constexpr size_t kVideoColor = 96;
constexpr size_t kVideoPosition = 104;
constexpr size_t kVideoSize = 112;
constexpr size_t kVideoPlay = 120;
constexpr size_t kVideoLoop = 124;
constexpr size_t kVideoAngle = 128;
constexpr size_t kVideoFlipH = 132;
constexpr size_t kVideoFlipV = 136;
constexpr size_t kVideoSection = 140;

// Groups nest at most this deep; deeper data is refused.
constexpr int kMaxGroupDepth = 64;

static_assert(sizeof(ob::ShortString) == kStringRecord);
static_assert(sizeof(PackageString) == kPackageRecord);
static_assert(kLevelHeader == kLevelScenesSize + 4 && kSceneHeader == kSceneSize + 4);
static_assert(kObjectHeader == kObjectPropertyCount + 4 && kProperty == 2 * kStringRecord);
} // namespace level_layout

// Record kinds of the level data (scene objects number their types differently).
enum RecordKind : uint32_t
{
    kRecordGroup = 1,
    kRecordArea = 2,
    kRecordImage = 3,
    kRecordClip = 4,
    kRecordVideo = 5,
};

// A view of a record: the block and the record's offset in it.
class RecordView
{
public:
    RecordView() = default;
    RecordView(const uint8_t* block, size_t offset) : m_Block(block), m_Offset(offset) {}

    bool IsNull() const { return m_Block == nullptr; }
    const uint8_t* Block() const { return m_Block; }
    size_t Offset() const { return m_Offset; }

protected:
    uint32_t U32(size_t at) const
    {
        uint32_t v = 0;
        std::memcpy(&v, m_Block + m_Offset + at, sizeof v);
        return v;
    }
    int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
    float F32(size_t at) const
    {
        float v = 0;
        std::memcpy(&v, m_Block + m_Offset + at, sizeof v);
        return v;
    }
    uint64_t Guid(size_t at) const { return U32(at) | (static_cast<uint64_t>(U32(at + 4)) << 32); }
    ob::ShortString Str(size_t at) const
    {
        ob::ShortString s;
        s.ReadStored(m_Block + m_Offset + at, level_layout::kStringRecord);
        return s;
    }
    PackageString Packages(size_t at) const
    {
        PackageString s;
        s.ReadStored(m_Block + m_Offset + at, level_layout::kPackageRecord);
        return s;
    }
    ob::misc::Color Color(size_t at) const;
    ob::misc::FloatVector Vec(size_t at) const { return {F32(at), F32(at + 4)}; }

    const uint8_t* m_Block = nullptr;
    size_t m_Offset = 0;
};

class ImageSection : public RecordView
{
public:
    using RecordView::RecordView;
    ob::ShortString ImageId() const { return Str(level_layout::kImageId); }
    ob::misc::Color GetColor() const { return Color(level_layout::kImageColor); }
    ob::misc::FloatVector Position() const { return Vec(level_layout::kImagePosition); }
    ob::misc::FloatVector Size() const { return Vec(level_layout::kImageSize); }
    float Angle() const { return F32(level_layout::kImageAngle); }
    bool FlipH() const { return U32(level_layout::kImageFlipH) != 0; }
    bool FlipV() const { return U32(level_layout::kImageFlipV) != 0; }
};

class ClipSection : public RecordView
{
public:
    using RecordView::RecordView;
    ob::ShortString ClipId() const { return Str(level_layout::kClipId); }
    ob::misc::Color GetColor() const { return Color(level_layout::kClipColor); }
    ob::misc::FloatVector Position() const { return Vec(level_layout::kClipPosition); }
    ob::misc::FloatVector Size() const { return Vec(level_layout::kClipSize); }
    float Angle() const { return F32(level_layout::kClipAngle); }
    bool UseAlpha() const { return U32(level_layout::kClipUseAlpha) != 0; }
    bool Play() const { return U32(level_layout::kClipPlay) != 0; }
    bool FlipH() const { return U32(level_layout::kClipFlipH) != 0; }
    bool FlipV() const { return U32(level_layout::kClipFlipV) != 0; }
};

class VideoSection : public RecordView
{
public:
    using RecordView::RecordView;
    ob::ShortString VideoId() const { return Str(level_layout::kVideoId); }
    ob::misc::Color GetColor() const { return Color(level_layout::kVideoColor); }
    ob::misc::FloatVector Position() const { return Vec(level_layout::kVideoPosition); }
    ob::misc::FloatVector Size() const { return Vec(level_layout::kVideoSize); }
    bool PlayOnOpen() const { return U32(level_layout::kVideoPlay) != 0; }
    bool Loop() const { return U32(level_layout::kVideoLoop) != 0; }
    float Angle() const { return F32(level_layout::kVideoAngle); }
    bool FlipH() const { return U32(level_layout::kVideoFlipH) != 0; }
    bool FlipV() const { return U32(level_layout::kVideoFlipV) != 0; }
};

class AreaSection : public RecordView
{
public:
    using RecordView::RecordView;
    uint32_t PointCount() const { return U32(level_layout::kAreaPointCount); }
    ob::misc::FloatVector Point(uint32_t i) const
    {
        return Vec(level_layout::kAreaHeader + level_layout::kAreaPoint * i);
    }
};

class ObjectRecord : public RecordView
{
public:
    using RecordView::RecordView;
    ob::ShortString Name() const { return Str(level_layout::kObjectId); }
    ob::ShortString CustomType() const { return Str(level_layout::kObjectType); }
    uint32_t Flags() const { return U32(level_layout::kObjectFlags); }
    uint64_t GetGuid() const { return Guid(level_layout::kObjectGuid); }
    uint32_t LabelSize() const { return U32(level_layout::kObjectLabelSize); }
    uint32_t Kind() const { return U32(level_layout::kObjectKind); }
    uint32_t PropertyCount() const { return U32(level_layout::kObjectPropertyCount); }
    ob::ShortString PropertyKey(uint32_t i) const
    {
        return Str(level_layout::kObjectHeader + level_layout::kProperty * i);
    }
    ob::ShortString PropertyValue(uint32_t i) const
    {
        return Str(level_layout::kObjectHeader + level_layout::kProperty * i + level_layout::kStringRecord);
    }
    // The label text (zero-terminated inside the record); "" without one.
    const char* Label() const
    {
        return LabelSize() == 0 ? "" : reinterpret_cast<const char*>(m_Block + m_Offset + LabelOffset());
    }
    size_t LabelOffset() const
    {
        return level_layout::kObjectHeader + level_layout::kProperty * PropertyCount();
    }
    // Offset of the kind section within the block.
    size_t SectionOffset() const { return m_Offset + LabelOffset() + LabelSize(); }

    ImageSection Image() const { return {m_Block, SectionOffset()}; }
    ClipSection Clip() const { return {m_Block, SectionOffset()}; }
    VideoSection Video() const { return {m_Block, SectionOffset()}; }
    AreaSection Area() const { return {m_Block, SectionOffset()}; }
    uint32_t GroupChildCount() const;
    ObjectRecord FirstChild() const { return {m_Block, SectionOffset() + level_layout::kGroupHeader}; }

    // The record that follows this one.
    ObjectRecord Next() const;
};

class SceneRecord : public RecordView
{
public:
    using RecordView::RecordView;
    ob::ShortString Name() const { return Str(level_layout::kSceneId); }
    PackageString PackageList() const { return Packages(level_layout::kScenePackages); }
    uint64_t GetGuid() const { return Guid(level_layout::kSceneGuid); }
    uint32_t Flags() const { return U32(level_layout::kSceneFlags); }
    int32_t Width() const { return I32(level_layout::kSceneWidth); }
    int32_t Height() const { return I32(level_layout::kSceneHeight); }
    int32_t WorkArea(int i) const { return I32(level_layout::kSceneWorkArea + 4 * static_cast<size_t>(i)); }
    uint32_t ObjectCount() const { return U32(level_layout::kSceneObjectCount); }
    uint32_t TotalSize() const { return U32(level_layout::kSceneSize); }
    ObjectRecord FirstObject() const { return {m_Block, m_Offset + level_layout::kSceneHeader}; }
    SceneRecord Next() const { return {m_Block, m_Offset + TotalSize()}; }
};

class LevelRecord : public RecordView
{
public:
    using RecordView::RecordView;
    // The level record of a validated block.
    static LevelRecord OfBlock(const uint8_t* block) { return {block, level_layout::kContainerHeader}; }
    ob::ShortString Name() const { return Str(level_layout::kLevelId); }
    PackageString PackageList() const { return Packages(level_layout::kLevelPackages); }
    uint32_t SceneCount() const { return U32(level_layout::kLevelSceneCount); }
    uint32_t ScenesSize() const { return U32(level_layout::kLevelScenesSize); }
    SceneRecord FirstScene() const { return {m_Block, m_Offset + level_layout::kLevelHeader}; }
};

// Where a stored block (a level part, a script part) was refused: the byte offset and the field
// found wrong there.
struct StoredBlockError
{
    uint64_t m_Offset = 0;
    std::string m_Field;
};
using LevelBlockError = StoredBlockError;

// What the validators of stored blocks share: the range check in 64-bit arithmetic, and the first
// refusal noted for the caller.
class StoredBlockChecker
{
protected:
    StoredBlockChecker(const uint8_t* data, size_t size, StoredBlockError* error)
        : m_Data(data), m_Size(size), m_Error(error)
    {
    }

    // Notes the offset and field (when the caller asked) and answers false.
    bool Fail(uint64_t offset, const char* field)
    {
        if (m_Error != nullptr)
        {
            m_Error->m_Offset = offset;
            m_Error->m_Field = field;
        }
        return false;
    }
    // Whether [at, at + size) lies inside [0, end).
    static bool Inside(uint64_t at, uint64_t size, uint64_t end) { return at <= end && size <= end - at; }

    const uint8_t* m_Data;
    size_t m_Size;
    StoredBlockError* m_Error;
};

// Checks everything a reader of the block will touch, in 64-bit arithmetic: the container, the script
// offset, each scene and object record inside its parent, counts, labels, kinds, group nesting,
// points, sections and string records. The magic and version are the caller's (the loader reports
// them with their own message), so a block whose magic is wrong is refused here too. True when the
// whole level part can be read in place.
bool ValidateLevelBlock(const uint8_t* data, size_t size, LevelBlockError* error = nullptr);

// Writers of the records, at the table's offsets, for the converter, the tools and the tests' blocks.
namespace level_write
{
void U32(std::vector<uint8_t>& out, uint32_t v);
void I32(std::vector<uint8_t>& out, int32_t v);
void F32(std::vector<uint8_t>& out, float v);
void Guid(std::vector<uint8_t>& out, uint64_t guid);
void Color(std::vector<uint8_t>& out, const ob::misc::Color& c);
void Vec(std::vector<uint8_t>& out, const ob::misc::FloatVector& v);
// A 96-byte record; with hashed the hash of the text is stored, else 0. Cut to 87 characters.
void String(std::vector<uint8_t>& out, const std::string& text, bool hashed = true);
// A 256-byte package list record (hash 0). Cut to 247 characters.
void PackageList(std::vector<uint8_t>& out, const std::string& text);
// The label's bytes: none for an empty text, else the text zero-padded to (length & ~3) + 4.
void Label(std::vector<uint8_t>& out, const std::string& text);
uint32_t LabelSize(size_t length);
void PatchU32(uint8_t* at, uint32_t v);
} // namespace level_write

} // namespace qe

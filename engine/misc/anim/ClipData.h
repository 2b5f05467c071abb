#pragma once
// The clip data: one flat block of little-endian records that every clip instance reads and that is
// also the packaged form of a clip ("_b_" files). The layout is the offset table below, in one place;
// the block is written and read only through WriteClipData / ReadClipRecord, which copy each field
// with memcpy into owned records, so no C++ object ever aliases the bytes.
//
// Block: a 24-byte header, then the node records one after the other in document order, then an
// int32 0 (the terminator). Each record starts with its size and its kind; a record of size s is
// followed by the next one at +s. A record holds a 276-byte common part, its kind's fields up to the
// kind's base size, then its path points (paths only), keypoints, sound points and keypoint events.

#include "engine/ObString.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Vectors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ob::misc::anim
{

enum ClipNodeKind : int32_t
{
    kClipNodePath = 1,
    kClipNodeImage = 2,
    kClipNodeParticle = 3,
    kClipNodeClip = 4,
    kClipNodeText = 5,
};

// The short engine string of a text node's "tx": 55 characters, 64 bytes stored.
using ClipTextString = ob::String<char, 56>;

namespace clipdata
{

// Header.
inline constexpr uint32_t kHeaderTotalSize = 0;
inline constexpr uint32_t kHeaderFlags = 4; // bit 0: "absolute_transform"
inline constexpr uint32_t kHeaderX = 8;
inline constexpr uint32_t kHeaderY = 12;
inline constexpr uint32_t kHeaderW = 16;
inline constexpr uint32_t kHeaderH = 20;
inline constexpr uint32_t kHeaderSize = 24;
inline constexpr uint32_t kTerminatorSize = 4;
inline constexpr uint32_t kFlagAbsoluteTransform = 1;
// The parser's working buffer: no block is larger.
inline constexpr uint32_t kMaxBlockSize = 1048576;

// Common part of every record.
inline constexpr uint32_t kRecSize = 0;
inline constexpr uint32_t kRecKind = 4;
inline constexpr uint32_t kRecId = 8;
inline constexpr uint32_t kRecPosition = 104;
inline constexpr uint32_t kRecCorners = 112;
inline constexpr uint32_t kRecAngle = 144;
inline constexpr uint32_t kRecColor = 148;
inline constexpr uint32_t kRecFlip = 156;
inline constexpr uint32_t kRecUserFlags = 160;
inline constexpr uint32_t kRecRepeatMode = 164;
inline constexpr uint32_t kRecDirection = 168;
inline constexpr uint32_t kRecPath = 172;
inline constexpr uint32_t kRecSnap = 268;
inline constexpr uint32_t kRecAdditive = 269;
inline constexpr uint32_t kRecVisible = 270;
inline constexpr uint32_t kRecKeyCount = 271;
inline constexpr uint32_t kRecSoundCount = 272;
inline constexpr uint32_t kRecEventCount = 273;
inline constexpr uint32_t kCommonSize = 276;

// Kind parts.
inline constexpr uint32_t kPathClosed = 276;
inline constexpr uint32_t kPathPointCount = 277;
inline constexpr uint32_t kPathPoints = 280;
inline constexpr uint32_t kImageId = 276;
inline constexpr uint32_t kParticleId = 276;
inline constexpr uint32_t kParticleAdvanceTime = 372;
inline constexpr uint32_t kParticleFixEmit = 376;
inline constexpr uint32_t kParticleScale = 377;
inline constexpr uint32_t kClipId = 276;
inline constexpr uint32_t kTextFont = 276;
inline constexpr uint32_t kTextFlags = 372;
inline constexpr uint32_t kTextBounds = 376;
inline constexpr uint32_t kTextBackground = 392;
inline constexpr uint32_t kTextBackgroundColor = 488;
inline constexpr uint32_t kTextInsets = 496;
inline constexpr uint32_t kTextText = 512;

inline constexpr uint32_t kPathBaseSize = 280;
inline constexpr uint32_t kImageBaseSize = 372;
inline constexpr uint32_t kParticleBaseSize = 380;
inline constexpr uint32_t kClipBaseSize = 372;
inline constexpr uint32_t kTextBaseSize = 576;

// Arrays.
inline constexpr uint32_t kPathPointSize = 24;
inline constexpr uint32_t kKeyPointSize = 72;
inline constexpr uint32_t kSoundPointSize = 100;
inline constexpr uint32_t kEventSize = 100;
inline constexpr uint32_t kMaxArrayCount = 255;

// Keypoint.
inline constexpr uint32_t kKeyTime = 0;
inline constexpr uint32_t kKeyPosition = 4;
inline constexpr uint32_t kKeyPathParam = 12;
inline constexpr uint32_t kKeyCorners = 16;
inline constexpr uint32_t kKeyAngle = 48;
inline constexpr uint32_t kKeyColor = 52;
inline constexpr uint32_t kKeyFlip = 60;
inline constexpr uint32_t kKeyPlayFlags = 64;
inline constexpr uint32_t kKeyInterpolate = 68;

// Sound point and keypoint event.
inline constexpr uint32_t kPointKey = 0;
inline constexpr uint32_t kPointId = 4;

// Engine strings: uint16 length, uint16 capacity, uint16 hash (0 when empty), uint16 0, characters.
inline constexpr uint32_t kStringSize = 96;
inline constexpr uint32_t kStringCapacity = 88;
inline constexpr uint32_t kShortStringSize = 64;
inline constexpr uint32_t kShortStringCapacity = 56;
inline constexpr uint32_t kColorSize = 8;

static_assert(kRecPath + kStringSize == kRecSnap);
static_assert(kRecId + kStringSize == kRecPosition);
static_assert(kImageId + kStringSize == kImageBaseSize);
static_assert(kParticleId + kStringSize == kParticleAdvanceTime && kParticleScale + 3 == kParticleBaseSize);
static_assert(kTextBackground + kStringSize == kTextBackgroundColor);
static_assert(kTextInsets + 16 == kTextText && kTextText + kShortStringSize == kTextBaseSize);
static_assert(kKeyInterpolate + 4 == kKeyPointSize && kPointId + kStringSize == kSoundPointSize);
static_assert(sizeof(ob::ShortString) == kStringSize && sizeof(ClipTextString) == kShortStringSize);

// The base size of a kind, 0 for kinds the engine does not know.
uint32_t BaseSize(int32_t kind);

} // namespace clipdata

using Corners = std::array<ob::misc::FloatVector, 4>;

// A keypoint (72 bytes stored). Every field is 0 unless the XML sets it, the colour too.
struct KeyPoint
{
    int32_t m_Time = 0;
    ob::misc::FloatVector m_Position;
    float m_PathParam = 0.0f;
    Corners m_Corners{};
    float m_Angle = 0.0f;
    ob::misc::Color m_Color{0, 0, 0, 0};
    int32_t m_FlipFlags = 0;
    int32_t m_PlayFlags = 0;
    bool m_Interpolate = false;

    bool operator==(const KeyPoint&) const;
};

// "sd": when the keypoint at m_Key is reached, the sound m_Id starts (100 bytes stored).
struct SoundPoint
{
    int32_t m_Key = 0;
    ob::ShortString m_Id;
};

// "kpid": when the keypoint at m_Key is reached, m_Id is reported (100 bytes stored).
struct KeyPointEvent
{
    int32_t m_Key = 0;
    ob::ShortString m_Id;
};

// A point of a path: outgoing handle, incoming handle, anchor (24 bytes stored).
struct PathPointRecord
{
    ob::misc::FloatVector m_P1;
    ob::misc::FloatVector m_P2;
    ob::misc::FloatVector m_Anchor;
};

// One node record, decoded. Fields of other kinds keep their defaults and are not stored.
struct ClipNode
{
    int32_t m_Kind = kClipNodeImage;
    ob::ShortString m_Id;
    ob::misc::FloatVector m_Position;
    Corners m_Corners{};
    float m_Angle = 0.0f;
    ob::misc::Color m_Color; // white
    int32_t m_Flip = 0;
    int32_t m_UserFlags = 0;
    int32_t m_RepeatMode = 0;
    int32_t m_Direction = 0;
    ob::ShortString m_Path;
    bool m_Snap = false;
    bool m_Additive = false;
    bool m_Visible = false;

    // Path.
    bool m_Closed = false;
    std::vector<PathPointRecord> m_Points;
    // Image "i_id", particle "p_id", nested clip "clip_id".
    ob::ShortString m_ResourceId;
    // Particle.
    int32_t m_AdvanceTime = 0;
    bool m_FixEmit = false;
    bool m_Scale = false;
    // Text.
    ob::ShortString m_Font;
    int32_t m_TextFlags = 0;
    std::array<float, 4> m_Bounds{};
    ob::ShortString m_Background;
    ob::misc::Color m_BackgroundColor; // white
    std::array<float, 4> m_Insets{};
    ClipTextString m_Text;

    std::vector<KeyPoint> m_Keys;
    std::vector<SoundPoint> m_Sounds;
    std::vector<KeyPointEvent> m_Events;

    // The stored size of this record: the kind's base size and its arrays.
    uint32_t StoredSize() const;
};

struct ClipDocument
{
    bool m_AbsoluteTransform = false;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_W = 0.0f;
    float m_H = 0.0f;
    std::vector<ClipNode> m_Nodes;

    // Header, records and terminator.
    uint32_t StoredSize() const;
};

// The block of a document, byte for byte. Strings are stored as engine strings: their length, the
// fixed capacity, their hash (0 when empty) and the characters zero-filled to the capacity. Nodes of
// unknown kinds and arrays longer than 255 are the caller's to keep out (the parser does).
std::vector<uint8_t> WriteClipData(const ClipDocument& document);

// One record inside a checked block: where it lies, without owning it.
struct ClipRecordView
{
    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;

    int32_t Kind() const;
    // Decodes the record (common part, the kind's part, the arrays); false when it does not hold
    // together (sizes, counts, strings). Records of other kinds decode their common part only.
    bool Read(ClipNode& out, std::string* error = nullptr) const;
};

// Checks a block taken as read (a "_b_" file): the header's size within the buffer, every record's
// size against its kind's base size plus its counts, each record and the terminator inside the
// block, every string within its capacity. On success the records are listed (also those of other
// kinds, whose size is at least the common part); on failure error says what is wrong.
bool ValidateClipData(const uint8_t* data, size_t size, std::string& error,
                      std::vector<ClipRecordView>* records = nullptr);

// A checked block decoded whole; records of other kinds are skipped.
bool ReadClipData(const uint8_t* data, size_t size, ClipDocument& out, std::string& error);

} // namespace ob::misc::anim

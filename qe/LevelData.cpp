/*
 * Checks, walks and writes the binary records of a level. ValidateLevelBlock runs a Validator from
 * the container down through scenes and objects, recursing into groups, and stops at the first
 * refusal. Views can then step with Next, which shares SectionSize with the validator, so both
 * agree on where a record ends. The appending functions in level_write take no offset, so their
 * callers must write the fields in layout order.
 */
#include "qe/LevelData.h"

namespace qe
{

using namespace level_layout;

// The channels are signed: stored bytes FF FF come back as -1, the reverse of level_write::Color.
ob::misc::Color RecordView::Color(size_t at) const
{
    uint16_t c[4] = {};
    std::memcpy(c, m_Block + m_Offset + at, sizeof c);
    ob::misc::Color color;
    color.r = static_cast<int16_t>(c[0]);
    color.g = static_cast<int16_t>(c[1]);
    color.b = static_cast<int16_t>(c[2]);
    color.a = static_cast<int16_t>(c[3]);
    return color;
}

// Meaningful only when Kind() is kRecordGroup. In an image section, for example, the same four
// bytes belong to the id record.
uint32_t ObjectRecord::GroupChildCount() const
{
    uint32_t v = 0;
    std::memcpy(&v, m_Block + SectionOffset() + kGroupChildCount, sizeof v);
    return v;
}

namespace
{

// Copies instead of casting the pointer because a record may start at any address: scene and group
// sizes are not required to be multiples of 4.
uint32_t ReadU32(const uint8_t* p)
{
    uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The size of the kind section of a validated record.
uint64_t SectionSize(const uint8_t* block, uint32_t kind, uint64_t section)
{
    switch (kind)
    {
    case kRecordGroup:
        // The stored size already counts the group's 8-byte header, so nothing is added.
        return ReadU32(block + section + kGroupSize);
    case kRecordArea:
        // Three points give 24 + 8 * 3 = 48 bytes. The cast keeps the product in 64 bits even
        // where size_t is narrower.
        return kAreaHeader + kAreaPoint * static_cast<uint64_t>(ReadU32(block + section + kAreaPointCount));
    case kRecordImage:
        return kImageSection;
    case kRecordClip:
        return kClipSection;
    case kRecordVideo:
        return kVideoSection;
    default:
        // A validated section of a known kind is never empty, so Next can take 0 to mean an
        // unknown kind.
        return 0;
    }
}

// U32 and String do no range checks of their own. Inside must first prove a fixed header, and only
// then may the counts and sizes in it be read; keep that order when adding a field.
class Validator : StoredBlockChecker
{
public:
    Validator(const uint8_t* data, size_t size, LevelBlockError* error)
        : StoredBlockChecker(data, size, error)
    {
    }

    bool Run()
    {
        if (m_Data == nullptr || m_Size < kContainerHeader)
            return Fail(0, "container header");
        if (ReadU32(m_Data + kContainerMagic) != kMagic)
            return Fail(kContainerMagic, "magic");
        const uint64_t scriptOffset = ReadU32(m_Data + kContainerScriptOffset);
        // The minimum of 8 + 360 = 368 also proves that the whole level header, read next, lies
        // inside the block.
        if (scriptOffset < kContainerHeader + kLevelHeader || scriptOffset > m_Size)
            return Fail(kContainerScriptOffset, "script offset");

        const uint64_t level = kContainerHeader;
        if (!String(level + kLevelId, kStringRecord, "level id") ||
            !String(level + kLevelPackages, kPackageRecord, "level packages"))
            return false;
        // Summed in 64 bits, so a huge stored size cannot wrap round to a small end. A gap before
        // the script part is accepted.
        const uint64_t scenesEnd = level + kLevelHeader + U32(level + kLevelScenesSize);
        if (scenesEnd > scriptOffset)
            return Fail(level + kLevelScenesSize, "level scenes size");
        const uint32_t sceneCount = U32(level + kLevelSceneCount);
        uint64_t scene = level + kLevelHeader;
        for (uint32_t i = 0; i < sceneCount; ++i)
        {
            if (!Scene(scene, scenesEnd))
                return false;
            // Scene has just proved this size to be at least kSceneHeader and within scenesEnd, so
            // the walk moves forward and stays in range.
            scene += U32(scene + kSceneSize);
        }
        return true;
    }

private:
    uint32_t U32(uint64_t at) const { return ReadU32(m_Data + at); }
    // The stored form of ob::String: its capacity, a length below it, no NUL inside the text and
    // the terminator at the length. The hash is not checked: readers compute their own.
    bool String(uint64_t at, size_t size, const char* field)
    {
        // The text starts after 8 bytes, so a 96-byte record has capacity 88 and holds at most 87
        // characters.
        const size_t capacity = size - 8;
        uint16_t length = 0;
        uint16_t storedCapacity = 0;
        std::memcpy(&length, m_Data + at, 2);
        std::memcpy(&storedCapacity, m_Data + at + 2, 2);
        const uint8_t* chars = m_Data + at + 8;
        // The order of the tests matters: chars[length] is read only once length is known to be
        // below the capacity.
        if (storedCapacity != capacity || length > capacity - 1 || chars[length] != 0 ||
            std::memchr(chars, 0, length) != nullptr)
            return Fail(at, field);
        return true;
    }

    bool Scene(uint64_t scene, uint64_t end)
    {
        if (!Inside(scene, kSceneHeader, end))
            return Fail(scene, "scene record");
        const uint64_t size = U32(scene + kSceneSize);
        if (size < kSceneHeader || !Inside(scene, size, end))
            return Fail(scene + kSceneSize, "scene size");
        if (!String(scene + kSceneId, kStringRecord, "scene id") ||
            !String(scene + kScenePackages, kPackageRecord, "scene packages"))
            return false;
        // Objects are bounded by their own scene's end, so none can reach into the next scene.
        // Bytes left over after the last object are accepted.
        const uint64_t sceneEnd = scene + size;
        const uint32_t count = U32(scene + kSceneObjectCount);
        uint64_t object = scene + kSceneHeader;
        for (uint32_t i = 0; i < count; ++i)
            if (!Object(object, sceneEnd, 0))
                return false;
        return true;
    }

    // Checks the record at object inside [object, end) and moves object past it.
    bool Object(uint64_t& object, uint64_t end, int depth)
    {
        if (!Inside(object, kObjectHeader, end))
            return Fail(object, "object record");
        if (!String(object + kObjectId, kStringRecord, "object id") ||
            !String(object + kObjectType, kStringRecord, "object type"))
            return false;
        // Needs 64 bits: a count of 22369622 times 192 is 4294967424, which in 32 bits would wrap
        // to 128 and could pass the range check.
        const uint64_t properties = U32(object + kObjectPropertyCount);
        const uint64_t label = object + kObjectHeader + kProperty * properties;
        if (!Inside(object + kObjectHeader, kProperty * properties, end))
            return Fail(object + kObjectPropertyCount, "property count");
        for (uint64_t p = object + kObjectHeader; p < label; p += kProperty)
            if (!String(p, kStringRecord, "property key") ||
                !String(p + kStringRecord, kStringRecord, "property value"))
                return false;
        const uint64_t labelSize = U32(object + kObjectLabelSize);
        if (labelSize % 4 != 0 || !Inside(label, labelSize, end))
            return Fail(object + kObjectLabelSize, "label size");
        // ObjectRecord::Label hands out a plain character pointer, so a zero must lie within the
        // label's own bytes.
        if (labelSize != 0 && std::memchr(m_Data + label, 0, labelSize) == nullptr)
            return Fail(label, "label text");
        const uint64_t section = label + labelSize;
        const uint32_t kind = U32(object + kObjectKind);
        switch (kind)
        {
        case kRecordGroup:
        {
            // A scene's own objects have depth 0, so groups at depths 0 to 63 pass and a 65th
            // level is refused. This also bounds the recursion of Object.
            if (depth >= kMaxGroupDepth)
                return Fail(object + kObjectKind, "group depth");
            if (!Inside(section, kGroupHeader, end))
                return Fail(section, "group section");
            const uint64_t size = U32(section + kGroupSize);
            if (size < kGroupHeader || !Inside(section, size, end))
                return Fail(section + kGroupSize, "group size");
            const uint32_t children = U32(section + kGroupChildCount);
            uint64_t child = section + kGroupHeader;
            // Children are held to the group's stated size, not to the parent's end, because that
            // size is what later skips the group.
            for (uint32_t i = 0; i < children; ++i)
                if (!Object(child, section + size, depth + 1))
                    return false;
            break;
        }
        case kRecordArea:
        {
            if (!Inside(section, kAreaHeader, end))
                return Fail(section, "area section");
            const uint64_t points = U32(section + kAreaPointCount);
            if (!Inside(section + kAreaHeader, kAreaPoint * points, end))
                return Fail(section + kAreaPointCount, "area point count");
            break;
        }
        case kRecordImage:
            if (!Inside(section, kImageSection, end))
                return Fail(section, "image section");
            if (!String(section + kImageId, kStringRecord, "image id"))
                return false;
            break;
        case kRecordClip:
            if (!Inside(section, kClipSection, end))
                return Fail(section, "clip section");
            if (!String(section + kClipId, kStringRecord, "clip id"))
                return false;
            break;
        case kRecordVideo:
            if (!Inside(section, kVideoSection, end))
                return Fail(section, "video section");
            if (!String(section + kVideoId, kStringRecord, "video id"))
                return false;
            break;
        default:
            return Fail(object + kObjectKind, "object kind");
        }
        // The switch has already checked the fields SectionSize reads. A group is left by its
        // stored size, not where its last child ended, exactly as Next does.
        object = section + SectionSize(m_Data, kind, section);
        return true;
    }
};

} // namespace

// Knows nothing of the parent: after the last sibling it returns a view of whatever bytes follow,
// not a null one. Loops must be bounded by ObjectCount or GroupChildCount.
ObjectRecord ObjectRecord::Next() const
{
    const uint64_t section = SectionOffset();
    const uint64_t size = SectionSize(m_Block, Kind(), section);
    if (size == 0)
        return {};
    return {m_Block, static_cast<size_t>(section + size)};
}

// The error is written only on refusal; after success it keeps its earlier content.
bool ValidateLevelBlock(const uint8_t* data, size_t size, LevelBlockError* error)
{
    return Validator(data, size, error).Run();
}

namespace level_write
{

// Shifting fixes the byte order whatever the host: 0x01020304 is appended as 04 03 02 01.
void U32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void I32(std::vector<uint8_t>& out, int32_t v)
{
    U32(out, static_cast<uint32_t>(v));
}

void F32(std::vector<uint8_t>& out, float v)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    U32(out, bits);
}

// Low half first, the order in which RecordView::Guid joins the halves.
void Guid(std::vector<uint8_t>& out, uint64_t guid)
{
    U32(out, static_cast<uint32_t>(guid));
    U32(out, static_cast<uint32_t>(guid >> 32));
}

void Color(std::vector<uint8_t>& out, const ob::misc::Color& c)
{
    for (int16_t channel : {c.r, c.g, c.b, c.a})
    {
        const auto v = static_cast<uint16_t>(channel);
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
}

void Vec(std::vector<uint8_t>& out, const ob::misc::FloatVector& v)
{
    F32(out, v.x);
    F32(out, v.y);
}

void String(std::vector<uint8_t>& out, const std::string& text, bool hashed)
{
    ob::ShortString s(std::string_view(text.data(), text.size()));
    if (hashed)
        s.UpdateHash();
    // Keeps an index and not a pointer, since resize may move the buffer.
    const size_t at = out.size();
    out.resize(at + kStringRecord);
    s.WriteStored(out.data() + at);
}

void PackageList(std::vector<uint8_t>& out, const std::string& text)
{
    PackageString s(std::string_view(text.data(), text.size()));
    const size_t at = out.size();
    out.resize(at + kPackageRecord);
    s.WriteStored(out.data() + at);
}

// Leaves room for at least one zero: lengths 1 to 3 take 4 bytes, and 4 to 7 take 8.
uint32_t LabelSize(size_t length)
{
    return length == 0 ? 0 : static_cast<uint32_t>((length & ~static_cast<size_t>(3)) + 4);
}

void Label(std::vector<uint8_t>& out, const std::string& text)
{
    // The text counts only up to its first zero character. A label size field must use this same
    // length, as text.size() can be larger and the section would then be looked for too far on.
    const size_t length = std::strlen(text.c_str());
    const uint32_t size = LabelSize(length);
    const size_t at = out.size();
    out.resize(at + size, 0);
    std::memcpy(out.data() + at, text.data(), length);
}

// Overwrites four bytes already present, for a value known only after later data is written. A
// pointer into a growing vector must be taken after the last append.
void PatchU32(uint8_t* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace level_write

} // namespace qe

/*
 * Turns clip documents into one flat byte block and back: a header, one sized record per node and
 * a terminator of size zero. Writing adds up the nodes' stored sizes, then fills a zeroed buffer
 * of that length at fixed offsets. Reading runs ValidateClipData over the whole block before
 * ReadClipData copies anything out, and both decode records through ClipRecordView::Read, whose
 * Reader remembers the first failure. BaseSize ties the two directions together, since it says
 * where a record's arrays begin. WriteNode and Read must agree on the order of those arrays: path
 * points, keys, sounds, events.
 */
#include "engine/misc/anim/ClipData.h"

#include <cstring>
#include <string_view>

namespace ob::misc::anim
{

using namespace clipdata;

// Size of a record's fixed part, and so the offset of its first array. Zero stands for a kind this
// code does not know; Read and ReadClipData rely on that to tell such records apart.
uint32_t clipdata::BaseSize(int32_t kind)
{
    switch (kind)
    {
    case kClipNodePath:
        return kPathBaseSize;
    case kClipNodeImage:
        return kImageBaseSize;
    case kClipNodeParticle:
        return kParticleBaseSize;
    case kClipNodeClip:
        return kClipBaseSize;
    case kClipNodeText:
        return kTextBaseSize;
    default:
        return 0;
    }
}

// Compares exactly, without tolerance: keys that differ in the last bit of a float are unequal,
// and a key holding a NaN is not even equal to itself.
bool KeyPoint::operator==(const KeyPoint& o) const
{
    for (size_t i = 0; i < 4; ++i)
        if (m_Corners[i].x != o.m_Corners[i].x || m_Corners[i].y != o.m_Corners[i].y)
            return false;
    return m_Time == o.m_Time && m_Position.x == o.m_Position.x && m_Position.y == o.m_Position.y &&
           m_PathParam == o.m_PathParam && m_Angle == o.m_Angle && m_Color == o.m_Color &&
           m_FlipFlags == o.m_FlipFlags && m_PlayFlags == o.m_PlayFlags && m_Interpolate == o.m_Interpolate;
}

// Must match what WriteNode lays down, because the result is stored as the record's size, decides
// where the next record starts and is checked against the counts on reading. Points left in a node
// that is not a path are neither sized nor written.
uint32_t ClipNode::StoredSize() const
{
    uint32_t size = BaseSize(m_Kind);
    if (m_Kind == kClipNodePath)
        size += kPathPointSize * static_cast<uint32_t>(m_Points.size());
    return size + kKeyPointSize * static_cast<uint32_t>(m_Keys.size()) +
           kSoundPointSize * static_cast<uint32_t>(m_Sounds.size()) +
           kEventSize * static_cast<uint32_t>(m_Events.size());
}

uint32_t ClipDocument::StoredSize() const
{
    uint32_t size = kHeaderSize + kTerminatorSize;
    for (const ClipNode& node : m_Nodes)
        size += node.StoredSize();
    return size;
}

namespace
{

// ---- writing ----

class Writer
{
public:
    // Keeps a reference and never grows the vector, so the caller must size it for every offset
    // used and keep it alive.
    explicit Writer(std::vector<uint8_t>& out) : m_Out(out) {}

    // Numbers are copied as they lie in memory, in the host's byte order; memcpy lets the offset
    // be unaligned.
    void I32(size_t at, int32_t v) { Raw(at, &v, 4); }
    void F32(size_t at, float v) { Raw(at, &v, 4); }
    void U8(size_t at, uint8_t v) { m_Out[at] = v; }
    void U16(size_t at, uint16_t v) { Raw(at, &v, 2); }
    void Vector(size_t at, const FloatVector& v)
    {
        F32(at, v.x);
        F32(at + 4, v.y);
    }
    void CornersAt(size_t at, const Corners& c)
    {
        for (size_t i = 0; i < 4; ++i)
            Vector(at + 8 * i, c[i]);
    }
    // Two bytes per channel, eight in all, stored as r, g, b, a however Color arranges them.
    void ColorAt(size_t at, const Color& c)
    {
        Raw(at, &c.r, 2);
        Raw(at + 2, &c.g, 2);
        Raw(at + 4, &c.b, 2);
        Raw(at + 6, &c.a, 2);
    }
    void Floats4(size_t at, const std::array<float, 4>& v)
    {
        for (size_t i = 0; i < 4; ++i)
            F32(at + 4 * i, v[i]);
    }
    // An engine string of the given capacity: the text is at most capacity - 1 bytes.
    void String(size_t at, std::string_view text, uint32_t capacity)
    {
        // At capacity 16 a text of 20 bytes keeps 15. The closing zero is not written here but
        // comes from the zeroed buffer. The capacity must be at least 1, or capacity - 1 would
        // wrap.
        if (text.size() > capacity - 1)
            text = text.substr(0, capacity - 1);
        // Eight bytes precede the text: length, capacity, hash and a zero. For "abc" at capacity
        // 16 they hold 3, 16, the hash of the three letters and 0, and the letters start at at +
        // 8.
        U16(at, static_cast<uint16_t>(text.size()));
        U16(at + 2, static_cast<uint16_t>(capacity));
        U16(at + 4, text.empty() ? 0 : ob::ShortString::Hash(text.data(), text.size()));
        U16(at + 6, 0);
        if (!text.empty())
            Raw(at + 8, text.data(), text.size());
    }
    void Raw(size_t at, const void* data, size_t n) { std::memcpy(m_Out.data() + at, data, n); }

private:
    std::vector<uint8_t>& m_Out;
};

void WriteKey(Writer& w, size_t at, const KeyPoint& k)
{
    w.I32(at + kKeyTime, k.m_Time);
    w.Vector(at + kKeyPosition, k.m_Position);
    w.F32(at + kKeyPathParam, k.m_PathParam);
    w.CornersAt(at + kKeyCorners, k.m_Corners);
    w.F32(at + kKeyAngle, k.m_Angle);
    w.ColorAt(at + kKeyColor, k.m_Color);
    w.I32(at + kKeyFlip, k.m_FlipFlags);
    w.I32(at + kKeyPlayFlags, k.m_PlayFlags);
    w.U8(at + kKeyInterpolate, k.m_Interpolate ? 1 : 0);
}

void WriteNode(Writer& w, size_t at, const ClipNode& n)
{
    // WriteClipData advances by this same StoredSize, so the stored value leads a reader exactly
    // to the next record.
    w.I32(at + kRecSize, static_cast<int32_t>(n.StoredSize()));
    w.I32(at + kRecKind, n.m_Kind);
    w.String(at + kRecId, n.m_Id.View(), kStringCapacity);
    w.Vector(at + kRecPosition, n.m_Position);
    w.CornersAt(at + kRecCorners, n.m_Corners);
    w.F32(at + kRecAngle, n.m_Angle);
    w.ColorAt(at + kRecColor, n.m_Color);
    w.I32(at + kRecFlip, n.m_Flip);
    w.I32(at + kRecUserFlags, n.m_UserFlags);
    w.I32(at + kRecRepeatMode, n.m_RepeatMode);
    w.I32(at + kRecDirection, n.m_Direction);
    w.String(at + kRecPath, n.m_Path.View(), kStringCapacity);
    w.U8(at + kRecSnap, n.m_Snap ? 1 : 0);
    w.U8(at + kRecAdditive, n.m_Additive ? 1 : 0);
    w.U8(at + kRecVisible, n.m_Visible ? 1 : 0);
    // Each count takes one byte, so a record can describe at most 255 keys, sounds and events.
    // Read works out the expected record size from them.
    w.U8(at + kRecKeyCount, static_cast<uint8_t>(n.m_Keys.size()));
    w.U8(at + kRecSoundCount, static_cast<uint8_t>(n.m_Sounds.size()));
    w.U8(at + kRecEventCount, static_cast<uint8_t>(n.m_Events.size()));

    // Cursor over the arrays behind the fixed part. In the switch only path points move it, while
    // the fields of a kind are addressed from at; the loops below go on from wherever it stands.
    size_t arrays = at + BaseSize(n.m_Kind);
    switch (n.m_Kind)
    {
    case kClipNodePath:
        w.U8(at + kPathClosed, n.m_Closed ? 1 : 0);
        w.U8(at + kPathPointCount, static_cast<uint8_t>(n.m_Points.size()));
        for (const PathPointRecord& p : n.m_Points)
        {
            w.Vector(arrays, p.m_P1);
            w.Vector(arrays + 8, p.m_P2);
            w.Vector(arrays + 16, p.m_Anchor);
            arrays += kPathPointSize;
        }
        break;
    case kClipNodeImage:
        w.String(at + kImageId, n.m_ResourceId.View(), kStringCapacity);
        break;
    case kClipNodeParticle:
        w.String(at + kParticleId, n.m_ResourceId.View(), kStringCapacity);
        w.I32(at + kParticleAdvanceTime, n.m_AdvanceTime);
        w.U8(at + kParticleFixEmit, n.m_FixEmit ? 1 : 0);
        w.U8(at + kParticleScale, n.m_Scale ? 1 : 0);
        break;
    case kClipNodeClip:
        w.String(at + kClipId, n.m_ResourceId.View(), kStringCapacity);
        break;
    case kClipNodeText:
        w.String(at + kTextFont, n.m_Font.View(), kStringCapacity);
        w.I32(at + kTextFlags, n.m_TextFlags);
        w.Floats4(at + kTextBounds, n.m_Bounds);
        w.String(at + kTextBackground, n.m_Background.View(), kStringCapacity);
        w.ColorAt(at + kTextBackgroundColor, n.m_BackgroundColor);
        w.Floats4(at + kTextInsets, n.m_Insets);
        // This field has its own capacity, and it has to be the one of the destination string,
        // because Reader::String refuses a different stored capacity.
        w.String(at + kTextText, n.m_Text.View(), kShortStringCapacity);
        break;
    default:
        break;
    }
    for (const KeyPoint& k : n.m_Keys)
    {
        WriteKey(w, arrays, k);
        arrays += kKeyPointSize;
    }
    for (const SoundPoint& s : n.m_Sounds)
    {
        w.I32(arrays + kPointKey, s.m_Key);
        w.String(arrays + kPointId, s.m_Id.View(), kStringCapacity);
        arrays += kSoundPointSize;
    }
    for (const KeyPointEvent& e : n.m_Events)
    {
        w.I32(arrays + kPointKey, e.m_Key);
        w.String(arrays + kPointId, e.m_Id.View(), kStringCapacity);
        arrays += kEventSize;
    }
}

// ---- reading ----

// Bounds-checked little-endian reads from one record; the first read past the end marks it bad.
class Reader
{
public:
    // Borrows the bytes, which must outlive the reader.
    Reader(const uint8_t* data, uint32_t size) : m_Data(data), m_Size(size) {}

    bool Ok() const { return m_Ok; }
    const std::string& Error() const { return m_Error; }
    // The first error is the one kept, since later ones may just follow from it. Once m_Ok is
    // false nothing sets it back.
    void Fail(const std::string& error)
    {
        if (m_Ok)
            m_Error = error;
        m_Ok = false;
    }

    void Raw(uint32_t at, void* out, uint32_t n)
    {
        // Compares n with the room left, because at + n could wrap in 32 bits; testing at > m_Size
        // first keeps the subtraction from wrapping too. With size 100, at 98 and n 4 only 2 bytes
        // are left, so the read fails.
        if (!m_Ok || at > m_Size || n > m_Size - at)
        {
            Fail("field at offset " + std::to_string(at) + " lies past the record's end");
            // Zeros keep the caller's value defined, so a run of fields can be decoded without a
            // check after each one.
            std::memset(out, 0, n);
            return;
        }
        std::memcpy(out, m_Data + at, n);
    }
    int32_t I32(uint32_t at)
    {
        int32_t v = 0;
        Raw(at, &v, 4);
        return v;
    }
    float F32(uint32_t at)
    {
        float v = 0;
        Raw(at, &v, 4);
        return v;
    }
    uint8_t U8(uint32_t at)
    {
        uint8_t v = 0;
        Raw(at, &v, 1);
        return v;
    }
    uint16_t U16(uint32_t at)
    {
        uint16_t v = 0;
        Raw(at, &v, 2);
        return v;
    }
    FloatVector Vector(uint32_t at) { return {F32(at), F32(at + 4)}; }
    Corners CornersAt(uint32_t at)
    {
        Corners c{};
        for (uint32_t i = 0; i < 4; ++i)
            c[i] = Vector(at + 8 * i);
        return c;
    }
    Color ColorAt(uint32_t at)
    {
        Color c;
        Raw(at, &c.r, 2);
        Raw(at + 2, &c.g, 2);
        Raw(at + 4, &c.b, 2);
        Raw(at + 6, &c.a, 2);
        return c;
    }
    std::array<float, 4> Floats4(uint32_t at) { return {F32(at), F32(at + 4), F32(at + 8), F32(at + 12)}; }
    // An engine string: the capacity must be the stored one and the length fit within it.
    template <size_t N> void String(uint32_t at, ob::String<char, N>& out)
    {
        // If these two cannot be read, out keeps its old value; if they are read but do not fit,
        // out is cleared. The stored hash is not read.
        const uint16_t length = U16(at);
        const uint16_t capacity = U16(at + 2);
        if (!m_Ok)
            return;
        if (capacity != N || length > N - 1)
        {
            Fail("string at offset " + std::to_string(at) + " has length " + std::to_string(length) +
                 " and capacity " + std::to_string(capacity) + " (at most " + std::to_string(N - 1) +
                 " characters of " + std::to_string(N) + ")");
            out.Assign(std::string_view());
            return;
        }
        // The length is at most N - 1 here, so a zero follows the text in chars.
        char chars[N] = {};
        Raw(at + 8, chars, length);
        out.Assign(std::string_view(chars, length)); // stops at a zero inside the text
    }

private:
    const uint8_t* m_Data;
    uint32_t m_Size;
    bool m_Ok = true;
    std::string m_Error;
};

// Mirrors WriteKey through the same offsets. A read past the end shows up in r and not in the
// returned key, so the caller has to check r.
KeyPoint ReadKey(Reader& r, uint32_t at)
{
    KeyPoint k;
    k.m_Time = r.I32(at + kKeyTime);
    k.m_Position = r.Vector(at + kKeyPosition);
    k.m_PathParam = r.F32(at + kKeyPathParam);
    k.m_Corners = r.CornersAt(at + kKeyCorners);
    k.m_Angle = r.F32(at + kKeyAngle);
    k.m_Color = r.ColorAt(at + kKeyColor);
    k.m_FlipFlags = r.I32(at + kKeyFlip);
    k.m_PlayFlags = r.I32(at + kKeyPlayFlags);
    k.m_Interpolate = r.U8(at + kKeyInterpolate) != 0;
    return k;
}

} // namespace

std::vector<uint8_t> WriteClipData(const ClipDocument& document)
{
    // The zero fill matters: bytes that no field covers, such as the tails of strings, come out as
    // 0 and not as leftovers.
    std::vector<uint8_t> out(document.StoredSize(), 0);
    Writer w(out);
    w.I32(kHeaderTotalSize, static_cast<int32_t>(out.size()));
    w.I32(kHeaderFlags, document.m_AbsoluteTransform ? static_cast<int32_t>(kFlagAbsoluteTransform) : 0);
    w.F32(kHeaderX, document.m_X);
    w.F32(kHeaderY, document.m_Y);
    w.F32(kHeaderW, document.m_W);
    w.F32(kHeaderH, document.m_H);
    size_t at = kHeaderSize;
    for (const ClipNode& node : document.m_Nodes)
    {
        WriteNode(w, at, node);
        at += node.StoredSize();
    }
    // The buffer was sized by the same sums, so at now stands kTerminatorSize bytes before its
    // end.
    w.I32(at, 0); // terminator
    return out;
}

// Gets the kind without decoding the rest. A record too short to hold it gives 0.
int32_t ClipRecordView::Kind() const
{
    Reader r(m_Data, m_Size);
    return r.I32(kRecKind);
}

// An unknown kind still returns true, with just the common part filled, so a caller that needs the
// whole node must test the kind with BaseSize. On false, out may be partly filled and should be
// dropped. A given error string is overwritten on success as well, with an empty one.
bool ClipRecordView::Read(ClipNode& out, std::string* error) const
{
    out = ClipNode();
    Reader r(m_Data, m_Size);
    const int32_t size = r.I32(kRecSize);
    out.m_Kind = r.I32(kRecKind);
    // The stored size and the view's length have to agree. The negative test comes first, so the
    // cast sees no negative value.
    if (r.Ok() && (size < 0 || static_cast<uint32_t>(size) != m_Size || m_Size < kCommonSize))
        r.Fail("record size " + std::to_string(size) + " does not hold the common part");
    // No check is needed between these fields: after a failure numbers read as zero and strings
    // stay empty, because out was just reset.
    r.String(kRecId, out.m_Id);
    out.m_Position = r.Vector(kRecPosition);
    out.m_Corners = r.CornersAt(kRecCorners);
    out.m_Angle = r.F32(kRecAngle);
    out.m_Color = r.ColorAt(kRecColor);
    out.m_Flip = r.I32(kRecFlip);
    out.m_UserFlags = r.I32(kRecUserFlags);
    out.m_RepeatMode = r.I32(kRecRepeatMode);
    out.m_Direction = r.I32(kRecDirection);
    r.String(kRecPath, out.m_Path);
    out.m_Snap = r.U8(kRecSnap) != 0;
    out.m_Additive = r.U8(kRecAdditive) != 0;
    out.m_Visible = r.U8(kRecVisible) != 0;
    const uint32_t keys = r.U8(kRecKeyCount);
    const uint32_t sounds = r.U8(kRecSoundCount);
    const uint32_t events = r.U8(kRecEventCount);

    const uint32_t base = BaseSize(out.m_Kind);
    // Two cases end here: a failure so far, and an unknown kind, whose layout past the common part
    // cannot be told.
    if (base == 0 || !r.Ok())
    {
        if (error != nullptr)
            *error = r.Error();
        return r.Ok();
    }

    uint32_t points = 0;
    if (out.m_Kind == kClipNodePath)
    {
        out.m_Closed = r.U8(kPathClosed) != 0;
        points = r.U8(kPathPointCount);
    }
    // The size must match exactly. A path with 2 points and 3 keys, and nothing else, has base + 2
    // * kPathPointSize + 3 * kKeyPointSize bytes, so a count that disagrees is caught before any
    // array is read.
    const uint32_t expected = base + kPathPointSize * points + kKeyPointSize * keys +
                              kSoundPointSize * sounds + kEventSize * events;
    if (r.Ok() && expected != m_Size)
        r.Fail("record of kind " + std::to_string(out.m_Kind) + " has size " + std::to_string(m_Size) +
               " where its counts give " + std::to_string(expected));

    switch (out.m_Kind)
    {
    case kClipNodeImage:
        r.String(kImageId, out.m_ResourceId);
        break;
    case kClipNodeParticle:
        r.String(kParticleId, out.m_ResourceId);
        out.m_AdvanceTime = r.I32(kParticleAdvanceTime);
        out.m_FixEmit = r.U8(kParticleFixEmit) != 0;
        out.m_Scale = r.U8(kParticleScale) != 0;
        break;
    case kClipNodeClip:
        r.String(kClipId, out.m_ResourceId);
        break;
    case kClipNodeText:
        r.String(kTextFont, out.m_Font);
        out.m_TextFlags = r.I32(kTextFlags);
        out.m_Bounds = r.Floats4(kTextBounds);
        r.String(kTextBackground, out.m_Background);
        out.m_BackgroundColor = r.ColorAt(kTextBackgroundColor);
        out.m_Insets = r.Floats4(kTextInsets);
        r.String(kTextText, out.m_Text);
        break;
    default:
        break;
    }

    uint32_t at = base;
    // With the size confirmed, at reaches m_Size exactly after the four loops. After a mismatch
    // the arrays stay empty.
    if (r.Ok())
    {
        for (uint32_t i = 0; i < points; ++i, at += kPathPointSize)
            out.m_Points.push_back({r.Vector(at), r.Vector(at + 8), r.Vector(at + 16)});
        for (uint32_t i = 0; i < keys; ++i, at += kKeyPointSize)
            out.m_Keys.push_back(ReadKey(r, at));
        for (uint32_t i = 0; i < sounds; ++i, at += kSoundPointSize)
        {
            SoundPoint s;
            s.m_Key = r.I32(at + kPointKey);
            r.String(at + kPointId, s.m_Id);
            out.m_Sounds.push_back(s);
        }
        for (uint32_t i = 0; i < events; ++i, at += kEventSize)
        {
            KeyPointEvent e;
            e.m_Key = r.I32(at + kPointKey);
            r.String(at + kPointId, e.m_Id);
            out.m_Events.push_back(e);
        }
    }
    if (error != nullptr)
        *error = r.Error();
    return r.Ok();
}

// Walks the block and decodes every record, so that on true ReadClipData can take them without
// checking again. The views in records point into data, which must outlive them; on failure
// records holds those accepted before the bad one.
bool ValidateClipData(const uint8_t* data, size_t size, std::string& error,
                      std::vector<ClipRecordView>* records)
{
    error.clear();
    if (records != nullptr)
        records->clear();
    if (data == nullptr || size < kHeaderSize + kTerminatorSize)
    {
        error = "block of " + std::to_string(size) + " bytes is shorter than a header and a terminator";
        return false;
    }
    int32_t total = 0;
    std::memcpy(&total, data + kHeaderTotalSize, 4);
    // A negative total fails the first comparison, so the cast in the second sees a positive
    // value. The total may be smaller than size, and the bytes past it are then ignored.
    if (total < static_cast<int32_t>(kHeaderSize + kTerminatorSize) || static_cast<size_t>(total) > size)
    {
        error = "block size " + std::to_string(total) + " does not fit the " + std::to_string(size) +
                " bytes of data";
        return false;
    }
    const uint32_t end = static_cast<uint32_t>(total);
    uint32_t at = kHeaderSize;
    ClipNode scratch;
    for (;;)
    {
        if (end - at < kTerminatorSize)
        {
            error = "no terminator before the block's end";
            return false;
        }
        // The size leads each record. It is copied out because a record may start at an unaligned
        // address.
        int32_t recordSize = 0;
        std::memcpy(&recordSize, data + at, 4);
        if (recordSize == 0)
        {
            // The terminator closes the block; a zero size anywhere else is a broken record.
            if (at + kTerminatorSize == end)
                return true;
            error = "record at offset " + std::to_string(at) + " has size 0 before the block's end at " +
                    std::to_string(end);
            return false;
        }
        // Leave room for the terminator after the record.
        if (recordSize < static_cast<int32_t>(kCommonSize) ||
            static_cast<uint32_t>(recordSize) > end - at - kTerminatorSize)
        {
            error = "record at offset " + std::to_string(at) + " has size " + std::to_string(recordSize) +
                    ", which does not fit the block of " + std::to_string(end) + " bytes";
            return false;
        }
        const ClipRecordView view{data + at, static_cast<uint32_t>(recordSize)};
        std::string recordError;
        // Read resets scratch itself, so nothing carries over from one record to the next. Records
        // of an unknown kind pass.
        if (!view.Read(scratch, &recordError))
        {
            error = "record at offset " + std::to_string(at) + ": " + recordError;
            return false;
        }
        if (records != nullptr)
            records->push_back(view);
        at += static_cast<uint32_t>(recordSize);
    }
}

bool ReadClipData(const uint8_t* data, size_t size, ClipDocument& out, std::string& error)
{
    // Cleared before validation, so a failure leaves an empty document and not the old one.
    out = ClipDocument();
    std::vector<ClipRecordView> records;
    if (!ValidateClipData(data, size, error, &records))
        return false;
    // Validation has shown that the header is present, so plain copies will do. Of the flags, one
    // bit is kept.
    int32_t flags = 0;
    std::memcpy(&flags, data + kHeaderFlags, 4);
    out.m_AbsoluteTransform = (flags & kFlagAbsoluteTransform) != 0;
    std::memcpy(&out.m_X, data + kHeaderX, 4);
    std::memcpy(&out.m_Y, data + kHeaderY, 4);
    std::memcpy(&out.m_W, data + kHeaderW, 4);
    std::memcpy(&out.m_H, data + kHeaderH, 4);
    for (const ClipRecordView& view : records)
    {
        // Unknown kinds are valid but have no node form here, so writing the document out again
        // gives a block without them.
        if (clipdata::BaseSize(view.Kind()) == 0)
            continue;
        ClipNode node;
        // The result needs no check, as the same bytes have just been decoded in ValidateClipData.
        view.Read(node);
        out.m_Nodes.push_back(std::move(node));
    }
    return true;
}

} // namespace ob::misc::anim

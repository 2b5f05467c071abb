/*
 * Turns clip XML into a ClipDocument and then into the flat block. The XML reader calls back at
 * each element start, attribute and element end, and one ParserState carries everything between
 * the calls. An element's start decides its role and appends an empty record, its attributes then
 * fill the last record of that role, and its end closes it. The block size is tracked while
 * parsing, so an oversized clip stops the reader early. The caller's output is written only after
 * the whole text has passed.
 */
#include "engine/misc/anim/ClipsXmlParser.h"

#include "engine/core/XmlParse.h"
#include "engine/diag/CLog.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace ob::misc::anim
{

namespace
{

using namespace clipdata;

// Values are read into a buffer of this size in the clip tools; longer ones are refused.
constexpr uint32_t kMaxValueLength = 1024;

// ---- values ----

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// One number at the front of text (spaces skipped, a '+' allowed); false when there is none.
template <typename T> bool TakeNumber(std::string_view& text, T& out)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    // from_chars rejects a leading '+', so it is stepped over here. In "+-5" it is left in place,
    // which makes the read fail instead of yielding -5.
    if (i < text.size() && text[i] == '+' && (i + 1 >= text.size() || text[i + 1] != '-'))
        ++i;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = std::from_chars(first, last, out, std::chars_format::general);
    else
        r = std::from_chars(first, last, out, 10);
    // A number too large for T fails here just like text that is no number, and text is left
    // unadvanced.
    if (r.ec != std::errc())
        return false;
    // What follows the number stays in text for the next call, which is how ReadFloats walks a
    // list.
    text.remove_prefix(static_cast<size_t>(r.ptr - text.data()));
    return true;
}

// Up to count floats; the ones missing at the end (or after a text that is no number) keep their value.
void ReadFloats(std::string_view text, float* out, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        float v = 0.0f;
        // Only white space separates numbers: "1 2" sets two values, while "1,2" sets the first
        // and stops at the comma.
        if (!TakeNumber(text, v))
            return;
        out[i] = v;
    }
}

float ReadFloat(std::string_view text)
{
    float v = 0.0f;
    ReadFloats(text, &v, 1);
    return v;
}

// A signed decimal; values written unsigned (colours up to 4294967295) keep their 32 bits.
int32_t ReadInt(std::string_view text)
{
    int64_t v = 0;
    // Parsing in 64 bits lets both spellings of a colour through: 4294901760 and -65536 both end
    // as 0xFFFF0000. Anything outside the two 32-bit ranges gives 0, and "12.7" gives 12 because
    // reading stops at the point.
    if (!TakeNumber(text, v) || v < INT32_MIN || v > static_cast<int64_t>(UINT32_MAX))
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

bool ReadBool(std::string_view text)
{
    // The match is exact, so "True", "1" and " true" are all false.
    return text == "true";
}

Color ReadColor(std::string_view text)
{
    const uint32_t argb = static_cast<uint32_t>(ReadInt(text));
    Color c;
    ob::graphics::ColorFromArgb(c, argb);
    return c;
}

void ReadVector(std::string_view text, FloatVector& v)
{
    // Starts from the current value, so "5" changes x and keeps y.
    float xy[2] = {v.x, v.y};
    ReadFloats(text, xy, 2);
    v = {xy[0], xy[1]};
}

void ReadCorners(std::string_view text, Corners& c)
{
    // The list is x and y of corner 0, then of corner 1, and so on. Loading the current corners
    // first means that "0 0 10 0" sets corners 0 and 1 and leaves 2 and 3 as they were.
    float f[8];
    for (size_t i = 0; i < 4; ++i)
    {
        f[2 * i] = c[i].x;
        f[2 * i + 1] = c[i].y;
    }
    ReadFloats(text, f, 8);
    for (size_t i = 0; i < 4; ++i)
        c[i] = {f[2 * i], f[2 * i + 1]};
}

void ReadFloats4(std::string_view text, std::array<float, 4>& v)
{
    ReadFloats(text, v.data(), 4);
}

// The text up to a zero byte, cut to maxBytes at a UTF-8 character boundary.
std::string_view CutText(std::string_view text, size_t maxBytes, const char* key)
{
    const size_t zero = text.find('\0');
    if (zero != std::string_view::npos)
        text = text.substr(0, zero);
    if (text.size() <= maxBytes)
        return text;
    size_t cut = maxBytes;
    // text[cut] is the first byte to be dropped. If it continues a character, the cut moves back
    // to that character's lead byte: with a limit of 55 and a two-byte character at bytes 54 and
    // 55, 54 bytes are kept.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    ob::diag::CLog::Instance().Write("res", 2, "ClipsXmlParser - value of '%s' cut to %u bytes", key,
                                     static_cast<unsigned>(cut));
    return text.substr(0, cut);
}

template <size_t N> void ReadString(std::string_view text, ob::String<char, N>& out, const char* key)
{
    // One of the N characters is held back for the closing zero, hence 87 bytes for N = 88 and 55
    // for N = 56.
    out.Assign(CutText(text, N - 1, key));
}

// ---- the parser ----

enum class Role : uint8_t
{
    Ignored,
    Root,
    Node,
    Point,
    Key,
    Sound,
    Event,
};

// Lives on the stack of ParseClipXml for one parse and reaches the callbacks as their context
// pointer. At most one node, and within it one child, is open at a time.
struct ParserState
{
    ClipDocument document;
    // Indexed by element depth. OnElementStart sets the entry, OnAttribute reads it to choose the
    // record to fill, and OnElementEnd clears it.
    Role roles[ob::core::kXmlStackDepth + 1] = {};
    int rootDepth = -1; // depth of the open "Clip", -1 when none is open
    bool rootDone = false;
    bool nodeOpen = false;  // the last node of the document is being read
    int nodeDepth = -1;     // its element's depth
    bool childOpen = false; // a "p", "kp", "sd" or "kpid" of it is being read
    uint32_t committed = 0; // stored size of the header, the finished records and the terminator
    bool failed = false;

    // Needs at least one node in the list. The reference is lost when the next node is pushed, so
    // it must not be kept across callbacks.
    ClipNode& Node() { return document.m_Nodes.back(); }
};

bool NameIs(const ob::core::XmlElementRecord& rec, std::string_view name)
{
    return std::string_view(rec.m_Name, rec.m_NameLength) == name;
}

bool Fail(ParserState& s)
{
    s.failed = true;
    return false; // stops the reader
}

bool TooMany(ParserState& s, const char* what)
{
    ob::diag::ShowMessage(3, "Error", "%s", what);
    return Fail(s);
}

// The open record grew: the block must stay within the working buffer.
bool CheckSize(ParserState& s)
{
    // Example: with nothing finished, committed is 24 + 4 = 28; an open image with two keypoints
    // adds 372 + 2 * 72 = 516, giving 544. Strings are stored at fixed width, so attributes cannot
    // change the size and checking at element starts is enough.
    const uint64_t total = static_cast<uint64_t>(s.committed) + s.Node().StoredSize();
    if (total <= kMaxBlockSize)
        return true;
    ob::diag::CLog::Instance().Write("res", 3, "ClipsXmlParser - clip data would exceed %u bytes, aborting",
                                     static_cast<unsigned>(kMaxBlockSize));
    return Fail(s);
}

// Gives 0 for a name that is no node. Case matters: "clip" is a nested clip node, while "Clip" is
// the root and is handled before this is called.
int32_t NodeKind(const ob::core::XmlElementRecord& rec)
{
    if (NameIs(rec, "path"))
        return kClipNodePath;
    if (NameIs(rec, "image"))
        return kClipNodeImage;
    if (NameIs(rec, "particle"))
        return kClipNodeParticle;
    if (NameIs(rec, "clip"))
        return kClipNodeClip;
    if (NameIs(rec, "text"))
        return kClipNodeText;
    return 0;
}

bool OnElementStart(void* context, ob::core::XmlElementRecord* stack, int depth)
{
    auto& s = *static_cast<ParserState*>(context);
    const ob::core::XmlElementRecord& rec = stack[depth];
    s.roles[depth] = Role::Ignored;

    if (NameIs(rec, "Clip"))
    {
        // A new clip starts over, wherever it stands; whatever was open around it ends with nothing.
        s.document = ClipDocument();
        // If an enclosing node kept its role, its end would call Node() on the replaced list,
        // which may be empty. An enclosing "Clip" is dropped the same way, so what follows the
        // inner one's end inside it is ignored.
        for (int d = 0; d < depth; ++d)
            s.roles[d] = Role::Ignored;
        s.roles[depth] = Role::Root;
        s.rootDepth = depth;
        s.rootDone = false;
        s.nodeOpen = s.childOpen = false;
        s.committed = kHeaderSize + kTerminatorSize;
        return true;
    }
    if (s.rootDepth < 0 || depth <= s.rootDepth)
        return true;

    if (!s.nodeOpen)
    {
        // Other kinds are accepted at any depth below the root while no node is open, so an image
        // inside an unrecognised wrapper element still becomes a node, but a path there does not.
        const int32_t kind = NodeKind(rec);
        // Paths count only as direct children of the clip.
        if (kind == 0 || (kind == kClipNodePath && depth != s.rootDepth + 1))
            return true;
        ClipNode node;
        node.m_Kind = kind;
        // Nodes are appended in the order of their start tags, which becomes the record order of
        // the block.
        s.document.m_Nodes.push_back(node);
        s.nodeOpen = true;
        s.nodeDepth = depth;
        s.roles[depth] = Role::Node;
        return CheckSize(s);
    }
    // Points, keypoints, sound points and events are direct children of their node.
    if (s.childOpen || depth != s.nodeDepth + 1)
        return true;

    ClipNode& node = s.Node();
    if (NameIs(rec, "kp"))
    {
        // Checked before the append because each count takes a single byte in the record, so 255
        // is the largest that fits. The same holds for the other three arrays.
        if (node.m_Keys.size() >= kMaxArrayCount)
            return TooMany(s, "ClipsXmlParser - clip can't have more than 255 keypoints, aborting");
        node.m_Keys.emplace_back();
        s.roles[depth] = Role::Key;
    }
    else if (NameIs(rec, "sd"))
    {
        if (node.m_Sounds.size() >= kMaxArrayCount)
            return TooMany(s, "ClipsXmlParser - clip can't have more than 255 soundpoints, aborting");
        node.m_Sounds.emplace_back();
        s.roles[depth] = Role::Sound;
    }
    else if (NameIs(rec, "kpid"))
    {
        if (node.m_Events.size() >= kMaxArrayCount)
            return TooMany(s, "ClipsXmlParser - clip can't have more than 255 soundpoints, aborting");
        node.m_Events.emplace_back();
        s.roles[depth] = Role::Event;
    }
    else if (NameIs(rec, "p") && node.m_Kind == kClipNodePath)
    {
        if (node.m_Points.size() >= kMaxArrayCount)
            return TooMany(s, "ClipsXmlParser - path can't have more than 255 points, aborting");
        node.m_Points.emplace_back();
        s.roles[depth] = Role::Point;
    }
    else
        return true;
    // Left false for unknown children, whose own contents are then skipped by the depth test
    // above.
    s.childOpen = true;
    return CheckSize(s);
}

void RootAttribute(ClipDocument& d, std::string_view key, std::string_view value)
{
    if (key == "x")
        d.m_X = ReadFloat(value);
    else if (key == "y")
        d.m_Y = ReadFloat(value);
    else if (key == "w")
        d.m_W = ReadFloat(value);
    else if (key == "h")
        d.m_H = ReadFloat(value);
    else if (key == "absolute_transform")
        d.m_AbsoluteTransform = ReadBool(value);
}

void NodeAttribute(ClipNode& n, std::string_view key, std::string_view value)
{
    // The common keys are tried first and the kind's own keys only after them. An unknown key, or
    // one that belongs to another kind, changes nothing. If a key is handled twice, the later
    // value is applied over the earlier one.
    if (key == "id")
        ReadString(value, n.m_Id, "id");
    else if (key == "p")
        ReadVector(value, n.m_Position);
    else if (key == "py")
        ReadCorners(value, n.m_Corners);
    else if (key == "a")
        n.m_Angle = ReadFloat(value);
    else if (key == "c")
        n.m_Color = ReadColor(value);
    else if (key == "add_b")
        n.m_Additive = ReadBool(value);
    else if (key == "flip")
        n.m_Flip = ReadInt(value);
    else if (key == "uflags")
        n.m_UserFlags = ReadInt(value);
    else if (key == "vis")
        n.m_Visible = ReadBool(value);
    else if (key == "at")
        n.m_RepeatMode = ReadInt(value);
    else if (key == "ad")
        n.m_Direction = ReadInt(value);
    else if (key == "path")
        ReadString(value, n.m_Path, "path");
    else if (key == "snap")
        n.m_Snap = ReadBool(value);
    else
        switch (n.m_Kind)
        {
        case kClipNodePath:
            // Read as a number, unlike the other switches: "1" closes the path, while "true" is no
            // number, gives 0 and leaves it open.
            if (key == "closed")
                n.m_Closed = ReadInt(value) != 0;
            break;
        case kClipNodeImage:
            if (key == "i_id")
                ReadString(value, n.m_ResourceId, "i_id");
            break;
        case kClipNodeParticle:
            if (key == "p_id")
                ReadString(value, n.m_ResourceId, "p_id");
            else if (key == "adv_time")
                n.m_AdvanceTime = ReadInt(value);
            else if (key == "fix_emit")
                n.m_FixEmit = ReadBool(value);
            else if (key == "scale")
                n.m_Scale = ReadBool(value);
            break;
        case kClipNodeClip:
            if (key == "clip_id")
                ReadString(value, n.m_ResourceId, "clip_id");
            break;
        case kClipNodeText:
            if (key == "ft")
                ReadString(value, n.m_Font, "ft");
            else if (key == "tx_fl")
                n.m_TextFlags = ReadInt(value);
            else if (key == "bnd")
                ReadFloats4(value, n.m_Bounds);
            else if (key == "bk")
                ReadString(value, n.m_Background, "bk");
            else if (key == "bk_c")
                n.m_BackgroundColor = ReadColor(value);
            else if (key == "ins")
                ReadFloats4(value, n.m_Insets);
            else if (key == "tx")
                ReadString(value, n.m_Text, "tx"); // UTF-8 is the narrow code page here
            break;
        default:
            break;
        }
}

// Some keys differ from those of a node: "k" is the position along the path, and the flip flags
// are "fl" instead of "flip". Without "c" the colour stays 0 in all channels, whereas a node's
// starts white.
void KeyAttribute(KeyPoint& k, std::string_view key, std::string_view value)
{
    if (key == "t")
        k.m_Time = ReadInt(value);
    else if (key == "itpl")
        k.m_Interpolate = ReadBool(value);
    else if (key == "p")
        ReadVector(value, k.m_Position);
    else if (key == "k")
        k.m_PathParam = ReadFloat(value);
    else if (key == "py")
        ReadCorners(value, k.m_Corners);
    else if (key == "a")
        k.m_Angle = ReadFloat(value);
    else if (key == "c")
        k.m_Color = ReadColor(value);
    else if (key == "fl")
        k.m_FlipFlags = ReadInt(value);
    else if (key == "cf")
        k.m_PlayFlags = ReadInt(value);
}

// Shared by sound points and keypoint events, which both have m_Key and m_Id. Here "k" is the
// index of a keypoint, not a path parameter.
template <typename T> void KeyedAttribute(T& point, std::string_view key, std::string_view value)
{
    if (key == "k")
        point.m_Key = ReadInt(value);
    else if (key == "id")
        ReadString(value, point.m_Id, "id");
}

void PointAttribute(PathPointRecord& p, std::string_view key, std::string_view value)
{
    if (key == "p1")
        ReadVector(value, p.m_P1);
    else if (key == "p2")
        ReadVector(value, p.m_P2);
    else if (key == "a")
        ReadVector(value, p.m_Anchor);
}

bool OnAttribute(void* context, ob::core::XmlElementRecord*, int depth, const ob::core::XmlText& name,
                 const ob::core::XmlText& value, bool)
{
    auto& s = *static_cast<ParserState*>(context);
    const std::string_view key(name.m_Data, name.m_Length);
    // Comes before the role is looked at, so an overlong value fails the conversion even on an
    // ignored element. The longest accepted value has 1023 characters.
    if (value.m_Length >= kMaxValueLength)
    {
        ob::diag::CLog::Instance().Write(
            "res", 3, "ClipsXmlParser - value of '%.*s' has %u characters (at most %u), aborting",
            static_cast<int>(key.size() > 64 ? 64 : key.size()), key.data(),
            static_cast<unsigned>(value.m_Length), static_cast<unsigned>(kMaxValueLength - 1));
        return Fail(s);
    }
    const std::string_view text(value.m_Data, value.m_Length);
    switch (s.roles[depth])
    {
    case Role::Root:
        RootAttribute(s.document, key, text);
        break;
    case Role::Node:
        NodeAttribute(s.Node(), key, text);
        break;
    case Role::Key:
        KeyAttribute(s.Node().m_Keys.back(), key, text);
        break;
    case Role::Sound:
        KeyedAttribute(s.Node().m_Sounds.back(), key, text);
        break;
    case Role::Event:
        KeyedAttribute(s.Node().m_Events.back(), key, text);
        break;
    case Role::Point:
        PointAttribute(s.Node().m_Points.back(), key, text);
        break;
    case Role::Ignored:
        break;
    }
    return true;
}

bool OnElementEnd(void* context, ob::core::XmlElementRecord*, int depth)
{
    auto& s = *static_cast<ParserState*>(context);
    const Role role = s.roles[depth];
    s.roles[depth] = Role::Ignored;
    switch (role)
    {
    case Role::Root:
        s.rootDepth = -1;
        s.rootDone = true;
        break;
    case Role::Node:
        // The node can no longer grow, so its size moves into committed. From here CheckSize adds
        // only the next open node to it, and no node is counted twice.
        s.committed += s.Node().StoredSize();
        s.nodeOpen = false;
        break;
    case Role::Key:
    case Role::Sound:
    case Role::Event:
    case Role::Point:
        s.childOpen = false;
        break;
    case Role::Ignored:
        break;
    }
    return true;
}

} // namespace

bool ParseClipXml(const char* text, size_t length, ClipDocument& document)
{
    ParserState state;
    const bool read =
        ob::core::XmlParse(text, length, &state, OnElementStart, OnAttribute, nullptr, OnElementEnd, nullptr);
    if (!read)
    {
        ob::diag::CLog::Instance().Write("res", 3, "ClipsXmlParser - the XML text can not be read");
        return false;
    }
    // Set by the callbacks themselves, so a conversion they stopped is refused whatever the reader
    // returned. The cause has already been logged or shown.
    if (state.failed)
        return false;
    // True only once a "Clip" has also ended, so well-formed XML without one is refused too.
    if (!state.rootDone)
    {
        ob::diag::CLog::Instance().Write("res", 3, "ClipsXmlParser - no complete \"Clip\" element");
        return false;
    }
    // Reached only on success; on failure the caller's document keeps its old contents.
    document = std::move(state.document);
    return true;
}

bool ClipsXmlParser(const char* text, size_t length, std::vector<uint8_t>& block)
{
    ClipDocument document;
    if (!ParseClipXml(text, length, document))
        return false;
    block = WriteClipData(document);
    return true;
}

} // namespace ob::misc::anim

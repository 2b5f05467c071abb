/*
 * Turns a WebM file held in memory into VP8 pictures and converts those to 32-bit pixels. Load
 * sends the file through the parser once, and IndexBuilder records where the first frame of each
 * block lies; nothing is decoded at that stage. The cursor walks this index for one track, and the
 * stream reads the bytes of the block under the cursor and hands them to the decoder. VP8 frames
 * build on earlier ones, so cursor and decoder must move together: a move without a decode can
 * spoil the pictures up to the next keyframe. DecodeNext and Seek do nothing until Open has
 * succeeded.
 */
#include "engine/graphics/CWebMStream.h"

#include <vpx/vp8dx.h>
#include <webm/callback.h>
#include <webm/webm_parser.h>

#include <algorithm>
#include <cstring>

namespace ob::graphics
{

// ---- reader ----

int OBMkvReader::Read(int64_t position, int64_t length, uint8_t* destination) const
{
    // The position is checked even for an empty read, so a length of 0 at the very end fails.
    if (position < 0 || length < 0 || position >= m_Length)
        return -1;
    if (length == 0)
        return 0;
    // The subtraction cannot overflow because position is already known to be below m_Length;
    // position + length could, with offsets taken from a damaged file.
    if (m_Memory == nullptr || length > m_Length - position)
        return -1; // a short read reported as success would hand the caller bytes it never got
    std::memcpy(destination, m_Memory + position, static_cast<size_t>(length));
    return 0;
}

int OBMkvReader::Length(int64_t* total, int64_t* available) const
{
    if (m_Memory == nullptr)
        return -1;
    if (total)
        *total = m_Length;
    if (available)
        *available = m_Length;
    return 0;
}

// Reads on from m_Cursor, which only moves forward, so a second parse needs a new reader. Asking
// for 100 bytes with 30 left copies 30, sets actually to 30 and returns kOkPartial; the next call
// returns kEndOfFile. The positional Read does not touch this cursor.
webm::Status OBMkvReader::Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* actually)
{
    *actually = 0;
    const uint64_t length = m_Length > 0 ? static_cast<uint64_t>(m_Length) : 0;
    if (m_Memory == nullptr || m_Cursor >= length)
        return webm::Status(webm::Status::kEndOfFile);
    const uint64_t n = std::min<uint64_t>(count, length - m_Cursor);
    std::memcpy(buffer, m_Memory + m_Cursor, static_cast<size_t>(n));
    m_Cursor += n;
    *actually = n;
    return webm::Status(n == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

webm::Status OBMkvReader::Skip(std::uint64_t count, std::uint64_t* actually)
{
    *actually = 0;
    const uint64_t length = m_Length > 0 ? static_cast<uint64_t>(m_Length) : 0;
    if (m_Cursor >= length)
        return webm::Status(webm::Status::kEndOfFile);
    const uint64_t n = std::min<uint64_t>(count, length - m_Cursor);
    m_Cursor += n;
    *actually = n;
    return webm::Status(n == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

// ---- index ----

namespace
{

// Limit for cluster timecodes. A cluster at or above it is stored with exactly this value, which
// AddBlock then recognises as unusable.
constexpr int64_t kMaxTime = int64_t(1) << 40;

// Receives the parser's events in file order. A cluster event opens a new entry list, a block
// event adds to the last cluster, and the frame event that follows fills in that block's position
// and size through m_Current.
class IndexBuilder : public webm::Callback
{
public:
    explicit IndexBuilder(WebMSegment& segment) : m_Segment(segment) {}

    webm::Status OnElementBegin(const webm::ElementMetadata& metadata, webm::Action* action) override
    {
        // Cues, tags and chapters are not needed: the cursor walks the blocks themselves.
        switch (metadata.id)
        {
        case webm::Id::kCues:
        case webm::Id::kTags:
        case webm::Id::kChapters:
            *action = webm::Action::kSkip;
            break;
        default:
            *action = webm::Action::kRead;
        }
        return Ok();
    }
    // Only the first segment is indexed; a later one is skipped whole, so its tracks and clusters
    // do not mix with those already stored.
    webm::Status OnSegmentBegin(const webm::ElementMetadata&, webm::Action* action) override
    {
        *action = m_SegmentSeen ? webm::Action::kSkip : webm::Action::kRead;
        m_SegmentSeen = true;
        return Ok();
    }
    webm::Status OnInfo(const webm::ElementMetadata&, const webm::Info& info) override
    {
        // value() falls back to a default for an element the file leaves out, which is why the
        // presence of the duration is stored separately.
        m_Segment.m_TimecodeScale = info.timecode_scale.value();
        m_Segment.m_HasDuration = info.duration.is_present();
        m_Segment.m_Duration = info.duration.value();
        return Ok();
    }
    webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& entry) override
    {
        WebMTrack track;
        track.m_Number = entry.track_number.value();
        track.m_Type = static_cast<uint64_t>(entry.track_type.value());
        track.m_Width = entry.video.value().pixel_width.value();
        track.m_Height = entry.video.value().pixel_height.value();
        m_Segment.m_Tracks.push_back(track);
        return Ok();
    }
    webm::Status OnClusterBegin(const webm::ElementMetadata&, const webm::Cluster& cluster,
                                webm::Action* action) override
    {
        *action = webm::Action::kRead;
        WebMCluster c;
        const uint64_t timecode = cluster.timecode.value();
        // Compared as unsigned before the cast, so that a timecode above the int64_t range cannot
        // turn negative.
        c.m_Timecode = timecode < uint64_t(kMaxTime) ? static_cast<int64_t>(timecode) : kMaxTime;
        m_Segment.m_Clusters.push_back(std::move(c));
        return Ok();
    }
    webm::Status OnSimpleBlockBegin(const webm::ElementMetadata&, const webm::SimpleBlock& block,
                                    webm::Action* action) override
    {
        *action = webm::Action::kRead;
        AddBlock(block, block.is_key_frame);
        return Ok();
    }
    webm::Status OnBlockGroupBegin(const webm::ElementMetadata&, webm::Action* action) override
    {
        *action = webm::Action::kRead;
        m_InGroup = true;
        return Ok();
    }
    webm::Status OnBlockBegin(const webm::ElementMetadata&, const webm::Block& block,
                              webm::Action* action) override
    {
        *action = webm::Action::kRead;
        // The keyframe flag is provisional: OnBlockGroupEnd settles it once the references of the
        // group are known.
        AddBlock(block, true);
        return Ok();
    }
    webm::Status OnBlockGroupEnd(const webm::ElementMetadata&, const webm::BlockGroup& group) override
    {
        // A grouped block is a keyframe when it refers to no other block.
        if (m_InGroup && m_Current != nullptr)
            m_Current->m_Key = group.references.empty();
        m_InGroup = false;
        return Ok();
    }
    // A block can hold several frames, but only the first is kept, which m_FrameSeen ensures. The
    // payload is skipped rather than copied, since its position and size are enough for
    // DecodeCurrent to read it later.
    webm::Status OnFrame(const webm::FrameMetadata& metadata, webm::Reader* reader,
                         std::uint64_t* remaining) override
    {
        if (m_Current != nullptr && !m_FrameSeen)
        {
            m_Current->m_FramePosition = metadata.position;
            m_Current->m_FrameSize = metadata.size;
            m_FrameSeen = true;
        }
        return Skip(reader, remaining);
    }

private:
    static webm::Status Ok() { return webm::Status(webm::Status::kOkCompleted); }

    // Appends a block to the cluster being read. m_Current points into m_Entries, whose elements
    // may move on the next push_back, so it is replaced with each block. A cluster timecode of
    // 5000 and a relative timecode of 33 give the time 5033.
    void AddBlock(const webm::Block& block, bool key)
    {
        m_Current = nullptr;
        m_FrameSeen = false;
        if (m_Segment.m_Clusters.empty())
            return;
        WebMCluster& cluster = m_Segment.m_Clusters.back();
        WebMBlock b;
        b.m_Track = block.track_number;
        b.m_Key = key;
        // A count of 0 marks a block as unusable: it stays in the list, but NextBlock passes over
        // it.
        b.m_FrameCount = block.num_frames > 0 ? static_cast<uint32_t>(block.num_frames) : 0;
        // Times beyond 2^40 ms (damaged timecodes) are not used, so no time arithmetic overflows.
        if (cluster.m_Timecode >= 0 && cluster.m_Timecode < kMaxTime)
            b.m_Time = cluster.m_Timecode + block.timecode;
        else
            b.m_FrameCount = 0;
        cluster.m_Entries.push_back(b);
        m_Current = &cluster.m_Entries.back();
    }

    WebMSegment& m_Segment;
    WebMBlock* m_Current = nullptr;
    bool m_FrameSeen = false;
    bool m_InGroup = false;
    bool m_SegmentSeen = false;
};

} // namespace

// Appends to the lists without clearing them, so it needs a new segment and a reader standing at
// its start. After a failure the part indexed so far remains; Open then discards the whole
// segment.
bool WebMSegment::Load(OBMkvReader& reader)
{
    IndexBuilder builder(*this);
    webm::WebmParser parser;
    try
    {
        const webm::Status status = parser.Feed(&builder, &reader);
        if (!status.completed_ok())
            return false;
    }
    catch (const std::exception&)
    {
        return false; // damaged sizes can make the parser's containers throw
    }
    // Blocks whose frame lies outside the file are dropped from use (their frame cannot be read).
    for (WebMCluster& cluster : m_Clusters)
        for (WebMBlock& block : cluster.m_Entries)
            if (block.m_FrameSize == 0)
                block.m_FrameCount = 0;
    return true;
}

int64_t WebMSegment::DurationNs() const
{
    // The negated comparison also turns down NaN, and the one with 1.0e18 keeps the cast within
    // int64_t. A duration of 5000.0 at a scale of 1000000 gives 5000000000 ns.
    if (!m_HasDuration || !(m_Duration > 0.0))
        return -1;
    const double ns = m_Duration * static_cast<double>(m_TimecodeScale);
    if (!(ns < 1.0e18))
        return -1;
    return static_cast<int64_t>(ns);
}

// ---- cursor ----

CWebMBlockCursor::CWebMBlockCursor(const WebMSegment* segment, uint64_t track, int64_t durationMs)
    : m_Segment(segment), m_Track(track), m_Duration(durationMs)
{
    Rewind();
}

// Puts the cursor in front of the first entry, not on it: m_NotConsumed makes NextBlock look at
// entry 0 without stepping, and Current returns null until then. Without clusters m_Cluster stays
// -1 and NextBlock returns null.
void CWebMBlockCursor::Rewind()
{
    m_Position = Position{};
    if (m_Segment != nullptr && !m_Segment->m_Clusters.empty())
    {
        m_Position.m_Cluster = 0;
        m_Position.m_NotConsumed = true;
    }
}

const WebMBlock* CWebMBlockCursor::NextBlock()
{
    if (m_Segment == nullptr)
        return nullptr;
    const auto& clusters = m_Segment->m_Clusters;
    const int64_t n = static_cast<int64_t>(clusters.size());
    Position& p = m_Position;
    if (p.m_Cluster < 0 || p.m_Cluster >= n)
        return nullptr;
    for (;;)
    {
        if (p.m_NotConsumed)
            p.m_NotConsumed = false;
        else
            ++p.m_Entry;
        // Moves past finished and empty clusters. At the end m_Cluster equals n, so Current is
        // null and further calls return null until the position is set anew.
        while (p.m_Cluster < n && p.m_Entry >= clusters[size_t(p.m_Cluster)].m_Entries.size())
        {
            ++p.m_Cluster;
            p.m_Entry = 0;
        }
        if (p.m_Cluster >= n)
            return nullptr;
        const WebMBlock& block = clusters[size_t(p.m_Cluster)].m_Entries[p.m_Entry];
        if (block.m_Track == m_Track && block.m_FrameCount >= 1)
            return &block;
    }
}

const WebMBlock* CWebMBlockCursor::Current() const
{
    if (m_Segment == nullptr || m_Position.m_NotConsumed || m_Position.m_Cluster < 0)
        return nullptr;
    const auto& clusters = m_Segment->m_Clusters;
    if (m_Position.m_Cluster >= static_cast<int64_t>(clusters.size()))
        return nullptr;
    const auto& entries = clusters[size_t(m_Position.m_Cluster)].m_Entries;
    return m_Position.m_Entry < entries.size() ? &entries[m_Position.m_Entry] : nullptr;
}

int64_t CWebMBlockCursor::GetTime() const
{
    const WebMBlock* block = Current();
    return block ? block->m_Time : 0;
}

void CWebMBlockCursor::PushPosition()
{
    m_Saved.push_back(m_Position);
}

void CWebMBlockCursor::PopPosition()
{
    if (m_Saved.empty())
        return;
    m_Position = m_Saved.back();
    m_Saved.pop_back();
}

// A block lasts until the next usable block of the track, the last one until the end of the
// stream. Blocks at 0, 33 and 66 in a stream of 100 ms last 33, 33 and 34. Two blocks with the
// same time give the first a duration of 0, and times out of order give a negative one.
int64_t CWebMBlockCursor::GetBlockDuration()
{
    const int64_t now = GetTime();
    PushPosition();
    const WebMBlock* next = NextBlock();
    const int64_t nextTime = next ? next->m_Time : 0;
    PopPosition();
    return next ? nextTime - now : m_Duration - now;
}

// Steps up to twice but saves once, as a single pop restores the starting position. The second
// block only serves to give the first its duration.
void CWebMBlockCursor::PeekNext(int64_t& time, int64_t& duration)
{
    PushPosition();
    const WebMBlock* first = NextBlock();
    time = first ? first->m_Time : 0;
    const WebMBlock* second = first ? NextBlock() : nullptr;
    PopPosition();
    if (!first)
    {
        time = duration = 0;
        return;
    }
    duration = (second ? second->m_Time : m_Duration) - time;
}

// The range is half open: at a boundary the later block is the one that matches, and a block with
// a duration of 0 or less contains no time at all.
bool CWebMBlockCursor::Contains(int64_t t)
{
    const WebMBlock* block = Current();
    if (!block)
        return false;
    return block->m_Time <= t && t < block->m_Time + GetBlockDuration();
}

void CWebMBlockCursor::Skip(int n)
{
    for (int i = 0; i < n; ++i)
        if (!NextBlock())
            break;
}

// If the current block covers t, nothing moves. If a keyframe covers t, the cursor stands on it
// with decodeNeeded false, and one decode is enough. Otherwise count blocks from the cursor on
// lead up to t. With blocks at 0 (key), 40, 80, 120 (key) and 160 in a stream of 200 ms, a seek to
// 90 from a rewound cursor stops on block 0 with count 3, for 0, 40 and 80.
const WebMBlock* CWebMBlockCursor::SeekToTime(int64_t t, bool& decodeNeeded, int& count)
{
    decodeNeeded = false;
    count = 0;
    if (t >= m_Duration)
        return nullptr;
    const WebMBlock* before = Current();
    if (before && Contains(t))
        return before;
    const Position start = m_Position;

    // The decoder cannot be wound back, so going back, or having no current block, means starting
    // from the last keyframe at or before t.
    if (!before || t < before->m_Time)
    {
        Rewind();
        Position key;
        bool found = false;
        while (const WebMBlock* block = NextBlock())
        {
            if (block->m_Time > t)
                break;
            if (block->m_Key)
            {
                key = m_Position;
                found = true;
            }
        }
        if (!found)
        {
            // Nothing decodable lies at or before t: keep what is shown.
            m_Position = start;
            return nullptr;
        }
        m_Position = key;
    }
    else
    {
        Position key;
        bool found = false;
        bool laterKey = false;
        // Going forward, decoding can carry on from the current block. The cursor jumps to a
        // keyframe, which saves decodes, only if the walk also meets a keyframe later than t; if
        // the track ends first, it returns to start.
        while (const WebMBlock* block = NextBlock())
        {
            if (!block->m_Key)
                continue;
            if (block->m_Time <= t)
            {
                key = m_Position;
                found = true;
            }
            else
            {
                laterKey = true;
                break;
            }
        }
        m_Position = (laterKey && found) ? key : start;
    }

    // Only a newly chosen keyframe can cover t here, because the starting block was already tested
    // at the top.
    if (Contains(t))
        return Current();

    // Count the blocks from here to the one that covers t. The walk ends at the end of the track or
    // at a block later than t (damaged timing): the nearest earlier block is shown then.
    Position countStart = m_Position;
    count = 1;
    while (!Contains(t))
    {
        const Position save = m_Position;
        const WebMBlock* block = NextBlock();
        if (!block || block->m_Time > t)
        {
            m_Position = save;
            break;
        }
        if (block == before)
        {
            // The decoder already holds this block: decoding restarts after it.
            countStart = m_Position;
            count = 1;
        }
        else
            ++count;
    }
    // Back to the first block to decode: the caller walks forward again with NextBlock as it
    // decodes.
    m_Position = countStart;
    decodeNeeded = true;
    return Current();
}

// ---- stream ----

namespace
{

// One hook shared by all streams. It is read without a lock wherever a block is decoded, so set it
// while no decode is running.
CWebMStream::DecodeHook& Hook()
{
    static CWebMStream::DecodeHook hook;
    return hook;
}

} // namespace

void CWebMStream::SetDecodeHook(DecodeHook hook)
{
    Hook() = std::move(hook);
}

// Closes first, so a stream can be reused, and closes again when a later step fails, so that it
// ends up either fully open or empty.
bool CWebMStream::Open(const uint8_t* data, uint32_t size)
{
    Close();
    if (data == nullptr || size == 0)
        return false;
    m_Reader = OBMkvReader(data, size);
    m_Segment = std::make_unique<WebMSegment>();
    if (!m_Segment->Load(m_Reader))
    {
        Close();
        return false;
    }
    // The -1 of an absent duration becomes 0 in this integer division, and SeekToTime then finds
    // no block for any t from 0 on.
    m_Duration = m_Segment->DurationNs() / 1000000;
    const WebMTrack* video = nullptr;
    for (const WebMTrack& track : m_Segment->m_Tracks)
        if (track.m_Type == 1)
        {
            video = &track;
            break;
        }
    if (video == nullptr)
    {
        Close();
        return false;
    }
    m_Width = video->m_Width;
    m_Height = video->m_Height;
    m_Track = video->m_Number;
    m_Cursor = std::make_unique<CWebMBlockCursor>(m_Segment.get(), m_Track, m_Duration);

    // One walk over the track finds its largest frame, so a single buffer serves all decodes. A
    // frame larger than the file can only come from damaged data and is refused before anything is
    // allocated for it.
    uint64_t largest = 0;
    while (const WebMBlock* block = m_Cursor->NextBlock())
        largest = std::max(largest, block->m_FrameSize);
    m_Cursor->Rewind();
    if (largest > size)
    {
        Close();
        return false;
    }
    m_FrameBufferSize = largest;
    m_FrameBuffer.reset(new (std::nothrow) uint8_t[largest > 0 ? largest : 1]);
    if (!m_FrameBuffer)
    {
        Close();
        return false;
    }
    if (vpx_codec_dec_init(&m_Decoder, vpx_codec_vp8_dx(), nullptr, 0) != VPX_CODEC_OK)
    {
        Close();
        return false;
    }
    // Set only after a successful init, because Close destroys the decoder when this flag is set.
    m_DecoderReady = true;
    return true;
}

// May be called repeatedly and on a stream that was never opened, but not while a task decodes
// from it. The cursor holds a plain pointer to the segment, so it is released first. m_Picture
// belongs to the decoder and must not outlive it.
void CWebMStream::Close()
{
    m_Cursor.reset();
    m_Reader = OBMkvReader();
    m_FrameBuffer.reset();
    m_FrameBufferSize = 0;
    m_Segment.reset();
    if (m_DecoderReady)
        vpx_codec_destroy(&m_Decoder);
    m_DecoderReady = false;
    m_Picture = nullptr;
    m_Duration = 0;
    m_Width = m_Height = 0;
}

// Does not move the cursor, so it is up to the caller that blocks are decoded once each and in
// order.
bool CWebMStream::DecodeCurrent()
{
    const WebMBlock* block = m_Cursor ? m_Cursor->Current() : nullptr;
    if (block == nullptr || !m_DecoderReady)
        return false;
    if (block->m_FrameSize > m_FrameBufferSize)
        return false; // the previous picture stays
    if (m_Reader.Read(static_cast<int64_t>(block->m_FramePosition), static_cast<int64_t>(block->m_FrameSize),
                      m_FrameBuffer.get()) != 0)
        return false;
    // Called before the decoder sees the data, so a block that the decoder turns down is reported
    // too.
    if (Hook())
        Hook()(*block);
    if (vpx_codec_decode(&m_Decoder, m_FrameBuffer.get(), static_cast<unsigned int>(block->m_FrameSize),
                         nullptr, 1) != VPX_CODEC_OK)
        return false;
    // The decoder may accept a frame without giving out a picture; m_Picture then stays as it was
    // and the result is false.
    vpx_codec_iter_t iter = nullptr;
    if (const vpx_image_t* picture = vpx_codec_get_frame(&m_Decoder, &iter))
    {
        m_Picture = picture;
        return true;
    }
    return false;
}

bool CWebMStream::DecodeNext()
{
    if (!m_Cursor || !m_Cursor->NextBlock())
        return false;
    return DecodeCurrent();
}

void CWebMStream::Seek(int64_t t)
{
    if (!m_Cursor || t > m_Duration)
        return;
    const WebMBlock* before = m_Cursor->Current();
    bool decodeNeeded = false;
    int count = 0;
    const WebMBlock* block = m_Cursor->SeekToTime(t, decodeNeeded, count);
    if (block == nullptr)
        return;
    if (decodeNeeded)
    {
        for (int i = 0; i < count; ++i)
        {
            // If the walk starts on the block that was current before the seek, the decoder
            // already holds it, and decoding it again would apply its changes twice.
            if (!(i == 0 && m_Cursor->Current() == before))
                DecodeCurrent();
            if (i + 1 < count && !m_Cursor->NextBlock())
                break;
        }
    }
    else if (block != before)
        DecodeCurrent();
}

// ---- colour conversion ----

namespace
{

// Clamps before narrowing, as a plain cast would turn 256 into 0.
inline uint8_t Clamp255(int v)
{
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The factors are scaled by 256, and the added 128 rounds to nearest. Y 81, U 90 and V 240 give c
// 65, d -38 and e 112, so the sums are -110, 2 and 65306, which become B 0, G 0 and R 255. If the
// picture is smaller than the destination, the pixels beyond it keep their old contents.
template <typename AlphaOf>
void Convert(uint8_t* destination, const vpx_image_t& picture, uint32_t width, uint32_t height,
             AlphaOf alphaOf)
{
    const uint32_t w = std::min<uint32_t>(picture.d_w, width);
    const uint32_t h = std::min<uint32_t>(picture.d_h, height);
    for (uint32_t y = 0; y < h; ++y)
    {
        const uint8_t* yRow = picture.planes[0] + size_t(y) * picture.stride[0];
        // Chroma has half the resolution in both directions, so a 2 x 2 group of pixels shares one
        // U and one V. A stride can be larger than the visible width, so rows are found through
        // it.
        const uint8_t* uRow = picture.planes[1] + size_t(y / 2) * picture.stride[1];
        const uint8_t* vRow = picture.planes[2] + size_t(y / 2) * picture.stride[2];
        uint8_t* out = destination + size_t(y) * width * 4;
        for (uint32_t x = 0; x < w; ++x)
        {
            const int c = yRow[x] - 16;
            const int d = uRow[x / 2] - 128;
            const int e = vRow[x / 2] - 128;
            out[0] = Clamp255((298 * c + 516 * d + 128) >> 8);
            out[1] = Clamp255((298 * c - 100 * d - 208 * e + 128) >> 8);
            out[2] = Clamp255((298 * c + 409 * e + 128) >> 8);
            out[3] = alphaOf(x, y);
            out += 4;
        }
    }
}

} // namespace

void Yuv420ToRgb(uint8_t* destination, const vpx_image_t& picture, uint32_t width, uint32_t height)
{
    Convert(destination, picture, width, height, [](uint32_t, uint32_t) -> uint8_t { return 255; });
}

void Yuv420ToRgba(uint8_t* destination, const vpx_image_t& colour, const vpx_image_t& alpha, uint32_t width,
                  uint32_t height)
{
    Convert(destination, colour, width, height,
            [&alpha](uint32_t x, uint32_t y) -> uint8_t
            {
                // Pixels that the alpha picture does not cover become fully transparent.
                if (x >= alpha.d_w || y >= alpha.d_h)
                    return 0;
                const int a = alpha.planes[0][size_t(y) * alpha.stride[0] + x];
                // There is no rounding term here: luma 235 gives 65262 >> 8 = 254, while 236 gives
                // 256, clamped to 255. Luma of 16 or less gives 0.
                return Clamp255(((a - 16) * 298) >> 8);
            });
}

} // namespace ob::graphics

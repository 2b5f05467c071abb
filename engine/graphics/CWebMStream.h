#pragma once
// WebM video streams: the memory reader, the segment's block index, the block cursor that walks it,
// one VP8-decoded track (CWebMStream) and the YUV 4:2:0 to 32-bit BGRA conversions.
//
// Demuxing goes through libwebm's callback parser (webm::WebmParser), which reads the whole file
// once from memory into our own index of clusters and blocks; frames are read back later by offset.
// Block times are cluster timecode plus relative timecode, compared with milliseconds: videos must
// use a timecode scale of 1 ms.

#include <vpx/vpx_decoder.h>
#include <vpx/vpx_image.h>
#include <webm/reader.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ob::graphics
{

// A read-only view of a WebM file in memory. The positional Read is what the stream reads frames
// through; the sequential webm::Reader side feeds the parser.
class OBMkvReader : public webm::Reader
{
public:
    OBMkvReader() = default;
    OBMkvReader(const uint8_t* data, int64_t length) : m_Length(length), m_Memory(data) {}

    // 0, or -1 for a negative position or length, a position not below the total, a read that
    // would pass the end, or no memory.
    int Read(int64_t position, int64_t length, uint8_t* destination) const;
    // 0 with both set to the total length; -1 without memory.
    int Length(int64_t* total, int64_t* available) const;

    webm::Status Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* actually) override;
    webm::Status Skip(std::uint64_t count, std::uint64_t* actually) override;
    std::uint64_t Position() const override { return m_Cursor; }

private:
    int64_t m_Length = 0;
    const uint8_t* m_Memory = nullptr;
    uint64_t m_Cursor = 0;
};

// One block of the index: its track, time, keyframe flag and first frame.
struct WebMBlock
{
    uint64_t m_Track = 0;
    int64_t m_Time = 0;
    bool m_Key = false;
    uint32_t m_FrameCount = 0;
    uint64_t m_FramePosition = 0;
    uint64_t m_FrameSize = 0;
};

struct WebMCluster
{
    int64_t m_Timecode = 0;
    std::vector<WebMBlock> m_Entries;
};

struct WebMTrack
{
    uint64_t m_Number = 0;
    uint64_t m_Type = 0;
    uint64_t m_Width = 0;
    uint64_t m_Height = 0;
};

// What the parser found in the first segment.
struct WebMSegment
{
    uint64_t m_TimecodeScale = 1000000;
    bool m_HasDuration = false;
    double m_Duration = 0.0; // in timecode-scale units
    std::vector<WebMTrack> m_Tracks;
    std::vector<WebMCluster> m_Clusters;

    // Parses the whole file; false for anything the parser does not complete (truncated, damaged).
    bool Load(OBMkvReader& reader);
    // The segment duration in nanoseconds, -1 when absent.
    int64_t DurationNs() const;
};

// A position in a segment for one track, with a stack of saved positions for looking ahead.
class CWebMBlockCursor
{
public:
    CWebMBlockCursor(const WebMSegment* segment, uint64_t track, int64_t durationMs);

    // The next block of the track with at least one frame (the first entry itself while it is not
    // yet consumed); null at the end of the segment.
    const WebMBlock* NextBlock();
    // The current block, null while none is consumed.
    const WebMBlock* Current() const;
    int64_t GetTime() const;
    int64_t GetBlockDuration();
    // The next block's time and duration without moving; both 0 when there is none.
    void PeekNext(int64_t& time, int64_t& duration);
    bool Contains(int64_t t);
    // Positions on the block to show at t; with decodeNeeded the cursor stands on the first of
    // `count` blocks to decode in order to reach it. Null when no block is to be shown.
    const WebMBlock* SeekToTime(int64_t t, bool& decodeNeeded, int& count);
    void Rewind();
    // Moves over n blocks (after a decode task decoded them ahead).
    void Skip(int n);

    void PushPosition();
    void PopPosition();

private:
    struct Position
    {
        int64_t m_Cluster = -1;
        size_t m_Entry = 0;
        bool m_NotConsumed = false;
    };

    const WebMSegment* m_Segment;
    uint64_t m_Track;
    int64_t m_Duration;
    Position m_Position;
    std::vector<Position> m_Saved;
};

// One decoded video track of a WebM file held in memory (not copied: it must outlive the stream).
class CWebMStream
{
public:
    // Called for every block handed to the decoder (tests count decodes with it).
    using DecodeHook = std::function<void(const WebMBlock&)>;
    static void SetDecodeHook(DecodeHook hook);

    CWebMStream() = default;
    ~CWebMStream() { Close(); }
    CWebMStream(const CWebMStream&) = delete;
    CWebMStream& operator=(const CWebMStream&) = delete;

    bool Open(const uint8_t* data, uint32_t size);
    void Close();
    // Decodes the current block's first frame; false when there is none or it did not decode.
    bool DecodeCurrent();
    bool DecodeNext();
    void Seek(int64_t t);

    // The latest decoded picture (valid until the next decode), or null.
    const vpx_image_t* Picture() const { return m_Picture; }
    CWebMBlockCursor* Cursor() { return m_Cursor.get(); }
    int64_t Duration() const { return m_Duration; }
    uint64_t Width() const { return m_Width; }
    uint64_t Height() const { return m_Height; }
    uint64_t FrameBufferSize() const { return m_FrameBufferSize; }

private:
    OBMkvReader m_Reader;
    std::unique_ptr<WebMSegment> m_Segment;
    vpx_codec_ctx_t m_Decoder{};
    bool m_DecoderReady = false;
    std::unique_ptr<CWebMBlockCursor> m_Cursor;
    uint64_t m_Track = 0;
    std::unique_ptr<uint8_t[]> m_FrameBuffer;
    uint64_t m_FrameBufferSize = 0;
    int64_t m_Duration = 0;
    uint64_t m_Width = 0;
    uint64_t m_Height = 0;
    const vpx_image_t* m_Picture = nullptr;
};

// BT.601 video range, integer form. Destination rows of width x 4 bytes (B, G, R, A); at most
// width x height pixels are written, a larger picture is cut.
void Yuv420ToRgb(uint8_t* destination, const vpx_image_t& picture, uint32_t width, uint32_t height);
// Colour from `colour`, alpha ((A - 16) x 298) >> 8 from the luma of `alpha`.
void Yuv420ToRgba(uint8_t* destination, const vpx_image_t& colour, const vpx_image_t& alpha, uint32_t width,
                  uint32_t height);

} // namespace ob::graphics

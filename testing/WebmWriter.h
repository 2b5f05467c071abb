/*
 * Builds a complete WebM file in memory from a WebmSpec, without writing to disk. Small helpers
 * each return one encoded element, and Build nests them from the inside out, because an element's
 * size precedes its body and so the body must be finished first. Frames are taken in the order
 * given and cut into clusters by count, not by time or keyframe. Payloads are copied unchecked, so
 * a test can also supply damaged ones.
 */
#pragma once
// A small WebM (Matroska) writer for video fixtures: EBML header, one segment of known size with
// Info (timecode scale, optional duration), one track entry, clusters of SimpleBlocks (or grouped
// Blocks) and, optionally, Cues. Frame payloads are whatever the test encoded (VP8 from libvpx).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testing_support
{

struct WebmFrame
{
    int64_t time = 0; // in timecode-scale units
    bool key = false;
    std::vector<uint8_t> data;
    // Written into the block header only; the single track entry is always number 1, so another
    // value yields a block of an undeclared track. The one-byte header form holds numbers up to
    // 126.
    uint64_t track = 1;
    bool grouped = false; // a BlockGroup (keyframe when it has no ReferenceBlock)
};

struct WebmSpec
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t trackType = 1; // 1 video
    uint64_t timecodeScale = 1000000;
    double duration = -1.0; // absent when negative
    // Must be at least 1, as Build advances through the frames by this step.
    uint32_t framesPerCluster = 10;
    bool cues = true;
    std::vector<WebmFrame> frames;
};

class WebmWriter
{
public:
    using Bytes = std::vector<uint8_t>;

    static Bytes Id(uint32_t id)
    {
        Bytes out;
        // Skips leading zero bytes, since an id already carries its own length marker: 0x4286
        // becomes 42 86 and 0xD7 just D7. The last byte is written even when it is zero.
        for (int shift = 24; shift >= 0; shift -= 8)
            if ((id >> shift) != 0 || shift == 0)
                out.push_back(uint8_t(id >> shift));
        return out;
    }
    // Sizes always in the 8-byte form: valid for every element and simple to patch.
    static Bytes Size(uint64_t size)
    {
        // The leading 01 announces seven more bytes, which hold the size in big-endian order: 5
        // becomes 01 00 00 00 00 00 00 05.
        Bytes out{0x01};
        for (int shift = 48; shift >= 0; shift -= 8)
            out.push_back(uint8_t(size >> shift));
        return out;
    }
    static Bytes Element(uint32_t id, const Bytes& body)
    {
        Bytes out = Id(id);
        const Bytes size = Size(body.size());
        out.insert(out.end(), size.begin(), size.end());
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
    static Bytes Uint(uint32_t id, uint64_t value)
    {
        Bytes body;
        // All eight bytes are written even for small values, so each one-byte-id integer element
        // takes 1 + 8 + 8 = 17 bytes.
        for (int shift = 56; shift >= 0; shift -= 8)
            body.push_back(uint8_t(value >> shift));
        return Element(id, body);
    }
    static Bytes Float(uint32_t id, double value)
    {
        uint64_t bits;
        // Copies the bit pattern rather than converting the number; the shifts below then give
        // big-endian bytes on any host.
        std::memcpy(&bits, &value, 8);
        Bytes body;
        for (int shift = 56; shift >= 0; shift -= 8)
            body.push_back(uint8_t(bits >> shift));
        return Element(id, body);
    }
    static Bytes String(uint32_t id, const std::string& text)
    {
        return Element(id, Bytes(text.begin(), text.end()));
    }
    static void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

    static Bytes Build(const WebmSpec& spec)
    {
        Bytes file;
        Bytes ebml;
        Append(ebml, Uint(0x4286, 1));
        Append(ebml, Uint(0x42F7, 1));
        Append(ebml, Uint(0x42F2, 4));
        Append(ebml, Uint(0x42F3, 8));
        Append(ebml, String(0x4282, "webm"));
        Append(ebml, Uint(0x4287, 2));
        Append(ebml, Uint(0x4285, 2));
        Append(file, Element(0x1A45DFA3, ebml));

        Bytes segment;
        Bytes info;
        Append(info, Uint(0x2AD7B1, spec.timecodeScale));
        if (spec.duration >= 0.0)
            Append(info, Float(0x4489, spec.duration));
        Append(info, String(0x4D80, "test"));
        Append(info, String(0x5741, "test"));
        Append(segment, Element(0x1549A966, info));

        Bytes entry;
        Append(entry, Uint(0xD7, 1));
        Append(entry, Uint(0x73C5, 1));
        Append(entry, Uint(0x83, spec.trackType));
        Append(entry, String(0x86, spec.trackType == 1 ? "V_VP8" : "A_VORBIS"));
        if (spec.trackType == 1)
        {
            Bytes video;
            Append(video, Uint(0xB0, spec.width));
            Append(video, Uint(0xBA, spec.height));
            Append(entry, Element(0xE0, video));
        }
        Append(segment, Element(0x1654AE6B, Element(0xAE, entry)));

        struct Cue
        {
            int64_t time;
            uint64_t position;
        };
        std::vector<Cue> cues;
        // With 25 frames and 10 per cluster the ranges are 0-9, 10-19 and 20-24; no frames means
        // no clusters and no cues.
        for (size_t first = 0; first < spec.frames.size(); first += spec.framesPerCluster)
        {
            const size_t last = std::min(spec.frames.size(), first + spec.framesPerCluster);
            const int64_t timecode = spec.frames[first].time;
            // Taken before the cluster is appended, so the size so far is the cluster's offset
            // from the start of the segment's body, which is what cue positions count from.
            cues.push_back({timecode, segment.size()});
            Bytes cluster;
            Append(cluster, Uint(0xE7, uint64_t(timecode)));
            for (size_t i = first; i < last; ++i)
            {
                const WebmFrame& f = spec.frames[i];
                Bytes block;
                block.push_back(uint8_t(0x80 | f.track));
                // Block times are signed 16-bit offsets from the cluster's time: frame 330 in a
                // cluster starting at 300 stores 30, as 00 1E. Every frame must therefore lie
                // within -32768 to 32767 units of its cluster's first frame.
                const int16_t relative = int16_t(f.time - timecode);
                block.push_back(uint8_t(uint16_t(relative) >> 8));
                block.push_back(uint8_t(relative));
                // The 0x80 keyframe flag exists only in a SimpleBlock; a grouped block leaves it
                // clear and shows a non-key frame through the ReferenceBlock added below.
                block.push_back(f.grouped ? 0x00 : (f.key ? 0x80 : 0x00));
                Append(block, f.data);
                if (f.grouped)
                {
                    Bytes group = Element(0xA1, block);
                    if (!f.key)
                        Append(group, Uint(0xFB, 1)); // ReferenceBlock
                    Append(cluster, Element(0xA0, group));
                }
                else
                    Append(cluster, Element(0xA3, block));
            }
            Append(segment, Element(0x1F43B675, cluster));
        }
        if (spec.cues)
        {
            Bytes cueBody;
            for (const Cue& c : cues)
            {
                Bytes point;
                Append(point, Uint(0xB3, uint64_t(c.time)));
                Bytes positions;
                Append(positions, Uint(0xF7, 1));
                Append(positions, Uint(0xF1, c.position));
                Append(point, Element(0xB7, positions));
                Append(cueBody, Element(0xBB, point));
            }
            Append(segment, Element(0x1C53BB6B, cueBody));
        }
        // Wrapped last, once clusters and cues are in, so that the segment's size covers them all.
        Append(file, Element(0x18538067, segment));
        return file;
    }
};

} // namespace testing_support

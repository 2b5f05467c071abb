#pragma once
// PVR texture containers: a 52-byte header and texel data ready for upload, not decoded. Files
// named "*.pvrlzo" or "*.lzo" are whole PVR files packed with LZO1X and followed by an 8-byte
// trailer whose last 4 bytes give the unpacked size.
//
// Every size in the data is checked: data shorter than the header, or than the header plus the
// upload length, is refused; the unpacking is bounded by the trailer's size and a stream that
// stops short of it or would overrun it is refused. A trailer size beyond the largest texture, or
// beyond what the packed length can produce, is refused before anything is allocated. The reader logs
// nothing; its caller does.
//
// Main thread only: files that unpack to at most 256 KiB share one process-wide buffer.

#include "engine/fs/CPath.h"
#include "engine/graphics/ISurfaceUpload.h"

#include <cstdint>

namespace ob::graphics
{

class PvrReader
{
public:
    static constexpr uint32_t kHeaderSize = 52;
    static constexpr uint32_t kSharedBufferSize = 0x40000;
    static constexpr uint32_t kTrailerSize = 8;
    // The largest texture a device takes (16384 x 16384 texels of 4 bytes) plus the header: no
    // packed file unpacks to more.
    static constexpr uint64_t kMaxUnpackedSize = 16384ull * 16384 * 4 + kHeaderSize;
    // LZO1X cannot expand a stream by more than this factor (a run of length bytes each adds 255).
    static constexpr uint64_t kMaxExpansion = 256;

    // Byte offsets of the header fields.
    enum HeaderOffset : uint32_t
    {
        kOffsetHeaderSize = 0,
        kOffsetHeight = 4,
        kOffsetWidth = 8,
        kOffsetMipMaps = 12,
        kOffsetPixelType = 16, // low byte of the flags
        kOffsetDataSize = 20,
        kOffsetBitCount = 24,
        kOffsetMasks = 28,
        kOffsetMagic = 44,
        kOffsetSurfaces = 48,
    };

    // Engine texture format of a pixel type; 0 when the type is not a PVR image.
    static uint32_t FormatOfPixelType(uint32_t pixelType);
    // Bytes one upload takes for the type; 0 for an unknown type. dataSize is the header's.
    static uint64_t UploadLength(uint32_t pixelType, uint32_t width, uint32_t height, uint32_t dataSize);

    // Without data, the file is read through the file access points. Each output may be null.
    static bool GetInfo(const fs::CPath& fileName, uint32_t* width, uint32_t* height, uint32_t* format,
                        const uint8_t* data = nullptr, uint32_t size = 0);
    // Hands the texel data to the surface; false for a null surface, unreadable or bad data, or a
    // size that does not match the surface.
    static bool Load(const fs::CPath& fileName, ISurfaceUpload* surface, const uint8_t* data = nullptr,
                     uint32_t size = 0);

    // Unpacks an LZO-packed file of size bytes. On success data points at the unpacked bytes, size
    // is their count and allocated tells whether the caller must free (std::free) the buffer;
    // otherwise it is the shared buffer. False leaves nothing to free.
    static bool Decompress(const uint8_t*& data, uint32_t& size, uint8_t*& buffer, bool& allocated);

    // The shared unpacking buffer (tests compare against it).
    static const uint8_t* SharedBuffer();
};

} // namespace ob::graphics

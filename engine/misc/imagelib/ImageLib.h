#pragma once
// ob::misc::imagelib: turns image files into 32-bit pixels for textures. A decoder is chosen by the
// file name's extension, or, for names the table does not know, by the data's leading bytes.
//
// Every decoded frame is width x height pixels of 4 bytes in the order blue, green, red, alpha,
// rows from top to bottom; frame k starts at pixel k x width x height. Images wider or taller than
// 65,535 pixels are refused (surfaces are 16-bit) before anything is allocated, and so are decodes
// of more than 2^28 pixels in all frames together (1 GiB of pixels; no texture is that large), so a
// small file that declares a huge picture cannot exhaust the memory.
//
// A data block is a loaded file (ob::fs::FileBuffer); the signature test takes a block only when
// its pointer, size and kind are all non-zero. Main thread only.

#include "engine/fs/CPath.h"
#include "engine/fs/FileBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace ob::misc::imagelib
{

constexpr uint32_t kMaxImageSide = 65535;
constexpr uint64_t kMaxImagePixels = uint64_t(1) << 28;

// Whether frames x width x height pixels may be decoded: no side 0 or above the limit, and not more
// than kMaxImagePixels in all.
inline bool WithinImageLimits(uint64_t width, uint64_t height, uint64_t frames = 1)
{
    return width && height && frames && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height * frames <= kMaxImagePixels;
}

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};

struct DecodedImage
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    // m_FrameCount x m_Width x m_Height pixels, from the C allocator.
    std::unique_ptr<uint8_t[], FreeDeleter> m_Pixels;
    uint32_t m_FrameCount = 0;
    // Milliseconds per graphics control record; GIF only.
    std::vector<uint32_t> m_Delays;
    // Where the pixels can be decoded again; empty after decoding data in memory.
    fs::CPath m_SourcePath;

    void Reset() { *this = DecodedImage(); }
};

class CImageDecoder
{
public:
    virtual ~CImageDecoder() = default;

    virtual bool GetInfo(const fs::FileBuffer& block, uint32_t& width, uint32_t& height) = 0;
    // On failure the image holds no pixels.
    virtual bool Decode(const fs::FileBuffer& block, DecodedImage& image) = 0;

    // Reads the whole file through the file access points, decodes it and releases it.
    bool DecodeFile(const fs::CPath& path, DecodedImage& image);

protected:
    void Begin(const fs::FileBuffer& block)
    {
        m_Data = block.m_Data;
        m_Size = block.m_Size;
        m_Position = 0;
    }
    // Copies min(length, remaining) bytes and advances; answers the count copied.
    uint32_t Read(void* destination, uint32_t length);

    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_Position = 0;
};

using DecoderPtr = std::shared_ptr<CImageDecoder>;

DecoderPtr CreateDecoderBySignature(const fs::FileBuffer& block);
// By extension. For an extension outside the table: with a block, the whole file is read into it and
// the signature decides (the block is released again when nothing matches); without one, logged.
DecoderPtr CreateDecoderForFile(const fs::CPath& path, fs::FileBuffer* block = nullptr);

bool GetImageInfo(const fs::CPath& path, uint32_t& width, uint32_t& height, const fs::FileBuffer& block);
// The path only chooses the decoder; the pixels come from block.
bool DecodeImage(const fs::CPath& path, DecodedImage& image, const fs::FileBuffer& block);
bool DecodeImageFile(const fs::CPath& path, DecodedImage& image);

// The file name's extension after its last '.', backslashes read as slashes; empty when none.
WString GetFileExtension(const WString& path);
// ASCII case-insensitive; characters above 127 never match.
bool ExtensionIs(const WString& extension, const char* lower);

// Shared by the decoders: allocates frames x width x height pixels, refusing sides above the
// limit, zero sides and failed allocations.
bool AllocatePixels(DecodedImage& image, uint32_t width, uint32_t height, uint32_t frames);

} // namespace ob::misc::imagelib

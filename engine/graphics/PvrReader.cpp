/*
 * Reads PVR texture files, plain or LZO-packed, and either reports their size and engine format or
 * hands the texels to a surface. GetInfo and Load both go through PvrBytes, which takes the
 * caller's bytes or loads the file, unpacks them when the file name says so, and releases what it
 * acquired. Small unpacked images share one process-wide buffer, so such bytes last only until the
 * next Decompress. The pixel type in the header selects the format and the way the upload length
 * is worked out.
 */
#include "engine/graphics/PvrReader.h"

#include "engine/fs/CFileAccessPoints.h"

#include <lzo/lzo1x.h>

#include <cstdlib>
#include <cstring>

namespace ob::graphics
{

namespace
{

struct PixelType
{
    uint32_t m_Type;
    uint32_t m_Format;
};

// Pixel type -> engine texture format.
constexpr PixelType kPixelTypes[] = {
    {0, 3},  {1, 6},  {2, 5},   {5, 1},   {16, 4},  {17, 7},  {18, 2},  {19, 5},
    {24, 9}, {25, 8}, {32, 11}, {34, 13}, {36, 15}, {54, 10}, {64, 16},
};

constexpr uint32_t kPvrtc2 = 24;
constexpr uint32_t kPvrtc4 = 25;

uint8_t* SharedBufferStorage()
{
    // Never freed: it lives as long as the process.
    static uint8_t* buffer = new uint8_t[PvrReader::kSharedBufferSize];
    return buffer;
}

uint32_t Le32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Only the name decides, even when the caller passes the bytes in memory, so packed data needs its
// real file name. Capitals A to Z are folded, which is why the suffixes must be written in lower
// case.
bool IsPacked(const fs::CPath& fileName)
{
    const WString& path = fileName.m_Path;
    auto endsWith = [&](const char* suffix)
    {
        const size_t n = std::strlen(suffix);
        if (path.size() < n)
            return false;
        for (size_t i = 0; i < n; ++i)
        {
            WChar c = path[path.size() - n + i];
            if (c >= u'A' && c <= u'Z')
                c = WChar(c - u'A' + u'a');
            if (c != WChar(suffix[i]))
                return false;
        }
        return true;
    };
    return endsWith("pvrlzo") || endsWith("lzo");
}

// The bytes of one read: given, loaded from the file, and unpacked; released on destruction.
class PvrBytes
{
public:
    ~PvrBytes()
    {
        // m_Unpacked may point to the shared buffer, which must not be freed; m_Allocated is set
        // only for a malloc block. Bytes supplied by the caller are left to the caller.
        if (m_Allocated)
            std::free(m_Unpacked);
        if (m_File.m_Data)
            fs::CFileAccessPoints::ReleaseBuffer(&m_File);
    }

    // Must succeed before the header accessors are used, as they read without checking. Call it
    // once per object: a second unpacking would overwrite the pointer the destructor has to free.
    bool Get(const fs::CPath& fileName, const uint8_t* data, uint32_t size)
    {
        if (!data)
        {
            if (!fs::CFileAccessPoints::Instance().LoadFile(fileName, m_File))
                return false;
            data = m_File.m_Data;
            size = m_File.m_Size;
        }
        if (IsPacked(fileName) && !PvrReader::Decompress(data, size, m_Unpacked, m_Allocated))
            return false;
        m_Data = data;
        m_Size = size;
        // Measured after unpacking, so the header has to fit in the unpacked bytes.
        return m_Data && m_Size >= PvrReader::kHeaderSize;
    }

    bool MagicMatches() const { return std::memcmp(m_Data + PvrReader::kOffsetMagic, "PVR!", 4) == 0; }
    uint32_t Field(uint32_t offset) const { return Le32(m_Data + offset); }
    uint32_t PixelType() const { return m_Data[PvrReader::kOffsetPixelType]; }

    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;

private:
    fs::FileBuffer m_File;
    uint8_t* m_Unpacked = nullptr;
    bool m_Allocated = false;
};

} // namespace

uint32_t PvrReader::FormatOfPixelType(uint32_t pixelType)
{
    for (const PixelType& t : kPixelTypes)
        if (t.m_Type == pixelType)
            return t.m_Format;
    return 0;
}

// The two block-compressed types ignore dataSize: blocks are 8 bytes, with at least 2 each way. At
// 64 x 64, type 25 gives 16 * 16 * 8 = 2048 and type 24 gives 8 * 16 * 8 = 1024; at 8 x 8, type 24
// is raised from 1 to 2 across and gives 32. An unknown type gives 0.
uint64_t PvrReader::UploadLength(uint32_t pixelType, uint32_t width, uint32_t height, uint32_t dataSize)
{
    if (pixelType == kPvrtc4 || pixelType == kPvrtc2)
    {
        const uint64_t across = pixelType == kPvrtc4 ? width / 4 : width / 8;
        const uint64_t down = height / 4;
        return (across > 2 ? across : 2) * (down > 2 ? down : 2) * 8;
    }
    return FormatOfPixelType(pixelType) ? dataSize : 0;
}

const uint8_t* PvrReader::SharedBuffer()
{
    return SharedBufferStorage();
}

// On success data and size are redirected to the unpacked bytes, and the caller must free buffer
// if allocated is true. On failure data and size are unchanged and there is nothing to free.
bool PvrReader::Decompress(const uint8_t*& data, uint32_t& size, uint8_t*& buffer, bool& allocated)
{
    buffer = nullptr;
    allocated = false;
    if (!data || size < kTrailerSize)
        return false;
    // Initialisation runs once per process, and its result, even a failure, is kept for later
    // calls.
    static const bool ready = lzo_init() == LZO_E_OK;
    if (!ready)
        return false;
    // The last four bytes of the file state the unpacked size. It is checked against a fixed cap
    // and against the packed length before anything is allocated on its word.
    const uint32_t unpackedSize = Le32(data + size - 4);
    const uint64_t packedSize = size - kTrailerSize;
    if (unpackedSize > kMaxUnpackedSize || unpackedSize > packedSize * kMaxExpansion)
        return false;
    uint8_t* out;
    if (unpackedSize <= kSharedBufferSize)
    {
        out = SharedBufferStorage();
    }
    else
    {
        out = static_cast<uint8_t*>(std::malloc(unpackedSize));
        if (!out)
            return false;
    }
    // length goes in as the room in out and comes back as the bytes produced, so a stream that
    // ends short of the stated size is refused too.
    lzo_uint length = unpackedSize;
    const int result = lzo1x_decompress_safe(data, size - kTrailerSize, out, &length, nullptr);
    if (result != LZO_E_OK || length != unpackedSize)
    {
        if (out != SharedBufferStorage())
            std::free(out);
        return false;
    }
    buffer = out;
    allocated = out != SharedBufferStorage();
    data = out;
    size = unpackedSize;
    return true;
}

// Any output pointer may be null, and none is written on failure. A packed file is unpacked in
// full even though only its header is wanted.
bool PvrReader::GetInfo(const fs::CPath& fileName, uint32_t* width, uint32_t* height, uint32_t* format,
                        const uint8_t* data, uint32_t size)
{
    PvrBytes bytes;
    if (!bytes.Get(fileName, data, size) || !bytes.MagicMatches())
        return false;
    const uint32_t engineFormat = FormatOfPixelType(bytes.PixelType());
    if (!engineFormat)
        return false;
    if (width)
        *width = bytes.Field(kOffsetWidth);
    if (height)
        *height = bytes.Field(kOffsetHeight);
    if (format)
        *format = engineFormat;
    return true;
}

bool PvrReader::Load(const fs::CPath& fileName, ISurfaceUpload* surface, const uint8_t* data, uint32_t size)
{
    if (!surface)
        return false;
    PvrBytes bytes;
    if (!bytes.Get(fileName, data, size) || !bytes.MagicMatches())
        return false;
    const uint32_t type = bytes.PixelType();
    const uint32_t width = bytes.Field(kOffsetWidth);
    const uint32_t height = bytes.Field(kOffsetHeight);
    const uint64_t length = UploadLength(type, width, height, bytes.Field(kOffsetDataSize));
    // Get has ensured at least a header, so the subtraction cannot wrap. Passing this test also
    // proves that length fits the 32-bit cast below.
    if (length == 0 || length > bytes.m_Size - uint64_t(kHeaderSize))
        return false;
    // Only the width is compared here; the height is left to UploadData, which refuses a mismatch.
    // The bytes stay alive until that call returns.
    if (width != surface->GetSurfaceWidth())
        return false;
    return surface->UploadData(bytes.m_Data + kHeaderSize, uint32_t(length), width, height);
}

} // namespace ob::graphics

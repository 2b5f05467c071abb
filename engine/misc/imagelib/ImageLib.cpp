/*
 * Picks the decoder for an image and runs it on a file or on data already in memory. The extension
 * is tried first, and the leading bytes are looked at only when the extension is not in the table.
 * DecodeImageFile relies on CreateDecoderForFile filling the block only when it had to load the
 * file for that test, so the file is read once on either route. The base class's Read and
 * AllocatePixels are the input and output helpers the decoders build on.
 */
#include "engine/misc/imagelib/ImageLib.h"

#include "engine/diag/CLog.h"
#include "engine/fs/CFileAccessPoints.h"
#include "engine/misc/imagelib/CBmpImage.h"
#include "engine/misc/imagelib/Decoders.h"
#include "engine/misc/imagelib/jpeg2k/CJpeg2kDecoder.h"

#include <cstring>
#include <new>

namespace ob::misc::imagelib
{

namespace
{

constexpr const char* kChannel = "imagelib";

struct Signature
{
    uint32_t m_Length;
    const uint8_t* m_Bytes;
    int m_Decoder; // see MakeDecoder
};

constexpr uint8_t kPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
constexpr uint8_t kGif87[] = {'G', 'I', 'F', '8', '7', 'a'};
constexpr uint8_t kGif89[] = {'G', 'I', 'F', '8', '9', 'a'};
constexpr uint8_t kBmp[] = {'B', 'M'};
// The last four bytes of this signature are kJp2Magic, so data that begins at that point goes to
// the same decoder.
constexpr uint8_t kJp2Box[] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
constexpr uint8_t kJp2Magic[] = {0x0D, 0x0A, 0x87, 0x0A};
constexpr uint8_t kJ2k[] = {0xFF, 0x4F, 0xFF, 0x51};

enum DecoderKind
{
    kPngDecoder,
    kJpegDecoder,
    kGifDecoder,
    kBmpDecoder,
    kJ2kCodestream,
    kJ2kJp2,
    kJ2kJpt,
};

// In order; the first match wins.
constexpr Signature kSignatures[] = {
    {sizeof kPng, kPng, kPngDecoder},       {sizeof kJpeg, kJpeg, kJpegDecoder},
    {sizeof kGif87, kGif87, kGifDecoder},   {sizeof kGif89, kGif89, kGifDecoder},
    {sizeof kBmp, kBmp, kBmpDecoder},       {sizeof kJp2Box, kJp2Box, kJ2kJp2},
    {sizeof kJp2Magic, kJp2Magic, kJ2kJp2}, {sizeof kJ2k, kJ2k, kJ2kCodestream},
};

struct Extension
{
    const char* m_Name;
    int m_Decoder;
};

// Names must be lower case, because ExtensionIs folds only the file's side. kJ2kJpt can be reached
// only from here, since no signature leads to it. A spelling not listed, such as "jpeg", falls
// through to the signature test.
constexpr Extension kExtensions[] = {
    {"png", kPngDecoder}, {"jpg", kJpegDecoder},   {"gif", kGifDecoder},
    {"bmp", kBmpDecoder}, {"j2k", kJ2kCodestream}, {"jp2", kJ2kJp2},
    {"jpt", kJ2kJpt},     {"j2c", kJ2kCodestream}, {"jpc", kJ2kCodestream},
};

DecoderPtr MakeDecoder(int kind)
{
    switch (kind)
    {
    case kPngDecoder:
        return std::make_shared<CPngDecoder>();
    case kJpegDecoder:
        return std::make_shared<CJpegDecoder>();
    case kGifDecoder:
        return std::make_shared<CGifDecoder>();
    case kBmpDecoder:
        return std::make_shared<CBmpDecoder>();
    case kJ2kCodestream:
        return std::make_shared<CJpeg2kDecoder>(CJpeg2kDecoder::kCodestream);
    case kJ2kJp2:
        return std::make_shared<CJpeg2kDecoder>(CJpeg2kDecoder::kJp2);
    case kJ2kJpt:
        return std::make_shared<CJpeg2kDecoder>(CJpeg2kDecoder::kJpt);
    }
    return nullptr;
}

DecoderPtr DecoderByExtension(const fs::CPath& path)
{
    const WString extension = GetFileExtension(path.m_Path);
    for (const Extension& e : kExtensions)
        if (ExtensionIs(extension, e.m_Name))
            return MakeDecoder(e.m_Decoder);
    return nullptr;
}

// A known extension wins over the content: PNG data under the name a.jpg goes to the JPEG decoder.
// The result is null when neither test matches.
DecoderPtr ChooseDecoder(const fs::CPath& path, const fs::FileBuffer& block)
{
    if (DecoderPtr decoder = DecoderByExtension(path))
        return decoder;
    return CreateDecoderBySignature(block);
}

} // namespace

uint32_t CImageDecoder::Read(void* destination, uint32_t length)
{
    // The comparison keeps the unsigned subtraction from wrapping. With size 10, position 8 and
    // length 4, two bytes are copied and 2 is returned; callers such as OnPngRead take the short
    // count as the end of the data.
    const uint32_t remaining = m_Position < m_Size ? m_Size - m_Position : 0;
    const uint32_t count = length < remaining ? length : remaining;
    if (count)
        std::memcpy(destination, m_Data + m_Position, count);
    m_Position += count;
    return count;
}

bool CImageDecoder::DecodeFile(const fs::CPath& path, DecodedImage& image)
{
    fs::FileBuffer buffer;
    if (!fs::CFileAccessPoints::Instance().LoadFile(path, buffer))
        return false;
    const bool ok = Decode(buffer, image);
    // Released whether or not decoding succeeded, so the buffer must not be used after this.
    fs::CFileAccessPoints::ReleaseBuffer(&buffer);
    return ok;
}

WString GetFileExtension(const WString& path)
{
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i] == u'/' || path[i] == u'\\')
            start = i + 1;
    // A dot before the last separator belongs to a directory: in "a.b/file" start is 4 and dot is
    // 1, so the result is empty. "x.tar.gz" gives "gz", and ".png" gives "png".
    const size_t dot = path.rfind(u'.');
    if (dot == WString::npos || dot < start)
        return WString();
    return path.substr(dot + 1);
}

bool ExtensionIs(const WString& extension, const char* lower)
{
    const size_t length = std::strlen(lower);
    if (extension.size() != length)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        WChar c = extension[i];
        if (c > 127)
            return false;
        if (c >= u'A' && c <= u'Z')
            c = static_cast<WChar>(c - u'A' + u'a');
        if (c != static_cast<unsigned char>(lower[i]))
            return false;
    }
    return true;
}

// Drops the image's former pixels even when the new size is refused. The memory comes from malloc
// to match FreeDeleter and is not cleared, so the decoder has to write every pixel.
bool AllocatePixels(DecodedImage& image, uint32_t width, uint32_t height, uint32_t frames)
{
    image.m_Pixels.reset();
    if (!WithinImageLimits(width, height, frames))
        return false;
    // Computed in 64 bits after the limit check, which caps the result at 2^30 bytes; 256 x 256
    // with 2 frames gives 524,288.
    const uint64_t bytes = uint64_t(width) * height * 4 * frames;
    image.m_Pixels.reset(static_cast<uint8_t*>(std::malloc(static_cast<size_t>(bytes))));
    if (!image.m_Pixels)
        return false;
    image.m_Width = width;
    image.m_Height = height;
    image.m_FrameCount = frames;
    return true;
}

DecoderPtr CreateDecoderBySignature(const fs::FileBuffer& block)
{
    if (!block.m_Data || !block.m_Size || !block.m_Kind)
        return nullptr;
    // The size is tested first, so a block shorter than a signature is never compared past its
    // end.
    for (const Signature& s : kSignatures)
        if (block.m_Size >= s.m_Length && std::memcmp(block.m_Data, s.m_Bytes, s.m_Length) == 0)
            return MakeDecoder(s.m_Decoder);
    diag::CLog::Instance().Write(kChannel, 3, "Image type does not satisfy any of known signatures.");
    return nullptr;
}

DecoderPtr CreateDecoderForFile(const fs::CPath& path, fs::FileBuffer* block)
{
    if (path.Empty())
        return nullptr;
    // On this route the block stays untouched and the file is not opened. When a decoder comes
    // back through the signature route instead, the block holds the file and the caller must
    // release it.
    if (DecoderPtr decoder = DecoderByExtension(path))
        return decoder;
    if (!block)
    {
        diag::CLog::Instance().Write(
            kChannel, 3, "Image type must be png, jpg, gif, bmp, j2k, jp2, jpt, j2c, jpc. File: '%s'",
            path.ToUtf8().c_str());
        return nullptr;
    }
    if (!fs::CFileAccessPoints::Instance().LoadFile(path, *block))
        return nullptr;
    DecoderPtr decoder = CreateDecoderBySignature(*block);
    if (!decoder)
        fs::CFileAccessPoints::ReleaseBuffer(block);
    return decoder;
}

bool GetImageInfo(const fs::CPath& path, uint32_t& width, uint32_t& height, const fs::FileBuffer& block)
{
    DecoderPtr decoder = ChooseDecoder(path, block);
    return decoder && decoder->GetInfo(block, width, height);
}

bool DecodeImage(const fs::CPath& path, DecodedImage& image, const fs::FileBuffer& block)
{
    DecoderPtr decoder = ChooseDecoder(path, block);
    if (!decoder || !decoder->Decode(block, image))
        return false;
    image.m_SourcePath = fs::CPath();
    return true;
}

bool DecodeImageFile(const fs::CPath& path, DecodedImage& image)
{
    fs::FileBuffer block;
    DecoderPtr decoder = CreateDecoderForFile(path, &block);
    if (!decoder)
        return false;
    bool ok;
    // Data in the block means the signature test already loaded the file; otherwise DecodeFile
    // loads it now.
    if (block.m_Data)
    {
        ok = decoder->Decode(block, image);
        fs::CFileAccessPoints::ReleaseBuffer(&block);
    }
    else
    {
        ok = decoder->DecodeFile(path, image);
    }
    if (ok)
        image.m_SourcePath = path;
    return ok;
}

} // namespace ob::misc::imagelib

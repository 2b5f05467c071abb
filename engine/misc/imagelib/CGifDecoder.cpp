// GIF through giflib. One canvas of colour indexes, filled with the screen's background index,
// collects the frames: each image is read into it at its place (later frames paint over earlier
// ones), then the whole canvas is converted with the frame's colour table into a new frame at the
// end of the output, which grows in place. Beside the output the decode holds only the canvas (a
// byte per pixel) and giflib's line state. What no image has painted yet is the background: a frame
// is filled with its colour at memory speed and only the painted rectangle is looked up pixel by
// pixel, so a short file declaring a large screen costs no more than writing its output.

#include "engine/misc/imagelib/Decoders.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace ob::misc::imagelib
{

namespace
{

int OnGifRead(GifFileType* file, GifByteType* destination, int length)
{
    if (length <= 0)
        return 0;
    auto* decoder = static_cast<CGifDecoder*>(file->UserData);
    return static_cast<int>(decoder->ReadData(destination, static_cast<uint32_t>(length)));
}

class GifRead
{
public:
    explicit GifRead(CGifDecoder* decoder)
    {
        int error = 0;
        m_File = DGifOpen(decoder, OnGifRead, &error);
    }
    ~GifRead() { Close(); }
    GifRead(const GifRead&) = delete;
    GifRead& operator=(const GifRead&) = delete;

    bool Close()
    {
        if (!m_File)
            return false;
        int error = 0;
        const bool ok = DGifCloseFile(m_File, &error) == GIF_OK;
        m_File = nullptr;
        return ok;
    }

    GifFileType* m_File = nullptr;
};

// count copies of the 4-byte pixel at out, by doubling copies.
void FillPixels(uint8_t* out, size_t count, const uint8_t* pixel)
{
    if (count == 0)
        return;
    std::memcpy(out, pixel, 4);
    for (size_t done = 1; done < count;)
    {
        const size_t n = done < count - done ? done : count - done;
        std::memcpy(out + done * 4, out, n * 4);
        done += n;
    }
}

} // namespace

bool CGifDecoder::GetInfo(const fs::FileBuffer& block, uint32_t& width, uint32_t& height)
{
    Begin(block);
    GifRead read(this);
    if (!read.m_File)
        return false;
    width = static_cast<uint32_t>(read.m_File->SWidth);
    height = static_cast<uint32_t>(read.m_File->SHeight);
    return read.Close();
}

bool CGifDecoder::Decode(const fs::FileBuffer& block, DecodedImage& image)
{
    image.Reset();
    m_Controls.clear();
    Begin(block);
    GifRead read(this);
    GifFileType* gif = read.m_File;
    if (!gif)
        return false;
    const int screenWidth = gif->SWidth;
    const int screenHeight = gif->SHeight;
    if (screenWidth <= 0 || screenHeight <= 0 ||
        !WithinImageLimits(uint32_t(screenWidth), uint32_t(screenHeight)))
        return false;
    const size_t canvasSize = size_t(screenWidth) * size_t(screenHeight);
    const GifByteType background = static_cast<GifByteType>(gif->SBackGroundColor);
    // The rectangle the images have painted so far: [left, right) x [top, bottom).
    int paintedLeft = screenWidth, paintedTop = screenHeight, paintedRight = 0, paintedBottom = 0;
    std::vector<GifByteType> canvas;
    std::unique_ptr<uint8_t[], FreeDeleter> frames;
    try
    {
        canvas.assign(canvasSize, background);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    uint32_t frameCount = 0;

    for (;;)
    {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) != GIF_OK)
            return false;
        if (type == TERMINATE_RECORD_TYPE)
            break;
        if (type == EXTENSION_RECORD_TYPE)
        {
            int code = 0;
            GifByteType* data = nullptr;
            if (DGifGetExtension(gif, &code, &data) != GIF_OK)
                return false;
            bool first = true;
            while (data)
            {
                if (code == GRAPHICS_EXT_FUNC_CODE && first)
                {
                    ControlRecord record{};
                    const unsigned length = data[0];
                    for (unsigned i = 0; i < 5 && i <= length; ++i)
                        record[i] = data[i];
                    m_Controls.push_back(record);
                }
                first = false;
                if (DGifGetExtensionNext(gif, &data) != GIF_OK)
                    return false;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            return false;

        if (DGifGetImageDesc(gif) != GIF_OK)
            return false;
        const GifImageDesc& desc = gif->Image;
        if (desc.Left < 0 || desc.Top < 0 || desc.Width <= 0 || desc.Height <= 0 ||
            desc.Left + desc.Width > screenWidth || desc.Top + desc.Height > screenHeight)
            return false;
        const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!colours || !colours->Colors || colours->ColorCount <= 0)
            return false;

        auto readRow = [&](int row)
        {
            GifByteType* line = canvas.data() + size_t(desc.Top + row) * screenWidth + desc.Left;
            return DGifGetLine(gif, line, desc.Width) == GIF_OK;
        };
        if (desc.Interlace)
        {
            static constexpr int kStart[4] = {0, 4, 2, 1};
            static constexpr int kStep[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int row = kStart[pass]; row < desc.Height; row += kStep[pass])
                    if (!readRow(row))
                        return false;
        }
        else
        {
            for (int row = 0; row < desc.Height; ++row)
                if (!readRow(row))
                    return false;
        }

        paintedLeft = std::min(paintedLeft, desc.Left);
        paintedTop = std::min(paintedTop, desc.Top);
        paintedRight = std::max(paintedRight, desc.Left + desc.Width);
        paintedBottom = std::max(paintedBottom, desc.Top + desc.Height);

        int transparent = -1;
        if (!m_Controls.empty() && (m_Controls.back()[1] & 1))
            transparent = m_Controls.back()[4];
        if (!WithinImageLimits(uint32_t(screenWidth), uint32_t(screenHeight), frameCount + 1))
            return false;
        const size_t frameBytes = canvasSize * 4;
        void* grown = std::realloc(frames.get(), (size_t(frameCount) + 1) * frameBytes);
        if (!grown)
            return false;
        (void)frames.release();
        frames.reset(static_cast<uint8_t*>(grown));
        // An index past the colour table gives opaque black.
        uint8_t table[256][4] = {};
        const int listed = colours->ColorCount < 256 ? colours->ColorCount : 256;
        for (int index = 0; index < 256; ++index)
        {
            if (index < listed)
            {
                const GifColorType& c = colours->Colors[index];
                table[index][0] = c.Blue;
                table[index][1] = c.Green;
                table[index][2] = c.Red;
            }
            table[index][3] = index == transparent ? 0 : 255;
        }
        uint8_t* const frame = frames.get() + size_t(frameCount) * frameBytes;
        FillPixels(frame, canvasSize, table[background]);
        const size_t paintedWidth = size_t(paintedRight - paintedLeft);
        for (int y = paintedTop; y < paintedBottom; ++y)
        {
            const size_t start = size_t(y) * size_t(screenWidth) + size_t(paintedLeft);
            const GifByteType* in = canvas.data() + start;
            uint8_t* out = frame + start * 4;
            for (size_t x = 0; x < paintedWidth; ++x, out += 4)
                std::memcpy(out, table[in[x]], 4);
        }
        ++frameCount;
    }

    if (frameCount == 0)
        return false;
    image.m_Pixels = std::move(frames);
    image.m_Width = uint32_t(screenWidth);
    image.m_Height = uint32_t(screenHeight);
    image.m_FrameCount = frameCount;
    for (const ControlRecord& record : m_Controls)
        image.m_Delays.push_back(uint32_t(record[2] | (record[3] << 8)) * 10);
    return true;
}

} // namespace ob::misc::imagelib

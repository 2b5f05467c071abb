// PVR containers, plain and LZO-packed (the first input byte chooses): what GetInfo reports is what
// Load uploads, an upload never reaches past the data, and unpacking stays within its bounds.

#include "engine/graphics/PvrReader.h"
#include "fuzz/FuzzCheck.h"

#include <cstdlib>

using ob::graphics::PvrReader;

namespace
{

class Surface : public ob::graphics::ISurfaceUpload
{
public:
    Surface(uint16_t width, uint16_t height) : m_Width(width), m_Height(height) {}
    uint16_t GetSurfaceWidth() const override { return m_Width; }
    uint16_t GetSurfaceHeight() const override { return m_Height; }
    bool UploadData(const uint8_t* pixels, uint32_t length, uint32_t width, uint32_t height) override
    {
        // Every byte is read, so that AddressSanitizer sees an upload past the data.
        volatile uint8_t sum = 0;
        for (uint32_t i = 0; i < length; ++i)
            sum = sum + pixels[i];
        m_UploadWidth = width;
        return height == m_Height;
    }

    uint16_t m_Width, m_Height;
    uint32_t m_UploadWidth = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool packed = data[0] & 1;
    const ob::fs::CPath name(packed ? u"fuzz.pvrlzo" : u"fuzz.pvr");
    ++data;
    --size;

    if (packed)
    {
        const uint8_t* bytes = data;
        uint32_t length = static_cast<uint32_t>(size);
        uint8_t* buffer = nullptr;
        bool allocated = false;
        if (PvrReader::Decompress(bytes, length, buffer, allocated))
        {
            FUZZ_CHECK(length <= PvrReader::kMaxUnpackedSize);
            FUZZ_CHECK(allocated == (buffer != PvrReader::SharedBuffer()));
            FUZZ_CHECK(allocated == (length > PvrReader::kSharedBufferSize));
            if (allocated)
                std::free(buffer);
        }
        else
        {
            FUZZ_CHECK(!allocated);
        }
    }

    uint32_t width = 0, height = 0, format = 0;
    const bool known = PvrReader::GetInfo(name, &width, &height, &format, data, static_cast<uint32_t>(size));
    FUZZ_CHECK(!known || format != 0);
    Surface surface(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    if (PvrReader::Load(name, &surface, data, static_cast<uint32_t>(size)))
    {
        FUZZ_CHECK(known);
        FUZZ_CHECK(surface.m_UploadWidth == width);
    }
    return 0;
}

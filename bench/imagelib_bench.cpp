// Decoding through the image library against a direct blue, green, red, alpha decode with the same
// Debian library: a 2048 x 2048 PNG (libpng's simplified API, PNG_FORMAT_BGRA) and JPEG
// (libjpeg-turbo, JCS_EXT_BGRA), each from memory into a fresh buffer. The library adds only its
// choice of decoder and its data cursor, so each ratio should be at most 1.02. Both sides' pixels
// must be the same. Prints the median ratios of interleaved runs.

#include "bench/Interleaved.h"
#include "engine/misc/imagelib/ImageLib.h"

#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Builds one synthetic picture, encodes it once as PNG and once as JPEG, and times two ways of
// decoding each. The encoded bytes sit in function-local statics, so the library side and the
// direct side read the same memory. CompareDecode wraps both decoders as sides that keep their
// latest pixels in locals, and a separate callable of each side digests them. The direct decoders
// hand back malloc blocks, which CompareDecode owns and frees.
constexpr uint32_t kSide = 2048;

// A picture with smooth areas and texture, as game art has.
std::vector<uint8_t> Rgba()
{
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x)
        {
            // Unsigned arithmetic wraps modulo 2^32, and the fixed seed gives the same picture on
            // every run.
            seed = seed * 1664525u + 1013904223u;
            uint8_t* p = &pixels[(size_t(y) * kSide + x) * 4];
            p[0] = uint8_t(x / 8);
            p[1] = uint8_t(y / 8);
            // The top three bits of the seed add 0 to 7 of noise. In the last corner (2047 + 2047)
            // / 16 is 255, so noise of 7 makes 262, which the cast wraps to 6.
            p[2] = uint8_t((x + y) / 16 + (seed >> 29));
            // The left half is opaque; in the right half alpha climbs from 0 at the top to 255 at
            // the bottom, so the PNG carries varying alpha.
            p[3] = uint8_t(x < kSide / 2 ? 255 : y / 8);
        }
    return pixels;
}

const std::vector<uint8_t>& Png()
{
    static const std::vector<uint8_t> bytes = []
    {
        const std::vector<uint8_t> pixels = Rgba();
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kSide;
        image.height = kSide;
        image.format = PNG_FORMAT_RGBA;
        png_alloc_size_t size = 0;
        // With a null buffer this call only reports the size needed, which then sizes the buffer
        // for the real write. A row stride of 0 means tightly packed rows.
        png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
        std::vector<uint8_t> out(size);
        if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
            std::fprintf(stderr, "png write failed\n"), std::exit(1);
        // The second call stores the number of bytes really written in size, so the vector ends
        // exactly where the PNG does.
        out.resize(size);
        return out;
    }();
    return bytes;
}

const std::vector<uint8_t>& Jpeg()
{
    static const std::vector<uint8_t> bytes = []
    {
        const std::vector<uint8_t> pixels = Rgba();
        jpeg_compress_struct info;
        jpeg_error_mgr errors;
        // The error manager has to be in place before jpeg_create_compress, which already reports
        // through it. The standard one ends the process on a fatal error, so the calls below need
        // no result checks.
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        // Starting from a null buffer, libjpeg allocates the memory itself and enlarges it as
        // needed. The final address and length are valid only after jpeg_finish_compress, and the
        // block is the caller's to free.
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = kSide;
        info.image_height = kSide;
        info.input_components = 4;
        info.in_color_space = JCS_EXT_RGBA;
        // The defaults are derived from in_color_space, so that is set first. They also reset the
        // quantization tables, so the quality must come after.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < kSide)
        {
            // The row type is not const, but the compressor only reads from it. The fourth byte of
            // each pixel is skipped, as JPEG stores no alpha.
            JSAMPROW row = const_cast<JSAMPROW>(&pixels[size_t(info.next_scanline) * kSide * 4]);
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        std::vector<uint8_t> out(buffer, buffer + size);
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return out;
    }();
    return bytes;
}

// The decode callback returns a malloc block, or null on failure, and fills in width and height.
// All lambdas capture locals by reference, so the sides must not outlive this call.
void CompareDecode(bench::Comparisons& runs, const char* title, const std::vector<uint8_t>& bytes,
                   const char16_t* name, const char* direct,
                   std::function<uint8_t*(uint32_t&, uint32_t&)> decode)
{
    const ob::fs::FileBuffer block{bytes.data(), uint32_t(bytes.size()), ob::fs::kFileBufferHeapArray};
    ob::misc::imagelib::DecodedImage image;
    bench::Side ours{"DecodeImage from memory",
                     [&]() -> uint64_t
                     {
                         image.Reset();
                         return ob::misc::imagelib::DecodeImage(ob::fs::CPath(name), image, block) ? 1 : 0;
                     },
                     {},
                     {},
                     [&]() -> uint64_t
                     {
                         if (!image.m_Pixels)
                             return 0;
                         const uint64_t h = bench::WordDigest(image.m_Pixels.get(),
                                                              size_t(image.m_Width) * image.m_Height * 4);
                         // Mixing in both dimensions separates pictures with equal bytes but
                         // different shapes, such as 2048 x 1024 and 1024 x 2048.
                         return bench::Digest(&image.m_Width, 4, bench::Digest(&image.m_Height, 4, h));
                     }};
    std::unique_ptr<uint8_t, decltype(&std::free)> pixels(nullptr, &std::free);
    uint32_t width = 0, height = 0;
    bench::Side baseline{direct,
                         [&]() -> uint64_t
                         {
                             pixels.reset(decode(width, height));
                             return pixels ? 1 : 0;
                         },
                         {},
                         {},
                         [&]() -> uint64_t
                         {
                             if (!pixels)
                                 return 0;
                             const uint64_t h = bench::WordDigest(pixels.get(), size_t(width) * height * 4);
                             return bench::Digest(&width, 4, bench::Digest(&height, 4, h));
                         }};
    runs.Compare(title, ours, baseline, {.wall = 1.02, .cpu = 1.02});
}

// The same decode as the library's: the simplified API into blue, green, red, alpha.
uint8_t* DirectPng(uint32_t& width, uint32_t& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, Png().data(), Png().size()))
        return nullptr;
    // Reading the header sets format to the file's own, so the wanted one is chosen after it and
    // before PNG_IMAGE_SIZE, which depends on it: 2048 * 2048 * 4 is 16,777,216 bytes.
    image.format = PNG_FORMAT_BGRA;
    auto* pixels = static_cast<uint8_t*>(std::malloc(PNG_IMAGE_SIZE(image)));
    // libpng releases its own read state here on success and on failure alike, so only the pixel
    // block is left to free.
    if (!png_image_finish_read(&image, nullptr, pixels, 0, nullptr))
    {
        std::free(pixels);
        return nullptr;
    }
    width = image.width;
    height = image.height;
    return pixels;
}

uint8_t* DirectJpeg(uint32_t& width, uint32_t& height)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, Jpeg().data(), Jpeg().size());
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header picks a default output format and jpeg_start_decompress fixes it along with
    // the output size, so the override belongs between them. The alpha byte comes out as 255.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    const size_t stride = size_t(info.output_width) * 4;
    auto* pixels = static_cast<uint8_t*>(std::malloc(stride * info.output_height));
    while (info.output_scanline < info.output_height)
    {
        // output_scanline advances with each row read, so it serves both as the loop counter and
        // as the row's position in the block.
        JSAMPROW row = pixels + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    width = info.output_width;
    height = info.output_height;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

} // namespace

int main(int argc, char** argv)
{
    bench::Comparisons runs(argc, argv);
    // Png() is evaluated as an argument, so the encoding is finished before any timing, and
    // DirectPng later finds the cached bytes.
    CompareDecode(runs, "PNG decode, 2048 x 2048", Png(), u"a.png", "libpng's simplified API, BGRA",
                  DirectPng);
    CompareDecode(runs, "JPEG decode, 2048 x 2048", Jpeg(), u"a.jpg", "libjpeg-turbo from memory, BGRA",
                  DirectJpeg);
    return runs.ExitCode();
}

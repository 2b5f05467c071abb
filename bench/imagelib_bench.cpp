// Decoding through the image library against a direct blue, green, red, alpha decode with the same
// Debian library: a 2048 x 2048 PNG (libpng's simplified API, PNG_FORMAT_BGRA) and JPEG
// (libjpeg-turbo, JCS_EXT_BGRA), each from memory into a fresh buffer. The library adds only its
// choice of decoder and its data cursor, so each ratio should be at most 1.2. Prints the ratios.

#include "bench/TimesReporter.h"
#include "engine/misc/imagelib/ImageLib.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{

constexpr uint32_t kSide = 2048;

// A picture with smooth areas and texture, as game art has.
std::vector<uint8_t> Rgba()
{
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x)
        {
            seed = seed * 1664525u + 1013904223u;
            uint8_t* p = &pixels[(size_t(y) * kSide + x) * 4];
            p[0] = uint8_t(x / 8);
            p[1] = uint8_t(y / 8);
            p[2] = uint8_t((x + y) / 16 + (seed >> 29));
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
        png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
        std::vector<uint8_t> out(size);
        if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
            std::fprintf(stderr, "png write failed\n"), std::exit(1);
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
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = kSide;
        info.image_height = kSide;
        info.input_components = 4;
        info.in_color_space = JCS_EXT_RGBA;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < kSide)
        {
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

void Library(benchmark::State& state, const std::vector<uint8_t>& bytes, const char16_t* name)
{
    const ob::fs::FileBuffer block{bytes.data(), uint32_t(bytes.size()), ob::fs::kFileBufferHeapArray};
    for (auto _ : state)
    {
        ob::misc::imagelib::DecodedImage image;
        if (!ob::misc::imagelib::DecodeImage(ob::fs::CPath(name), image, block))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.m_Pixels.get());
    }
}

void LibraryPng(benchmark::State& state)
{
    Library(state, Png(), u"a.png");
}
void LibraryJpeg(benchmark::State& state)
{
    Library(state, Jpeg(), u"a.jpg");
}

void DirectPng(benchmark::State& state)
{
    for (auto _ : state)
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, Png().data(), Png().size()))
            state.SkipWithError("png read failed");
        image.format = PNG_FORMAT_BGRA;
        auto* pixels = static_cast<uint8_t*>(std::malloc(PNG_IMAGE_SIZE(image)));
        if (!png_image_finish_read(&image, nullptr, pixels, 0, nullptr))
            state.SkipWithError("png read failed");
        benchmark::DoNotOptimize(pixels);
        std::free(pixels);
    }
}

void DirectJpeg(benchmark::State& state)
{
    for (auto _ : state)
    {
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, Jpeg().data(), Jpeg().size());
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        const size_t stride = size_t(info.output_width) * 4;
        auto* pixels = static_cast<uint8_t*>(std::malloc(stride * info.output_height));
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = pixels + stride * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels);
        std::free(pixels);
    }
}

BENCHMARK(DirectPng)->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryPng)->Unit(benchmark::kMillisecond);
BENCHMARK(DirectJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryJpeg)->Unit(benchmark::kMillisecond);

void PrintRatio(const bench::TimesReporter& reporter, const char* ours, const char* direct)
{
    const double ratio = reporter.Ratio(ours, direct);
    if (ratio >= 0)
        std::printf("ratio %s / %s: %.3f (target <= 1.2)\n", ours, direct, ratio);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Png(); // made once, before anything is timed
    Jpeg();
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio(reporter, "LibraryPng", "DirectPng");
    PrintRatio(reporter, "LibraryJpeg", "DirectJpeg");
    benchmark::Shutdown();
    return 0;
}

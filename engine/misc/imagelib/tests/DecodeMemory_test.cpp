// What a decode holds beside its output, counted through the sanitizer's allocation hooks (the dev
// preset's AddressSanitizer): a small file that declares a large picture makes the decoder hold
// its output and little more, so the pixel cap bounds the memory a file can ask for.

#include "engine/misc/imagelib/ImageLib.h"
#include "testing/ByteBuilder.h"
#include "testing/ImageFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define OB_COUNTS_ALLOCATIONS 1
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

namespace
{

using namespace ob::misc::imagelib;
using imagelib_fixtures::Block;
using imagelib_fixtures::Bytes;

std::atomic<bool> g_Counting{false};
std::atomic<int64_t> g_Live{0};
std::atomic<int64_t> g_Peak{0};

#if defined(OB_COUNTS_ALLOCATIONS)
void OnMalloc(const volatile void*, size_t size)
{
    if (!g_Counting)
        return;
    const int64_t live = g_Live += int64_t(size);
    int64_t peak = g_Peak;
    while (live > peak && !g_Peak.compare_exchange_weak(peak, live))
    {
    }
}

void OnFree(const volatile void* p)
{
    if (g_Counting && p)
        g_Live -= int64_t(__sanitizer_get_allocated_size(p));
}
#endif

// The most bytes held at once while the call ran (a block freed inside that was allocated before
// it counts against the peak, so the measure never overstates it).
template <typename Call> int64_t PeakBytes(Call call)
{
    g_Live = 0;
    g_Peak = 0;
    g_Counting = true;
    call();
    g_Counting = false;
    return g_Peak;
}

class DecodeMemory : public ::testing::Test
{
protected:
    void SetUp() override
    {
#if defined(OB_COUNTS_ALLOCATIONS)
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
        if (!installed)
            GTEST_SKIP() << "the sanitizer takes no allocation hooks";
#else
        GTEST_SKIP() << "allocations are counted in sanitizer builds only";
#endif
    }
};

// A BMP header that declares width x height at 24 bits, and one pixel row after it.
Bytes ShortBmp(uint32_t width, uint32_t height)
{
    testing_support::ByteBuilder b;
    b.Text("BM").U32(0).U16(0).U16(0).U32(54).U32(40).U32(width).U32(height).U16(1).U16(24);
    b.U32(0).U32(0).I32(2835).I32(2835).U32(0).U32(0);
    b.Zeros(((width * 3 + 3) & ~3u));
    return b.Data();
}

constexpr int64_t kWorkingSet = 1 << 20;

TEST_F(DecodeMemory, ShortBitmapHoldsItsOutputAndTwoRows)
{
    const uint32_t w = 2048, h = 2048;
    const Bytes bytes = ShortBmp(w, h);
    const int64_t output = int64_t(w) * h * 4;
    DecodedImage image;
    uint32_t width = 0, height = 0;
    const int64_t info = PeakBytes([&] { GetImageInfo(ob::fs::CPath(u"a.bmp"), width, height, Block(bytes)); });
    EXPECT_EQ(width, w);
    EXPECT_LT(info, kWorkingSet);
    const int64_t peak = PeakBytes([&] { EXPECT_TRUE(DecodeImage(ob::fs::CPath(u"a.bmp"), image, Block(bytes))); });
    EXPECT_LT(peak, output + kWorkingSet);
    ASSERT_TRUE(image.m_Pixels);
    // The row the file holds is black at the bottom; every row above it is white and opaque.
    const uint8_t* pixels = image.m_Pixels.get();
    EXPECT_EQ(pixels[(size_t(h - 1) * w) * 4], 0);
    EXPECT_EQ(pixels[(size_t(h - 1) * w) * 4 + 3], 255);
    for (size_t i = 0; i < size_t(h - 1) * w * 4; i += 4093)
        ASSERT_EQ(pixels[i], 255) << i;
}

TEST_F(DecodeMemory, GifOfOneSmallFrameHoldsItsOutputAndTheCanvas)
{
    const int w = 2048, h = 2048;
    imagelib_fixtures::GifBuilder gif(w, h, 1, {{0, 0, 0}, {255, 0, 0}});
    gif.Frame(5, 5, 1, 1, {0});
    const Bytes bytes = gif.Finish();
    const int64_t output = int64_t(w) * h * 4;
    const int64_t canvas = int64_t(w) * h;
    DecodedImage image;
    const int64_t peak = PeakBytes([&] { EXPECT_TRUE(DecodeImage(ob::fs::CPath(u"a.gif"), image, Block(bytes))); });
    EXPECT_LT(peak, output + canvas + kWorkingSet);
    ASSERT_TRUE(image.m_Pixels);
    const uint8_t* pixels = image.m_Pixels.get();
    EXPECT_EQ(pixels[(5 * size_t(w) + 5) * 4 + 2], 0);   // the frame's black pixel
    EXPECT_EQ(pixels[(6 * size_t(w) + 6) * 4 + 2], 255); // the red background
}

} // namespace

// A tone played through one source lands in OpenAL Soft's wave file (ALSOFT_CONF names it).

#include "../SoundTestSupport.h"
#include "engine/sound/fixtures/OggFixture.h"
#include "engine/sound/openal/CAlSourcePool.h"
#include "engine/sound/openal/OpenAlDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

using namespace ob::sound;

namespace
{

// No bounds check here: ReadWave makes sure that the bytes exist before it calls. The copy also
// avoids an unaligned read.
uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, &b[at], 4);
    return v;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at)
{
    uint16_t v = 0;
    std::memcpy(&v, &b[at], 2);
    return v;
}

// Filled by ReadWave. An index into left divided by rate is a time in seconds.
struct Wave
{
    int channels = 0;
    int rate = 0;
    // Channel 0 of every frame, in -1..1.
    std::vector<float> left;
};

// Walks the RIFF chunks: "fmt " (WAVE_FORMAT_EXTENSIBLE, PCM or float) and "data".
bool ReadWave(const std::string& path, Wave& wave, std::string& why)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The comma operator stores the reason first and then yields false as the return value; the
    // other failures below do the same.
    if (b.size() < 12 || std::memcmp(&b[0], "RIFF", 4) || std::memcmp(&b[8], "WAVE", 4))
        return why = "not RIFF WAVE", false;
    int bits = 0, format = 0;
    // Each chunk has a 4-byte name and a 4-byte size before its body, so the walk stops when fewer
    // than 8 bytes remain.
    for (size_t at = 12; at + 8 <= b.size();)
    {
        const uint32_t size = U32(b, at + 4);
        const size_t body = at + 8;
        // Checked before the body is read, so the reads below stay inside the buffer whatever size
        // the file claims.
        if (size > b.size() - body)
            return why = "chunk past the end", false;
        if (!std::memcmp(&b[at], "fmt ", 4) && size >= 16)
        {
            format = U16(b, body);
            wave.channels = U16(b, body + 2);
            wave.rate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
            if (format == 0xFFFE && size >= 40)
                format = U16(b, body + 24); // the sub-format GUID begins with the format tag
        }
        else if (!std::memcmp(&b[at], "data", 4))
        {
            // The sample layout must be known by now: a "data" chunk ahead of "fmt " fails with
            // channels still 0.
            if (wave.channels <= 0 || (bits != 16 && bits != 32))
                return why = "unexpected format", false;
            const size_t frameBytes = static_cast<size_t>(wave.channels) * bits / 8;
            for (size_t f = body; f + frameBytes <= body + size; f += frameBytes)
            {
                // Dividing by 32768 maps the lowest value, -32768, to exactly -1; the highest,
                // 32767, stays just below 1.
                if (bits == 16)
                    wave.left.push_back(static_cast<int16_t>(U16(b, f)) / 32768.0f);
                else if (format == 3)
                {
                    float v;
                    std::memcpy(&v, &b[f], 4);
                    wave.left.push_back(v);
                }
                else
                    wave.left.push_back(static_cast<int32_t>(U32(b, f)) / 2147483648.0f);
            }
            // The first "data" chunk ends the walk; later chunks are not looked at.
            return true;
        }
        // An odd size is rounded up to skip the padding byte, otherwise the next name would be
        // read one byte too early.
        at = body + size + (size & 1);
    }
    return why = "no data chunk", false;
}

} // namespace

TEST(WaveOutput, ToneThroughOneSourceIsInTheFile)
{
    std::remove(OB_WAVE_OUTPUT);
    sound_test::LogCapture log;
    ASSERT_TRUE(StartOpenAl(true));
    // 22050 frames at 44100 Hz are 0.5 seconds of tone.
    const std::vector<uint8_t> data = fixtures::MakeOggVorbis(1, 44100, 22050, fixtures::Tone(440, 44100));
    CAlSource* source = CAlSourcePool::Instance()->Acquire(data.data(), static_cast<uint32_t>(data.size()));
    ASSERT_NE(source, nullptr);
    source->Play();
    EXPECT_TRUE(sound_test::WaitFor(
        [&]
        {
            // The state is refreshed before each question, as no manager runs here to do it.
            source->UpdateState();
            return source->IsStopped();
        },
        5000));
    os::SleepMs(50);
    // The source goes back before the device it plays on is shut down.
    source->Release();
    ShutdownOpenAl(); // the header is completed when the device closes
    EXPECT_EQ(log.Count("OpenAL", 3, ""), 0);

    Wave wave;
    std::string why;
    ASSERT_TRUE(ReadWave(OB_WAVE_OUTPUT, wave, why)) << why;
    ASSERT_GT(wave.rate, 0);
    size_t first = wave.left.size(), last = 0;
    for (size_t i = 0; i < wave.left.size(); ++i)
        if (std::fabs(wave.left[i]) > 0.02f)
        {
            first = std::min(first, i);
            last = i;
        }
    // For a silent file first stays at left.size() and last at 0, so this fails before seconds
    // could become zero or negative and spoil the division below.
    ASSERT_LT(first, last) << "the file holds only silence";
    const double seconds = static_cast<double>(last - first) / wave.rate;
    EXPECT_NEAR(seconds, 0.5, 0.05);
    int crossings = 0;
    // Looks only between the outermost loud samples, since noise in the silence would add sign
    // changes. Zero counts as positive, so -0.1, 0, 0.1 is one crossing and not two.
    for (size_t i = first + 1; i <= last; ++i)
        if ((wave.left[i - 1] < 0) != (wave.left[i] < 0))
            ++crossings;
    // A sine crosses zero twice per cycle: about 440 crossings in 0.5 seconds give 440 / 2 / 0.5 =
    // 440 Hz. The tolerance is 13.2 Hz.
    EXPECT_NEAR(crossings / 2.0 / seconds, 440.0, 440.0 * 0.03);
}

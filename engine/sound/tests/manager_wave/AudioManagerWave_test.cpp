// A sound played by name through the audio manager lands in OpenAL Soft's wave file at the gain the
// manager computed (ALSOFT_CONF names the file).

#include "../SoundTestSupport.h"
#include "engine/sound/CAudioManager.h"
#include "engine/sound/fixtures/OggFixture.h"
#include "testing/AudioTestSupport.h"
#include "testing/TempDir.h"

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

// Copies the bytes because a chunk field need not be aligned for its type. WAVE files are
// little-endian, so this relies on a little-endian host. The caller must make sure that four bytes
// exist at the offset.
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

// Channel 0 of every frame in -1..1, from the "data" chunk (16-bit, 32-bit or float samples).
bool ReadFirstChannel(const std::string& path, std::vector<float>& out, int& rate)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fixed header takes 12 bytes: "RIFF", a length that is not checked here, and "WAVE".
    if (b.size() < 12 || std::memcmp(&b[0], "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVE", 4) != 0)
        return false;
    int channels = 0, bits = 0, format = 0;
    for (size_t at = 12; at + 8 <= b.size();)
    {
        const uint32_t size = U32(b, at + 4);
        const size_t body = at + 8;
        // The loop condition guarantees body <= b.size(), so the subtraction cannot wrap, whereas
        // body + size might where size_t has 32 bits.
        if (size > b.size() - body)
            return false;
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16)
        {
            format = U16(b, body);
            channels = U16(b, body + 2);
            rate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
            // In the extensible format the real tag is the first two bytes of the sub-format GUID,
            // 24 bytes into the chunk. Without this step the test for format 3 below would miss
            // float samples and read them as integers.
            if (format == 0xFFFE && size >= 40)
                format = U16(b, body + 24);
        }
        else if (std::memcmp(&b[at], "data", 4) == 0)
        {
            // Also catches a "data" chunk that comes before "fmt ", since channels is still 0
            // then.
            if (channels <= 0 || (bits != 16 && bits != 32))
                return false;
            const size_t frameBytes = static_cast<size_t>(channels) * bits / 8;
            // Steps by whole frames, for example 4 bytes for 16-bit stereo, and reads just the
            // first sample of each. An incomplete frame at the end is left out.
            for (size_t f = body; f + frameBytes <= body + size; f += frameBytes)
            {
                if (bits == 16)
                    out.push_back(static_cast<int16_t>(U16(b, f)) / 32768.0f);
                else if (format == 3)
                {
                    float v;
                    std::memcpy(&v, &b[f], 4);
                    out.push_back(v);
                }
                else
                    out.push_back(static_cast<int32_t>(U32(b, f)) / 2147483648.0f);
            }
            return true;
        }
        // Chunks start at even offsets, so a body of 5 bytes is followed by one byte of padding.
        at = body + size + (size & 1);
    }
    return false;
}

} // namespace

// The per-user folders of the configuration that Update reads stay in a temporary tree.
class AudioManagerWave : public testing_support::TempTreeTest
{
};

TEST_F(AudioManagerWave, ASoundPlayedByNameIsInTheFileAtItsGain)
{
    // A file left by an earlier run must not be able to satisfy the checks.
    std::remove(OB_WAVE_OUTPUT);
    sound_test::LogCapture log;
    sound_test::FakeTime time;
    CAudioManager* manager = CAudioManager::Create(time.time);
    ASSERT_TRUE(manager->IsAvailable());
    sound_test::MapCatalog catalog;
    manager->SetCatalog(&catalog);
    // 13230 frames at 44100 Hz are 0.3 seconds, the length measured at the end.
    const std::vector<uint8_t> data =
        fixtures::MakeOggVorbis(1, 44100, 13230, fixtures::Tone(440, 44100, 0.8f));
    catalog.Add("tone", data);
    const int32_t handle =
        manager->PlaySound(ob::ShortString("tone"), kKeepValueF, 50.0f, kKeepValue, kKeepValue, kKeepValueF);
    ASSERT_EQ(handle, 1);
    EXPECT_TRUE(sound_test::WaitFor(
        [&]
        {
            // Each poll moves the fake clock by 10 ms and lets the manager work, while the limit
            // of 5000 ms is counted in real time.
            time.Step(10);
            manager->Update();
            return !manager->IsPlaying(handle);
        },
        5000));
    os::SleepMs(50);
    CAudioManager::DestroyInstance(); // the header is completed when the device closes
    EXPECT_EQ(log.Count("OpenAL", 3, ""), 0);

    std::vector<float> left;
    int rate = 0;
    ASSERT_TRUE(ReadFirstChannel(OB_WAVE_OUTPUT, left, rate));
    ASSERT_GT(rate, 0);
    // first starts past the end and last at 0, so if no sample is loud enough first < last is
    // false and the assertion below reports silence.
    size_t first = left.size(), last = 0;
    float peak = 0.0f;
    for (size_t i = 0; i < left.size(); ++i)
    {
        const float a = std::fabs(left[i]);
        // The threshold skips faint noise around the tone. Quiet samples inside it do no harm, as
        // only the outermost loud ones set the length.
        if (a > 0.02f)
        {
            first = std::min(first, i);
            last = i;
        }
        peak = std::max(peak, a);
    }
    ASSERT_LT(first, last) << "the file holds only silence";
    EXPECT_NEAR(static_cast<double>(last - first) / rate, 0.3, 0.05);
    // Tone amplitude 0.8 at gain 0.5 (the mono source is panned to the centre, which may lower it).
    EXPECT_LT(peak, 0.45f);
    // The expected peak is 0.8 * 0.5 = 0.4, or about 0.28 if panning takes off 3 dB. An ignored
    // volume would still give about 0.57 after the same loss and break the upper bound.
    EXPECT_GT(peak, 0.2f);
}

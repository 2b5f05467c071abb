// Streaming cost of the source pool: 64 sources loop a 44.1 kHz stereo Ogg Vorbis stream on OpenAL
// Soft's null device. The figure is the streaming thread's CPU time divided by the CPU time that
// COggDecoder::Read alone takes for the same PCM in the same run (target: at most 1.2): decoded by
// 64 decoders a chunk each in turn, as the thread does, so the figure is what the pool adds (locks,
// OpenAL calls, buffer copies). The same against one hot decoder is printed beside it, with the
// thread's CPU share (its CPU time over the wall time).

#include "engine/sound/fixtures/OggFixture.h"
#include "engine/sound/openal/CAlSourcePool.h"
#include "engine/sound/openal/COggDecoder.h"
#include "engine/sound/openal/OpenAlDevice.h"
#include "os/clock.h"
#include "os/thread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

using namespace ob::sound;

const std::vector<uint8_t>& Stream()
{
    static const std::vector<uint8_t> data =
        fixtures::MakeOggVorbis(2, 44100, 44100 * 5, fixtures::Tone(440, 44100, 0.4f), {.quality = 0.4f});
    return data;
}

// CPU nanoseconds COggDecoder::Read alone takes for `bytes` of PCM, looping the stream like a
// source does, spread over `decoders` decoders a chunk at a time in turn (the order in which the
// streaming thread visits its sources, with the same cache behaviour). With `burstChunks` it sleeps
// one streaming period after that many chunks, as the streaming thread does.
uint64_t DecodeCpuNs(uint64_t bytes, int decoders, uint64_t burstChunks = 0)
{
    const std::vector<uint8_t>& data = Stream();
    std::vector<COggDecoder> all(static_cast<size_t>(decoders));
    for (COggDecoder& decoder : all)
    {
        decoder.SetStream(data.data(), static_cast<uint32_t>(data.size()));
        decoder.Open();
    }
    static int16_t pcm[CAlSource::kChunkBytes / 2];
    const uint64_t start = os::CurrentThreadCpuNs();
    uint64_t done = 0;
    uint64_t chunks = 0;
    for (size_t i = 0; done < bytes; i = (i + 1) % all.size())
    {
        if (burstChunks && ++chunks % burstChunks == 0)
            os::SleepMs(CAlSourcePool::kStreamPeriodMs);
        COggDecoder& decoder = all[i];
        uint32_t got = decoder.Read(pcm, CAlSource::kChunkBytes);
        if (got == 0)
        {
            decoder.Close();
            decoder.Open();
            got = decoder.Read(pcm, CAlSource::kChunkBytes);
        }
        benchmark::DoNotOptimize(pcm[0]);
        done += got;
    }
    return os::CurrentThreadCpuNs() - start;
}

void BM_StreamSixtyFourSources(benchmark::State& state)
{
    const std::vector<uint8_t>& data = Stream();
    double ratio = 0, oneRatio = 0, share = 0, streamedMb = 0;
    for (auto _ : state)
    {
        if (!StartOpenAl(true))
        {
            state.SkipWithError("no OpenAL device");
            return;
        }
        CAlSourcePool* pool = CAlSourcePool::Instance();
        std::vector<CAlSource*> sources;
        for (int i = 0; i < CAlSourcePool::kSourceCount; ++i)
            if (CAlSource* source = pool->Acquire(data.data(), static_cast<uint32_t>(data.size())))
            {
                source->SetLooping(true);
                source->Play();
                sources.push_back(source);
            }
        os::SleepMs(200); // settle into the steady state
        const uint64_t cpu0 = pool->StreamThreadCpuNs();
        const uint64_t bytes0 = pool->StreamedBytes();
        const uint64_t wall0 = os::MonotonicUs();
        os::SleepMs(static_cast<uint32_t>(state.range(0)));
        const uint64_t cpu = pool->StreamThreadCpuNs() - cpu0;
        const uint64_t bytes = pool->StreamedBytes() - bytes0;
        const uint64_t wallUs = os::MonotonicUs() - wall0;
        for (CAlSource* source : sources)
            source->Release();
        ShutdownOpenAl();

        const uint64_t decodeNs = DecodeCpuNs(bytes, CAlSourcePool::kSourceCount);
        const uint64_t oneDecoderNs = DecodeCpuNs(bytes, 1);
        const uint64_t passes = std::max<uint64_t>(1, wallUs / (CAlSourcePool::kStreamPeriodMs * 1000));
        const uint64_t burstNs = DecodeCpuNs(bytes, CAlSourcePool::kSourceCount,
                                             std::max<uint64_t>(1, bytes / CAlSource::kChunkBytes / passes));
        ratio = decodeNs ? static_cast<double>(cpu) / static_cast<double>(decodeNs) : 0;
        oneRatio = oneDecoderNs ? static_cast<double>(cpu) / static_cast<double>(oneDecoderNs) : 0;
        share = wallUs ? static_cast<double>(cpu) / 1000.0 / static_cast<double>(wallUs) : 0;
        streamedMb = static_cast<double>(bytes) / 1e6;
        std::printf("streaming thread: %.1f ms CPU for %.1f MB PCM in %.2f s; Read alone on 64 decoders "
                    "%.1f ms: ratio %.3f (target <= 1.2); on one decoder %.1f ms: ratio %.3f; "
                    "thread CPU share %.1f%%\n"
                    "  (Read alone on 64 decoders in 20 ms bursts like the thread: %.1f ms, ratio %.3f)\n",
                    cpu / 1e6, streamedMb, wallUs / 1e6, decodeNs / 1e6, ratio, oneDecoderNs / 1e6, oneRatio,
                    share * 100, burstNs / 1e6, burstNs ? static_cast<double>(cpu) / burstNs : 0.0);
    }
    state.counters["ratio"] = ratio;
    state.counters["ratio_one_decoder"] = oneRatio;
    state.counters["cpu_share"] = share;
    state.counters["pcm_MB"] = streamedMb;
}

BENCHMARK(BM_StreamSixtyFourSources)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Headless: OpenAL Soft's silent device.
    setenv("ALSOFT_DRIVERS", "null", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Gzip (level 9) and gunzip of a 4 MiB JSON text, and its parse plus compact write, through the
// platform library against zlib and jsoncpp called directly on the same data. Prints the time ratio
// of each pair (target: at most 1.1).

#include "bench/TimesReporter.h"
#include "kesh/common/GZipUtils.h"
#include "netlib/converters/JsonObject.h"

#include <benchmark/benchmark.h>
#include <json/reader.h>
#include <json/writer.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace
{

const std::string& JsonText()
{
    static const std::string text = []
    {
        std::mt19937 rng(11);
        std::string s = "{\"version\":1,\"game_state\":{\"items\":[";
        for (int i = 0; s.size() < (4u << 20); ++i)
        {
            if (i)
                s += ',';
            s += "{\"id\":\"item_" + std::to_string(i) + "\",\"count\":" + std::to_string(rng() % 1000) +
                 ",\"ratio\":" + std::to_string((rng() % 10000) / 100.0) +
                 ",\"done\":" + (rng() % 2 ? "true" : "false") + ",\"tags\":[\"wood\",\"gold\"]}";
        }
        s += "]}}";
        return s;
    }();
    return text;
}

std::string ZlibGzip(const std::string& in, int level)
{
    z_stream s{};
    deflateInit2(&s, level, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&s, in.size()), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(out.size() - s.avail_out);
    deflateEnd(&s);
    return out;
}

const std::string& Gzipped()
{
    static const std::string packed = ZlibGzip(JsonText(), 9);
    return packed;
}

void BM_Gzip9_Kesh(benchmark::State& state)
{
    const std::string& in = JsonText();
    for (auto _ : state)
    {
        auto r = kesh::common::gzip::Compress(in.data(), static_cast<unsigned>(in.size()), 9);
        benchmark::DoNotOptimize(r.size);
    }
}

void BM_Gzip9_Zlib(benchmark::State& state)
{
    const std::string& in = JsonText();
    for (auto _ : state)
    {
        std::string out = ZlibGzip(in, 9);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Gunzip_Kesh(benchmark::State& state)
{
    const std::string& in = Gzipped();
    for (auto _ : state)
    {
        auto r = kesh::common::gzip::Decompress(in.data(), static_cast<unsigned>(in.size()));
        benchmark::DoNotOptimize(r.size);
    }
}

void BM_Gunzip_Zlib(benchmark::State& state)
{
    const std::string& in = Gzipped();
    for (auto _ : state)
    {
        z_stream s{};
        inflateInit2(&s, 31);
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        s.avail_in = static_cast<uInt>(in.size());
        std::string out;
        char chunk[16384];
        int ret;
        do
        {
            s.next_out = reinterpret_cast<Bytef*>(chunk);
            s.avail_out = sizeof chunk;
            ret = inflate(&s, Z_NO_FLUSH);
            out.append(chunk, sizeof chunk - s.avail_out);
        } while (ret == Z_OK);
        inflateEnd(&s);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_JsonRoundTrip_Kesh(benchmark::State& state)
{
    const netlib::NetworkData in(JsonText());
    for (auto _ : state)
    {
        const netlib::converters::JsonObject o(in);
        auto out = netlib::converters::ToNetworkData(o);
        benchmark::DoNotOptimize(out.GetData());
    }
}

void BM_JsonRoundTrip_Jsoncpp(benchmark::State& state)
{
    const std::string& in = JsonText();
    for (auto _ : state)
    {
        Json::Reader reader(Json::Features::strictMode());
        Json::Value v;
        reader.parse(in.data(), in.data() + in.size(), v, false);
        std::string out = Json::FastWriter().write(v);
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_Gzip9_Kesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gzip9_Zlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gunzip_Kesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gunzip_Zlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonRoundTrip_Kesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonRoundTrip_Jsoncpp)->Unit(benchmark::kMillisecond);

// Console output plus the ratio of each "<name>_Kesh" to its baseline.
class RatioReporter : public bench::TimesReporter
{
public:
    void Finalize() override
    {
        TimesReporter::Finalize();
        const std::pair<const char*, const char*> pairs[] = {
            {"BM_Gzip9_Kesh", "BM_Gzip9_Zlib"},
            {"BM_Gunzip_Kesh", "BM_Gunzip_Zlib"},
            {"BM_JsonRoundTrip_Kesh", "BM_JsonRoundTrip_Jsoncpp"},
        };
        for (const auto& [ours, base] : pairs)
        {
            const double ratio = Ratio(ours, base);
            if (ratio >= 0)
                std::printf("ratio %-24s %.3f (target <= 1.1)\n", ours, ratio);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

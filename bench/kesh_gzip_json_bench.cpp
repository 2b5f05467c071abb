// Gzip (level 9) and gunzip of a 4 MiB JSON text, and its parse plus compact write, through the
// platform library against zlib and jsoncpp called directly on the same data. Prints the time ratio
// of each pair (target: at most 1.1).

#include "bench/Interleaved.h"
#include "kesh/common/GZipUtils.h"
#include "netlib/converters/JsonObject.h"

#include <json/reader.h>
#include <json/writer.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace
{

// Generates a JSON text of just over 4 MiB, then runs gzip, gunzip and parse-and-write on it
// through the platform library and through direct zlib and jsoncpp calls. The text and its packed
// form are built once and kept in statics, and main fetches both before the first comparison, so
// making them is not timed. Each timed callable returns a digest of its own output, which puts the
// hashing cost on both sides.
const std::string& JsonText()
{
    static const std::string text = []
    {
        std::mt19937 rng(11);
        std::string s = "{\"version\":1,\"game_state\":{\"items\":[";
        // The size is tested before each item, so the text passes 4,194,304 bytes by at most part
        // of one item plus the closing brackets.
        for (int i = 0; s.size() < (4u << 20); ++i)
        {
            // The comma goes before every item but the first, which leaves no trailing comma for
            // the strict parser to reject.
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
    // 31 is 15 + 16: the largest window, 32 KiB, plus zlib's request for a gzip header and
    // trailer.
    deflateInit2(&s, level, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    // The bound depends on the stream's settings, so it is asked for after the init. It covers the
    // worst case, which lets a single Z_FINISH call take the whole input.
    std::string out(deflateBound(&s, in.size()), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    // avail_out is now the unused tail: with a bound of 1000 bytes and 300 left over, 700 are
    // kept.
    out.resize(out.size() - s.avail_out);
    deflateEnd(&s);
    return out;
}

const std::string& Gzipped()
{
    static const std::string packed = ZlibGzip(JsonText(), 9);
    return packed;
}

// Unpacks through one reused chunk, so the unpacked size need not be known beforehand. The output
// pointer and room are set again on each pass.
std::string ZlibGunzip(const std::string& in)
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
        // The piece is appended before the result is tested, so the last, usually shorter one is
        // kept when Z_STREAM_END stops the loop.
        out.append(chunk, sizeof chunk - s.avail_out);
    } while (ret == Z_OK);
    inflateEnd(&s);
    return out;
}

// A result without data gives 0 instead of a digest, so the pointer is never read when null.
uint64_t Of(const kesh::common::gzip::Result& r)
{
    return r.data ? bench::WordDigest(r.data.get(), r.size) : 0;
}

uint64_t Of(const std::string& s)
{
    return bench::WordDigest(s.data(), s.size());
}

} // namespace

int main(int argc, char** argv)
{
    bench::Comparisons runs(argc, argv);
    const std::string& text = JsonText();
    const std::string& packed = Gzipped();
    // Level 9 output is the same bytes from the same zlib; its unpacked form is the text again.
    runs.Compare(
        "gzip level 9 of a 4 MiB JSON text",
        {"kesh gzip::Compress", [&]
         { return Of(kesh::common::gzip::Compress(text.data(), static_cast<unsigned>(text.size()), 9)); }},
        {"zlib deflate, gzip wrapper", [&] { return Of(ZlibGzip(text, 9)); }}, {.wall = 1.1, .cpu = 1.1});
    runs.Compare(
        "gunzip of the same",
        {"kesh gzip::Decompress", [&]
         { return Of(kesh::common::gzip::Decompress(packed.data(), static_cast<unsigned>(packed.size()))); }},
        {"zlib inflate in 16 KB pieces", [&] { return Of(ZlibGunzip(packed)); }}, {.wall = 1.1, .cpu = 1.1});
    // The input is wrapped once out here, so the timed part starts at the parse.
    const netlib::NetworkData in(text);
    runs.Compare("JSON parse and compact write of the same text",
                 {"netlib JsonObject and ToNetworkData",
                  [&]
                  {
                      const netlib::converters::JsonObject o(in);
                      const netlib::NetworkData out = netlib::converters::ToNetworkData(o);
                      return bench::WordDigest(out.GetData(), out.GetSize());
                  }},
                 {"jsoncpp Reader and FastWriter",
                  [&]
                  {
                      Json::Reader reader(Json::Features::strictMode());
                      Json::Value v;
                      // The last argument turns off comment collection, so the reader stores
                      // values only.
                      reader.parse(text.data(), text.data() + text.size(), v, false);
                      return Of(Json::FastWriter().write(v));
                  }},
                 {.wall = 1.1, .cpu = 1.1});
    return runs.ExitCode();
}

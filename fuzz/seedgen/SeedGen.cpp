// Writes the generated part of the fuzz seed corpora: inputs made by the project's own writers,
// one folder per target below the folder given. The sample content's files join them (see
// fuzz/CMakeLists.txt); nothing is downloaded.

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/State/Classes/CQuestsListState.h"
#include "Game/State/Classes/CTriggersState.h"
#include "Game/State/RootText.h"
#include "Game/State/TextHelpers.h"
#include "Upkeeper/XmlDocument.h"
#include "downloadmgr/src/StateSections.h"
#include "engine/graphics/CAlphamasksFactory.h"
#include "engine/graphics/FontTable.h"
#include "engine/graphics/ParticleDesc.h"
#include "engine/misc/anim/ClipData.h"
#include "engine/misc/anim/ClipsXmlParser.h"
#include "engine/res/CSoundAssetDesc.h"
#include "engine/res/CStringsAssetDesc.h"
#include "engine/res/StringsContainer.h"
#include "netlib/GZip.h"
#include "netlib/NetworkData.h"
#include "netlib/converters/JsonArray.h"
#include "netlib/converters/JsonObject.h"
#include "qe/CLevelState.h"
#include "testing/ByteBuilder.h"
#include "testing/ImageFixtures.h"
#include "testing/ZipFixture.h"
#include "tools/gamepack/GamePackWriter.h"
#include "tools/packager/PackageBuilder.h"

#include <lzo/lzo1x.h>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Builds small inputs in memory and writes them as files, one folder per fuzz target, below the
// root kept here. main sets the root and then runs a table of writer functions; these make their
// bytes with the project's writers, with test fixtures or by hand, and pass nearly all of them to
// Put, which names the folder after the target. A writer that fails notes it in g_Failed and the
// run goes on, so the exit code tells of the failure only at the end. The root must be set before
// the first writer runs.
fs::path g_Root;
// Set on a failure and never cleared, so one bad seed does not stop the rest but still makes main
// return 1.
bool g_Failed = false;

// Makes the target's folder on demand and replaces a file of the same name, so a second run
// overwrites its own seeds. Names must differ within a target: of two seeds with one name just the
// later stays.
void Put(const std::string& target, const std::string& name, const void* data, size_t size)
{
    const fs::path dir = g_Root / target;
    // This overload throws when the folder cannot be made, which ends the run instead of setting
    // g_Failed.
    fs::create_directories(dir);
    // Binary mode keeps newline bytes from being changed on Windows, which would spoil the packed
    // formats.
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A file that did not open fails this test too, since a write to a failed stream does nothing
    // and leaves it failed.
    if (!out)
    {
        std::fprintf(stderr, "fuzz_seedgen: cannot write %s/%s\n", target.c_str(), name.c_str());
        g_Failed = true;
    }
}

void Put(const std::string& target, const std::string& name, const Bytes& bytes)
{
    Put(target, name, bytes.data(), bytes.size());
}

// Passes the string's own length, so zero bytes inside it reach the file; the shell framings in
// DeepJsonSeeds rely on that.
void Put(const std::string& target, const std::string& name, const std::string& text)
{
    Put(target, name, text.data(), text.size());
}

// Puts a selector byte ahead of the payload: Prefixed(1, {7, 8}) gives {1, 7, 8}. The PVR and
// strings seeds use 0 and 1 for two forms of the same data, so the byte has to match what follows
// it.
Bytes Prefixed(uint8_t first, const Bytes& rest)
{
    Bytes out{first};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// ---- PVR --------------------------------------------------------------------------------------

Bytes Pvr(uint32_t width, uint32_t height, uint8_t type, uint32_t dataSize)
{
    testing_support::ByteBuilder b;
    // 52 is the length of the header itself: seven words here (28 bytes), 16 zeros, the 4-byte tag
    // and a last word. Height is written before width, the reverse of the parameters.
    b.U32(52).U32(height).U32(width).U32(0).U32(type | 0x8000u).U32(dataSize).U32(32);
    b.Zeros(16).Text("PVR!").U32(1);
    // The pixel data is a ramp cut to a byte: it reaches 252 at i = 36 and wraps to 3 at i = 37.
    for (uint32_t i = 0; i < dataSize; ++i)
        b.U8(uint8_t(i * 7));
    return b.Take();
}

// Compresses to one raw LZO1X block and appends a trailer of a zero word and the plain length,
// which the block itself does not carry.
Bytes Lzo(const Bytes& plain)
{
    // A static local, so the library is initialised once, before the first compression, however
    // many seeds are packed.
    static const bool ready = lzo_init() == LZO_E_OK;
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    // LZO can enlarge data it cannot pack, and this is its worst case; the 116 bytes of the bgra8
    // seed need 116 + 7 + 64 + 3 = 190. The compressor does not check the output's size, so a
    // smaller buffer could be overrun.
    Bytes out(plain.size() + plain.size() / 16 + 64 + 3);
    lzo_uint length = 0;
    // If initialising failed, the compressor is not called, length stays 0 and the result holds
    // just the trailer.
    if (!ready || lzo1x_1_compress(plain.data(), plain.size(), out.data(), &length, work.data()) != LZO_E_OK)
        g_Failed = true;
    out.resize(length);
    testing_support::ByteBuilder trailer;
    trailer.U32(0).U32(uint32_t(plain.size()));
    out.insert(out.end(), trailer.Data().begin(), trailer.Data().end());
    return out;
}

void PvrSeeds()
{
    struct Kind
    {
        const char* name;
        uint32_t w, h;
        uint8_t type;
        uint32_t size;
    };
    // The last number is the byte count of the pixel data and has to suit the format: bgra8 takes
    // 4 * 4 * 4 = 64, rgb565 8 * 2 * 2 = 32, a8 3 * 3 = 9. PVRTC has a smallest size, so the 4 x 4
    // pvrtc4 image is stored as 8 x 8 at 4 bits, 32 bytes.
    const Kind kinds[] = {{"bgra8", 4, 4, 5, 64},    {"rgb565", 8, 2, 2, 32}, {"pvrtc4", 4, 4, 25, 32},
                          {"pvrtc2", 16, 8, 24, 32}, {"dxt5", 4, 4, 36, 16},  {"a8", 3, 3, 64, 9}};
    for (const Kind& k : kinds)
    {
        const Bytes plain = Pvr(k.w, k.h, k.type, k.size);
        Put("pvr", std::string(k.name) + ".pvr", Prefixed(0, plain));
        Put("pvr", std::string(k.name) + ".pvrlzo", Prefixed(1, Lzo(plain)));
    }
}

// ---- game packs -------------------------------------------------------------------------------

void GamePackSeeds()
{
    auto bytes = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    // The packs differ in their paths: one plain file; a folder in two spellings with backslashes
    // and an empty file; deep folders and a UTF-8 name outside ASCII.
    const std::vector<std::vector<ob::tools::GamePackFile>> packs = {
        {{"main.pkg", bytes("PKG")}},
        {{"gui/main.pkg", bytes("PKG")},
         {"gui/a.png", bytes("A")},
         {"Gui\\Sub\\b.png", bytes("BB")},
         {"empty.txt", {}}},
        {{"z", bytes("1")}, {"a/b/c/d/e", bytes("2")}, {"\xC3\xA9t\xC3\xA9.txt", bytes("3")}},
    };
    int n = 0;
    for (const auto& files : packs)
    {
        Bytes out;
        std::string error;
        // After a failure the file is still written from whatever out holds, and n goes up either
        // way, so the other packs keep their names.
        if (!ob::tools::BuildGamePack(files, out, error))
        {
            std::fprintf(stderr, "fuzz_seedgen: %s\n", error.c_str());
            g_Failed = true;
        }
        Put("gamepack", "pack" + std::to_string(n++) + ".pack", out);
    }
}

// ---- fonts ------------------------------------------------------------------------------------

void FontTableSeeds()
{
    using namespace ob::graphics;
    FontMetrics m;
    m.m_PixHeight = 20;
    m.m_Space = 6;
    m.m_LineGap = 2;
    m.m_SymbolGap = 1;
    m.m_BelowBaseline = 4;
    m.m_Padding = {1, 2, 3, 4};
    std::vector<GlyphSource> glyphs;
    // Five codes in rising order, from ASCII to a Chinese character, with the same box and texture
    // corner. V alone has kerning pairs, so the table mixes glyphs with and without them.
    for (uint16_t c : {u'A', u'V', u'a', u'\u00e9', u'\u4e2d'})
    {
        GlyphSource g;
        g.m_Glyph.m_Code = c;
        g.m_Glyph.m_Advance = 10;
        g.m_Glyph.m_Width = 8;
        g.m_Glyph.m_Height = 16;
        g.m_Glyph.m_U1 = 0.5f;
        g.m_Glyph.m_V1 = 0.5f;
        if (c == u'V')
            g.m_Kerning = {{u'A', -2}, {u'a', -1}};
        glyphs.push_back(g);
    }
    Put("font_table", "five.bin", WriteFontTable(m, glyphs));
    // Metrics alone, with no glyphs: the empty-table case.
    Put("font_table", "empty.bin", WriteFontTable(m, {}));
}

void FontGeometrySeeds()
{
    const std::string prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Font, Char and Pair stand side by side after the prolog with no root around them, so this is
    // a sequence of elements and not a well-formed XML document.
    Put("font_geometry", "small.xml",
        prolog + "<Font Padding=\"1 2 3 4\" PixHeight=\"20\" Baseline=\"16\" Space=\"5\" SymbolGap=\"1\" "
                 "LineGap=\"2\" Version=\"2\"/>\n<Char Code=\"A\" Rect=\"0 0 9 19\" Width=\"10.5\" "
                 "TopOffset=\"3\"/>\n"
                 "<Char Code=\"V\" Rect=\"10 0 19 19\" Width=\"11\"/>\n<Pair Chars=\"AV\" Value=\"-2\"/>\n");
}

// ---- Upkeeper ---------------------------------------------------------------------------------

void UpkeeperXmlSeeds()
{
    XmlDocument doc;
    doc.Root()->AddChild("C_K")->SetText("1.0");
    doc.Root()->AddChild("G_main")->SetText("2.3.4");
    Put("upkeeper_xml", "config.xml", doc.Write());
    XmlDocument rich;
    // Parsed and then written again, so the seed is the writer's own form of a document with
    // comments, an entity, CDATA and a processing instruction.
    rich.Parse("<?xml version=\"1.0\"?><!--before--><root><a value=\"2.0\">1.0</a><b><c>x&amp;y</c></b>"
               "<![CDATA[data]]><?pi text?></root><!--after-->");
    Put("upkeeper_xml", "rich.xml", rich.Write());
}

// ---- engine data --------------------------------------------------------------------------------

void ClipSeeds()
{
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><Clip x=\"1\" y=\"2\" w=\"30\" h=\"40\">"
        "<image id=\"a\" p=\"7 8\"><kp t=\"0\"/><kp t=\"100\" k=\"0.5\"/><sd k=\"0\" id=\"s\"/></image>"
        "<path id=\"r\" p=\"1 2\" closed=\"1\"><p a=\"1 1\"/><p a=\"2 2\"/></path>"
        "<clip id=\"inner\" clip_id=\"walk\"/></Clip>";
    std::vector<uint8_t> block;
    // One text serves two targets: as it stands for the XML, and turned into a block here for the
    // binary clip data. A parse failure marks the run, and both files are still written.
    if (!ob::misc::anim::ClipsXmlParser(xml.data(), xml.size(), block))
        g_Failed = true;
    Put("clip_data", "clip.bin", block);
    Put("clip_xml", "clip.xml", xml);
    Put("clip_data", "empty.bin", ob::misc::anim::WriteClipData({}));
}

void ParticleSeeds()
{
    ob::graphics::ParticleDesc desc;
    desc.m_TexId = ob::ShortString("spark");
    const auto bytes = desc.Bytes();
    Put("particle", "default.rec", Prefixed(1, Bytes(bytes.begin(), bytes.end())));
}

// ---- netlib -----------------------------------------------------------------------------------

void NetSeeds()
{
    // Lengths 0, 1, 12 and 303: no input at all, short texts, and a long run that packs well and
    // ends in bytes that are not plain text.
    const std::string texts[] = {"", "a", "hello, world", std::string(300, 'x') + "\n\x01\xff"};
    int n = 0;
    for (const std::string& text : texts)
    {
        const netlib::NetworkData data(text);
        const auto packed = netlib::gzip::Compress(data, 6);
        Put("gzip", "text" + std::to_string(n) + ".gz", netlib::ToString(packed.data));
        Put("base64", "text" + std::to_string(n) + ".b64", netlib::ToString(netlib::Base64Encode(data)));
        ++n;
    }
    netlib::converters::JsonObject object;
    object.SetValue("name", "value");
    object.SetValue("count", 3);
    object.SetValue("ratio", 0.5);
    object.SetValue("flag", true);
    netlib::converters::JsonObject inner;
    inner.SetValue("bytes", netlib::NetworkData("\x01\x02"));
    object.SetValue("inner", inner);
    Put("json", "object.json", netlib::ToString(netlib::converters::ToNetworkData(object)));
}

// Every target that reads JSON gets texts nested past the bounded reader's limit (just past it, far
// past jsoncpp's own, and unclosed), inside the framing its input has.
void DeepJsonSeeds()
{
    struct Target
    {
        const char* name;
        std::string before;
        std::string after;
    };
    // A name here is also the corpus folder, so it must match the target's. The shell framings end
    // in a zero byte and are built with an explicit length or count; from a plain literal the
    // string would stop before the zero.
    const Target targets[] = {
        {"alliance_reply", "", ""},       {"event_leaderboard", "", ""}, {"event_running_reply", "", ""},
        {"friends_reply", "", ""},        {"overtake_reply", "", ""},    {"visit_reply", "", ""},
        {"sales_data", "", ""},           {"event_reply", "", ""},       {"save_document", "", ""},
        {"saved_game", "", ""},           {"local_state", "", ""},       {"sync_versions", "", ""},
        {"fdstate", "", ""},              {"game_state_text", "", ""},   {"json", "", ""},
        {"gift_message", "\x01", ""},     {"push_batch", " ", ""},       {"game_reply", "\x01", ""},
        {"shell_reply", "", std::string("\n\0", 2)}, {"shell_request", "", std::string(1, '\0')},
        {"sale_notice", "", ""},
    };
    // arrays(2) gives [[]], so arrays(257) is 514 characters.
    const auto arrays = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    std::string objects;
    // With 2 in place of 1001 the finished text would be {"data":{"data":1}}.
    for (int i = 0; i < 1001; ++i)
        objects += "{\"data\":";
    objects += "1" + std::string(1001, '}');
    for (const Target& t : targets)
    {
        Put(t.name, "nested-257", t.before + arrays(257) + t.after);
        // The object around the arrays adds a level, so this text is 1002 deep.
        Put(t.name, "nested-1001", t.before + "{\"users\": " + arrays(1001) + "}" + t.after);
        Put(t.name, "nested-objects-1001", t.before + objects + t.after);
        Put(t.name, "nested-unclosed", t.before + std::string(5000, '[') + t.after);
    }
}

// The formats besides the sample content's PNG, written by the libraries' encoders as the image
// tests write them.
void ImageSeeds()
{
    using namespace imagelib_fixtures;
    // Sizes are width * height * channels, 64 and 192. The gray ramp fits a byte (63 * 4 = 252),
    // while the colour ramp wraps: 52 * 5 = 260 becomes 4.
    Bytes gray(8 * 8), rgb(8 * 8 * 3);
    for (size_t i = 0; i < gray.size(); ++i)
        gray[i] = uint8_t(i * 4);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint8_t(i * 5);
    Put("image", "gray.jpg", MakeJpeg(8, 8, 1, gray, 90));
    Put("image", "rgb.jpg", MakeJpeg(8, 8, 3, rgb, 75));
    PngSpec palette;
    palette.width = 3;
    palette.height = 2;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    // Six palette indexes for 3 x 2 pixels. The trns list has one entry for two colours: the first
    // gets alpha 128, and the second, having none, is opaque by the PNG rules.
    palette.samples = {0, 1, 0, 1, 0, 1};
    palette.palette = {{255, 0, 0}, {0, 0, 255}};
    palette.trns = {128};
    palette.interlace = true;
    Put("image", "palette.png", MakePng(palette));
    {
        // The first frame fills the 4 x 4 screen with index 1; the second covers a 2 x 2 part at
        // (1, 1) with indexes 2 and 3, so a decoder has to lay it over the first.
        GifBuilder gif(4, 4, 0, {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}});
        gif.Control(1, 10, 3)
            .Frame(0, 0, 4, 4, Bytes(16, 1))
            .Control(8, 5, 0)
            .Frame(1, 1, 2, 2, {2, 3, 3, 2}, true);
        Put("image", "two-frames.gif", gif.Finish());
    }
    J2kComponent c;
    c.samples.assign(4 * 4, 100);
    Put("image", "gray.j2k", MakeJ2k(4, 4, {c}, false));
    Put("image", "rgb.jp2", MakeJ2k(4, 4, {c, c, c}, true, OPJ_CLRSPC_SRGB));
    testing_support::ByteBuilder bmp;
    // Pixels start at 54: 14 bytes of file header and 40 of info header. The negative height means
    // that rows run from top to bottom, and the file size field is left at 0.
    bmp.Text("BM").U32(0).U16(0).U16(0).U32(54).U32(40).I32(2).I32(-2).U16(1).U16(24);
    bmp.U32(0).U32(0).I32(2835).I32(2835).U32(0).U32(0);
    // Two 24-bit pixels take 6 bytes, and BMP rows are padded to a multiple of 4, hence the two
    // zeros.
    for (int row = 0; row < 2; ++row)
        bmp.U8(1).U8(2).U8(3).U8(4).U8(5).U8(6).U8(0).U8(0);
    Put("image", "small.bmp", bmp.Take());
}

void StringsSeeds()
{
    // Covers an empty string, a negative id, a gap between ids and a letter outside ASCII.
    ob::res::StringsTable table{{1, u"one"}, {2, u"two \u00e9"}, {40, u""}, {-3, u"minus"}};
    Put("strings", "chunk.bin", Prefixed(1, ob::res::PackStringsChunk(table, 2)));
    const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><strings><s id=\"1\">one</s>"
                            "<s id=\"2\"><t>two &amp; more</t></s><s id=\"3\"/></strings>";
    Put("strings", "strings.xml", Prefixed(0, Bytes(xml.begin(), xml.end())));
}

// Lays the file out by hand: a header, one fixed-size entry per mask, then the runs of the masks
// one after another. An entry finds its runs by their offset from the start of the file.
void AlphamaskSeeds()
{
    using F = ob::res::AlphamaskFormat;
    struct Mask
    {
        const char* name;
        uint16_t w, h;
        uint8_t uniform, value;
        std::vector<uint16_t> runs;
    };
    const Mask masks[] = {{"clear", 4, 4, 1, 0, {}}, {"half", 4, 2, 0, 0, {4, 4, 4, 4}}};
    // Header and entries get their zero-filled space up front, so runs can be appended behind them
    // while the entries are being filled in.
    Bytes out(F::kHeaderSize + std::size(masks) * F::kEntrySize);
    out[0] = 'A';
    out[1] = 'P';
    out[2] = 'H';
    out[3] = F::kRevision;
    out[4] = uint8_t(std::size(masks));
    for (size_t i = 0; i < std::size(masks); ++i)
    {
        const Mask& m = masks[i];
        // e points into out, and the push_back calls below may move the vector's storage. So every
        // write through e comes before the runs are appended, and e is taken afresh for each mask.
        uint8_t* e = out.data() + F::kHeaderSize + i * F::kEntrySize;
        ob::ShortString(m.name).WriteStored(e + F::kName);
        // The runs will start at the current end; clear adds none, so those of half begin right
        // after the two entries.
        const uint32_t offset = uint32_t(out.size());
        // Low byte first, whatever the machine's own order: 0x0102 is stored as 02 01. The runs
        // below are split the same way.
        auto put16 = [](uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); };
        auto put32 = [](uint8_t* p, uint32_t v)
        {
            for (int k = 0; k < 4; ++k)
                p[k] = uint8_t(v >> (8 * k));
        };
        put16(e + F::kWidth, m.w);
        put16(e + F::kHeight, m.h);
        // A uniform mask has no runs to point to and stores 0. For half, four runs of two bytes
        // give a size of 8.
        put32(e + F::kOffset, m.uniform ? 0 : offset);
        put32(e + F::kSize, uint32_t(m.runs.size() * 2));
        e[F::kUniform] = m.uniform;
        e[F::kValue] = m.value;
        e[F::kScanOrder] = 1;
        for (uint16_t run : m.runs)
        {
            out.push_back(uint8_t(run));
            out.push_back(uint8_t(run >> 8));
        }
    }
    Put("alphamask", "masks.bin", out);
}

void UnzipSeeds()
{
    // The zip is written straight to its path and not through Put, so the folder has to be made
    // here.
    const fs::path dir = g_Root / "upkeeper_unzip";
    fs::create_directories(dir);
    const bool ok =
        testing_support::WriteZip((dir / "package.zip").string(), {{"game/", "", 0755},
                                                                   {"game/run.exe", "MZ program", 0755},
                                                                   {"game/data/a.txt", std::string(200, 'a')},
                                                                   {"readme.txt", "plain", 0, true}});
    if (!ok)
        g_Failed = true;
}

// Resume states laid out as the file downloader saves them.
void FdstateSeeds()
{
    using netlib::converters::JsonArray;
    using netlib::converters::JsonObject;
    struct State
    {
        const char* name;
        uint64_t length, written;
        std::vector<std::pair<uint64_t, uint64_t>> blocks;
    };
    // The large state goes past 32 bits (5000000000 is above 4294967295), so a reader that narrows
    // its numbers gets other values. The complete state has no blocks and still writes an empty
    // array.
    const State states[] = {{"three-blocks", 3000, 1200, {{400, 1000}, {1500, 2000}, {2800, 3000}}},
                            {"open-end", 1 << 20, 0, {{0, 0}}},
                            {"complete", 512, 512, {}},
                            {"large", 5000000000ull, 4000000000ull, {{4000000000ull, 0}}}};
    for (const State& state : states)
    {
        JsonObject o;
        o.SetValue("version", 1);
        o.SetValue("length", state.length);
        o.SetValue("written", state.written);
        o.SetValue("url", "http://127.0.0.1:8080/files/big.bin?x=1");
        JsonArray blocks;
        for (const auto& [cur, end] : state.blocks)
        {
            JsonObject b;
            b.SetValue("cur_pos", cur);
            b.SetValue("end_pos", end);
            blocks << b;
        }
        o.SetValue("blocks", blocks);
        const netlib::NetworkData text = netlib::converters::ToNetworkData(o);
        Put("fdstate", std::string(state.name) + ".fdstate", text.GetData(), text.GetSize());
    }
}

// A download manager state file with both sections, written by their writers.
void DownloadStateSeeds()
{
    using namespace downloadmgr;
    std::list<ItemDownloadState> items(2);
    items.front().id = "level_1";
    items.front().version = "12";
    // These counters agree with the files added below: two entries, one of them completed, with
    // 300 bytes.
    items.front().completed_count = 1;
    items.front().completed_size = 300;
    FileDownloadState file;
    file.rel_path = kesh::filesystem::Path("levels/one");
    file.url = "http://127.0.0.1:8080/levels/one/data.pkg";
    file.hash = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
    file.size = 300;
    file.attr = "pkg";
    file.temp_file = kesh::filesystem::Path("/tmp/dl/data.pkg.tmp");
    file.completed = true;
    // Two copies of one file, of which the second is turned back to not completed, so the item is
    // partly done.
    items.front().files = {file, file};
    items.front().files.back().completed = false;
    items.back().id = "music & sounds";
    items.back().is_completed = true;

    std::list<InstallItemState> records(1);
    records.front().id = "level_1";
    records.front().version = "12";
    InstallOperation op;
    op.temp_name = file.temp_file;
    op.path = kesh::filesystem::Path("/tmp/inst/levels/one/data.pkg");
    op.attr = "pkg";
    // op is copied into the list, so it can be changed and added again: the second operation keeps
    // path and attr but has an empty temp_name and need_delete set.
    records.front().operations = {op};
    op.temp_name = kesh::filesystem::Path();
    op.need_delete = true;
    records.front().operations.push_back(op);

    pugi::xml_document document;
    // pugixml nodes are handles into the document, so the section writers fill this tree in place;
    // document must outlive them.
    pugi::xml_node itemManager = document.append_child("config").append_child("item_manager");
    WriteDownloaderSection(itemManager.append_child("downloader"), items);
    WriteInstallerSection(itemManager.append_child("installer"), records);
    itemManager.append_attribute("update_state") = 1;
    itemManager.append_child("item").append_attribute("id") = "base";
    std::ostringstream out;
    document.save(out, "\t", pugi::format_indent, pugi::encoding_auto);
    Put("download_state", "config.xml", out.str());
}

// The converter's images of the test fixture and of the sample content, and the empty image; the
// first two also for the hints' target.
void DescriptionSeeds()
{
    Put("description_image", "empty.bindump", game::CMasterParser().BuildImageBytes());
    // The folders lie in the source tree, whose path is fixed at compile time, so the tree has to
    // be there when the program runs.
    const std::pair<const char*, std::string> sources[] = {
        {"fixture.bindump", OB_SOURCE_DIR "/Game/Data/tests/data/fixture"},
        {"content.bindump", OB_SOURCE_DIR "/content/sources/descriptions"}};
    for (const auto& [name, folder] : sources)
    {
        Bytes image;
        std::string error;
        if (!game::ConvertDescriptionsToBytes({folder}, image, error))
        {
            std::fprintf(stderr, "fuzz_seedgen: %s\n", error.c_str());
            g_Failed = true;
            // Leaves out both seeds of this source and goes on to the next one.
            continue;
        }
        Put("description_image", name, image);
        // Both hold hint descriptions.
        Put("hog_hint_descriptions", name, image);
    }
}

// Saved-state texts of a few states, as the game writes them.
void GameStateSeeds()
{
    game::CTriggersState triggers(nullptr, "game_state");
    game::CTriggerState& first = triggers.GetTriggerState("open_garden");
    first.AddConditionState("visit").m_Compl.Set(true);
    first.AddConditionState("collect").m_Val.Set(3);
    triggers.GetTriggerState("caf\xC3\xA9");
    Put("game_state_text", "triggers.json", gamestate::WriteRootText(triggers));

    qe::CLevelState level(nullptr, "game_state");
    level.m_LevelId.Set("library");
    // This id does not fit 32 bits, nor does 1 << 40 below; cut to 32 bits they would become 2 and
    // 0.
    qe::CSceneState& scene = level.AddSceneState(0x100000002ll);
    scene.m_Visited.Set(2);
    scene.m_ZOrder.GetOrAdd(7).Set(1.25f);
    scene.AddObjectState(7).m_Flags.Set(0x8001);
    scene.AddGroupState(-9).AddObjectState(10).m_Z.Set(-0.5f);
    level.m_LevelScriptState.m_SceneScripts.Append().AddBlockState(int64_t(1) << 40).m_Flags.Set(4);
    Put("game_state_text", "level.json", gamestate::WriteRootText(level));

    game::CQuestsListState quests(nullptr, "game_state");
    quests.GetQuestState("first").m_Read.Set(true);
    game::QuestLineState& line = quests.GetQuestLineState("line");
    line.m_ChildQuests.Append().m_LootSessionsMap.GetOrAdd("chest").Set(2);
    Put("game_state_text", "quests.json", gamestate::WriteRootText(quests));

    // The file name comes from the length of the text before encoding: 11, 10 and 0 bytes here. A
    // further text needs a length of its own, or it would replace one of these files.
    for (const char* text : {"a b&c=d/e?f", "caf\xC3\xA9 100%", ""})
        Put("game_url_decode", "encoded-" + std::to_string(std::string(text).size()), game::UrlEncode(text));
    // Written by hand, since an encoder would not produce it: %41 and %7e are proper escapes,
    // while %4g, %% and the last % are broken.
    Put("game_url_decode", "mixed", std::string("%41%4g%%2%7e+x%"));
}

} // namespace

// Small packages, since the sample's are cut at the 64 KiB input limit: records of several
// description classes (the base one, the strings' 500 bytes, the sounds' 512), two profiles with an
// alias, and a last record without blocks shorter than its type's class reads.
void PackageSeeds()
{
    // Writes no file when the build fails. It has its own error string, so the shared one below
    // holds just what AddAsset reports.
    const auto build = [](const std::string& name, ob::tools::PackageBuilder& builder)
    {
        std::string error;
        Bytes bytes;
        if (!builder.Build(bytes, error))
        {
            std::fprintf(stderr, "package seed %s: %s\n", name.c_str(), error.c_str());
            g_Failed = true;
            return;
        }
        Put("package", name, bytes);
    };
    const auto common = [](const char* type, const char* id, const char* file)
    {
        ob::res::CCommonAssetDesc desc{ob::ShortString(type), ob::ShortString(id), ob::ShortString("low")};
        desc.ReleaseProfile();
        desc.m_File.Assign(file);
        return desc;
    };
    // Shared by the three blocks and looked at once, after them, where any text left in it marks
    // the run as failed.
    std::string error;
    {
        ob::tools::PackageBuilder builder("mixed", {"low"});
        ob::res::CSoundAssetDesc sound(ob::ShortString("Sound"), ob::ShortString("click"),
                                       ob::ShortString("low"));
        sound.ReleaseProfile();
        sound.m_File.Assign("click.ogg");
        sound.m_Volume = 50.0f;
        ob::res::CStringsAssetDesc strings(ob::ShortString("Strings.2"), ob::ShortString("texts"),
                                           ob::ShortString("low"));
        strings.ReleaseProfile();
        strings.m_File.Assign("_b_texts.bin");
        // The chain stops at the first asset refused, so no later call can replace its message,
        // and a package with assets missing is not built.
        const bool ok = builder.AddAsset(common("File", "a", "a.bin"), {Bytes{1, 2, 3}}, error) &&
                        builder.AddAsset(sound, {Bytes{'o', 'g', 'g'}}, error) &&
                        builder.AddAsset(strings, {Bytes(8, 0)}, error) &&
                        builder.AddAsset(common("Video", "v", "v.webm"), {Bytes{9}, Bytes{8}}, error);
        if (ok)
            build("mixed.pkg", builder);
    }
    {
        ob::tools::PackageBuilder builder("short", {"low"});
        if (builder.AddAsset(common("File", "a", "a.bin"), {}, error) &&
            builder.AddAsset(common("Strings", "t", "_b_t.bin"), {}, error))
            build("short_last.pkg", builder);
    }
    {
        ob::tools::PackageBuilder builder("profiles", {"low", "high"});
        builder.AddAlias("profile1", "high");
        const ob::res::CCommonAssetDesc low = common("Gui", "g", "gui/low.xml");
        ob::res::CCommonAssetDesc high = common("Gui", "g", "gui/high.xml");
        // The two lists go in step: the first descriptor has two blocks, the second one.
        // Descriptors are passed by address, so they must live until the call returns.
        if (builder.AddAsset(
                {&low, &high},
                {{Bytes{'<', 'a', '/', '>'}, Bytes{'<', 'b', '/', '>'}}, {Bytes{'<', 'c', '/', '>'}}}, error))
            build("profiles.pkg", builder);
    }
    if (!error.empty())
    {
        std::fprintf(stderr, "package seeds: %s\n", error.c_str());
        g_Failed = true;
    }
}

// Returns 2 for wrong arguments, 1 when some seed failed and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: fuzz_seedgen <folder>\n");
        return 2;
    }
    g_Root = argv[1];
    // A writer runs only if it is listed here. The writers share nothing but g_Root and g_Failed,
    // and where two of them serve one target, as NetSeeds and DeepJsonSeeds do for json, their
    // file names differ, so the order is free.
    const std::function<void()> writers[] = {
        PvrSeeds,       GamePackSeeds, FontTableSeeds, FontGeometrySeeds,  UpkeeperXmlSeeds,
        ClipSeeds,      ParticleSeeds, NetSeeds,       StringsSeeds,       AlphamaskSeeds,
        UnzipSeeds,     ImageSeeds,    FdstateSeeds,   DownloadStateSeeds, DescriptionSeeds,
        GameStateSeeds, DeepJsonSeeds, PackageSeeds};
    for (const auto& write : writers)
        write();
    return g_Failed ? 1 : 0;
}

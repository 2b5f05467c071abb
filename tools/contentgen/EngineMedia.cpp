// The intro's lantern corner, drawn from a few filled shapes like the rest of the sample and then
// stored in the formats the engine reads besides PNG. Each file is encoded by the library (or, for
// the container formats, by the layout) the engine decodes it with, so the sample stays
// reproducible without any outside tool.
#include "EngineMedia.h"
#include "HogScenes.h"
#include "PictureClip.h"

#include "engine/misc/imagelib/PngWriter.h"
#include "os/file.h"
#include "os/folders.h"
#include "testing/ImageFixtures.h"
#include "testing/WebmWriter.h"

#include <lzo/lzo1x.h>
#include <openjpeg.h>
#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace contentgen
{
namespace
{

using Bytes = std::vector<uint8_t>;

constexpr int kMoonSize = 256, kOwlSize = 128, kSkipSize = 112, kLeafSize = 96;

// An ellipse shaded from its light middle to its dark rim; soft fades it out towards the rim.
void Disc(Picture& p, double cx, double cy, double r, Colour light, Colour dark, bool soft = false)
{
    for (int y = int(cy - r); y <= int(cy + r); ++y)
        for (int x = int(cx - r); x <= int(cx + r); ++x)
        {
            const double d = std::hypot(x - cx, y - cy) / r;
            if (d > 1.0)
                continue;
            const Colour c{uint8_t(light.r + (dark.r - light.r) * d),
                           uint8_t(light.g + (dark.g - light.g) * d),
                           uint8_t(light.b + (dark.b - light.b) * d)};
            Put(p, x, y, c, soft ? uint8_t(255 * (1.0 - d)) : 255);
        }
}

void Box(Picture& p, int x0, int y0, int x1, int y1, Colour c)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Put(p, x, y, c);
}

// A hanging lantern in its glow; transparent around it.
Picture Lantern()
{
    Picture p = Blank("images/media_lantern.pvr", 128, 128);
    Disc(p, 64, 70, 60, {255, 230, 140}, {255, 170, 40}, true);
    Box(p, 60, 4, 68, 30, {60, 50, 40});
    Box(p, 44, 30, 84, 38, {70, 60, 50});
    Box(p, 46, 38, 82, 100, {90, 70, 50});
    Box(p, 52, 44, 76, 94, {255, 220, 110});
    Disc(p, 64, 72, 9, {255, 255, 230}, {255, 190, 60});
    Box(p, 44, 100, 84, 108, {70, 60, 50});
    return p;
}

// The full moon in its halo of night sky, opaque (the JPEG 2000 file holds three components); the
// intro window shows it through the round mask below.
Picture Moon()
{
    Picture p = Blank("images/media_moon.jp2", kMoonSize, kMoonSize);
    for (int y = 0; y < kMoonSize; ++y)
        Box(p, 0, y, kMoonSize, y + 1, {uint8_t(20 + y / 16), uint8_t(24 + y / 12), uint8_t(60 + y / 6)});
    Disc(p, 128, 128, 84, {250, 248, 225}, {205, 200, 170});
    Disc(p, 104, 104, 16, {215, 210, 185}, {195, 190, 165});
    Disc(p, 152, 148, 12, {215, 210, 185}, {195, 190, 165});
    return p;
}

// The moon's round mask: opaque in the middle, fading out to nothing at the rim.
Picture MoonMask()
{
    Picture p = Blank("images/media_moon_mask.png", kMoonSize, kMoonSize);
    Disc(p, 128, 128, 127, {255, 255, 255}, {255, 255, 255});
    for (size_t i = 0; i < p.rgba.size(); i += 4)
    {
        const size_t at = i / 4;
        const double d = std::hypot(double(at % kMoonSize) - 128, double(at / kMoonSize) - 128) / 127.0;
        p.rgba[i + 3] = d >= 1.0 ? 0 : uint8_t(d < 0.75 ? 255 : 255 * (1.0 - d) / 0.25);
    }
    return p;
}

// A wooden signboard, opaque (the BMP holds 24 bits a pixel).
Picture Sign()
{
    Picture p = Blank("images/media_sign.bmp", 128, 64);
    Box(p, 0, 0, 128, 64, {95, 55, 25});
    Box(p, 4, 4, 124, 60, {150, 95, 45});
    for (int y = 16; y < 60; y += 14)
        Box(p, 4, y, 124, y + 2, {120, 75, 35});
    Disc(p, 12, 12, 4, {200, 200, 210}, {90, 90, 100});
    Disc(p, 116, 12, 4, {200, 200, 210}, {90, 90, 100});
    return p;
}

// A firefly's spark: the picture the nested clip moves around, in an LZO-packed PVR container.
Picture Spark()
{
    Picture p = Blank("images/media_spark.pvrlzo", 48, 48);
    Disc(p, 24, 24, 23, {255, 255, 190}, {180, 255, 80}, true);
    Disc(p, 24, 24, 6, {255, 255, 255}, {240, 255, 180});
    return p;
}

// A painting of an owl on a branch under a night sky, opaque (a JPEG holds no alpha); the intro
// window shows it through the dusk shader below, which swaps its red and blue.
Picture Owl()
{
    Picture p = Blank("images/media_owl.jpg", kOwlSize, kOwlSize);
    Box(p, 0, 0, kOwlSize, kOwlSize, {70, 45, 25});
    Box(p, 8, 8, kOwlSize - 8, kOwlSize - 8, {30, 40, 90});
    Box(p, 8, 100, kOwlSize - 8, 110, {90, 60, 30});
    Disc(p, 64, 70, 30, {200, 120, 40}, {200, 120, 40});
    Disc(p, 64, 38, 20, {200, 120, 40}, {200, 120, 40});
    Disc(p, 56, 36, 6, {250, 240, 200}, {250, 240, 200});
    Disc(p, 72, 36, 6, {250, 240, 200}, {250, 240, 200});
    return p;
}

// A four-pointed star with a soft glow, in a bare JPEG 2000 codestream of four components (the
// fourth its alpha).
Picture Star()
{
    Picture p = Blank("images/media_star.j2k", 96, 96);
    Disc(p, 48, 48, 46, {255, 250, 200}, {255, 220, 120}, true);
    for (int d = 0; d < 40; ++d)
    {
        const int half = std::max(1, 8 - d / 5);
        Box(p, 48 - half, 48 - d, 48 + half, 48 + d, {255, 255, 235});
        Box(p, 48 - d, 48 - half, 48 + d, 48 + half, {255, 255, 235});
    }
    return p;
}

// The intro's skip button: four round frames (normal, over, pressed, disabled) in one strip, clear
// around each disc, so that the button is hit through its picture's alpha.
Picture SkipButton()
{
    Picture p = Blank("images/media_skip.png", kSkipSize * 4, kSkipSize);
    const Colour rims[4] = {{70, 45, 25}, {95, 65, 35}, {50, 30, 15}, {80, 80, 80}};
    const Colour faces[4] = {{150, 95, 45}, {185, 125, 60}, {120, 75, 35}, {140, 140, 140}};
    const double c = kSkipSize / 2.0;
    for (int f = 0; f < 4; ++f)
    {
        Disc(p, f * kSkipSize + c, c, c - 2, rims[f], rims[f]);
        Disc(p, f * kSkipSize + c, c, c - 8, faces[f], faces[f]);
    }
    return p;
}

// An autumn leaf turning, in two GIF frames of 200 ms on a transparent colour 0.
Bytes LeafGif()
{
    const std::vector<GifColorType> colours = {{0, 0, 0}, {110, 40, 20}, {225, 120, 30}, {250, 210, 90}};
    imagelib_fixtures::GifBuilder gif(kLeafSize, kLeafSize, 0, colours);
    for (int f = 0; f < 2; ++f)
    {
        Bytes indexes(size_t(kLeafSize * kLeafSize), 0);
        const double half = kLeafSize / 2.0, width = f == 0 ? 22 : 16;
        for (int y = 0; y < kLeafSize; ++y)
            for (int x = 0; x < kLeafSize; ++x)
            {
                // A leaf along the diagonal: an ellipse turned by 45 degrees, its vein down the middle.
                const double u = (x - half + y - half) / std::sqrt(2.0), v = (x - y) / std::sqrt(2.0);
                const double d = (u * u) / (42.0 * 42.0) + (v * v) / (width * width);
                if (d > 1.0)
                    continue;
                indexes[size_t(y * kLeafSize + x)] = d > 0.8 ? 1 : (std::abs(v) < 1.5 ? 3 : 2);
            }
        gif.Control(1, 20, 0).Frame(0, 0, kLeafSize, kLeafSize, indexes);
    }
    return gif.Finish();
}

// A lossless codestream (no JP2 boxes) of the picture's red, green, blue and alpha.
Bytes J2kCodestream(const Picture& p)
{
    std::vector<imagelib_fixtures::J2kComponent> comps(4);
    for (int c = 0; c < 4; ++c)
    {
        comps[size_t(c)].samples.resize(size_t(p.w * p.h));
        for (size_t i = 0; i < size_t(p.w * p.h); ++i)
            comps[size_t(c)].samples[i] = p.rgba[i * 4 + size_t(c)];
    }
    return imagelib_fixtures::MakeJ2k(uint32_t(p.w), uint32_t(p.h), comps, false);
}

// The dusk the owl's painting is shown in: red and blue swapped, green kept.
const char* const kDuskShader = R"(#version 330 core
in vec4 v_Color;
in vec2 v_TexCoord;
uniform sampler2D ob_Texture0;
out vec4 ob_FragColor;
void main()
{
    vec4 c = texture(ob_Texture0, v_TexCoord) * v_Color;
    ob_FragColor = vec4(c.b, c.g, c.r, c.a);
}
)";

void U16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void U32(Bytes& b, uint32_t v)
{
    U16(b, v & 0xFFFF);
    U16(b, v >> 16);
}

// A PVR container of pixel type 5 (32-bit blue, green, red, alpha), which the surface takes as
// its texel rows as they stand.
Bytes Pvr(const Picture& p)
{
    const uint32_t size = uint32_t(p.w * p.h * 4);
    Bytes b;
    U32(b, 52);
    U32(b, uint32_t(p.h));
    U32(b, uint32_t(p.w));
    U32(b, 0);            // mipmaps
    U32(b, 5u | 0x8000u); // pixel type, with alpha
    U32(b, size);
    U32(b, 32);               // bits a pixel
    b.insert(b.end(), 16, 0); // channel masks
    b.insert(b.end(), {'P', 'V', 'R', '!'});
    U32(b, 1);
    for (size_t i = 0; i < p.rgba.size(); i += 4)
        b.insert(b.end(), {p.rgba[i + 2], p.rgba[i + 1], p.rgba[i], p.rgba[i + 3]});
    return b;
}

// The container packed with LZO1X, followed by the trailer the reader takes the unpacked size from.
bool PackedPvr(const Picture& p, Bytes& out)
{
    const Bytes plain = Pvr(p);
    if (lzo_init() != LZO_E_OK)
        return false;
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    out.resize(plain.size() + plain.size() / 16 + 64 + 3);
    lzo_uint length = 0;
    if (lzo1x_1_compress(plain.data(), plain.size(), out.data(), &length, work.data()) != LZO_E_OK)
        return false;
    out.resize(length);
    U32(out, uint32_t(length));
    U32(out, uint32_t(plain.size()));
    return true;
}

// An uncompressed bottom-up BMP of 24 bits a pixel.
Bytes Bmp(const Picture& p)
{
    const uint32_t row = uint32_t((p.w * 3 + 3) & ~3), pixels = row * uint32_t(p.h);
    Bytes b = {'B', 'M'};
    U32(b, 54 + pixels);
    U32(b, 0);
    U32(b, 54);
    U32(b, 40);
    U32(b, uint32_t(p.w));
    U32(b, uint32_t(p.h));
    U16(b, 1);
    U16(b, 24);
    U32(b, 0);
    U32(b, pixels);
    U32(b, 2835);
    U32(b, 2835);
    U32(b, 0);
    U32(b, 0);
    for (int y = p.h - 1; y >= 0; --y)
    {
        for (int x = 0; x < p.w; ++x)
        {
            const uint8_t* px = &p.rgba[size_t(y * p.w + x) * 4];
            b.insert(b.end(), {px[2], px[1], px[0]});
        }
        b.insert(b.end(), row - uint32_t(p.w * 3), 0);
    }
    return b;
}

struct Sink
{
    Bytes out;
    size_t at = 0;
};

OPJ_SIZE_T SinkWrite(void* data, OPJ_SIZE_T length, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    sink->out.resize(std::max(sink->out.size(), sink->at + length));
    std::memcpy(sink->out.data() + sink->at, data, length);
    sink->at += length;
    return length;
}

OPJ_OFF_T SinkSkip(OPJ_OFF_T count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    sink->at += size_t(count);
    sink->out.resize(std::max(sink->out.size(), sink->at));
    return count;
}

OPJ_BOOL SinkSeek(OPJ_OFF_T position, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    sink->at = size_t(position);
    sink->out.resize(std::max(sink->out.size(), sink->at));
    return OPJ_TRUE;
}

// A lossless JP2 file of the picture's red, green and blue.
bool Jp2(const Picture& p, Bytes& out)
{
    opj_image_cmptparm_t params[3];
    std::memset(params, 0, sizeof params);
    for (opj_image_cmptparm_t& c : params)
    {
        c.dx = c.dy = 1;
        c.w = OPJ_UINT32(p.w);
        c.h = OPJ_UINT32(p.h);
        c.prec = 8;
    }
    opj_image_t* image = opj_image_create(3, params, OPJ_CLRSPC_SRGB);
    if (image == nullptr)
        return false;
    image->x1 = OPJ_UINT32(p.w);
    image->y1 = OPJ_UINT32(p.h);
    for (int c = 0; c < 3; ++c)
        for (size_t i = 0; i < size_t(p.w * p.h); ++i)
            image->comps[c].data[i] = p.rgba[i * 4 + size_t(c)];
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0;
    parameters.cp_disto_alloc = 1;
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    Sink sink;
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    opj_stream_set_write_function(stream, SinkWrite);
    opj_stream_set_skip_function(stream, SinkSkip);
    opj_stream_set_seek_function(stream, SinkSeek);
    opj_stream_set_user_data(stream, &sink, nullptr);
    const bool ok = opj_setup_encoder(codec, &parameters, image) &&
                    opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
                    opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    out = std::move(sink.out);
    return ok;
}

constexpr int kVideoW = 160, kVideoH = 96, kVideoFrames = 12, kVideoFrameMs = 40;
constexpr int kMistW = 128, kMistH = 96, kMistFrames = 14;

// Paints frame i of a video into its I420 picture.
using FramePainter = void (*)(int i, vpx_image_t& image);

// A VP8 video of `frames` pictures of 40 ms each, the first a key frame, in a WebM file.
bool EncodeWebm(int w, int h, int frames, FramePainter paint, Bytes& out)
{
    vpx_codec_enc_cfg_t cfg;
    if (vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &cfg, 0) != VPX_CODEC_OK)
        return false;
    cfg.g_w = unsigned(w);
    cfg.g_h = unsigned(h);
    cfg.g_timebase.num = 1;
    cfg.g_timebase.den = 1000;
    cfg.g_threads = 1;
    cfg.g_lag_in_frames = 0;
    cfg.rc_end_usage = VPX_CBR;
    cfg.rc_target_bitrate = 800;
    cfg.kf_mode = VPX_KF_DISABLED;
    vpx_codec_ctx_t codec;
    if (vpx_codec_enc_init(&codec, vpx_codec_vp8_cx(), &cfg, 0) != VPX_CODEC_OK)
        return false;
    vpx_image_t image;
    vpx_img_alloc(&image, VPX_IMG_FMT_I420, unsigned(w), unsigned(h), 1);
    testing_support::WebmSpec webm;
    webm.width = w;
    webm.height = h;
    webm.duration = double(frames * kVideoFrameMs);
    bool ok = true;
    for (int i = 0; i < frames && ok; ++i)
    {
        paint(i, image);
        ok = vpx_codec_encode(&codec, &image, i * kVideoFrameMs, kVideoFrameMs,
                              i == 0 ? VPX_EFLAG_FORCE_KF : 0, VPX_DL_GOOD_QUALITY) == VPX_CODEC_OK;
        vpx_codec_iter_t iter = nullptr;
        while (const vpx_codec_cx_pkt_t* pkt = vpx_codec_get_cx_data(&codec, &iter))
            if (pkt->kind == VPX_CODEC_CX_FRAME_PKT)
            {
                testing_support::WebmFrame frame;
                frame.time = i * kVideoFrameMs;
                frame.key = (pkt->data.frame.flags & VPX_FRAME_IS_KEY) != 0;
                const auto* data = static_cast<const uint8_t*>(pkt->data.frame.buf);
                frame.data.assign(data, data + pkt->data.frame.sz);
                webm.frames.push_back(std::move(frame));
            }
    }
    vpx_img_free(&image);
    vpx_codec_destroy(&codec);
    ok = ok && int(webm.frames.size()) == frames;
    if (ok)
        out = testing_support::WebmWriter::Build(webm);
    return ok;
}

void FillChroma(vpx_image_t& image, int w, int h, uint8_t u, uint8_t v)
{
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x)
        {
            image.planes[1][y * image.stride[1] + x] = u;
            image.planes[2][y * image.stride[2] + x] = v;
        }
}

// Fireflies drifting over a dusky meadow: the sky darkens upwards, the meadow below; three
// fireflies circle.
void PaintFireflies(int i, vpx_image_t& image)
{
    for (int y = 0; y < kVideoH; ++y)
        for (int x = 0; x < kVideoW; ++x)
        {
            int luma = y < 60 ? 40 + y : 70;
            for (int f = 0; f < 3; ++f)
            {
                const double a = (i + f * 4) * 0.52;
                const double fx = 30 + f * 50 + 14 * std::cos(a), fy = 40 + 12 * std::sin(a * 1.3);
                const double d = std::hypot(x - fx, y - fy);
                if (d < 7)
                    luma = std::max(luma, int(250 - d * 12));
            }
            image.planes[0][y * image.stride[0] + x] = uint8_t(luma);
        }
    for (int y = 0; y < kVideoH / 2; ++y)
        for (int x = 0; x < kVideoW / 2; ++x)
        {
            const bool meadow = y * 2 >= 60;
            image.planes[1][y * image.stride[1] + x] = meadow ? 100 : 150;
            image.planes[2][y * image.stride[2] + x] = meadow ? 110 : 120;
        }
}

// The intro's mist: a pale bank of fog, the same in every frame; its mask below gives its shape.
void PaintMist(int, vpx_image_t& image)
{
    for (int y = 0; y < kMistH; ++y)
        std::memset(image.planes[0] + y * image.stride[0], 200, kMistW);
    FillChroma(image, kMistW, kMistH, 136, 120);
}

// The mist's alpha as luma (16 clear, 235 opaque): a band across the lower middle of the screen, solid
// in rows 58 to 66, its upper edge wisps that roll along from frame to frame; clear everywhere else.
void PaintMistMask(int i, vpx_image_t& image)
{
    for (int y = 0; y < kMistH; ++y)
        for (int x = 0; x < kMistW; ++x)
        {
            const double top = 54 + 3 * std::sin((x + i * 6) * 0.12);
            int luma = 16;
            if (y >= 58 && y <= 66)
                luma = 235;
            else if (y >= top && y < 58)
                luma = 16 + int(219 * (y - top) / (58 - top + 0.001));
            else if (y > 66 && y <= 70)
                luma = 235 - (y - 66) * 54;
            image.planes[0][y * image.stride[0] + x] = uint8_t(std::clamp(luma, 16, 235));
        }
    FillChroma(image, kMistW, kMistH, 128, 128);
}

// The spark circling inside a 96 x 96 frame, and the clip that holds that one: it carries the
// circling spark across its own 320 x 160 frame and back, fading as it goes, never past the frame.
std::string SparkClip()
{
    return PictureClip("media_spark", 48, 48, 96, 96, 48, 48, 2,
                       {{0, 0.8, 0, 1}, {300, 1.1, 20, 0.8}, {600, 0.8, 0, 1}});
}

std::string NestedSparkClip()
{
    const auto key = [](int t, int x, int y, int half, int alpha)
    {
        const std::string h = std::to_string(half);
        return "    <kp t=\"" + std::to_string(t) + "\" itpl=\"true\" p=\"" + std::to_string(x) + " " +
               std::to_string(y) + "\" py=\"-" + h + " -" + h + " " + h + " -" + h + " " + h + " " + h +
               " -" + h + " " + h + "\" c=\"" + std::to_string(int32_t((uint32_t(alpha) << 24) | 0xFFFFFFu)) +
               "\"/>\n";
    };
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clip w=\"320\" h=\"160\">\n"
           "  <clip id=\"spark\" vis=\"true\" clip_id=\"media_spark_circle\" at=\"2\" p=\"60 80\" "
           "py=\"-48 -48 48 -48 48 48 -48 48\">\n" +
           key(0, 60, 80, 48, 255) + key(400, 160, 50, 50, 230) + key(800, 260, 80, 48, 255) +
           "  </clip>\n</Clip>\n";
}

// The pictures a tap on a map building is tested against: every state of each building a player
// taps (the occupier, the goal house, the rocks, the sawmill, the three rounds' houses). A mask is the
// pictures' own alpha, so a tap lands where it landed without one.
const char* const kMaskedMapPictures[] = {
    "map_crow",         "map_tower_off",        "map_tower_ruin",    "map_tower_build_1",
    "map_tower_1",      "map_tower_build_2",    "map_tower_2",       "map_rocks_off",
    "map_rocks",        "map_rocks_work",       "map_rocks_cleared", "map_sawmill_plot_off",
    "map_sawmill_plot", "map_sawmill_building", "map_sawmill_work",  "map_sawmill_idle",
    "map_library_off",  "map_library",          "map_library_lit",   "map_garden_off",
    "map_garden",       "map_garden_lit",       "map_square_off",    "map_square",
    "map_square_lit"};

std::string MapMasksXml()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Alphamasks id=\"map_masks\">\n";
    for (const char* id : kMaskedMapPictures)
        xml += std::string("  <res id=\"") + id + "\"/>\n";
    return xml + "</Alphamasks>\n";
}

struct MediaFile
{
    std::string file;
    Bytes bytes;
};

} // namespace

bool WriteEngineMedia(const std::string& out)
{
    const Picture lantern = Lantern(), moon = Moon(), sign = Sign(), spark = Spark(), mask = MoonMask(),
                  owl = Owl(), star = Star(), skip = SkipButton();
    Bytes jp2, webm, mist, mistMask, packed, j2k, jpeg, gif;
    if (!Jp2(moon, jp2) || !EncodeWebm(kVideoW, kVideoH, kVideoFrames, PaintFireflies, webm) ||
        !EncodeWebm(kMistW, kMistH, kMistFrames, PaintMist, mist) ||
        !EncodeWebm(kMistW, kMistH, kMistFrames, PaintMistMask, mistMask) || !PackedPvr(spark, packed))
        return false;
    try
    {
        Bytes rgb;
        for (size_t i = 0; i < owl.rgba.size(); i += 4)
            rgb.insert(rgb.end(), {owl.rgba[i], owl.rgba[i + 1], owl.rgba[i + 2]});
        jpeg = imagelib_fixtures::MakeJpeg(uint32_t(owl.w), uint32_t(owl.h), 3, rgb, 95);
        j2k = J2kCodestream(star);
        gif = LeafGif();
    }
    catch (const std::exception&)
    {
        return false;
    }
    std::vector<MediaFile> files;
    files.push_back({lantern.file, Pvr(lantern)});
    files.push_back({spark.file, std::move(packed)});
    files.push_back({moon.file, std::move(jp2)});
    files.push_back({sign.file, Bmp(sign)});
    files.push_back({owl.file, std::move(jpeg)});
    files.push_back({star.file, std::move(j2k)});
    files.push_back({"images/media_leaf.gif", std::move(gif)});
    files.push_back({"video/media_fireflies.webm", std::move(webm)});
    files.push_back({"video/media_mist.webm", std::move(mist)});
    files.push_back({"video/media_mist_mask.webm", std::move(mistMask)});
    files.push_back({"shaders/media_dusk.vert", {}});
    files.push_back({"shaders/media_dusk.frag", Bytes(kDuskShader, kDuskShader + std::strlen(kDuskShader))});
    for (const char* folder : {"/images", "/video", "/clips", "/shaders"})
        if (!os::CreateFolders(out + folder, 0755))
            return false;
    for (const MediaFile& f : files)
        if (!os::WriteFileAtomic(out + "/" + f.file, f.bytes.data(), f.bytes.size()))
            return false;
    for (const Picture* png : {&mask, &skip})
        if (!ob::misc::imagelib::WritePngFile(out + "/" + png->file, png->rgba.data(), png->rgba.size(),
                                              uint32_t(png->w), uint32_t(png->h),
                                              ob::misc::imagelib::PixelOrder::Rgba))
            return false;
    const std::string circle = SparkClip(), nested = NestedSparkClip(), masks = MapMasksXml();
    return os::CreateFolders(out + "/masks", 0755) &&
           os::WriteFileAtomic(out + "/masks/map_masks.xml", masks.data(), masks.size()) &&
           os::WriteFileAtomic(out + "/clips/media_spark_circle.xml", circle.data(), circle.size()) &&
           os::WriteFileAtomic(out + "/clips/media_spark_nested.xml", nested.data(), nested.size());
}

std::string EngineMediaAssets()
{
    return Asset("Image", "images/media_lantern.pvr") + Asset("Image", "images/media_moon.jp2") +
           Asset("Image", "images/media_sign.bmp") + Asset("Image", "images/media_moon_mask.png") +
           Asset("Image", "images/media_spark.pvrlzo") + Asset("Image", "images/media_owl.jpg") +
           Asset("Image", "images/media_star.j2k") + Asset("Image", "images/media_leaf.gif") +
           Asset("Image", "images/media_skip.png") + Asset("Clip", "clips/media_spark_circle.xml") +
           Asset("Clip", "clips/media_spark_nested.xml") + Asset("Video", "video/media_fireflies.webm") +
           // The mist is a translucent video: its colour and its alpha in two streams of one size.
           "  <asset id=\"media_mist\" type=\"Video\"><Video id=\"profile1\" file=\"video/media_mist.webm\" "
           "mask=\"video/media_mist_mask.webm\"/></asset>\n"
           "  <asset id=\"media_dusk\" type=\"Shader\"><Shader id=\"profile1\" "
           "vertex_src=\"shaders/media_dusk.vert\" "
           "fragment_src=\"shaders/media_dusk.frag\" fragment_entry=\"main\" "
           "fragment_version=\"ps_3_0\"/></asset>\n";
}

std::string MapMaskAssets()
{
    return Asset("Alphamasks", "masks/map_masks.xml");
}

std::string IntroMoonWidget()
{
    // Centred on the scene's top right corner on either screen: the window is the screen's width,
    // the scene 2048 wide in its middle. The owl's painting mirrors it at the top left, drawn through
    // the dusk shader.
    const std::string size = std::to_string(kMoonSize), owl = std::to_string(kOwlSize);
    return "    <render_control_widget id=\"moon_frame\" mask=\"media_moon_mask\" abs_pos=\"true\" "
           "anchor=\"0.5 0, 0.5 0\" x=\"806\" y=\"200\" width=\"" +
           size + "\" height=\"" + size +
           "\">\n      <image_widget id=\"moon\" image=\"media_moon\" x=\"0\" y=\"0\"/>\n"
           "    </render_control_widget>\n"
           "    <render_control_widget id=\"owl_frame\" shader=\"media_dusk\" abs_pos=\"true\" "
           "anchor=\"0.5 0, 0.5 0\" x=\"-806\" y=\"264\" width=\"" +
           owl + "\" height=\"" + owl +
           "\">\n      <image_widget id=\"owl\" image=\"media_owl\" x=\"0\" y=\"0\"/>\n"
           "    </render_control_widget>\n";
}

std::string IntroSkipButton()
{
    const std::string size = std::to_string(kSkipSize);
    // Drawn through the render effect "soft_shadow" (properties/render_effects.xml):
    // a blurred drop shadow, drawn off the screen first.
    return "    <button_widget id=\"skip_button_intro\" button_template=\"intro_skip\" text=\"SKIP\" "
           "render_effect=\"soft_shadow\" abs_pos=\"true\" anchor=\"0 0, 0 0\" x=\"20\" y=\"150\" width=\"" +
           size + "\" height=\"" + size + "\"/>\n";
}

} // namespace contentgen

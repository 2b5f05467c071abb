#pragma once
// Video fixtures: VP8 frames encoded with libvpx in the test and wrapped by testing/WebmWriter.h.
// Frame i of a clip is flat, with luma LumaOf(i) (so the picture shown tells which frame it is),
// or carries a moving bright square.

#include "testing/WebmWriter.h"

#include <gtest/gtest.h>
#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace video_test
{

using Bytes = std::vector<uint8_t>;

inline int LumaOf(int frame)
{
    return 20 + 7 * frame;
}

// The grey the conversion gives for luma y with neutral chroma.
inline int GreyOf(int y)
{
    const int v = (298 * (y - 16) + 128) >> 8;
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

struct ClipSpec
{
    uint32_t width = 32;
    uint32_t height = 32;
    int frames = 30;
    int64_t frameMs = 100;
    int keyEvery = 10;
    // Luma of frame i at (x, y); default flat LumaOf(i).
    std::function<uint8_t(int frame, uint32_t x, uint32_t y)> luma;
    uint8_t u = 128;
    uint8_t v = 128;
    bool cues = true;
    double duration = -2.0; // -2: frames x frameMs; -1: absent
};

// The encoded VP8 frames of a clip, with their keyframe flags.
inline std::vector<testing_support::WebmFrame> EncodeFrames(const ClipSpec& spec)
{
    std::vector<testing_support::WebmFrame> out;
    vpx_codec_enc_cfg_t cfg;
    EXPECT_EQ(vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &cfg, 0), VPX_CODEC_OK);
    cfg.g_w = spec.width;
    cfg.g_h = spec.height;
    cfg.g_timebase.num = 1;
    cfg.g_timebase.den = 1000;
    cfg.g_threads = 1;
    cfg.g_lag_in_frames = 0;
    cfg.rc_end_usage = VPX_CBR;
    cfg.rc_target_bitrate = 2000;
    cfg.rc_min_quantizer = 0;
    cfg.rc_max_quantizer = 4;
    cfg.kf_mode = VPX_KF_DISABLED;
    vpx_codec_ctx_t codec;
    EXPECT_EQ(vpx_codec_enc_init(&codec, vpx_codec_vp8_cx(), &cfg, 0), VPX_CODEC_OK);
    vpx_image_t image;
    vpx_img_alloc(&image, VPX_IMG_FMT_I420, spec.width, spec.height, 1);
    for (int i = 0; i < spec.frames; ++i)
    {
        for (uint32_t y = 0; y < spec.height; ++y)
            for (uint32_t x = 0; x < spec.width; ++x)
                image.planes[0][y * image.stride[0] + x] =
                    spec.luma ? spec.luma(i, x, y) : uint8_t(LumaOf(i));
        for (uint32_t y = 0; y < (spec.height + 1) / 2; ++y)
            for (uint32_t x = 0; x < (spec.width + 1) / 2; ++x)
            {
                image.planes[1][y * image.stride[1] + x] = spec.u;
                image.planes[2][y * image.stride[2] + x] = spec.v;
            }
        const bool key = i % spec.keyEvery == 0;
        EXPECT_EQ(vpx_codec_encode(&codec, &image, i * spec.frameMs, spec.frameMs,
                                   key ? VPX_EFLAG_FORCE_KF : 0, VPX_DL_REALTIME),
                  VPX_CODEC_OK);
        vpx_codec_iter_t iter = nullptr;
        while (const vpx_codec_cx_pkt_t* pkt = vpx_codec_get_cx_data(&codec, &iter))
            if (pkt->kind == VPX_CODEC_CX_FRAME_PKT)
            {
                testing_support::WebmFrame f;
                f.time = i * spec.frameMs;
                f.key = (pkt->data.frame.flags & VPX_FRAME_IS_KEY) != 0;
                const auto* data = static_cast<const uint8_t*>(pkt->data.frame.buf);
                f.data.assign(data, data + pkt->data.frame.sz);
                out.push_back(std::move(f));
            }
    }
    vpx_img_free(&image);
    vpx_codec_destroy(&codec);
    return out;
}

inline Bytes MakeClip(const ClipSpec& spec)
{
    testing_support::WebmSpec webm;
    webm.width = spec.width;
    webm.height = spec.height;
    webm.frames = EncodeFrames(spec);
    webm.cues = spec.cues;
    webm.duration = spec.duration == -2.0 ? double(spec.frames * spec.frameMs) : spec.duration;
    return testing_support::WebmWriter::Build(webm);
}

} // namespace video_test

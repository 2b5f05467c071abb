#pragma once
// Fixtures of the graphics factory tests: PNG and PVR files, old animated records, and packages
// built with the packager's writer and loaded through the resource manager.

#include "engine/graphics/CGraphicsFactory.h"
#include "engine/res/CResourceManager.h"
#include "testing/ByteBuilder.h"
#include "testing/ImageFixtures.h"
#include "tools/packager/PackageBuilder.h"

#include <gtest/gtest.h>
#include <lzo/lzo1x.h>

#include <functional>
#include <string>
#include <vector>

namespace graphics_test
{

using Bytes = std::vector<uint8_t>;

// An RGBA PNG whose pixel (x, y) is rgba(x, y) as 0xAARRGGBB.
inline Bytes Png(uint32_t w, uint32_t h, const std::function<uint32_t(uint32_t, uint32_t)>& argb)
{
    imagelib_fixtures::PngSpec spec;
    spec.width = w;
    spec.height = h;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
        {
            const uint32_t c = argb(x, y);
            spec.samples.push_back(uint8_t(c >> 16));
            spec.samples.push_back(uint8_t(c >> 8));
            spec.samples.push_back(uint8_t(c));
            spec.samples.push_back(uint8_t(c >> 24));
        }
    return imagelib_fixtures::MakePng(spec);
}

// The BGRA bytes the decoder makes of Png(w, h, argb).
inline Bytes Bgra(uint32_t w, uint32_t h, const std::function<uint32_t(uint32_t, uint32_t)>& argb)
{
    Bytes out;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
        {
            const uint32_t c = argb(x, y);
            out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)});
        }
    return out;
}

// A PVR file of 32-bit texels (pixel type 5), packed with LZO and its trailer.
inline Bytes PackedPvr(uint32_t w, uint32_t h, Bytes& texels)
{
    testing_support::ByteBuilder b;
    b.U32(52).U32(h).U32(w).U32(0).U32(5u | 0x8000u).U32(w * h * 4).U32(32);
    b.Zeros(16).Text("PVR!").U32(1);
    texels.clear();
    for (uint32_t i = 0; i < w * h * 4; ++i)
        texels.push_back(uint8_t(i * 7 + 3));
    Bytes plain = b.Take();
    plain.insert(plain.end(), texels.begin(), texels.end());
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    Bytes out(plain.size() + plain.size() / 16 + 64 + 3);
    lzo_uint length = 0;
    EXPECT_EQ(lzo_init(), LZO_E_OK);
    EXPECT_EQ(lzo1x_1_compress(plain.data(), plain.size(), out.data(), &length, work.data()), LZO_E_OK);
    out.resize(length);
    testing_support::ByteBuilder trailer;
    trailer.U32(0).U32(uint32_t(plain.size()));
    out.insert(out.end(), trailer.Data().begin(), trailer.Data().end());
    return out;
}

inline ob::res::CImageAssetDesc ImageDesc(const char* type, const char* id, const char* file, uint16_t w = 0,
                                          uint16_t h = 0)
{
    ob::res::CImageAssetDesc d{ob::ShortString(type), ob::ShortString(id), ob::ShortString()};
    d.m_File = file;
    d.m_ImageSize.m_Width = w;
    d.m_ImageSize.m_Height = h;
    d.m_InternalFormat = w != 0 ? 1 : 0;
    return d;
}

// A stored "AnimatedImage.2" (with two parts) or "AnimatedImage" record over an image of w x h.
inline ob::res::CAnimImageStoredRecord OldAnimRecord(const char* type, const char* id, const char* file,
                                                     uint16_t w, uint16_t h)
{
    using namespace ob::res;
    CImageAssetDesc image = ImageDesc(type, id, file, w, h);
    Bytes record;
    image.WriteRecord(record);
    CAnimImageStoredRecord old{ob::ShortString(type), ob::ShortString(id), ob::ShortString()};
    old.m_File = file;
    old.m_ImageSize = image.m_ImageSize;
    old.m_InternalFormat = 1;
    uint32_t size = 0;
    old.GetRecordSize(size);
    record.resize(size, 0);
    if (size == AnimImageRecord::kV2Size)
    {
        CXmlAnimPartsV2 parts;
        parts.m_Count = 2;
        parts.m_FrameSize.m_Width = w / 2;
        parts.m_FrameSize.m_Height = h;
        parts.m_Parts[1].m_X = w / 2;
        for (auto& p : {&parts.m_Parts[0], &parts.m_Parts[1]})
            p->m_Width = w / 2, p->m_Height = h;
        parts.Write(record.data() + AnimImageRecord::kV2Parts);
        CXmlAnimSequence sequence;
        sequence.m_ItemCount = 2;
        sequence.m_Items[0] = {};
        sequence.m_Items[1].m_Number = 1;
        sequence.m_Items[0].m_Delay = sequence.m_Items[1].m_Delay = 50;
        sequence.m_TotalTime = 100;
        sequence.Write(record.data() + AnimImageRecord::kV2Sequence);
    }
    old.m_Record = record;
    return old;
}

class PackageLoader
{
public:
    explicit PackageLoader(const std::string& folder, const std::string& name = "images")
        : m_Builder(name, {"profile1"}), m_Folder(folder)
    {
    }

    bool Add(const ob::res::CXmlAssetDesc& desc, const std::vector<Bytes>& blocks)
    {
        std::string error;
        const bool ok = m_Builder.AddAsset(desc, blocks, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    // Writes the package and registers it with the manager, loading it (every asset to its factory).
    uint32_t Load(ob::res::CResourceManager& manager)
    {
        std::string error;
        const std::string path = m_Folder + "/" + m_Builder.Name() + ".pkg";
        EXPECT_TRUE(m_Builder.WriteFile(path, error)) << error;
        ob::ShortString name;
        return manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(path), name, true);
    }

    ob::tools::PackageBuilder m_Builder;
    std::string m_Folder;
};

} // namespace graphics_test

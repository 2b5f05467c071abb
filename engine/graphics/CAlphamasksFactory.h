#pragma once
// Alpha masks: one bit per pixel (alpha zero or not), run-length coded, for the images an
// "Alphamasks" asset lists, so that taps on transparent pixels of a sprite miss. The asset is
// authored as XML naming image ids; packaging turns it into the alphamask bindump, which the
// factory keeps per asset and HitTest reads. Main thread only.
//
// Bindump (little-endian): "APH", revision 2, entry count N, N entries of 112 bytes sorted by name,
// then the run data of the non-uniform entries in entry order. Entry: the image id as a 96-byte
// string image, width and height (16-bit), offset and size of its runs (32-bit; 0 when uniform),
// uniform flag, first pixel's value, scan order (1 rows, else columns), 0. A run is a 16-bit word:
// bits 0 to 14 its length (1 to 32,767), bit 15 its value (1 opaque).

#include "engine/ObString.h"
#include "engine/fs/FileBuffer.h"
#include "engine/res/CResourceFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CXmlSelfLoadedData.h"

#include <cstdint>
#include <map>
#include <vector>

namespace ob::graphics
{
class CTexture;
}

namespace ob::res
{

struct AlphamaskFormat
{
    static constexpr uint8_t kRevision = 2;
    static constexpr size_t kHeaderSize = 8;
    static constexpr size_t kEntrySize = 112;
    // Within an entry.
    static constexpr size_t kName = 0;
    static constexpr size_t kWidth = 96;
    static constexpr size_t kHeight = 98;
    static constexpr size_t kOffset = 100;
    static constexpr size_t kSize = 104;
    static constexpr size_t kUniform = 108;
    static constexpr size_t kValue = 109;
    static constexpr size_t kScanOrder = 110;
    static constexpr uint16_t kMaxRun = 32767;
};

// The XML form: <Alphamasks id="..."><res id="image"/>...</Alphamasks>.
class CXmlAlphamasks : public CXmlSelfLoadedData
{
public:
    CXmlAlphamasks();
    bool OnElement(ob::core::XmlElementRecord* stack, int level, XmlHandlerEntry& entry) override;
    bool OnAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                     const ob::core::XmlText& value, bool utf8) override;

    ob::ShortString m_Id;
    std::vector<ob::ShortString> m_Images;

private:
    class ResElement : public CXmlSelfLoadedData
    {
    public:
        explicit ResElement(CXmlAlphamasks& owner) : m_Owner(owner) {}
        bool OnAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                         const ob::core::XmlText& value, bool utf8) override;

    private:
        CXmlAlphamasks& m_Owner;
    };
    ResElement m_Res;
};

// One entry of a loaded bindump.
struct AlphamaskEntry
{
    ob::ShortString m_Name;
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
    uint32_t m_Offset = 0;
    uint32_t m_Size = 0;
    uint8_t m_Uniform = 0;
    uint8_t m_Value = 0;
    uint8_t m_ScanOrder = 1;
};

// Checks and reads a whole bindump: the header, every entry inside the data, well-formed names,
// run blocks inside the data and of even size. False on anything else.
bool ReadAlphamaskBindump(const uint8_t* data, size_t size, std::vector<AlphamaskEntry>& entries);

class CAlphamasksFactory : public CResourceFactory
{
public:
    CAlphamasksFactory();
    ~CAlphamasksFactory() override;

    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& id) override;
    uint32_t OnNewResource(CXmlAssetDesc* desc, CAssetData* data) override;
    // From a package: by the record's names, without building its description.
    uint32_t OnNewAsset(CPackageAsset& asset, CAssetData* data) override;
    bool IsLoaded(const ob::ShortString& id) override;
    CXmlAssetDesc* CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                   const ob::ShortString& type) override;
    CXmlAssetDesc* CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                     const ob::ShortString& profile, const ob::ShortString& type) override;
    uint32_t ReleaseResource(const ob::ShortString& id) override;
    uint32_t ReleaseAllResources() override;
    uint32_t PrepareDataForPackaginge(CXmlAssetDesc* desc, CAssetData* data, bool wideChars) override;

    // Computes the masks of the listed images (through the graphics factory) and puts the bindump
    // into data as its one owned buffer. 0, or 0x80000004 when an image was left out.
    static uint32_t BuildInformationFile(const CXmlAlphamasks& xml, CAssetData* data);

    // 0 when no loaded mask covers the image, 1 for a transparent pixel, 2 for an opaque one.
    int HitTest(const ob::graphics::CTexture* image, int x, int y) const;

private:
    struct Mask
    {
        ob::fs::FileBuffer m_Data;
        std::vector<AlphamaskEntry> m_Entries;
    };
    static int TestEntry(const Mask& mask, const AlphamaskEntry& entry, int x, int y);
    // Reads a mask's data into the factory; the caller destroys the block.
    uint32_t TakeMask(const ob::ShortString& id, const ob::ShortString& file, CAssetData* data);

    std::map<ob::ShortString, Mask, ShortStringLess> m_Masks;
    // Whether the first hit test answered through a mask was logged.
    mutable bool m_HitLogged = false;
};

} // namespace ob::res

namespace ob::graphics
{

// Whether the pixel (x, y) of frame is opaque: the alpha mask of the registered alphamasks factory
// when one covers the image, else the CPU pixel copy, read back from the texture the first time it is
// missing. Clips and scene objects share it.
bool ImagePixelHit(const CTexture& image, int32_t frame, int32_t x, int32_t y);

} // namespace ob::graphics

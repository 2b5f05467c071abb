#pragma once
// A loaded image asset: a counted reference to its surface, its image description and, for
// animated images, its animation description (the same object for "AnimatedImage.3"). It answers
// the frame questions: which sequence position shows at a time, which texture rectangle a position
// uses, where a trimmed atlas frame sits, and which CPU pixel lies under a point.

#include "engine/res/CImageAssetDesc.h"

#include <cstdint>
#include <memory>

namespace ob::res
{
class CAnimImageAssetDescV3;
}

namespace ob::graphics
{

class CSurface;

// Where a trimmed frame sits in its destination: offsets in destination units, sizes as fractions.
struct FrameTrim
{
    float m_OffsetX = 0.0f;
    float m_OffsetY = 0.0f;
    float m_WidthFraction = 1.0f;
    float m_HeightFraction = 1.0f;
};

class CTexture
{
public:
    // Takes a reference on surface. Without descriptions a default one of the surface's size is
    // made; incomplete descriptions are completed. Owned descriptions are deleted on release.
    CTexture(CSurface* surface, res::CImageAssetDesc* desc, res::CAnimImageAssetDescV3* anim);
    ~CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    // Lets go of the surface (the last reference hands it to the host for deletion) and of owned
    // descriptions.
    void Release();
    // Releases, then shares other's surface; shares unowned descriptions and copies owned ones.
    void Assign(const CTexture& other);

    bool IsAnimated() const { return m_AnimDesc != nullptr; }
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;
    // The sequence position shown at ms, or -1 past all the delays; 0 for a still image.
    int32_t GetFrameIndex(uint32_t ms) const;
    const res::TexRect& GetFrameRect(int32_t position) const;
    FrameTrim GetFrameTrim(int32_t position, float width, float height) const;
    // The 32-bit pixel of the CPU copy under (x, y) of the frame at position, or null.
    uint32_t* GetPixel(uint32_t x, uint32_t y, int32_t position) const;

    CSurface* m_Surface = nullptr;
    res::CImageAssetDesc* m_Desc = nullptr;
    res::CAnimImageAssetDescV3* m_AnimDesc = nullptr;

private:
    // Takes references on the descriptions a package shares, so that they live as long as this
    // resource even when the package unloads under it.
    void HoldDescriptions();

    void Complete();
    void MakeDefaultDesc();
    // The part number used for a position (item 0's part when the position is out of range).
    uint32_t PartOf(int32_t position) const;

    std::shared_ptr<const res::CXmlAssetDesc> m_DescHolds[2];
};

} // namespace ob::graphics

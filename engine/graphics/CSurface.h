#pragma once
// One device texture under the texture budget, with an optional CPU copy of its pixels. Resident
// surfaces form one most-recently-used list; creating a texture that brings the budget total to its
// high mark evicts the least recently used reloadable textures down to the low mark, and an evicted
// surface loads its texture again on its next GetTexture. Main thread only: the list, the total and
// the cached device limits are process-wide and unguarded.

#include "engine/ObString.h"
#include "engine/fs/CPath.h"
#include "engine/graphics/ISurfaceUpload.h"
#include "os/render_device.h"

#include <cstdint>
#include <memory>

namespace ob::res
{
class CImageAssetDesc;
class CXmlAssetDesc;
} // namespace ob::res

namespace ob::graphics
{

class CSurface;

// The texture budget in bytes. The graphics factory owns it (its low mark, high mark and total).
struct TextureBudget
{
    uint32_t m_LowMark = 0x6000000;
    uint32_t m_HighMark = 0x8000000;
    uint32_t m_Total = 0;
};

// What surfaces need of the graphics factory, which connects itself with CSurface::SetHost.
class ISurfaceHost
{
public:
    virtual ~ISurfaceHost() = default;
    // Gives the surface its texture and pixels (from its package, its source path or its master
    // copy). Called by GetTexture; the result is not inspected.
    virtual uint32_t LoadSurfaceData(CSurface* surface) = 0;
    // The factory's per-frame update; runs first in every eviction pass.
    virtual void Update() = 0;
    // A surface whose last image resource let go of it; the host deletes it at its next Update.
    virtual void ReleaseSurface(CSurface* surface) = 0;
    virtual TextureBudget& Budget() = 0;
};

// Engine texture format codes, the names of "internal_format".
struct SurfaceFormat
{
    uint32_t m_BitsPerPixel;
    bool m_Supported;
    os::TextureFormat m_DeviceFormat;
};
// The table entry of a code; codes outside 1 to 16 answer an unsupported 32-bit entry.
SurfaceFormat GetSurfaceFormat(uint32_t code);

class CSurface : public ISurfaceUpload
{
public:
    enum : uint8_t
    {
        kFlagRenderTarget = 0x08,
        kFlagEvictable = 0x40,
        kFlagMasterCopy = 0x80, // the CPU copy is the master of the pixels
    };

    // Connects the graphics factory (null disconnects: nothing loads, and a built-in budget with
    // the default marks is used).
    static void SetHost(ISurfaceHost* host);
    static ISurfaceHost* Host();
    static TextureBudget& Budget();
    static CSurface* Newest();
    static CSurface* Oldest();
    // The eviction pass: oldest first while the total is above the low mark, only surfaces that
    // can be reloaded or carry flag 0x40.
    static void EvictTextures();
    // Whether the device takes a texture of that size (always without a device).
    static bool CanCreateTexture(uint32_t width, uint32_t height);
    // Forgets the cached device limits, so the next check reads them again (a new device).
    static void ResetDeviceLimits();

    CSurface(uint16_t width, uint16_t height, uint8_t flags);
    // Size, flags (low byte of the description's surface flags) and format (1 when 0) from desc.
    explicit CSurface(res::CImageAssetDesc* desc);
    ~CSurface() override;
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    // 0, or 0x80000006 when the device refuses the size (the surface is then failed for good).
    uint32_t CreateTexture();
    void ReleaseTexture();
    // The texture, loaded through the host when missing; may be 0.
    os::TextureHandle GetTexture();
    void Touch();
    void Unlink();
    bool AllocatePixelCopy();
    void FreePixelCopy();
    void ReadPixels();
    bool UploadData(const uint8_t* pixels, uint32_t length, uint32_t width, uint32_t height) override;
    bool UploadPixels(const uint32_t* pixels);
    bool UploadPixelCopy();
    // The description's "file", empty without a description.
    ShortString GetName() const;
    // Drops the description (and the reference that kept a package's description alive).
    void ForgetDescription();
    // Releases everything and deletes the surface.
    void Destroy();

    uint16_t GetSurfaceWidth() const override { return m_Width; }
    uint16_t GetSurfaceHeight() const override { return m_Height; }
    bool IsLinked() const;

    os::TextureHandle m_Texture = 0;
    std::unique_ptr<uint32_t[]> m_Pixels;
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
    uint16_t m_References = 0;
    uint8_t m_Flags = 0;
    uint32_t m_Format = 1;
    uint32_t m_MemorySize = 0;
    uint32_t m_LastUse = 0;
    uint8_t m_Loading = 0;
    fs::CPath m_SourcePath;
    uint8_t m_Failed = 0;
    res::CImageAssetDesc* m_Desc = nullptr;
    CSurface* m_Newer = nullptr;
    CSurface* m_Older = nullptr;

private:
    // Keeps m_Desc alive while a package shares it: the surface may outlive the resource that made
    // it (an atlas's surface under its sub-images) and the package (its eviction reads the name).
    std::shared_ptr<const res::CXmlAssetDesc> m_DescHold;

    void EvictTexture();
};

} // namespace ob::graphics

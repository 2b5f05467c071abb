/*
 * Manages textures that are created on demand, charged to a memory budget and evicted when the
 * budget is exceeded. GetTexture asks the host to load a missing texture; CreateTexture makes and
 * charges it, and Touch moves it to the newest end of a linked list shared by the surfaces. When
 * the total reaches the high mark, EvictTextures walks that list from the oldest end until the
 * total is down to the low mark. Pixels reach the texture through UploadData, or wait in a
 * system-memory copy while there is no texture. The list, budget and limits are shared state
 * without locks.
 */
#include "engine/graphics/CSurface.h"

#include "engine/core/CTimeSystem.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CD3D9Context.h"
#include "engine/res/CImageAssetDesc.h"
#include "engine/res/ResultCodes.h"

#include <algorithm>
#include <cstring>

namespace ob::graphics
{

namespace
{

using os::TextureFormat;

// The index is the format code, so the order of rows must not change. Rows marked false carry a
// device format merely as a filler, since CreateTexture switches such surfaces to code 1. The bit
// counts feed both the budget and the row sizes of uploads.
constexpr SurfaceFormat kFormats[17] = {
    {32, false, TextureFormat::A8R8G8B8}, // 0: not a format
    {32, true, TextureFormat::A8R8G8B8},  // 1 "BGRA8"
    {32, false, TextureFormat::A8R8G8B8}, // 2 "RGBA8"
    {16, true, TextureFormat::A4R4G4B4},  // 3 "BGRA4"
    {16, false, TextureFormat::A8R8G8B8}, // 4 "RGBA4"
    {16, true, TextureFormat::R5G6B5},    // 5 "RGB565"
    {16, true, TextureFormat::A1R5G5B5},  // 6 "BGRA5551"
    {16, false, TextureFormat::A8R8G8B8}, // 7 "RGBA5551"
    {4, false, TextureFormat::A8R8G8B8},  // 8 "PVRTC4"
    {2, false, TextureFormat::A8R8G8B8},  // 9 "PVRTC2"
    {4, false, TextureFormat::A8R8G8B8},  // 10 "ETC1"
    {4, true, TextureFormat::DXT1},       // 11 "DXT1"
    {8, false, TextureFormat::A8R8G8B8},  // 12 "DXT2"
    {8, true, TextureFormat::DXT3},       // 13 "DXT3"
    {8, false, TextureFormat::A8R8G8B8},  // 14 "DXT4"
    {8, true, TextureFormat::DXT5},       // 15 "DXT5"
    {8, true, TextureFormat::A8},         // 16 "A8"
};

// newest and oldest are the two ends of the recency list and are both null when it is empty.
// ownBudget counts while no host is set.
struct SurfaceGlobals
{
    ISurfaceHost* host = nullptr;
    TextureBudget ownBudget;
    CSurface* newest = nullptr;
    CSurface* oldest = nullptr;
    bool limitsRead = false;
    uint32_t maxWidth = 0;
    uint32_t maxHeight = 0;
};

SurfaceGlobals& Globals()
{
    static SurfaceGlobals globals;
    return globals;
}

// Null before a device exists; callers test for it.
os::IRenderDevice* Device()
{
    return CD3D9Context::Instance().m_Device;
}

void LogDeviceFailure(const char* what, int32_t result)
{
    diag::CLog::Instance().Write("graphics", 3, "%s failed, result: %x", what, static_cast<unsigned>(result));
}

// Reads and logs the device's maximum texture size once per process (or per ResetDeviceLimits).
void ReadLimits(os::IRenderDevice& device)
{
    SurfaceGlobals& g = Globals();
    if (g.limitsRead)
        return;
    os::DeviceCaps caps;
    // If the query fails, the capabilities already held by the context are used instead.
    if (device.GetCaps(caps) != os::kRenderOk)
        caps = CD3D9Context::Instance().m_Caps;
    g.maxWidth = caps.maxTextureWidth;
    g.maxHeight = caps.maxTextureHeight;
    g.limitsRead = true;
    diag::CLog::Instance().Write("graphics", 1, "Max surface width: %d", static_cast<int>(g.maxWidth));
    diag::CLog::Instance().Write("graphics", 1, "Max surface height: %d", static_cast<int>(g.maxHeight));
}

// A reported maximum of 0 says nothing about the device: no limit is applied for it.
bool WithinLimits(uint32_t width, uint32_t height)
{
    const SurfaceGlobals& g = Globals();
    return (g.maxWidth == 0 || width <= g.maxWidth) && (g.maxHeight == 0 || height <= g.maxHeight);
}

} // namespace

SurfaceFormat GetSurfaceFormat(uint32_t code)
{
    // A code beyond the table, such as 17, gets row 0, which is marked unsupported.
    return code < std::size(kFormats) ? kFormats[code] : kFormats[0];
}

void CSurface::SetHost(ISurfaceHost* host)
{
    Globals().host = host;
}

ISurfaceHost* CSurface::Host()
{
    return Globals().host;
}

TextureBudget& CSurface::Budget()
{
    SurfaceGlobals& g = Globals();
    // A surface must be charged and credited in the same budget, so the host should not change
    // while textures are alive.
    return g.host != nullptr ? g.host->Budget() : g.ownBudget;
}

CSurface* CSurface::Newest()
{
    return Globals().newest;
}

CSurface* CSurface::Oldest()
{
    return Globals().oldest;
}

bool CSurface::CanCreateTexture(uint32_t width, uint32_t height)
{
    os::IRenderDevice* device = Device();
    // Without a device there is nothing to compare with. CreateTexture repeats the check once
    // there is one.
    if (device == nullptr)
        return true;
    ReadLimits(*device);
    return WithinLimits(width, height);
}

void CSurface::ResetDeviceLimits()
{
    // The old maxima stay in place until the next ReadLimits replaces them.
    Globals().limitsRead = false;
}

CSurface::CSurface(uint16_t width, uint16_t height, uint8_t flags)
    : m_Width(width), m_Height(height), m_Flags(flags)
{
}

CSurface::CSurface(res::CImageAssetDesc* desc) : m_Desc(desc)
{
    if (desc == nullptr)
        return;
    // The hold is kept beside the raw pointer, and ForgetDescription drops the two together.
    m_DescHold = desc->SharedHold();
    m_Width = desc->m_ImageSize.m_Width;
    m_Height = desc->m_ImageSize.m_Height;
    // Just the low eight bits are kept: 0x104 becomes 0x04. A format of 0 below is replaced by
    // code 1.
    m_Flags = static_cast<uint8_t>(desc->m_SurfaceFlags & 0xFF);
    m_Format = desc->m_InternalFormat != 0 ? desc->m_InternalFormat : 1;
}

CSurface::~CSurface()
{
    ReleaseTexture();
    Unlink();
}

bool CSurface::IsLinked() const
{
    // A surface alone in the list has no neighbours, so it is recognised by being the newest.
    return m_Newer != nullptr || m_Older != nullptr || Globals().newest == this;
}

// kResOk does not prove that a texture exists: it is also returned without a device and when the
// device refuses. Callers must look at m_Texture.
uint32_t CSurface::CreateTexture()
{
    os::IRenderDevice* device = Device();
    if (device != nullptr)
    {
        ReadLimits(*device);
        if (!WithinLimits(m_Width, m_Height))
        {
            diag::CLog::Instance().Write(
                "CSurface", 3,
                "Invalid surface '%s' parameters: width = %d, height = %d, format = %d, "
                "flags = %d",
                GetName().c_str(), m_Width, m_Height, static_cast<int>(m_Format), m_Flags);
            // Stops GetTexture from asking the host again for a size that cannot work. An earlier
            // texture is still in place, as the release comes after this check.
            m_Failed = 1;
            return res::kResBadData;
        }
    }
    // The old texture is released first, so its bytes leave the budget before the new ones are
    // added.
    ReleaseTexture();
    SurfaceFormat format = GetSurfaceFormat(m_Format);
    if (!format.m_Supported)
    {
        diag::CLog::Instance().Write("graphics", 3,
                                     "unknown format for windows texture: %d, using ARGB8 by default",
                                     static_cast<int>(m_Format));
        // The replacement is stored in the surface because UploadData and ReadPixels look up the
        // format again and must agree with the texture.
        m_Format = 1;
        format = GetSurfaceFormat(1);
    }
    if (device == nullptr)
        return res::kResOk;
    os::TextureHandle texture = 0;
    const int32_t result = device->CreateTexture(m_Width, m_Height, format.m_DeviceFormat,
                                                 (m_Flags & kFlagRenderTarget) != 0, texture);
    if (result != os::kRenderOk)
    {
        LogDeviceFailure("Create texture", result);
        return res::kResOk;
    }
    m_Texture = texture;
    // Multiplying before dividing keeps formats below one byte per pixel exact: 256 x 256 at 4
    // bits gives 32768 bytes, at 32 bits 262144.
    m_MemorySize = format.m_BitsPerPixel * m_Height * m_Width / 8;
    TextureBudget& budget = Budget();
    budget.m_Total += m_MemorySize;
    // Eviction comes before Touch, while this surface is still out of the list, so the walk does
    // not reach the texture just made.
    if (budget.m_Total >= budget.m_HighMark)
        EvictTextures();
    Touch();
    return res::kResOk;
}

void CSurface::EvictTextures()
{
    if (ISurfaceHost* host = Host())
        host->Update();
    TextureBudget& budget = Budget();
    CSurface* surface = Globals().oldest;
    // Two marks keep eviction from running at every creation. With a low mark of 80 and a total of
    // 100, evicting 15 leaves 85 and the walk goes on; evicting 10 more leaves 75 and it stops.
    while (surface != nullptr && budget.m_Total > budget.m_LowMark)
    {
        // The neighbour is read first because EvictTexture unlinks the surface and clears m_Newer.
        CSurface* newer = surface->m_Newer;
        if ((surface->m_Flags & kFlagEvictable) == 0)
        {
            // A surface may lose its texture if its content can be had again: from a named file, a
            // master copy or a source path. Others are passed over, so the total can stay above
            // the low mark.
            const bool reloadable = !surface->GetName().Empty() ||
                                    (surface->m_Flags & kFlagMasterCopy) != 0 ||
                                    !surface->m_SourcePath.Empty();
            if (reloadable)
                surface->m_Flags |= kFlagEvictable;
        }
        if ((surface->m_Flags & kFlagEvictable) != 0 && surface->m_Texture != 0)
            surface->EvictTexture();
        surface = newer;
    }
}

// Needs a live texture, which EvictTextures checks. m_Failed is left alone, so the next GetTexture
// can load the surface again.
void CSurface::EvictTexture()
{
    if (os::IRenderDevice* device = Device())
        device->ReleaseTexture(m_Texture);
    m_Texture = 0;
    // The charge is taken off before m_MemorySize is cleared, or the budget would keep the bytes.
    Budget().m_Total -= m_MemorySize;
    m_MemorySize = 0;
    Unlink();
    FreePixelCopy();
}

// May be called repeatedly: handle and charge are tested separately and cleared, so nothing is
// released or credited twice.
void CSurface::ReleaseTexture()
{
    if (m_Texture != 0)
    {
        if (os::IRenderDevice* device = Device())
            device->ReleaseTexture(m_Texture);
        m_Texture = 0;
    }
    if (m_MemorySize != 0)
    {
        Budget().m_Total -= m_MemorySize;
        m_MemorySize = 0;
    }
    Unlink();
    FreePixelCopy();
}

os::TextureHandle CSurface::GetTexture()
{
    // Loading can come back here through the upload methods. The nested call returns the present
    // handle, possibly 0, and does not start a second load.
    if (m_Loading != 0)
        return m_Texture;
    m_Loading = 1;
    if (m_Texture == 0 && m_Failed == 0)
        if (ISurfaceHost* host = Host())
            host->LoadSurfaceData(this);
    Touch();
    m_Loading = 0;
    return m_Texture;
}

void CSurface::Touch()
{
    if (m_Texture == 0)
        return;
    const uint32_t now = core::g_FrameTimeMs;
    // One move per frame time is enough for the eviction order. Time 0 is excepted, because it
    // cannot be told from a surface not used yet.
    if (m_LastUse == now && now != 0)
        return;
    m_LastUse = now;
    SurfaceGlobals& g = Globals();
    if (g.newest == this)
        return;
    // Taken out of its old place first, then put in front. In an empty list the surface becomes
    // both newest and oldest.
    Unlink();
    m_Older = g.newest;
    if (g.newest != nullptr)
        g.newest->m_Newer = this;
    g.newest = this;
    if (g.oldest == nullptr)
        g.oldest = this;
}

void CSurface::Unlink()
{
    SurfaceGlobals& g = Globals();
    // An unlinked surface has null neighbours just like a lone one. Without this test the code
    // below would set both ends to null and lose the whole list.
    if (!IsLinked())
        return;
    if (m_Newer != nullptr)
        m_Newer->m_Older = m_Older;
    else
        g.newest = m_Older;
    if (m_Older != nullptr)
        m_Older->m_Newer = m_Newer;
    else
        g.oldest = m_Newer;
    m_Newer = m_Older = nullptr;
}

bool CSurface::AllocatePixelCopy()
{
    if (m_Pixels)
        return true;
    const uint64_t count = static_cast<uint64_t>(m_Width) * m_Height;
    // The product is formed in 64 bits. The bound keeps the copy under 4 GB at four bytes a pixel:
    // 32768 x 32768 is exactly 0x40000000 and is refused.
    if (count >= 0x40000000)
        return false;
    // The trailing parentheses zero the pixels, and nothrow turns a lack of memory into a false
    // result.
    m_Pixels.reset(new (std::nothrow) uint32_t[count]());
    return m_Pixels != nullptr;
}

void CSurface::FreePixelCopy()
{
    // A master copy outlives its texture, since it is what the texture can be rebuilt from.
    if ((m_Flags & kFlagMasterCopy) == 0)
        m_Pixels.reset();
}

// True means that the data went to the texture. Without a texture the data is kept in the pixel
// copy as far as it fits, and the result is still false.
bool CSurface::UploadData(const uint8_t* pixels, uint32_t length, uint32_t width, uint32_t height)
{
    if (height != m_Height)
        return false;
    if (m_Texture == 0)
    {
        GetTexture();
        if (m_Texture == 0)
        {
            if (!AllocatePixelCopy())
                return false;
            // Never more than the copy holds.
            const size_t capacity = static_cast<size_t>(m_Width) * m_Height * 4;
            if (pixels != nullptr)
                std::memcpy(m_Pixels.get(), pixels, std::min<size_t>(length, capacity));
            return false;
        }
    }
    os::IRenderDevice* device = Device();
    if (device == nullptr || pixels == nullptr)
        return false;
    os::LockedRect rect;
    uint32_t levelWidth = 0;
    const int32_t locked =
        device->LockTexture(m_Texture, os::kLockDiscard | os::kLockNoSysLock, rect, levelWidth);
    if (locked != os::kRenderOk)
    {
        LogDeviceFailure("LockRect", locked);
        return false;
    }
    const SurfaceFormat format = GetSurfaceFormat(m_Format);
    const bool blocks = os::IsCompressed(format.m_DeviceFormat);
    // Source rows: whole 4x4 blocks for DXT (a partial block at the right edge is still a block),
    // else texel rows. Rows are copied while the data lasts and never wider than the locked pitch.
    const size_t sourceRow = blocks ? static_cast<size_t>((width + 3) / 4) * (format.m_BitsPerPixel * 16 / 8)
                                    : static_cast<size_t>(width) * format.m_BitsPerPixel / 8;
    // A height of 10 is 3 block rows in a compressed format and 10 rows otherwise.
    const size_t rows = blocks ? (height + 3) / 4 : height;
    // A negative pitch becomes 0, which makes every row copy empty.
    const size_t pitch = static_cast<size_t>(std::max(rect.pitch, 0));
    auto* destination = static_cast<uint8_t*>(rect.bits);
    // Equal strides allow one copy. Otherwise the offsets advance separately: with 40-byte source
    // rows and a pitch of 64, row 2 is read at 80 and written at 128.
    if (pitch == sourceRow)
        std::memcpy(destination, pixels, std::min<size_t>(pitch * rows, length));
    else
    {
        const size_t copy = std::min(sourceRow, pitch);
        for (size_t row = 0; row < rows; ++row)
        {
            const size_t offset = row * sourceRow;
            if (offset >= length)
                break;
            std::memcpy(destination + row * pitch, pixels + offset, std::min<size_t>(copy, length - offset));
        }
    }
    const int32_t unlocked = device->UnlockTexture(m_Texture);
    // The bytes are already written, so a failed unlock is logged but does not change the result.
    if (unlocked != os::kRenderOk)
        LogDeviceFailure("UnlockRect", unlocked);
    return true;
}

bool CSurface::UploadPixels(const uint32_t* pixels)
{
    if (m_Texture == 0)
        GetTexture();
    // The length assumes four bytes per pixel. For narrower formats UploadData takes just the rows
    // it works out from the format.
    return UploadData(reinterpret_cast<const uint8_t*>(pixels), static_cast<uint32_t>(m_Width) * m_Height * 4,
                      m_Width, m_Height);
}

bool CSurface::UploadPixelCopy()
{
    if (m_Texture == 0)
        GetTexture();
    // Must stop here without a texture: UploadData would otherwise copy m_Pixels onto itself.
    if (m_Texture == 0 || !m_Pixels)
        return false;
    return UploadData(reinterpret_cast<const uint8_t*>(m_Pixels.get()),
                      static_cast<uint32_t>(m_Width) * m_Height * 4, m_Width, m_Height);
}

void CSurface::ReadPixels()
{
    GetTexture();
    // Fills an existing pixel copy and does not allocate one. A master copy is left alone, as it
    // is the source and not a mirror of the texture.
    if (m_Texture == 0 || !m_Pixels || (m_Flags & kFlagMasterCopy) != 0)
        return;
    os::IRenderDevice* device = Device();
    if (device == nullptr)
        return;
    os::LockedRect rect;
    uint32_t levelWidth = 0;
    const int32_t locked = device->LockTexture(m_Texture, 0, rect, levelWidth);
    if (locked != os::kRenderOk)
    {
        LogDeviceFailure("LockRect", locked);
        return;
    }
    // A pitch of 1024 over 256 texels gives 4 bytes; 512 over 256 gives 2 and nothing is copied. A
    // level width of 0 avoids the division.
    const uint32_t texelBytes = levelWidth != 0 ? static_cast<uint32_t>(rect.pitch) / levelWidth : 0;
    // Only 32-bit textures are read back: a narrower or block-compressed level has fewer bytes than
    // height rows of width words.
    if (texelBytes == 4 && !os::IsCompressed(GetSurfaceFormat(m_Format).m_DeviceFormat))
    {
        const uint32_t words = m_Width / (4 / texelBytes);
        const auto* source = static_cast<const uint8_t*>(rect.bits);
        // Rows are packed tightly in the copy but lie a pitch apart in the texture, so each is
        // copied by itself.
        for (uint32_t y = 0; y < m_Height; ++y)
            std::memcpy(m_Pixels.get() + static_cast<size_t>(y) * words,
                        source + static_cast<size_t>(y) * rect.pitch, static_cast<size_t>(words) * 4);
    }
    // Reached whether or not anything was copied, so that each successful lock is undone.
    device->UnlockTexture(m_Texture);
}

ShortString CSurface::GetName() const
{
    // Without a description the name is empty, and EvictTextures then needs another sign that the
    // surface can be reloaded.
    return m_Desc != nullptr ? m_Desc->m_File : ShortString();
}

void CSurface::ForgetDescription()
{
    // Size, flags and format were copied at construction, so the surface keeps working without its
    // description.
    m_Desc = nullptr;
    m_DescHold.reset();
}

void CSurface::Destroy()
{
    // This runs while the master flag may still be set and so can leave the pixels in place; they
    // are freed explicitly below.
    ReleaseTexture();
    m_Flags &= static_cast<uint8_t>(~(kFlagEvictable | kFlagMasterCopy));
    m_Pixels.reset();
    m_SourcePath = fs::CPath();
    // The surface must have been made with new, and no member may be touched after this.
    delete this;
}

} // namespace ob::graphics

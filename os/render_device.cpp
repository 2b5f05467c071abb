#include "os/render_device.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace os
{

uint32_t TextureRowPitch(TextureFormat format, uint32_t width)
{
    switch (format)
    {
    case TextureFormat::A8R8G8B8:
        return width * 4;
    case TextureFormat::A4R4G4B4:
    case TextureFormat::R5G6B5:
    case TextureFormat::A1R5G5B5:
        return width * 2;
    case TextureFormat::A8:
        return width;
    case TextureFormat::DXT1:
        return std::max(1u, (width + 3) / 4) * 8;
    case TextureFormat::DXT3:
    case TextureFormat::DXT5:
        return std::max(1u, (width + 3) / 4) * 16;
    }
    return width * 4;
}

uint32_t TextureRowCount(TextureFormat format, uint32_t height)
{
    return IsCompressed(format) ? std::max(1u, (height + 3) / 4) : height;
}

bool IsCompressed(TextureFormat format)
{
    return format == TextureFormat::DXT1 || format == TextureFormat::DXT3 || format == TextureFormat::DXT5;
}

int32_t IRenderDevice::WaitForQuery(QueryHandle query, uint32_t timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int32_t result = GetQueryData(query, true);
    while (result == kRenderPending && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::yield();
        result = GetQueryData(query, true);
    }
    return result;
}

} // namespace os

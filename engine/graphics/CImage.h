#pragma once
// The drawable image handle that widgets, clips, scene objects and game code keep: an image
// resource, a frame timer while the resource is animated, a destination rectangle, an optional
// source sub-rectangle in texels, a transform, a scale, a colour and two flags. Its drawing goes
// through the renderer's draw operations.
//
// The resource is held by shared pointer, as the graphics factory stores it: a package unloading
// under a handle that still shows it leaves the handle a valid resource instead of a freed one.

#include "engine/ObString.h"
#include "engine/core/CTimeSystem.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/FloatMatrix.h"
#include "engine/res/CXmlAssetDesc.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ob::graphics
{

class CTexture;
class CRenderer;

struct FloatRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// x, y, width, height in texels.
struct IntRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct SourceRect
{
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
};

class CImage : public res::IAssetDependencies
{
public:
    enum : uint32_t
    {
        kFlagTiled = 1, // nine-cell drawing
        kFlagSnap = 2,  // the destination rectangle is truncated to whole units
    };

    // The image resource of an asset id (the graphics factory's GetImage), connected by the factory.
    using ImageSource = std::function<std::shared_ptr<CTexture>(const ShortString& id)>;
    static void SetImageSource(ImageSource source);

    explicit CImage(const ShortString& id);
    explicit CImage(std::shared_ptr<CTexture> resource = nullptr);
    CImage(const CImage& other);
    CImage& operator=(const CImage& other);
    ~CImage() override;

    void SetImage(std::shared_ptr<CTexture> resource);
    // Frame timer for an animated resource; with a resource: identity, scale 1, white, the
    // rectangle (0, 0) and the resource's size, flags 0.
    void Reset();
    // A width or height of exactly 0 takes the resource's.
    void FetchSize();
    // Width or height -1 frees the sub-rectangle; an animated resource ignores the call.
    void SetSourceRect(const IntRect& rect);
    // The handle's sub-rectangle, or the whole frame worked out into one shared block (rewritten on
    // every call).
    const SourceRect* GetSourceRect() const;
    bool HasSourceRect() const { return m_SourceRect != nullptr; }
    // Appends the resource's asset id.
    uint32_t CollectDependencies(std::vector<ShortString>& names,
                                 const ShortString& id = ShortString()) override;
    // Draws the resource into rect under transform with the handle's colour, scale and flags
    // (CImageDraw.cpp, beside the renderer).
    void Draw(CRenderer& renderer, const FloatRect& rect, const misc::FloatMatrix& transform) const;
    // The frame shown now: GetFrameIndex of the timer's elapsed time, 0 for a still image.
    int32_t CurrentFrame() const;

    const std::shared_ptr<CTexture>& Resource() const { return m_Resource; }

    core::CTimerHandle m_FrameTimer;
    FloatRect m_DestRect;
    std::unique_ptr<SourceRect> m_SourceRect;
    misc::FloatMatrix m_Transform;
    float m_Scale = 1.0f;
    misc::Color m_Color;
    uint32_t m_Flags = 0;

private:
    std::shared_ptr<CTexture> m_Resource;
};

} // namespace ob::graphics

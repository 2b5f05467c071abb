#pragma once
// The factory of image assets ("Image", "AnimatedImage", "AnimatedImage.2", "AnimatedImage.3",
// "Atlas"): makes each asset's surface and image resource when a package hands it over, decoding
// nothing unless the description lacks its size or format; pixels are decoded the first time a
// texture is needed (LoadSurfaceData, through the PVR reader or the image library). It also owns
// the texture budget, makes surfaces for render targets, video and Flash, releases textures on
// device loss and completes image descriptions for packaging.
//
// One per process: construction connects it as the surfaces' host, as the image handles' source
// and as the animated descriptions' image lookup; destruction disconnects it. Main thread only.

#include "engine/graphics/CImage.h"
#include "engine/graphics/CSurface.h"
#include "engine/misc/imagelib/ImageLib.h"
#include "engine/res/CAnimImageAssetDescV3.h"
#include "engine/res/CResourceFactory.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ob::graphics
{
class CTexture;
}

namespace ob::res
{

class CGraphicsFactory : public CResourceFactory, public ob::graphics::ISurfaceHost
{
public:
    using TexturePtr = std::shared_ptr<ob::graphics::CTexture>;

    CGraphicsFactory();
    ~CGraphicsFactory() override;

    // The factory of the process, or null.
    static CGraphicsFactory* Instance();

    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& id) override;
    uint32_t OnNewResource(CXmlAssetDesc* desc, CAssetData* data) override;
    bool IsLoaded(const ob::ShortString& id) override;
    CXmlAssetDesc* CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                   const ob::ShortString& type) override;
    CXmlAssetDesc* CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                     const ob::ShortString& profile, const ob::ShortString& type) override;
    uint32_t ReleaseResource(const ob::ShortString& id) override;
    uint32_t ReleaseAllResources() override;
    uint32_t PrepareDataForPackaginge(CXmlAssetDesc* desc, CAssetData* data, bool wideChars) override;
    // Deletes the surfaces on the release list.
    void Update() override;

    // ISurfaceHost.
    uint32_t LoadSurfaceData(ob::graphics::CSurface* surface) override;
    // Logs the first picture of each file kind loaded into a surface.
    void LogFirstOfKind(const CImageAssetDesc& desc);
    void ReleaseSurface(ob::graphics::CSurface* surface) override;
    ob::graphics::TextureBudget& Budget() override { return m_Budget; }

    // The image resource of an asset a loaded package handed over, or null.
    TexturePtr GetImage(const ob::ShortString& id);

    ob::graphics::CSurface* CreateSurface(uint16_t width, uint16_t height, bool renderTarget);
    ob::graphics::CSurface* CreateSurfaceFromDesc(CImageAssetDesc* desc);
    // Device loss: render targets on a reset, every texture on re-creation.
    void ReleaseRenderTargetTextures();
    void ReleaseAllTextures();

    static CImageAssetDesc* CreateDefaultImageDesc();
    static CAnimImageAssetDescV3* CreateDefaultAnimDesc();
    // An "Image" description of part of a surface: x, y, width, height in texels.
    static CImageAssetDesc* CreateImageDescForRect(const ob::graphics::CSurface* surface,
                                                   const ob::graphics::IntRect& rect);

    // The texture budget's marks (the game sets them at start-up) and total.
    uint32_t& m_LowMark = m_Budget.m_LowMark;
    uint32_t& m_HighMark = m_Budget.m_HighMark;
    uint32_t& m_Total = m_Budget.m_Total;

    const std::vector<TexturePtr>& Resources() const { return m_Resources; }
    const std::vector<ob::graphics::CSurface*>& MadeSurfaces() const { return m_MadeSurfaces; }
    const std::vector<ob::graphics::CSurface*>& ReleaseList() const { return m_ReleaseList; }

private:
    TexturePtr Find(const ob::ShortString& id, bool newestFirst) const;
    uint32_t MakeSurfaceFromData(CImageAssetDesc* desc, CAssetData* data, ob::graphics::CSurface*& surface);

    ob::graphics::TextureBudget m_Budget;
    std::vector<TexturePtr> m_Resources;
    std::vector<ob::graphics::CSurface*> m_MadeSurfaces;
    // The file kinds (extensions) whose first loaded picture was logged.
    std::set<std::string> m_LoggedKinds;
    std::vector<ob::graphics::CSurface*> m_ReleaseList;
    // Descriptions the factory made for surfaces of image files, deleted with their surface.
    std::map<ob::graphics::CSurface*, std::unique_ptr<CImageAssetDesc>> m_SurfaceDescs;

public:
    // Keeps desc until surface is deleted by the factory (or the factory goes).
    void AdoptSurfaceDesc(ob::graphics::CSurface* surface, CImageAssetDesc* desc);
};

// Whether an image file name names a PVR container ("pvr", "pvrlzo", "lzo", any case).
bool IsPvrFileName(const ob::ShortString& file);
// Fills the description's "image_size" and "internal_format" from the file when its size or format
// is 0; 0, or 0x80000004 when the file cannot be probed (logged with the asset id).
uint32_t ProbeImageInfo(CImageAssetDesc* desc, const ob::fs::FileBuffer& block);

} // namespace ob::res

namespace ob::graphics
{

// Surfaces from image files (the source path of a surface).
bool LoadSurfaceFromFile(CSurface* surface);
CSurface* CreateSurfaceFromImage(CSurface* surface, const misc::imagelib::DecodedImage& image);
CSurface* CreateSurfaceFromFrames(CSurface* surface, const misc::imagelib::DecodedImage& image);

// The column count CreateSurfaceFromFrames lays n frames of w x h out in (0 when none fits), with
// the grid's size.
uint32_t ChooseFrameGrid(uint32_t n, uint32_t w, uint32_t h, uint32_t& gridWidth, uint32_t& gridHeight);

} // namespace ob::graphics

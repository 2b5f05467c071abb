/*
 * Turns image and animation descriptions with their data into CTexture resources over CSurface
 * objects, and keeps lists of resources, of surfaces made on request and of surfaces waiting to be
 * destroyed. GetImage searches the resources and otherwise loads through the resource manager,
 * whose result arrives in OnNewResource. Surfaces made there know their size and format;
 * LoadSurfaceData fills in the pixels separately and can do so again after textures were released.
 * Surfaces given to ReleaseSurface are destroyed in Update. The functions at the end build
 * surfaces from decoded picture files, packing several frames into one grid.
 */
#include "engine/graphics/CGraphicsFactory.h"

#include "engine/TextConv.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/PvrReader.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/DescriptionStore.h"
#include "engine/res/ResFiles.h"
#include "engine/res/ResultCodes.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace ob::res
{

using ob::graphics::CSurface;
using ob::graphics::CTexture;

namespace
{

CGraphicsFactory*& TheFactory()
{
    static CGraphicsFactory* factory = nullptr;
    return factory;
}

void LogRes(const char* format, const ob::ShortString& id)
{
    ob::diag::CLog::Instance().Write("res", 3, format, id.c_str());
}

// Types whose description OnNewResource handles in its first type branch. Despite the name, the
// two older animated types belong here too: they are converted on the way.
bool IsStillType(const ob::ShortString& type)
{
    return type == kTypeImage || type == kTypeAnimatedImage || type == kTypeAnimatedImage2;
}

ob::fs::CPath PathOf(const ob::ShortString& file)
{
    return ob::fs::CPath(ob::Utf8ToWide(file.View()));
}

bool HasSizeAndFormat(const CImageAssetDesc& desc)
{
    return desc.m_ImageSize.m_Width != 0 && desc.m_ImageSize.m_Height != 0 && desc.m_InternalFormat != 0;
}

} // namespace

// Takes the text after the last dot as the extension, so "ui/logo.pvr" gives "pvr". A name without
// a dot is compared whole: a file called just "pvr" counts too, while "dir.x/logo" gives "x/logo"
// and does not.
bool IsPvrFileName(const ob::ShortString& file)
{
    ob::WString name = ob::Utf8ToWide(file.View());
    std::replace(name.begin(), name.end(), u'\\', u'/');
    const size_t dot = name.rfind(u'.');
    const ob::WString extension = dot == ob::WString::npos ? name : name.substr(dot + 1);
    using ob::misc::imagelib::ExtensionIs;
    return ExtensionIs(extension, "pvr") || ExtensionIs(extension, "pvrlzo") || ExtensionIs(extension, "lzo");
}

// Completes a description whose size or format is missing, and returns at once when width, height
// and format are all set, so declared values win over the picture's. The description is written
// only after the checks have passed: on failure it is unchanged.
uint32_t ProbeImageInfo(CImageAssetDesc* desc, const ob::fs::FileBuffer& block)
{
    if (HasSizeAndFormat(*desc))
        return kResOk;
    const ob::fs::CPath path = PathOf(desc->m_File);
    uint32_t width = 0, height = 0;
    if (IsPvrFileName(desc->m_File))
    {
        uint32_t format = 0;
        if (!ob::graphics::PvrReader::GetInfo(path, &width, &height, &format, block.m_Data, block.m_Size))
        {
            LogRes("Cannot get image info with pvrimagecontainer: \"%s\"", desc->m_Id);
            return kResNotFound;
        }
        if ((static_cast<int32_t>(width) <= 0 && static_cast<int32_t>(height) <= 0) || width > 0xFFFF ||
            height > 0xFFFF)
        {
            LogRes("Invalid image: \"%s\"", desc->m_Id);
            return kResNotFound;
        }
        desc->m_InternalFormat = static_cast<uint16_t>(format);
    }
    else
    {
        if (!ob::misc::imagelib::GetImageInfo(path, width, height, block))
        {
            LogRes("Cannot get image info with imagelib: \"%s\"", desc->m_Id);
            return kResNotFound;
        }
        if ((width == 0 && height == 0) || width > 0xFFFF || height > 0xFFFF)
        {
            LogRes("Invalid image: \"%s\"", desc->m_Id);
            return kResNotFound;
        }
        desc->m_InternalFormat = kFormatBGRA8;
    }
    // The casts lose nothing because larger values were refused above; without that limit a width
    // of 65536 would be stored as 0.
    desc->m_ImageSize.m_Width = static_cast<uint16_t>(width);
    desc->m_ImageSize.m_Height = static_cast<uint16_t>(height);
    return kResOk;
}

// Connects the new factory to the rest of the program: as host of the surfaces, and as image
// source and description lookup for other classes. The lambdas hold this, so the destructor has to
// disconnect them.
CGraphicsFactory::CGraphicsFactory() : CResourceFactory(std::begin(kGraphicsTypes), std::end(kGraphicsTypes))
{
    TheFactory() = this;
    CSurface::SetHost(this);
    ob::graphics::CImage::SetImageSource([this](const ob::ShortString& id) { return GetImage(id); });
    CAnimImageAssetDescV3::SetImageLookup(
        [this](const ob::ShortString& id) -> const CImageAssetDesc*
        {
            // The pointer stays valid after image goes out of scope only because m_Resources still
            // holds the resource; the caller must not keep it past a release.
            const TexturePtr image = GetImage(id);
            return image ? image->m_Desc : nullptr;
        });
}

// The order matters: dropping the resources can put surfaces on the release list, Update destroys
// those, and only then are the surfaces made on request looked at.
CGraphicsFactory::~CGraphicsFactory()
{
    ReleaseAllResources();
    Update();
    // A made surface that an image resource still shows is left to that resource, which destroys
    // it itself once the factory is gone.
    for (CSurface* surface : m_MadeSurfaces)
        if (surface->m_References == 0)
        {
            m_SurfaceDescs.erase(surface);
            surface->Destroy();
        }
    m_MadeSurfaces.clear();
    for (auto& [surface, desc] : m_SurfaceDescs)
        desc.release(); // still shown by its surface: leaked rather than left dangling
    m_SurfaceDescs.clear();
    CAnimImageAssetDescV3::SetImageLookup(nullptr);
    ob::graphics::CImage::SetImageSource(nullptr);
    // The host and the instance pointer are reset only if they still name this factory, so a
    // factory constructed later keeps its place.
    if (CSurface::Host() == this)
        CSurface::SetHost(nullptr);
    if (TheFactory() == this)
        TheFactory() = nullptr;
}

CGraphicsFactory* CGraphicsFactory::Instance()
{
    return TheFactory();
}

// Linear search by description id; resources without a description do not match. newestFirst
// starts at the back, where OnNewResource adds, and so finds a fresh load quickly.
CGraphicsFactory::TexturePtr CGraphicsFactory::Find(const ob::ShortString& id, bool newestFirst) const
{
    auto matches = [&](const TexturePtr& r) { return r->m_Desc != nullptr && r->m_Desc->m_Id.Equals(id); };
    if (newestFirst)
    {
        const auto it = std::find_if(m_Resources.rbegin(), m_Resources.rend(), matches);
        return it == m_Resources.rend() ? nullptr : *it;
    }
    const auto it = std::find_if(m_Resources.begin(), m_Resources.end(), matches);
    return it == m_Resources.end() ? nullptr : *it;
}

// Gives the loaded image or loads it on demand. An empty id, a missing manager and a failed load
// all give null. Loading re-enters this class, so m_Resources may have grown, by an atlas as well
// as by the image, when it returns.
CGraphicsFactory::TexturePtr CGraphicsFactory::GetImage(const ob::ShortString& id)
{
    if (id.Empty())
        return nullptr;
    if (TexturePtr found = Find(id, false))
        return found;
    CResourceManager* manager = CResourceManager::Instance();
    if (manager == nullptr || manager->LoadAsset(id) != kResOk)
        return nullptr;
    return Find(id, true);
}

// Loads the image if needed and names the assets it draws on: the atlas in m_File2, which
// OnNewResource looks up when no data comes, and the source image of an animation. Only direct
// dependencies are added.
uint32_t CGraphicsFactory::CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& id)
{
    if (id.Empty())
        return kResWrongState;
    const TexturePtr image = GetImage(id);
    if (!image || image->m_Desc == nullptr)
        return kResNotFound;
    if (!image->m_Desc->m_File2.Empty())
        names.push_back(image->m_Desc->m_File2);
    if (image->m_Desc->m_Type == kTypeAnimatedImage3 && image->m_AnimDesc != nullptr &&
        !image->m_AnimDesc->m_Image.Empty())
        names.push_back(image->m_AnimDesc->m_Image);
    return kResOk;
}

// Creates a surface that knows its size and format but has no pixels from the data yet. surface is
// set only on success, and only the first buffer is read.
uint32_t CGraphicsFactory::MakeSurfaceFromData(CImageAssetDesc* desc, CAssetData* data, CSurface*& surface)
{
    if (data == nullptr || data->m_Count == 0)
        return kResNotFound;
    const uint32_t probed = ProbeImageInfo(desc, data->m_Buffers[0]);
    if (probed != kResOk)
        return probed;
    surface = new CSurface(desc);
    return kResOk;
}

// Takes over both arguments. Data is destroyed at the end on every path; the description, or its
// converted copy, goes to the new CTexture on success, and a refused one goes through
// DeleteIfOwned. Each branch therefore only sets result, invalid or resource, and none returns
// early.
uint32_t CGraphicsFactory::OnNewResource(CXmlAssetDesc* desc, CAssetData* data)
{
    const uint32_t count = data != nullptr ? data->m_Count : 0;
    auto* image = dynamic_cast<CImageAssetDesc*>(desc);
    std::unique_ptr<CAnimImageAssetDescV3> converted;
    CSurface* surface = nullptr;
    TexturePtr resource;
    uint32_t result = kResOk;
    bool invalid = false;

    if (desc == nullptr)
        result = kResBadData;
    else if (IsLoaded(desc->m_Id))
        result = kResDuplicate;
    else if (image == nullptr)
        invalid = true;
    else if (IsStillType(desc->m_Type))
    {
        CImageAssetDesc* target = image;
        if (!(desc->m_Type == kTypeImage))
        {
            auto* stored = dynamic_cast<CAnimImageStoredRecord*>(desc);
            converted = stored != nullptr ? stored->Convert() : nullptr;
            if (!converted)
                result = kResBadData;
            else
            {
                converted->m_Type = kTypeAnimatedImage3;
                converted->m_Owned = 1;
                target = converted.get();
            }
        }
        if (result == kResOk)
        {
            if (count == 0)
            {
                // Without data the picture is part of an atlas named in m_File2, and the resource
                // shares the atlas's surface instead of making one. GetImage may load the atlas
                // first, which then stands before this resource in the list.
                const TexturePtr atlas = GetImage(target->m_File2);
                if (!atlas || atlas->m_Surface == nullptr)
                    result = kResNotFound;
                else
                    surface = atlas->m_Surface;
            }
            else
                result = MakeSurfaceFromData(target, data, surface);
        }
        if (result == kResOk)
        {
            if (converted)
            {
                // The animation description is also an image description, so one object fills both
                // parameters. release() hands it to the texture and leaves converted null, which
                // the clean-up below relies on when it drops the old record.
                CAnimImageAssetDescV3* anim = converted.release();
                resource = std::make_shared<CTexture>(surface, anim, anim);
            }
            else
                resource = std::make_shared<CTexture>(surface, image, nullptr);
        }
    }
    else if (desc->m_Type == kTypeAnimatedImage3)
    {
        auto* anim = dynamic_cast<CAnimImageAssetDescV3*>(desc);
        if (anim == nullptr)
            invalid = true;
        else if (!anim->m_Image.Empty())
        {
            // Packed descriptions carry their animation already and come without data.
            if (count > 0 && !anim->LoadAnimationData(&data->m_Buffers[0]))
                result = kResBadData;
            else
            {
                const TexturePtr source = GetImage(anim->m_Image);
                if (!source || source->m_Surface == nullptr)
                    result = kResNotFound;
                else
                    surface = source->m_Surface;
            }
        }
        else
            result = MakeSurfaceFromData(anim, data, surface);
        if (!invalid && result == kResOk)
            resource = std::make_shared<CTexture>(surface, anim, anim);
    }
    else if (desc->m_Type == kTypeAtlas && count == 1)
    {
        result = MakeSurfaceFromData(image, data, surface);
        if (result == kResOk)
            resource = std::make_shared<CTexture>(surface, image, nullptr);
    }
    else
        invalid = true;

    if (invalid)
    {
        LogRes("CGraphicsFactory::OnNewResource called with invalid asset: %s", desc->m_Id);
        result = kResNotFound;
    }
    if (resource)
    {
        // The list order is also an age order: ReleaseAllResources and the newest-first search
        // depend on new resources being added at the back.
        m_Resources.push_back(std::move(resource));
        // The source of a converted record: the package's own object is never deleted.
        if (converted == nullptr && IsStillType(desc->m_Type) && !(desc->m_Type == kTypeImage))
            CXmlAssetDesc::DeleteIfOwned(desc);
    }
    else
        CXmlAssetDesc::DeleteIfOwned(desc);
    if (data != nullptr)
        data->Destroy(true);
    return result;
}

bool CGraphicsFactory::IsLoaded(const ob::ShortString& id)
{
    return Find(id, false) != nullptr;
}

namespace
{

// The one body of both places a description is made in.
template <class Maker>
CXmlAssetDesc* MakeDesc(Maker& maker, [[maybe_unused]] const ob::ShortString& id,
                        [[maybe_unused]] const ob::ShortString& profile,
                        [[maybe_unused]] const ob::ShortString& type)
{
    if (type == kTypeImage || type == kTypeAtlas)
        return maker.template Make<CImageAssetDesc>(type, id, profile);
    // Stored records of the older animated types are read as they are and converted when handed over.
    if (CAnimImageStoredRecord::IsOldType(type))
        return maker.template Make<CAnimImageStoredRecord>(type, id, profile);
    if (type == kTypeAnimatedImage3)
        return maker.template Make<CAnimImageAssetDescV3>(type, id, profile);
    return nullptr;
}

} // namespace

CXmlAssetDesc* CGraphicsFactory::CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                                 const ob::ShortString& type)
{
    HeapDescriptions heap;
    return MakeDesc(heap, id, profile, type);
}

CXmlAssetDesc* CGraphicsFactory::CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                                   const ob::ShortString& profile,
                                                   const ob::ShortString& type)
{
    return MakeDesc(store, id, profile, type);
}

uint32_t CGraphicsFactory::ReleaseResource(const ob::ShortString& id)
{
    const auto it =
        std::find_if(m_Resources.begin(), m_Resources.end(),
                     [&](const TexturePtr& r) { return r->m_Desc != nullptr && r->m_Desc->m_Id.Equals(id); });
    if (it == m_Resources.end())
        return kResNotFound;
    m_Resources.erase(it);
    return kResOk;
}

uint32_t CGraphicsFactory::ReleaseAllResources()
{
    // Newest first: a resource sharing an atlas's surface goes before the atlas.
    while (!m_Resources.empty())
        m_Resources.pop_back();
    return kResOk;
}

// Completes the description for the package and may empty the data; both stay the caller's. An
// animation over another image is absorbed into its description and leaves no data; other images
// get a missing size and format from their picture.
uint32_t CGraphicsFactory::PrepareDataForPackaginge(CXmlAssetDesc* desc, CAssetData* data, bool)
{
    auto* image = dynamic_cast<CImageAssetDesc*>(desc);
    auto* anim = dynamic_cast<CAnimImageAssetDescV3*>(desc);
    if (desc == nullptr)
        return kResBadData;
    const bool still = IsStillType(desc->m_Type) || desc->m_Type == kTypeAtlas;
    const bool animWithImage =
        desc->m_Type == kTypeAnimatedImage3 && anim != nullptr && !anim->m_Image.Empty();
    if (image == nullptr || !(still || desc->m_Type == kTypeAnimatedImage3))
    {
        LogRes("CGraphicsFactory::PrepareDataForPackaginge called with invalid asset: %s", desc->m_Id);
        return kResNotFound;
    }
    if (auto* stored = dynamic_cast<CAnimImageStoredRecord*>(desc);
        stored != nullptr && stored->m_Record.empty())
    {
        // The older layouts are read, never written from XML: new animations are "AnimatedImage.3".
        LogRes("CGraphicsFactory::PrepareDataForPackaginge: asset '%s' must be declared as AnimatedImage.3",
               desc->m_Id);
        return kResNotFound;
    }
    if (animWithImage)
    {
        if (data == nullptr || data->m_Count == 0 || !anim->LoadAnimationData(&data->m_Buffers[0]))
            return kResBadData;
        // The animation now lives in the description; the package stores no data for it.
        for (uint32_t b = 0; b < data->m_Count && b < 2; ++b)
        {
            ReleaseResourceBuffer(data->m_Buffers[b]);
            data->m_Buffers[b] = ob::fs::FileBuffer{};
        }
        data->m_Count = 0;
    }
    else if (!HasSizeAndFormat(*image) && data != nullptr && data->m_Count == 1)
    {
        // With size and format stored in the package, ProbeImageInfo returns at once when the
        // image is loaded later.
        const uint32_t probed = ProbeImageInfo(image, data->m_Buffers[0]);
        if (probed != kResOk)
            return probed;
    }
    // An animation over another image finishes once that image's sizes are known (at run time
    // when it is not loaded here).
    if (!animWithImage || GetImage(anim->m_Image))
        image->Finish();
    return kResOk;
}

// Destroys the surfaces handed to ReleaseSurface since the last call. The list is swapped out
// first: a surface released while this runs goes on the new list and waits for the next call, and
// the loop's iterators stay valid.
void CGraphicsFactory::Update()
{
    std::vector<CSurface*> list;
    list.swap(m_ReleaseList);
    for (CSurface* surface : list)
    {
        const auto made = std::find(m_MadeSurfaces.begin(), m_MadeSurfaces.end(), surface);
        if (made != m_MadeSurfaces.end())
            m_MadeSurfaces.erase(made);
        // Destroyed before its adopted description is erased, so the description is still there
        // while the surface is taken down.
        surface->Destroy();
        m_SurfaceDescs.erase(surface);
    }
}

// Only queues the surface; Update destroys it. The search keeps a surface from being listed, and
// so destroyed, twice.
void CGraphicsFactory::ReleaseSurface(CSurface* surface)
{
    if (surface != nullptr &&
        std::find(m_ReleaseList.begin(), m_ReleaseList.end(), surface) == m_ReleaseList.end())
        m_ReleaseList.push_back(surface);
}

// The factory becomes the owner of desc until Update erases the entry. Adopting a second
// description for the same surface deletes the first.
void CGraphicsFactory::AdoptSurfaceDesc(CSurface* surface, CImageAssetDesc* desc)
{
    m_SurfaceDescs[surface].reset(desc);
}

// Creates the texture again and fills it from wherever the pixels can be had: a master copy in
// memory, the picture file of an unnamed surface, or the asset's data through the resource
// manager.
uint32_t CGraphicsFactory::LoadSurfaceData(CSurface* surface)
{
    if (surface == nullptr)
        return kResMissingData;
    if ((surface->m_Flags & CSurface::kFlagMasterCopy) != 0)
    {
        const uint32_t created = surface->CreateTexture();
        if (created != kResOk)
            return created;
        return surface->UploadPixelCopy() ? kResOk : 0x80000000u;
    }
    if (surface->GetName().Empty())
    {
        const uint32_t created = surface->CreateTexture();
        if (created != kResOk)
            return created;
        if (surface->m_Desc == nullptr || surface->m_SourcePath.Empty())
            return kResOk;
        return ob::graphics::LoadSurfaceFromFile(surface) ? kResOk : 0x80000000u;
    }
    CImageAssetDesc* desc = surface->m_Desc;
    if (desc == nullptr)
        return kResBadData;
    CResourceManager* manager = CResourceManager::Instance();
    CAssetData* data = nullptr;
    if (manager == nullptr || manager->GetAssetData(desc, &data) != kResOk || data == nullptr)
    {
        if (data != nullptr)
            data->Destroy(true);
        LogRes("Cannot restore surface data: \"%s\"", desc->m_Id);
        return kResBadData;
    }
    uint32_t result = surface->CreateTexture();
    if (result == kResOk)
    {
        const ob::fs::FileBuffer block = data->m_Count > 0 ? data->m_Buffers[0] : ob::fs::FileBuffer{};
        const ob::fs::CPath path = PathOf(desc->m_File);
        if (IsPvrFileName(desc->m_File))
        {
            if (!ob::graphics::PvrReader::Load(path, surface, block.m_Data, block.m_Size))
            {
                LogRes("Cannot load surface data with pvrimagecontainer: \"%s\"", desc->m_Id);
                result = kResNotFound;
            }
        }
        else
        {
            ob::misc::imagelib::DecodedImage decoded;
            // A decoded size other than the surface's would be copied past the pixels: refused.
            if (block.m_Data == nullptr || !ob::misc::imagelib::DecodeImage(path, decoded, block) ||
                decoded.m_Width != surface->m_Width || decoded.m_Height != surface->m_Height)
            {
                LogRes("Cannot load surface data with imagelib: \"%s\"", desc->m_Id);
                result = kResNotFound;
            }
            else
                surface->UploadPixels(reinterpret_cast<const uint32_t*>(decoded.m_Pixels.get()));
        }
        if (result == kResOk)
            LogFirstOfKind(*desc);
    }
    data->Destroy(true);
    return result;
}

void CGraphicsFactory::LogFirstOfKind(const CImageAssetDesc& desc)
{
    // Once per kind, so that a run's log names the decoders its content reached without a line for
    // every picture.
    const std::string_view file = desc.m_File.View();
    const size_t dot = file.rfind('.');
    std::string kind(dot == std::string_view::npos ? std::string_view() : file.substr(dot + 1));
    // Only ASCII letters are lowered; the result for bytes of a multi-byte character would depend
    // on the locale, so they are left alone.
    std::transform(kind.begin(), kind.end(), kind.begin(),
                   [](unsigned char c)
                   { return c < 128 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c); });
    if (m_LoggedKinds.insert(kind).second)
        ob::diag::CLog::Instance().Write("res", 1, "First %s picture loaded: \"%s\"", kind.c_str(),
                                         desc.m_Id.c_str());
}

// Makes a surface no resource stands behind. It is listed in m_MadeSurfaces so that texture
// releases reach it and the destructor can destroy it; ReleaseSurface gives it back earlier. Null
// when the texture can not be created.
CSurface* CGraphicsFactory::CreateSurface(uint16_t width, uint16_t height, bool renderTarget)
{
    auto* surface = new CSurface(width, height, renderTarget ? CSurface::kFlagRenderTarget : 0);
    if (surface->CreateTexture() != kResOk)
    {
        surface->Destroy();
        return nullptr;
    }
    m_MadeSurfaces.push_back(surface);
    return surface;
}

// On failure desc still belongs to the caller; on success the caller ties it to the surface with
// AdoptSurfaceDesc, as MakeFileSurface does.
CSurface* CGraphicsFactory::CreateSurfaceFromDesc(CImageAssetDesc* desc)
{
    auto* surface = new CSurface(desc);
    if (surface->CreateTexture() != kResOk)
    {
        surface->Destroy();
        return nullptr;
    }
    m_MadeSurfaces.push_back(surface);
    return surface;
}

// Frees the textures of render targets only; the surface objects stay. A surface shared by several
// resources is met once for each, so ReleaseTexture must accept repeated calls.
void CGraphicsFactory::ReleaseRenderTargetTextures()
{
    for (const TexturePtr& r : m_Resources)
        if (r->m_Surface != nullptr && (r->m_Surface->m_Flags & CSurface::kFlagRenderTarget) != 0)
            r->m_Surface->ReleaseTexture();
    for (CSurface* s : m_MadeSurfaces)
        if ((s->m_Flags & CSurface::kFlagRenderTarget) != 0)
            s->ReleaseTexture();
}

void CGraphicsFactory::ReleaseAllTextures()
{
    for (const TexturePtr& r : m_Resources)
        if (r->m_Surface != nullptr)
            r->m_Surface->ReleaseTexture();
    for (CSurface* s : m_MadeSurfaces)
        s->ReleaseTexture();
}

CImageAssetDesc* CGraphicsFactory::CreateDefaultImageDesc()
{
    auto* desc = new CImageAssetDesc(kTypeImage, ob::ShortString(), ob::ShortString());
    desc->m_Owned = 1;
    return desc;
}

CAnimImageAssetDescV3* CGraphicsFactory::CreateDefaultAnimDesc()
{
    auto* desc = new CAnimImageAssetDescV3(kTypeAnimatedImage3, ob::ShortString(), ob::ShortString());
    desc->m_Owned = 1;
    return desc;
}

// Describes a rectangle of a surface; the caller owns the result. The fields are 16 bits wide, so
// the rectangle's values must lie in 0 to 65535: an x of -1 would become 65535. Finish is left to
// the caller, and without a surface the image size and format stay at their defaults.
CImageAssetDesc* CGraphicsFactory::CreateImageDescForRect(const CSurface* surface,
                                                          const ob::graphics::IntRect& rect)
{
    CImageAssetDesc* desc = CreateDefaultImageDesc();
    desc->m_LogicalSize.m_Width = static_cast<uint16_t>(rect.width);
    desc->m_LogicalSize.m_Height = static_cast<uint16_t>(rect.height);
    desc->m_LogicalPos.m_X = static_cast<uint16_t>(rect.x);
    desc->m_LogicalPos.m_Y = static_cast<uint16_t>(rect.y);
    if (surface != nullptr)
    {
        desc->m_ImageSize.m_Width = surface->m_Width;
        desc->m_ImageSize.m_Height = surface->m_Height;
        desc->m_InternalFormat = static_cast<uint16_t>(surface->m_Format);
    }
    return desc;
}

} // namespace ob::res

namespace ob::graphics
{

using ob::res::CGraphicsFactory;
using ob::res::CImageAssetDesc;

namespace
{

// A surface for desc through the factory (which keeps desc with it), or a bare one without.
CSurface* MakeFileSurface(CImageAssetDesc* desc, const misc::imagelib::DecodedImage& image)
{
    CSurface* surface = nullptr;
    if (CGraphicsFactory* factory = CGraphicsFactory::Instance())
    {
        surface = factory->CreateSurfaceFromDesc(desc);
        if (surface != nullptr)
            factory->AdoptSurfaceDesc(surface, desc);
        else
            delete desc;
    }
    else
    {
        // Without a factory nothing would delete the description.
        delete desc;
        return nullptr;
    }
    // The path lets LoadSurfaceData decode the file again after the texture was released.
    if (surface != nullptr)
        surface->m_SourcePath = image.m_SourcePath;
    return surface;
}

} // namespace

bool LoadSurfaceFromFile(CSurface* surface)
{
    if (surface == nullptr)
        return false;
    misc::imagelib::DecodedImage image;
    if (!misc::imagelib::DecodeImageFile(surface->m_SourcePath, image))
        return false;
    if (image.m_FrameCount <= 1)
        return CreateSurfaceFromImage(surface, image) != nullptr;
    return CreateSurfaceFromFrames(surface, image) != nullptr;
}

// Without a surface one is made with a description of the picture's size; with one, only its
// pixels are replaced, and the picture must have the description's logical size. Null means
// nothing was uploaded.
CSurface* CreateSurfaceFromImage(CSurface* surface, const misc::imagelib::DecodedImage& image)
{
    const uint32_t w = image.m_Width, h = image.m_Height;
    if (!image.m_Pixels || w == 0 || h == 0 || w > 0xFFFF || h > 0xFFFF || !CSurface::CanCreateTexture(w, h))
        return nullptr;
    if (surface != nullptr)
    {
        if (surface->m_Desc == nullptr || surface->m_Desc->m_LogicalSize.m_Width != w ||
            surface->m_Desc->m_LogicalSize.m_Height != h)
            return nullptr;
    }
    else
    {
        CImageAssetDesc* desc = CGraphicsFactory::CreateDefaultImageDesc();
        desc->m_LogicalSize.m_Width = desc->m_InitialSize.m_Width = desc->m_ImageSize.m_Width =
            static_cast<uint16_t>(w);
        desc->m_LogicalSize.m_Height = desc->m_InitialSize.m_Height = desc->m_ImageSize.m_Height =
            static_cast<uint16_t>(h);
        desc->Finish();
        surface = MakeFileSurface(desc, image);
        if (surface == nullptr)
            return nullptr;
    }
    if (!surface->AllocatePixelCopy())
        return nullptr;
    // Rows of the copy are the surface's width long; never more than either side holds.
    const uint32_t rowLength = surface->m_Width;
    const uint32_t rows = std::min<uint32_t>(h, surface->m_Height);
    const uint32_t copy = std::min(w, rowLength);
    // Source rows are w pixels apart and target rows rowLength, so each row is copied by itself.
    // With w = 3 and rowLength = 4, row 1 is read from byte 12 and written at pixel 4.
    for (uint32_t y = 0; y < rows; ++y)
        std::memcpy(surface->m_Pixels.get() + static_cast<size_t>(y) * rowLength,
                    image.m_Pixels.get() + static_cast<size_t>(y) * w * 4, static_cast<size_t>(copy) * 4);
    surface->UploadPixelCopy();
    surface->FreePixelCopy();
    return surface;
}

// Finds the column count with the smallest area for n frames of w by h, with one pixel between
// neighbours. For n = 4 and 10 by 10 frames, 1 column gives 10 x 43 = 430, 2 give 21 x 21 = 441
// and 3 give 32 x 21 = 672, so 1 is chosen if such a texture can be created. Returns 0, with both
// grid sizes 0, when no layout fits or n is below 2.
uint32_t ChooseFrameGrid(uint32_t n, uint32_t w, uint32_t h, uint32_t& gridWidth, uint32_t& gridHeight)
{
    uint32_t best = 0;
    uint64_t bestArea = 0;
    gridWidth = gridHeight = 0;
    for (uint32_t c = 1; c < n; ++c)
    {
        // The last column and row need no gap, hence the - 1. The products are 64 bits wide so
        // that large frames fail the limit instead of wrapping into it.
        const uint64_t gw = static_cast<uint64_t>(c) * (w + 1) - 1;
        // (n + c - 1) / c rounds up: 5 frames in 2 columns need 3 rows.
        const uint64_t gh = static_cast<uint64_t>(h + 1) * ((n + c - 1) / c) - 1;
        if (gw > 0xFFFF || gh > 0xFFFF ||
            !CSurface::CanCreateTexture(static_cast<uint32_t>(gw), static_cast<uint32_t>(gh)))
            continue;
        const uint64_t area = gw * gh;
        if (best == 0 || area < bestArea)
        {
            best = c;
            bestArea = area;
            gridWidth = static_cast<uint32_t>(gw);
            gridHeight = static_cast<uint32_t>(gh);
        }
    }
    return best;
}

// Packs the frames of an animated picture into one surface. A new surface gets an animation
// description listing each frame's place and delay; a given one must already have the grid size
// and part count this picture produces, or its parts could point at wrong pixels.
CSurface* CreateSurfaceFromFrames(CSurface* surface, const misc::imagelib::DecodedImage& image)
{
    const uint32_t n = image.m_FrameCount, w = image.m_Width, h = image.m_Height;
    if (!image.m_Pixels || n < 2 || w == 0 || h == 0)
        return nullptr;
    uint32_t gw = 0, gh = 0;
    const uint32_t columns = ChooseFrameGrid(n, w, h, gw, gh);
    if (columns == 0 || !CSurface::CanCreateTexture(gw, gh))
        return nullptr;
    // The description holds at most kMaxParts parts; frames past that are not packed, though the
    // grid is chosen for all n.
    const uint32_t parts = std::min<uint32_t>(n, res::CXmlAnimPartsV2::kMaxParts);
    if (surface != nullptr)
    {
        const auto* anim = dynamic_cast<const res::CAnimImageAssetDescV3*>(surface->m_Desc);
        if (anim == nullptr || !(anim->m_Type == res::kTypeAnimatedImage3) ||
            anim->m_LogicalSize.m_Width != gw || anim->m_LogicalSize.m_Height != gh ||
            anim->m_Parts.m_Count != parts)
            return nullptr;
    }
    else
    {
        res::CAnimImageAssetDescV3* desc = CGraphicsFactory::CreateDefaultAnimDesc();
        desc->m_LogicalSize.m_Width = desc->m_InitialSize.m_Width = desc->m_ImageSize.m_Width =
            static_cast<uint16_t>(gw);
        desc->m_LogicalSize.m_Height = desc->m_InitialSize.m_Height = desc->m_ImageSize.m_Height =
            static_cast<uint16_t>(gh);
        desc->m_Parts.m_FrameSize.m_Width = desc->m_Parts.m_InitialFrameSize.m_Width =
            static_cast<uint16_t>(w);
        desc->m_Parts.m_FrameSize.m_Height = desc->m_Parts.m_InitialFrameSize.m_Height =
            static_cast<uint16_t>(h);
        desc->m_Parts.m_Count = parts;
        desc->m_Sequence.m_ItemCount = static_cast<uint16_t>(parts);
        desc->m_Sequence.m_SequenceType = res::CXmlAnimSequence::kLoop;
        uint32_t total = 0;
        for (uint32_t j = 0; j < parts; ++j)
        {
            res::CXmlAnimPart& part = desc->m_Parts.m_Parts[j];
            // With w = 10, h = 8 and 3 columns, frame 5 lies in column 2 of row 1: x = 11 * 2 =
            // 22, y = 9 * 1 = 9.
            part.m_X = static_cast<uint16_t>((w + 1) * (j % columns));
            part.m_Y = static_cast<uint16_t>((h + 1) * (j / columns));
            part.m_Width = static_cast<uint16_t>(w);
            part.m_Height = static_cast<uint16_t>(h);
            // 100 applies when the picture gives no delays; a list shorter than the frames lends
            // its last value to the rest.
            uint32_t delay = 100;
            if (!image.m_Delays.empty())
                delay = image.m_Delays[std::min<size_t>(j, image.m_Delays.size() - 1)];
            desc->m_Sequence.m_Items[j].m_Number = static_cast<uint16_t>(j);
            desc->m_Sequence.m_Items[j].m_Delay = static_cast<uint16_t>(std::min<uint32_t>(delay, 0xFFFF));
            total += desc->m_Sequence.m_Items[j].m_Delay;
        }
        desc->m_Sequence.m_TotalTime = total;
        desc->Finish();
        surface = MakeFileSurface(desc, image);
        if (surface == nullptr)
            return nullptr;
    }
    if (!surface->AllocatePixelCopy())
        return nullptr;
    const uint32_t rowLength = surface->m_Width;
    for (uint32_t j = 0; j < parts; ++j)
    {
        // The same formula as for the parts above; the two must change together.
        const uint32_t x0 = (w + 1) * (j % columns), y0 = (h + 1) * (j / columns);
        // A frame that would reach past the surface is left out, because its rows would be written
        // outside the pixel copy or into the next row.
        if (x0 + w > surface->m_Width || y0 + h > surface->m_Height)
            continue;
        const uint8_t* frame = image.m_Pixels.get() + static_cast<size_t>(j) * w * h * 4;
        for (uint32_t y = 0; y < h; ++y)
            std::memcpy(surface->m_Pixels.get() + static_cast<size_t>(y0 + y) * rowLength + x0,
                        frame + static_cast<size_t>(y) * w * 4, static_cast<size_t>(w) * 4);
    }
    surface->UploadPixelCopy();
    surface->FreePixelCopy();
    return surface;
}

} // namespace ob::graphics

#include "tools/packager/PackagerFactories.h"

#include "engine/graphics/CAlphamasksFactory.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CShadersFactory.h"
#include "engine/misc/anim/ClipServices.h"
#include "engine/misc/anim/ParticleXml.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CClipsFactory.h"
#include "engine/res/CFilesFactory.h"
#include "engine/res/CGuiAssetDesc.h"
#include "engine/res/CImageDescFactory.h"
#include "engine/res/CParticlesFactory.h"
#include "engine/res/CSoundsFactory.h"
#include "engine/res/CStringsFactory.h"
#include "engine/res/CVideosFactory.h"
#include "engine/res/ResultCodes.h"

namespace ob::tools {

namespace {

// GUI files are loaded by the GUI layer's factory; packing them needs only their description.
class GuiDescriptionFactory : public ob::res::CResourceFactory
{
public:
    GuiDescriptionFactory() : CResourceFactory(ob::res::kTypeGui) {}

    uint32_t CollectDependencies(std::vector<ob::ShortString>&, const ob::ShortString&) override { return 0; }
    uint32_t OnNewResource(ob::res::CXmlAssetDesc* desc, ob::res::CAssetData* data) override
    {
        ob::res::CXmlAssetDesc::DeleteIfOwned(desc);
        if (data)
            data->Destroy(true);
        return ob::res::kResNotFound;
    }
    bool IsLoaded(const ob::ShortString&) override { return false; }
    ob::res::CXmlAssetDesc* CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                            const ob::ShortString&) override
    {
        return new ob::res::CGuiAssetDesc(ob::res::kTypeGui, id, profile);
    }
    uint32_t ReleaseResource(const ob::ShortString&) override { return ob::res::kResNotFound; }
    uint32_t ReleaseAllResources() override { return ob::res::kResOk; }
};

} // namespace

std::vector<std::unique_ptr<ob::res::CResourceFactory>> CreatePackagerFactories()
{
    std::vector<std::unique_ptr<ob::res::CResourceFactory>> factories;
    // Clip XML is packed as clip data; "_b_" clips are checked.
    ob::misc::anim::RegisterClipServices();
    // Particle XML is packed as the 384-byte description record.
    ob::res::RegisterParticleServices();
    // Each factory library adds its factory here as it joins the engine.
    factories.push_back(std::make_unique<ob::res::CFilesFactory>());
    factories.push_back(std::make_unique<ob::res::CVideosFactory>());
    factories.push_back(std::make_unique<ob::res::CSoundsFactory>());
    factories.push_back(std::make_unique<ob::res::CParticlesFactory>());
    factories.push_back(std::make_unique<ob::res::CClipsFactory>());
    factories.push_back(std::make_unique<ob::res::CStringsFactory>(false));
    factories.push_back(std::make_unique<GuiDescriptionFactory>());
    factories.push_back(std::make_unique<ob::res::CImageDescFactory>());
    // Registered after the description factory, whose image names it takes over: it probes sizes
    // and formats, and its images are what the alpha masks are computed from.
    factories.push_back(std::make_unique<ob::res::CGraphicsFactory>());
    factories.push_back(std::make_unique<ob::res::CShadersFactory>());
    factories.push_back(std::make_unique<ob::res::CAlphamasksFactory>());
    return factories;
}

} // namespace ob::tools

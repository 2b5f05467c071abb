#include "tools/packager/PackagerFactories.h"

#include "engine/graphics/CAlphamasksFactory.h"
#include "engine/graphics/CFontsFactory.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CShadersFactory.h"
#include "engine/misc/anim/ClipServices.h"
#include "engine/misc/anim/ParticleXml.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CClipsFactory.h"
#include "engine/res/CFilesFactory.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CImageDescFactory.h"
#include "engine/res/CParticlesFactory.h"
#include "engine/res/CSoundsFactory.h"
#include "engine/res/CStringsFactory.h"
#include "engine/res/CVideosFactory.h"
#include "engine/sound/SoundGroups.h"
#include "qe/ParsePoint.h"

namespace ob::tools
{

std::vector<std::unique_ptr<ob::res::CResourceFactory>> CreatePackagerFactories()
{
    std::vector<std::unique_ptr<ob::res::CResourceFactory>> factories;
    // Clip XML is packed as clip data; "_b_" clips are checked.
    ob::misc::anim::RegisterClipServices();
    // Particle XML is packed as the 384-byte description record.
    ob::res::RegisterParticleServices();
    // Sound descriptions resolve their "type" as the game does, custom groups included (read from
    // "properties/custom_sound_groups.xml" below the working folder).
    ob::sound::RegisterSoundGroupLookup();
    // Each factory library adds its factory here as it joins the engine.
    factories.push_back(std::make_unique<ob::res::CFilesFactory>());
    factories.push_back(std::make_unique<ob::res::CVideosFactory>());
    factories.push_back(std::make_unique<ob::res::CSoundsFactory>());
    factories.push_back(std::make_unique<ob::res::CParticlesFactory>());
    factories.push_back(std::make_unique<ob::res::CClipsFactory>());
    factories.push_back(std::make_unique<ob::res::CStringsFactory>(false));
    factories.push_back(std::make_unique<ob::res::CGuiFactory>());
    factories.push_back(std::make_unique<ob::res::CImageDescFactory>());
    // Registered after the description factory, whose image names it takes over: it probes sizes
    // and formats, and its images are what the alpha masks are computed from.
    factories.push_back(std::make_unique<ob::res::CGraphicsFactory>());
    factories.push_back(std::make_unique<ob::res::CShadersFactory>());
    factories.push_back(std::make_unique<ob::res::CAlphamasksFactory>());
    // Fonts read their "scale" through the quest engine's point reader.
    qe::RegisterEngineHooks();
    factories.push_back(std::make_unique<ob::res::CFontsFactory>());
    return factories;
}

} // namespace ob::tools

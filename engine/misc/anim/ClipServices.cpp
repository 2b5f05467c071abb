/*
 * Fills the clips factory's callbacks with lambdas that compile clip XML into a block, check a
 * block, and list the assets a clip names, so the resource layer reaches the clip code without
 * depending on it.
 */
#include "engine/misc/anim/ClipServices.h"

#include "engine/misc/anim/CClip.h"

#include "engine/misc/anim/ClipData.h"
#include "engine/misc/anim/ClipsXmlParser.h"
#include "engine/res/CClipsFactory.h"

namespace ob::misc::anim
{

void RegisterClipServices()
{
    ob::res::ClipServices services;
    services.compile = [](const uint8_t* data, uint32_t size, std::vector<uint8_t>& block)
    { return ClipsXmlParser(reinterpret_cast<const char*>(data), size, block); };
    services.validate = [](const uint8_t* data, uint32_t size, std::string& error)
    { return ValidateClipData(data, size, error); };
    // The assets a clip uses are those its objects name: load it and ask them.
    services.dependencies = [](std::vector<ob::ShortString>& names, const ob::ShortString& id) -> uint32_t
    {
        CClip clip;
        clip.Load(id);
        return clip.CollectDependencies(names, id);
    };
    // The lambdas capture nothing, so they stay valid after this function returns.
    ob::res::CClipsFactory::SetClipServices(std::move(services));
}

} // namespace ob::misc::anim

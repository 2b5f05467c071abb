#include "engine/misc/anim/ClipServices.h"

#include "engine/misc/anim/ClipData.h"
#include "engine/misc/anim/ClipsXmlParser.h"
#include "engine/res/CClipsFactory.h"

namespace ob::misc::anim {

void RegisterClipServices()
{
    ob::res::ClipServices services;
    services.compile = [](const uint8_t* data, uint32_t size, std::vector<uint8_t>& block) {
        return ClipsXmlParser(reinterpret_cast<const char*>(data), size, block);
    };
    services.validate = [](const uint8_t* data, uint32_t size, std::string& error) {
        return ValidateClipData(data, size, error);
    };
    ob::res::CClipsFactory::SetClipServices(std::move(services));
}

} // namespace ob::misc::anim

#pragma once
// Where the event files live: the "events" folder of the game's properties folder (the canned
// replies of debug-event mode are below it, in "json/"). The inert default knows no folder, so no
// canned reply is found.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

class IEventsFolder
{
public:
    virtual ~IEventsFolder() = default;
    static std::shared_ptr<IEventsFolder> CreateDouble();
    inline static const CServiceDeclaration<IEventsFolder> kServiceDeclaration{};

    // UTF-8 path without a trailing "/"; empty when there is none.
    virtual std::string GetEventsFolder() = 0;
};

} // namespace game

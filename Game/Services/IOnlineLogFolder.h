#pragma once
// Where the online services write their log files: the game's log folder ("log" under the game's root
// folder). Until the application installs its paths, the inert default answers the empty text, and
// the clients log to standard output only.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

class IOnlineLogFolder
{
public:
    virtual ~IOnlineLogFolder() = default;
    // UTF-8 path of the folder, without a trailing "/"; empty when there is none.
    virtual std::string GetLogFolder() = 0;

    static std::shared_ptr<IOnlineLogFolder> CreateDouble();
    inline static const CServiceDeclaration<IOnlineLogFolder> kServiceDeclaration{};
};

} // namespace game

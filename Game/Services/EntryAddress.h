#pragma once
// What the internet monitor needs of the online services: the host and port of the game's entry
// address ("entry_url" of the game configuration), from the one URL parse the HTTP core makes. The
// port is the URL's own, or the scheme's default (80 for http, 443 for https) when none is named.
//
// Until the online services install themselves: an empty host, which the monitor never checks.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

struct EntryHostPort
{
    std::string host;
    std::string port;
};

class IEntryAddress
{
public:
    virtual ~IEntryAddress() = default;
    static std::shared_ptr<IEntryAddress> CreateDouble();
    inline static const CServiceDeclaration<IEntryAddress> kServiceDeclaration{};

    virtual EntryHostPort GetEntryHostPort() = 0;
};

} // namespace game

/*
 * Supplies an address source that answers with a default-built EntryHostPort and consults no
 * configuration or network.
 */
#include "Game/Services/EntryAddress.h"

namespace game
{

namespace
{

class CEntryAddressDouble : public IEntryAddress
{
public:
    EntryHostPort GetEntryHostPort() override { return {}; }
};

} // namespace

std::shared_ptr<IEntryAddress> IEntryAddress::CreateDouble()
{
    return std::make_shared<CEntryAddressDouble>();
}

} // namespace game

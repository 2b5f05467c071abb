#include "Game/Services/EntryAddress.h"

namespace game
{

namespace
{

class CInertEntryAddress : public IEntryAddress
{
public:
    EntryHostPort GetEntryHostPort() override { return {}; }
};

} // namespace

std::shared_ptr<IEntryAddress> IEntryAddress::CreateInert()
{
    return std::make_shared<CInertEntryAddress>();
}

} // namespace game

#include "Game/Services/EventLeave.h"

namespace game
{

namespace
{

class CInertEventLeave final : public IEventLeave
{
public:
    void LeaveEvent(bool) override {}
};

} // namespace

std::shared_ptr<IEventLeave> IEventLeave::CreateInert()
{
    return std::make_shared<CInertEventLeave>();
}

} // namespace game

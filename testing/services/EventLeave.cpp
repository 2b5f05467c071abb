/*
 * Supplies an event exit that ignores its flag and leaves all state unchanged.
 */
#include "Game/Services/EventLeave.h"

namespace game
{

namespace
{

class CEventLeaveDouble final : public IEventLeave
{
public:
    void LeaveEvent(bool) override {}
};

} // namespace

std::shared_ptr<IEventLeave> IEventLeave::CreateDouble()
{
    return std::make_shared<CEventLeaveDouble>();
}

} // namespace game

/*
 * Supplies a schedule with no current event, so callers get a null pointer and must check it.
 */
#include "Game/Services/IEventsSchedule.h"

namespace game
{

namespace
{

class CEventsScheduleDouble : public IEventsSchedule
{
public:
    std::shared_ptr<IGameEvent> GetCurrentEvent() override { return nullptr; }
};

} // namespace

std::shared_ptr<IEventsSchedule> IEventsSchedule::CreateDouble()
{
    return std::make_shared<CEventsScheduleDouble>();
}

} // namespace game

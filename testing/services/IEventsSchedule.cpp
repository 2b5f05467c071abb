#include "Game/Services/IEventsSchedule.h"

namespace game
{

namespace
{

class CInertEventsSchedule : public IEventsSchedule
{
public:
    std::shared_ptr<IGameEvent> GetCurrentEvent() override { return nullptr; }
};

} // namespace

std::shared_ptr<IEventsSchedule> IEventsSchedule::CreateInert()
{
    return std::make_shared<CInertEventsSchedule>();
}

} // namespace game

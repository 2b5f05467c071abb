#include "Game/Services/EventsDebugMode.h"

namespace game
{

namespace
{
class CInertEventsDebugMode : public IEventsDebugMode
{
public:
    bool IsDebugEvent() override { return false; }
};
} // namespace

std::shared_ptr<IEventsDebugMode> IEventsDebugMode::CreateInert()
{
    return std::make_shared<CInertEventsDebugMode>();
}

} // namespace game

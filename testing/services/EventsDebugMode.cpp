/*
 * Answers that the event is not a debug one, which keeps callers on their ordinary path.
 */
#include "Game/Services/EventsDebugMode.h"

namespace game
{

namespace
{
class CEventsDebugModeDouble : public IEventsDebugMode
{
public:
    bool IsDebugEvent() override { return false; }
};
} // namespace

std::shared_ptr<IEventsDebugMode> IEventsDebugMode::CreateDouble()
{
    return std::make_shared<CEventsDebugModeDouble>();
}

} // namespace game

/*
 * Supplies a count of zero open entries, whatever the rest of the program has opened.
 */
#include "Game/Services/EventsMapHogs.h"

namespace game
{

namespace
{
class CNoMapHogs : public IEventsMapHogs
{
public:
    int CountOpenHogEntries() override { return 0; }
};
} // namespace

std::shared_ptr<IEventsMapHogs> IEventsMapHogs::CreateDouble()
{
    return std::make_shared<CNoMapHogs>();
}

} // namespace game

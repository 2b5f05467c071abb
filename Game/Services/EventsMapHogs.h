#pragma once
// What the event client needs of the map model for "start-event": the number of the current map's
// open hidden-object entries (description enabled, state opened, trigger absent or complete). The
// inert default has no map: 0.

#include <memory>

namespace game
{

class IEventsMapHogs
{
public:
    virtual ~IEventsMapHogs() = default;
    static std::shared_ptr<IEventsMapHogs> CreateInert();

    virtual int CountOpenHogEntries() = 0;
};

} // namespace game

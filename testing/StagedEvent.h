#pragma once
// A running event at its stage, as the events schedule gives it: the statistics tests read its name
// and stage.

#include "Game/Services/IEventsSchedule.h"

#include <memory>
#include <string>

namespace testing_support
{

class CStagedEvent final : public game::IEventsSchedule, public game::IGameEvent
{
public:
    std::shared_ptr<game::IGameEvent> GetCurrentEvent() override
    {
        return std::shared_ptr<game::IGameEvent>(std::shared_ptr<void>(), this);
    }
    std::string GetName() const override { return "spring"; }
    std::string GetStageName() const override { return "stage_200"; }
};

} // namespace testing_support

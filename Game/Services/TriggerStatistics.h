#pragma once
// The statistics the trigger manager's deferred quest calls send: "quest_start" when a quest becomes
// available, "quest_end" when it is completed. The inert default sends nothing.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string_view>

namespace game
{

class ITriggerStatistics
{
public:
    virtual ~ITriggerStatistics() = default;
    // lineId: the quest line the quest belongs to, empty for none.
    virtual void SendQuestEvent(std::string_view questId, std::string_view lineId, bool isQuestLine,
                                bool started) = 0;

    static std::shared_ptr<ITriggerStatistics> CreateDouble();
    inline static const CServiceDeclaration<ITriggerStatistics> kServiceDeclaration{};
};

} // namespace game

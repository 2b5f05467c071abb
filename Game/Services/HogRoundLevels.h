#pragma once
// The level a timed round's total score reached, as the time purchase window offers it: of the
// current event (its first level range holding the total, 1-based) or of the round's decoration
// quest (its last threshold not above the total). The inert default knows no event and no quest: 0.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class IHogRoundLevels
{
public:
    virtual ~IHogRoundLevels() = default;
    virtual int GetEventLevelForScore(int total) = 0;
    virtual int GetDecorQuestLevelForScore(int total) = 0;

    static std::shared_ptr<IHogRoundLevels> CreateDouble();
    inline static const CServiceDeclaration<IHogRoundLevels> kServiceDeclaration{};
};

} // namespace game

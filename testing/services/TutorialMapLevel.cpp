/*
 * Provides an ITutorialMapLevel that drops each tutorial message posted to it; CreateDouble
 * returns a new one.
 */
#include "Game/Services/TutorialMapLevel.h"

namespace game
{

namespace
{

class CTutorialMapLevelDouble : public ITutorialMapLevel
{
public:
    void PostExternalEvent(const TriggerTutorialMessage&) override {}
};

} // namespace

std::shared_ptr<ITutorialMapLevel> ITutorialMapLevel::CreateDouble()
{
    return std::make_shared<CTutorialMapLevelDouble>();
}

} // namespace game

#include "Game/Services/TutorialMapLevel.h"

namespace game
{

namespace
{

class CInertTutorialMapLevel : public ITutorialMapLevel
{
public:
    void PostExternalEvent(const TriggerTutorialMessage&) override {}
};

} // namespace

std::shared_ptr<ITutorialMapLevel> ITutorialMapLevel::CreateInert()
{
    return std::make_shared<CInertTutorialMapLevel>();
}

} // namespace game

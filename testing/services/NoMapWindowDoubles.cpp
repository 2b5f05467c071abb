// The doubles of the interfaces the map window provides are the game's own answers while no map
// window is open.
#include "Game/Map/Windows/NoMapWindowServices.h"

namespace game
{

// The class comes from the game's own header, so changing its behaviour there also changes what
// tests get here.
std::shared_ptr<IMapScreen> IMapScreen::CreateDouble()
{
    return std::make_shared<CNoMapWindowScreen>();
}

// This is the CNoCurrentMap from the included header. The class of the same name behind
// IEconomyMap sits in the unnamed namespace of its own file and is unrelated.
std::shared_ptr<ICurrentMap> ICurrentMap::CreateDouble()
{
    return std::make_shared<CNoCurrentMap>();
}

// Builds a new object on each call, so callers that must share one instance need to pass the
// pointer around.
std::shared_ptr<IHogMapWindow> IHogMapWindow::CreateDouble()
{
    return std::make_shared<CNoMapWindowForRounds>();
}

std::shared_ptr<ICollectionsScreen> ICollectionsScreen::CreateDouble()
{
    return std::make_shared<CNoMapWindowCollections>();
}

std::shared_ptr<IOccupationWindows> IOccupationWindows::CreateDouble()
{
    return std::make_shared<CNoMapWindowOccupation>();
}

// Built without arguments, so the class must stay default-constructible for this factory to
// compile.
std::shared_ptr<IConditionGuidance> IConditionGuidance::CreateDouble()
{
    return std::make_shared<CNoMapWindowGuidance>();
}

std::shared_ptr<IMapQuestsList> IMapQuestsList::CreateDouble()
{
    return std::make_shared<CNoMapWindowQuestsList>();
}

std::shared_ptr<IDecorScreen> IDecorScreen::CreateDouble()
{
    return std::make_shared<CNoMapWindowDecorScreen>();
}

std::shared_ptr<IDecorQuestButton> IDecorQuestButton::CreateDouble()
{
    return std::make_shared<CNoMapWindowDecorQuestButton>();
}

std::shared_ptr<IRewardsMap> IRewardsMap::CreateDouble()
{
    return std::make_shared<CNoMapWindowRewards>();
}

// The caller receives it as the interface, and shared_ptr still destroys the concrete type it was
// created with.
std::shared_ptr<ITutorialMapLevel> ITutorialMapLevel::CreateDouble()
{
    return std::make_shared<CNoMapWindowLevel>();
}

} // namespace game

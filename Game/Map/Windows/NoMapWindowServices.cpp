/*
 * Fills the service registry with the empty answers of NoMapWindowServices.h, one object per
 * interface. An interface that already has an implementation keeps it, so repeated calls change
 * nothing.
 */
#include "Game/Map/Windows/NoMapWindowServices.h"

#include "Game/Map/Windows/MapWindowsServices.h"
#include "Game/Services/ServiceRegistry.h"

namespace game
{

namespace
{

template <class I> void InstallUnlessPresent(std::shared_ptr<I> impl)
{
    if (!CServiceRegistry::Instance().IsInstalled<I>())
        InstallService<I>(std::move(impl));
}

} // namespace

// Nothing is replaced here: whoever wants an empty answer back must first take its own
// implementation out of the registry, or the call passes over that interface.
void InstallNoMapWindowServices()
{
    InstallUnlessPresent<IMapScreen>(std::make_shared<CNoMapWindowScreen>());
    InstallUnlessPresent<ICurrentMap>(std::make_shared<CNoCurrentMap>());
    InstallUnlessPresent<IHogMapWindow>(std::make_shared<CNoMapWindowForRounds>());
    InstallUnlessPresent<ICollectionsScreen>(std::make_shared<CNoMapWindowCollections>());
    InstallUnlessPresent<IOccupationWindows>(std::make_shared<CNoMapWindowOccupation>());
    InstallUnlessPresent<IConditionGuidance>(std::make_shared<CNoMapWindowGuidance>());
    InstallUnlessPresent<IMapQuestsList>(std::make_shared<CNoMapWindowQuestsList>());
    InstallUnlessPresent<IDecorScreen>(std::make_shared<CNoMapWindowDecorScreen>());
    InstallUnlessPresent<IDecorQuestButton>(std::make_shared<CNoMapWindowDecorQuestButton>());
    InstallUnlessPresent<IRewardsMap>(std::make_shared<CNoMapWindowRewards>());
    InstallUnlessPresent<ITutorialMapLevel>(std::make_shared<CNoMapWindowLevel>());
}

} // namespace game

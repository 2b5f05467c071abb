// Every interface answers its test double until a test installs its own: one call for a whole test
// program. The list follows the interfaces of Game/Services; an interface missing here aborts the
// test that asks for it, naming the interface.

#include "testing/services/ServiceDoubles.h"

#include "Game/Services/AvatarPictures.h"
#include "Game/Services/BankPurchases.h"
#include "Game/Services/BuildingStatistics.h"
#include "Game/Services/ChestFeeds.h"
#include "Game/Services/ChestRoundWindows.h"
#include "Game/Services/ChestScreen.h"
#include "Game/Services/ChestWindows.h"
#include "Game/Services/CollectionsScreen.h"
#include "Game/Services/CollectionsStatistics.h"
#include "Game/Services/CommunityLinks.h"
#include "Game/Services/ConditionGuidance.h"
#include "Game/Services/CurrentMap.h"
#include "Game/Services/DecorQuestButton.h"
#include "Game/Services/DecorQuestList.h"
#include "Game/Services/DecorQuestWindows.h"
#include "Game/Services/DecorScreen.h"
#include "Game/Services/DownloadingEventsSchedule.h"
#include "Game/Services/DownloadingHost.h"
#include "Game/Services/EconomyBank.h"
#include "Game/Services/EconomyHints.h"
#include "Game/Services/EconomyMap.h"
#include "Game/Services/EconomyWindows.h"
#include "Game/Services/EntryAddress.h"
#include "Game/Services/EventLeave.h"
#include "Game/Services/EventMapWindows.h"
#include "Game/Services/EventPurchases.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/EventSideWindows.h"
#include "Game/Services/EventSpendContext.h"
#include "Game/Services/EventStates.h"
#include "Game/Services/EventStatistics.h"
#include "Game/Services/EventTutorial.h"
#include "Game/Services/EventWindowClose.h"
#include "Game/Services/EventWindows.h"
#include "Game/Services/EventsDebugMode.h"
#include "Game/Services/EventsFolder.h"
#include "Game/Services/EventsMapHogs.h"
#include "Game/Services/EventsRunningEvent.h"
#include "Game/Services/EventsStartup.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/GameDataStartup.h"
#include "Game/Services/HogBoosterTutorial.h"
#include "Game/Services/HogChestLoot.h"
#include "Game/Services/HogEventEnergyBank.h"
#include "Game/Services/HogFriends.h"
#include "Game/Services/HogFriendsHintWindow.h"
#include "Game/Services/HogHintReports.h"
#include "Game/Services/HogLeaderboard.h"
#include "Game/Services/HogMapWindow.h"
#include "Game/Services/HogPunishmentWindows.h"
#include "Game/Services/HogRoundLevels.h"
#include "Game/Services/HogRoundWindows.h"
#include "Game/Services/HogStartSales.h"
#include "Game/Services/HogStartWindows.h"
#include "Game/Services/HogTutorial.h"
#include "Game/Services/HogWindowTutorial.h"
#include "Game/Services/HogWindowsStartup.h"
#include "Game/Services/IEventsSchedule.h"
#include "Game/Services/IGameSession.h"
#include "Game/Services/IOnlineLogFolder.h"
#include "Game/Services/IOnlineMessageBox.h"
#include "Game/Services/ITutorial.h"
#include "Game/Services/MapBoosterServices.h"
#include "Game/Services/MapDecorations.h"
#include "Game/Services/MapEventWindow.h"
#include "Game/Services/MapFrameServices.h"
#include "Game/Services/MapModelStartup.h"
#include "Game/Services/MapQuestsList.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/MapServicesList.h"
#include "Game/Services/MapVisit.h"
#include "Game/Services/MapWindowTutorial.h"
#include "Game/Services/MapWindowsStartup.h"
#include "Game/Services/MapZoomEvents.h"
#include "Game/Services/OccupationWindows.h"
#include "Game/Services/OnlineStartup.h"
#include "Game/Services/PersonAvatars.h"
#include "Game/Services/PurchaseEvents.h"
#include "Game/Services/PurchaseGems.h"
#include "Game/Services/PurchaseGrants.h"
#include "Game/Services/PurchaseMapBank.h"
#include "Game/Services/PurchaseObservers.h"
#include "Game/Services/PurchaseSaveManager.h"
#include "Game/Services/PurchaseStatistics.h"
#include "Game/Services/QuestManager.h"
#include "Game/Services/QuestsStartup.h"
#include "Game/Services/RandomSource.h"
#include "Game/Services/RewardsEvent.h"
#include "Game/Services/RewardsMap.h"
#include "Game/Services/SaleWindowQueue.h"
#include "Game/Services/SaleWindows.h"
#include "Game/Services/SaveLocalState.h"
#include "Game/Services/SaveManager.h"
#include "Game/Services/ScheduleHost.h"
#include "Game/Services/SessionSettings.h"
#include "Game/Services/Statistics.h"
#include "Game/Services/TriggerManager.h"
#include "Game/Services/TriggerMapBuildings.h"
#include "Game/Services/TriggerQuestSink.h"
#include "Game/Services/TriggerStatistics.h"
#include "Game/Services/TriggerTutorialSink.h"
#include "Game/Services/TutorialMapLevel.h"
#include "Game/Services/UserIdentity.h"
#include "Game/Services/WindowsCoreStartup.h"

namespace testing_support
{

void RegisterServiceDoubles()
{
    game::CServiceRegistry& registry = game::CServiceRegistry::Instance();
    registry.SetDouble<game::IAvatarPictures>(&game::IAvatarPictures::CreateInert);
    registry.SetDouble<game::IBankPurchases>(&game::IBankPurchases::CreateInert);
    registry.SetDouble<game::IBuildingStatistics>(&game::IBuildingStatistics::CreateInert);
    registry.SetDouble<game::ICenteredWindowQueue>(&game::ICenteredWindowQueue::CreateInert);
    registry.SetDouble<game::IChestFeeds>(&game::IChestFeeds::CreateInert);
    registry.SetDouble<game::IChestRoundWindows>(&game::IChestRoundWindows::CreateInert);
    registry.SetDouble<game::IChestScreen>(&game::IChestScreen::CreateInert);
    registry.SetDouble<game::IChestWindows>(&game::IChestWindows::CreateInert);
    registry.SetDouble<game::ICollectionsScreen>(&game::ICollectionsScreen::CreateInert);
    registry.SetDouble<game::ICollectionsStatistics>(&game::ICollectionsStatistics::CreateInert);
    registry.SetDouble<game::ICommunityLinks>(&game::ICommunityLinks::CreateInert);
    registry.SetDouble<game::IConditionGuidance>(&game::IConditionGuidance::CreateInert);
    registry.SetDouble<game::ICurrentMap>(&game::ICurrentMap::CreateInert);
    registry.SetDouble<game::IDecorQuestButton>(&game::IDecorQuestButton::CreateInert);
    registry.SetDouble<game::IDecorQuestList>(&game::IDecorQuestList::CreateInert);
    registry.SetDouble<game::IDecorQuestWindows>(&game::IDecorQuestWindows::CreateInert);
    registry.SetDouble<game::IDecorScreen>(&game::IDecorScreen::CreateInert);
    registry.SetDouble<game::IDownloadingEventsSchedule>(&game::IDownloadingEventsSchedule::CreateInert);
    registry.SetDouble<game::IDownloadingHost>(&game::IDownloadingHost::CreateInert);
    registry.SetDouble<game::IEconomyBank>(&game::IEconomyBank::CreateInert);
    registry.SetDouble<game::IEconomyHintSeam>(&game::IEconomyHintSeam::CreateInert);
    registry.SetDouble<game::IEconomyMapSeam>(&game::IEconomyMapSeam::CreateInert);
    registry.SetDouble<game::IEconomyWindows>(&game::IEconomyWindows::CreateInert);
    registry.SetDouble<game::IEntryAddress>(&game::IEntryAddress::CreateInert);
    registry.SetDouble<game::IEventLeave>(&game::IEventLeave::CreateInert);
    registry.SetDouble<game::IEventMapWindows>(&game::IEventMapWindows::CreateInert);
    registry.SetDouble<game::IEventPurchases>(&game::IEventPurchases::CreateInert);
    registry.SetDouble<game::IEventRunningReplies>(&game::IEventRunningReplies::CreateInert);
    registry.SetDouble<game::IEventScreen>(&game::IEventScreen::CreateInert);
    registry.SetDouble<game::IEventSideWindows>(&game::IEventSideWindows::CreateInert);
    registry.SetDouble<game::IEventSpendContext>(&game::IEventSpendContext::CreateInert);
    registry.SetDouble<game::IEventStates>(&game::IEventStates::CreateInert);
    registry.SetDouble<game::IEventStatistics>(&game::IEventStatistics::CreateInert);
    registry.SetDouble<game::IEventTutorial>(&game::IEventTutorial::CreateInert);
    registry.SetDouble<game::IEventWindowClose>(&game::IEventWindowClose::CreateInert);
    registry.SetDouble<game::IEventWindows>(&game::IEventWindows::CreateInert);
    registry.SetDouble<game::IEventsDebugMode>(&game::IEventsDebugMode::CreateInert);
    registry.SetDouble<game::IEventsFolder>(&game::IEventsFolder::CreateInert);
    registry.SetDouble<game::IEventsMapHogs>(&game::IEventsMapHogs::CreateInert);
    registry.SetDouble<game::IEventsSchedule>(&game::IEventsSchedule::CreateInert);
    registry.SetDouble<game::IEventsStartup>(&game::IEventsStartup::CreateInert);
    registry.SetDouble<game::IGameClock>(&game::IGameClock::CreateInert);
    registry.SetDouble<game::IGameDataStartup>(&game::IGameDataStartup::CreateInert);
    registry.SetDouble<game::IGameSession>(&game::IGameSession::CreateInert);
    registry.SetDouble<game::IHogBoosterTutorial>(&game::IHogBoosterTutorial::CreateInert);
    registry.SetDouble<game::IHogChestLoot>(&game::IHogChestLoot::CreateInert);
    registry.SetDouble<game::IHogEventEnergyBank>(&game::IHogEventEnergyBank::CreateInert);
    registry.SetDouble<game::IHogFriends>(&game::IHogFriends::CreateInert);
    registry.SetDouble<game::IHogFriendsHintWindow>(&game::IHogFriendsHintWindow::CreateInert);
    registry.SetDouble<game::IHogHintReports>(&game::IHogHintReports::CreateInert);
    registry.SetDouble<game::IHogLeaderboard>(&game::IHogLeaderboard::CreateInert);
    registry.SetDouble<game::IHogMapWindow>(&game::IHogMapWindow::CreateInert);
    registry.SetDouble<game::IHogPunishmentWindows>(&game::IHogPunishmentWindows::CreateInert);
    registry.SetDouble<game::IHogRoundLevels>(&game::IHogRoundLevels::CreateInert);
    registry.SetDouble<game::IHogRoundWindows>(&game::IHogRoundWindows::CreateInert);
    registry.SetDouble<game::IHogStartSales>(&game::IHogStartSales::CreateInert);
    registry.SetDouble<game::IHogStartWindows>(&game::IHogStartWindows::CreateInert);
    registry.SetDouble<game::IHogTutorial>(&game::IHogTutorial::CreateInert);
    registry.SetDouble<game::IHogWindowTutorial>(&game::IHogWindowTutorial::CreateInert);
    registry.SetDouble<game::IHogWindowsStartup>(&game::IHogWindowsStartup::CreateInert);
    registry.SetDouble<game::IMapBank>(&game::IMapBank::CreateInert);
    registry.SetDouble<game::IMapBoosterEvents>(&game::IMapBoosterEvents::CreateInert);
    registry.SetDouble<game::IMapBoosterStatistics>(&game::IMapBoosterStatistics::CreateInert);
    registry.SetDouble<game::IMapCrossPromotion>(&game::IMapCrossPromotion::CreateInert);
    registry.SetDouble<game::IMapDecorations>(&game::IMapDecorations::CreateInert);
    registry.SetDouble<game::IMapEventSchedule>(&game::IMapEventSchedule::CreateInert);
    registry.SetDouble<game::IMapEventWindow>(&game::IMapEventWindow::CreateInert);
    registry.SetDouble<game::IMapFriendsTick>(&game::IMapFriendsTick::CreateInert);
    registry.SetDouble<game::IMapFunds>(&game::IMapFunds::CreateInert);
    registry.SetDouble<game::IMapLocalSettings>(&game::IMapLocalSettings::CreateInert);
    registry.SetDouble<game::IMapMessageBox>(&game::IMapMessageBox::CreateInert);
    registry.SetDouble<game::IMapModelStartup>(&game::IMapModelStartup::CreateInert);
    registry.SetDouble<game::IMapQuests>(&game::IMapQuests::CreateInert);
    registry.SetDouble<game::IMapQuestsList>(&game::IMapQuestsList::CreateInert);
    registry.SetDouble<game::IMapSales>(&game::IMapSales::CreateInert);
    registry.SetDouble<game::IMapSaveManager>(&game::IMapSaveManager::CreateInert);
    registry.SetDouble<game::IMapScreen>(&game::IMapScreen::CreateInert);
    registry.SetDouble<game::IMapServicesList>(&game::IMapServicesList::CreateInert);
    registry.SetDouble<game::IMapStatistics>(&game::IMapStatistics::CreateInert);
    registry.SetDouble<game::IMapTriggers>(&game::IMapTriggers::CreateInert);
    registry.SetDouble<game::IMapTutorial>(&game::IMapTutorial::CreateInert);
    registry.SetDouble<game::IMapVisit>(&game::IMapVisit::CreateInert);
    registry.SetDouble<game::IMapVisitTick>(&game::IMapVisitTick::CreateInert);
    registry.SetDouble<game::IMapWindowTutorial>(&game::IMapWindowTutorial::CreateInert);
    registry.SetDouble<game::IMapWindowsStartup>(&game::IMapWindowsStartup::CreateInert);
    registry.SetDouble<game::IMapZoomEvents>(&game::IMapZoomEvents::CreateInert);
    registry.SetDouble<game::IOccupationWindows>(&game::IOccupationWindows::CreateInert);
    registry.SetDouble<game::IOnlineLogFolder>(&game::IOnlineLogFolder::CreateInert);
    registry.SetDouble<game::IOnlineMessageBox>(&game::IOnlineMessageBox::CreateInert);
    registry.SetDouble<game::IOnlineStartup>(&game::IOnlineStartup::CreateInert);
    registry.SetDouble<game::IPersonAvatars>(&game::IPersonAvatars::CreateInert);
    registry.SetDouble<game::IPurchaseEvents>(&game::IPurchaseEvents::CreateInert);
    registry.SetDouble<game::IPurchaseGems>(&game::IPurchaseGems::CreateInert);
    registry.SetDouble<game::IPurchaseGrants>(&game::IPurchaseGrants::CreateInert);
    registry.SetDouble<game::IPurchaseMapBank>(&game::IPurchaseMapBank::CreateInert);
    registry.SetDouble<game::IPurchaseObservers>(&game::IPurchaseObservers::CreateInert);
    registry.SetDouble<game::IPurchaseSaveManager>(&game::IPurchaseSaveManager::CreateInert);
    registry.SetDouble<game::IPurchaseStatistics>(&game::IPurchaseStatistics::CreateInert);
    registry.SetDouble<game::IQuestManager>(&game::IQuestManager::CreateInert);
    registry.SetDouble<game::IQuestsStartup>(&game::IQuestsStartup::CreateInert);
    registry.SetDouble<game::IRandomSource>(&game::IRandomSource::CreateInert);
    registry.SetDouble<game::IRewardsEventSeam>(&game::IRewardsEventSeam::CreateInert);
    registry.SetDouble<game::IRewardsMapSeam>(&game::IRewardsMapSeam::CreateInert);
    registry.SetDouble<game::ISaleWindows>(&game::ISaleWindows::CreateInert);
    registry.SetDouble<game::ISaveLocalState>(&game::ISaveLocalState::CreateInert);
    registry.SetDouble<game::ISaveManager>(&game::ISaveManager::CreateInert);
    registry.SetDouble<game::IScheduleHost>(&game::IScheduleHost::CreateInert);
    registry.SetDouble<game::ISessionSettings>(&game::ISessionSettings::CreateInert);
    registry.SetDouble<game::IStatistics>(&game::IStatistics::CreateInert);
    registry.SetDouble<game::ITriggerManager>(&game::ITriggerManager::CreateInert);
    registry.SetDouble<game::ITriggerMapBuildings>(&game::ITriggerMapBuildings::CreateInert);
    registry.SetDouble<game::ITriggerQuestSink>(&game::ITriggerQuestSink::CreateInert);
    registry.SetDouble<game::ITriggerStatistics>(&game::ITriggerStatistics::CreateInert);
    registry.SetDouble<game::ITriggerTutorialSink>(&game::ITriggerTutorialSink::CreateInert);
    registry.SetDouble<game::ITutorial>(&game::ITutorial::CreateInert);
    registry.SetDouble<game::ITutorialMapLevel>(&game::ITutorialMapLevel::CreateInert);
    registry.SetDouble<game::IUserIdentity>(&game::IUserIdentity::CreateInert);
    registry.SetDouble<game::IWindowsCoreStartup>(&game::IWindowsCoreStartup::CreateInert);
}

} // namespace testing_support

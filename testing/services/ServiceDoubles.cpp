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

// Hands the registry one factory per interface. Each entry takes the address of a CreateDouble, so
// a program that links this function needs all of them defined. A new interface therefore needs
// two things: a CreateDouble definition and an entry here.
void RegisterServiceDoubles()
{
    // Held by reference, so the entries land in the same registry that RegisterServiceDouble
    // reaches through Instance().
    game::CServiceRegistry& registry = game::CServiceRegistry::Instance();
    // The type argument and the factory must name the same interface. The function itself is
    // passed, not its result, which lets the start-up doubles hold back their log message until
    // they are asked for. Entries are sorted by interface name with capitals before small letters,
    // so IEventWindows comes before IEventsDebugMode.
    registry.SetDouble<game::IAvatarPictures>(&game::IAvatarPictures::CreateDouble);
    registry.SetDouble<game::IBankPurchases>(&game::IBankPurchases::CreateDouble);
    registry.SetDouble<game::IBuildingStatistics>(&game::IBuildingStatistics::CreateDouble);
    // This double does real work: it positions the window and calls ShowModal on the parent, so a
    // test needs a usable parent window. Its factory is in SaleDoubles.cpp beside the one of
    // ISaleWindows.
    registry.SetDouble<game::ICenteredWindowQueue>(&game::ICenteredWindowQueue::CreateDouble);
    registry.SetDouble<game::IChestFeeds>(&game::IChestFeeds::CreateDouble);
    registry.SetDouble<game::IChestRoundWindows>(&game::IChestRoundWindows::CreateDouble);
    registry.SetDouble<game::IChestScreen>(&game::IChestScreen::CreateDouble);
    registry.SetDouble<game::IChestWindows>(&game::IChestWindows::CreateDouble);
    registry.SetDouble<game::ICollectionsScreen>(&game::ICollectionsScreen::CreateDouble);
    registry.SetDouble<game::ICollectionsStatistics>(&game::ICollectionsStatistics::CreateDouble);
    registry.SetDouble<game::ICommunityLinks>(&game::ICommunityLinks::CreateDouble);
    registry.SetDouble<game::IConditionGuidance>(&game::IConditionGuidance::CreateDouble);
    registry.SetDouble<game::ICurrentMap>(&game::ICurrentMap::CreateDouble);
    registry.SetDouble<game::IDecorQuestButton>(&game::IDecorQuestButton::CreateDouble);
    registry.SetDouble<game::IDecorQuestList>(&game::IDecorQuestList::CreateDouble);
    registry.SetDouble<game::IDecorQuestWindows>(&game::IDecorQuestWindows::CreateDouble);
    registry.SetDouble<game::IDecorScreen>(&game::IDecorScreen::CreateDouble);
    registry.SetDouble<game::IDownloadingEventsSchedule>(&game::IDownloadingEventsSchedule::CreateDouble);
    registry.SetDouble<game::IDownloadingHost>(&game::IDownloadingHost::CreateDouble);
    registry.SetDouble<game::IEconomyBank>(&game::IEconomyBank::CreateDouble);
    registry.SetDouble<game::IEconomyHints>(&game::IEconomyHints::CreateDouble);
    registry.SetDouble<game::IEconomyMap>(&game::IEconomyMap::CreateDouble);
    registry.SetDouble<game::IEconomyWindows>(&game::IEconomyWindows::CreateDouble);
    registry.SetDouble<game::IEntryAddress>(&game::IEntryAddress::CreateDouble);
    registry.SetDouble<game::IEventLeave>(&game::IEventLeave::CreateDouble);
    registry.SetDouble<game::IEventMapWindows>(&game::IEventMapWindows::CreateDouble);
    registry.SetDouble<game::IEventPurchases>(&game::IEventPurchases::CreateDouble);
    registry.SetDouble<game::IEventRunningReplies>(&game::IEventRunningReplies::CreateDouble);
    registry.SetDouble<game::IEventScreen>(&game::IEventScreen::CreateDouble);
    registry.SetDouble<game::IEventSideWindows>(&game::IEventSideWindows::CreateDouble);
    registry.SetDouble<game::IEventSpendContext>(&game::IEventSpendContext::CreateDouble);
    registry.SetDouble<game::IEventStates>(&game::IEventStates::CreateDouble);
    registry.SetDouble<game::IEventStatistics>(&game::IEventStatistics::CreateDouble);
    registry.SetDouble<game::IEventTutorial>(&game::IEventTutorial::CreateDouble);
    registry.SetDouble<game::IEventWindowClose>(&game::IEventWindowClose::CreateDouble);
    registry.SetDouble<game::IEventWindows>(&game::IEventWindows::CreateDouble);
    registry.SetDouble<game::IEventsDebugMode>(&game::IEventsDebugMode::CreateDouble);
    registry.SetDouble<game::IEventsFolder>(&game::IEventsFolder::CreateDouble);
    registry.SetDouble<game::IEventsMapHogs>(&game::IEventsMapHogs::CreateDouble);
    registry.SetDouble<game::IEventsSchedule>(&game::IEventsSchedule::CreateDouble);
    // The first of eight entries whose factories are in StartupDoubles.cpp. Each of those writes a
    // log line when it creates its double, so a test's log shows which start-up parts it ran
    // without.
    registry.SetDouble<game::IEventsStartup>(&game::IEventsStartup::CreateDouble);
    registry.SetDouble<game::IGameClock>(&game::IGameClock::CreateDouble);
    // BuildStaticData reports true with nothing built, so code under test passes that check and
    // still has no descriptions or funds holder to work with.
    registry.SetDouble<game::IGameDataStartup>(&game::IGameDataStartup::CreateDouble);
    registry.SetDouble<game::IGameSession>(&game::IGameSession::CreateDouble);
    registry.SetDouble<game::IHogBoosterTutorial>(&game::IHogBoosterTutorial::CreateDouble);
    registry.SetDouble<game::IHogChestLoot>(&game::IHogChestLoot::CreateDouble);
    registry.SetDouble<game::IHogEventEnergyBank>(&game::IHogEventEnergyBank::CreateDouble);
    registry.SetDouble<game::IHogFriends>(&game::IHogFriends::CreateDouble);
    registry.SetDouble<game::IHogFriendsHintWindow>(&game::IHogFriendsHintWindow::CreateDouble);
    registry.SetDouble<game::IHogHintReports>(&game::IHogHintReports::CreateDouble);
    registry.SetDouble<game::IHogLeaderboard>(&game::IHogLeaderboard::CreateDouble);
    registry.SetDouble<game::IHogMapWindow>(&game::IHogMapWindow::CreateDouble);
    registry.SetDouble<game::IHogPunishmentWindows>(&game::IHogPunishmentWindows::CreateDouble);
    registry.SetDouble<game::IHogRoundLevels>(&game::IHogRoundLevels::CreateDouble);
    registry.SetDouble<game::IHogRoundWindows>(&game::IHogRoundWindows::CreateDouble);
    registry.SetDouble<game::IHogStartSales>(&game::IHogStartSales::CreateDouble);
    registry.SetDouble<game::IHogStartWindows>(&game::IHogStartWindows::CreateDouble);
    registry.SetDouble<game::IHogTutorial>(&game::IHogTutorial::CreateDouble);
    registry.SetDouble<game::IHogWindowTutorial>(&game::IHogWindowTutorial::CreateDouble);
    // OpenHogWindow gives null and GetOpenRound gives no value, so the two answers agree that no
    // round is open. A replacement should keep them in step as well.
    registry.SetDouble<game::IHogWindowsStartup>(&game::IHogWindowsStartup::CreateDouble);
    // A separate interface from IPurchaseMapBank, so a test whose code reaches the bank through
    // both has to install both.
    registry.SetDouble<game::IMapBank>(&game::IMapBank::CreateDouble);
    registry.SetDouble<game::IMapBoosterEvents>(&game::IMapBoosterEvents::CreateDouble);
    registry.SetDouble<game::IMapBoosterStatistics>(&game::IMapBoosterStatistics::CreateDouble);
    registry.SetDouble<game::IMapCrossPromotion>(&game::IMapCrossPromotion::CreateDouble);
    registry.SetDouble<game::IMapDecorations>(&game::IMapDecorations::CreateDouble);
    registry.SetDouble<game::IMapEventSchedule>(&game::IMapEventSchedule::CreateDouble);
    registry.SetDouble<game::IMapEventWindow>(&game::IMapEventWindow::CreateDouble);
    registry.SetDouble<game::IMapFriendsTick>(&game::IMapFriendsTick::CreateDouble);
    registry.SetDouble<game::IMapFunds>(&game::IMapFunds::CreateDouble);
    registry.SetDouble<game::IMapLocalSettings>(&game::IMapLocalSettings::CreateDouble);
    registry.SetDouble<game::IMapMessageBox>(&game::IMapMessageBox::CreateDouble);
    // HasCurrentMap is false, in step with the null window from IMapWindowsStartup and the null
    // answers of IRewardsMap. A test that installs a map in one of them should look at the others,
    // or its code sees a map in one place and none in another.
    registry.SetDouble<game::IMapModelStartup>(&game::IMapModelStartup::CreateDouble);
    registry.SetDouble<game::IMapQuests>(&game::IMapQuests::CreateDouble);
    registry.SetDouble<game::IMapQuestsList>(&game::IMapQuestsList::CreateDouble);
    registry.SetDouble<game::IMapSales>(&game::IMapSales::CreateDouble);
    // One of three save manager interfaces in this list, with IPurchaseSaveManager and
    // ISaveManager. A test that counts saves has to install each one its code uses.
    registry.SetDouble<game::IMapSaveManager>(&game::IMapSaveManager::CreateDouble);
    registry.SetDouble<game::IMapScreen>(&game::IMapScreen::CreateDouble);
    registry.SetDouble<game::IMapServicesList>(&game::IMapServicesList::CreateDouble);
    registry.SetDouble<game::IMapStatistics>(&game::IMapStatistics::CreateDouble);
    registry.SetDouble<game::IMapTriggers>(&game::IMapTriggers::CreateDouble);
    registry.SetDouble<game::IMapTutorial>(&game::IMapTutorial::CreateDouble);
    registry.SetDouble<game::IMapVisit>(&game::IMapVisit::CreateDouble);
    registry.SetDouble<game::IMapVisitTick>(&game::IMapVisitTick::CreateDouble);
    registry.SetDouble<game::IMapWindowTutorial>(&game::IMapWindowTutorial::CreateDouble);
    // CreateMapWindow returns null, so a start-up test must either accept an end without a map
    // screen or install its own implementation.
    registry.SetDouble<game::IMapWindowsStartup>(&game::IMapWindowsStartup::CreateDouble);
    registry.SetDouble<game::IMapZoomEvents>(&game::IMapZoomEvents::CreateDouble);
    // The two open calls drop their callback, unlike the IOnlineMessageBox double, which calls it
    // at once. A test that follows what happens after an artefact window closes needs its own
    // implementation.
    registry.SetDouble<game::IOccupationWindows>(&game::IOccupationWindows::CreateDouble);
    // Code that joins a file name to this folder must cope with an empty first part.
    registry.SetDouble<game::IOnlineLogFolder>(&game::IOnlineLogFolder::CreateDouble);
    // The box closes at once with 0, so a test of any other answer has to install a message box
    // that passes that value.
    registry.SetDouble<game::IOnlineMessageBox>(&game::IOnlineMessageBox::CreateDouble);
    // By its log message this double announces the login at once and applies no stored game, so a
    // test of a restored game has to install its own.
    registry.SetDouble<game::IOnlineStartup>(&game::IOnlineStartup::CreateDouble);
    // The widget does not show whether ShowAvatar was called, so a test that cares has to count
    // the calls in its own implementation.
    registry.SetDouble<game::IPersonAvatars>(&game::IPersonAvatars::CreateDouble);
    // GetCurrentEvent returns false, in step with IRewardsEvent, whose running event is null. A
    // test of a purchase during an event has to install both if its code asks both.
    registry.SetDouble<game::IPurchaseEvents>(&game::IPurchaseEvents::CreateDouble);
    // A purchase test sees no gems arrive through this double; to check the amount, install one
    // that adds up what AddRealGems is given.
    registry.SetDouble<game::IPurchaseGems>(&game::IPurchaseGems::CreateDouble);
    // WasGranted never turns true, so a test that a repeated purchase is granted just once needs
    // an implementation that remembers what Record was given.
    registry.SetDouble<game::IPurchaseGrants>(&game::IPurchaseGrants::CreateDouble);
    // CurrentBank is null, so a test of a purchase made on a map has to install a bank to see
    // anything paid into it.
    registry.SetDouble<game::IPurchaseMapBank>(&game::IPurchaseMapBank::CreateDouble);
    registry.SetDouble<game::IPurchaseObservers>(&game::IPurchaseObservers::CreateDouble);
    // StoreSessionSaveId does not reach the ISaveLocalState double, so a test cannot find the call
    // by reading the id there.
    registry.SetDouble<game::IPurchaseSaveManager>(&game::IPurchaseSaveManager::CreateDouble);
    // Plain, sale and event purchases are dropped alike, so a test of which of the three reports
    // is sent has to record them itself.
    registry.SetDouble<game::IPurchaseStatistics>(&game::IPurchaseStatistics::CreateDouble);
    // No quest id is treated specially: availability and completion are false for any id, even for
    // the "no_quest" that GetCurrentStoryQuestId returns.
    registry.SetDouble<game::IQuestManager>(&game::IQuestManager::CreateDouble);
    // IsTutorialActive and IsIntroQuestComplete are both false: no tutorial runs, yet the intro
    // quest does not count as done. A test of play after the intro has to install its own.
    registry.SetDouble<game::IQuestsStartup>(&game::IQuestsStartup::CreateDouble);
    registry.SetDouble<game::IRandomSource>(&game::IRandomSource::CreateDouble);
    // GetRunningEvent is null, so rewards that depend on a running event cannot be tested until
    // one is installed.
    registry.SetDouble<game::IRewardsEvent>(&game::IRewardsEvent::CreateDouble);
    // GrantDecor and AddQuestConditionProgress return false, so a test of rewards given on the map
    // sees them refused unless it installs a map that accepts them.
    registry.SetDouble<game::IRewardsMap>(&game::IRewardsMap::CreateDouble);
    // Both open calls return nothing and do nothing, so the caller gets no sign that the sale was
    // not shown.
    registry.SetDouble<game::ISaleWindows>(&game::ISaleWindows::CreateDouble);
    // Unlike the ISaveManager double this one keeps state: an id that was set is read back later.
    // Tests that share the instance share the id too, so each should set it before relying on it.
    registry.SetDouble<game::ISaveLocalState>(&game::ISaveLocalState::CreateDouble);
    // Saves are silent: there is no result to check and no count, so a test that expects a save
    // must install an implementation that notes the call.
    registry.SetDouble<game::ISaveManager>(&game::ISaveManager::CreateDouble);
    // No activation is ever reported. A test of pausing or resuming a schedule needs a host that
    // keeps the listeners and calls them with true or false.
    registry.SetDouble<game::IScheduleHost>(&game::IScheduleHost::CreateDouble);
    // Setters are ignored, so a test that changes a volume or the screen mode and reads it back
    // needs an implementation with fields behind it.
    registry.SetDouble<game::ISessionSettings>(&game::ISessionSettings::CreateDouble);
    // This interface covers gem spending and lacking resources; premium purchases go through
    // IPurchaseStatistics, so a test of both kinds of report installs both.
    registry.SetDouble<game::IStatistics>(&game::IStatistics::CreateDouble);
    registry.SetDouble<game::ITriggerManager>(&game::ITriggerManager::CreateDouble);
    registry.SetDouble<game::ITriggerMapBuildings>(&game::ITriggerMapBuildings::CreateDouble);
    registry.SetDouble<game::ITriggerQuestSink>(&game::ITriggerQuestSink::CreateDouble);
    registry.SetDouble<game::ITriggerStatistics>(&game::ITriggerStatistics::CreateDouble);
    registry.SetDouble<game::ITriggerTutorialSink>(&game::ITriggerTutorialSink::CreateDouble);
    registry.SetDouble<game::ITutorial>(&game::ITutorial::CreateDouble);
    registry.SetDouble<game::ITutorialMapLevel>(&game::ITutorialMapLevel::CreateDouble);
    registry.SetDouble<game::IUserIdentity>(&game::IUserIdentity::CreateDouble);
    // The loading window's countdown listeners run inside SetCountdown or ConnectCountdownElapsed,
    // and the intro's callback runs inside ShowIntroWindow. A start-up test therefore passes these
    // steps without waiting, but callbacks arrive before the call that caused them has returned.
    registry.SetDouble<game::IWindowsCoreStartup>(&game::IWindowsCoreStartup::CreateDouble);
}

} // namespace testing_support

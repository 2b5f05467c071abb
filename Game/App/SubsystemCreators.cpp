// The later subsystems' creators for the game's registrations. Each subsystem that builds a class
// of a registration row provides it from its own registration function, and that function is
// called here, before the application starts:
//
//   game windows core:   "button_widget", "list_box_widget", "scrolled_list", "list_scroll_widget",
//                        "avatar_image_widget", "carousel_widget", "custom_image_widget"; "DroppedItem"
//   hidden-object round: "hog_hint_button", "resource_view_widget", "resource_v_view_widget",
//                        "hog_boosters_list_widget", "hog_booster_widget", "gui_hog_panel_list_widget",
//                        "reward_view_widget"; the concrete boosters of the funds holder's list
//   quests:              "questst_list_widget"
//   map windows:         "house_info_widget_pc", "artefacts_scroll_widget", "requirements_widget"
//   online services:     "alliance_scroll_widget"
//   map model:           the map object types but "DroppedItem", "HogEntry" and the events' three; the
//                        minigames "building", "hog_entry", "start"
//   hidden-object entry: "HogEntry"
//   event map objects:   "standard_entity_place", "event_hog_place", "event_energy_house"
//
// docs/game-application.md shows the form of such a function.

#include "Game/App/GameRegistrations.h"
#include "Game/App/HogHintReports.h"
#include "Game/App/NoApplicationServices.h"
#include "Game/Chest/CChest.h"
#include "Game/Chest/Windows/ChestRoundWindows.h"
#include "Game/Decor/CDecorPlace.h"
#include "Game/Decor/DecorMapDecorations.h"
#include "Game/Services/ChestFeeds.h"
#include "Game/Services/HogChestLoot.h"
#include "Game/Services/MapDecorations.h"

#include "Game/App/CGamePaths.h"
#include "Game/App/CLocalState.h"
#include "Game/App/DownloadingHost.h"
#include "Game/Chest/Windows/ChestWindows.h"
#include "Game/Decor/Windows/DecorWindows.h"
#include "Game/Dlc/DlcStartup.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/EconomyStartup.h"
#include "Game/Events/Map/EventMapObjects.h"
#include "Game/Events/Running/EventsServices.h"
#include "Game/Events/Windows/EventsWindowsServices.h"
#include "Game/Hog/Entry/CHogEntry.h"
#include "Game/Hog/Hints/HogHints.h"
#include "Game/Hog/HogBoosterHint.h"
#include "Game/Hog/HogHudWidgets.h"
#include "Game/Hog/Purchase/HogPurchaseServices.h"
#include "Game/Hog/Start/HogStartServices.h"
#include "Game/Hog/Windows/HogWindowsServices.h"
#include "Game/Map/CMapBoosters.h"
#include "Game/Map/MapMinigames.h"
#include "Game/Map/MapModelServices.h"
#include "Game/Map/Windows/Buildings/BuildingWindowsServices.h"
#include "Game/Map/Windows/CServicesList.h"
#include "Game/Map/Windows/MapWindowsServices.h"
#include "Game/Online/CStatistics.h"
#include "Game/Online/CUserManager.h"
#include "Game/Online/IdentityStartup.h"
#include "Game/Online/ServerSettings.h"
#include "Game/Purchase/CPurchaseManager.h"
#include "Game/Purchase/MapBankServices.h"
#include "Game/Quests/QuestServices.h"
#include "Game/Quests/Windows/QuestWindowsServices.h"
#include "Game/Sales/SalesServices.h"
#include "Game/Sales/Windows/SaleWindows.h"
#include "Game/Saves/SavesStartup.h"
#include "Game/Services/BankPurchases.h"
#include "Game/Services/EconomyHints.h"
#include "Game/Services/EconomyMap.h"
#include "Game/Services/EconomyWindows.h"
#include "Game/Services/EntryAddress.h"
#include "Game/Services/EventsFolder.h"
#include "Game/Services/EventsMapHogs.h"
#include "Game/Services/HogHintReports.h"
#include "Game/Services/IGameSession.h"
#include "Game/Services/PurchaseObservers.h"
#include "Game/Services/SessionSettings.h"
#include "Game/Services/IOnlineLogFolder.h"
#include "Game/Services/IOnlineMessageBox.h"
#include "Game/Services/MapModelStartup.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/MapZoomEvents.h"
#include "Game/Services/OnlineStartup.h"
#include "Game/Services/PurchaseGems.h"
#include "Game/Services/PurchaseGrants.h"
#include "Game/Services/PurchaseStatistics.h"
#include "Game/Services/QuestManager.h"
#include "Game/Services/QuestsStartup.h"
#include "Game/Services/SaveLocalState.h"
#include "Game/Services/ScheduleHost.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/Statistics.h"
#include "Game/Services/TriggerManager.h"
#include "Game/Services/TriggerMapBuildings.h"
#include "Game/Services/TriggerQuestSink.h"
#include "Game/Services/TriggerStatistics.h"
#include "Game/Services/UserIdentity.h"
#include "Game/Services/WindowsCoreStartup.h"
#include "Game/State/Root/CGameState.h"
#include "Game/Social/CAllianceScrollWidget.h"
#include "Game/Social/SocialServices.h"
#include "Game/Triggers/CTriggerManager.h"
#include "Game/Triggers/TriggerServices.h"
#include "Game/Tutorial/CTutorial.h"
#include "Game/Tutorial/TutorialServices.h"
#include "Game/Visits/VisitServices.h"
#include "Game/Windows/Base/EconomyWindows.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Collections/CArtefactsScrollWidget.h"
#include "Game/Windows/Rewards/RewardsRegistrations.h"
#include "Game/Windows/Session/WindowsCoreStartup.h"
#include "Game/Windows/Widgets/WidgetRegistrations.h"
#include "os/folders.h"
#include "os/known_folders.h"

#include "engine/TextConv.h"
#include "engine/gui/CToolTipHelperWidget.h"

namespace game
{

void ProvideSubsystemCreators()
{
    ProvideGenericWidgetCreators();
    ProvideRewardsCreators();
    ProvideMapModelCreators();
    ProvideHogEntryCreators();
    ProvideMapWindowsCreators();
    ProvideBuildingWindowsCreators();
    ProvideChestCreators();
    ProvideEventMapCreators();
    ProvideDecorCreators();
    ProvideHogCreators();
    ProvideCollectionsWidgetCreators();
    ProvideQuestWindowsCreators();
    ProvideSocialWidgetCreators();
}

namespace
{

// The internet monitor polls the entry host of the game's HTTP settings.
class CEntryAddress : public IEntryAddress
{
public:
    EntryHostPort GetEntryHostPort() override
    {
        const std::optional<ServerAddress> address = GetEntryAddress();
        if (!address)
            return {};
        return {address->host, std::to_string(address->port)};
    }
};

// The online services' notices as game message boxes over the top window; without a window nothing
// shows, and the notice counts as closed with result 0.
class COnlineMessageBox : public IOnlineMessageBox
{
public:
    void Show(const std::string& text, std::function<void(int)> onClosed) override
    {
        ob::gui::CWindow* top = ob::core::GetTopWindow();
        CMessageBox* box = top != nullptr ? ShowMessageBox(*top, ob::Utf8ToWide(text), 0, false) : nullptr;
        if (box == nullptr)
        {
            if (onClosed)
                onClosed(0);
            return;
        }
        if (onClosed)
            box->closed.Connect(std::move(onClosed));
    }
};

class COnlineLogFolder : public IOnlineLogFolder
{
public:
    std::string GetLogFolder() override { return CGamePaths::Instance().GetLogPath().ToUtf8(); }
};

// The event files: the properties folder's "events"; none before the game's folders are known.
// Event content that ships packed with the game (no schedule downloaded yet) is read where the
// game is installed.
class CEventsFolder : public IEventsFolder
{
public:
    std::string GetEventsFolder() override
    {
        const CGamePaths& paths = CGamePaths::Instance();
        if (paths.GetRootPath().Empty())
            return {};
        const std::string downloaded = ob::fs::JoinPath(paths.GetPropertiesPath(), u"events").ToUtf8();
        if (os::IsFile(downloaded + "/schedule.xml"))
            return downloaded;
        const std::string program = os::ExecutablePath();
        const size_t slash = program.rfind('/');
        const std::string shipped =
            slash == std::string::npos ? std::string() : program.substr(0, slash) + "/properties/events";
        return !shipped.empty() && os::IsFile(shipped + "/schedule.xml") ? shipped : downloaded;
    }
};

// Bought gems reach the funds holder on the main thread (the purchase handler queues them there).
class CPurchaseGems : public IPurchaseGems
{
public:
    void AddRealGems(int amount) override
    {
        if (CFundsHolder* holder = CFundsHolder::Instance())
            holder->AddRealGems(amount);
    }
};

// The purchase grants' record, in the saved game beside the bought gems (main thread).
class CPurchaseGrants : public IPurchaseGrants
{
public:
    static constexpr size_t kKept = 15;

    bool WasGranted(const std::string& digest) const override
    {
        const CGameState* state = CGameState::Get();
        if (state == nullptr)
            return false;
        const auto& granted = state->m_FundsState.m_GrantedPurchases;
        for (size_t i = 0; i < granted.Size(); ++i)
            if (granted.At(i).View() == digest)
                return true;
        return false;
    }
    void Record(const std::string& digest) override
    {
        CGameState* state = CGameState::Get();
        if (state == nullptr || WasGranted(digest))
            return;
        auto& granted = state->m_FundsState.m_GrantedPurchases;
        std::vector<ob::ShortString> kept;
        for (size_t i = granted.Size() >= kKept ? granted.Size() - kKept + 1 : 0; i < granted.Size(); ++i)
            kept.push_back(granted.At(i));
        kept.emplace_back(std::string_view(digest));
        granted.Clear();
        for (const ob::ShortString& one : kept)
            granted.Append() = one;
    }
    bool Store() override
    {
        CGameState* state = CGameState::Get();
        return state != nullptr && state->SaveIfAllowed(true);
    }
};

// The map's view of the player's funds, over the funds holder (main thread).
class CMapFunds : public IMapFunds
{
public:
    int GetGems() const override
    {
        const CFundsHolder* holder = CFundsHolder::Instance();
        return holder != nullptr ? holder->GetGems() : 0;
    }
    GemPayment PayGems(int price) override
    {
        // All or nothing, and no save here: the map grants what it bought and then saves once, so
        // that no stored game holds the spend without the grant.
        CFundsHolder* holder = CFundsHolder::Instance();
        if (holder == nullptr || price < 0 || holder->GetGems() < price)
            return {};
        const auto [earned, bought] = holder->SpendGems(price);
        return {true, earned, bought};
    }
    bool IsHintItem(const std::string& artefact) const override
    {
        return CGameArtefact(ob::ShortString(artefact.c_str()), 0).IsHintCollectionItem();
    }
    std::optional<int> GetBaseCapacity(const std::string& resource) const override
    {
        const CFundsHolder* holder = CFundsHolder::Instance();
        if (holder == nullptr)
            return std::nullopt;
        for (const CGameResource& own : holder->GetResources())
            if (own.GetName().Equals(ob::ShortString(resource.c_str())))
                return own.GetMinStorage();
        return std::nullopt;
    }
    void RemoveArtefact(const std::string& artefact, int count) override
    {
        if (CFundsHolder* holder = CFundsHolder::Instance())
            holder->RemoveArtefacts({CGameArtefact(ob::ShortString(artefact.c_str()), count)});
    }
    void EmitFundsChanged() override
    {
        if (CFundsHolder* holder = CFundsHolder::Instance())
            holder->GetFundsChanged().Emit();
    }
};

// What the economy reads of the map: the current map's chest and the booster manager it owns.
class CCurrentMapEconomy : public IEconomyMap
{
public:
    std::optional<EconomyChestView> GetCurrentChest() const override { return GetCurrentChestView(); }
    std::set<std::string> GetChestDropArtefacts(std::string_view sceneId) const override
    {
        return GetCurrentChestDropArtefacts(sceneId);
    }
    std::shared_ptr<IEconomyMapBoosters> CreateMapBoosterManager() override
    {
        return game::CreateMapBoosterManager();
    }
};

// The map screens' zoom gestures to the trigger manager.
class CMapZoomEvents : public IMapZoomEvents
{
public:
    void OnZoomDoubleClick() override { CTriggerManager::Instance().OnZoomDoubleClick(); }
    void OnZoomScroll() override { CTriggerManager::Instance().OnZoomScroll(); }
};

// The bank windows buy and ask prices through the purchase manager (the price request on the bank
// window's own thread).
class CBankPurchases : public IBankPurchases
{
public:
    void Purchase(std::string_view purchaseId) override
    {
        purchase::CPurchaseManager::Instance().Purchase(std::string(purchaseId));
    }
    void RequestPrices(const std::vector<std::string>& productIds) override
    {
        purchase::CPurchaseManager::Instance().RequestPrices(productIds);
    }
};

// The map's "proof_purchase" is the session's.
class CMapLocalSettings : public IMapLocalSettings
{
public:
    bool IsProofPurchase() const override { return Service<IGameSession>()->GetProofPurchase(); }
};

// The purchase handler's statistics of a bought pack.
class CPurchaseStatistics : public IPurchaseStatistics
{
public:
    void SendPremiumBuying(const std::string& purchaseId, int centPrice) override
    {
        CStatistics::SendPremiumPurchase(purchaseId, centPrice);
    }
    void SendSalePremiumBuying(const std::string& purchaseId, int centPrice) override
    {
        CStatistics::SendSalePurchase(purchaseId, centPrice);
    }
    void SendEventPremiumBuying(const std::string& eventName, const std::string& stageText,
                                const std::string& purchaseId, int centPrice) override
    {
        CStatistics::SendPremiumBuying(eventName, stageText, purchaseId, centPrice);
    }
};

// The bank's player: the guid the game server gave (empty until then).
class CUserIdentity : public IUserIdentity
{
public:
    std::string GetUserId() const override
    {
        return CUserManager::Exists() ? CUserManager::Instance().GetGuid() : std::string();
    }
};

// The quest statistics of the trigger manager's deferred quest events.
class CTriggerStatistics : public ITriggerStatistics
{
public:
    void SendQuestEvent(std::string_view questId, std::string_view lineId, bool isQuestLine,
                        bool started) override
    {
        CStatistics::SendQuestEvent(questId, lineId, isQuestLine, started);
    }
};

// What the chest reports: a won chest round to the triggers, its opening and its paid extension to
// the statistics.
class CChestFeeds : public IChestFeeds
{
public:
    void OnHogSearch(const std::string& objectId) override
    {
        CTriggerManager::Instance().OnHogSearch(objectId);
    }
    void SendOpenChest(const std::string& boosterId) override { CStatistics::SendChestOpened(boosterId); }
    void SendExtendGemsSpent(int promo, int real) override
    {
        CStatistics::SendItemGemsSpent("extend", promo, real);
        CStatistics::SendGemsSpent("all", "chests", "extend", promo, real);
    }
};

// The save manager's view of the local state: the id of this device's last upload.
class CSaveLocalState : public ISaveLocalState
{
public:
    std::string GetSessionSaveId() const override
    {
        const CLocalState* state = CLocalState::Get();
        return state != nullptr ? state->m_SessionSaveId.Get() : std::string();
    }
    void SetSessionSaveId(const std::string& id) override
    {
        if (CLocalState* state = CLocalState::Get())
            state->m_SessionSaveId.Set(id);
    }
    void Save() override
    {
        if (CLocalState* state = CLocalState::Get())
            state->Save();
    }
};

// An implementation installed earlier (a test's stand-in) stays.
template <class I> void InstallUnlessPresent(std::shared_ptr<I> impl)
{
    if (!CServiceRegistry::Instance().IsInstalled<I>())
        InstallService<I>(std::move(impl));
}

} // namespace

std::shared_ptr<IPurchaseObservers> NoPurchaseHandlerObservers()
{
    static const std::shared_ptr<IPurchaseObservers> observers = std::make_shared<CNoPurchaseHandlerObservers>();
    return observers;
}

void InstallSubsystemServices()
{
    InstallUnlessPresent<IScheduleHost>(std::make_shared<CNoApplicationScheduleHost>());
    InstallUnlessPresent<IGameSession>(std::make_shared<CNoApplicationSession>());
    InstallUnlessPresent<ISessionSettings>(std::make_shared<CNoApplicationSettings>());
    InstallUnlessPresent<IPurchaseObservers>(NoPurchaseHandlerObservers());
    InstallUnlessPresent<IGameDataStartup>(MakeEconomyStartup());
    InstallUnlessPresent<IEconomyWindows>(MakeEconomyWindows());
    if (!CServiceRegistry::Instance().IsInstalled<IWindowsCoreStartup>())
        InstallWindowsCoreStartup();
    InstallUnlessPresent<IEntryAddress>(std::make_shared<CEntryAddress>());
    InstallUnlessPresent<IOnlineMessageBox>(std::make_shared<COnlineMessageBox>());
    InstallUnlessPresent<IOnlineLogFolder>(std::make_shared<COnlineLogFolder>());
    InstallUnlessPresent<IPurchaseGems>(std::make_shared<CPurchaseGems>());
    InstallUnlessPresent<IPurchaseGrants>(std::make_shared<CPurchaseGrants>());
    InstallUnlessPresent<IPurchaseStatistics>(std::make_shared<CPurchaseStatistics>());
    InstallUnlessPresent<IBankPurchases>(std::make_shared<CBankPurchases>());
    InstallMapBankServices();
    InstallUnlessPresent<IMapFunds>(std::make_shared<CMapFunds>());
    InstallUnlessPresent<IMapLocalSettings>(std::make_shared<CMapLocalSettings>());
    InstallUnlessPresent<IEconomyMap>(std::make_shared<CCurrentMapEconomy>());
    InstallChestWindowServices();
    InstallDecorWindowServices();
    InstallUnlessPresent<IHogChestLoot>(MakeHogChestLoot());
    InstallUnlessPresent<IMapDecorations>(MakeChestMapDecorations(MakeDecorMapDecorations()));
    InstallUnlessPresent<IOnlineStartup>(
        CreateVisitsOnlineStartup(CreateSocialOnlineStartup(CreateIdentityOnlineStartup(
            CreateSavesOnlineStartup(CreateDlcOnlineStartup(CreateSalesOnlineStartup(nullptr)))))));
    // Players' pictures are kept in the game's root folder, "pictures"; none before the root is known.
    InstallSocialServices(
        []
        {
            const CGamePaths& paths = CGamePaths::Instance();
            if (paths.GetRootPath().Empty())
                return std::string();
            return ob::fs::JoinPath(paths.GetRootPath(), u"pictures").ToUtf8();
        });
    InstallUnlessPresent<IMapSales>(MakeMapSales());
    InstallSaleWindowServices();
    // The chest's button in the services list is the chest's own widget (the key is the chest).
    CServicesList::RegisterButtonMaker("chest_button_widget",
                                       [](const void* key) -> ob::gui::WidgetPtr
                                       {
                                           auto* chest = static_cast<CChest*>(const_cast<void*>(key));
                                           return MakeChestServiceButton(*chest);
                                       });
    InstallUnlessPresent<ISaveLocalState>(std::make_shared<CSaveLocalState>());
    InstallUnlessPresent<IDownloadingHost>(MakeDownloadingHost());
    InstallSaveServices();
    InstallUnlessPresent<IUserIdentity>(std::make_shared<CUserIdentity>());
    if (!CServiceRegistry::Instance().IsInstalled<IStatistics>())
        InstallStatisticsServices();
    InstallBuildingWindowsServices();
    InstallUnlessPresent<ITriggerManager>(MakeTriggerManagerService());
    InstallUnlessPresent<IMapTriggers>(MakeMapTriggersService());
    InstallUnlessPresent<IQuestsStartup>(MakeScriptCommandsStartup(
        MakeTutorialQuestsStartup(CTutorial::Instance(), MakeQuestsStartup(MakeTriggersStartup()))));
    InstallUnlessPresent<IQuestManager>(MakeQuestManagerService());
    InstallUnlessPresent<IMapQuests>(MakeMapQuestsService());
    InstallUnlessPresent<ITriggerQuestSink>(MakeTriggerQuestSink());
    InstallTutorialServices();
    InstallUnlessPresent<IMapZoomEvents>(std::make_shared<CMapZoomEvents>());
    InstallUnlessPresent<ITriggerStatistics>(std::make_shared<CTriggerStatistics>());
    InstallUnlessPresent<IChestFeeds>(std::make_shared<CChestFeeds>());
    InstallUnlessPresent<ITriggerMapBuildings>(MakeTriggerMapBuildings());
    InstallUnlessPresent<IEventsFolder>(std::make_shared<CEventsFolder>());
    InstallUnlessPresent<IEventsMapHogs>(MakeEventsMapHogs());
    InstallEventsWindowsServices();
    InstallEventsServices();
    InstallUnlessPresent<IMapModelStartup>(MakeMapModelStartup());
    InstallUnlessPresent<IHogPunishmentWindows>(MakeHogPunishmentWindows());
    InstallUnlessPresent<IHogWindowsStartup>(MakeHogWindowsStartup());
    InstallUnlessPresent<IHogRoundWindows>(MakeHogRoundWindows());
    InstallUnlessPresent<IHogStartWindows>(MakeHogStartWindows());
    InstallUnlessPresent<IHogFriendsHintWindow>(MakeHogFriendsHintWindow());
    InstallUnlessPresent<IHogBoosterTutorial>(MakeHogBoosterHint());
    InstallMapWindowsServices();
    InstallVisitServices();
    InstallUnlessPresent<IEconomyHints>(MakeHogEconomyHints());
    InstallUnlessPresent<IHogHintReports>(MakeHogHintReports());
}

} // namespace game

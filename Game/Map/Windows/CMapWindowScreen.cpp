// The map window behind the map screen seam, the tutorial's map level and the rewards' current map.
#include "Game/Map/Windows/CMapWindow.h"

#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Economy/Windows/COccupationWindow.h"
#include "Game/Map/CHouse.h"
#include "Game/Map/CMapBoosters.h"
#include "Game/Map/Windows/Buildings/BuildingWindowsServices.h"
#include "Game/Map/Windows/CMapCamera.h"
#include "Game/Map/Windows/CMapWindowCollections.h"
#include "Game/Map/Windows/CMapWindowGuidance.h"
#include "Game/Services/HogMapWindow.h"
#include "Game/Services/MapQuestsList.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/MapServicesList.h"
#include "Game/Services/RewardsMap.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/TutorialMapLevel.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"

#include "qe/CScene.h"
#include "qe/CSceneScript.h"

#include <utility>
#include <vector>

namespace game
{

namespace
{

// The map window as the map model handles windows; it forgets the window when the window goes.
class CMapWindowHandle final : public IWindowHandle
{
public:
    // The window is held as a plain pointer and is not owned, so the handle can outlive it.
    // CScreenService::Forget nulls the pointer when the window goes; after that closing and
    // connecting do nothing and GetWindow gives null.
    explicit CMapWindowHandle(CMapWindow* window) : m_Window(window) {}
    std::shared_ptr<IWindowHandle> GetOwner() override { return nullptr; }
    void PlayCloseEffect() override
    {
        if (m_Window != nullptr)
            m_Window->PlayCloseEffect();
    }
    // A handler passed in after the window has gone is dropped, so it will not be called.
    void ConnectClosed(std::function<void(int)> handler) override
    {
        if (m_Window != nullptr)
            m_Window->closed.Connect(std::move(handler));
    }
    ob::gui::CWindow* GetWindow() override { return m_Window; }
    // Public because CScreenService::Forget clears it directly.
    CMapWindow* m_Window;
};

} // namespace

// The building windows are the building windows library's; the quest lines are the quest list's,
// reached through its seam.
namespace
{

// What the occupation window reads of an occupier, copied when the window opens.
class CCopiedOccupier final : public IOccupier
{
public:
    // The texts and rates come in by value and are moved into the members, so the occupation
    // window can keep reading them after the caller's own strings and rates are gone.
    CCopiedOccupier(std::u16string title, std::u16string description, CFundRates requirement)
        : m_Title(std::move(title)), m_Description(std::move(description)),
          m_Requirement(std::move(requirement))
    {
    }
    ob::WString GetTitle() const override { return ob::WString(m_Title); }
    ob::WString GetDescription() const override { return ob::WString(m_Description); }
    CFundRates GetCurrentLevelRequirement() const override { return m_Requirement; }

private:
    std::u16string m_Title;
    std::u16string m_Description;
    CFundRates m_Requirement;
};

// The map window as the parent of rounds and their finish windows, while it exists.
class CHogMapWindowService final : public IHogMapWindow
{
public:
    explicit CHogMapWindowService(CMapWindow* window) : m_Window(window) {}
    // After Forget the result wraps a null pointer, so a caller has to test it before use.
    ob::gui::WindowPtr GetMapWindow() override { return ob::gui::WindowPtr(m_Window); }
    // Others may still share this object when the window goes, so the pointer is dropped while the
    // object lives on.
    void Forget() { m_Window = nullptr; }

private:
    CMapWindow* m_Window;
};

} // namespace

// One object stands behind three seams and is shared with the registry, so it can outlive the
// window it speaks for. The rule throughout is that a null m_Window means there is no map: queries
// give a neutral answer and commands do nothing. Calls about quests, service buttons and
// collections go to other objects and do not test the window here.
class CMapWindow::CScreenService final : public IMapScreen, public ITutorialMapLevel, public IRewardsMap
{
public:
    // `rewards` is the seam that was current before this one. It must not be null, because the
    // forwarding methods below call through m_Rewards without a test.
    CScreenService(CMapWindow* window, std::shared_ptr<IRewardsMap> rewards)
        : m_Window(window), m_Handle(std::make_shared<CMapWindowHandle>(window)),
          m_Rewards(std::move(rewards))
    {
    }

    // Cuts every tie to the window in one go: the service's own pointer, the handle already given
    // out, the parent for rounds, and the two helpers that were built with the window. Leaving one
    // out would leave a pointer to a destroyed window behind.
    void Forget()
    {
        m_Window = nullptr;
        m_Handle->m_Window = nullptr;
        m_HogMap->Forget();
        m_Collections->Uninstall();
        m_Guidance->Uninstall();
    }

    // ---- IMapScreen ----
    bool Exists() const override { return m_Window != nullptr; }
    // The same handle is given out on each call, so one Forget reaches every holder of it.
    std::shared_ptr<IWindowHandle> Window() override { return m_Window != nullptr ? m_Handle : nullptr; }
    bool IsDecorMode() const override { return m_Window != nullptr && m_Window->IsDecorMode(); }
    bool IsInputOff() const override { return m_Window != nullptr && m_Window->IsInputOff(); }
    // Without a window the HUD counts as shown.
    int GetHudSliderState() const override
    {
        return m_Window != nullptr ? m_Window->GetSlider().GetState() : kHudShown;
    }
    Camera GetCamera() const override
    {
        // A window that has no scene view yet is treated like no window, and the caller gets a
        // default-built Camera.
        if (m_Window == nullptr || m_Window->GetSceneView() == nullptr)
            return {};
        const CSceneView& view = *m_Window->GetSceneView();
        return {view.GetZoom(), view.GetPosition().x, view.GetPosition().y};
    }
    // Coordinates lose their fraction toward zero: 12.9 becomes 12 and -3.7 becomes -3. Without a
    // window `done` is not called, so a caller must not rely on it to finish a sequence.
    void ScrollTo(float x, float y, int durationMs, std::function<void()> done) override
    {
        if (m_Window != nullptr)
            m_Window->ScrollTo({static_cast<int32_t>(x), static_cast<int32_t>(y)}, durationMs,
                               std::move(done));
    }
    // The target is cut to whole units as in ScrollTo, while the zoom keeps its fraction; here too
    // `done` is dropped when there is no window.
    void ZoomTo(float zoom, float x, float y, std::function<void()> done) override
    {
        if (m_Window != nullptr)
            m_Window->ZoomTo(zoom, {static_cast<int32_t>(x), static_cast<int32_t>(y)}, std::move(done));
    }
    void FocusObject(Building* building) override
    {
        if (m_Window != nullptr && building != nullptr)
            m_Window->FocusObject(*building);
    }
    // Unlike FocusObject, this passes null on: both a null building and one that is not a CHouse
    // reach the window as a null house, because the cast yields null for either.
    void ShowHouseWidget(Building* house) override
    {
        if (m_Window != nullptr)
            m_Window->ShowHouseWidget(dynamic_cast<CHouse*>(house));
    }
    void HideHouseWidget() override
    {
        if (m_Window != nullptr)
            m_Window->HideHouseWidget();
    }
    // Goes to the quest list through its service, whether or not the window still exists.
    void RefreshQuestLines() override { Service<IMapQuestsList>()->RefreshQuestLines(); }
    // `key` identifies the button for the later RemoveServiceButton call, so both calls have to
    // pass the same pointer.
    void AddServiceButton(const void* key, const std::string& buttonName, int order) override
    {
        Service<IMapServicesList>()->AddServiceButton(key, buttonName, order);
    }
    void RemoveServiceButton(const void* key) override
    {
        Service<IMapServicesList>()->RemoveServiceButton(key);
    }
    void ShowAfterBlockerWindow(Building* building) override
    {
        if (m_Window != nullptr && building != nullptr)
            OpenAfterBlockerWindow(*m_Window, *building);
    }
    void ShowCrystalsBank() override
    {
        if (m_Window != nullptr)
            OpenCenteredWindow<CCrystalsBankWindow>(*m_Window);
    }
    void ShowPurchaseConfirm(int price, WindowClosed closed) override
    {
        if (m_Window == nullptr)
            return;
        CPurchaseConfirmWindow* window = OpenCenteredWindow<CPurchaseConfirmWindow>(*m_Window, price);
        // An empty callback is not connected, since calling an empty std::function throws. When no
        // window was opened, `closed` is not called at all, so silence is not an answer from the
        // player.
        if (window != nullptr && closed)
            window->closed.Connect(std::move(closed));
    }
    // The fourth argument is part of the interface but is ignored here.
    void ShowInfoWindow(int titleStringId, const std::string& icon, const std::u16string& description,
                        const std::u16string&, WindowClosed closed) override
    {
        if (m_Window == nullptr)
            return;
        // The qualification is needed: inside this class the plain name finds this method, which
        // hides the free function of the same name.
        CInfoWindow* window =
            game::ShowInfoWindow(*m_Window, titleStringId, ob::ShortString(icon.c_str()), description);
        if (window != nullptr && closed)
            window->closed.Connect(std::move(closed));
    }
    void ShowHintCollections(int flag, int tab, const std::string& artefact) override
    {
        m_Collections->ShowHintCollections(flag, tab, artefact);
    }
    void ShowArtefactCollections(const std::string& artefact,
                                 std::shared_ptr<IWindowHandle> returnWindow) override
    {
        m_Collections->ShowArtefactCollections(artefact, returnWindow);
    }
    void ShowBoostWindow(Building* building, WindowClosed closed) override
    {
        if (m_Window != nullptr && building != nullptr)
            OpenBoostWindow(*m_Window, *building, std::move(closed));
    }
    void ShowUpgradeHouseWindow(Building* house, WindowClosed closed) override
    {
        if (m_Window != nullptr && house != nullptr)
            OpenUpgradeHouseWindow(*m_Window, *house, std::move(closed));
    }
    void ShowUpgradeGoalHouseWindow(Building* goalHouse, WindowClosed closed) override
    {
        if (m_Window != nullptr && goalHouse != nullptr)
            OpenUpgradeGoalHouseWindow(*m_Window, *goalHouse, std::move(closed));
    }
    void ShowOccupationWindow(const std::u16string& title, const std::u16string& description,
                              const CFundRates& requirement, WindowClosed closed) override
    {
        if (m_Window == nullptr)
            return;
        // The occupier is a copy on the heap, because the arguments are references that may end
        // with this call while the window stays open.
        COccupationWindow* window = OpenCenteredWindow<COccupationWindow>(
            *m_Window, std::make_shared<CCopiedOccupier>(title, description, requirement));
        // The test of `closed` comes before the move into the lambda; afterwards the local
        // callback can no longer be relied on.
        if (window != nullptr && closed)
            window->closed.Connect([closed = std::move(closed)](int result) { closed(result); });
    }
    // `blocker` is handed on without a null test, unlike the other building windows here, so this
    // dialog can also be asked for with no building.
    void ShowBlockerDialog(const std::u16string& title, const std::u16string& description,
                           const CFundRates& requirements, bool notCovered, Building* blocker,
                           WindowClosed closed) override
    {
        // Uncovered requirements keep the default caption; covered ones ask "$1069".
        if (m_Window != nullptr)
            OpenBlockerDialog(*m_Window, title, description, requirements, notCovered, blocker,
                              std::move(closed));
    }
    void ShowBlockerWindow(Building* blocker) override
    {
        if (m_Window != nullptr && blocker != nullptr)
            OpenBlockerWindow(*m_Window, *blocker);
    }
    void ShowStoreArtefacts(Building* building, const std::string& selectedArtefact) override
    {
        if (m_Window != nullptr && building != nullptr)
            OpenStoreArtefacts(*m_Window, *building, selectedArtefact);
    }

    // ---- ITutorialMapLevel ----
    void PostExternalEvent(const TriggerTutorialMessage& message) override
    {
        // The event needs a window, a map and a loaded level, tested in that order because each is
        // reached through the one before. If one is absent the event is dropped and not kept for
        // later.
        if (m_Window == nullptr || m_Window->GetMap() == nullptr || m_Window->GetMap()->GetLevel() == nullptr)
            return;
        qe::CLevelScripts* scripts = m_Window->GetMap()->GetLevel()->Scripts();
        if (scripts == nullptr)
            return;
        // The scripts take pairs of ShortString, so each name and text is converted, in the
        // message's own order.
        std::vector<std::pair<ob::ShortString, ob::ShortString>> pairs;
        pairs.reserve(message.size());
        for (const auto& [name, text] : message)
            pairs.emplace_back(ob::ShortString(std::string_view(name)),
                               ob::ShortString(std::string_view(text)));
        scripts->OnExternalEvent(pairs);
    }

    // ---- IRewardsMap: the current map; the rest is the previous seam's ----
    CDropManager* GetCurrentMapDropManager() override
    {
        // The manager belongs to the map, so the pointer should be fetched anew for each use and
        // not stored past the map's life.
        return m_Window != nullptr && m_Window->GetMap() != nullptr ? &m_Window->GetMap()->GetDropManager()
                                                                    : nullptr;
    }
    const ob::gui::CBaseWidget* GetMapWindow() override { return m_Window; }
    // One flag name is known, "cheat_stop_music"; another name gives false even when a map state
    // exists.
    bool GetMapStateFlag(std::string_view name) override
    {
        if (m_Window == nullptr || m_Window->GetMapState() == nullptr)
            return false;
        return name == "cheat_stop_music" && m_Window->GetMapState()->m_CheatStopMusic.Get();
    }
    // This and the next four methods know nothing of the map window and hand the call to the seam
    // that was current before.
    bool IsVisitShown() override { return m_Rewards->IsVisitShown(); }
    CDropManager* GetFriendMapDropManager() override { return m_Rewards->GetFriendMapDropManager(); }
    const ob::gui::CBaseWidget* GetFriendMapScreen() override { return m_Rewards->GetFriendMapScreen(); }
    bool GrantDecor(std::string_view resourceName) override { return m_Rewards->GrantDecor(resourceName); }
    ob::gui::WidgetPtr GetDecorDropSlot() override { return m_Rewards->GetDecorDropSlot(); }
    // The map's own quest list first; what it does not hold goes to the seam below.
    ob::gui::WidgetPtr FindQuestWidgetSpendingArtefact(std::string_view artefact) override
    {
        if (ob::gui::WidgetPtr icon = Service<IMapQuestsList>()->FindWidgetSpendingArtefact(artefact))
            return icon;
        return m_Rewards->FindQuestWidgetSpendingArtefact(artefact);
    }
    bool AddQuestConditionProgress(std::string_view artefact, int32_t count) override
    {
        // The order and the short circuit matter: the seam below is asked only if the map's list
        // returned false. If the list takes a count of 3, the lower seam does not see it, so the
        // same 3 are not counted twice.
        return Service<IMapQuestsList>()->AddQuestConditionProgress(artefact, count) ||
               m_Rewards->AddQuestConditionProgress(artefact, count);
    }
    // A dropped booster flies to its button in the services list.
    std::optional<ob::misc::FloatVector> GetMapBoosterTargetPosition(std::string_view booster) override
    {
        // Three things must hold for an answer from here: there is a booster manager, it knows
        // this name, and the booster has a button position. If one fails, control drops out of the
        // nested tests to the seam below.
        if (CMapBoosterManager* boosters = CMapBoosterManager::Current())
            if (const std::shared_ptr<CMapBooster> found = boosters->Find(booster))
                if (std::optional<ob::misc::FloatVector> at = found->GetButtonPosition())
                    return at;
        return m_Rewards->GetMapBoosterTargetPosition(booster);
    }

    // Must stay declared before m_HogMap, m_Collections and m_Guidance. Members are initialised in
    // declaration order and those three read m_Window in their initialisers.
    CMapWindow* m_Window;
    std::shared_ptr<CMapWindowHandle> m_Handle;
    // Kept apart from m_PreviousRewards, which is moved out on uninstall. A caller still holding
    // this service after that can go on being forwarded through m_Rewards.
    std::shared_ptr<IRewardsMap> m_Rewards;
    // This and the other m_Previous members hold what each seam had before the map took it over,
    // so that UninstallScreenService can put it back.
    std::shared_ptr<IMapScreen> m_PreviousScreen;
    std::shared_ptr<ITutorialMapLevel> m_PreviousLevel;
    std::shared_ptr<IRewardsMap> m_PreviousRewards;
    std::shared_ptr<CHogMapWindowService> m_HogMap = std::make_shared<CHogMapWindowService>(m_Window);
    std::shared_ptr<IHogMapWindow> m_PreviousHogMap;
    std::shared_ptr<CMapWindowCollections> m_Collections = std::make_shared<CMapWindowCollections>(m_Window);
    std::shared_ptr<CMapWindowGuidance> m_Guidance = std::make_shared<CMapWindowGuidance>(m_Window);
};

void CMapWindow::InstallScreenService()
{
    // The current rewards seam has to be fetched before this service is installed in its place.
    // Fetched afterwards, it would be this very object, and each forwarded call would call itself
    // without end.
    m_Screen = std::make_shared<CScreenService>(this, Service<IRewardsMap>());
    m_Screen->m_PreviousScreen = InstallService<IMapScreen>(m_Screen);
    m_Screen->m_PreviousLevel = InstallService<ITutorialMapLevel>(m_Screen);
    m_Screen->m_PreviousRewards = InstallService<IRewardsMap>(m_Screen);
    m_Screen->m_PreviousHogMap = InstallService<IHogMapWindow>(m_Screen->m_HogMap);
    m_Screen->m_Collections->Install();
    m_Screen->m_Guidance->Install();
}

void CMapWindow::UninstallScreenService()
{
    if (!m_Screen)
        return;
    // Comes before the registry is touched, so whoever still holds the service, including a
    // registry slot that is not restored below, already sees no window.
    m_Screen->Forget();
    CServiceRegistry& registry = CServiceRegistry::Instance();
    // A seam is given back only while this service still occupies it. If something newer was
    // installed on top, restoring the old service would throw the newer one out, so that slot is
    // left alone. Each seam is tested on its own because they can be replaced separately.
    if (registry.Get<IMapScreen>() == m_Screen)
        InstallService<IMapScreen>(std::move(m_Screen->m_PreviousScreen));
    if (registry.Get<ITutorialMapLevel>() == m_Screen)
        InstallService<ITutorialMapLevel>(std::move(m_Screen->m_PreviousLevel));
    if (registry.Get<IRewardsMap>() == m_Screen)
        InstallService<IRewardsMap>(std::move(m_Screen->m_PreviousRewards));
    if (registry.Get<IHogMapWindow>() == m_Screen->m_HogMap)
        InstallService<IHogMapWindow>(std::move(m_Screen->m_PreviousHogMap));
}

} // namespace game

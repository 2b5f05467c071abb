#pragma once
// What the game answers before the map window opens and after it closed (the intro, the loading
// window, a round started from elsewhere): there is no map screen, no current map and none of what the
// map window holds. The map window, its map, its quests list and its decorations put their own in
// front while they exist and put these back when they go (InstallNoMapWindowServices).
//
// Header only, with nothing but the interfaces: the tests' doubles of these interfaces are these
// classes, and the test programs do not link the map windows.

#include "Game/Services/CollectionsScreen.h"
#include "Game/Services/ConditionGuidance.h"
#include "Game/Services/CurrentMap.h"
#include "Game/Services/DecorQuestButton.h"
#include "Game/Services/DecorScreen.h"
#include "Game/Services/HogMapWindow.h"
#include "Game/Services/MapQuestsList.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/OccupationWindows.h"
#include "Game/Services/RewardsMap.h"
#include "Game/Services/TutorialMapLevel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

// The map screen: none, so nothing scrolls, zooms or opens over it.
class CNoMapWindowScreen final : public IMapScreen
{
public:
    bool Exists() const override { return false; }
    std::shared_ptr<IWindowHandle> Window() override { return nullptr; }
    bool IsDecorMode() const override { return false; }
    bool IsInputOff() const override { return false; }
    int GetHudSliderState() const override { return kHudShown; }
    Camera GetCamera() const override { return {}; }
    void ScrollTo(float, float, int, std::function<void()>) override {}
    void ZoomTo(float, float, float, std::function<void()>) override {}
    void FocusObject(Building*) override {}
    void ShowHouseWidget(Building*) override {}
    void HideHouseWidget() override {}
    void RefreshQuestLines() override {}
    void AddServiceButton(const void*, const std::string&, int) override {}
    void RemoveServiceButton(const void*) override {}
    void ShowAfterBlockerWindow(Building*) override {}
    void ShowCrystalsBank() override {}
    void ShowPurchaseConfirm(int, WindowClosed) override {}
    void ShowInfoWindow(int, const std::string&, const std::u16string&, const std::u16string&,
                        WindowClosed) override
    {
    }
    void ShowHintCollections(int, int, const std::string&) override {}
    void ShowArtefactCollections(const std::string&, std::shared_ptr<IWindowHandle>) override {}
    void ShowBoostWindow(Building*, WindowClosed) override {}
    void ShowUpgradeHouseWindow(Building*, WindowClosed) override {}
    void ShowUpgradeGoalHouseWindow(Building*, WindowClosed) override {}
    void ShowOccupationWindow(const std::u16string&, const std::u16string&, const CFundRates&,
                              WindowClosed) override
    {
    }
    void ShowBlockerDialog(const std::u16string&, const std::u16string&, const CFundRates&, bool, Building*,
                           WindowClosed) override
    {
    }
    void ShowBlockerWindow(Building*) override {}
    void ShowStoreArtefacts(Building*, const std::string&) override {}
};

// The map model: no current map, no capacities, nothing to save into the map state.
class CNoCurrentMap final : public ICurrentMap
{
public:
    bool Exists() const override { return false; }
    int GetResourceCapacity(const std::string&) override { return 0; }
    void SaveToMapState(CMapState*) override {}
};

// The window a round returns to: none.
class CNoMapWindowForRounds final : public IHogMapWindow
{
public:
    ob::gui::WindowPtr GetMapWindow() override { return nullptr; }
};

// The collections' way to the map: no sources to go to, no badges to update.
class CNoMapWindowCollections final : public ICollectionsScreen
{
public:
    bool HasArtefactSource(const std::string&) override { return false; }
    void GoToArtefactSource(const std::string&) override {}
    void GoToArtefactSourceAfterClose(const std::string&, ob::gui::CWindow*) override {}
    void GoToSuggestedHogEntry() override {}
    int32_t GetFireCost() override { return 0; }
    bool GetBuildingCluster(const std::string&, std::string&) override { return false; }
    ob::gui::CWindow* GetMapWindow() override { return nullptr; }
    void UpdateArtefactsBadge() override {}
    void UpdateHintsCountBadge() override {}
    bool IsEventScreenOpen() override { return false; }
    void CloseEventScreen() override {}
    bool IsHogRoundOpen() override { return false; }
};

// The occupation window's info and collections windows: none opens.
class CNoMapWindowOccupation final : public IOccupationWindows
{
public:
    bool OpenArtefactInfo(ob::gui::CWindow&, const std::string&, std::function<void(int)>) override
    {
        return false;
    }
    bool OpenArtefactCollections(ob::gui::CWindow&, const std::string&, std::function<void(int)>) override
    {
        return false;
    }
    void SetMapWindowHidden(bool) override {}
};

// The quests' guidance: no buildings to point at, no map to focus.
class CNoMapWindowGuidance final : public IConditionGuidance
{
public:
    std::vector<GuidanceBuilding> GetBuildings(Kind) override { return {}; }
    std::optional<GuidanceBuilding> FindBuilding(const std::string&) override { return std::nullopt; }
    std::string GetLevelIcon(const std::string&, int) override { return {}; }
    void FocusObject(const std::string&) override {}
    void FocusObjectThen(const std::string&, std::function<void()>) override {}
    void ShowHouseWidget(const std::string&) override {}
    void ShowArrowHint(const std::string&) override {}
    void PointAtBuildings(const std::vector<std::string>&) override {}
    void GoToArtefactSource(const std::string&) override {}
    void GoToResourceSource(const std::string&) override {}
    void SetPointedArtefact(const std::string&, const std::string&) override {}
    void ShowMessage(const std::u16string&, MessageOver, std::function<void()>) override {}
    void ShowArtefactCollections(const std::string&) override {}
    void ShowHintCollections(int, const std::string&) override {}
};

// The map's quests list: none to refresh or fly to.
class CNoMapWindowQuestsList final : public IMapQuestsList
{
public:
    void RefreshQuestLines() override {}
    void FlashPlainQuests() override {}
    ob::gui::WidgetPtr FindWidgetSpendingArtefact(std::string_view) override { return {}; }
    bool AddQuestConditionProgress(std::string_view, int32_t) override { return false; }
};

// The decor store's screen: none to show it or turn its input off.
class CNoMapWindowDecorScreen final : public IDecorScreen
{
public:
    ob::gui::BaseWidgetPtr GetWindowWidget() override { return {}; }
    void SetInputOff(bool) override {}
    void SetDecorMode(bool) override {}
    ob::misc::IntVector GetScreenSize() override { return {0, 0}; }
    void SendGetDecor(const std::string&) override {}
};

// The HUD's decor quest button: no decor quest behind it.
class CNoMapWindowDecorQuestButton final : public IDecorQuestButton
{
public:
    void OnDecorQuestButton() override {}
};

// The rewards' map: no drop manager, decor store, quests list or booster panel to fly to (the visit's
// layer sits between this and the map window's).
class CNoMapWindowRewards final : public IRewardsMap
{
public:
    CDropManager* GetCurrentMapDropManager() override { return nullptr; }
    const ob::gui::CBaseWidget* GetMapWindow() override { return nullptr; }
    bool GetMapStateFlag(std::string_view) override { return false; }
    bool IsVisitShown() override { return false; }
    CDropManager* GetFriendMapDropManager() override { return nullptr; }
    const ob::gui::CBaseWidget* GetFriendMapScreen() override { return nullptr; }
    bool GrantDecor(std::string_view) override { return false; }
    ob::gui::WidgetPtr GetDecorDropSlot() override { return {}; }
    ob::gui::WidgetPtr FindQuestWidgetSpendingArtefact(std::string_view) override { return {}; }
    bool AddQuestConditionProgress(std::string_view, int32_t) override { return false; }
    std::optional<ob::misc::FloatVector> GetMapBoosterTargetPosition(std::string_view) override
    {
        return std::nullopt;
    }
};

// The tutorial's messages: no map level is loaded, so no level script hears them.
class CNoMapWindowLevel final : public ITutorialMapLevel
{
public:
    void PostExternalEvent(const TriggerTutorialMessage&) override {}
};

} // namespace game

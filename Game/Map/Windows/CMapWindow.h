#pragma once
// game::CMapWindow: the player's own map screen and the per-frame hub of the map. It owns the map
// model and the whole camera, reads the "map_window" template, restores the saved camera and the
// disabled HUD buttons, slides the HUD away and back, opens and follows the house panel, places the
// tutorial's pointers on its buildings and buttons, and blocks the game behind the save-game wait
// window while the internet is lost. While it exists it is the current map window and stands
// behind the map screen seam (IMapScreen) and the tutorial's map level (ITutorialMapLevel).
//
// What later subsystems tick or show (HUD buttons, services list, sales, visits, friends, events,
// cross-promotion quests, chest and decorations) is reached through their small seams in
// Game/Services. Main thread only.

#include "Game/Map/CMap.h"
#include "Game/Map/Windows/CMapWindowBase.h"
#include "Game/Windows/Widgets/CWidgetSlider.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace qe
{
class CGroupObject;
}

namespace game
{

class CHouse;
class CHouseWidget;
class CInternetMonitor;
class CMapState;
class Building;

struct MapWindowOptions
{
    // Where the map finds its level and configuration.
    MapOptions m_Map;
    // The saved map; null takes the game state's.
    CMapState* m_MapState = nullptr;
    // The internet monitor whose changes the wait window follows; null takes the process's.
    CInternetMonitor* m_Monitor = nullptr;
};

class CMapWindow : public CMapWindowBase
{
public:
    static constexpr int32_t kEscape = 10014;

    explicit CMapWindow(MapWindowOptions options = {});
    ~CMapWindow() override;

    // The current map window: set by the constructor, cleared by the destructor.
    static CMapWindow* Current();

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    bool OnKeyDown(int32_t key, uint32_t modifiers, intptr_t systemData, bool flag) override;
    bool OnMouseWheel(const ob::misc::IntVector& point, int32_t delta, uint32_t modifiers,
                      bool handled) override;
    void Update() override;
    // Every drop and flight is finished first, so no coin is still flying under a modal window.
    void ShowModal(const ob::gui::WindowPtr& window) override;
    // Asks "$5160"; yes runs the close handling and quits.
    void Close() override;
    // A notice waits for the windows a round's end still opens: the quest list's ended and new
    // quests, which it shows once the HUD has slid back.
    bool CanShowNotice() override;
    void CreateTutorialWidget() override;

    void UpdateHud() override;
    bool IsOverHud(const ob::misc::IntVector& point) override;
    bool OnSceneDrag(const ob::misc::IntVector&, float, int32_t) override { return false; }
    void OnTapAnywhere() override;

    // ---- The house panel and the tutorial's pointers ----
    void ShowHouseWidget(CHouse* house);
    void HideHouseWidget();
    CHouseWidget* GetHouseWidget() const { return m_HouseWidget.get(); }
    void RequestCloseHouse() { m_CloseHouse = true; }
    bool IsCloseHouseRequested() const { return m_CloseHouse; }
    void PlaceTutorialHints();
    // The tutorial was cancelled: the HUD comes back and the overlay goes.
    void DropTutorialWidget();

    // ---- Camera and script operations ----
    void RestoreCamera(CMapState* state);
    void SetButtonDisabled(const std::string& name, bool disabled);
    void ZoomTo(float zoom, const ob::misc::IntVector& anchor, std::function<void()> callback);
    void ScrollTo(const ob::misc::IntVector& point, int32_t durationMs, std::function<void()> callback);
    bool IsObjectInView(qe::CGroupObject& object);
    void FocusObject(Building& building);
    void FocusObjectThen(Building& building, std::function<void()> callback);
    void ShowMapGui(bool show, std::function<void()> callback);
    void SetDecorMode(bool on);
    bool IsDecorMode() const { return m_DecorMode; }

    // ---- HUD and events ----
    // The quest list forgets its pinned item; the item, while still one of the list's, is closed, and
    // the list is laid out again.
    void RemoveQuestListItem(ob::gui::CBaseWidget* item);
    void OpenEventWindow();
    void ReturnFromEvent(bool silent);
    void OnEventStarted(const std::string& eventName);
    void ShowEventReminder();
    // Lists the graphics factory's textures that hold memory, smallest first, on `out` and in
    // "<folder>/videomem.txt" (replaced); false when the file was not written (no folder).
    static bool WriteVideoMemoryReport(const std::string& folder, std::ostream& out);
    // The cheats window's button of that name.
    static void RunCheat(CWindow& cheats, std::string_view name);
    // Ends the program by a fault that the crash handler reports.
    [[noreturn]] static void CrashGame();

    // The window point of a map object's "center", raised by the scene pixels before scaling.
    ob::misc::IntVector MapObjectToScreen(const qe::CGroupObject& object, float raise) const;

    // ---- Parts ----
    CMap* GetMap() const { return m_Map.get(); }
    CSceneView* GetSceneView() const { return m_SceneView; }
    CCameraAnimator* GetAnimator() const { return m_Animator; }
    CCameraMover* GetMover() const { return m_Mover; }
    CDragHandler* GetDragHandler() const { return m_DragHandler; }
    CWidgetSlider& GetSlider() { return m_Slider; }
    CMapState* GetMapState() const { return m_MapState; }
    // The "quests" widget found at construction.
    ob::gui::CBaseWidget* GetQuestsWidget() const { return m_QuestsWidget; }
    CWindow* GetSaveWaitWindow() const { return m_SaveWaitWindow; }

private:
    class CScreenService;

    void InstallScreenService();
    void UninstallScreenService();

    void OnInternetChanged(bool available);
    void TickOneSecond();
    // The HUD's "pressed" buttons; true when the name was one of them.
    bool OnHudPressed(std::string_view name);
    void ConnectHudImages();
    // The exclaim icon and the event timer of the one-second step.
    void StepEventTimer();
    void OpenCheatsWindow();
    // Keeps the drop manager's copy of the camera current.
    void SyncDropView();

    std::unique_ptr<CMap> m_Map;
    std::unique_ptr<CMapState> m_OwnMapState; // only without a game state
    CMapState* m_MapState = nullptr;
    CInternetMonitor* m_Monitor = nullptr;
    ob::misc::CRefPtr<CHouseWidget> m_HouseWidget;
    bool m_CloseHouse = false;
    // The camera the tutorial's pointers were last placed for; a moved camera places them again.
    float m_HintsZoom = 0.0f;
    ob::misc::IntVector m_HintsOffset;
    ob::gui::CBaseWidget* m_QuestsWidget = nullptr; // a descendant, kept alive by the tree
    CWidgetSlider m_Slider;
    int64_t m_CountdownStart = 0; // wall-clock ms of the one-second countdown's start
    bool m_EventExclaim = false;
    ob::gui::CBaseWidget* m_EventTimer = nullptr; // "timer_event_map" while it shows, kept by the tree
    bool m_DecorMode = false;
    // Cleared by the window's closed signal, which its destructor emits.
    CWindow* m_SaveWaitWindow = nullptr;
    std::shared_ptr<CScreenService> m_Screen;
    // Held weakly by callbacks that may outlive the window (message boxes, the wait window).
    std::shared_ptr<char> m_Alive = std::make_shared<char>();
};

} // namespace game

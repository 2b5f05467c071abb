#pragma once
// The player's map screen as the map model and its objects see it: whether one exists (the current
// map window), its decor-mode and input-off flags, the HUD slider, the camera and its moves, the
// house panel, the quests and services lists, and the windows that map objects open over it. The
// map window installs itself here while it exists; until then the inert screen answers "no map
// window": flags clear, camera at rest, moves and windows do nothing and never call back.
//
// Windows reach the map model as `IWindowHandle`: a window the model can close and wait for.

#include "Game/Services/ServiceRegistry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ob::gui
{
class CWindow;
}

namespace game
{

class Building;
class CFundRates;

// A game window as the map model handles it.
class IWindowHandle
{
public:
    virtual ~IWindowHandle() = default;
    // The window that opened this one; null for the map window itself.
    virtual std::shared_ptr<IWindowHandle> GetOwner() = 0;
    // Starts the close effect; the window closes when it ends.
    virtual void PlayCloseEffect() = 0;
    // Called once with the result code when the window has closed.
    virtual void ConnectClosed(std::function<void(int result)> handler) = 0;
    // The window itself, for what opens over it; null when it is no window of the window tree.
    virtual ob::gui::CWindow* GetWindow() = 0;
};

// How a window opened over the map window ends: its result code.
using WindowClosed = std::function<void(int result)>;

class IMapScreen
{
public:
    // The HUD slider's states.
    enum HudSlider : int
    {
        kHudShown = 0,
        kHudSlidAway = 1,
        kHudSlidingAway = 2,
        kHudSlidingBack = 3,
    };

    // The camera: screen point = int(scene point x zoom + offset).
    struct Camera
    {
        float m_Zoom = 1.0f;
        int32_t m_OffsetX = 0;
        int32_t m_OffsetY = 0;
    };

    virtual ~IMapScreen() = default;

    // Whether a map window exists (the current map window is set).
    virtual bool Exists() const = 0;
    // The map window itself, as a window; null without one.
    virtual std::shared_ptr<IWindowHandle> Window() = 0;
    virtual bool IsDecorMode() const = 0;
    virtual bool IsInputOff() const = 0;
    virtual int GetHudSliderState() const = 0;
    virtual Camera GetCamera() const = 0;

    // Camera moves; the callback runs when the move ends (never when it is dropped).
    virtual void ScrollTo(float x, float y, int durationMs, std::function<void()> done) = 0;
    virtual void ZoomTo(float zoom, float x, float y, std::function<void()> done) = 0;
    virtual void FocusObject(Building* building) = 0;

    // The house panel next to a house.
    virtual void ShowHouseWidget(Building* house) = 0;
    virtual void HideHouseWidget() = 0;
    // The quests list: refreshes the quest lines.
    virtual void RefreshQuestLines() = 0;
    // The services list: a button for a key object, ordered by `order` (larger first).
    virtual void AddServiceButton(const void* key, const std::string& buttonName, int order) = 0;
    virtual void RemoveServiceButton(const void* key) = 0;

    // Windows opened as modal children of the map window, centred over it.
    virtual void ShowAfterBlockerWindow(Building* building) = 0;
    virtual void ShowCrystalsBank() = 0;
    // Result 2 means the player confirmed.
    virtual void ShowPurchaseConfirm(int price, WindowClosed closed) = 0;
    virtual void ShowInfoWindow(int titleStringId, const std::string& icon, const std::u16string& description,
                                const std::u16string& okButtonText, WindowClosed closed) = 0;
    virtual void ShowHintCollections(int flag, int tab, const std::string& artefact) = 0;
    virtual void ShowArtefactCollections(const std::string& artefact,
                                         std::shared_ptr<IWindowHandle> returnWindow) = 0;
    // The boost window of a building (time left, price): 1 continues to the boost.
    virtual void ShowBoostWindow(Building* building, WindowClosed closed) = 0;
    // The upgrade windows of a house and of a goal house: non-zero means upgrade.
    virtual void ShowUpgradeHouseWindow(Building* house, WindowClosed closed) = 0;
    virtual void ShowUpgradeGoalHouseWindow(Building* goalHouse, WindowClosed closed) = 0;
    // The occupation window for an occupier (its title, description and the current level's
    // requirement, copied): non-zero means the occupier is to be driven off.
    virtual void ShowOccupationWindow(const std::u16string& title, const std::u16string& description,
                                      const CFundRates& requirement, WindowClosed closed) = 0;
    // The blocker's ok/cancel dialog (the requirements copied): 1 means pay and start.
    virtual void ShowBlockerDialog(const std::u16string& title, const std::u16string& description,
                                   const CFundRates& requirements, bool notCovered, Building* blocker,
                                   WindowClosed closed) = 0;
    // The window of a blocker whose unlock trigger is not complete.
    virtual void ShowBlockerWindow(Building* blocker) = 0;
    // The artefact store for a building, scrolled to the artefact when one is named.
    virtual void ShowStoreArtefacts(Building* building, const std::string& selectedArtefact) = 0;

    static std::shared_ptr<IMapScreen> CreateDouble();
    inline static const CServiceDeclaration<IMapScreen> kServiceDeclaration{};
};

} // namespace game

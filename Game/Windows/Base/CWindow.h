#pragma once
// game::CWindow: the base of every game window. Over the engine window it adds
// - a dark layer (a CDarkWidget child at layer -1, twice the screen) that the window's children
//   darken while they are shown; along a chain of owners only the nearest owner stays dimmed;
// - a close effect (shrink to the centre and fade out) and the closed signal with the result code,
//   emitted from the destructor;
// - fades through black for full-screen windows, with a one-time snapshot of the owner meanwhile;
// - a queue of windows opened one at a time as modal children;
// - the event signal reporting every named widget event of the window;
// - a 100 ms tap guard against the taps of the gesture that opened the window;
// - the network-pending overlay and the tutorial overlay.
//
// Derived windows read their template in their constructor (LoadWindowTemplate) and override
// OnEvent. Everything runs on the frame thread; nothing is locked.

#include "Game/Services/ITutorial.h"
#include "Game/Windows/Base/CDarkWidget.h"
#include "Game/Windows/Base/GuiEffectSettings.h"
#include "Game/Windows/Common/CCountdown.h"
#include "Game/Windows/Common/CSignal.h"
#include "engine/gui/CWindow.h"
#include "qe/actions/CAction.h"

#include <deque>
#include <functional>

namespace game
{

class CWindow;
using GameWindowPtr = ob::misc::CRefPtr<CWindow>;

class CWindow : public ob::gui::CWindow
{
public:
    // Builds the network-pending overlay of a window (a widget named "network_pending_widget").
    using NetworkPendingCreator = std::function<ob::gui::WidgetPtr(CWindow& window)>;

    CWindow();
    // Emits closed with the result; a full-screen window shows its owner again.
    ~CWindow() override;

    CSignal<int> closed;
    CSignal<CWindow*, const char*, ob::gui::CBaseWidget*> event;

    // ---- Engine slots ----
    // The engine template, then "fullscreen", "hide_parent", "parent_alpha", the full-screen size,
    // the dark layer and the line "Window %s opened".
    void ReadTemplate(const ob::core::CSettingsGroup& element,
                      const ob::core::CSettingsGroup& templates) override;
    // The event signal, and the centre of a pressed button to the tutorial overlay.
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    // Escape (10014 with the flag false) that nothing handled closes the window.
    bool OnKeyDown(int32_t key, uint32_t modifiers, intptr_t systemData, bool flag) override;
    // Swallowed while the tap guard runs, and while a modal child is disabled or closing.
    bool OnTap(const ob::misc::IntVector& point, bool broadcast) override;
    // Pointer input reaches the tutorial overlay before the other children (it lies at the back by
    // its layer), unless a modal child is open.
    bool OnMouseDown(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool broadcast) override;
    bool OnMouseUp(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                   bool broadcast) override;
    bool OnDoubleClick(const ob::misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    bool OnDoubleTap(const ob::misc::IntVector& point, bool broadcast) override;
    bool OnGesture28(const ob::misc::IntVector& point, float a, float b, int32_t value,
                     bool broadcast) override;
    bool OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase, bool broadcast) override;
    // The engine update, one queued window, the runner, the tap guard, the tutorial overlay.
    void Update() override;
    // The engine Show, the dark layer centred, the owner dimmed when hide_parent is set.
    void Show() override;

    // ---- Added slots ----
    // PlayCloseEffect unless a tutorial step runs.
    virtual void Close();
    // Called once, by the fourth Update.
    virtual void CreateTutorialWidget();
    // The overlay leaves the window at the next tree update (the tutorial was cancelled).
    void ForgetTutorialWidget();
    virtual bool CanShowQueued() { return true; }

    // Closes with the effect, or at once without an owner.
    void PlayCloseEffect();
    void OnCloseEffectFinished();
    void DimOwner();
    void FadeDarkLayerTo(int32_t durationMs, int32_t alpha, std::function<void()> completion = {});
    void FadeDarkLayerOut(int32_t durationMs, std::function<void()> completion = {});
    // Fades this window to black, opens the child as its modal child and hides itself.
    void ShowModalFullscreen(const GameWindowPtr& child);
    // Fades this full-screen window to black, closes it and shows its owner again.
    void CloseFullscreen();
    // Draws the window from a one-time picture (on) or normally again (off); nothing mid-draw.
    static void SetOwnerSnapshot(ob::gui::CWindow& window, bool on);

    // Opened as a modal child by a later Update, one at a time.
    void QueueWindow(const ob::gui::WindowPtr& window);
    // A window the game opens of its own accord, whenever a reply brings it (an event's reminder):
    // it waits behind every queued window and opens only when CanShowNotice allows, so it never
    // stands where a window the player's play opens next is about to stand.
    void QueueNotice(const ob::gui::WindowPtr& window);
    // Whether a waiting notice may open now: the owner has no window of its own still to come.
    virtual bool CanShowNotice() { return true; }

    void ShowNetworkPending();
    void HideNetworkPending();
    ob::gui::CBaseWidget* FindNetworkPendingWidget() const;
    // Centres "main_container" across the window as far as the screen shows it: a window no wider
    // than the screen is centred on it by its opener, one wider stands at the screen's left edge.
    void CenterMainContainer();
    // Where ShowNetworkPending gets its overlay; without a creator it shows none.
    static void SetNetworkPendingCreator(NetworkPendingCreator creator);

    // Loads the asset and reads the named template into this window; false (logged) when the
    // template is missing or does not read.
    bool LoadWindowTemplate(const char* assetId, const char* templateId);

    int GetResult() const { return m_Result; }
    void SetResult(int result) { m_Result = result; }
    bool IsFullscreen() const { return m_Fullscreen; }
    bool HasHideParent() const { return m_HideParent; }
    int32_t GetParentAlpha() const { return m_Settings.parentAlpha; }
    const GuiEffectSettings& GetEffectSettings() const { return m_Settings; }
    bool IsInTransition() const { return m_Transition; }
    CDarkWidget* GetDarkLayer() const { return m_DarkLayer.get(); }
    ITutorialWidget* GetTutorialWidget() const { return m_TutorialWidget.get(); }
    size_t QueuedCount() const { return m_Queue.size(); }
    size_t QueuedNoticeCount() const { return m_Notices.size(); }
    int GetFrameCount() const { return m_FrameCount; }
    bool IsTapGuardRunning() const { return m_TapGuard.IsRunning(); }
    qe::actions::CActionRunner& Actions() { return m_Actions; }

private:
    static void OnCloseEffectDone(void* window, qe::actions::CAction& action);
    void StartDarkAction(const ob::misc::CRefPtr<CDarkAction>& action, std::function<void()> completion);

    GuiEffectSettings m_Settings;
    // Destroyed before the children (members go before the bases), so no action outlives its layer.
    qe::actions::CActionRunner m_Actions;
    ob::misc::CRefPtr<ITutorialWidget> m_TutorialWidget;
    int m_Result = 0;
    bool m_Fullscreen = false;
    bool m_HideParent = false;
    std::deque<ob::gui::WindowPtr> m_Queue;
    std::deque<ob::gui::WindowPtr> m_Notices;
    DarkWidgetPtr m_DarkLayer;
    CCountdown m_TapGuard;
    int m_FrameCount = 0; // Updates since construction, counted up to the tutorial's fourth
    bool m_Transition = false;
    ob::gui::WidgetPtr m_NetworkPending;
};

// The game window above a window, or null for an engine window.
CWindow* AsGameWindow(ob::gui::CWindow* window);

} // namespace game

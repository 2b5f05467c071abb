#pragma once
// game::CEventWindow: the screen of a running standard event. It shows the event's own scene under a
// HUD (score and its progress towards the next stage, the stage number, the event's fire and energy,
// the player's gems and hints, the leaderboard position refreshed every 30 seconds), carries the map
// screen's services list with the event button, and drops and flies the event's funds through its own
// drop manager. At most one exists: Open makes it the current event window, the destructor clears
// that. With the "debug" setting on it also opens the two cheat panels ("event_cheats_window", and the
// map's "map_cheats_window").
//
// Main thread only; the event client's replies arrive inside its per-frame poll.

#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Rewards/CDropManager.h"
#include "qe/CSceneView.h"

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <string>

namespace ob::gui
{
class CButtonWidget;
class CLabelWidget;
class CProgressBarWidget;
} // namespace ob::gui

namespace qe
{
class CScene;
}

namespace game
{

class CGameEvent;
class CServicesList;
class CStandardEvent;

class CEventWindow : public CWindow
{
public:
    static constexpr uint32_t kPositionIntervalMs = 30000;
    static constexpr const char* kTemplate = "event_window";
    static constexpr const char* kCheatsTemplate = "event_cheats_window";
    static constexpr const char* kMapCheatsTemplate = "map_cheats_window";

    // The event's level is made when it has none, the window is made current and the tutorial asked
    // for "stage_2a" over it; the caller opens it. Null for an event that is not a standard event.
    static ob::misc::CRefPtr<CEventWindow> Open(const std::shared_ptr<CGameEvent>& event);
    // The current event window; null while none exists.
    static CEventWindow* Current();

    explicit CEventWindow(std::shared_ptr<CStandardEvent> event);
    ~CEventWindow() override;

    // Every HUD text and bar from the event and the funds.
    void UpdateInfo();
    // "get-user-score" now, when the event client has nothing pending and the score is above 0.
    void RequestPosition();
    // Plays the clip once centred over a point of the event's scene.
    void PlayClipAt(const std::string& clip, const ob::misc::FloatVector& scenePoint);
    // The same over a point of this window; the named text object of the clip (when given) shows the text.
    void PlayClipAtScreen(const std::string& clip, const ob::misc::FloatVector& point,
                          const std::string& textObject = std::string(),
                          const ob::WString& text = ob::WString());
    // Finishes every drop and flight of the drop manager at once and reports the finished batches.
    void FinishDrops();
    // The cheat panel with that layout, centred over this window as its modal child.
    CWindow* OpenCheatPanel(const char* layout);
    // The event cheat panel's buttons.
    void OnCheatWindowEvent(CWindow* panel, const char* name, ob::gui::CBaseWidget* sender);

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    bool OnTap(const ob::misc::IntVector& point, bool broadcast) override;
    bool OnMouseMove(const ob::misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    bool OnMouseWheel(const ob::misc::IntVector& point, int32_t notches, uint32_t modifiers,
                      bool broadcast) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    void Update() override;
    // The message "$5160"; answered yes (2), the game closes.
    void Close() override;

    const std::shared_ptr<CStandardEvent>& GetEvent() const { return m_Event; }
    CDropManager& GetDropManager() { return m_DropManager; }
    CServicesList* GetServicesList() const { return m_ServicesList.get(); }
    qe::CScene* GetScene() const { return m_Scene; }
    uint32_t GetPositionTimer() const { return m_PositionTimer; }
    // Screen point p shows scene point (p - offset) / scale.
    ob::misc::FloatVector ScreenToScene(const ob::misc::FloatVector& point) const;
    ob::misc::FloatVector SceneToScreen(const ob::misc::FloatVector& point) const;

private:
    // The view shows the event's scene as the event opened it.
    class CEventSceneView final : public qe::CSceneView
    {
    public:
        void Show(qe::CScene* scene) { m_Scene = scene; }
    };

    void OnPositionReply(const Json::Value& reply);
    void OpenWindowOnPress(const char* name, void (CEventWindow::*open)());
    void OpenNextReward();
    void OpenEnergyBank();
    void OpenCrystalsBank();
    void ReloadHogs();
    void ReloadEntities();

    std::shared_ptr<CStandardEvent> m_Event;
    qe::CScene* m_Scene = nullptr; // the event's level owns it
    CEventSceneView m_SceneView;
    CDropManager m_DropManager;
    std::unique_ptr<CServicesList> m_ServicesList;
    ob::gui::CLabelWidget* m_RatingLabel = nullptr;
    ob::gui::CButtonWidget* m_RatingButton = nullptr;
    ob::gui::CProgressBarWidget* m_RatingProgress = nullptr;
    uint32_t m_PositionTimer = 0;
    ob::misc::FloatVector m_Offset{0.0f, 0.0f};
    float m_Scale = 1.0f;
    // Expires with the window: replies and callbacks that come later do nothing.
    std::shared_ptr<char> m_Life = std::make_shared<char>();
};

} // namespace game

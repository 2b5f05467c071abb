#pragma once
// game::CTutorialWidget: the tutorial's overlay over a game window. It shows the tutorial scene named
// like the window and, while a step runs, decides which input reaches the window: the player can act
// only where the scene leaves an opening. A window without a scene of its name behaves as if the
// widget were absent. Main thread only.

#include "Game/Services/ITutorial.h"

#include "engine/ObString.h"

#include <functional>
#include <vector>

namespace ob::gui
{
class CWindow;
}

namespace qe
{
class CScene;
class CSceneObject;
} // namespace qe

namespace game
{

class CTutorial;

class CTutorialWidget : public ITutorialWidget
{
public:
    // The window owns the widget; the tutorial outlives both.
    CTutorialWidget(const ob::ShortString& windowName, ob::gui::CWindow& window, CTutorial& tutorial);
    ~CTutorialWidget() override;

    // The overlay scene of the window: none for the collections and info windows once the intro
    // quest is complete.
    static qe::CScene* FindSceneFor(const ob::ShortString& windowName, const CTutorial& tutorial);

    bool OnMouseDown(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool flag) override;
    bool OnMouseUp(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers, bool flag) override;
    bool OnDoubleClick(const ob::misc::IntVector& point, uint32_t modifiers, bool flag) override;
    bool OnTap(const ob::misc::IntVector& point, bool flag) override;
    bool OnDoubleTap(const ob::misc::IntVector& point, bool flag) override;
    bool OnGesture28(const ob::misc::IntVector& point, float a, float b, int32_t value, bool flag) override;
    bool OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase, bool flag) override;
    void SetParent(ob::gui::CBaseWidget* parent) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    void Update() override;

    void OnButtonPressed(const ob::misc::IntVector& pointInWindow) override;

    // Placing a scene object (and its followers, by the same delta) on something of the window: the
    // map object's "center" child through the map camera (x zoom + camera offset), the centre of a
    // widget of the window, or the position of an object of another scene less the given offset.
    void AlignToMapObject(const ob::ShortString& objectName, const ob::ShortString& followerName,
                          const qe::CSceneObject& center, float zoom,
                          const ob::misc::IntVector& cameraOffset);
    void AlignToMapObjectMany(const ob::ShortString& objectName,
                              const std::vector<ob::ShortString>& followers, const qe::CSceneObject& center,
                              float zoom, const ob::misc::IntVector& cameraOffset);
    void AlignToWidget(const ob::ShortString& objectName, const ob::ShortString& followerName,
                       const ob::gui::CBaseWidget& widget);
    void AlignToObjectPosition(const ob::ShortString& objectName, const ob::ShortString& followerName,
                               const qe::CSceneObject& object, const ob::misc::FloatVector& offset);
    void AlignToObjectInScene(const ob::ShortString& objectName, const ob::ShortString& followerName,
                              const qe::CScene& scene, const ob::ShortString& sceneObjectName,
                              const ob::misc::FloatVector& offset);

    // Run after the cancel gesture cancelled the tutorial; without one the widget removes itself.
    void SetCancelHandler(std::function<void()> handler) { m_OnCancel = std::move(handler); }

    qe::CScene* GetScene() const { return m_Scene; }
    ob::misc::FloatVector GetOffset() const { return {m_OffsetX, m_OffsetY}; }

private:
    // A scene, a step, not cancelled, and the widget's window on top.
    bool IsGated() const;
    bool StepRuns() const;
    bool CancelGesture(const ob::misc::IntVector& point);
    ob::misc::IntVector ToScene(const ob::misc::IntVector& point) const;
    void MoveWithFollowers(const ob::ShortString& objectName, const std::vector<ob::ShortString>& followers,
                           const ob::misc::FloatVector& target);

    CTutorial& m_Tutorial;
    ob::ShortString m_WindowName;
    qe::CScene* m_Scene = nullptr; // of the tutorial level, which lives for the run
    float m_OffsetX = 0.0f;
    float m_OffsetY = 0.0f;
    ob::gui::CWindow* m_Window = nullptr; // the owner
    bool m_Pressed = false;
    bool m_ButtonPressed = false;
    std::function<void()> m_OnCancel;
};

} // namespace game

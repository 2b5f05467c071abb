#pragma once
// game::CHogViewSingleScene: the view of a round: one quest scene whose hidden objects all start
// visible until the passing list is known, drawn through a free camera (zoom 1 to 3) that is locked
// on the desktop profile and on the phone profile while a tutorial step runs. Main thread only.

#include "Game/Hog/CHogView.h"
#include "Game/Hog/CQuestSceneView.h"

#include "engine/graphics/CViewCamera.h"

namespace game
{

class CHogViewSingleScene : public CHogView
{
public:
    // The profile from the game configuration; the view size from the application window.
    explicit CHogViewSingleScene(const ob::ShortString& sceneName);
    CHogViewSingleScene(const ob::ShortString& sceneName, bool phoneProfile,
                        const ob::misc::FloatVector& viewSize);
    ~CHogViewSingleScene() override;

    void Update(int32_t elapsedMs) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    void SetScreenOrigin(const ob::misc::IntVector& origin, float scale) override;
    ob::misc::FloatVector ScreenToScene(const ob::misc::IntVector& screen) const override;
    qe::CScene* GetScene() const override;
    qe::CSceneView& GetSceneView() override;
    void ResetAndLockCamera() override;
    void RefreshCameraLock() override;
    void HideLater(qe::CSceneObject* object, qe::CSceneObject* replacement, int32_t delayMs) override;
    void ShowOnly(const std::vector<ob::ShortString>& names) override;
    void SetCustomRenderer(CHogObjectCustomRender* renderer) override;
    void SetOccluders(const std::vector<HogOccluder>& occluders) override;
    ob::misc::FloatVector ScreenToSceneF(const ob::misc::FloatVector& screen) const override;
    ob::misc::IntVector ScreenToSceneI(const ob::misc::IntVector& screen) const override;
    ob::misc::FloatVector SceneToScreenF(const ob::misc::FloatVector& scene) const override;
    ob::misc::IntVector SceneToScreenI(const ob::misc::IntVector& scene) const override;
    ob::misc::IntVector ScreenToStartSceneI(const ob::misc::IntVector& screen) const override;
    ob::misc::FloatVector ScreenToStartSceneF(const ob::misc::FloatVector& screen) const override;
    bool ClickScene(const ob::misc::IntVector& screen) override;
    bool OnZoomGesture(const ob::misc::IntVector& point, float scale, int32_t phase, bool cancelled) override;
    bool OnPanGesture(const ob::misc::IntVector& point, int32_t phase, bool cancelled) override;
    bool OnDoubleTap(const ob::misc::IntVector& point, bool cancelled) override;
    void ResetCamera() override;
    bool UpdateCameraLock() override;
    void PauseLevel() override;
    void ResumeLevel() override;
    const std::vector<qe::CSceneObject*>& GetPendingHides() const override { return m_PendingHides; }
    ob::misc::FloatVector GetVisibleOrigin() const override;
    ob::misc::FloatVector GetSceneOrigin() const override;
    float GetVisibleFraction(qe::CSceneObject* object) const override;
    ob::graphics::CViewCamera& GetCamera() override;

    const ob::misc::IntVector& ScreenOrigin() const { return m_ScreenOrigin; }
    float ScreenScale() const { return m_ScreenScale; }
    const ob::misc::FloatVector& StartPosition() const { return m_StartPosition; }

private:
    static constexpr int32_t kPhaseChanged = 2;

    // Free and unlocked: the camera's own zoom and pan work only then.
    bool CanMove() const;
    const ob::graphics::CViewCamera& ViewCamera() const;
    bool StepRunning() const;
    void MoveTo(const ob::misc::FloatVector& position);

    CQuestSceneView m_QuestView;
    bool m_Phone = false;
    ob::misc::IntVector m_ScreenOrigin;
    float m_ScreenScale = 1.0f;
    CHogObjectCustomRender* m_CustomRenderer = nullptr;
    std::vector<qe::CSceneObject*> m_PendingHides;
    std::vector<int32_t> m_PendingDelays;
    std::vector<HogOccluder> m_Occluders;
    float m_GestureScale = 1.0f;
    ob::misc::IntVector m_PanPoint;
    ob::misc::IntVector m_PanStep;
    ob::misc::FloatVector m_StartPosition;
};

} // namespace game

#pragma once
// qe::CSceneView: one scene of a level at a time through a panning and zooming camera. It opens the
// scene it is given and closes the one it shows, steps the camera and the scene once per frame,
// draws the scene through the camera's transform and an optional render effect, converts points
// between the view and the scene, and routes clicks, presses and hover queries into the scene. The
// game's quest and hidden-object views derive from it. Main thread only.
//
// The scene belongs to its level: the level must outlive the view, or the view must be given null
// before the level goes.

#include "engine/ObString.h"
#include "engine/graphics/CViewCamera.h"
#include "engine/graphics/FloatMatrix.h"
#include "engine/graphics/Vectors.h"

#include <memory>

namespace ob::graphics
{
class CRenderer;
class CRenderPipelineControl;
} // namespace ob::graphics

namespace qe
{

class CScene;
class CSceneScript;

class CSceneView
{
public:
    CSceneView();
    // Closes the shown scene with its videos stopped.
    virtual ~CSceneView();
    CSceneView(const CSceneView&) = delete;
    CSceneView& operator=(const CSceneView&) = delete;

    // True when a cheat marker is under the point; otherwise the scene script's active blocks keep
    // what lies under it (kind, object, door scene) for the game to read, and the answer is false.
    virtual bool OnHover(const ob::misc::IntVector& screen, const ob::ShortString& heldItem);
    virtual bool OnClick(const ob::misc::IntVector& screen, const ob::ShortString& heldItem);
    virtual bool OnPress(const ob::misc::IntVector& screen, const ob::ShortString& heldItem);
    virtual bool OnCheatClick(const ob::misc::IntVector& screen);
    virtual void Draw(ob::graphics::CRenderer& renderer);
    virtual void Update();
    // screen = (scene - camera position) x zoom + half the view size; the integer forms truncate.
    virtual ob::misc::IntVector SceneToScreen(const ob::misc::IntVector& scene) const;
    virtual ob::misc::FloatVector SceneToScreen(const ob::misc::FloatVector& scene) const;
    virtual ob::misc::IntVector ScreenToScene(const ob::misc::IntVector& screen) const;
    virtual ob::misc::FloatVector ScreenToScene(const ob::misc::FloatVector& screen) const;
    // Closes the shown scene (its videos keep running when the new one has flag 2) and opens the new
    // one; null leaves the view empty. The scene shown already is closed and opened again.
    virtual void SetScene(CScene* scene);

    CScene* GetScene() const { return m_Scene; }
    // The script of the shown scene, or null.
    CSceneScript* GetSceneScript() const;
    ob::graphics::CViewCamera& Camera() { return m_Camera; }
    const ob::misc::FloatMatrix& ViewMatrix() const { return m_ViewMatrix; }
    void SetRenderEffect(std::unique_ptr<ob::graphics::CRenderPipelineControl> effect);
    ob::graphics::CRenderPipelineControl* GetRenderEffect() const { return m_RenderEffect.get(); }

protected:
    void RebuildMatrix();

    CScene* m_Scene = nullptr; // not owned: a scene of its level
    std::unique_ptr<ob::graphics::CRenderPipelineControl> m_RenderEffect;
    ob::graphics::CViewCamera m_Camera;
    ob::misc::FloatMatrix m_ViewMatrix;
};

} // namespace qe

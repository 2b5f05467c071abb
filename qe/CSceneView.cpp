/*
 * Turns points and per-frame calls on the view into calls on the scene it shows. The input
 * handlers convert the screen point with the integer ScreenToScene, then ask the scene or its
 * script; without a scene they answer false. Draw uses the matrix that Update last cached, while
 * SceneToScreen reads the camera directly, so the two can differ between a camera change and the
 * next Update.
 */
#include "qe/CSceneView.h"

#include "engine/graphics/CRenderPipelineControl.h"
#include "engine/graphics/CRenderer.h"
#include "qe/CScene.h"
#include "qe/CSceneScript.h"

namespace qe
{

CSceneView::CSceneView()
{
    // Gives Draw a matrix for the initial camera, since Update rebuilds it only when the camera
    // reports a change.
    RebuildMatrix();
}

CSceneView::~CSceneView()
{
    if (m_Scene != nullptr)
        m_Scene->Close(true);
}

// Also null when the scene's script is of another type, so callers test the result and not just
// the scene.
CSceneScript* CSceneView::GetSceneScript() const
{
    return m_Scene != nullptr ? dynamic_cast<CSceneScript*>(m_Scene->m_SceneScript) : nullptr;
}

void CSceneView::SetRenderEffect(std::unique_ptr<ob::graphics::CRenderPipelineControl> effect)
{
    // Destroys the previous effect, so a pointer got earlier from GetRenderEffect dangles. Null
    // makes Draw go straight to the scene.
    m_RenderEffect = std::move(effect);
}

void CSceneView::SetScene(CScene* scene)
{
    if (m_Scene != nullptr)
    {
        // The flag is read from the incoming scene, not the one being closed.
        const bool keepVideos = scene != nullptr && (scene->GetFlags() & CScene::kKeepPreviousVideos) != 0;
        m_Scene->Close(!keepVideos);
    }
    m_Scene = scene;
    if (m_Scene == nullptr)
        return;
    m_Scene->Open();
    m_Camera.m_ContentSize = {static_cast<float>(m_Scene->m_Width), static_cast<float>(m_Scene->m_Height)};
    m_Camera.m_WorkArea = {
        static_cast<float>(m_Scene->m_WorkArea[0]), static_cast<float>(m_Scene->m_WorkArea[1]),
        static_cast<float>(m_Scene->m_WorkArea[2]), static_cast<float>(m_Scene->m_WorkArea[3])};
}

void CSceneView::RebuildMatrix()
{
    m_ViewMatrix = m_Camera.GetViewMatrix();
}

void CSceneView::Update()
{
    m_Camera.Update();
    if (m_Camera.m_Changed)
    {
        m_Camera.m_Changed = false;
        RebuildMatrix();
    }
    if (m_Scene != nullptr)
        m_Scene->Update();
}

void CSceneView::Draw(ob::graphics::CRenderer& renderer)
{
    if (m_Scene == nullptr)
        return;
    // The return for an empty view comes before this push, so pushes and pops stay paired.
    renderer.PushTransform();
    renderer.StateStack().MultiplyTransform(m_ViewMatrix);
    if (m_RenderEffect)
    {
        m_RenderEffect->Begin(renderer);
        m_Scene->Draw(renderer);
        m_RenderEffect->End(renderer);
    }
    else
        m_Scene->Draw(renderer);
    renderer.PopTransform();
}

ob::misc::FloatVector CSceneView::SceneToScreen(const ob::misc::FloatVector& scene) const
{
    // With position 400, zoom 2 and a view 1024 wide, scene x 500 gives (500 - 400) * 2 + 512 =
    // 712.
    const ob::misc::FloatVector zoom = m_Camera.m_Zoom.value;
    const ob::misc::FloatVector position = m_Camera.m_Position.value;
    return {(scene.x - position.x) * zoom.x + m_Camera.m_ViewSize.x / 2.0f,
            (scene.y - position.y) * zoom.y + m_Camera.m_ViewSize.y / 2.0f};
}

ob::misc::IntVector CSceneView::SceneToScreen(const ob::misc::IntVector& scene) const
{
    const ob::misc::FloatVector p =
        SceneToScreen(ob::misc::FloatVector{static_cast<float>(scene.x), static_cast<float>(scene.y)});
    return {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
}

ob::misc::FloatVector CSceneView::ScreenToScene(const ob::misc::FloatVector& screen) const
{
    return m_Camera.ScreenToScene(screen);
}

ob::misc::IntVector CSceneView::ScreenToScene(const ob::misc::IntVector& screen) const
{
    // Goes through the virtual float form, so a derived view that overrides only that one also
    // changes what the input handlers hit.
    const ob::misc::FloatVector p =
        ScreenToScene(ob::misc::FloatVector{static_cast<float>(screen.x), static_cast<float>(screen.y)});
    return {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
}

bool CSceneView::OnClick(const ob::misc::IntVector& screen, const ob::ShortString& heldItem)
{
    return m_Scene != nullptr && m_Scene->OnClick(ScreenToScene(screen), heldItem);
}

bool CSceneView::OnPress(const ob::misc::IntVector& screen, const ob::ShortString& heldItem)
{
    return m_Scene != nullptr && m_Scene->OnPress(ScreenToScene(screen), heldItem);
}

bool CSceneView::OnCheatClick(const ob::misc::IntVector& screen)
{
    CSceneScript* script = GetSceneScript();
    return script != nullptr && script->Cheats().OnClick(ScreenToScene(screen));
}

bool CSceneView::OnHover(const ob::misc::IntVector& screen, const ob::ShortString& heldItem)
{
    CSceneScript* script = GetSceneScript();
    if (script == nullptr)
        return false;
    const ob::misc::IntVector point = ScreenToScene(screen);
    // Cheat markers come first: when one is hit, the active blocks are not queried for this point.
    if (script->Cheats().OnHover(point))
        return true;
    script->ActiveBlocks().FindUnderCursor(point, heldItem);
    return false;
}

} // namespace qe

#pragma once
// game::CHogHintGlassView: the magnifying-glass hint's view. The player drags a glass over the scene;
// inside its lens the round's objects that are not asked for right now vanish, and each asked object
// under the lens shows a shine. The view draws the scene's objects itself, as the scene view's custom
// renderer, from construction until its fade-out has played (or until it goes). The glass fades in
// over 500 ms, lives for the hint's lifetime and fades out over 500 ms. Screen points are the scene
// view's screen.

#include "Game/Hog/CHogHintView.h"
#include "Game/Hog/CHogView.h"
#include "Game/Windows/Common/CDragHandler.h"

#include "engine/misc/anim/CClip.h"
#include "qe/actions/CAction.h"

#include <map>
#include <memory>
#include <set>

namespace game
{

class CHogHintGlassView final : public CHogHintView,
                                public CDragHandler::CDraggable,
                                public CHogObjectCustomRender
{
public:
    static constexpr char kGlassClip[] = "glass";
    static constexpr char kShineClip[] = "glass_shine_object";
    static constexpr char kLensObject[] = "glass";
    static constexpr int32_t kFadeMs = 500;

    // A lens position, in screen x and y and scene width and height.
    struct LensT
    {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    };

    explicit CHogHintGlassView(const ParamsT& params);
    ~CHogHintGlassView() override;

    void OnCameraChanged() override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    bool OnDragBegin(const ob::misc::IntVector& point) override;
    bool OnDragMove(const ob::misc::IntVector& point) override;
    bool OnDragEnd(const ob::misc::IntVector& point) override;
    bool OnTap(const ob::misc::IntVector&, int32_t) override { return false; }
    void Finish() override { m_Finished = true; }
    void Update() override;
    void SetPaused(bool) override {}

    // The glass's centre follows, per axis, while it stays a quarter of the glass inside the screen;
    // the lens and the shines follow it.
    void MoveTo(const ob::misc::IntVector& position) override;
    ob::misc::IntVector GetPosition() const override;

    // Round objects not asked for are drawn around the lens; everything else whole, with its shine.
    void DrawObject(ob::graphics::CRenderer& renderer, qe::CSceneObject& object) override;

    const LensT& GetLens() const { return m_Lens; }
    const ob::misc::FloatVector& GetLensSize() const { return m_LensSize; }
    const ob::misc::anim::CClip& GetClip() const { return m_Clip; }
    bool HasShine(const qe::CSceneObject* object) const;
    size_t GetShineCount() const { return m_Shines.size(); }
    bool IsFadingOut() const { return m_FadingOut; }
    bool IsRendererInstalled() const { return m_RendererInstalled; }

private:
    static void OnFadedOut(void* self, qe::actions::CAction& action);
    void RemoveRenderer();
    void DrawAroundLens(ob::graphics::CRenderer& renderer, qe::CSceneObject& object);
    ob::misc::FloatVector ScreenSize() const;

    ob::misc::anim::CClip m_Clip;
    LensT m_Lens;
    ob::misc::FloatVector m_LensSize;
    ob::misc::FloatVector m_LensOffset;
    CDragHandler m_Drag{this, 0.0f};
    std::set<qe::CSceneObject*> m_RoundObjectSet;
    std::map<qe::CSceneObject*, std::shared_ptr<ob::misc::anim::CClip>> m_Shines;
    qe::actions::CActionRunner m_Actions;
    bool m_FadingOut = false;
    bool m_RendererInstalled = false;
};

} // namespace game

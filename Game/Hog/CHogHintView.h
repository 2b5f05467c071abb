#pragma once
// game::CHogHintView: the base of the view a used hint opens in a hidden-object round. The window
// makes one through the hints' factory, owns it through a shared pointer (the hint's button holds a
// second reference while it runs), ticks it every unpaused frame, draws it over the scene and offers
// it the player's drags and taps before the scene gets them. A view runs until it sets m_Finished;
// the window then ends it (or the view ends itself through the window, see the fenrik views).
//
// The base counts the view's lifetime down and holds the geometry the views share: where and how
// large a mark on a hidden object is, and the fade of such marks once their object is no longer asked
// for. Main thread only.

#include "engine/ObString.h"
#include "engine/graphics/Vectors.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace ob::graphics
{
class CRenderer;
} // namespace ob::graphics
namespace ob::misc::anim
{
class CClip;
} // namespace ob::misc::anim
namespace qe
{
class CSceneObject;
} // namespace qe

namespace game
{

class CHogHint;
class CHogMechanicsController;
class CHogView;
class IHogWindow;

class CHogHintView
{
public:
    // A lifetime of kNoTimer or -1 never runs down.
    static constexpr int32_t kNoTimer = INT_MAX;
    // Marks are square, 1.75 x the larger side of what they mark, between 10 % and 30 % of the
    // logical screen height.
    static constexpr float kMarkFactor = 1.75f;
    static constexpr float kLogicalScreenHeight = 1536.0f;
    static constexpr int32_t kMarkFadeMs = 500;

    // What the window hands every view it makes (a copy of its round objects included).
    struct ParamsT
    {
        CHogHint* hint = nullptr;
        int32_t searchMode = 0;
        CHogView* sceneView = nullptr;
        CHogMechanicsController* mechanics = nullptr;
        IHogWindow* window = nullptr;
        std::vector<qe::CSceneObject*> roundObjects;
        ob::misc::FloatVector startPoint;
    };

    // A clip shown on a hidden object: 0 shown, 1 fading, 2 gone.
    struct MarkT
    {
        enum : int32_t
        {
            kShown = 0,
            kFading = 1,
            kGone = 2,
        };
        qe::CSceneObject* object = nullptr;
        std::shared_ptr<ob::misc::anim::CClip> clip;
        int32_t state = kShown;
        int32_t fadeLeft = 0;
    };

    // Reads the hint's "lifetime" (whole seconds) at its level.
    explicit CHogHintView(const ParamsT& params);
    virtual ~CHogHintView();
    CHogHintView(const CHogHintView&) = delete;
    CHogHintView& operator=(const CHogHintView&) = delete;

    // After the scene view's camera moved (a drag, a pinch, the camera's own change).
    virtual void OnCameraChanged() = 0;
    // Right after the scene view drew the scene.
    virtual void Draw(ob::graphics::CRenderer& renderer) = 0;
    // Drags and taps in screen points; true when the view took them (a tap's answer is not used).
    virtual bool OnDragBegin(const ob::misc::IntVector& point);
    virtual bool OnDragMove(const ob::misc::IntVector& point);
    virtual bool OnDragEnd(const ob::misc::IntVector& point);
    virtual bool OnTap(const ob::misc::IntVector& point, int32_t flags);
    // A request to end the view early.
    virtual void Finish() = 0;
    // Advances the view by the engine's last frame step.
    virtual void Update() = 0;
    // The round's pause changed; m_Paused is already written.
    virtual void SetPaused(bool paused);

    // The window's per-frame entry: counts the lifetime down (never below 0), then Update.
    void Tick();

    bool HasTimer() const { return m_Lifetime != kNoTimer && m_Lifetime != -1; }

    // The centre and the (square) size of a mark on the object: its inner part's, or its "hint_area"'s.
    void GetObjectMarkFrame(qe::CSceneObject* object, ob::misc::FloatVector& centre,
                            ob::misc::FloatVector& size) const;
    void PlaceClipOnObject(ob::misc::anim::CClip& clip, qe::CSceneObject* object) const;
    // One pass over the marks: a shown mark whose object is not in asked starts its fade, a fading one
    // runs down and sets its clip's alpha, every clip is updated. True when every mark is gone.
    bool UpdateMarks(std::vector<MarkT>& marks, const std::vector<qe::CSceneObject*>& asked) const;

    CHogHint* GetHint() const { return m_Hint; }
    int32_t GetSearchMode() const { return m_SearchMode; }
    const std::vector<qe::CSceneObject*>& GetRoundObjects() const { return m_RoundObjects; }
    const ob::misc::FloatVector& GetStartPoint() const { return m_StartPoint; }
    float GetMinMarkSize() const { return m_MinMarkSize; }
    float GetMaxMarkSize() const { return m_MaxMarkSize; }

    // Milliseconds left; written back by the window's hint tutorial.
    int32_t m_Lifetime = 0;
    bool m_Finished = false;
    bool m_Paused = false;
    // Set once the view's effect began to act on the round; the score watches it.
    bool m_EffectShown = false;

protected:
    // The engine's last frame step in ms, never negative.
    static int32_t FrameStepMs();
    // Pushes the scene camera's transform (a scene point drawn at (p - camera) x zoom + half the
    // view); false, and nothing pushed, without a scene view. The caller pops it.
    bool PushSceneTransform(ob::graphics::CRenderer& renderer) const;

    CHogHint* m_Hint = nullptr;
    int32_t m_SearchMode = 0;
    CHogView* m_SceneView = nullptr;
    CHogMechanicsController* m_Mechanics = nullptr;
    IHogWindow* m_Window = nullptr;
    std::vector<qe::CSceneObject*> m_RoundObjects;
    ob::misc::FloatVector m_StartPoint;
    float m_MinMarkSize = 0.0f;
    float m_MaxMarkSize = 0.0f;
};

// The leading decimal digits of a hint parameter; 0 when there are none.
int32_t HintParamToInt(const ob::ShortString& value);

} // namespace game

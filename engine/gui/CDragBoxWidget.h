#pragma once
// ob::gui::CDragBoxWidget ("drag_box_widget"): a clipping frame holding one inner box whose children
// are the items of a strip, laid out along the frame's axis and usually longer than the frame. The
// user drags the strip along the axis; it follows the pointer through a PID controller and, when the
// drag ends, glides to a resting place chosen by the stick mode, the anchor limit and a clamp that
// keeps the strip covering the frame.
//
// The axis is the orientation of the frame's own layout box: x when horizontal (also for a frame
// that never read a template and so has no layout box), y when vertical. All drag arithmetic is in
// the frame's own coordinates, so the "scale" transform does not change it.
//
// The content is the single child (the inner box) when there is exactly one, else the frame
// itself; ReadTemplate always leaves exactly one. Main thread only.

#include "engine/gui/CWidget.h"
#include "engine/misc/CPid.h"

#include <functional>
#include <memory>
#include <vector>

namespace ob::core
{
class CTimeSystem;
}

namespace ob::gui
{

class CDragBoxWidget : public CWidget
{
public:
    // Drag states.
    enum State : int32_t
    {
        kIdle = 0,
        kPressed = 1,
        kBelowThreshold = 2, // pressed and moving, not yet past the threshold
        kDragging = 3,       // the controller follows the pointer
        kGliding = 4,        // on the way to the chosen resting place
    };
    // Snapping rules ("stick_mode").
    enum StickMode : int32_t
    {
        kStickNone = 0,
        kStickUpLeft = 1,
        kStickDownRight = 2,
        kStickByWay = 3,
    };

    // Layer 0, event mask 0x8000 (drags only: the frame sees drags in both passes and leaves taps
    // and presses to the items), anchors left and top.
    explicit CDragBoxWidget(const ShortString& name);
    // Settings and the offset are copied; the drag state starts over and there is no controller.
    CDragBoxWidget(const CDragBoxWidget& other);
    ~CDragBoxWidget() override;

    bool OnDrag(const misc::IntVector& point, float speed, int32_t phase, bool broadcast) override;
    // Rebuilds the frame: its base attributes, one inner box holding the element's children, the
    // drag settings from the "drag_box_template" style and the element, the scale, the clip flag.
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    // The "debug_draw" outline of the frame, then the children (so the items cover the outline).
    void Draw(graphics::CRenderer& renderer) override;
    // Steps the controller while dragging or gliding and moves the inner box by its output change.
    void Update() override;
    misc::CRefPtr<CBaseWidget> Clone() override;

    // The children of the content.
    std::vector<WidgetPtr> GetItems() const;
    // Picks the target of the glide that follows a drag (state already kGliding).
    void ChooseRestingPlace();

    // Called once when a glide to rest ends, after the exact landing. Unset by the engine.
    void SetStopCallback(std::function<void()> callback) { m_StopCallback = std::move(callback); }
    // Controllers made from now on run on this time system (null: the process-wide one). Tests
    // step their own.
    void SetTimeSystem(core::CTimeSystem* system) { m_TimeSystem = system; }

    int32_t GetState() const { return m_State; }
    float GetOffset() const { return m_Offset; }
    const std::shared_ptr<misc::CPid<float>>& GetPid() const { return m_Pid; }
    const misc::CPidParameters& GetPidParameters() const { return m_PidParameters; }
    uint32_t GetThreshold() const { return m_Threshold; }
    int32_t GetLastCoordinate() const { return m_LastCoordinate; }
    bool IsMovingForward() const { return m_MovingForward; }
    uint32_t GetAnchor() const { return m_Anchor; }
    int32_t GetStickMode() const { return m_StickMode; }
    bool GetDebugDraw() const { return m_DebugDraw; }
    float GetScale() const { return m_Scale; }
    // True when the axis is x.
    bool IsHorizontal() const;

    void SetPidParameters(const misc::CPidParameters& parameters) { m_PidParameters = parameters; }
    void SetThreshold(uint32_t threshold) { m_Threshold = threshold; }
    void SetAnchor(uint32_t anchor) { m_Anchor = anchor; }
    void SetStickMode(int32_t mode) { m_StickMode = mode; }
    void SetDebugDraw(bool on) { m_DebugDraw = on; }

private:
    // The content: the single child, else the frame itself.
    CBaseWidget& Content();
    float Along(const misc::FloatVector& v) const;
    int32_t Along(const misc::IntVector& v) const;
    // Moves the single child along the axis; nothing when the frame has not exactly one child.
    void MoveContent(float delta);
    // Drag end (release, failure, the pointer leaving the frame).
    void EndDrag();
    // Candidates of the searches; best stays as it is when there is none.
    void StartSearch(float& best);
    void EndSearch(float& best);
    void ReadSettings(const core::CSettingsGroup& group);

    std::shared_ptr<misc::CPid<float>> m_Pid;
    misc::CPidParameters m_PidParameters{0.01f, 0.01f, 0.01f, 10.0f, 0.0f, 0.0f, 100};
    int32_t m_State = kIdle;
    float m_Offset = 0.0f;
    uint32_t m_Threshold = 10;
    int32_t m_LastCoordinate = 0;
    bool m_MovingForward = false;
    uint32_t m_Anchor = 0;
    int32_t m_StickMode = kStickNone;
    bool m_DebugDraw = false;
    float m_Scale = 1.0f;
    std::function<void()> m_StopCallback;
    core::CTimeSystem* m_TimeSystem = nullptr;
};

} // namespace ob::gui

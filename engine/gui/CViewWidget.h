#pragma once
// ob::gui::CViewWidget ("view_widget"): a pan-and-zoom viewport. Its content lives in one inner
// widget, the box ("__ob_view_widget_box"), whose transform follows a 2D view camera: the camera's
// position is the content point shown at the view's centre, scaled about it by the zoom. A drag
// pans the content with the pointer and a pinch (OnGesture28) zooms it about the pinch point; both
// only in the camera's free mode ("scale_type" "scale", the view's default) and only when no content
// widget takes the event first.
//
// The template sets the camera's controller gains, zoom limits, fit mode, work area and content
// size (the style "view_widget_template" first, then the element), and the content is fitted at
// once after reading. Main thread only.

#include "engine/graphics/CViewCamera.h"
#include "engine/gui/CWidget.h"

namespace ob::gui
{

class CViewWidget : public CWidget
{
public:
    // Layer 0, event mask 0, the camera in free mode, an empty box as the only child.
    explicit CViewWidget(const ShortString& name);
    // The concrete widget and the camera are copied; the box is found again by BindParts.
    CViewWidget(const CViewWidget& other);
    ~CViewWidget() override;

    bool OnGesture28(const misc::IntVector& point, float scale, float b, int32_t state,
                     bool broadcast) override;
    bool OnDrag(const misc::IntVector& point, float velocity, int32_t phase, bool broadcast) override;
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    // Steps the camera and, when it changed, hands its transform to the box.
    void Update() override;
    misc::CRefPtr<CBaseWidget> Clone() override;
    // The box is the direct child named "__ob_view_widget_box" (null when there is none).
    void BindParts(CBaseWidget& source) override;

    // The controller gains and tolerances, "min_scale", "max_scale", "scale_type", "work_area" and
    // "content_size" of one group; absent attributes leave the camera as it is.
    void ReadViewSettings(const core::CSettingsGroup& group);
    // The attribute read as "%f %f %f %f"; numbers missing from the text, or the whole attribute,
    // give 0.
    static graphics::CViewCamera::Rect ParseRect(const core::CSettingsGroup& group, const ShortString& key);

    graphics::CViewCamera& GetCamera() { return m_Camera; }
    const graphics::CViewCamera& GetCamera() const { return m_Camera; }
    const WidgetPtr& GetBox() const { return m_Box; }
    float GetLastPinchScale() const { return m_LastPinchScale; }
    const misc::FloatVector& GetLastDragPoint() const { return m_LastDragPoint; }

private:
    graphics::CViewCamera m_Camera;
    // 1 until the first pinch event, so a pinch that starts with a change event zooms by its scale.
    float m_LastPinchScale = 1.0f;
    misc::FloatVector m_LastDragPoint;
    WidgetPtr m_Box;
};

} // namespace ob::gui

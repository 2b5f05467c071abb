#pragma once
// game::CAllianceScrollWidget ("alliance_scroll_widget"): the vertically dragged list of leaderboard
// and friend rows, laid out in columns with checkerboard stripes. Only the visible area of the
// template's position and height is drawn and takes input; the list glides on after a drag and on
// the mouse wheel. A scroll lock stops gestures, not the wheel. Main thread only.

#include "Game/Windows/Common/CDragHandler.h"

#include "engine/gui/CWidget.h"
#include "qe/actions/CAction.h"

#include <cstdint>

namespace game
{

class CAllianceScrollWidget : public ob::gui::CWidget, public CDragHandler::CDraggable
{
public:
    static constexpr float kDeceleration = 0.004f;

    enum GestureType : int32_t
    {
        kGestureBegin = 1,
        kGestureMove = 2,
        kGestureEnd = 3,
    };

    CAllianceScrollWidget();
    CAllianceScrollWidget(const CAllianceScrollWidget& other);
    ~CAllianceScrollWidget() override;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;

    // Children placed left to right, `columns` per row, from the visible area's origin; the list's
    // height becomes the rows' and the stripes follow.
    void ArrangeItems(int32_t columns);
    // The point (in the parent's coordinates) lies in the visible area. Not the engine's HitTest,
    // which input routing asks in the widget's own coordinates.
    bool HitTestVisibleArea(const ob::misc::IntVector& point) const;
    // 1 begins a drag (unlocked and inside), 2 moves, 3 ends; nothing while hidden or locked.
    void OnGesture(const ob::misc::IntVector& point, int32_t type);
    void BeginDrag(const ob::misc::IntVector& point) { OnGesture(point, kGestureBegin); }
    // Running animations stop and every row goes.
    void Clear();
    // Scrolls so that the item sits mid-way in the visible area (within the limits).
    void ScrollToItem(const ob::gui::CBaseWidget& item);

    void SetScrollLock(bool locked) { m_ScrollLock = locked; }
    bool IsScrollLocked() const { return m_ScrollLock; }
    float GetVisibleLeft() const { return m_VisibleLeft; }
    float GetVisibleTop() const { return m_VisibleTop; }
    float GetVisibleHeight() const { return m_VisibleHeight; }
    void SetVisibleArea(float left, float top, float height);
    int32_t GetColumns() const { return m_Columns; }
    CDragHandler& GetDragHandler() { return m_Drag; }
    qe::actions::CActionRunner& Actions() { return m_Actions; }

    void MoveTo(const ob::misc::IntVector& position) override;
    ob::misc::IntVector GetPosition() const override;

    bool OnMouseDown(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool broadcast) override;
    bool OnDoubleClick(const ob::misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    bool OnMouseWheel(const ob::misc::IntVector& point, int32_t notches, uint32_t modifiers,
                      bool broadcast) override;
    bool OnTap(const ob::misc::IntVector& point, bool broadcast) override;
    void ReadTemplate(const ob::core::CSettingsGroup& element,
                      const ob::core::CSettingsGroup& templates) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    void Update() override;

private:
    // The point in the widget's own coordinates lies within the visible area.
    bool InsideVisible(const ob::misc::IntVector& local) const;
    void UpdateStripes();

    CDragHandler m_Drag;
    float m_VisibleLeft = 0.0f;
    float m_VisibleTop = 0.0f;
    float m_VisibleHeight = 0.0f;
    bool m_ScrollLock = false;
    qe::actions::CActionRunner m_Actions; // animations of the rows
    int32_t m_Columns = 1;
};

// "alliance_scroll_widget" for the templates.
void ProvideSocialWidgetCreators();

} // namespace game

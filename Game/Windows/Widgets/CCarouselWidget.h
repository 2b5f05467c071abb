#pragma once
// game::CCarouselWidget ("carousel_widget"): a row of item widgets around a central anchor. The item
// nearest the centre is current, drawn in front at full scale; the others are pushed together by a
// square-root law, drawn behind and scaled down. Dragging moves the row through a PID controller;
// on release it advances one item in the drag direction or glides the current item back.
//
// Linear units: an offset s from the centre maps to u = a * s * |s| (a: the spacing factor "a"), so
// items spaced evenly by width in linear units crowd together on screen away from the centre. Item
// placement and snapping always use x; a vertical layout box only changes which pointer coordinate
// a drag follows, and such a carousel's items stay where they are.
//
// Events to the parent: "move_started" (no sender) when a drag passes the threshold,
// "select_changed" (the carousel as sender) when a glide settles. Main thread only.

#include "engine/gui/CWidget.h"
#include "engine/misc/CPid.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ob::core
{
class CTimeSystem;
}

namespace game
{

class CCarouselWidget : public ob::gui::CWidget
{
public:
    enum State : int32_t
    {
        kIdle = 0,
        kPressed = 1,
        kBelowThreshold = 2,
        kDragging = 3,
        kGliding = 4,
    };

    // Template defaults: a template without "a" (or with one not above 0) and without
    // "scale_factor" reads these.
    static constexpr float kDefaultSpacing = 0.01f;
    static constexpr float kDefaultScaleFactor = 1.0f;

    CCarouselWidget();
    CCarouselWidget(const CCarouselWidget& other);
    ~CCarouselWidget() override;

    bool OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase, bool broadcast) override;
    void ReadTemplate(const ob::core::CSettingsGroup& element,
                      const ob::core::CSettingsGroup& templates) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    void Update() override;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;

    // The owner's way of adding items: a child, and an entry of the items vector.
    void AddItem(const ob::gui::WidgetPtr& item);
    // Lays the children out from scratch: the first item added is current and centred, the others
    // trail right in the order they were added.
    void Arrange();
    // Moves every child by delta linear units, re-layers and re-scales them, updates the current item.
    void MoveBy(float delta);
    // Starts a glide that brings the item to the centre; nothing for the current item.
    void ScrollToItem(ob::gui::CWidget* item);
    void SelectPrevious();
    void SelectNext();
    ob::gui::WidgetPtr GetSelectedItem() const;

    // Controllers made from now on run on this time system (null: the process-wide one).
    void SetTimeSystem(ob::core::CTimeSystem* system) { m_TimeSystem = system; }

    int32_t GetState() const { return m_State; }
    float GetValue() const { return m_Value; }
    uint32_t GetThreshold() const { return m_Threshold; }
    uint32_t GetAnchorLimit() const { return m_AnchorLimit; }
    int32_t GetStickMode() const { return m_StickMode; }
    bool GetDebugDraw() const { return m_DebugDraw; }
    float GetSpacing() const { return m_Spacing; }
    float GetScaleFactor() const { return m_ScaleFactor; }
    const ob::misc::CPidParameters& GetPidParameters() const { return m_PidParameters; }
    const std::shared_ptr<ob::misc::CPid<float>>& GetPid() const { return m_Pid; }
    ob::gui::CWidget* GetCurrentItem() const { return m_Current.get(); }
    const std::vector<ob::gui::WidgetPtr>& GetItems() const { return m_Items; }
    bool IsHorizontal() const;

    // The item's x position + its width / 2 - the carousel's width / 2.
    float CentreOffset(const ob::gui::CBaseWidget& item) const;

private:
    void ReadDragSettings(const ob::core::CSettingsGroup& group);
    void NewController(float setPoint, float initial);
    void EndDrag();
    void Snap();

    std::shared_ptr<ob::misc::CPid<float>> m_Pid;
    ob::misc::CPidParameters m_PidParameters{0.01f, 0.01f, 0.01f, 1.0f, 0.0f, 0.0f, 0};
    int32_t m_State = kIdle;
    float m_Value = 0.0f;
    uint32_t m_Threshold = 10;
    int32_t m_DragCoordinate = 0;
    bool m_Direction = false;
    uint32_t m_AnchorLimit = 0;
    int32_t m_StickMode = 0;
    bool m_DebugDraw = false;
    float m_Spacing = kDefaultSpacing;
    float m_ScaleFactor = kDefaultScaleFactor;
    int32_t m_ItemCount = 0;
    // Counted, so an item another owner removes meanwhile stays valid until the next layout.
    ob::gui::WidgetPtr m_Current;
    ob::gui::WidgetPtr m_ItemAtDragStart;
    bool m_RelayoutAfterGlide = false;
    std::vector<ob::gui::WidgetPtr> m_Items;
    ob::core::CTimeSystem* m_TimeSystem = nullptr;
};

} // namespace game

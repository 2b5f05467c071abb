#pragma once
// game::CScrolledList ("scrolled_list"): one row or column of child widgets in equal cells (the
// largest child extent ever seen, so the cell only grows), dragged with the pointer, snapped to a
// cell boundary on release and stepped a cell at a time by the owner's arrow buttons in 100 ms.
// Only broadcast drags move it, so the items under the pointer still get their taps.
//
// game::CListBoxWidget ("list_box_widget"): a row of items laid left to right, with a background
// image centred behind them; it takes no input.
//
// Main thread only.

#include "engine/gui/CImageWidget.h"
#include "engine/gui/CWidget.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ob::core
{
class CTimeSystem;
}

namespace game
{

class CScrolledList : public ob::gui::CWidget
{
public:
    enum State : int32_t
    {
        kIdle = 0,
        kDragging = 1,
        kAnimating = 2,
    };

    CScrolledList();
    CScrolledList(const CScrolledList& other);

    bool OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase, bool broadcast) override;
    // "orient" ("vertical" makes a column), "centered" ("false" turns centring off), the widget's
    // attributes, then Arrange.
    void ReadTemplate(const ob::core::CSettingsGroup& element,
                      const ob::core::CSettingsGroup& templates) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    void Update() override;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;

    // Lays the children out in cells; owners call it again after adding or removing children.
    void Arrange();
    // Starts the 100 ms animation by offset.
    void ScrollBy(float offset);
    // Moves every child by coordinate - current coordinate along the direction.
    void MoveTo(float coordinate);
    bool HasNextPage() const;
    bool HasPreviousPage() const;
    void ScrollToNextPage();
    void ScrollToPreviousPage();
    // A point in parent coordinates: inside the width and the children's summed heights, whatever
    // the orientation.
    bool ContainsPoint(const ob::misc::IntVector& point) const;
    // The list's own extent along its direction.
    float GetVisibleLength() const;

    // The time system whose frame step drives the animation (null: the process-wide one).
    void SetTimeSystem(ob::core::CTimeSystem* system) { m_TimeSystem = system; }
    // The screen size the clip quad spans across the direction; Draw takes the renderer's.
    void SetScreenSize(float width, float height);

    bool IsHorizontal() const { return m_Horizontal; }
    bool IsCentered() const { return m_Centered; }
    void SetCentered(bool centered) { m_Centered = centered; }
    bool IsScrollEnabled() const { return m_ScrollEnabled; }
    void SetScrollEnabled(bool enabled) { m_ScrollEnabled = enabled; }
    void SetNoClip(bool noClip) { m_NoClip = noClip; }
    int32_t GetState() const { return m_State; }
    float GetCellSize() const { return m_CellSize; }
    int32_t GetItemCount() const { return m_ItemCount; }
    const std::array<ob::misc::FloatVector, 4>& GetClipQuad() const { return m_ClipQuad; }

private:
    float Along(const ob::misc::FloatVector& v) const { return m_Horizontal ? v.x : v.y; }
    // The first and last children in child-list order.
    const ob::gui::WidgetPtr* First() const;
    const ob::gui::WidgetPtr* Last() const;
    bool CanScroll() const;
    void DragBegin(const ob::misc::IntVector& point, float coordinate);
    void DragEnd(float coordinate);
    bool ClampEnds();
    ob::core::CTimeSystem& Time() const;
    void BuildClipQuad();

    bool m_Horizontal = true;
    bool m_Centered = true;
    bool m_ScrollEnabled = true;
    int32_t m_State = kIdle;
    float m_CellSize = 0.0f;
    int32_t m_ItemCount = 0;
    float m_Current = 0.0f;
    float m_Start = 0.0f;
    float m_Speed = 0.0f;
    int32_t m_Elapsed = 0;
    float m_TotalOffset = 0.0f;
    bool m_NoClip = false;
    std::array<ob::misc::FloatVector, 4> m_ClipQuad{};
    float m_LargestWidth = 0.0f;
    float m_LargestHeight = 0.0f;
    float m_ScreenWidth = 0.0f;
    float m_ScreenHeight = 0.0f;
    ob::core::CTimeSystem* m_TimeSystem = nullptr;
};

class CListBoxWidget : public ob::gui::CWidget
{
public:
    CListBoxWidget();
    CListBoxWidget(const CListBoxWidget& other);
    ~CListBoxWidget() override;

    // "background" (empty when missing) becomes an image widget added before the template's own
    // children, so it lies behind them.
    void ReadTemplate(const ob::core::CSettingsGroup& element,
                      const ob::core::CSettingsGroup& templates) override;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;

    // A child and an item; the row is arranged centred (mode 1).
    void AddItem(const ob::gui::WidgetPtr& widget);
    // Lays the items left to right: mode 1 centres them vertically against the tallest, any other
    // mode top-aligns them. The list box takes the row's size; the background is centred on it.
    void Arrange(int32_t mode);

    const std::vector<ob::gui::WidgetPtr>& GetItems() const { return m_Items; }
    const ob::gui::ImageWidgetPtr& GetBackground() const { return m_Background; }

private:
    std::vector<ob::gui::WidgetPtr> m_Items;
    ob::gui::ImageWidgetPtr m_Background;
};

} // namespace game

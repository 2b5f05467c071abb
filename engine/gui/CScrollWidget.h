#pragma once
// ob::gui::CScrollWidget: the engine's scroll bar: a track image, a draggable thumb button and two
// arrow buttons, editing one value between 0 and maxValue - pageSize. Vertical by default. The value
// moves by dragging the thumb (its pressed state is the drag state; the event mask takes moves and
// releases in the broadcast pass, so a drag follows the pointer outside the bar), by a track click
// (one page towards the pointer), by the arrows (one buttonStep per release) and by the wheel.
// Every change raises "value_changed" on the parent. The list, table and edit widgets drive their
// bars through SetMaxValue, SetPageSize and SetValue and read the value back.

#include "engine/graphics/CImage.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CWidget.h"
#include "engine/gui/ScrollMath.h"

namespace ob::gui
{

class CScrollWidget : public CWidget
{
public:
    // Four empty images (the registry's bar).
    explicit CScrollWidget(const ShortString& name = ShortString());
    CScrollWidget(const graphics::CImage& trackImage, const graphics::CImage& thumbImage,
                  const graphics::CImage& upImage, const graphics::CImage& downImage,
                  const ShortString& name);
    // The range, steps, orientation and sounds; the parts are re-bound by BindParts.
    CScrollWidget(const CScrollWidget& other);
    ~CScrollWidget() override;

    using CWidget::SetSize;
    // Keeps the cross extent once it is not 0 (width when vertical, height when horizontal).
    void SetSize(float width, float height) override;
    misc::FloatVector GetNaturalSize() override;
    bool OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    bool OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool broadcast) override;
    bool OnMouseUp(const misc::IntVector& point, int32_t button, uint32_t modifiers, bool broadcast) override;
    bool OnMouseWheel(const misc::IntVector& point, int32_t notches, uint32_t modifiers,
                      bool broadcast) override;
    // "scroll_template" (sounds, "vertical", the four images), then the element's "max_value",
    // "page_size", "value" (raising "value_changed" once), "mouse_wheel_k", "button_value" and the
    // concrete widget's attributes. The old parts are gone before the new ones are made.
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    misc::CRefPtr<CBaseWidget> Clone() override;
    void BindParts(CBaseWidget& source) override;
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    virtual void NotifyValueChanged();

    // Clamped, stored, thumb moved, "value_changed" raised (also when nothing changed).
    void SetValue(float value);
    // Rescales the value to the new range without clamping; no event.
    void SetMaxValue(float maxValue);
    // Between 1 and the range; no event.
    void SetPageSize(float pageSize);
    void UpdateThumbSize();
    void UpdateThumbPosition();

    float GetValue() const { return m_Range.value; }
    float GetMaxValue() const { return m_Range.maxValue; }
    float GetPageSize() const { return m_Range.pageSize; }
    float GetButtonStep() const { return m_ButtonStep; }
    void SetButtonStep(float step) { m_ButtonStep = step; }
    float GetWheelStep() const { return m_WheelStep; }
    void SetWheelStep(float step) { m_WheelStep = step; }
    bool IsVertical() const { return m_Vertical; }
    void SetVertical(bool vertical) { m_Vertical = vertical; }
    float GetDragOffset() const { return m_DragOffset; }
    CButtonWidget* GetThumb() const { return m_Thumb.get(); }
    CButtonWidget* GetUpButton() const { return m_UpButton.get(); }
    CButtonWidget* GetDownButton() const { return m_DownButton.get(); }
    CImageWidget* GetTrack() const { return m_Track.get(); }
    const ShortString& GetDragSound() const { return m_DragSound; }
    const ShortString& GetButtonSound() const { return m_ButtonSound; }
    const ShortString& GetSetValueSound() const { return m_SetValueSound; }

private:
    void MakeParts(const graphics::CImage& trackImage, const graphics::CImage& thumbImage,
                   const graphics::CImage& upImage, const graphics::CImage& downImage);
    // Places and anchors the parts for the bar's size and the parts' sizes.
    void LayoutParts();
    void AddParts();
    // Along the bar: y when vertical, x when horizontal.
    float Along(const misc::FloatVector& v) const { return m_Vertical ? v.y : v.x; }
    float Along(const misc::IntVector& v) const { return static_cast<float>(m_Vertical ? v.y : v.x); }
    void StoreValue(float value);

    misc::CRefPtr<CButtonWidget> m_Thumb;
    misc::CRefPtr<CButtonWidget> m_UpButton;
    misc::CRefPtr<CButtonWidget> m_DownButton;
    ImageWidgetPtr m_Track;
    float m_DragOffset = 0.0f;
    ScrollRange m_Range;
    float m_ButtonStep = 1.0f;
    float m_WheelStep = 1.0f;
    bool m_Vertical = true;
    ShortString m_DragSound;
    ShortString m_ButtonSound;
    ShortString m_SetValueSound;
};

// A part button made from a state strip image (no label, layer 0, mask 0); an image without a
// resource gives a button without state images and of size 0.
misc::CRefPtr<CButtonWidget> MakeImageButton(const graphics::CImage& image, const ShortString& name);

} // namespace ob::gui

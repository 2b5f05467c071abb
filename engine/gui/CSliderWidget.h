#pragma once
// ob::gui::CSliderWidget: the horizontal slider: a track image and a thumb image on it, holding a
// value from 0 (left end) to 1 (right end). The left and right insets are the ends of the thumb's
// travel. A press on the thumb starts a drag that follows the pointer until the next button up
// anywhere (the event mask takes moves and releases in the broadcast pass too); a press elsewhere
// on the track jumps the value. Every user change raises "value_changed" (twice for a move over
// the slider, once per pass); SetValue from code raises nothing.

#include "engine/graphics/CImage.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CWidget.h"

namespace ob::gui
{

class CSliderWidget : public CWidget
{
public:
    // Empty images (the registry's slider).
    explicit CSliderWidget(const ShortString& name = ShortString());
    CSliderWidget(const graphics::CImage& trackImage, const graphics::CImage& thumbImage,
                  const ShortString& name);
    // Value and sound; the parts are re-bound by BindParts; not dragging.
    CSliderWidget(const CSliderWidget& other);
    ~CSliderWidget() override;

    using CWidget::SetSize;
    // The given width with the natural height (the height asked for is ignored), then UpdateThumb.
    void SetSize(float width, float height) override;
    // Track image width; the larger of the two image heights.
    misc::FloatVector GetNaturalSize() override;
    bool OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    bool OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool broadcast) override;
    bool OnMouseUp(const misc::IntVector& point, int32_t button, uint32_t modifiers, bool broadcast) override;
    // "slider_template": "sound", the "insets" child, "slider_image", "thumb_image"; the element's
    // "value" (raising "value_changed" once), then the concrete widget's attributes.
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    misc::CRefPtr<CBaseWidget> Clone() override;
    void BindParts(CBaseWidget& source) override;
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    virtual void NotifyValueChanged();

    // Clamped to 0..1; no event, no sound.
    void SetValue(float value);
    float GetValue() const { return m_Value; }
    // The value for a pointer at x (slider coordinates); raises "value_changed" on every call.
    void SetValueFromPosition(float x);
    void UpdateThumb();

    bool IsDragging() const { return m_Dragging; }
    const ShortString& GetSound() const { return m_Sound; }
    CImageWidget* GetThumb() const { return m_Thumb.get(); }
    CImageWidget* GetTrack() const { return m_Track.get(); }

private:
    // The track's and the thumb's placement, anchors and draw flags (constructor step 3).
    void PlaceParts();
    void SetParts(const graphics::CImage& trackImage, const graphics::CImage& thumbImage);

    float m_Value = 0.0f;
    ImageWidgetPtr m_Thumb;
    ImageWidgetPtr m_Track;
    bool m_Dragging = false;
    ShortString m_Sound;
};

} // namespace ob::gui

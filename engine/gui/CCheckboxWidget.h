#pragma once
// ob::gui::CCheckboxWidget: a two-state checkbox: a box image with a check mark centred on it, grey
// variants of both for the disabled look, and a label left or right of the box. A click toggles the
// state, plays the check sound and then the checked or unchecked sound, and raises
// "check_changed"; the pointer entering and leaving raises "overed" and "lost_over". With a check
// time the mark fades in and out over that many milliseconds of game time instead of switching.

#include "engine/WChar.h"
#include "engine/core/CTimeSystem.h"
#include "engine/graphics/CImage.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CWidget.h"

namespace ob::gui
{

class CCheckboxWidget : public CWidget
{
public:
    // Empty images and text (the registry's checkbox).
    explicit CCheckboxWidget(const ShortString& name = ShortString());
    CCheckboxWidget(const graphics::CImage& boxImage, const graphics::CImage& checkImage, const WString& text,
                    const ShortString& name);
    // State, indent, sounds and check time; not over, label right; parts re-bound by BindParts; a
    // fresh fade timer, running when the check time is not 0.
    CCheckboxWidget(const CCheckboxWidget& other);
    // Destroys the fade timer through the time system.
    ~CCheckboxWidget() override;

    // Box image width + label width, box image height (the indent is not counted).
    misc::FloatVector GetNaturalSize() override;
    bool OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    bool OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool broadcast) override;
    // "checkbox_template": images, "indent", sounds, "font", "text_loc", "check_time"; the element's
    // "text" and "checked" (always notifying), then the concrete widget's attributes.
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    // Shows the normal or grey part for the widget's disabled flag, then the children.
    void Draw(graphics::CRenderer& renderer) override;
    // The check mark's fade.
    void Update() override;
    misc::CRefPtr<CBaseWidget> Clone() override;
    void BindParts(CBaseWidget& source) override;
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    virtual void NotifyCheckChanged();

    // Sets the state (showing the mark at once, or turning the fade) and, with notify, raises
    // "check_changed". Plays no sound.
    void ApplyCheckState(bool checked, bool notify);
    void ArrangeParts();

    bool IsChecked() const { return m_CheckState == 1; }
    bool IsOver() const { return m_Over != 0; }
    int32_t GetLabelSide() const { return m_LabelSide; }
    float GetIndent() const { return m_Indent; }
    int32_t GetCheckTime() const { return m_CheckTime; }
    core::CTimer* GetFadeTimer() const { return m_FadeTimer; }
    CImageWidget* GetBox() const { return m_Box.get(); }
    CImageWidget* GetCheck() const { return m_Check.get(); }
    CImageWidget* GetGrayBox() const { return m_GrayBox.get(); }
    CImageWidget* GetGrayCheck() const { return m_GrayCheck.get(); }
    CLabelWidget* GetLabel() const { return m_Label.get(); }

private:
    int32_t m_Over = 0;
    int32_t m_CheckState = 0;
    ImageWidgetPtr m_Box;
    ImageWidgetPtr m_Check;
    ImageWidgetPtr m_GrayBox;
    ImageWidgetPtr m_GrayCheck;
    misc::CRefPtr<CLabelWidget> m_Label;
    int32_t m_LabelSide = 1;
    float m_Indent = 0.0f;
    ShortString m_CheckSound;
    ShortString m_CheckedSound;
    ShortString m_UncheckedSound;
    core::CTimer* m_FadeTimer = nullptr;
    int32_t m_CheckTime = 0;
};

} // namespace ob::gui

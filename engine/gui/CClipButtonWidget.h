#pragma once
// ob::gui::CClipButtonWidget: a push button whose four looks (normal, over, pressed, disabled) are
// clip widgets, children of the button named by the clip button part names. Entering a state shows
// its clip widget and restarts it, unless the previous state showed the same widget. The button
// plays its over, press and disabled-press sounds, raises "overed", "lost_over" and "pressed" to
// its parent and calls its optional callbacks. Registry type "clip_button_widget"; its style is a
// "clip_button_template" element selected by "template". Main thread only.

#include "engine/gui/CClipWidget.h"
#include "engine/gui/CWidget.h"

#include <array>
#include <cstdint>
#include <functional>

namespace ob::gui
{

enum ClipButtonState : int32_t
{
    kClipButtonNormal = 0,
    kClipButtonOver = 1,
    kClipButtonPressed = 2,
    kClipButtonDisabled = 3,
    kClipButtonNoState = 4, // before the first SetState
};

class CClipButtonWidget : public CWidget
{
public:
    // Layer 0, event mask 0x48 (pointer move and button up), state 4.
    explicit CClipButtonWidget(const ShortString& name);
    // The widget fields, the sound names, callbacks and "use_alpha"; state 4, no clip widgets or
    // label (a deep clone finds them again in BindParts).
    CClipButtonWidget(const CClipButtonWidget& other);
    ~CClipButtonWidget() override;

    // The larger, per direction, of the label's natural size and the normal clip widget's size.
    misc::FloatVector GetNaturalSize() override;
    void OnDisabledChanged(bool disabled) override;
    bool OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    bool OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool broadcast) override;
    bool OnMouseUp(const misc::IntVector& point, int32_t button, uint32_t modifiers, bool broadcast) override;
    // Takes taps over the button and does nothing else.
    bool OnTap(const misc::IntVector& point, bool broadcast) override;
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    // With "use_alpha", inside the rectangle the current state's clip widget decides.
    bool HitTest(const misc::IntVector& point) override;
    misc::CRefPtr<CBaseWidget> Clone() override;
    void BindParts(CBaseWidget& source) override;
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    // Hides the old state's clip widget, shows the new one and restarts it when it is a different
    // widget. States outside 0..3 show nothing.
    void SetState(int32_t state);
    int32_t GetState() const { return m_State; }
    // The press sound, "pressed" to the parent, then onPressed.
    void Press();

    const misc::CRefPtr<CClipWidget>& GetStateClip(int32_t state) const { return m_StateClips[state]; }
    const WidgetPtr& GetLabel() const { return m_Label; }
    bool UsesAlpha() const { return m_UseAlpha; }
    const ShortString& GetPressSound() const { return m_PressSound; }
    const ShortString& GetOverSound() const { return m_OverSound; }
    const ShortString& GetDisabledPressSound() const { return m_DisabledPressSound; }
    // The audio manager's handle of the last sound the button tried to play (0: none played).
    int32_t GetLastSoundHandle() const { return m_LastSoundHandle; }

    // Where a button the pointer enters sets the current cursor (101, the hand); the application
    // connects its cursor manager, which lies above the GUI. Nothing without a hook.
    static void SetCursorHook(std::function<void(int32_t cursor)> hook);

    std::function<void()> m_OnPressed;
    std::function<void()> m_OnOvered;
    std::function<void()> m_OnLostOver;

private:
    bool HiddenOrDisabled() const { return HasFlags(kWidgetHidden | kWidgetDisabled); }
    bool Moved(const misc::FloatVector& absolute) const;
    void Raise(const char* event);

    int32_t m_State = kClipButtonNoState;
    std::array<misc::CRefPtr<CClipWidget>, 4> m_StateClips;
    // The optional caption, a label widget; found again by its part name.
    WidgetPtr m_Label;
    misc::FloatVector m_LastAbsolutePosition;
    bool m_UseAlpha = false;
    ShortString m_PressSound;
    ShortString m_OverSound;
    ShortString m_DisabledPressSound;
    int32_t m_LastSoundHandle = 0;
};

} // namespace ob::gui

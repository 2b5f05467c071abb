#pragma once
// ob::gui::CButtonWidget: the engine's push button. It shows one of four state images (normal, over,
// pressed, disabled), cross-fades between a pair of them on a timer of the root time group, tints an
// optional label per state, plays its over, press and disabled-press sounds and raises "overed",
// "lost_over" and "pressed" on its parent. The game replaces "button_widget" with a subclass, so
// every virtual operation is an extension point; Press is the one games override most.

#include "engine/core/CTimeSystem.h"
#include "engine/graphics/CImage.h"
#include "engine/gui/CWidget.h"

#include <array>
#include <functional>

namespace ob::gui
{

enum ButtonState : int32_t
{
    kButtonNormal = 0,
    kButtonOver = 1,
    kButtonPressed = 2,
    kButtonDisabled = 3,
};

class CButtonWidget : public CWidget
{
public:
    // The label (may be null) becomes a child; the event mask is eventMask | 0x8848.
    CButtonWidget(const graphics::CImage& image, const WidgetPtr& label, const ShortString& name,
                  int32_t layer, uint32_t eventMask);
    ~CButtonWidget() override;

    void SetSize(float width, float height) override;
    using CBaseWidget::SetSize;
    misc::FloatVector GetNaturalSize() override;
    bool OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    bool OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool broadcast) override;
    bool OnMouseUp(const misc::IntVector& point, int32_t button, uint32_t modifiers, bool broadcast) override;
    bool OnDoubleClick(const misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    // Use tiling, tile steps, fade time, sounds, states mask, colours, "disabled"/"disable_button",
    // "use_alpha", then the concrete widget's attributes.
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    bool HitTest(const misc::IntVector& point) override;
    void Update() override;
    misc::CRefPtr<CBaseWidget> Clone() override;
    void BindParts(CBaseWidget& source) override;
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    // ---- Added after the concrete widget's slots ----
    // Press sound, press callback, then "pressed" on the parent.
    virtual void Press();

    // Cuts the four state images from one horizontal strip by the states mask; false, keeping the
    // images there are, for an image without a resource.
    bool BuildStateImages(const graphics::CImage& image);
    void SetTransition(int32_t from, int32_t to);
    void SetDisabled(bool disabled);

    // The four state images (children named by the built-in state names; any may be null) and the
    // pixel size of the strip they were cut from. Replaces the previous images and shows the
    // normal/over pair.
    void SetStateImages(const std::array<WidgetPtr, 4>& images, int32_t stripWidth, int32_t stripHeight);
    // Frames of a strip: the frame width and each state's left edge for a states mask. A mask
    // holding none of "nopd" counts as "n" (the whole strip is every state's frame).
    static int32_t CountMaskFrames(std::string_view mask);
    static std::array<int32_t, 4> FrameOffsets(std::string_view mask, int32_t x0, int32_t frameWidth);

    int32_t GetState() const { return m_State; }
    int32_t GetFromState() const { return m_From; }
    int32_t GetToState() const { return m_To; }
    const WidgetPtr& GetStateImage(int32_t state) const
    {
        return m_StateImages[static_cast<size_t>(state & 3)];
    }
    const WidgetPtr& GetLabel() const { return m_Label; }
    const misc::Color& GetStateColor(int32_t state) const { return m_Colors[static_cast<size_t>(state & 3)]; }
    void SetStateColor(int32_t state, const misc::Color& color)
    {
        m_Colors[static_cast<size_t>(state & 3)] = color;
    }
    float GetFadeTime() const { return m_FadeTime; }
    void SetFadeTime(float ms) { m_FadeTime = ms; }
    core::CTimer* GetFadeTimer() const { return m_FadeTimer; }
    const ShortString& GetPressSound() const { return m_PressSound; }
    const ShortString& GetOverSound() const { return m_OverSound; }
    const ShortString& GetDisabledPressSound() const { return m_DisabledPressSound; }
    void SetSounds(std::string_view press, std::string_view over, std::string_view disabledPress);
    const String<char, 24>& GetStatesMask() const { return m_StatesMask; }
    void SetStatesMask(std::string_view mask) { m_StatesMask.Assign(mask); }
    int32_t GetTileStepX() const { return m_TileStepX; }
    int32_t GetTileStepY() const { return m_TileStepY; }
    void SetTileSteps(int32_t x, int32_t y);
    bool GetUseAlpha() const { return m_UseAlpha; }
    bool GetUseTiling() const { return m_UseTiling; }

    // How the button plays a sound by name (every optional value -2). The default plays through
    // the audio manager; an empty name plays nothing.
    static void SetSoundPlayer(std::function<int32_t(const ShortString&)> player);

    // Where a button over which the pointer moves sets the current cursor (101, the hand); the
    // application connects the cursor manager. Nothing without a hook.
    static void SetCursorHook(std::function<void(int32_t cursor)> hook);

    std::function<void()> m_PressCallback;
    std::function<void()> m_OverCallback;
    std::function<void()> m_LostOverCallback;

protected:
    CButtonWidget(const CButtonWidget& other);
    static void PlayNamedSound(const ShortString& name);

private:
    void SetImageAlpha(int32_t state, int16_t alpha);
    void TintLabel(const misc::Color& color);

    int32_t m_State = kButtonNormal;
    std::array<WidgetPtr, 4> m_StateImages;
    WidgetPtr m_Label;
    std::array<misc::Color, 4> m_Colors;
    float m_FadeTime = 0.0f;
    core::CTimer* m_FadeTimer = nullptr;
    int32_t m_From = 0;
    int32_t m_To = 1;
    ShortString m_PressSound;
    ShortString m_OverSound;
    ShortString m_DisabledPressSound;
    String<char, 24> m_StatesMask;
    int32_t m_TileStepX = 0;
    int32_t m_TileStepY = 0;
    bool m_UseAlpha = false;
    bool m_UseTiling = true;
    misc::FloatVector m_PressPosition{0.0f, 0.0f};
    int32_t m_StripWidth = 0;
    int32_t m_StripHeight = 0;
};

// The built-in child names of the state images (index = state) and of the label.
extern const char* const kButtonStateImageNames[4];
extern const char* const kButtonLabelName;

} // namespace ob::gui

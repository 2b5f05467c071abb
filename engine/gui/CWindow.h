#pragma once
// ob::gui::CWindow: the top of a widget tree. The input manager holds one root window; a window may
// show another as its modal child, which then sits on top of it, takes all of its input and is drawn
// and updated by it (root -> modal child -> its modal child ...). A window keeps the keyboard focus,
// plays its open and close sounds, can be dragged inside the logical screen and snaps its size to
// the tile steps of its nine-part background.
//
// Links: the modal child is counted; its owner link is plain and cleared when the owner goes. The
// focused widget is held counted but only used while it is still in this window's tree, so a purged
// or detached widget takes the focus with it.

#include "engine/gui/CWidget.h"
#include "engine/res/CPackagesHolder.h"

#include <functional>
#include <string>

namespace ob::gui
{

// Adds nothing: the class that marks windows in the tree (tool-tip widgets look for it).
class CBaseWindow : public CBaseWidget
{
public:
    using CBaseWidget::CBaseWidget;
};

class CWindow;
using WindowPtr = misc::CRefPtr<CWindow>;

class CWindow : public CBaseWindow, public res::CPackagesHolder
{
public:
    CWindow();
    ~CWindow() override;

    // With the flag: the owner's absolute position (with the flag) plus position; without: (0, 0).
    misc::FloatVector GetAbsolutePosition(bool throughOwners) const override;
    void SetSize(float width, float height) override;
    using CBaseWidget::SetSize;
    misc::FloatVector GetNaturalSize() override;
    void RequestFocus(CWidget* widget) override;
    // A named event ends at the window; game windows handle it.
    void OnEvent(const char* name, CBaseWidget* sender) override;

    bool OnChar(uint16_t character, uint32_t modifiers, intptr_t systemData, bool flag) override;
    bool OnKeyDown(int32_t key, uint32_t modifiers, intptr_t systemData, bool flag) override;
    bool OnKeyUp(int32_t key, uint32_t modifiers, intptr_t systemData, bool flag) override;
    bool OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    bool OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool broadcast) override;
    bool OnMouseUp(const misc::IntVector& point, int32_t button, uint32_t modifiers, bool broadcast) override;
    bool OnDoubleClick(const misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    bool OnMouseWheel(const misc::IntVector& point, int32_t notches, uint32_t modifiers,
                      bool broadcast) override;
    bool OnTap(const misc::IntVector& point, bool broadcast) override;
    bool OnDoubleTap(const misc::IntVector& point, bool broadcast) override;
    bool OnGesture26(const misc::IntVector& point, int32_t value, bool broadcast) override;
    bool OnGesture27(const misc::IntVector& point, int32_t value, bool broadcast) override;
    bool OnGesture28(const misc::IntVector& point, float a, float b, int32_t value, bool broadcast) override;
    bool OnGesture29(const misc::IntVector& point, float a, float b, int32_t value, bool broadcast) override;
    bool OnDrag(const misc::IntVector& point, float velocity, int32_t phase, bool broadcast) override;

    // The window template (packages, sounds, effect names, tile steps, insets), "moveable", then the
    // base attributes.
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    bool Prefetch() override;
    // Own content (unless hidden), the render effect's End, the modal child (also when hidden).
    void Draw(graphics::CRenderer& renderer) override;
    // Closes a modal child marked for removal, then updates the modal child's tree.
    void Update() override;
    // Windows are copied only through CloneWindow.
    misc::CRefPtr<CBaseWidget> Clone() override;
    void BindParts(CBaseWidget& source) override;

    // ---- Slots added after the widget slots ----
    // Hides the current modal child (its answer ignored) and shows the window on top of this one.
    virtual void ShowModal(const WindowPtr& window);
    // Drops the modal child when its Hide agrees.
    virtual void CloseModalChild();
    // Run by the GUI factory's ApplyTemplate once the whole template is read; derived windows
    // find their parts here.
    virtual void OnTemplateRead();
    // Open sound and the show effect from the widget-effect registry (once: the name is then cleared).
    virtual void Show();
    // Close sound and the hide effect, as Show; the engine window always agrees.
    virtual bool Hide();
    virtual WindowPtr CloneWindow();

    // Background, tool-tip parts, then the sounds, then the children.
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    WindowPtr GetModalChild() const { return m_ModalChild; }
    CWindow* GetOwner() const { return m_Owner; }
    // The focused widget while it is still in this window's tree, else null (and the focus is gone).
    CWidget* GetFocusedWidget();

    // Tool tips, used by the tool-tip helper widgets (nothing without a tool-tip label).
    void ShowToolTip(const misc::IntVector& point, const WString& text);
    void HideToolTip();

    bool IsMoveable() const { return m_Moveable; }
    void SetMoveable(bool moveable) { m_Moveable = moveable; }
    bool IsDragging() const { return m_Dragging; }
    const ShortString& GetOpenSound() const { return m_OpenSound; }
    const ShortString& GetCloseSound() const { return m_CloseSound; }
    void SetSounds(std::string_view open, std::string_view close);
    const WString& GetShowEffect() const { return m_ShowEffect; }
    const WString& GetHideEffect() const { return m_HideEffect; }
    void SetEffectNames(const WString& show, const WString& hide);
    int32_t GetTileStepX() const { return m_TileStepX; }
    int32_t GetTileStepY() const { return m_TileStepY; }
    void SetTileSteps(int32_t x, int32_t y);
    // The background's image size as whole pixels when its image has no resource (tests and
    // windows built in code); a background with an image uses the image's size.
    void SetBackgroundImageSize(int32_t width, int32_t height);
    int32_t GetLastOpenSoundHandle() const { return m_LastOpenHandle; }
    int32_t GetLastCloseSoundHandle() const { return m_LastCloseHandle; }

    // The logical screen size the dragging keeps windows inside (the renderer's source size).
    // Without a source the drag is not clamped.
    static void SetLogicalScreenSource(std::function<misc::FloatVector()> source);
    // How the window plays a sound by name (pan, volume, priority, repeats, unused all -2); answers
    // the handle. The default plays through the audio manager.
    static void SetSoundPlayer(std::function<int32_t(const ShortString&)> player);
    // The tool-tip label (hidden until ShowToolTip), its optional background and the insets (left,
    // right, top, bottom) between them, which count only with a background.
    void SetToolTipParts(const WidgetPtr& label, const WidgetPtr& background, const int32_t insets[4]);
    const WidgetPtr& GetToolTipLabel() const { return m_ToolTipLabel; }
    const WidgetPtr& GetBackground() const { return m_Background; }

protected:
    CWindow(const CWindow& other);

private:
    bool IsInMyTree(const CWidget& widget) const;
    void ReadToolTip(const core::CSettingsGroup& t, const core::CSettingsGroup& templates);
    misc::IntVector BackgroundImageSize() const;
    bool ModalChildTakesInput() const;
    static int32_t PlayNamedSound(const ShortString& name);

    CWindow* m_Owner = nullptr;
    WindowPtr m_ModalChild;
    WidgetPtr m_FocusedWidget;
    WidgetPtr m_Background;
    WidgetPtr m_ToolTipBackground;
    int32_t m_ToolTipInsets[4] = {0, 0, 0, 0}; // left, right, top, bottom
    WidgetPtr m_ToolTipLabel;
    bool m_Moveable = true;
    bool m_Dragging = false;
    misc::IntVector m_DragStart{0, 0};
    WString m_ShowEffect;
    WString m_HideEffect;
    ShortString m_OpenSound;
    ShortString m_CloseSound;
    int32_t m_TileStepX = 0;
    int32_t m_TileStepY = 0;
    int32_t m_BackgroundImageW = 0;
    int32_t m_BackgroundImageH = 0;
    int32_t m_LastOpenHandle = 0;
    int32_t m_LastCloseHandle = 0;
};

} // namespace ob::gui

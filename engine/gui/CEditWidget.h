#pragma once
// ob::gui::CEditWidget: a single- or multi-line editable wide text with a caret (an image part shown
// while focused), a selection, an undo history, keyboard and mouse editing, optional scroll bars and
// optional clipboard exchange. Multi-line text breaks only at line feeds. Changes reach the parent
// as "text_changed" (after every SetText, even an unchanged one), "got_focus" and "lost_focus".
//
// The caret is laid out anew through the text renderer on every placement, so no layout is cached.

#include "engine/WChar.h"
#include "engine/graphics/CImage.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CScrollWidget.h"
#include "engine/gui/CWidget.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <locale>
#include <memory>

namespace ob::graphics
{
struct CFont;
}

namespace ob::gui
{

class CEditWidget : public CWidget
{
public:
    using CharFilter = std::function<bool(WChar)>;

    // Text states oldest first; the state before position is the current one, those from position
    // on can be redone. At most depth + 1 states are held, depth of them reachable by Undo.
    class CUndoHistory
    {
    public:
        static constexpr size_t kDepth = 40;

        // Nothing when state equals the current one; else drops the oldest beyond the depth and the
        // redo states, then appends.
        void Push(const WString& state);
        // Callers check CanUndo / CanRedo first.
        const WString& Undo();
        const WString& Redo();
        bool CanUndo() const { return !m_States.empty() && m_Position > 1; }
        bool CanRedo() const { return m_Position < m_States.size(); }
        size_t Size() const { return m_States.size(); }
        size_t Position() const { return m_Position; }

    private:
        std::deque<WString> m_States;
        size_t m_Position = 0;
        size_t m_Depth = kDepth;
    };

    // Engine key codes and modifier bits the widget handles.
    enum Keys : int32_t
    {
        kKeyLeft = 10000,
        kKeyRight = 10001,
        kKeyUp = 10002,
        kKeyDown = 10003,
        kKeyHome = 10004,
        kKeyEnd = 10005,
        kKeyPageUp = 10006,
        kKeyPageDown = 10007,
        kKeyDelete = 10009,
        kKeyBackspace = 10011,
        kKeyEnter = 10012,
    };
    static constexpr uint32_t kModShift = 1;
    static constexpr uint32_t kModControl = 2;
    static constexpr int32_t kTextCursor = 102;

    // Empty images, text and insets, empty name (the registry's widget).
    explicit CEditWidget(const ShortString& name = ShortString());
    CEditWidget(const graphics::CImage& backImage, const graphics::CImage& cursorImage, const WString& text,
                const std::array<float, 4>& insets, const ShortString& name);
    // Settings only: no parts, an empty history, caret and selection 0, no character filter.
    CEditWidget(const CEditWidget& other);
    ~CEditWidget() override;

    void OnEvent(const char* name, CBaseWidget* sender) override;
    bool OnChar(uint16_t character, uint32_t modifiers, intptr_t systemData, bool flag) override;
    bool OnKeyDown(int32_t key, uint32_t modifiers, intptr_t systemData, bool flag) override;
    bool OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    bool OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool broadcast) override;
    bool OnMouseUp(const misc::IntVector& point, int32_t button, uint32_t modifiers, bool broadcast) override;
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    bool Prefetch() override;
    void Draw(graphics::CRenderer& renderer) override;
    misc::CRefPtr<CBaseWidget> Clone() override;
    void BindParts(CBaseWidget& source) override;
    void SetFocused(bool focused) override;
    virtual void NotifyTextChanged();
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    // Cut to maxChars, recorded in the history, caret clamped, bars updated ("text_changed").
    void SetText(const WString& text);
    // Clamped and ordered; a caret at neither end moves to the end.
    void SetSelection(int32_t first, int32_t second);
    void SetCaretPosition(int32_t position, bool scrollIntoView);
    int32_t PositionFromPoint(const misc::IntVector& point);
    // x, y, width, height in widget coordinates, the scroll offset applied.
    std::array<int32_t, 4> GetTextRect() const;
    void UpdateScrollBars();

    const WString& GetText() const { return m_Text; }
    int32_t GetCaret() const { return m_Caret; }
    int32_t GetSelectionStart() const { return m_SelectionStart; }
    int32_t GetSelectionEnd() const { return m_SelectionEnd; }
    bool IsSelecting() const { return m_Selecting; }
    bool IsMultiline() const { return m_Multiline; }
    void SetMultiline(bool multiline);
    uint32_t GetMaxChars() const { return m_MaxChars; }
    void SetMaxChars(uint32_t maxChars) { m_MaxChars = maxChars; }
    const std::shared_ptr<graphics::CFont>& GetFont() const { return m_Font; }
    void SetFont(std::shared_ptr<graphics::CFont> font) { m_Font = std::move(font); }
    uint32_t GetTextFlags() const { return m_Justification | m_LineMode; }
    const std::array<float, 4>& GetEditInsets() const { return m_Insets; }
    const misc::Color& GetTextColor() const { return m_TextColor; }
    const misc::Color& GetSelectedTextColor() const { return m_SelectedTextColor; }
    const misc::Color& GetSelectionColor() const { return m_SelectionColor; }
    CImageWidget* GetBackImage() const { return m_BackImage.get(); }
    CImageWidget* GetCursorImage() const { return m_CursorImage.get(); }
    CScrollWidget* GetHorizontalScroll() const { return m_HorizontalScroll.get(); }
    CScrollWidget* GetVerticalScroll() const { return m_VerticalScroll.get(); }
    const CUndoHistory& GetUndoHistory() const { return m_UndoHistory; }
    void SetCharFilter(CharFilter filter) { m_CharFilter = std::move(filter); }

    // Process-wide: the filter of widgets without their own, and the clipboard keys' switch. The
    // engine sets neither.
    static CharFilter s_DefaultCharFilter;
    static bool s_ClipboardEnabled;
    // Letters and digits in the user's default locale, the space and the line feed.
    static bool IsDefaultAllowedChar(WChar character);
    // The user's locale (from the environment, "C" when it is not installed) and the program's
    // global locale are built once; tests that change the environment rebuild them here.
    static void ReloadLocales();
    // Where the text cursor (id 102) is shown on a pointer move; the shell installs it.
    static void SetCursorHook(std::function<void(int32_t)> hook);

private:
    void MakeParts(const graphics::CImage& backImage, const graphics::CImage& cursorImage);
    // The character measured for the caret, its edge, and the text it is measured in.
    bool MeasureCaret(const std::array<int32_t, 4>& box, int32_t out[4], bool& rightEdge);
    void PlaceCaretWidget(int32_t x, int32_t y, int32_t height);
    // The anchor rule: with Shift extend from the anchor, else collapse onto the caret.
    void Extend(bool anchorAtStart, uint32_t modifiers);
    void ClampSelection();
    bool HasSelection() const { return m_SelectionStart < m_SelectionEnd; }
    // Moves a caret at the selection's end to its start, then erases the selected characters.
    void EraseSelection();
    void ScrollAxis(CScrollWidget* bar, int32_t start, int32_t extent, int32_t area);
    bool DeleteBackward(uint32_t modifiers);
    bool DeleteForward(uint32_t modifiers);
    bool Paste();
    bool Cut();
    int32_t Length() const { return static_cast<int32_t>(m_Text.size()); }

    CUndoHistory m_UndoHistory;
    std::shared_ptr<graphics::CFont> m_Font; // shared with the fonts factory, which may let go first
    WString m_Text;
    uint32_t m_Justification = 0x20;
    uint32_t m_LineMode = 0x200;
    std::array<float, 4> m_Insets{}; // left, right, top, bottom
    uint32_t m_MaxChars = 0;
    misc::Color m_TextColor{255, 255, 255, 255};
    misc::Color m_SelectedTextColor{64, 64, 64, 255};
    misc::Color m_SelectionColor{192, 192, 192, 255};
    ImageWidgetPtr m_BackImage;
    ImageWidgetPtr m_CursorImage;
    misc::CRefPtr<CScrollWidget> m_HorizontalScroll;
    misc::CRefPtr<CScrollWidget> m_VerticalScroll;
    bool m_Multiline = false;
    int32_t m_Caret = 0;
    int32_t m_SelectionStart = 0;
    int32_t m_SelectionEnd = 0;
    bool m_Selecting = false;
    CharFilter m_CharFilter;
};

} // namespace ob::gui

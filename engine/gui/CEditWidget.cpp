/*
 * Implements a text field, single or multi-line, built from child widgets: a back image, a caret
 * image and up to two optional scroll bars. Keys, characters and the mouse change the text, the
 * caret and the selection. Editing code alters the text in place and then hands it to SetText,
 * which cuts it to the limit, records it for undo, places the caret again, tells the parent and
 * refits the bars. Caret and selection are offsets into the text, and the caret is expected at one
 * end of a non-empty selection. ClampSelection therefore runs before offsets are used for an edit.
 * Measuring and hit testing share one text rectangle that moves with the scroll bars.
 */
#include "engine/gui/CEditWidget.h"

#include "engine/TextConv.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CRenderStateStack.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTextRender.h"
#include "engine/graphics/CTexture.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/Clipboard.h"
#include "engine/gui/PartNames.h"
#include "engine/gui/StyleTemplates.h"
#include "engine/gui/TemplateValues.h"
#include "engine/gui/WidgetEventMask.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <strings.h>

namespace ob::gui
{

// Shared by the edit widgets. OnChar asks it only when the widget has no filter of its own, and
// falls back to IsDefaultAllowedChar when this one is empty too.
CEditWidget::CharFilter CEditWidget::s_DefaultCharFilter;
// Gates the copy, cut and paste keys, and also the copy that DeleteForward makes of a deleted
// selection. Off until something turns it on.
bool CEditWidget::s_ClipboardEnabled = false;

namespace
{

constexpr uint32_t kEditMask = kEventMouseMove | kEventMouseUp;
constexpr uint32_t kAllAnchors = kAnchorLeft | kAnchorRight | kAnchorTop | kAnchorBottom;
constexpr WChar kLineFeed = u'\n';

// A function-local static is built on first use, so the hook can be set during static
// initialisation of another source file.
std::function<void(int32_t)>& CursorHook()
{
    static std::function<void(int32_t)> hook;
    return hook;
}

// Naming a locale that is not installed throws on Linux; the user then gets the classic rules.
std::locale MakeUserLocale()
{
    try
    {
        return std::locale("");
    }
    catch (const std::exception&)
    {
        return std::locale::classic();
    }
}

// A snapshot of both locales. A later change of the global locale has no effect here until
// ReloadLocales drops the snapshot.
struct Locales
{
    std::locale user = MakeUserLocale();
    std::locale global = std::locale();
};

std::optional<Locales>& LocaleStore()
{
    static std::optional<Locales> store;
    return store;
}

// Builds the pair on the first call. The returned reference holds only until ReloadLocales, so
// don't keep it across calls.
const Locales& GetLocales()
{
    if (!LocaleStore())
        LocaleStore().emplace();
    return *LocaleStore();
}

// Classifies one text unit on its own, so the two halves of a surrogate pair are tested
// separately.
bool Is(const std::locale& locale, std::ctype_base::mask mask, WChar c)
{
    return std::use_facet<std::ctype<wchar_t>>(locale).is(mask, static_cast<wchar_t>(c));
}

// A missing group gives the shared empty group instead of null, so makeBar can pass the result
// straight to a scroll bar's ReadTemplate.
const core::CSettingsGroup& NamedChild(const core::CSettingsGroup& group, const char* key)
{
    const core::CSettingsGroup* found = group.FindNamedGroup(ShortString(key), false);
    return found ? *found : core::CSettingsGroup::s_Empty;
}

bool ReadInset(const core::CSettingsGroup& group, const char* key, float& out)
{
    return ReadTemplateFloat(group, key, out);
}

} // namespace

// ---- Undo history ----

void CEditWidget::CUndoHistory::Push(const WString& state)
{
    // A state equal to the current one is not stored again. Undo and redo depend on this: they
    // pass the restored text through SetText, which pushes it, and without this exit that push
    // would erase the states still open to redo.
    if (!m_States.empty() && m_Position > 0 && m_States[m_Position - 1] == state)
        return;
    // The list may hold one state more than the depth: the current text plus that many earlier
    // ones. With a depth of 3 and 4 states, the oldest goes, the position drops by one so that it
    // still marks the same state, and the new state makes 4 again.
    if (m_States.size() > m_Depth)
    {
        m_States.pop_front();
        if (m_Position > 0)
            --m_Position;
    }
    // The position counts the states up to and including the current one, so whatever lies past it
    // is redo. With A, B, C and position 2, pushing D erases C and leaves A, B, D with position 3.
    m_States.erase(m_States.begin() + static_cast<std::ptrdiff_t>(m_Position), m_States.end());
    m_States.push_back(state);
    m_Position = m_States.size();
}

// Needs a state before the current one, thus a position of at least 2; OnKeyDown asks CanUndo
// first. The reference points into the history, so copy it before anything can push.
const WString& CEditWidget::CUndoHistory::Undo()
{
    --m_Position;
    return m_States[m_Position - 1];
}

// Needs a state after the current one; OnKeyDown asks CanRedo first. From A, B, C at position 2 it
// moves to 3 and gives C.
const WString& CEditWidget::CUndoHistory::Redo()
{
    ++m_Position;
    return m_States[m_Position - 1];
}

// ---- Construction ----

CEditWidget::CEditWidget(const ShortString& name)
    : CEditWidget(graphics::CImage(), graphics::CImage(), WString(), {}, name)
{
}

// The back image is attached at size zero with all four anchors, and only then does the frame take
// the larger of its own and the image's original size, so it is the frame's resize that has to
// stretch the image. The image's size must be read before it is set to zero.
CEditWidget::CEditWidget(const graphics::CImage& backImage, const graphics::CImage& cursorImage,
                         const WString& text, const std::array<float, 4>& insets, const ShortString& name)
    : CWidget(name, 0, kEditMask), m_Text(text), m_Insets(insets)
{
    SetAnchors(kAnchorLeft | kAnchorTop);
    MakeParts(backImage, cursorImage);
    const misc::FloatVector own = GetSize();
    const misc::FloatVector back = m_BackImage->GetSize();
    const float w = std::max(own.x, back.x);
    const float h = std::max(own.y, back.y);
    m_BackImage->GetImage().m_Flags |= graphics::CImage::kFlagTiled | graphics::CImage::kFlagSnap;
    m_BackImage->SetSize(0.0f, 0.0f);
    m_BackImage->SetAnchors(kAllAnchors);
    AddChild(m_BackImage);
    CWidget::SetSize(w, h);
    AddChild(m_CursorImage);
    SetCaretPosition(0, true);
    m_CursorImage->AssignFlags(m_CursorImage->GetFlags() | kWidgetHidden);
}

// The parts, caret, selection, undo history and character filter are not taken over. The part
// pointers must not be copied, as they would refer to the children of the other widget; BindParts
// finds the copy's own.
CEditWidget::CEditWidget(const CEditWidget& other)
    : CWidget(other), m_Font(other.m_Font), m_Text(other.m_Text), m_Justification(other.m_Justification),
      m_LineMode(other.m_LineMode), m_Insets(other.m_Insets), m_MaxChars(other.m_MaxChars),
      m_TextColor(other.m_TextColor), m_SelectedTextColor(other.m_SelectedTextColor),
      m_SelectionColor(other.m_SelectionColor), m_Multiline(other.m_Multiline)
{
}

CEditWidget::~CEditWidget() = default;

// Only creates the parts; the caller attaches them. The caret image starts hidden and is shown by
// SetFocused.
void CEditWidget::MakeParts(const graphics::CImage& backImage, const graphics::CImage& cursorImage)
{
    m_BackImage = misc::MakeRef<CImageWidget>(backImage, parts::kEditBack);
    m_BackImage->SetTemplateIdApplies(false);
    m_CursorImage = misc::MakeRef<CImageWidget>(cursorImage, parts::kEditCursor);
    m_CursorImage->SetTemplateIdApplies(false);
    m_CursorImage->AssignFlags(m_CursorImage->GetFlags() | kWidgetHidden);
}

misc::CRefPtr<CBaseWidget> CEditWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>(new CEditWidget(*this));
}

// Finds the parts by name among this widget's own children. A part that is absent or of another
// type becomes null, which is normal for the scroll bars. The caret returns to the start because
// its offset was not copied.
void CEditWidget::BindParts(CBaseWidget& source)
{
    (void)source;
    m_BackImage = boost::dynamic_pointer_cast<CImageWidget>(FindChild(parts::kEditBack));
    m_CursorImage = boost::dynamic_pointer_cast<CImageWidget>(FindChild(parts::kEditCursor));
    m_HorizontalScroll = boost::dynamic_pointer_cast<CScrollWidget>(FindChild(parts::kEditHorizScroll));
    m_VerticalScroll = boost::dynamic_pointer_cast<CScrollWidget>(FindChild(parts::kEditVertScroll));
    SetCaretPosition(0, true);
}

// The vertical alignment must follow the mode, and ReadTemplate repeats the same pairing, so
// change both together. The caret image keeps its place until the next SetCaretPosition.
void CEditWidget::SetMultiline(bool multiline)
{
    m_Multiline = multiline;
    m_LineMode = multiline ? graphics::kTextAlignTop : graphics::kTextAlignMiddle;
}

// ---- Events and focus ----

void CEditWidget::OnEvent(const char* name, CBaseWidget* sender)
{
    if (GetParent() != nullptr)
        GetParent()->OnEvent(name, sender);
    // When one of the own bars moves, the text rectangle moves with it and the caret image has to
    // follow. It must not scroll into view here: that would pull the bar back to the caret while
    // the user scrolls away, and would set the bar again from inside its own event.
    if (name != nullptr && strcasecmp(name, "value_changed") == 0 && sender != nullptr &&
        (sender == m_HorizontalScroll.get() || sender == m_VerticalScroll.get()))
        SetCaretPosition(m_Caret, false);
}

void CEditWidget::NotifyTextChanged()
{
    if (GetParent() != nullptr)
        GetParent()->OnEvent("text_changed", this);
}

// Losing focus ends a mouse selection and collapses the selection onto the caret. The parent is
// told last, so that its handler sees the finished state.
void CEditWidget::SetFocused(bool focused)
{
    CWidget::SetFocused(focused);
    if (m_CursorImage)
    {
        const uint32_t flags = m_CursorImage->GetFlags();
        m_CursorImage->AssignFlags(focused ? flags & ~kWidgetHidden : flags | kWidgetHidden);
    }
    if (!focused)
    {
        m_Selecting = false;
        SetSelection(m_Caret, m_Caret);
    }
    if (GetParent() != nullptr)
        GetParent()->OnEvent(focused ? "got_focus" : "lost_focus", this);
}

// ---- Text, selection, caret ----

void CEditWidget::SetText(const WString& text)
{
    // Editing methods change m_Text directly and then pass it in here, so the argument may be the
    // member itself and needs no assignment.
    if (&text != &m_Text)
        m_Text = text;
    // The cut comes before the push, so the history stores the text as it is really kept. With a
    // limit of 5, "abcdefg" is stored as "abcde".
    if (m_MaxChars != 0 && m_Text.size() > m_MaxChars)
        m_Text.resize(m_MaxChars);
    m_UndoHistory.Push(m_Text);
    SetCaretPosition(m_Caret, true);
    UpdateScrollBars();
}

// Takes the two ends in either order and clamps them. A caret that is on neither end is moved to
// the later one: in a text of 5 with the caret at 1, the ends 9 and 4 give the selection 4 to 5
// and put the caret at 5.
void CEditWidget::SetSelection(int32_t first, int32_t second)
{
    first = std::clamp(first, 0, Length());
    second = std::clamp(second, 0, Length());
    m_SelectionStart = std::min(first, second);
    m_SelectionEnd = std::max(first, second);
    if (m_Caret != m_SelectionStart && m_Caret != m_SelectionEnd)
        SetCaretPosition(m_SelectionEnd, true);
}

// Brings offsets back into a text that may have become shorter. The end is clamped against the new
// start, so start never exceeds end: in a text of 5, 3 to 8 becomes 3 to 5, and 7 to 9 becomes 5
// to 5.
void CEditWidget::ClampSelection()
{
    m_SelectionStart = std::clamp(m_SelectionStart, 0, Length());
    m_SelectionEnd = std::clamp(m_SelectionEnd, m_SelectionStart, Length());
}

// Gives left, top, width and height, while the insets are stored as left, right, top, bottom.
// Scrolling shifts only the origin: with a width of 100, left and right insets of 4, no vertical
// bar and a horizontal value of 30, left is -26 and width is 92. Call it again after a bar has
// moved.
std::array<int32_t, 4> CEditWidget::GetTextRect() const
{
    const misc::FloatVector size = GetSize();
    const float hValue = m_HorizontalScroll ? m_HorizontalScroll->GetValue() : 0.0f;
    const float vValue = m_VerticalScroll ? m_VerticalScroll->GetValue() : 0.0f;
    const float vWidth = m_VerticalScroll ? m_VerticalScroll->GetSize().x : 0.0f;
    const float hHeight = m_HorizontalScroll ? m_HorizontalScroll->GetSize().y : 0.0f;
    return {static_cast<int32_t>(m_Insets[0] - hValue), static_cast<int32_t>(m_Insets[2] - vValue),
            static_cast<int32_t>(size.x - m_Insets[1] - m_Insets[0] - vWidth),
            static_cast<int32_t>(size.y - m_Insets[3] - m_Insets[2] - hHeight)};
}

// The caret stands between characters, but only characters can be measured. Normally the one
// before the caret is measured and rightEdge tells the caller to use its right side. At the start
// or after a line feed, the one after the caret is measured and its left side is used. In
// "ab\ncd", caret 2 is the right edge of b and caret 3 the left edge of c. Needs a font and a
// caret within the text.
bool CEditWidget::MeasureCaret(const std::array<int32_t, 4>& box, int32_t out[4], bool& rightEdge)
{
    graphics::CTextRender render;
    const uint32_t flags = GetTextFlags();
    rightEdge = false;
    if (m_Caret == 0)
        return render.GetCharPosition(m_Font.get(), m_Text.c_str(), box.data(), flags, 0, out);
    if (m_Text[static_cast<size_t>(m_Caret - 1)] == kLineFeed)
    {
        if (m_Caret == Length())
        {
            // After a final line feed the caret is on an empty line with no character to measure.
            // A second line feed provides one: "ab\n" with caret 3 is measured as character 3 of
            // "ab\n\n".
            const WString extended = m_Text + kLineFeed;
            return render.GetCharPosition(m_Font.get(), extended.c_str(), box.data(), flags, m_Caret, out);
        }
        return render.GetCharPosition(m_Font.get(), m_Text.c_str(), box.data(), flags, m_Caret, out);
    }
    rightEdge = true;
    return render.GetCharPosition(m_Font.get(), m_Text.c_str(), box.data(), flags, m_Caret - 1, out);
}

// Centres the caret image on x and on the middle of the line, so an image of any size fits. At x
// 20, y 10 and height 16, a 2 by 12 image goes to 19, 12.
void CEditWidget::PlaceCaretWidget(int32_t x, int32_t y, int32_t height)
{
    if (!m_CursorImage)
        return;
    const misc::FloatVector caretSize = m_CursorImage->GetSize();
    m_CursorImage->SetPosition(static_cast<float>(x) - caretSize.x / 2.0f,
                               static_cast<float>(y + height / 2) - caretSize.y / 2.0f);
}

// Moves the bar just far enough to show the measured character. From value 40, a start of -15
// gives 25; a start of 95 with extent 10 in an area of 100 gives 45. At offset 0 it goes right
// back to the beginning.
void CEditWidget::ScrollAxis(CScrollWidget* bar, int32_t start, int32_t extent, int32_t area)
{
    if (bar == nullptr)
        return;
    const float value = bar->GetValue();
    if (m_Caret == 0)
        bar->SetValue(0.0f);
    else if (start < 0)
        bar->SetValue(value + static_cast<float>(start));
    else if (start + extent > area)
        bar->SetValue(value + static_cast<float>(start + extent - area));
}

// Clamps any offset, so callers may pass a position past either end. It never touches the
// selection, so key and mouse code must follow it with Extend or set the ends itself.
void CEditWidget::SetCaretPosition(int32_t position, bool scrollIntoView)
{
    m_Caret = std::clamp(position, 0, Length());
    if (m_Font == nullptr)
    {
        if (m_CursorImage)
            m_CursorImage->SetPosition(0.0f, 0.0f);
        return;
    }
    std::array<int32_t, 4> box = GetTextRect();
    int32_t rect[4] = {};
    if (m_Text.empty())
    {
        // An empty text has no character to measure, so a space stands in to find where the line
        // lies and how high it is.
        graphics::CTextRender render;
        render.GetCharPosition(m_Font.get(), u" ", box.data(), GetTextFlags(), 0, rect);
        PlaceCaretWidget(rect[0], rect[1], rect[3]);
        return;
    }
    bool rightEdge = false;
    MeasureCaret(box, rect, rightEdge);
    if (scrollIntoView && (m_HorizontalScroll || m_VerticalScroll))
    {
        // Each SetValue re-enters OnEvent, which places the caret once without scrolling.
        ScrollAxis(m_HorizontalScroll.get(), rect[0], rect[2], box[2]);
        ScrollAxis(m_VerticalScroll.get(), rect[1], rect[3], box[3]);
        // Scrolling moved the text rectangle, so the first measurement is out of date and the
        // caret is measured again.
        box = GetTextRect();
        MeasureCaret(box, rect, rightEdge);
    }
    const int32_t x = rect[0] + (rightEdge ? rect[2] : 0);
    PlaceCaretWidget(x, rect[1], rect[3]);
}

// Turns a point in the widget into a caret offset: the left half of character 3 gives 3, its right
// half gives 4. Without a font, or when nothing is hit, the result is 0.
int32_t CEditWidget::PositionFromPoint(const misc::IntVector& point)
{
    const int32_t hValue = m_HorizontalScroll ? static_cast<int32_t>(m_HorizontalScroll->GetValue()) : 0;
    const int32_t vValue = m_VerticalScroll ? static_cast<int32_t>(m_VerticalScroll->GetValue()) : 0;
    const int32_t at[2] = {point.x - static_cast<int32_t>(m_Insets[0]) + hValue,
                           point.y - static_cast<int32_t>(m_Insets[2]) + vValue};
    if (m_Font == nullptr)
        return 0;
    const std::array<int32_t, 4> box = GetTextRect();
    int32_t index = -1;
    bool left = false;
    bool upper = false;
    graphics::CTextRender render;
    if (!render.HitTest(m_Font.get(), m_Text.c_str(), box.data(), GetTextFlags(), at, index, left, upper) ||
        index < 0)
        return 0;
    if (left)
        return index;
    // The offset after a line feed belongs to the next line, so a hit on its right half stays
    // before it. Otherwise a click past the end of a line would put the caret one row lower.
    if (m_Multiline && index < Length() && m_Text[static_cast<size_t>(index)] == kLineFeed)
        return index;
    return index + 1;
}

// Also the place where an edit is reported, so the parent hears of it even when there are no bars
// to refit.
void CEditWidget::UpdateScrollBars()
{
    NotifyTextChanged();
    if (!m_HorizontalScroll && !m_VerticalScroll)
        return;
    const std::array<int32_t, 4> box = GetTextRect();
    int32_t size[2] = {0, 0};
    if (m_Font != nullptr)
    {
        graphics::CTextRender render;
        render.MeasureText(m_Font.get(), m_Text.c_str(), box.data(), GetTextFlags(), size);
    }
    // Keeps the scroll position where it still fits. An extent of 300 in an area of 100 gives page
    // 100 and a highest value of 200, so 250 becomes 200. An extent of 50 gives page 50 and value
    // 0. The range is at least 1, so an empty text still has a valid range and page.
    const auto update = [](CScrollWidget* bar, int32_t extent, int32_t area)
    {
        if (bar == nullptr)
            return;
        const float value = bar->GetValue();
        const float range = static_cast<float>(std::max(extent, 1));
        bar->SetMaxValue(range);
        bar->SetPageSize(std::clamp(static_cast<float>(area), 1.0f, range));
        bar->SetValue(std::clamp(value, 0.0f, std::max(0.0f, range - bar->GetPageSize())));
    };
    update(m_HorizontalScroll.get(), size[0], box[2]);
    update(m_VerticalScroll.get(), size[1], box[3]);
}

// ---- Drawing ----

bool CEditWidget::Prefetch()
{
    // The call is made for its effect of fetching the texture ahead of drawing; its result is not
    // used, and a missing font or texture is no error.
    if (m_Font != nullptr && m_Font->m_Texture && m_Font->m_Texture->m_Surface != nullptr)
        m_Font->m_Texture->m_Surface->GetTexture();
    return true;
}

// Without a font nothing is drawn, not even the back image. The children are drawn before the
// text, so the text lies over the back image, and the second, smaller clip keeps it out of the
// insets and the scroll bars.
void CEditWidget::Draw(graphics::CRenderer& renderer)
{
    if (m_Font == nullptr)
        return;
    const misc::FloatVector size = GetSize();
    const misc::FloatVector whole[4] = {{0.0f, 0.0f}, {size.x, 0.0f}, {size.x, size.y}, {0.0f, size.y}};
    renderer.StateStack().PushClipQuad(whole);
    CWidget::Draw(renderer);
    const float vWidth = m_VerticalScroll ? m_VerticalScroll->GetSize().x : 0.0f;
    const float hHeight = m_HorizontalScroll ? m_HorizontalScroll->GetSize().y : 0.0f;
    const float left = m_Insets[0];
    const float right = size.x - m_Insets[1] - vWidth;
    const float top = m_Insets[2];
    const float bottom = size.y - m_Insets[3] - hHeight;
    const misc::FloatVector text[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    renderer.StateStack().PushClipQuad(text);
    ClampSelection();
    const std::array<int32_t, 4> box = GetTextRect();
    const misc::Color none{0, 0, 0, 0};
    // The selection is shown only while focused. DrawText takes the last selected character
    // inclusively, hence the minus one: offsets 2 to 5 are passed as 2 and 4, and -1, -1 means no
    // selection.
    if (IsFocused() && HasSelection())
        renderer.TextRender().DrawText(renderer, m_Font.get(), m_Text.c_str(), box.data(), GetTextFlags(),
                                       m_TextColor, none, m_SelectedTextColor, m_SelectionColor,
                                       m_SelectionStart, m_SelectionEnd - 1);
    else
        renderer.TextRender().DrawText(renderer, m_Font.get(), m_Text.c_str(), box.data(), GetTextFlags(),
                                       m_TextColor, none, none, none, -1, -1);
}

// Stops at the first failure and returns a non-zero value; names gathered up to then stay in the
// list.
uint32_t CEditWidget::CollectDependencies(std::vector<ShortString>& names, const ShortString& id)
{
    constexpr uint32_t kFailed = 0x80000000u;
    if (m_Font != nullptr)
    {
        if (!m_Font->m_Name.Empty())
            names.push_back(m_Font->m_Name);
        if (m_Font->CollectDependencies(names, ShortString()) != 0)
            return kFailed;
    }
    for (CWidget* part :
         {static_cast<CWidget*>(m_BackImage.get()), static_cast<CWidget*>(m_CursorImage.get()),
          static_cast<CWidget*>(m_HorizontalScroll.get()), static_cast<CWidget*>(m_VerticalScroll.get())})
        if (part != nullptr && part->CollectDependencies(names, ShortString()) != 0)
            return kFailed;
    return CWidget::CollectDependencies(names, id);
}

// ---- Template ----

void CEditWidget::ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    CWidget::ReadTemplate(element, templates);
    const core::CSettingsGroup& style = FindStyleTemplate(templates, "edit", element);

    const std::string fontName(CutTemplateName(style.GetAttributeString(ShortString("font"))));
    m_Font = FindGuiFont(ShortString(std::string_view(fontName)));
    // Assigned directly instead of through SetText, so the parent gets no text_changed event
    // during the build.
    m_Text = AnsiToWide(element.GetAttributeString(ShortString("text")));
    ReadTemplateUInt(element, "max_chars", m_MaxChars);
    // Without the attribute the present mode stays; with it, only the exact value "true" turns
    // multi-line on.
    if (const core::SettingsAttribute* multi = element.FindAttribute(ShortString("multiline")))
        m_Multiline = multi->Value() == "true";
    m_LineMode = m_Multiline ? graphics::kTextAlignTop : graphics::kTextAlignMiddle;

    // An unknown or empty value matches no case and leaves the present justification.
    const std::string justification = style.GetAttributeString(ShortString("justification"));
    if (justification == "left")
        m_Justification = graphics::kTextAlignLeft;
    else if (justification == "right")
        m_Justification = graphics::kTextAlignRight;
    else if (justification == "center")
        m_Justification = graphics::kTextAlignCenter;

    m_TextColor = misc::ParseColor(style.GetAttributeString(ShortString("color_text")));
    m_SelectedTextColor = misc::ParseColor(style.GetAttributeString(ShortString("color_selected_text")));
    m_SelectionColor = misc::ParseColor(style.GetAttributeString(ShortString("color_selection")));

    if (const core::CSettingsGroup* insets = style.FindNamedGroup(ShortString("insets"), false))
    {
        ReadInset(*insets, "left", m_Insets[0]);
        ReadInset(*insets, "top", m_Insets[2]);
        ReadInset(*insets, "right", m_Insets[1]);
        ReadInset(*insets, "bottom", m_Insets[3]);
    }

    m_CursorImage = misc::MakeRef<CImageWidget>(
        ShortString(CutTemplateName(style.GetAttributeString(ShortString("cursor_image")))),
        parts::kEditCursor);
    m_CursorImage->SetTemplateIdApplies(false);
    m_BackImage = misc::MakeRef<CImageWidget>(
        ShortString(CutTemplateName(style.GetAttributeString(ShortString("back_image")))), parts::kEditBack);
    m_BackImage->SetTemplateIdApplies(false);

    // The size grows to the largest of the frame's own size, the back image and, with a font, the
    // text plus insets. An own width of 50, an image of 80 and a text of 90 with insets of 5 and 5
    // give 100.
    const misc::FloatVector own = GetSize();
    const misc::FloatVector back = m_BackImage->GetSize();
    float w = std::max(own.x, back.x);
    float h = std::max(own.y, back.y);
    if (m_Font != nullptr)
    {
        w = std::max(w, m_Insets[0] + static_cast<float>(m_Font->GetStringWidth(m_Text)) + m_Insets[1]);
        h = std::max(h, m_Insets[2] + static_cast<float>(m_Font->m_PixHeight) + m_Insets[3]);
    }
    CWidget::SetSize(w, h);
    m_BackImage->GetImage().m_Flags |= graphics::CImage::kFlagTiled | graphics::CImage::kFlagSnap;
    m_BackImage->SetSize(w, h);
    m_BackImage->SetAnchors(kAllAnchors);
    AddChild(m_BackImage);
    AddChild(m_CursorImage);

    // Gives null unless the attribute is exactly "true"; the other methods take a null bar as no
    // scrolling on that axis and no space used.
    const auto makeBar = [&](const char* attribute, const ShortString& part, const char* settings,
                             uint32_t anchors) -> misc::CRefPtr<CScrollWidget>
    {
        if (element.GetAttributeString(ShortString(attribute)) != "true")
            return {};
        auto bar = misc::MakeRef<CScrollWidget>(part);
        bar->SetTemplateIdApplies(false);
        bar->ReadTemplate(NamedChild(style, settings), templates);
        bar->SetValue(0.0f);
        bar->SetButtonStep(20.0f);
        bar->SetAnchors(anchors);
        return bar;
    };
    m_HorizontalScroll = makeBar("horz_scroll", parts::kEditHorizScroll, "horizontal_scroll",
                                 kAnchorLeft | kAnchorRight | kAnchorBottom);
    m_VerticalScroll = makeBar("vert_scroll", parts::kEditVertScroll, "vertical_scroll",
                               kAnchorRight | kAnchorTop | kAnchorBottom);

    // Each bar gives up the thickness of the other, so they do not overlap in the corner. In a 200
    // by 100 widget with bars 16 thick, the horizontal one is 184 wide at y 84 and the vertical
    // one 84 high at x 184.
    const misc::FloatVector size = GetSize();
    const float hHeight = m_HorizontalScroll ? m_HorizontalScroll->GetSize().y : 0.0f;
    const float vWidth = m_VerticalScroll ? m_VerticalScroll->GetSize().x : 0.0f;
    if (m_HorizontalScroll)
    {
        m_HorizontalScroll->SetPosition(0.0f, size.y - hHeight);
        m_HorizontalScroll->SetSize(w - vWidth, hHeight);
        AddChild(m_HorizontalScroll);
    }
    if (m_VerticalScroll)
    {
        m_VerticalScroll->SetPosition(size.x - vWidth, 0.0f);
        m_VerticalScroll->SetSize(vWidth, h - hHeight);
        AddChild(m_VerticalScroll);
    }
    SetCaretPosition(Length(), true);
    // Stays hidden until SetFocused shows it.
    m_CursorImage->AssignFlags(m_CursorImage->GetFlags() | kWidgetHidden);
}

// ---- Typing ----

bool CEditWidget::IsDefaultAllowedChar(WChar character)
{
    if (character == u' ' || character == kLineFeed)
        return true;
    return Is(GetLocales().user, std::ctype_base::alnum, character);
}

// The next use builds both locales afresh. References obtained from GetLocales before this call
// are no longer valid.
void CEditWidget::ReloadLocales()
{
    LocaleStore().reset();
}

// One hook serves all edit widgets; an empty function turns it off, since OnMouseMove tests it
// before the call.
void CEditWidget::SetCursorHook(std::function<void(int32_t)> hook)
{
    CursorHook() = std::move(hook);
}

// Moves the caret to the start of the selection while the offsets still fit the text, then erases.
// The selection ends keep their old values, so the caller must collapse them and then call SetText
// to record and report the edit. Paste relies on the start still being the place of the gap.
void CEditWidget::EraseSelection()
{
    ClampSelection();
    if (m_Caret == m_SelectionEnd)
        SetCaretPosition(m_SelectionStart, true);
    m_Text.erase(static_cast<size_t>(m_SelectionStart),
                 static_cast<size_t>(m_SelectionEnd - m_SelectionStart));
}

// Returns true only when the character was inserted. The tests come before any change, so a
// refused character leaves the selected text in place.
bool CEditWidget::OnChar(uint16_t character, uint32_t modifiers, intptr_t systemData, bool flag)
{
    (void)modifiers;
    (void)systemData;
    (void)flag;
    const WChar c = static_cast<WChar>(character);
    bool accepted = false;
    if (m_CharFilter)
        accepted = m_CharFilter(c);
    else if (s_DefaultCharFilter)
        accepted = s_DefaultCharFilter(c);
    else
        accepted = IsDefaultAllowedChar(c);
    if (!accepted)
        return false;
    if (c == kLineFeed && !m_Multiline)
        return false;
    // A character the font has no glyph for is refused, so typing can't add text that would not
    // show.
    if (m_Font != nullptr && !m_Font->FindGlyph(c).m_Found)
        return false;
    ClampSelection();
    if (HasSelection())
    {
        EraseSelection();
        // Reached when the text was already over the limit, as one read from a template can be.
        // With a limit of 3, "abcdef" with one character selected still has 5 after the deletion,
        // so there is no room for the new one.
        if (m_MaxChars != 0 && m_Text.size() >= m_MaxChars)
        {
            // The deletion is a real edit: the parent hears of it and it can be undone.
            SetSelection(m_Caret, m_Caret);
            SetText(m_Text);
            return false;
        }
    }
    if (m_MaxChars != 0 && m_Text.size() >= m_MaxChars)
        return false;
    // The caret is the insertion point, also after EraseSelection has moved it. In "ac" with caret
    // 1, typing b gives "abc" and caret 2. The selection is set after the insertion, as the new
    // offset could otherwise be clamped to the old length.
    m_Text.insert(static_cast<size_t>(m_Caret), 1, c);
    SetSelection(m_Caret + 1, m_Caret + 1);
    SetText(m_Text);
    SetCaretPosition(m_Caret, true);
    return true;
}

// ---- Keys ----

void CEditWidget::Extend(bool anchorAtStart, uint32_t modifiers)
{
    if ((modifiers & kModShift) == 0)
        SetSelection(m_Caret, m_Caret);
    else if (anchorAtStart)
        SetSelection(m_Caret, m_SelectionEnd);
    else
        SetSelection(m_SelectionStart, m_Caret);
}

// Deletes the selection, else one character, else with Control back to a word boundary. Returns
// true even with nothing to delete, so the key counts as handled.
bool CEditWidget::DeleteBackward(uint32_t modifiers)
{
    ClampSelection();
    if (HasSelection())
    {
        EraseSelection();
        SetSelection(m_Caret, m_Caret);
        SetText(m_Text);
        return true;
    }
    if (m_Caret == 0 || m_Text.empty())
        return true;
    if ((modifiers & kModControl) == 0)
    {
        m_Text.erase(static_cast<size_t>(m_Caret - 1), 1);
        SetCaretPosition(m_Caret - 1, true);
        SetText(m_Text);
        return true;
    }
    const std::locale& user = GetLocales().user;
    int32_t start = 0;
    // The nearest space or punctuation mark before the caret is deleted too: "foo bar" with caret
    // 7 becomes "foo". Offset 0 needs no test, because start is already 0 when the loop finds
    // nothing.
    for (int32_t i = m_Caret - 1; i >= 1; --i)
    {
        const WChar c = m_Text[static_cast<size_t>(i)];
        if (c == u' ' || Is(user, std::ctype_base::punct, c))
        {
            start = i;
            break;
        }
    }
    m_Text.erase(static_cast<size_t>(start), static_cast<size_t>(m_Caret - start));
    SetCaretPosition(start, true);
    SetText(m_Text);
    return true;
}

// Unlike DeleteBackward, this copies a deleted selection to the clipboard when the clipboard is
// enabled. The copy must be taken before the erase.
bool CEditWidget::DeleteForward(uint32_t modifiers)
{
    ClampSelection();
    if (HasSelection())
    {
        if (m_Caret == m_SelectionEnd)
            SetCaretPosition(m_SelectionStart, true);
        if (s_ClipboardEnabled)
            core::SetClipboardText(m_Text.substr(static_cast<size_t>(m_SelectionStart),
                                                 static_cast<size_t>(m_SelectionEnd - m_SelectionStart)));
        m_Text.erase(static_cast<size_t>(m_SelectionStart),
                     static_cast<size_t>(m_SelectionEnd - m_SelectionStart));
        SetSelection(m_Caret, m_Caret);
        SetText(m_Text);
        return true;
    }
    if (m_Caret >= Length())
        return true;
    if ((modifiers & kModControl) == 0)
    {
        m_Text.erase(static_cast<size_t>(m_Caret), 1);
        SetText(m_Text);
        return true;
    }
    const std::locale& global = GetLocales().global;
    int32_t end = Length();
    // The search starts one past the caret, so at least one character goes, and the boundary found
    // is kept: "foo bar" with caret 0 becomes " bar". With caret 3 the space itself goes, no
    // further boundary follows, and "foo" remains. Punctuation is judged by the global locale here
    // and by the user's in DeleteBackward.
    for (int32_t i = m_Caret + 1; i < Length(); ++i)
    {
        const WChar c = m_Text[static_cast<size_t>(i)];
        if (c == u' ' || Is(global, std::ctype_base::punct, c))
        {
            end = i;
            break;
        }
    }
    m_Text.erase(static_cast<size_t>(m_Caret), static_cast<size_t>(end - m_Caret));
    SetText(m_Text);
    return true;
}

// With no selection the whole text is cut. OnKeyDown checks that the clipboard is enabled before
// calling.
bool CEditWidget::Cut()
{
    ClampSelection();
    if (HasSelection())
    {
        if (m_Caret == m_SelectionEnd)
            SetCaretPosition(m_SelectionStart, true);
        core::SetClipboardText(m_Text.substr(static_cast<size_t>(m_SelectionStart),
                                             static_cast<size_t>(m_SelectionEnd - m_SelectionStart)));
        m_Text.erase(static_cast<size_t>(m_SelectionStart),
                     static_cast<size_t>(m_SelectionEnd - m_SelectionStart));
        SetSelection(m_Caret, m_Caret);
        SetText(m_Text);
        return true;
    }
    core::SetClipboardText(m_Text);
    m_Text.clear();
    // The text is now empty, so zero is the only valid offset; SetText then places the caret image
    // and reports the change.
    m_Caret = 0;
    m_SelectionStart = 0;
    m_SelectionEnd = 0;
    SetText(m_Text);
    return true;
}

// Returns true even when the clipboard gives no text or there is no room, so the key counts as
// handled.
bool CEditWidget::Paste()
{
    WString pasted;
    if (!core::GetClipboardText(pasted))
        return true;
    const int32_t length = static_cast<int32_t>(pasted.size());
    ClampSelection();
    if (HasSelection())
    {
        EraseSelection();
        m_Text.insert(static_cast<size_t>(m_SelectionStart), pasted);
        SetSelection(m_Caret, m_Caret);
        SetText(m_Text);
        SetCaretPosition(m_Caret + length, true);
        return true;
    }
    if (m_MaxChars != 0 && m_Text.size() >= m_MaxChars)
        return true;
    m_Text.insert(static_cast<size_t>(m_Caret), pasted);
    SetSelection(m_Caret, m_Caret);
    SetText(m_Text);
    // SetText may have cut the text, and the clamp in SetCaretPosition absorbs the difference.
    // With a limit of 5, pasting "xyz" after "abc" gives "abcxy", and the requested caret 6
    // becomes 5. The cut takes the end of the whole text: pasted in front, the result is "xyzab".
    SetCaretPosition(m_Caret + length, true);
    return true;
}

// Returns true when the key was handled. Navigation keys share one pattern: note which end the
// caret is on, move it, then let Extend keep or collapse the selection.
bool CEditWidget::OnKeyDown(int32_t key, uint32_t modifiers, intptr_t systemData, bool flag)
{
    (void)flag;
    ClampSelection();
    const bool anchorAtStart = m_Caret == m_SelectionStart;
    const bool control = (modifiers & kModControl) != 0;
    // An empty selection can lag behind the caret, since DeleteBackward moves only the caret. It
    // is brought back before a move, or Shift would select from the old place.
    const auto collapseEmpty = [this]()
    {
        if (!HasSelection())
        {
            m_SelectionStart = m_Caret;
            m_SelectionEnd = m_Caret;
        }
    };
    switch (key)
    {
    case kKeyLeft:
    case kKeyRight:
        collapseEmpty();
        SetCaretPosition(m_Caret + (key == kKeyLeft ? -1 : 1), true);
        Extend(anchorAtStart, modifiers);
        return true;
    case kKeyUp:
    case kKeyDown:
    {
        collapseEmpty();
        // Worked out again because collapseEmpty may just have moved the selection ends onto the
        // caret.
        const bool anchor = m_Caret == m_SelectionStart;
        if (m_Font != nullptr && !m_Text.empty())
        {
            int32_t rect[4] = {};
            bool rightEdge = false;
            const std::array<int32_t, 4> box = GetTextRect();
            MeasureCaret(box, rect, rightEdge);
            const int32_t lineHeight = m_Font->m_PixHeight;
            const int32_t lineSpacing = m_Font->m_LineGap;
            // Up and Down aim at the middle of the neighbouring row and let the hit test pick the
            // character. For a row at y 40 with line height 16 and gap 2, Up aims at 40 - 8 - 2 =
            // 30 and Down at 40 + 16 + 8 + 2 = 66.
            const int32_t x = rect[0] + rect[2] / 2;
            if (key == kKeyUp)
            {
                SetCaretPosition(PositionFromPoint({x, rect[1] - lineHeight / 2 - lineSpacing}), true);
            }
            else
            {
                // The last line: the measured caret row equals the row of the last character laid out.
                const bool atEmptyEnd = m_Text.back() == kLineFeed;
                const WString measured = atEmptyEnd ? m_Text + kLineFeed : m_Text;
                int32_t last[4] = {};
                graphics::CTextRender render;
                render.GetCharPosition(m_Font.get(), measured.c_str(), box.data(), GetTextFlags(),
                                       static_cast<int32_t>(measured.size()) - 1, last);
                if (rect[1] == last[1])
                    SetCaretPosition(Length(), true);
                else
                    SetCaretPosition(
                        PositionFromPoint({x, rect[1] + lineHeight + lineHeight / 2 + lineSpacing}), true);
            }
        }
        Extend(anchor, modifiers);
        return true;
    }
    case kKeyHome:
    case kKeyEnd:
    {
        if (m_Text.empty())
            return false;
        int32_t target = 0;
        // Home and End work on the line between line feeds, not on wrapped rows. In "ab\ncd", Home
        // from caret 4 finds the line feed at 2 and goes to 3; End from caret 0 goes to 2, before
        // the line feed.
        if (key == kKeyHome)
        {
            for (int32_t i = m_Caret - 1; i >= 0; --i)
                if (m_Text[static_cast<size_t>(i)] == kLineFeed)
                {
                    target = i + 1;
                    break;
                }
        }
        else
        {
            target = Length();
            for (int32_t i = m_Caret; i < Length(); ++i)
                if (m_Text[static_cast<size_t>(i)] == kLineFeed)
                {
                    target = i;
                    break;
                }
        }
        SetCaretPosition(target, true);
        Extend(anchorAtStart, modifiers);
        return true;
    }
    // Page Up and Page Down go to the start and the end of the whole text, not by a page.
    case kKeyPageUp:
        SetCaretPosition(0, true);
        Extend(anchorAtStart, modifiers);
        return true;
    case kKeyPageDown:
        SetCaretPosition(Length(), true);
        Extend(anchorAtStart, modifiers);
        return true;
    case kKeyBackspace:
        return DeleteBackward(modifiers);
    case kKeyDelete:
        return DeleteForward(modifiers);
    // The line feed goes through OnChar so that the filter, the glyph test and the length limit
    // apply to it as to a typed one.
    case kKeyEnter:
        if (m_Multiline)
            OnChar(kLineFeed, modifiers, systemData, false);
        else
            RequestFocus(this);
        return true;
    default:
        break;
    }
    // From here on the keys are letters that count only with Control; without it the key is
    // reported as not handled.
    if (!control)
        return false;
    switch (key)
    {
    case 'A':
        if (!m_Text.empty())
        {
            m_SelectionStart = 0;
            m_SelectionEnd = Length();
            SetCaretPosition(Length(), true);
        }
        return true;
    case 'Z':
        // The copy is needed because the result refers to an element of the history, and SetText
        // pushes into that history.
        if (m_UndoHistory.CanUndo())
            SetText(WString(m_UndoHistory.Undo()));
        return true;
    case 'Y':
        if (m_UndoHistory.CanRedo())
            SetText(WString(m_UndoHistory.Redo()));
        return true;
    case 'C':
        if (!s_ClipboardEnabled)
            return false;
        // With no selection the whole text is copied, matching Cut.
        core::SetClipboardText(HasSelection()
                                   ? m_Text.substr(static_cast<size_t>(m_SelectionStart),
                                                   static_cast<size_t>(m_SelectionEnd - m_SelectionStart))
                                   : m_Text);
        return true;
    case 'X':
        return s_ClipboardEnabled && Cut();
    case 'V':
        return s_ClipboardEnabled && Paste();
    default:
        return false;
    }
}

// ---- Mouse ----

bool CEditWidget::OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                              bool broadcast)
{
    if (DispatchMouseDown(point, button, modifiers, broadcast))
        return true;
    if (!IsFocused())
        RequestFocus(this);
    m_Selecting = true;
    ClampSelection();
    if (!HasSelection())
    {
        m_SelectionStart = m_Caret;
        m_SelectionEnd = m_Caret;
    }
    const bool anchorAtStart = m_Caret == m_SelectionStart;
    SetCaretPosition(PositionFromPoint(point), true);
    Extend(anchorAtStart, modifiers);
    return true;
}

bool CEditWidget::OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast)
{
    if (DispatchMouseMove(point, modifiers, broadcast))
        return true;
    // The hook is called in the non-broadcast pass only.
    if (!broadcast && CursorHook())
        CursorHook()(kTextCursor);
    if (m_Selecting)
    {
        ClampSelection();
        // Each move extends the selection as if Shift were held. The side is worked out anew every
        // time, so the fixed end stays right when the pointer crosses it. The result is false, so
        // the move is not consumed.
        const bool anchorAtStart = m_Caret == m_SelectionStart;
        SetCaretPosition(PositionFromPoint(point), true);
        Extend(anchorAtStart, kModShift);
    }
    return false;
}

bool CEditWidget::OnMouseUp(const misc::IntVector& point, int32_t button, uint32_t modifiers, bool broadcast)
{
    if (DispatchMouseUp(point, button, modifiers, broadcast))
        return true;
    // Ends the drag selection but keeps what was selected. SetFocused also clears this flag when
    // the focus is lost.
    m_Selecting = false;
    return false;
}

} // namespace ob::gui

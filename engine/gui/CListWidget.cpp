/*
 * Shows a scrolling list of text lines, of which one can be selected and one highlighted under the
 * mouse. The lines are labels kept in m_Lines outside the child tree, so the list itself places,
 * colours, hit-tests, draws and clones them, while the background and the scroll bar are children
 * found again by part name. The background's width decides how wide the lines are, and
 * UpdateScrollBar narrows it while the bar is shown. Scrolling returns as a "value_changed" event
 * that sets m_ScrollOffset and places the lines again. A font is a precondition for lines: without
 * one, AddLine and PlaceLines do nothing.
 */
#include "engine/gui/CListWidget.h"

#include "engine/TextConv.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/gui/CornerTest.h"
#include "engine/gui/ListLayout.h"
#include "engine/gui/PartNames.h"
#include "engine/gui/StyleTemplates.h"
#include "engine/gui/TemplateValues.h"
#include "engine/gui/WidgetEventMask.h"
#include "engine/gui/WidgetSound.h"

#include <algorithm>
#include <strings.h>

namespace ob::gui
{

namespace
{

// Or-ed into whatever event mask the constructor is given, so a caller cannot leave mouse moves
// out; the over colour depends on them.
constexpr uint32_t kListMask = kEventMouseMove | kEventMouseUp;
// Set and cleared as a pair, so a scroll bar that is not needed is both hidden and disabled.
constexpr uint32_t kHiddenDisabled = kWidgetHidden | kWidgetDisabled;

// Falls back to the shared empty group, so callers can read attributes from the result without a
// null test.
const core::CSettingsGroup& NamedChild(const core::CSettingsGroup& group, const char* key)
{
    const core::CSettingsGroup* found = group.FindNamedGroup(ShortString(key), false);
    return found ? *found : core::CSettingsGroup::s_Empty;
}

float Number(const core::CSettingsGroup& group, const char* key)
{
    return TemplateFloat(key, group.GetAttributeValue(ShortString(key)));
}

// The part name given here is the one BindParts searches for after cloning, so both have to use
// the same constant.
ImageWidgetPtr NewBackground(const graphics::CImage& image)
{
    ImageWidgetPtr background = misc::MakeRef<CImageWidget>(image, parts::kListBack);
    background->SetTemplateIdApplies(false);
    return background;
}

// A plain, case-sensitive substring test, which lets one attribute hold several words, as in "top
// left".
bool Contains(std::string_view text, std::string_view word)
{
    return text.find(word) != std::string_view::npos;
}

} // namespace

// Starts without a font, so AddLine drops its text until ReadTemplate has found one.
CListWidget::CListWidget(const ShortString& name) : CListWidget(graphics::CImage(), nullptr, name, 0, 0) {}

CListWidget::CListWidget(const graphics::CImage& backgroundImage, std::shared_ptr<graphics::CFont> font,
                         const ShortString& name, int32_t layer, uint32_t eventMask)
    : CWidget(name, layer, eventMask | kListMask), m_Font(std::move(font))
{
    SetAnchors(kAnchorLeft | kAnchorTop);
    m_Background = NewBackground(backgroundImage);
    // The widget takes the background's own size first. The background is anchored to the four
    // sides and becomes a child only after that, so this first resize does not act on it as a
    // child.
    const misc::FloatVector size = m_Background->GetSize();
    SetSize(size.x, size.y);
    m_Background->GetImage().m_Flags = graphics::CImage::kFlagTiled | graphics::CImage::kFlagSnap;
    m_Background->SetAnchors(kAnchorLeft | kAnchorRight | kAnchorTop | kAnchorBottom);
    m_Background->SetSize(m_Background->GetSize().x, GetSize().y);
    AddChild(m_Background);
}

// Labels are deep-cloned because they are not children and no child cloning would reach them. The
// scroll bar and background pointers are left out on purpose of sharing: BindParts sets them to
// the clone's own parts.
CListWidget::CListWidget(const CListWidget& other)
    : CWidget(other), m_Font(other.m_Font), m_Colors(other.m_Colors), m_ListHeight(other.m_ListHeight),
      m_HJustify(other.m_HJustify), m_VJustify(other.m_VJustify), m_Selected(other.m_Selected),
      m_Over(other.m_Over), m_ScrollOffset(other.m_ScrollOffset), m_SelectSound(other.m_SelectSound),
      m_LabelInsets(other.m_LabelInsets)
{
    m_Lines.reserve(other.m_Lines.size());
    for (const misc::CRefPtr<CLabelWidget>& line : other.m_Lines)
        m_Lines.push_back(boost::dynamic_pointer_cast<CLabelWidget>(line->DeepClone()));
}

CListWidget::~CListWidget() = default;

// Inserts a default colour for a key not seen before and leaves an existing one alone. The result
// is a reference into the map, so a caller can also assign through it.
misc::Color& CListWidget::LineColor(uint32_t key)
{
    return m_Colors.try_emplace(key, misc::Color{}).first->second;
}

// The label insets at top and bottom count as part of the line height, so scrolling, placing and
// the natural height all work with the same row size.
float CListWidget::GetLineHeight() const
{
    return m_Font ? ListLineHeight(static_cast<float>(m_Font->m_PixHeight), m_LabelInsets.top,
                                   m_LabelInsets.bottom)
                  : 0.0f;
}

void CListWidget::AddLine(const WString& text)
{
    if (!m_Font)
        return;
    auto line = misc::MakeRef<CLabelWidget>(m_Font, text, ShortString());
    line->SetJustification(m_HJustify, m_VJustify);
    m_Lines.push_back(line);
    // With a scroll bar this also places the new line. Without one UpdateScrollBar returns early,
    // and the line gets its place at the next SetSize.
    UpdateScrollBar();
}

// An index out of range gives an empty string; that covers -1 cast to size_t, which becomes a huge
// value.
WString CListWidget::GetLineText(size_t index) const
{
    return index < m_Lines.size() ? m_Lines[index]->GetText() : WString();
}

// The parent learns of the selection through its OnEvent, with this list as sender; a list without
// a parent tells nobody.
void CListWidget::NotifyLineSelected()
{
    if (GetParent())
        GetParent()->OnEvent("line_selected", this);
}

void CListWidget::UpdateLineColors()
{
    for (size_t i = 0; i < m_Lines.size(); ++i)
    {
        const int32_t index = static_cast<int32_t>(i);
        const uint32_t key =
            index == m_Over ? kColorOver : (index == m_Selected ? kColorSelected : kColorNormal);
        m_Lines[i]->SetColor(LineColor(key));
    }
}

void CListWidget::PlaceLines()
{
    if (!m_Font)
        return;
    const WidgetInsets& insets = GetInsets();
    const float h = GetLineHeight();
    // Lines are as wide as the background, not the widget, which keeps them clear of a shown
    // scroll bar. Whoever changes the background's width has to call this again.
    const float width = m_Background ? m_Background->GetSize().x : 0.0f;
    for (size_t i = 0; i < m_Lines.size(); ++i)
    {
        CLabelWidget& line = *m_Lines[i];
        WidgetInsets lineInsets;
        lineInsets.left = insets.left + m_LabelInsets.left;
        lineInsets.right = insets.right + m_LabelInsets.right;
        lineInsets.top = m_LabelInsets.top;
        lineInsets.bottom = m_LabelInsets.bottom;
        line.SetInsets(lineInsets);
        line.SetSize(width, h);
        line.SetPosition(0.0f, ListLineY(static_cast<int32_t>(i), h, insets.top, m_ScrollOffset));
    }
}

// Decides from the line count and the number of lines that fit whether the bar is shown, then
// gives the background the width that is left. For a widget 200 wide and a bar of 16, the
// background gets 184 with the bar shown and 200 with it hidden.
void CListWidget::UpdateScrollBar()
{
    if (!m_ScrollBar || !m_Font)
        return;
    const misc::FloatVector size = GetSize();
    const WidgetInsets& insets = GetInsets();
    const float fit = ListLinesThatFit(size.y, insets.top, insets.bottom, GetLineHeight());
    const int32_t n = static_cast<int32_t>(m_Lines.size());
    // An emptied list goes back to the top, so an old offset does not shift lines added later.
    if (n == 0)
    {
        m_ScrollOffset = 0.0f;
        m_ScrollBar->SetValue(0.0f);
        m_ScrollBar->SetMaxValue(0.0f);
    }
    const ListScrollRule rule = ListScrollBarRule(n, fit);
    if (!rule.shown)
    {
        m_ScrollBar->SetFlags(kHiddenDisabled);
        if (m_Background)
            m_Background->SetSize(size.x, m_Background->GetSize().y);
    }
    else
    {
        if (m_Background)
            m_Background->SetSize(size.x - m_ScrollBar->GetSize().x, m_Background->GetSize().y);
        m_ScrollBar->ClearFlags(kHiddenDisabled);
        m_ScrollBar->SetMaxValue(rule.maxValue);
        m_ScrollBar->SetPageSize(rule.pageSize);
        m_ScrollBar->UpdateThumbSize();
    }
    // Has to come last, since it reads the background width and the scroll offset set above.
    PlaceLines();
}

void CListWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    // Needed for a list without a scroll bar, where UpdateScrollBar returns before placing
    // anything. With a bar the lines are placed a second time, after the background width has been
    // settled.
    PlaceLines();
    UpdateScrollBar();
}

void CListWidget::OnEvent(const char* name, CBaseWidget* sender)
{
    CWidget::OnEvent(name, sender);
    // The sender test keeps "value_changed" events of other widgets from moving the lines. The
    // event name is compared without regard to case.
    if (strcasecmp(name, "value_changed") == 0 && m_ScrollBar && sender == m_ScrollBar.get() && m_Font)
    {
        m_ScrollOffset = ListScrollOffset(GetLineHeight(), m_ScrollBar->GetValue());
        PlaceLines();
    }
}

// Takes the left and top insets off the point and returns the first line whose corners enclose it,
// or -1 when none does.
int32_t CListWidget::HitTestLine(const misc::IntVector& point) const
{
    const WidgetInsets& insets = GetInsets();
    const misc::FloatVector p{static_cast<float>(point.x) - insets.left,
                              static_cast<float>(point.y) - insets.top};
    for (size_t i = 0; i < m_Lines.size(); ++i)
        if (IsInsideCorners(m_Lines[i]->GetCorners(), p))
            return static_cast<int32_t>(i);
    return -1;
}

// The width is the widest label plus the bar and the side insets; the height makes room for
// m_ListHeight lines, whatever number the list holds. With a line height of 20, 5 lines and insets
// of 4 and 4, that is 108. The background image, and for the height also the bar, set a lower
// limit. The bar's width counts even while it is hidden, so showing it does not change the result.
misc::FloatVector CListWidget::GetNaturalSize()
{
    const WidgetInsets& insets = GetInsets();
    float widest = 0.0f;
    for (const misc::CRefPtr<CLabelWidget>& line : m_Lines)
        widest = std::max(widest, line->GetNaturalSize().x);
    const misc::FloatVector bar = m_ScrollBar ? m_ScrollBar->GetNaturalSize() : misc::FloatVector{};
    const misc::IntVector image = m_Background ? m_Background->GetImageSize() : misc::IntVector{};
    float width = widest + bar.x + insets.left + insets.right;
    width = std::max(width, static_cast<float>(image.x));
    float height = std::max(static_cast<float>(image.y), bar.y);
    if (m_Font)
        height =
            std::max(height, GetLineHeight() * static_cast<float>(m_ListHeight) + insets.top + insets.bottom);
    return {width, height};
}

void CListWidget::Draw(graphics::CRenderer& renderer)
{
    // The base draws first, so the selection band and the lines land on top of what it draws.
    CWidget::Draw(renderer);
    const misc::FloatVector size = GetSize();
    const WidgetInsets& insets = GetInsets();
    const float bar =
        m_ScrollBar && !m_ScrollBar->HasFlags(kWidgetHidden) ? m_ScrollBar->GetNaturalSize().x : 0.0f;
    const float right = size.x - insets.right - bar;
    const float bottom = size.y - insets.bottom;
    // The clip area leaves out the insets and a visible bar, which cuts off lines scrolled partly
    // out. At width 200, with a right inset of 4 and a bar of 16, it ends at x 180.
    const misc::FloatVector clip[4] = {
        {insets.left, insets.top}, {right, insets.top}, {right, bottom}, {insets.left, bottom}};
    renderer.StateStack().PushClipQuad(clip);
    // m_Selected may be -1 or point past the lines, so both ends are checked before it is used as
    // an index.
    if (m_Selected >= 0 && static_cast<size_t>(m_Selected) < m_Lines.size())
    {
        const std::array<misc::FloatVector, 4> c = m_Lines[static_cast<size_t>(m_Selected)]->GetCorners();
        const misc::FloatVector band[4] = {{c[0].x + insets.left, c[0].y},
                                           {c[1].x + insets.left, c[1].y},
                                           {c[2].x + insets.left, c[2].y},
                                           {c[3].x + insets.left, c[3].y}};
        renderer.FillQuad(band, LineColor(kColorSelection));
    }
    for (const misc::CRefPtr<CLabelWidget>& line : m_Lines)
        line->Render(renderer);
}

bool CListWidget::OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                              bool broadcast)
{
    if (DispatchMouseDown(point, button, modifiers, broadcast))
        return true;
    // A press to the right of the background falls in the bar's column. It is reported as not
    // handled and leaves the selection alone.
    if (m_ScrollBar && !m_ScrollBar->HasFlags(kWidgetHidden) && m_Background &&
        static_cast<float>(point.x) >= m_Background->GetSize().x)
        return false;
    const int32_t line = HitTestLine(point);
    // A press that hits no line keeps the selection but still counts as handled.
    if (line < 0)
    {
        UpdateLineColors();
        return true;
    }
    PlayWidgetPartSound(m_SelectSound);
    // The selection is stored before the parent is told, so its handler already sees the new line.
    // Colours are set again afterwards to pick up whatever the handler changed. Pressing the
    // selected line again plays the sound and notifies once more.
    m_Selected = line;
    UpdateLineColors();
    NotifyLineSelected();
    UpdateLineColors();
    return true;
}

bool CListWidget::OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast)
{
    const bool handled = DispatchMouseMove(point, modifiers, broadcast);
    m_Over = HitTestLine(point);
    UpdateLineColors();
    // False only for a broadcast move that the dispatch did not handle; a move sent directly is
    // reported as handled. The over line is updated in either case.
    return !(broadcast && !handled);
}

bool CListWidget::OnMouseWheel(const misc::IntVector& point, int32_t notches, uint32_t modifiers,
                               bool broadcast)
{
    if (DispatchMouseWheel(point, notches, modifiers, broadcast))
        return true;
    if (!m_ScrollBar)
        return false;
    // The wheel drives the bar wherever the pointer is over the list. The bar's own answer is
    // ignored, so a list with a bar reports the event as handled.
    m_ScrollBar->OnMouseWheel(point, notches, modifiers, broadcast);
    return true;
}

// The look comes from the style group, while the line count, the strings and the selection come
// from the element. Order matters: the font must be known before the strings are added, the font,
// bar, strings, list height and background before the natural size is taken, and the strings
// before the selection is checked.
void CListWidget::ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& style = FindStyleTemplate(templates, "list", element);
    m_SelectSound = ReadWidgetSoundName(style, "sound_on_select");

    const core::CSettingsGroup& insetGroup = NamedChild(style, "insets");
    WidgetInsets insets;
    insets.left = Number(insetGroup, "left");
    insets.top = Number(insetGroup, "top");
    insets.right = Number(insetGroup, "right");
    insets.bottom = Number(insetGroup, "bottom");
    SetInsets(insets);

    const core::CSettingsGroup& labelGroup = NamedChild(style, "label_insets");
    ReadTemplateFloat(labelGroup, "left", m_LabelInsets.left);
    ReadTemplateFloat(labelGroup, "top", m_LabelInsets.top);
    ReadTemplateFloat(labelGroup, "right", m_LabelInsets.right);
    ReadTemplateFloat(labelGroup, "bottom", m_LabelInsets.bottom);

    // The loop index becomes the map key, so the order of these names has to match the kColor
    // constants passed to LineColor.
    const char* const colorKeys[4] = {"color_text_normal", "color_text_selected", "color_text_over",
                                      "color_selection"};
    for (uint32_t key = 0; key < 4; ++key)
        m_Colors[key] = misc::ParseColor(style.GetAttributeValue(ShortString(colorKeys[key])));

    m_Font = FindGuiFont(ShortString(CutTemplateName(style.GetAttributeValue(ShortString("font")))));

    const int32_t listHeight =
        TemplateInt("list_height", element.GetAttributeValue(ShortString("list_height")));
    // Zero and negative heights become 5 lines; a value of 8 stays 8.
    m_ListHeight = listHeight <= 0 ? 5 : listHeight;

    const std::string& scrollTemplate = style.GetAttributeValue(ShortString("scroll_template"));
    if (!scrollTemplate.empty())
    {
        if (m_ScrollBar)
        {
            // The new bar takes the same part name, so the old one has to leave the children first
            // or a search by name could find it.
            RemoveChild(m_ScrollBar);
            PurgeRemovedChildrenNow();
        }
        m_ScrollBar = misc::MakeRef<CScrollWidget>(parts::kListScroll);
        m_ScrollBar->SetTemplateIdApplies(false);
        m_ScrollBar->ReadTemplate(style, templates);
        // Starts hidden; UpdateScrollBar shows it when ListScrollBarRule asks for it.
        m_ScrollBar->SetFlags(kHiddenDisabled);
        m_ScrollBar->SetWheelStep(1.0f);
        if (m_Font)
            m_ScrollBar->SetButtonStep(1.0f);
    }

    const core::CSettingsGroup& strings = NamedChild(element, "strings");
    for (const core::SettingsGroupPtr& child : strings.GetChildren())
        if (child && child->GetName().View() == "string")
            AddLine(AnsiToWide(child->GetAttributeValue(ShortString("text"))));

    const ShortString backgroundName(CutTemplateName(style.GetAttributeValue(ShortString("background"))));
    if (m_Background)
    {
        RemoveChild(m_Background);
        PurgeRemovedChildrenNow();
    }
    m_Background =
        NewBackground(backgroundName.Empty() ? graphics::CImage() : graphics::CImage(backgroundName));

    const misc::FloatVector natural = GetNaturalSize();
    SetSize(natural.x, natural.y);
    // Read back rather than taken from natural, so the parts follow the size that SetSize settled
    // on.
    const misc::FloatVector size = GetSize();
    const float barWidth = m_ScrollBar ? m_ScrollBar->GetSize().x : 0.0f;
    m_Background->GetImage().m_Flags = graphics::CImage::kFlagTiled | graphics::CImage::kFlagSnap;
    m_Background->SetAnchors(kAnchorLeft | kAnchorRight | kAnchorTop | kAnchorBottom);
    m_Background->SetSize(size.x - barWidth, size.y);
    AddChild(m_Background);
    if (m_ScrollBar)
    {
        m_ScrollBar->SetValue(0.0f);
        m_ScrollBar->SetAnchors(kAnchorRight | kAnchorTop | kAnchorBottom);
        // The bar begins where the background ends: at width 200 with a bar of 16, the background
        // is 184 wide and the bar sits at x 184.
        m_ScrollBar->SetPosition(m_Background->GetSize().x, 0.0f);
        m_ScrollBar->SetSize(0.0f, size.y);
        AddChild(m_ScrollBar);
    }

    // The two axes are read separately from the same text. "right center" gives 1 across and 0
    // down, and "center" alone gives 0 for both. An axis with no matching word keeps its earlier
    // value.
    const std::string& justification = style.GetAttributeValue(ShortString("justification"));
    if (Contains(justification, "left"))
        m_HJustify = -1;
    else if (Contains(justification, "right"))
        m_HJustify = 1;
    else if (Contains(justification, "center"))
        m_HJustify = 0;
    if (Contains(justification, "top"))
        m_VJustify = -1;
    else if (Contains(justification, "bottom"))
        m_VJustify = 1;
    else if (Contains(justification, "center"))
        m_VJustify = 0;

    const int32_t selected = TemplateInt("selected", element.GetAttributeValue(ShortString("selected")));
    // An index that does not fit the lines leaves m_Selected as it was and sends no event.
    if (ListSelectionIsValid(selected, static_cast<int32_t>(m_Lines.size())))
    {
        m_Selected = selected;
        UpdateLineColors();
        NotifyLineSelected();
    }
    CWidget::ReadTemplate(element, templates);
}

bool CListWidget::Prefetch()
{
    // GetTexture is called for its effect and the result is dropped. A missing font, texture or
    // surface is skipped and still counts as success.
    if (m_Font && m_Font->m_Texture && m_Font->m_Texture->m_Surface != nullptr)
        m_Font->m_Texture->m_Surface->GetTexture();
    return true;
}

misc::CRefPtr<CBaseWidget> CListWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>(new CListWidget(*this));
}

// Finds the parts among this widget's own children, so the clone does not point at the source's
// parts. A part that is missing or of another type becomes null, which is why other methods test
// these pointers.
void CListWidget::BindParts(CBaseWidget& source)
{
    CWidget::BindParts(source);
    m_ScrollBar = boost::dynamic_pointer_cast<CScrollWidget>(FindChild(parts::kListScroll));
    m_Background = boost::dynamic_pointer_cast<CImageWidget>(FindChild(parts::kListBack));
}

uint32_t CListWidget::CollectDependencies(std::vector<ShortString>& names, const ShortString& id)
{
    for (CWidget* part :
         {static_cast<CWidget*>(m_ScrollBar.get()), static_cast<CWidget*>(m_Background.get())})
        if (part && part->CollectDependencies(names, ShortString()) != 0)
            return 0x80000000u;
    if (m_Font)
    {
        if (!m_Font->m_Name.Empty())
            names.push_back(m_Font->m_Name);
        m_Font->CollectDependencies(names, ShortString());
    }
    for (const misc::CRefPtr<CLabelWidget>& line : m_Lines)
        line->CollectDependencies(names, ShortString());
    if (!m_SelectSound.Empty())
        names.push_back(m_SelectSound);
    return CWidget::CollectDependencies(names, id);
}

} // namespace ob::gui

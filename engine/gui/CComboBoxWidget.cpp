/*
 * Builds a drop-down from four child widgets and keeps its height, label and list in step. Mouse
 * presses and the parts' events end in ShowList, which flips the list's flags and resizes the box.
 * A chosen line travels from the list through OnEvent into the label and then to the parent.
 * Whether the list is open is stored only in the list's own flags, which SetSize reads, so flags
 * must change before the box is resized. The parts are reached through typed pointers as well as
 * the child list; after a clone, BindParts has to set those pointers again.
 */
#include "engine/gui/CComboBoxWidget.h"

#include "engine/TextConv.h"
#include "engine/gui/CornerTest.h"
#include "engine/gui/StyleTemplates.h"
#include "engine/gui/TemplateValues.h"
#include "engine/gui/WidgetEventMask.h"
#include "engine/gui/WidgetSound.h"

#include <boost/algorithm/string/predicate.hpp>

#include <algorithm>

namespace ob::gui
{

// ReadTemplate creates the parts under these names and BindParts looks them up by the same
// constants, so each must differ from the other three.
const char* const kComboBoxLabelName = "__ob_combobox_widget_label";
const char* const kComboBoxButtonName = "__ob_combobox_widget_button";
const char* const kComboBoxBackName = "__ob_combobox_widget_back";
const char* const kComboBoxListName = "__ob_combobo_widgetx_list";

namespace
{

constexpr uint32_t kHiddenDisabled = kWidgetHidden | kWidgetDisabled;

bool NameIs(const char* name, const char* expected)
{
    // The null test comes first because a string view cannot be built from a null pointer. Case is
    // ignored.
    return name != nullptr && boost::algorithm::iequals(std::string_view(name), std::string_view(expected));
}

template <typename T> misc::CRefPtr<T> DirectChild(const CBaseWidget& widget, const char* name)
{
    // Gives null both when no child has the name and when the child found is of another type.
    return misc::CRefPtr<T>(dynamic_cast<T*>(widget.FindChild(ShortString(name), false).get()));
}

bool Inside(const CBaseWidget* part, const misc::IntVector& point)
{
    return part != nullptr && IsPointInChild(*part, point);
}

} // namespace

CComboBoxWidget::CComboBoxWidget(const ShortString& name) : CWidget(name, 0, kEventMouseDown)
{
    // This first list is never added as a child; ReadTemplate replaces it with one that is.
    m_List = misc::MakeRef<CListWidget>(graphics::CImage(), nullptr, ShortString(kComboBoxListName), 0, 0u);
    m_List->SetTemplateIdApplies(false);
}

// The part pointers stay null until BindParts runs, which is why the other methods test them
// before use.
CComboBoxWidget::CComboBoxWidget(const CComboBoxWidget& other)
    : CWidget(other), m_OpenSound(other.m_OpenSound), m_SelectSound(other.m_SelectSound)
{
}

CComboBoxWidget::~CComboBoxWidget() = default;

bool CComboBoxWidget::IsListOpen() const
{
    return m_List && !m_List->HasFlags(kHiddenDisabled);
}

// The height argument is ignored. With a button 24 high and a list 120 high the box is 24 high
// closed and 144 open.
void CComboBoxWidget::SetSize(float width, float)
{
    float height = m_Button ? m_Button->GetSize().y : 0.0f;
    if (IsListOpen())
        height += m_List->GetSize().y;
    CBaseWidget::SetSize(width, height);
}

misc::FloatVector CComboBoxWidget::GetNaturalSize()
{
    const misc::FloatVector button = m_Button ? m_Button->GetNaturalSize() : misc::FloatVector{};
    const misc::FloatVector label = m_Label ? m_Label->GetNaturalSize() : misc::FloatVector{};
    const misc::IntVector back = m_Background ? m_Background->GetImageSize() : misc::IntVector{0, 0};
    const misc::FloatVector list = m_List ? m_List->GetNaturalSize() : misc::FloatVector{};
    const float bar = m_List && m_List->GetScrollBar() ? m_List->GetScrollBar()->GetSize().x : 0.0f;
    // The scroll bar's width is taken off the list because the bar sits in the button's column.
    // With label 80, background 100, list 130, bar 16 and button 20, the width is max(80, 100,
    // 114) + 20 = 134.
    const float width = std::max({label.x, static_cast<float>(back.x), list.x - bar}) + button.x;
    return {width, button.y};
}

void CComboBoxWidget::ShowList(bool open)
{
    if (!m_List)
        return;
    const float buttonHeight = m_Button ? m_Button->GetSize().y : 0.0f;
    if (open)
    {
        // The flags go first: SetSize works out the height from them and does not use the one
        // passed here.
        m_List->ClearFlags(kHiddenDisabled);
        SetSize(GetSize().x, buttonHeight + m_List->GetSize().y);
        m_List->SetPosition(0.0f, buttonHeight);
        // Sent last, so the handler finds the list open, sized and placed. Closing sends no event.
        if (CBaseWidget* parent = GetParent())
            parent->OnEvent("list_showed", this);
    }
    else
    {
        m_List->SetFlags(kHiddenDisabled);
        SetSize(GetSize().x, buttonHeight);
    }
}

void CComboBoxWidget::OnEvent(const char* name, CBaseWidget* sender)
{
    CWidget::OnEvent(name, sender);
    if (sender == nullptr)
        return;
    // Senders are matched by pointer, so a "line_selected" from another widget does not touch the
    // label.
    if (sender == m_List.get() && NameIs(name, "line_selected"))
    {
        // Held: the parent's handler may drop the box's parts.
        const misc::CRefPtr<CListWidget> list = m_List;
        // The list is closed and the label updated before the parent is told, so its handler sees
        // the finished state. A negative selection gives an empty label.
        ShowList(false);
        const int32_t selected = list->GetSelected();
        const WString text = selected < 0 ? WString() : list->GetLineText(static_cast<size_t>(selected));
        if (m_Label)
            m_Label->SetText(text);
        NotifyLineSelected();
    }
    else if (sender == m_Button.get() && NameIs(name, "pressed"))
    {
        ShowList(!IsListOpen());
    }
}

void CComboBoxWidget::NotifyLineSelected()
{
    // The box passes itself as the sender, so the parent need not know about the inner list.
    if (CBaseWidget* parent = GetParent())
        parent->OnEvent("line_selected", this);
}

bool CComboBoxWidget::OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                                  bool broadcast)
{
    // Keeps the box alive through the call, since handlers run by the dispatch or by ShowList may
    // drop the last other reference.
    const misc::CRefPtr<CComboBoxWidget> self(this);
    // Taken before the dispatch, so that a list opened or closed during this call can be noticed
    // below.
    const uint32_t listFlags = m_List ? m_List->GetFlags() : 0u;
    bool result = DispatchMouseDown(point, button, modifiers, false);
    const bool inLabel = Inside(m_Label.get(), point);
    const bool inButton = Inside(m_Button.get(), point);
    if (!broadcast)
    {
        // Only the label is toggled here; the button does it through its "pressed" event in
        // OnEvent.
        if (inLabel)
        {
            if (!IsListOpen())
            {
                PlayWidgetPartSound(m_OpenSound);
                ShowList(true);
            }
            else
            {
                ShowList(false);
            }
            result = true;
        }
        const uint32_t nowFlags = m_List ? m_List->GetFlags() : 0u;
        // Changed flags with the press over the list count as a chosen line. The label and button
        // are ruled out because they change the same flags by toggling.
        if (nowFlags != listFlags && Inside(m_List.get(), point) && !inButton && !inLabel)
            PlayWidgetPartSound(m_SelectSound);
    }
    // Runs in both passes, so a broadcast press outside the three parts closes the list too.
    if (!inLabel && !Inside(m_List.get(), point) && !inButton)
        ShowList(false);
    return result;
}

void CComboBoxWidget::SelectLine(int32_t index)
{
    // The label is not set here; it changes when OnEvent receives the list's "line_selected".
    if (m_List)
        m_List->ChooseLine(index);
}

void CComboBoxWidget::ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    // The style supplies the looks, insets and sounds, while the element supplies the list height,
    // the strings and the selected line.
    const core::CSettingsGroup& style = FindStyleTemplate(templates, "combobox", element);
    m_OpenSound = ReadWidgetSoundName(style, "sound_on_open");
    m_SelectSound = ReadWidgetSoundName(style, "sound_on_select");

    // Reading again replaces the parts.
    for (const WidgetPtr& old :
         {WidgetPtr(m_Background), WidgetPtr(m_Label), WidgetPtr(m_Button), WidgetPtr(m_List)})
        if (old && old->GetParent() == this)
            RemoveChild(old);

    m_Button = misc::MakeRef<CButtonWidget>(graphics::CImage(), WidgetPtr(), ShortString(kComboBoxButtonName),
                                            0, 0u);
    // The parts read the same style group, yet each must keep the name it was created with for
    // BindParts to find it.
    m_Button->SetTemplateIdApplies(false);
    m_Button->ReadTemplate(style, templates);

    m_Label = misc::MakeRef<CLabelWidget>(nullptr, WString(), ShortString(kComboBoxLabelName));
    m_Label->SetTemplateIdApplies(false);
    m_Label->ReadTemplate(style, templates);
    WidgetInsets insets;
    if (const core::CSettingsGroup* group = style.FindGroup(ShortString("label_insets")))
    {
        insets.left = TemplateFloat("left", group->GetAttributeValue(ShortString("left")));
        insets.right = TemplateFloat("right", group->GetAttributeValue(ShortString("right")));
        insets.top = TemplateFloat("top", group->GetAttributeValue(ShortString("top")));
        insets.bottom = TemplateFloat("bottom", group->GetAttributeValue(ShortString("bottom")));
    }
    m_Label->SetInsets(insets);

    m_Background = misc::MakeRef<CImageWidget>(
        ShortString(CutTemplateName(style.GetAttributeValue(ShortString("back_image")))),
        ShortString(kComboBoxBackName));
    m_Background->SetTemplateIdApplies(false);
    m_Background->GetImage().m_Flags |= graphics::CImage::kFlagTiled | graphics::CImage::kFlagSnap;

    m_List = misc::MakeRef<CListWidget>(graphics::CImage(), nullptr, ShortString(kComboBoxListName), 0,
                                        kEventMouseWheel);
    m_List->SetTemplateIdApplies(false);
    m_List->ReadTemplate(style, templates);
    m_List->SetListHeight(TemplateInt("list_height", element.GetAttributeValue(ShortString("list_height"))));
    // Closed before any sizing, so the SetSize below counts only the button's height.
    m_List->SetFlags(kHiddenDisabled);
    m_Label->SetColor(m_List->LineColor(CListWidget::kColorNormal));

    // The lines may sit in a group found by either lookup; with neither, the list gets no lines
    // here. Children not called "string" are skipped.
    const core::CSettingsGroup* strings = element.FindGroup(ShortString("strings"));
    if (strings == nullptr)
        strings = element.FindNamedGroup(ShortString("strings"));
    if (strings != nullptr)
        for (const core::SettingsGroupPtr& child : strings->GetChildren())
            if (child && child->GetName().View() == "string")
                m_List->AddLine(AnsiToWide(child->GetAttributeValue(ShortString("text"))));

    const misc::FloatVector natural = GetNaturalSize();
    SetSize(natural.x, natural.y);
    const misc::FloatVector size = GetSize();
    const float buttonWidth = m_Button->GetSize().x;
    m_Label->SetSize(size.x - buttonWidth, size.y);
    m_Label->SetAnchors(kAnchorLeft | kAnchorRight | kAnchorTop);
    m_Background->SetSize(m_Label->GetSize().x, size.y);
    m_Background->SetAnchors(kAnchorLeft | kAnchorRight | kAnchorTop);
    m_Button->SetAnchors(kAnchorRight | kAnchorTop);
    m_Button->SetPosition(m_Label->GetSize().x, 0.0f);
    const float bar = m_List->GetScrollBar() ? m_List->GetScrollBar()->GetSize().x : 0.0f;
    // Adding the bar back puts it under the button. In a box 134 wide with a button of 20 and a
    // bar of 16, the label gets 114 and the list 130, leaving 114 for the lines.
    m_List->SetSize(size.x - buttonWidth + bar, m_List->GetNaturalSize().y);
    m_List->SetAnchors(kAnchorLeft | kAnchorRight | kAnchorTop);

    AddChild(m_Background);
    AddChild(m_Label);
    AddChild(m_Button);
    AddChild(m_List);

    // Comes after the lines are added, as an index can only be chosen once its line exists, and
    // after the list has joined the box that handles its event.
    SelectLine(TemplateInt("selected", element.GetAttributeValue(ShortString("selected"))));
    CWidget::ReadTemplate(element, templates);
}

misc::CRefPtr<CBaseWidget> CComboBoxWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>(new CComboBoxWidget(*this));
}

// The base call comes first, then the pointers are looked up among this box's own children, never
// taken from the source. A part that is not found becomes null.
void CComboBoxWidget::BindParts(CBaseWidget& source)
{
    CWidget::BindParts(source);
    m_Label = DirectChild<CLabelWidget>(*this, kComboBoxLabelName);
    m_Button = DirectChild<CButtonWidget>(*this, kComboBoxButtonName);
    m_Background = DirectChild<CImageWidget>(*this, kComboBoxBackName);
    m_List = DirectChild<CListWidget>(*this, kComboBoxListName);
}

uint32_t CComboBoxWidget::CollectDependencies(std::vector<ShortString>& names, const ShortString& id)
{
    CBaseWidget* parts[] = {m_Label.get(), m_Button.get(), m_Background.get(), m_List.get()};
    // The parts are asked with an empty id; the caller's id goes only to the base class. The first
    // part to return non-zero stops the collection, before the sounds are added.
    for (CBaseWidget* part : parts)
        if (part && part->CollectDependencies(names, ShortString()) != 0)
            return 0x80000000u;
    if (!m_OpenSound.Empty())
        names.push_back(m_OpenSound);
    if (!m_SelectSound.Empty())
        names.push_back(m_SelectSound);
    return CWidget::CollectDependencies(names, id);
}

} // namespace ob::gui

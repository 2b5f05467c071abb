/*
 * Builds a checkbox from label, box and check mark children, with grey twins added by
 * ReadTemplate, and keeps its checked state. The constructor, ReadTemplate and OnMouseDown change
 * the state through ApplyCheckState, which either flips hidden flags at once or turns the
 * direction of the fade timer. Update then converts the timer's elapsed time into the mark's
 * alpha. Draw settles the choice between normal and grey parts, because nothing here reacts when
 * the disabled flag changes. A clone has no part pointers until BindParts has run, so the methods
 * test them before use.
 */
#include "engine/gui/CCheckboxWidget.h"

#include "engine/TextConv.h"
#include "engine/gui/CheckboxLayout.h"
#include "engine/gui/PartNames.h"
#include "engine/gui/StyleTemplates.h"
#include "engine/gui/TemplateValues.h"
#include "engine/gui/WidgetEventMask.h"
#include "engine/gui/WidgetSound.h"

#include <cmath>

namespace ob::gui
{

namespace
{

// The timer starts with speed -1, the direction of an unchecked mark. m_Paused is a count, not a
// flag: 1 holds the timer until ReadTemplate takes it back to 0. The caller owns the timer and
// must hand it back to the time system.
core::CTimer* NewFadeTimer(bool running)
{
    core::CTimer* timer = core::CTimeSystem::Instance().CreateTimer();
    timer->m_Speed = -1.0f;
    timer->m_Paused = running ? 0 : 1;
    return timer;
}

ImageWidgetPtr NewPart(const graphics::CImage& image, const ShortString& name)
{
    ImageWidgetPtr part = misc::MakeRef<CImageWidget>(image, name);
    part->SetTemplateIdApplies(false);
    return part;
}

// A name that is empty after cutting gives a default image without a lookup. Draw relies on this:
// an image without a resource is not swapped in.
graphics::CImage NamedImage(const core::CSettingsGroup& style, const char* key)
{
    const ShortString name(CutTemplateName(style.GetAttributeValue(ShortString(key))));
    return name.Empty() ? graphics::CImage() : graphics::CImage(name);
}

void SetAlpha(CImageWidget& part, int32_t alpha)
{
    part.GetImage().m_Color.a = static_cast<int16_t>(alpha);
}

// Null when the owner has no child of that name or the child is of another type.
template <typename T> misc::CRefPtr<T> FindPart(const CBaseWidget& owner, const ShortString& name)
{
    return boost::dynamic_pointer_cast<T>(owner.FindChild(name));
}

} // namespace

CCheckboxWidget::CCheckboxWidget(const ShortString& name)
    : CCheckboxWidget(graphics::CImage(), graphics::CImage(), WString(), name)
{
}

CCheckboxWidget::CCheckboxWidget(const graphics::CImage& boxImage, const graphics::CImage& checkImage,
                                 const WString& text, const ShortString& name)
    : CWidget(name, 0, kEventMouseMove)
{
    SetAnchors(kAnchorLeft | kAnchorTop);
    m_Box = NewPart(boxImage, parts::kCheckboxBox);
    m_Check = NewPart(checkImage, parts::kCheckboxCheck);
    m_Label = misc::MakeRef<CLabelWidget>(nullptr, text, parts::kCheckboxLabel);
    m_Label->SetTemplateIdApplies(false);
    m_FadeTimer = NewFadeTimer(false);
    ArrangeParts();
    AddChild(m_Label);
    AddChild(m_Box);
    AddChild(m_Check);
    SetAlpha(*m_Check, 0);
    // No fade time is set yet, so this hides the mark through its flag. During construction the
    // virtual NotifyCheckChanged resolves to this class's version, not to an override in a derived
    // class.
    ApplyCheckState(false, true);
}

// The timer's initializer has to read other.m_CheckTime: m_FadeTimer is declared before
// m_CheckTime, so this object's own check time is not yet set at that point.
CCheckboxWidget::CCheckboxWidget(const CCheckboxWidget& other)
    : CWidget(other), m_CheckState(other.m_CheckState), m_Indent(other.m_Indent),
      m_CheckSound(other.m_CheckSound), m_CheckedSound(other.m_CheckedSound),
      m_UncheckedSound(other.m_UncheckedSound), m_FadeTimer(NewFadeTimer(other.m_CheckTime != 0)),
      m_CheckTime(other.m_CheckTime)
{
}

CCheckboxWidget::~CCheckboxWidget()
{
    core::CTimeSystem::Instance().DestroyTimer(m_FadeTimer);
}

void CCheckboxWidget::ApplyCheckState(bool checked, bool notify)
{
    if (m_Check)
        m_Check->ClearFlags(kWidgetHidden);
    if (m_Box)
        m_Box->ClearFlags(kWidgetHidden);
    if (m_GrayCheck)
        m_GrayCheck->SetFlags(kWidgetHidden);
    if (m_GrayBox)
        m_GrayBox->SetFlags(kWidgetHidden);
    CImageWidget* mark = HasFlags(kWidgetDisabled) ? m_GrayCheck.get() : m_Check.get();
    if (mark)
    {
        // With a fade the mark stays unhidden and only the timer's direction changes. Unchecking
        // halfway through a fade-in therefore runs back from the alpha reached so far instead of
        // jumping.
        if (m_CheckTime != 0)
            m_FadeTimer->m_Speed = checked ? 1.0f : -1.0f;
        else if (checked)
            mark->ClearFlags(kWidgetHidden);
        else
            mark->SetFlags(kWidgetHidden);
    }
    // The state is stored before the event goes out, so a parent that calls IsChecked from its
    // handler gets the new value.
    m_CheckState = checked ? 1 : 0;
    if (notify)
        NotifyCheckChanged();
}

void CCheckboxWidget::NotifyCheckChanged()
{
    if (GetParent())
        GetParent()->OnEvent("check_changed", this);
}

// Gives the label its natural width and the box's height, lets ArrangeCheckbox compute the
// positions, then resizes the whole widget to the result. Call it again after a change to the
// label, the indent, the side or a part's size. Without a label or a box it changes nothing.
void CCheckboxWidget::ArrangeParts()
{
    if (!m_Label || !m_Box)
        return;
    const misc::FloatVector box = m_Box->GetSize();
    m_Label->SetSize(m_Label->GetNaturalSize().x, box.y);
    const misc::FloatVector check = m_Check ? m_Check->GetSize() : misc::FloatVector{};
    const CheckboxArrangement a = ArrangeCheckbox(m_LabelSide, m_Indent, m_Label->GetSize().x, box, check);
    m_Label->SetPosition(a.label.x, a.label.y);
    m_Box->SetPosition(a.box.x, a.box.y);
    if (m_Check)
        m_Check->SetPosition(a.check.x, a.check.y);
    // The grey parts take the positions of their normal twins, so swapping them in Draw does not
    // shift the picture.
    if (m_GrayBox)
        m_GrayBox->SetPosition(a.box.x, a.box.y);
    if (m_GrayCheck)
        m_GrayCheck->SetPosition(a.check.x, a.check.y);
    SetSize(a.size.x, a.size.y);
}

// Takes the box's image size rather than its widget size, and the label width last set by
// ArrangeParts. A 16 by 16 box image with an 80 wide label gives 96 by 16.
misc::FloatVector CCheckboxWidget::GetNaturalSize()
{
    const misc::IntVector box = m_Box ? m_Box->GetImageSize() : misc::IntVector{};
    const float label = m_Label ? m_Label->GetSize().x : 0.0f;
    return {static_cast<float>(box.x) + label, static_cast<float>(box.y)};
}

void CCheckboxWidget::Update()
{
    if (m_CheckTime == 0 || !m_Check)
        return;
    int32_t elapsed = m_FadeTimer->m_Elapsed;
    const int32_t alpha = CheckFadeAlpha(elapsed, m_CheckTime);
    // CheckFadeAlpha can adjust the elapsed time, so it is written back and the timer goes on from
    // the value that the alpha was computed from.
    m_FadeTimer->m_Elapsed = elapsed;
    SetAlpha(*m_Check, alpha);
}

void CCheckboxWidget::Draw(graphics::CRenderer& renderer)
{
    const bool disabled = HasFlags(kWidgetDisabled);
    // One pair is examined per draw: the check marks when checked, the boxes when not.
    CImageWidget* normal = m_CheckState == 1 ? m_Check.get() : m_Box.get();
    CImageWidget* grey = m_CheckState == 1 ? m_GrayCheck.get() : m_GrayBox.get();
    CImageWidget* wanted = disabled ? grey : normal;
    CImageWidget* other = disabled ? normal : grey;
    // The swap needs a wanted part with a loaded image. A style that names no grey images thus
    // keeps its normal parts on screen while disabled.
    if (wanted && wanted->GetImage().Resource() && wanted->HasFlags(kWidgetHidden))
    {
        wanted->ClearFlags(kWidgetHidden);
        if (other)
            other->SetFlags(kWidgetHidden);
    }
    CWidget::Draw(renderer);
}

bool CCheckboxWidget::OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast)
{
    DispatchMouseMove(point, modifiers, broadcast);
    const misc::FloatVector size = GetSize();
    const int32_t w = static_cast<int32_t>(size.x);
    const int32_t h = static_cast<int32_t>(size.y);
    // Only a broadcast move can end the over state; a direct one counts as over without a bounds
    // test. The far edges are outside: at width 100, x = 99 is in and x = 100 is out.
    if (broadcast && !(point.x >= 0 && point.x < w && point.y >= 0 && point.y < h))
    {
        if (m_Over != 0)
        {
            // Changed before the event is raised, so IsOver already agrees with it in the parent's
            // handler. The test above limits the event to one per leave.
            m_Over = 0;
            if (GetParent())
                GetParent()->OnEvent("lost_over", this);
        }
        return false;
    }
    if (m_Over == 0)
    {
        m_Over = 1;
        if (GetParent())
            GetParent()->OnEvent("overed", this);
    }
    return true;
}

bool CCheckboxWidget::OnMouseDown(const misc::IntVector&, int32_t, uint32_t, bool broadcast)
{
    if (broadcast)
        return false;
    ApplyCheckState(m_CheckState != 1, true);
    PlayWidgetPartSound(m_CheckSound);
    // m_CheckState has already been toggled here, so this picks the sound of the new state.
    PlayWidgetPartSound(m_CheckState == 1 ? m_CheckedSound : m_UncheckedSound);
    return true;
}

void CCheckboxWidget::ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    // The old parts must go before new ones are added under the same names, or a lookup by name
    // could find the wrong child. The members keep them alive until they are reassigned below.
    for (CWidget* part : {static_cast<CWidget*>(m_Label.get()), static_cast<CWidget*>(m_Box.get()),
                          static_cast<CWidget*>(m_Check.get()), static_cast<CWidget*>(m_GrayCheck.get()),
                          static_cast<CWidget*>(m_GrayBox.get())})
        if (part)
            RemoveChild(WidgetPtr(part));
    PurgeRemovedChildrenNow();

    const core::CSettingsGroup& style = FindStyleTemplate(templates, "checkbox", element);
    const graphics::CImage box = NamedImage(style, "box_image");
    const graphics::CImage check = NamedImage(style, "check_image");
    const graphics::CImage grayBox = NamedImage(style, "gray_box_image");
    const graphics::CImage grayCheck = NamedImage(style, "gray_check_image");
    ReadTemplateFloat(style, "indent", m_Indent);
    m_CheckSound = ReadWidgetSoundName(style, "sound_on_check");
    m_CheckedSound = ReadWidgetSoundName(style, "sound_on_check_true");
    m_UncheckedSound = ReadWidgetSoundName(style, "sound_on_check_false");

    m_Box = NewPart(box, parts::kCheckboxBox);
    m_Check = NewPart(check, parts::kCheckboxCheck);
    m_GrayBox = NewPart(grayBox, parts::kCheckboxGrayBox);
    m_GrayCheck = NewPart(grayCheck, parts::kCheckboxGrayCheck);

    std::shared_ptr<graphics::CFont> font =
        FindGuiFont(ShortString(CutTemplateName(style.GetAttributeValue(ShortString("font")))));
    m_Label = misc::MakeRef<CLabelWidget>(
        std::move(font), AnsiToWide(element.GetAttributeValue(ShortString("text"))), parts::kCheckboxLabel);
    m_Label->SetTemplateIdApplies(false);
    m_Label->SetJustification(-1, 0);
    m_Label->ApplyAutoScale();

    // Side 0 is left and 1 is right. Another value, or none, keeps the current side, which is 1 on
    // a new widget.
    const std::string& side = style.GetAttributeValue(ShortString("text_loc"));
    if (side == "left")
    {
        m_LabelSide = 0;
        ArrangeParts();
    }
    else if (side == "right")
    {
        m_LabelSide = 1;
        ArrangeParts();
    }
    ArrangeParts();

    float checkTime = 0.0f;
    if (ReadTemplateFloat(style, "check_time", checkTime))
    {
        // The fraction is dropped: 250.9 becomes 250, and 0.4 becomes 0, which means no fade.
        m_CheckTime = static_cast<int32_t>(std::trunc(checkTime));
        // Releases the pause set by NewFadeTimer. The test for a positive count keeps a second
        // ReadTemplate from taking it below 0.
        if (m_CheckTime != 0 && m_FadeTimer->m_Paused > 0)
            --m_FadeTimer->m_Paused;
    }

    AddChild(m_Label);
    AddChild(m_Box);
    AddChild(m_Check);
    AddChild(m_GrayCheck);
    AddChild(m_GrayBox);
    // Has to follow the check time and the new parts, since both decide whether the mark is
    // switched or faded.
    ApplyCheckState(element.GetBool(ShortString("checked")), true);
    CWidget::ReadTemplate(element, templates);
}

misc::CRefPtr<CBaseWidget> CCheckboxWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>(new CCheckboxWidget(*this));
}

void CCheckboxWidget::BindParts(CBaseWidget& source)
{
    // The base call comes first so that the lookups below search this widget's own children. A
    // part that is not found leaves its pointer null.
    CWidget::BindParts(source);
    m_Box = FindPart<CImageWidget>(*this, parts::kCheckboxBox);
    m_Check = FindPart<CImageWidget>(*this, parts::kCheckboxCheck);
    m_GrayBox = FindPart<CImageWidget>(*this, parts::kCheckboxGrayBox);
    m_GrayCheck = FindPart<CImageWidget>(*this, parts::kCheckboxGrayCheck);
    m_Label = FindPart<CLabelWidget>(*this, parts::kCheckboxLabel);
}

// Stops at the first part that returns nonzero; names added up to then stay in the list. Sounds
// are not checked for duplicates, so one used for two purposes is listed twice.
uint32_t CCheckboxWidget::CollectDependencies(std::vector<ShortString>& names, const ShortString& id)
{
    for (CWidget* part : {static_cast<CWidget*>(m_Box.get()), static_cast<CWidget*>(m_Check.get()),
                          static_cast<CWidget*>(m_GrayBox.get()), static_cast<CWidget*>(m_GrayCheck.get()),
                          static_cast<CWidget*>(m_Label.get())})
        if (part && part->CollectDependencies(names, ShortString()) != 0)
            return 0x80000000u;
    for (const ShortString* sound : {&m_CheckSound, &m_CheckedSound, &m_UncheckedSound})
        if (!sound->Empty())
            names.push_back(*sound);
    return CWidget::CollectDependencies(names, id);
}

} // namespace ob::gui

/*
 * Turns pointer positions into a value between 0 and 1, and that value back into a thumb position.
 * Both directions use the slider's width, the left and right insets and the thumb's width, and
 * both end in UpdateThumb, which places the thumb from m_Value. A press on the thumb sets
 * m_Dragging, moves feed SetValueFromPosition while it is set, and the release applies the last
 * position and clears it. The track and thumb are child widgets built by SetParts; a copy starts
 * without them and gets them from BindParts.
 */
#include "engine/gui/CSliderWidget.h"

#include "engine/gui/PartNames.h"
#include "engine/gui/SliderMath.h"
#include "engine/gui/StyleTemplates.h"
#include "engine/gui/TemplateValues.h"
#include "engine/gui/WidgetEventMask.h"
#include "engine/gui/WidgetSound.h"

namespace ob::gui
{

namespace
{

constexpr uint32_t kSliderMask = kEventMouseMove | kEventMouseUp;

float InsetValue(const core::CSettingsGroup& group, const char* key)
{
    return TemplateFloat(key, group.GetAttributeValue(ShortString(key)));
}

} // namespace

CSliderWidget::CSliderWidget(const ShortString& name)
    : CSliderWidget(graphics::CImage(), graphics::CImage(), name)
{
}

CSliderWidget::CSliderWidget(const graphics::CImage& trackImage, const graphics::CImage& thumbImage,
                             const ShortString& name)
    : CWidget(name, 0, kSliderMask)
{
    SetAnchors(kAnchorLeft | kAnchorTop);
    SetParts(trackImage, thumbImage);
    UpdateThumb();
}

CSliderWidget::CSliderWidget(const CSliderWidget& other)
    : CWidget(other), m_Value(other.m_Value), m_Sound(other.m_Sound)
{
}

CSliderWidget::~CSliderWidget() = default;

// Runs in the constructor and again from ReadTemplate, which first removes the old pair. Both
// members must be set before SetSize, because the height comes from GetNaturalSize, which reads
// both images: a 200 by 10 track with a 16 by 24 thumb gives a slider of 200 by 24.
void CSliderWidget::SetParts(const graphics::CImage& trackImage, const graphics::CImage& thumbImage)
{
    m_Thumb = misc::MakeRef<CImageWidget>(thumbImage, parts::kSliderThumb);
    m_Track = misc::MakeRef<CImageWidget>(trackImage, parts::kSliderSlider);
    m_Thumb->SetTemplateIdApplies(false);
    m_Track->SetTemplateIdApplies(false);
    m_Track->SetAnchors(kAnchorLeft | kAnchorRight | kAnchorTop | kAnchorBottom);
    const misc::IntVector trackSize = m_Track->GetImageSize();
    SetSize(static_cast<float>(trackSize.x), static_cast<float>(trackSize.y));
    PlaceParts();
    AddChild(m_Track);
    AddChild(m_Thumb);
}

// Centres both parts on the slider's height, so it has to run after SetSize. In a slider 24 high,
// a part 10 high goes to y = (24 - 10) * 0.5 = 7. The image flags are assigned, not added, so
// flags the images had before are lost.
void CSliderWidget::PlaceParts()
{
    const float height = GetSize().y;
    m_Thumb->SetPosition(0.0f, (height - m_Thumb->GetSize().y) * 0.5f);
    m_Thumb->SetAnchors(kAnchorLeft | kAnchorTop);
    m_Thumb->GetImage().m_Flags = 2;
    m_Track->GetImage().m_Flags = 3;
    m_Track->SetPosition(0.0f, (height - m_Track->GetSize().y) * 0.5f);
}

void CSliderWidget::SetSize(float width, float /*height*/)
{
    CWidget::SetSize(width, GetNaturalSize().y);
    UpdateThumb();
}

misc::FloatVector CSliderWidget::GetNaturalSize()
{
    // A missing part counts as 0 by 0, which is the state of a copy before BindParts.
    const misc::IntVector track = m_Track ? m_Track->GetImageSize() : misc::IntVector{};
    const misc::IntVector thumb = m_Thumb ? m_Thumb->GetImageSize() : misc::IntVector{};
    return {static_cast<float>(track.x), static_cast<float>(track.y > thumb.y ? track.y : thumb.y)};
}

void CSliderWidget::SetValue(float value)
{
    m_Value = ClampUnit(value);
    UpdateThumb();
}

// Moves the thumb along x and keeps the y that PlaceParts gave it. The position depends on value,
// width, insets and thumb width, so a change to one of them needs this call.
void CSliderWidget::UpdateThumb()
{
    if (!m_Thumb)
        return;
    const WidgetInsets& insets = GetInsets();
    const float x = SliderThumbX(m_Value, GetSize().x, insets.left, insets.right, m_Thumb->GetSize().x);
    m_Thumb->SetPosition(x, m_Thumb->GetPosition().y);
}

// The value is stored and the thumb moved before the event, so a listener that reads the slider
// back gets the new state.
void CSliderWidget::SetValueFromPosition(float x)
{
    const WidgetInsets& insets = GetInsets();
    const float thumbWidth = m_Thumb ? m_Thumb->GetSize().x : 0.0f;
    m_Value = SliderValueFromPosition(x, GetSize().x, insets.left, insets.right, thumbWidth);
    UpdateThumb();
    NotifyValueChanged();
}

void CSliderWidget::NotifyValueChanged()
{
    if (GetParent())
        GetParent()->OnEvent("value_changed", this);
}

bool CSliderWidget::OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                                bool broadcast)
{
    // The children's answer is dropped; the slider's own hit test below decides the result,
    // whichever button was pressed.
    DispatchMouseDown(point, button, modifiers, broadcast);
    const float px = static_cast<float>(point.x);
    const float py = static_cast<float>(point.y);
    if (m_Thumb)
    {
        const misc::FloatVector at = m_Thumb->GetPosition();
        const misc::FloatVector size = m_Thumb->GetSize();
        // Tested before the track, which the thumb overlaps. The bounds are half-open: a thumb at
        // x = 40 and 16 wide takes 40 to 55, and 56 falls to the track. The value stays as it is
        // until the first move or the release.
        if (at.x <= px && px < at.x + size.x && at.y <= py && py < at.y + size.y)
        {
            m_Dragging = true;
            PlayWidgetPartSound(m_Sound);
            return true;
        }
    }
    // Takes the slider's full width but the track's own height. A hit sets the value without
    // starting a drag.
    if (m_Track && 0.0f <= px && px < GetSize().x)
    {
        const float top = m_Track->GetPosition().y;
        if (top <= py && py < top + m_Track->GetSize().y)
        {
            SetValueFromPosition(px);
            PlayWidgetPartSound(m_Sound);
            return true;
        }
    }
    return false;
}

bool CSliderWidget::OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast)
{
    DispatchMouseMove(point, modifiers, broadcast);
    if (!m_Dragging)
        return false;
    SetValueFromPosition(static_cast<float>(point.x));
    return true;
}

bool CSliderWidget::OnMouseUp(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                              bool broadcast)
{
    DispatchMouseUp(point, button, modifiers, broadcast);
    if (!m_Dragging)
        return false;
    // Applied while m_Dragging is still set, so listeners see IsDragging() as true during this
    // last event. Once it is cleared, a second delivery of the same release returns false without
    // another event or sound.
    SetValueFromPosition(static_cast<float>(point.x));
    PlayWidgetPartSound(m_Sound);
    m_Dragging = false;
    return true;
}

void CSliderWidget::ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& style = FindStyleTemplate(templates, "slider", element);
    m_Sound = ReadWidgetSoundName(style, "sound");

    const core::CSettingsGroup* found = style.FindNamedGroup(ShortString("insets"), false);
    const core::CSettingsGroup& insetGroup = found ? *found : core::CSettingsGroup::s_Empty;
    WidgetInsets insets;
    insets.left = InsetValue(insetGroup, "left");
    insets.top = InsetValue(insetGroup, "top");
    insets.right = InsetValue(insetGroup, "right");
    insets.bottom = InsetValue(insetGroup, "bottom");
    // Set before SetParts, which already places the thumb between these insets. As the four sides
    // are written together, none is left over from an earlier read.
    SetInsets(insets);

    // The parts a template replaces go at once, so that a copy never finds two of a name.
    RemoveChild(m_Track);
    RemoveChild(m_Thumb);
    PurgeRemovedChildrenNow();
    const ShortString trackName(CutTemplateName(style.GetAttributeValue(ShortString("slider_image"))));
    const ShortString thumbName(CutTemplateName(style.GetAttributeValue(ShortString("thumb_image"))));
    SetParts(trackName.Empty() ? graphics::CImage() : graphics::CImage(trackName),
             thumbName.Empty() ? graphics::CImage() : graphics::CImage(thumbName));

    m_Value = ClampUnit(TemplateFloat("value", element.GetAttributeValue(ShortString("value"))));
    UpdateThumb();
    NotifyValueChanged();
    // Places the thumb once more, for the value that stands after the handlers have run.
    UpdateThumb();
    CWidget::ReadTemplate(element, templates);
}

misc::CRefPtr<CBaseWidget> CSliderWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>(new CSliderWidget(*this));
}

// Finds the parts by name among the copy's children. One that is missing or is no CImageWidget
// leaves a null pointer.
void CSliderWidget::BindParts(CBaseWidget& source)
{
    CWidget::BindParts(source);
    m_Thumb = boost::dynamic_pointer_cast<CImageWidget>(FindChild(parts::kSliderThumb));
    m_Track = boost::dynamic_pointer_cast<CImageWidget>(FindChild(parts::kSliderSlider));
}

// Stops at the first part with a nonzero result and returns 0x80000000; names gathered up to then
// stay in the list.
uint32_t CSliderWidget::CollectDependencies(std::vector<ShortString>& names, const ShortString& id)
{
    for (CImageWidget* part : {m_Thumb.get(), m_Track.get()})
        if (part && part->CollectDependencies(names, ShortString()) != 0)
            return 0x80000000u;
    if (!m_Sound.Empty())
        names.push_back(m_Sound);
    return CWidget::CollectDependencies(names, id);
}

} // namespace ob::gui

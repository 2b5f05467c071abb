/*
 * Combines a track image and three buttons into a bar that turns mouse input into a value held in
 * m_Range. Events go to the children first, and the bar compares button states before and after to
 * learn what was pressed or released. A new value passes through SetValue or StoreValue, which
 * move the thumb and then tell the parent. Changes of size, maximum or page go through
 * UpdateThumbSize, which also places the thumb. Building follows a fixed order: make the parts,
 * size the bar, lay the parts out, add them as children, then fit the thumb.
 */
#include "engine/gui/CScrollWidget.h"

#include "engine/graphics/CTexture.h"
#include "engine/gui/CornerTest.h"
#include "engine/gui/PartNames.h"
#include "engine/gui/StyleTemplates.h"
#include "engine/gui/TemplateValues.h"
#include "engine/gui/WidgetEventMask.h"
#include "engine/gui/WidgetSound.h"

#include <algorithm>

namespace ob::gui
{

namespace
{

constexpr uint32_t kScrollMask = kEventMouseMove | kEventMouseUp;
constexpr int32_t kPressed = kButtonPressed;

graphics::CImage NamedImage(const core::CSettingsGroup& style, const char* key)
{
    const ShortString name(CutTemplateName(style.GetAttributeValue(ShortString(key))));
    return name.Empty() ? graphics::CImage() : graphics::CImage(name);
}

// A number of the element with a default for an absent or empty text.
float NumberOr(const core::CSettingsGroup& element, const char* key, float fallback)
{
    const std::string& text = element.GetAttributeValue(ShortString(key));
    return text.empty() ? fallback : TemplateFloat(key, text);
}

// A missing button gives -1, so the mouse handlers can compare states without a null test of their
// own.
int32_t StateOf(const CButtonWidget* button)
{
    return button ? button->GetState() : -1;
}

} // namespace

misc::CRefPtr<CButtonWidget> MakeImageButton(const graphics::CImage& image, const ShortString& name)
{
    return misc::MakeRef<CButtonWidget>(image, WidgetPtr(), name, 0, 0u);
}

CScrollWidget::CScrollWidget(const ShortString& name)
    : CScrollWidget(graphics::CImage(), graphics::CImage(), graphics::CImage(), graphics::CImage(), name)
{
}

CScrollWidget::CScrollWidget(const graphics::CImage& trackImage, const graphics::CImage& thumbImage,
                             const graphics::CImage& upImage, const graphics::CImage& downImage,
                             const ShortString& name)
    : CWidget(name, 0, kScrollMask)
{
    // The sizes read below come from these new parts. The thumb lies over the track, so only the
    // longer of the two counts: vertical buttons 16 high, a thumb of 20 and a track of 50 give 16
    // + 50 + 16 = 82.
    MakeParts(trackImage, thumbImage, upImage, downImage);
    const misc::FloatVector u = m_UpButton->GetSize();
    const misc::FloatVector d = m_DownButton->GetSize();
    const misc::FloatVector t = m_Thumb->GetSize();
    const misc::FloatVector k = m_Track->GetSize();
    // The size from the parts' current sizes; the base resize, since the bar's own SetSize would
    // keep a cross extent that is not set yet anyway.
    if (m_Vertical)
        CBaseWidget::SetSize(std::max({k.x, d.x, u.x}), u.y + std::max(t.y, k.y) + d.y);
    else
        CBaseWidget::SetSize(u.x + std::max(t.x, k.x) + d.x, std::max({k.y, d.y, u.y}));
    LayoutParts();
    AddParts();
    UpdateThumbSize();
}

// The four part pointers stay null in the copy until BindParts finds the cloned children, while
// the range, steps and sounds are usable at once.
CScrollWidget::CScrollWidget(const CScrollWidget& other)
    : CWidget(other), m_DragOffset(other.m_DragOffset), m_Range(other.m_Range),
      m_ButtonStep(other.m_ButtonStep), m_WheelStep(other.m_WheelStep), m_Vertical(other.m_Vertical),
      m_DragSound(other.m_DragSound), m_ButtonSound(other.m_ButtonSound),
      m_SetValueSound(other.m_SetValueSound)
{
}

CScrollWidget::~CScrollWidget() = default;

// The parts are not yet children when this returns; AddParts does that. Template ids are switched
// off so that the parts keep the names BindParts searches for.
void CScrollWidget::MakeParts(const graphics::CImage& trackImage, const graphics::CImage& thumbImage,
                              const graphics::CImage& upImage, const graphics::CImage& downImage)
{
    m_Thumb = MakeImageButton(thumbImage, parts::kScrollThumb);
    m_UpButton = MakeImageButton(upImage, parts::kScrollTop);
    m_DownButton = MakeImageButton(downImage, parts::kScrollBottom);
    m_Track = misc::MakeRef<CImageWidget>(trackImage, parts::kScrollBack);
    for (CWidget* part : {static_cast<CWidget*>(m_Thumb.get()), static_cast<CWidget*>(m_UpButton.get()),
                          static_cast<CWidget*>(m_DownButton.get()), static_cast<CWidget*>(m_Track.get())})
        part->SetTemplateIdApplies(false);
}

// Needs all four parts and the bar's final size. A vertical bar 200 high with buttons 16 high puts
// the track at 16 with length 168 and the lower button at 184. The thumb is put at the track's
// start here, and UpdateThumbPosition moves it to match the value.
void CScrollWidget::LayoutParts()
{
    const misc::FloatVector size = GetSize();
    const float w = size.x;
    const float h = size.y;
    const misc::FloatVector u = m_UpButton->GetSize();
    const misc::FloatVector d = m_DownButton->GetSize();
    const misc::FloatVector t = m_Thumb->GetSize();
    // An assignment, not an added flag: whatever flags the track image had before are replaced.
    m_Track->GetImage().m_Flags = graphics::CImage::kFlagTiled | graphics::CImage::kFlagSnap;
    if (m_Vertical)
    {
        // Anchored at both ends, the track stretches with the bar while the buttons keep to their
        // ends. SetSize relies on this, since it does not call LayoutParts again.
        m_Track->SetAnchors(kAnchorTop | kAnchorBottom);
        m_Track->SetPosition(0.0f, u.y);
        m_Track->SetSize(w, h - u.y - d.y);
        m_Thumb->SetAnchors(kAnchorTop);
        m_Thumb->SetPosition((w - t.x) * 0.5f, u.y);
        m_UpButton->SetAnchors(kAnchorTop);
        m_UpButton->SetPosition((w - u.x) * 0.5f, 0.0f);
        m_DownButton->SetAnchors(kAnchorBottom);
        m_DownButton->SetPosition((w - d.x) * 0.5f, h - d.y);
    }
    else
    {
        m_Track->SetAnchors(kAnchorLeft | kAnchorRight);
        m_Track->SetPosition(u.x, 0.0f);
        m_Track->SetSize(w - u.x - d.x, h);
        m_Thumb->SetAnchors(kAnchorLeft);
        m_Thumb->SetPosition(u.x, (h - t.y) * 0.5f);
        m_UpButton->SetAnchors(kAnchorLeft);
        m_UpButton->SetPosition(0.0f, (h - u.y) * 0.5f);
        m_DownButton->SetAnchors(kAnchorRight);
        m_DownButton->SetPosition(w - d.x, (h - d.y) * 0.5f);
    }
}

void CScrollWidget::AddParts()
{
    // The track goes in first so that the thumb is drawn over it.
    AddChild(m_Track);
    AddChild(m_Thumb);
    AddChild(m_UpButton);
    AddChild(m_DownButton);
}

// Once the extent across the bar is nonzero it is kept, and only the length follows the request: a
// vertical bar of 16 x 100 asked for 40 x 300 becomes 16 x 300.
void CScrollWidget::SetSize(float width, float height)
{
    const misc::FloatVector now = GetSize();
    if (m_Vertical && now.x != 0.0f)
        width = now.x;
    if (!m_Vertical && now.y != 0.0f)
        height = now.y;
    CWidget::SetSize(width, height);
    // Must follow the base resize, because the thumb's length is worked out from the track's new
    // length.
    UpdateThumbSize();
}

misc::FloatVector CScrollWidget::GetNaturalSize()
{
    // A copy can be asked before BindParts has run; it then reports a zero size. A missing track
    // merely counts as an empty image.
    if (!m_UpButton || !m_DownButton || !m_Thumb)
        return {};
    const misc::FloatVector u = m_UpButton->GetNaturalSize();
    const misc::FloatVector d = m_DownButton->GetNaturalSize();
    const misc::FloatVector t = m_Thumb->GetNaturalSize();
    const misc::IntVector image = m_Track ? m_Track->GetImageSize() : misc::IntVector{};
    const float iw = static_cast<float>(image.x);
    const float ih = static_cast<float>(image.y);
    if (m_Vertical)
        return {std::max({iw, d.x, u.x}), u.y + std::max(t.y, ih) + d.y};
    return {u.x + std::max(t.x, iw) + d.x, std::max({ih, d.y, u.y})};
}

void CScrollWidget::SetValue(float value)
{
    m_Range.SetValue(value);
    UpdateThumbPosition();
    NotifyValueChanged();
}

// Writes the field directly instead of using the range's setter, so callers pass a value already
// worked out by Clamp, ScrollDragValue or ScrollPageStep. The parent is told even when the value
// has not changed, and after the thumb has moved.
void CScrollWidget::StoreValue(float value)
{
    m_Range.value = value;
    UpdateThumbPosition();
    NotifyValueChanged();
}

// Changing the maximum or the page size refits the thumb but does not raise "value_changed".
void CScrollWidget::SetMaxValue(float maxValue)
{
    m_Range.SetMax(maxValue);
    UpdateThumbSize();
}

void CScrollWidget::SetPageSize(float pageSize)
{
    m_Range.SetPage(pageSize);
    UpdateThumbSize();
}

void CScrollWidget::UpdateThumbSize()
{
    if (!m_Thumb || !m_Track)
        return;
    // Only the length along the bar changes; the thumb keeps its extent across it.
    const misc::FloatVector thumb = m_Thumb->GetSize();
    const float length = ScrollThumbLength(m_Range, Along(m_Track->GetSize()));
    if (m_Vertical)
        m_Thumb->SetSize(thumb.x, length);
    else
        m_Thumb->SetSize(length, thumb.y);
    UpdateThumbPosition();
}

void CScrollWidget::UpdateThumbPosition()
{
    if (!m_Thumb || !m_Track)
        return;
    const float at = ScrollThumbOffset(m_Range, Along(m_Track->GetPosition()), Along(m_Track->GetSize()));
    const misc::FloatVector thumb = m_Thumb->GetPosition();
    if (m_Vertical)
        m_Thumb->SetPosition(thumb.x, at);
    else
        m_Thumb->SetPosition(at, thumb.y);
}

void CScrollWidget::NotifyValueChanged()
{
    if (GetParent())
        GetParent()->OnEvent("value_changed", this);
}

bool CScrollWidget::OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast)
{
    // The children see the move first, so the thumb's state is current when it is tested. Their
    // result is not used: the return is true only when a drag produced a value.
    DispatchMouseMove(point, modifiers, broadcast);
    if (!m_Thumb || !m_Track || m_Thumb->GetState() != kPressed)
        return false;
    float value = 0.0f;
    if (!ScrollDragValue(m_Range, Along(point), m_DragOffset, Along(m_Track->GetPosition()),
                         Along(m_Track->GetSize()), Along(m_Thumb->GetSize()), value))
        return false;
    StoreValue(value);
    return true;
}

bool CScrollWidget::OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                                bool broadcast)
{
    // Taken before the dispatch, because only the change to pressed shows that this very press
    // caught the thumb.
    const int32_t thumbBefore = StateOf(m_Thumb.get());
    if (DispatchMouseDown(point, button, modifiers, broadcast))
    {
        if (m_Thumb && thumbBefore != kPressed && m_Thumb->GetState() == kPressed)
        {
            PlayWidgetPartSound(m_DragSound);
            // Remembers where the thumb was gripped: a press at 60 on a thumb starting at 50
            // stores 10, so the drag can work from the thumb's start and not jump to the pointer.
            m_DragOffset = Along(point) - Along(m_Thumb->GetPosition());
        }
        return true;
    }
    // Reached when no child took the press. A point on the bare track moves the value by a page
    // step chosen from the pointer and the thumb's start; a point off the track is left to others.
    if (!m_Track || !IsPointInChild(*m_Track, point))
        return false;
    PlayWidgetPartSound(m_SetValueSound);
    const float thumbStart = m_Thumb ? Along(m_Thumb->GetPosition()) : 0.0f;
    StoreValue(ScrollPageStep(m_Range, Along(point), thumbStart));
    return true;
}

bool CScrollWidget::OnMouseUp(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                              bool broadcast)
{
    // The buttons act on release: a state that was pressed before the dispatch and is not
    // afterwards marks the one that was let go. The chain handles one part per release.
    const int32_t upBefore = StateOf(m_UpButton.get());
    const int32_t downBefore = StateOf(m_DownButton.get());
    const int32_t thumbBefore = StateOf(m_Thumb.get());
    if (!DispatchMouseUp(point, button, modifiers, broadcast))
        return false;
    if (upBefore == kPressed && StateOf(m_UpButton.get()) != kPressed)
    {
        PlayWidgetPartSound(m_ButtonSound);
        StoreValue(m_Range.Clamp(m_Range.value - m_ButtonStep));
    }
    else if (downBefore == kPressed && StateOf(m_DownButton.get()) != kPressed)
    {
        PlayWidgetPartSound(m_ButtonSound);
        StoreValue(m_Range.Clamp(m_Range.value + m_ButtonStep));
    }
    else if (thumbBefore == kPressed && StateOf(m_Thumb.get()) != kPressed)
        PlayWidgetPartSound(m_DragSound);
    return true;
}

bool CScrollWidget::OnMouseWheel(const misc::IntVector& point, int32_t notches, uint32_t modifiers,
                                 bool broadcast)
{
    if (DispatchMouseWheel(point, notches, modifiers, broadcast))
        return true;
    // Positive notches lower the value: from 5, two notches at a step of 1.5 give 2. The event
    // counts as handled even when Clamp leaves the value where it was.
    StoreValue(m_Range.Clamp(m_Range.value - static_cast<float>(notches) * m_WheelStep));
    return true;
}

void CScrollWidget::ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    RemoveChild(m_Track);
    RemoveChild(m_Thumb);
    RemoveChild(m_UpButton);
    RemoveChild(m_DownButton);
    // The old parts must be gone before new ones with the same names are added, or a search by
    // name could find an old one.
    PurgeRemovedChildrenNow();

    const core::CSettingsGroup& style = FindStyleTemplate(templates, "scroll", element);
    m_DragSound = ReadWidgetSoundName(style, "sound_on_drag_and_drop");
    m_ButtonSound = ReadWidgetSoundName(style, "sound_on_button_press");
    m_SetValueSound = ReadWidgetSoundName(style, "sound_on_set_value");
    // Read before the parts are measured, since the natural size and the layout depend on it.
    // Without the attribute the present direction stays.
    if (style.FindAttribute(ShortString("vertical")))
        m_Vertical = style.GetBool(ShortString("vertical"));

    MakeParts(NamedImage(style, "back_image"), NamedImage(style, "thumb_image"),
              NamedImage(style, "top_image"), NamedImage(style, "bottom_image"));
    const misc::FloatVector natural = GetNaturalSize();
    // An extent across the bar that is already set survives this call. The new track has no
    // laid-out length yet, so the thumb fitted here is provisional; SetMaxValue refits it after
    // LayoutParts.
    SetSize(natural.x, natural.y);
    LayoutParts();
    AddParts();

    // The limits go in before the value, so the value meets a range that is already set up.
    // SetValue also notifies a parent if there is one.
    SetMaxValue(NumberOr(element, "max_value", 1.0f));
    SetPageSize(NumberOr(element, "page_size", 1.0f));
    SetValue(NumberOr(element, "value", 0.0f));
    // Reset first, so that a second reading without these attributes returns to 1 instead of
    // keeping the earlier step.
    m_WheelStep = 1.0f;
    ReadTemplateFloat(element, "mouse_wheel_k", m_WheelStep);
    m_ButtonStep = 1.0f;
    ReadTemplateFloat(element, "button_value", m_ButtonStep);
    // Comes last, when the parts are anchored children and can follow a size set by the base
    // reading.
    CWidget::ReadTemplate(element, templates);
}

misc::CRefPtr<CBaseWidget> CScrollWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>(new CScrollWidget(*this));
}

void CScrollWidget::BindParts(CBaseWidget& source)
{
    CWidget::BindParts(source);
    // A part that is missing or of another type becomes null, which the thumb updates and mouse
    // handlers allow for.
    m_Thumb = boost::dynamic_pointer_cast<CButtonWidget>(FindChild(parts::kScrollThumb));
    m_UpButton = boost::dynamic_pointer_cast<CButtonWidget>(FindChild(parts::kScrollTop));
    m_DownButton = boost::dynamic_pointer_cast<CButtonWidget>(FindChild(parts::kScrollBottom));
    m_Track = boost::dynamic_pointer_cast<CImageWidget>(FindChild(parts::kScrollBack));
}

uint32_t CScrollWidget::CollectDependencies(std::vector<ShortString>& names, const ShortString& id)
{
    // The first part with a nonzero result ends the collection before any sound is listed. Sounds
    // are added without a check for duplicates, so one name used for two actions appears twice.
    for (CWidget* part : {static_cast<CWidget*>(m_Thumb.get()), static_cast<CWidget*>(m_UpButton.get()),
                          static_cast<CWidget*>(m_DownButton.get()), static_cast<CWidget*>(m_Track.get())})
        if (part && part->CollectDependencies(names, ShortString()) != 0)
            return 0x80000000u;
    for (const ShortString* sound : {&m_DragSound, &m_ButtonSound, &m_SetValueSound})
        if (!sound->Empty())
            names.push_back(*sound);
    return CWidget::CollectDependencies(names, id);
}

} // namespace ob::gui

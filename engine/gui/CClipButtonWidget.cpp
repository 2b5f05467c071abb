/*
 * Runs a push button through its normal, over, pressed and disabled states, with SetState swapping
 * the clip widgets that ReadTemplate loads. Pointer input arrives in two kinds of call: direct
 * ones enter the over and pressed states, while broadcast ones detect leaving and complete a press
 * on release. The move and down handlers record the button's absolute position, and the move and
 * up handlers compare against it, so a button that slides away under the pointer loses its over
 * state and is not pressed. A clone regains its clip widgets and label in BindParts.
 */
#include "engine/gui/CClipButtonWidget.h"

#include "engine/gui/CLabelWidget.h"
#include "engine/gui/PartNames.h"
#include "engine/gui/StyleTemplates.h"
#include "engine/gui/TemplateValues.h"
#include "engine/sound/CAudioManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ob::gui
{

namespace
{

constexpr int32_t kHandCursor = 101;
// The smallest move of the button under the pointer that counts.
constexpr float kMoveEpsilon = 1.1920929e-7f;

// Both tables are indexed by the ClipButtonState values 0 to 3, so their order must match the
// enum.
const ShortString* const kStateParts[4] = {&parts::kClipButtonStateNormal, &parts::kClipButtonStateOver,
                                           &parts::kClipButtonStatePressed, &parts::kClipButtonStateDisabled};
const char* const kStateClipKeys[4] = {"clip_normal", "clip_over", "clip_pressed", "clip_disabled"};

std::function<void(int32_t)>& CursorHook()
{
    // One hook serves all buttons. As a function-local static it is created on first use, so it
    // can be set from another static initializer without depending on initialization order.
    static std::function<void(int32_t)> hook;
    return hook;
}

// The handle of the sound started, 0 when none.
int32_t PlayNamed(const ShortString& name)
{
    if (name.Empty() || !sound::CAudioManager::Exists())
        return 0;
    return sound::CAudioManager::Instance()->PlaySound(name, -2.0f, -2.0f, -2, -2, -2.0f);
}

ShortString Cut(const std::string& text)
{
    return ShortString(std::string(CutTemplateName(text)).c_str());
}

// The last argument decides what a missing attribute means: false clears the sound, true keeps the
// current one. ReadTemplate reads the style with false and then the element with true, so the
// element overrides just the sounds it names.
void ReadSound(const core::CSettingsGroup& group, const char* key, ShortString& out, bool onlyWhenPresent)
{
    const core::SettingsAttribute* a = group.FindAttribute(ShortString(key));
    if (a)
        out = Cut(a->Value());
    else if (!onlyWhenPresent)
        out = ShortString();
}

void ReadAlpha(const core::CSettingsGroup& group, bool& out)
{
    // Only the exact text "true" turns alpha testing on; "1" or "True" turns it off. A missing
    // attribute keeps the current value.
    if (const core::SettingsAttribute* a = group.FindAttribute(ShortString("use_alpha")))
        out = a->Value() == "true";
}

// Works in two passes, so that all objects of the clip are stopped before the first one resumes.
// Both passes go from the last object to the first.
void StopAndResume(misc::anim::CClip& clip)
{
    const auto& objects = clip.Objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        (*it)->Stop();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        (*it)->Resume();
}

} // namespace

CClipButtonWidget::CClipButtonWidget(const ShortString& name) : CWidget(name, 0, 0x48) {}

CClipButtonWidget::CClipButtonWidget(const CClipButtonWidget& other)
    : CWidget(other), m_OnPressed(other.m_OnPressed), m_OnOvered(other.m_OnOvered),
      m_OnLostOver(other.m_OnLostOver), m_UseAlpha(other.m_UseAlpha), m_PressSound(other.m_PressSound),
      m_OverSound(other.m_OverSound), m_DisabledPressSound(other.m_DisabledPressSound)
{
}

CClipButtonWidget::~CClipButtonWidget() = default;

// Replaces the hook for all buttons at once; an empty function switches the cursor change off.
void CClipButtonWidget::SetCursorHook(std::function<void(int32_t)> hook)
{
    CursorHook() = std::move(hook);
}

misc::FloatVector CClipButtonWidget::GetNaturalSize()
{
    misc::FloatVector size;
    if (m_Label)
        size = m_Label->GetNaturalSize();
    if (m_StateClips[kClipButtonNormal])
    {
        const misc::FloatVector clip = m_StateClips[kClipButtonNormal]->GetSize();
        // A label of 80 by 20 and a clip of 64 by 32 give 80 by 32.
        size = {std::max(size.x, clip.x), std::max(size.y, clip.y)};
    }
    return size;
}

void CClipButtonWidget::OnDisabledChanged(bool disabled)
{
    CWidget::OnDisabledChanged(disabled);
    // Enabling goes to the normal state even with the pointer over the button. The next direct
    // move over it then enters the over state and raises "overed" again.
    SetState(disabled ? kClipButtonDisabled : kClipButtonNormal);
}

// Compares each axis separately with the position stored by the last move or press. The threshold
// is so small that it absorbs little more than float rounding.
bool CClipButtonWidget::Moved(const misc::FloatVector& absolute) const
{
    return std::fabs(absolute.x - m_LastAbsolutePosition.x) >= kMoveEpsilon ||
           std::fabs(absolute.y - m_LastAbsolutePosition.y) >= kMoveEpsilon;
}

void CClipButtonWidget::Raise(const char* event)
{
    if (CBaseWidget* parent = GetParent())
        parent->OnEvent(event, this);
}

bool CClipButtonWidget::OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast)
{
    DispatchMouseMove(point, modifiers, broadcast);
    if (HiddenOrDisabled())
        return false;
    const misc::FloatVector absolute = GetAbsolutePosition(true);
    if (broadcast)
    {
        // Leaving is noticed in broadcast calls. A button that has itself moved counts as left
        // even if the point still hits it.
        if (Moved(absolute) || !HitTest(point))
        {
            // The callback and the event run before SetState, so a listener that asks for the
            // state still gets the old one. A button already in the normal state reports nothing,
            // which gives one report per leave.
            if (m_State != kClipButtonNormal)
            {
                if (m_OnLostOver)
                    m_OnLostOver();
                Raise("lost_over");
            }
            SetState(kClipButtonNormal);
        }
    }
    else if (m_State == kClipButtonNormal && HitTest(point))
    {
        if (CursorHook())
            CursorHook()(kHandCursor);
        if (m_OnOvered)
            m_OnOvered();
        Raise("overed");
        m_LastSoundHandle = PlayNamed(m_OverSound);
        SetState(kClipButtonOver);
    }
    // Must come after the Moved test above, which needs the previous position.
    m_LastAbsolutePosition = absolute;
    return HitTest(point);
}

bool CClipButtonWidget::OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                                    bool broadcast)
{
    DispatchMouseDown(point, button, modifiers, broadcast);
    if (broadcast || HiddenOrDisabled() || button != 0)
        return false;
    SetState(kClipButtonPressed);
    // Remembered so that OnMouseUp can tell whether the button moved while it was held.
    m_LastAbsolutePosition = GetAbsolutePosition(true);
    return true;
}

bool CClipButtonWidget::OnMouseUp(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                                  bool broadcast)
{
    DispatchMouseUp(point, button, modifiers, broadcast);
    // Stands before the early return below, which would otherwise end the call for a disabled
    // button before its sound is played.
    if (!broadcast && HitTest(point) && m_State == kClipButtonDisabled)
        m_LastSoundHandle = PlayNamed(m_DisabledPressSound);
    if (HiddenOrDisabled() || button != 0)
        return false;
    // A direct release only reports whether the point hits. The press itself is completed in the
    // broadcast call, so one release does not count twice.
    if (!broadcast)
        return HitTest(point);
    if (HitTest(point))
    {
        // Saved because SetState overwrites m_State before the press test. A press and release in
        // place goes from 2 to 1 and then calls Press; a release over a button in state 1 just
        // stays there.
        const int32_t state = m_State;
        if (state != kClipButtonNormal)
            SetState(kClipButtonOver);
        if (state == kClipButtonPressed && !Moved(GetAbsolutePosition(true)))
        {
            Press();
            return true;
        }
    }
    else
    {
        // A release outside the button cancels the press.
        SetState(kClipButtonNormal);
    }
    return false;
}

bool CClipButtonWidget::OnTap(const misc::IntVector& point, bool)
{
    return HitTest(point);
}

void CClipButtonWidget::ReadTemplate(const core::CSettingsGroup& element,
                                     const core::CSettingsGroup& templates)
{
    // The base class reads first because the label and the clip widgets below are fitted to the
    // button's size.
    CWidget::ReadTemplate(element, templates);
    const core::CSettingsGroup& style = FindStyleTemplate(templates, "clip_button", element, "template");

    ReadSound(style, "sound_on_press", m_PressSound, false);
    ReadSound(style, "sound_on_over", m_OverSound, false);
    ReadSound(style, "sound_on_disabled_press", m_DisabledPressSound, false);
    ReadAlpha(style, m_UseAlpha);
    ReadSound(element, "sound_on_press", m_PressSound, true);
    ReadSound(element, "sound_on_over", m_OverSound, true);
    ReadSound(element, "sound_on_disabled_press", m_DisabledPressSound, true);
    ReadAlpha(element, m_UseAlpha);

    if (!element.GetAttributeValue(ShortString("label_template")).empty())
    {
        // The style element configures the caption, so its label attributes apply.
        auto label = misc::MakeRef<CLabelWidget>(parts::kClipButtonLabel);
        label->SetTemplateIdApplies(false);
        label->ReadTemplate(style, templates);
        label->SetAnchors(kAnchorLeft | kAnchorRight | kAnchorTop | kAnchorBottom);
        label->SetText(element.GetAttributeWString(ShortString("text")));
        const misc::FloatVector natural = label->GetNaturalSize();
        label->SetSize(natural.x, natural.y);
        const misc::FloatVector size = GetSize();
        label->SetSize(size.x, size.y);
        m_Label = label;
        AddChild(label);
    }

    const misc::FloatVector buttonSize = GetSize();
    // Decided once before the loop, so a size taken from the first clip does not change how the
    // later ones are treated. A button with just one side at 0 counts as sized.
    const bool unsized = buttonSize.x == 0.0f && buttonSize.y == 0.0f;
    ShortString ids[4];
    for (int32_t i = 0; i < 4; ++i)
    {
        ids[i] = Cut(style.GetAttributeValue(ShortString(kStateClipKeys[i])));
        bool shared = false;
        // States that name the same clip share one widget. With ids a, b, b, a, two widgets are
        // made: the normal one also serves disabled, and the over one also serves pressed.
        for (int32_t j = 0; j < i && !shared; ++j)
        {
            if (ids[j].View() == ids[i].View())
            {
                // The earlier state's widget, or nothing when its clip did not load either.
                if (m_StateClips[j])
                    m_StateClips[i] = m_StateClips[j];
                shared = true;
            }
        }
        if (shared)
            continue;
        misc::CRefPtr<CClipWidget> clip(new CClipWidget(*kStateParts[i]));
        if (!clip->GetClip().Load(ids[i]))
            continue; // the state keeps what it had
        clip->SetUseAlpha(m_UseAlpha);
        clip->SetTemplateIdApplies(false);
        // Clip widgets start hidden; SetState reveals the one for the current state.
        clip->SetFlags(kWidgetHidden);
        if (unsized)
        {
            const misc::anim::CClip& data = clip->GetClip();
            clip->SetSize(data.m_Size.x, data.m_Size.y);
            const misc::FloatVector current = GetSize();
            // The button grows only if the clip is larger in both directions. At 100 by 40, a clip
            // of 120 by 40 changes nothing, while one of 120 by 50 enlarges it.
            if (data.m_Size.x > current.x && data.m_Size.y > current.y)
                SetSize(data.m_Size.x, data.m_Size.y);
        }
        else
        {
            clip->SetSize(buttonSize.x, buttonSize.y);
        }
        m_StateClips[i] = clip;
        AddChild(clip);
    }
    SetState(HiddenOrDisabled() ? kClipButtonDisabled : kClipButtonNormal);
}

bool CClipButtonWidget::HitTest(const misc::IntVector& point)
{
    if (!CWidget::HitTest(point))
        return false;
    if (!m_UseAlpha)
        return true;
    // Without a clip widget for the current state, as in state 4, the whole area accepted by the
    // base test counts as a hit.
    if (m_State >= 0 && m_State <= 3 && !HasFlags(kWidgetPendingRemoval) && m_StateClips[m_State])
        return m_StateClips[m_State]->HitTest(point);
    return true;
}

misc::CRefPtr<CBaseWidget> CClipButtonWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>(new CClipButtonWidget(*this));
}

void CClipButtonWidget::BindParts(CBaseWidget& source)
{
    CWidget::BindParts(source);
    m_Label = FindChild(parts::kClipButtonLabel);
    for (int32_t i = 0; i < 4; ++i)
    {
        const WidgetPtr child = FindChild(*kStateParts[i]);
        // A missing child, or one that is not a clip widget, leaves the slot empty.
        m_StateClips[i] = misc::CRefPtr<CClipWidget>(dynamic_cast<CClipWidget*>(child.get()));
    }
    // A new copy is in state 4, so this is a real state change and shows the matching clip widget.
    SetState(HiddenOrDisabled() ? kClipButtonDisabled : kClipButtonNormal);
}

uint32_t CClipButtonWidget::CollectDependencies(std::vector<ShortString>& names, const ShortString& id)
{
    // A widget shared by several states is visited once per state, so its names can appear more
    // than once.
    for (const auto& clip : m_StateClips)
        if (clip && clip->CollectDependencies(names, id) != 0)
            return 0x80000000u;
    if (m_Label && m_Label->CollectDependencies(names, id) != 0)
        return 0x80000000u;
    for (const ShortString* sound : {&m_PressSound, &m_OverSound, &m_DisabledPressSound})
        if (!sound->Empty())
            names.push_back(*sound);
    return CWidget::CollectDependencies(names, id);
}

void CClipButtonWidget::SetState(int32_t state)
{
    // Setting the current state again must not restart its animation.
    if (state == m_State)
        return;
    CClipWidget* previous = nullptr;
    // While removal is pending the clip widgets are left alone, but the new state number is still
    // stored.
    if (m_State >= 0 && m_State <= 3 && !HasFlags(kWidgetPendingRemoval) && m_StateClips[m_State])
    {
        previous = m_StateClips[m_State].get();
        previous->SetFlags(kWidgetHidden);
    }
    m_State = state;
    if (state < 0 || state > 3 || HasFlags(kWidgetPendingRemoval))
        return;
    if (CClipWidget* next = m_StateClips[state].get())
    {
        next->ClearFlags(kWidgetHidden);
        // With a shared widget the hide and show cancel out and its animation runs on, for
        // instance from over to pressed when both use one clip.
        if (next != previous)
            StopAndResume(next->GetClip());
    }
}

// Neither tests nor changes the state, so calling it directly triggers the button without showing
// the pressed clip.
void CClipButtonWidget::Press()
{
    m_LastSoundHandle = PlayNamed(m_PressSound);
    Raise("pressed");
    if (m_OnPressed)
        m_OnPressed();
}

} // namespace ob::gui

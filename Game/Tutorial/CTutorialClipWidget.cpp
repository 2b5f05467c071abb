/*
 * Plays queued clips one after another as a small state machine driven by Update and by input.
 * Next shows a clip at zero alpha, Fade raises it to full, Input then sets m_Closing, and Fade
 * lowers it to zero and calls Next again. m_Index is -1 before Start, a valid index while clips
 * play, and the clip count afterwards, when Fade does nothing.
 */
#include "Game/Tutorial/CTutorialClipWidget.h"

#include "Game/Windows/Base/WindowEnvironment.h"

#include "engine/diag/CLog.h"

#include <algorithm>
#include <utility>

namespace game
{

// Starts fully transparent, since m_Fade is 0. The caller must already hold a counted reference
// when calling Start, because Next makes temporary ones from this.
CTutorialClipWidget::CTutorialClipWidget(ob::gui::CBaseWidget& owner)
    : CClipWidget(ob::ShortString()), m_Owner(&owner)
{
    ApplyAlpha();
}

// Names and points are parallel lists: entry i of one belongs to entry i of the other.
void CTutorialClipWidget::AddClip(const std::string& clipName, const ob::misc::FloatVector& centre)
{
    m_ClipNames.push_back(clipName);
    m_Points.push_back(centre);
}

// Next raises the index from -1 to 0 at once. With no clips queued, the callback runs inside this
// call.
void CTutorialClipWidget::Start(std::function<void()> done)
{
    m_Done = std::move(done);
    m_Index = -1;
    Next();
}

void CTutorialClipWidget::Next()
{
    ++m_Index;
    if (m_Index < static_cast<int32_t>(m_ClipNames.size()))
    {
        const size_t i = static_cast<size_t>(m_Index);
        // A missing clip shows nothing yet still takes its tap.
        if (!SetClip(ob::ShortString(m_ClipNames[i].c_str())))
            ob::diag::CLog::Instance().Write("tutorial", 2, "the lesson's clip '%s' is missing",
                                             m_ClipNames[i].c_str());
        const ob::misc::FloatVector size = GetNaturalSize();
        SetSize(size.x, size.y);
        // Converts the centre into a top left corner: a 200 by 100 clip centred on (400, 300) is
        // placed at (300, 250).
        SetPosition(m_Points[i].x - size.x / 2.0f, m_Points[i].y - size.y / 2.0f);
        // Only the first clip attaches the widget; later ones reuse it in place.
        if (GetParent() == nullptr)
            m_Owner->AddChild(ob::misc::CRefPtr<ob::gui::CWidget>(this));
        m_Closing = false;
        m_Fade = 0;
        ApplyAlpha();
        return;
    }
    // Held: the callback or the removal may drop the last other reference.
    const ob::misc::CRefPtr<ob::gui::CWidget> self(this);
    // Emptied before the call, so the callback runs once even if it leads back here. The parent is
    // read afterwards, since the callback may already have removed the widget.
    if (std::function<void()> done = std::exchange(m_Done, nullptr))
        done();
    if (ob::gui::CBaseWidget* parent = GetParent())
        parent->RemoveChild(self);
}

void CTutorialClipWidget::ApplyAlpha()
{
    ob::misc::Color color;
    // Multiplying first keeps the integer division from giving 0 until the end: a fade of 75 gives
    // 127, and 150 gives 255.
    color.a = static_cast<int16_t>(m_Fade * 255 / kFadeMs);
    SetColor(color);
}

void CTutorialClipWidget::Fade(int32_t stepMs)
{
    if (m_Index < 0 || m_Index >= static_cast<int32_t>(m_ClipNames.size()))
        return;
    // Clamped at both ends, so a long frame cannot overshoot: 140 plus 16 stops at 150, and 10
    // less 16 stops at 0. Input relies on reaching exactly kFadeMs.
    if (!m_Closing)
        m_Fade = std::min(kFadeMs, m_Fade + stepMs);
    else
        m_Fade = std::max(0, m_Fade - stepMs);
    ApplyAlpha();
    if (m_Closing && m_Fade == 0)
        Next();
}

void CTutorialClipWidget::Update()
{
    CClipWidget::Update();
    // Kept last, because the fade may end the last clip and release this widget.
    Fade(GetFrameStepMs());
}

// The hit test decides only the return value; a point outside the clip closes it as well. Input
// during either fade changes nothing, so a release right after the press that began closing has no
// further effect.
bool CTutorialClipWidget::Input(const ob::misc::IntVector& point)
{
    const bool hit = HitTest(point);
    if (m_Fade == kFadeMs && !m_Closing)
        m_Closing = true;
    return hit;
}

bool CTutorialClipWidget::OnMouseDown(const ob::misc::IntVector& point, int32_t, uint32_t, bool)
{
    return Input(point);
}

bool CTutorialClipWidget::OnMouseUp(const ob::misc::IntVector& point, int32_t, uint32_t, bool)
{
    return Input(point);
}

bool CTutorialClipWidget::OnDoubleClick(const ob::misc::IntVector& point, uint32_t, bool)
{
    return Input(point);
}

bool CTutorialClipWidget::OnTap(const ob::misc::IntVector& point, bool)
{
    return Input(point);
}

bool CTutorialClipWidget::OnDoubleTap(const ob::misc::IntVector& point, bool)
{
    return Input(point);
}

bool CTutorialClipWidget::OnGesture28(const ob::misc::IntVector& point, float, float, int32_t, bool)
{
    return Input(point);
}

} // namespace game
